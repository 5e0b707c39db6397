// Scene nodes (ids, copies, children, lookups through the subtree, model
// matrices) and the 3D model manager (a resource that looks models up under
// its root node and only locates model files).
#include <gtest/gtest.h>

#include <string>

#include "config/zeConfig.h"
#include "foundation/zeDebug.h"
#include "render/zeGLMatrix.h"
#include "render/zeModel3DS.h"
#include "render/zeModelManager.h"
#include "render/zeSceneNode.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"
#include "ze_test_util.h"

namespace
{

// Whether the recent-message queue holds a text containing needle (emptied).
bool LogHas(const std::string& needle)
{
    bool found = false;
    while (zeAbstract::ZEDebug2->Count() > 0)
    {
        const std::string text = static_cast<const char*>(zeAbstract::ZEDebug2->Pop());
        if (text.find(needle) != std::string::npos)
            found = true;
    }
    return found;
}

TEST(SceneNodeTest, IdsCopiesAndChildren)
{
    zeSceneNode a("a");
    zeSceneNode b("b");
    EXPECT_GT(a.GetId(), 0u);
    EXPECT_EQ(b.GetId(), a.GetId() + 1);
    EXPECT_EQ(zeSceneNode().GetId(), 0u);

    zeSceneNode parent("parent");
    a.SetParent(&parent);
    a.AddChild(&b);
    a.GetModelMatrix().Translate(1.0f, 2.0f, 3.0f);

    // Assignment keeps the node's own id and name, and takes the parent, the
    // matrices and the child pointers.
    zeSceneNode c("c");
    const unsigned long cid = c.GetId();
    c = a;
    EXPECT_EQ(c.GetId(), cid);
    EXPECT_EQ(std::string(static_cast<const char*>(c.GetName())), "c");
    EXPECT_EQ(c.GetParent(), &parent);
    EXPECT_EQ(c.GetChild(0), &b);
    EXPECT_FLOAT_EQ(c.GetModelMatrix()[3][2], 3.0f);
    // A copy has no id and no name.
    zeSceneNode copy(a);
    EXPECT_EQ(copy.GetId(), 0u);
    EXPECT_EQ(copy.GetName().Length(), 0u);
    EXPECT_EQ(copy.GetChild(0), &b);

    // Children: lookups out of range, removal by index and by pointer.
    zeSceneNode n("n");
    n.AddChild(&a);
    n.AddChild(&c);
    EXPECT_EQ(n.GetChild(-1), nullptr);
    EXPECT_EQ(n.GetChild(2), nullptr);
    EXPECT_TRUE(n.RemoveChild(99));
    EXPECT_EQ(n.GetChilds().Count(), 2u);
    EXPECT_EQ(n.RemoveChild(static_cast<zeSceneNode*>(nullptr)), -1);
    EXPECT_EQ(n.RemoveChild(&parent), 0);
    EXPECT_EQ(n.RemoveChild(&a), 1);
    EXPECT_EQ(n.GetChild(0), &c);
    EXPECT_EQ(b.GetParent(), nullptr); // adding a child does not set its parent
}

TEST(SceneNodeTest, LookupsSearchTheSubtreeDepthFirst)
{
    zeSceneNode root("root");
    zeSceneNode left("left");
    zeSceneNode deep("target");
    zeSceneNode right("target");
    root.AddChild(&left);
    root.AddChild(&right);
    left.AddChild(&deep);

    // Depth first, children in order: the one below "left" is found first.
    EXPECT_EQ(root.GetObjectByName("target"), &deep);
    EXPECT_EQ(root.GetObjectById(right.GetId()), &right);
    EXPECT_EQ(root.GetObjectById(deep.GetId()), &deep);
    // The node itself is not compared; nothing matches: null.
    EXPECT_EQ(root.GetObjectByName("root"), nullptr);
    EXPECT_EQ(deep.GetObjectByName("target"), nullptr);
    EXPECT_EQ(root.GetObjectById(0), nullptr);
}

TEST(SceneNodeTest, ModelMatricesComposeAlongTheTree)
{
    // A child placed in its parent: the child's point goes through its own
    // model matrix, then its parent's (row vectors, transforms appended).
    zeSceneNode parent("parent");
    zeSceneNode child("child");
    parent.AddChild(&child);
    child.SetParent(&parent);
    zeGLMatrixf p(false);
    p.Translate(10.0f, 0.0f, 0.0f);
    parent.SetModelMatrix(p);
    zeGLMatrixf c(false);
    c.Scale(2.0f, 2.0f, 2.0f);
    child.SetModelMatrix(c);

    zeGLMatrixf world = child.GetModelMatrix();
    for (zeSceneNode* up = child.GetParent(); up != nullptr; up = up->GetParent())
        world = world * up->GetModelMatrix();
    // (1, 1, 1) -> scaled (2, 2, 2) -> translated (12, 2, 2).
    const float point[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float out[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; j++)
        for (int k = 0; k < 4; k++)
            out[j] += point[k] * world[k][j];
    EXPECT_FLOAT_EQ(out[0], 12.0f);
    EXPECT_FLOAT_EQ(out[1], 2.0f);
    EXPECT_FLOAT_EQ(out[2], 2.0f);
    EXPECT_FLOAT_EQ(out[3], 1.0f);
}

TEST(ModelManagerTest, LooksModelsUpUnderItsRootAndOnlyLocatesFiles)
{
    zetest::TempDir data;
    zetest::TempDir appData;
    const zeText0 savedDataDir = zeDataManager::GetDataDir();
    zeDataManager::GetDataDir() = zeText0(appData.str().c_str());
    zeConfig project;
    zeResourceManager resources;
    ze3dModelManager* models = new ze3dModelManager();
    resources.AddResource(models);
    LogHas("");
    resources.Init("", data.str().c_str(), project, 0, 256, 256, 256, 256, nullptr, nullptr);

    EXPECT_EQ(models->GetResourceType(), ZE_RESOURCE_3DMODEL);
    EXPECT_EQ(std::string(static_cast<const char*>(models->GetLabelName())), "3dmodelmanager");
    EXPECT_TRUE(models->Initialized());
    // Init looked for the logo model, found nowhere.
    EXPECT_TRUE(LogHas("ze3dModelManager::Load3dModel > file not found! zelvanlogo.3ds"));
    EXPECT_EQ(models->GetLogoModel(), nullptr);

    // A file in either folder is found (no error) but not loaded.
    zetest::WriteFile(data / "here.3ds", "x");
    zetest::WriteFile(appData / "there.3ds", "x");
    for (const char* name : {"here.3ds", "there.3ds"})
    {
        EXPECT_EQ(models->Get3dModel(name, true), nullptr) << name;
        EXPECT_FALSE(LogHas("file not found")) << name;
    }
    EXPECT_EQ(models->Get3dModel("nowhere.3ds", false), nullptr);
    EXPECT_FALSE(LogHas("file not found"));

    // A node under the root node is found by name, without the loader.
    ze3DSModelSceneNode node;
    zeSceneNode holder("holder");
    holder.AddChild(&node);
    models->GetRootNode().AddChild(&holder);
    EXPECT_EQ(models->Get3dModel("holder", true), &holder);
    models->GetRootNode().RemoveChild(&holder);

    resources.Finish();
    zeDataManager::GetDataDir() = savedDataDir;
}

} // namespace
