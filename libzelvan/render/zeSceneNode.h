// zeSceneNode: the node of a scene tree: a name, a unique id, a model matrix,
// a parent and a list of children, with lookups through the subtree. It is
// the base of the 3D objects (zeObject3D) and of the GUI's 3D widget.
//
// A node owns neither its parent nor its children; adding a child does not
// set the child's parent. Ids drawn by the constructor from a name start at
// 1 and are unique in the process; a default-constructed node has id 0.
#ifndef ZE_RENDER_ZESCENENODE_H
#define ZE_RENDER_ZESCENENODE_H

#include "foundation/zeAbstract.h"
#include "foundation/zeArray.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"
#include "render/zeGLMatrix.h"

class zeEffectState;

class zeSceneNode : public zeAbstract
{
public:
    // Identity matrices, no children, no parent, id 0, empty name.
    zeSceneNode();
    // The same with a new id and the given name.
    explicit zeSceneNode(const zeText0& name);
    // Copy the matrices, the parent pointer and the child pointers; the id
    // and the name are not copied (a copy-constructed node has id 0 and no
    // name).
    zeSceneNode(const zeSceneNode& other);
    zeSceneNode& operator=(const zeSceneNode& other);
    ~zeSceneNode() override;

    bool Init() override;
    bool Finish() override;
    // The base node draws nothing; it logs that it was asked to.
    virtual void Draw(zeEffectState* state, unsigned int mode);
    virtual void Update();
    virtual void Interaction();
    virtual zeSceneNode* GetParent();
    virtual void SetParent(zeSceneNode* parent);
    // Appends the child; 0.
    virtual int AddChild(zeSceneNode* child);
    // -1 for null; 1 when the first entry equal to child was removed; 0 when
    // it is not a child.
    virtual int RemoveChild(zeSceneNode* child);
    // Removes the entry at index when there is one; true in every case.
    virtual bool RemoveChild(int index);
    // Null out of range.
    virtual zeSceneNode* GetChild(int index);
    virtual zeSceneNodePointerArray& GetChilds();
    // Depth-first below this node, children in order; the node itself is not
    // compared. Null when nothing matches.
    virtual zeSceneNode* GetObjectByName(const zeText0& name);
    virtual zeSceneNode* GetObjectById(unsigned long id);

    unsigned long GetId() const { return m_Id; }
    zeText0& GetName() { return m_Name; }
    zeGLMatrixf& GetModelMatrix() { return m_ModelMatrix; }
    void SetModelMatrix(const zeGLMatrixf& matrix) { m_ModelMatrix = matrix; }
    zeGLMatrixf& GetLocalTransformation() { return m_LocalTransformation; }

    // A new id: the counter increased by one.
    static unsigned long CreateUID();
    static unsigned long UID;

protected:
    zeGLMatrixf m_LocalTransformation;
    zeGLMatrixf m_ModelMatrix;
    zeSceneNodePointerArray m_Childs;
    zeSceneNode* m_pParent;
    unsigned long m_Id;
    zeText0 m_Name;
};

ZE_ARRAY(zeSceneNodeArray, zeSceneNode);

#endif
