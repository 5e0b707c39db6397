/*
 * Keeps a scene tree as plain pointers: a node holds one parent pointer and a child list, and the
 * two sides are set by separate calls, so a caller that wants both links makes both. The lookups
 * by name and id walk the child lists recursively and never use the parent pointer. Drawing,
 * updating and interaction do no scene work here and are left to derived classes.
 */
#include "render/zeSceneNode.h"

#include "resources/zeEffectState.h"

unsigned long zeSceneNode::UID = 0;

// The counter is raised before it is returned, so the first id is 1. It is a plain static without
// a lock, so named nodes must not be created on two threads at once.
unsigned long zeSceneNode::CreateUID()
{
    return ++UID;
}

zeSceneNode::zeSceneNode()
    : m_LocalTransformation(false), m_ModelMatrix(false), m_pParent(nullptr), m_Id(0)
{
}

zeSceneNode::zeSceneNode(const zeText0& name)
    : m_LocalTransformation(false), m_ModelMatrix(false), m_pParent(nullptr), m_Id(CreateUID()),
      m_Name(name)
{
}

zeSceneNode::zeSceneNode(const zeSceneNode& other)
    : zeAbstract(other), m_LocalTransformation(other.m_LocalTransformation),
      m_ModelMatrix(other.m_ModelMatrix), m_Childs(other.m_Childs), m_pParent(other.m_pParent),
      m_Id(0)
{
}

// Afterwards both nodes list the same children, whose own parent pointers are not changed.
zeSceneNode& zeSceneNode::operator=(const zeSceneNode& other)
{
    if (this == &other)
        return *this;
    zeAbstract::operator=(other);
    m_LocalTransformation = other.m_LocalTransformation;
    m_ModelMatrix = other.m_ModelMatrix;
    m_pParent = other.m_pParent;
    m_Childs = other.m_Childs;
    return *this;
}

zeSceneNode::~zeSceneNode() {}

bool zeSceneNode::Init()
{
    return true;
}

bool zeSceneNode::Finish()
{
    return true;
}

void zeSceneNode::Draw(zeEffectState* state, unsigned int mode)
{
    zeText0 text =
        zeText0("zeSceneNode::Draw > implement this! g_ViewMode: (") + IntToStr(mode) + ") ";
    if (state != nullptr)
        text += state->ToJSON();
    if (ZEDebug2 != nullptr)
        ZEDebug2->Message(text);
}

void zeSceneNode::Update() {}

void zeSceneNode::Interaction() {}

zeSceneNode* zeSceneNode::GetParent()
{
    return m_pParent;
}

void zeSceneNode::SetParent(zeSceneNode* parent)
{
    m_pParent = parent;
}

int zeSceneNode::AddChild(zeSceneNode* child)
{
    m_Childs.Add(child);
    return 0;
}

int zeSceneNode::RemoveChild(zeSceneNode* child)
{
    if (child == nullptr)
        return -1;
    for (int i = 0; i < static_cast<int>(m_Childs.Count()); i++)
    {
        if (m_Childs.Get(i) == child)
        {
            m_Childs.Remove(i);
            return 1;
        }
    }
    return 0;
}

bool zeSceneNode::RemoveChild(int index)
{
    m_Childs.Remove(index);
    return true;
}

zeSceneNode* zeSceneNode::GetChild(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Childs.Count()))
        return nullptr;
    return m_Childs.Get(index);
}

zeSceneNodePointerArray& zeSceneNode::GetChilds()
{
    return m_Childs;
}

// With children A and B, a match below A wins over B itself. The child lists must not form a
// cycle, or a search without a match never ends.
zeSceneNode* zeSceneNode::GetObjectByName(const zeText0& name)
{
    for (int i = 0; i < static_cast<int>(m_Childs.Count()); i++)
    {
        zeSceneNode* child = m_Childs.Get(i);
        if (child == nullptr)
            continue;
        if (child->GetName() == name)
            return child;
        zeSceneNode* found = child->GetObjectByName(name);
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

// Searching for 0 finds the first node that never drew an id.
zeSceneNode* zeSceneNode::GetObjectById(unsigned long id)
{
    for (int i = 0; i < static_cast<int>(m_Childs.Count()); i++)
    {
        zeSceneNode* child = m_Childs.Get(i);
        if (child == nullptr)
            continue;
        if (child->GetId() == id)
            return child;
        zeSceneNode* found = child->GetObjectById(id);
        if (found != nullptr)
            return found;
    }
    return nullptr;
}
