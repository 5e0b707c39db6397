#include "foundation/zeNetManager.h"

zeNetManager::zeNetManager()
    : m_ObjectType(IdentityObjectType), m_ResourceType(IdentityResourceType), m_Name(IdentityName),
      m_LabelName(IdentityName)
{
    m_NetObjects.Init(0, nullptr);
}

zeNetManager::~zeNetManager() {}

bool zeNetManager::Init()
{
    m_NetObjects.Init(0, nullptr);
    return true;
}

bool zeNetManager::Finish()
{
    m_NetObjects.Init(0, nullptr);
    return true;
}
