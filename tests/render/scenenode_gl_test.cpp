// Scene nodes (ids, copies, children, lookups through the subtree, model
// matrices), the node that draws a 3DS model (drawn and read back under a
// real GL context) and the 3D model manager (a resource that looks models up
// under its root node and only locates model files).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "foundation/zeDebug.h"
#include "render/zeGLMatrix.h"
#include "render/zeModel3DS.h"
#include "render/zeModelManager.h"
#include "render/zeSceneNode.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffectState.h"
#include "resources/zeResourceManager.h"
#include "ze_gl_context.h"
#include "ze_test_util.h"

namespace
{

struct RGB3
{
    int r, g, b;
    bool operator==(const RGB3& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const RGB3& c)
{
    return out << c.r << "," << c.g << "," << c.b;
}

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

// A model of one object: a square over the whole window in two triangles.
void SquareModel(ze3DSModel& model)
{
    ze3DSObject o;
    std::memset(&o, 0, sizeof(o));
    o.vertexCount = 4;
    o.faceCount = 2;
    o.vertices = new CVector3[4]{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    o.normals = new CVector3[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    o.faces = new tFace[2]{{{0, 1, 2}, {0, 0, 0}}, {{0, 2, 3}, {0, 0, 0}}};
    model.objects.push_back(o);
    model.objectCount = 1;
    model.materials.push_back(ze3DSMaterialInfo());
    model.materialCount = 1;
}

RGB3 Centre(const zetest::GLContext& ctx)
{
    unsigned char rgba[4];
    ctx.ReadPixel(128, 128, rgba);
    return RGB3{rgba[0], rgba[1], rgba[2]};
}

TEST(ModelNodeTest, DrawsObjectsInTheirMaterialOrTexture)
{
    zetest::GLContext ctx;
    ASSERT_TRUE(ctx.ok());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    ze3DSModel model;
    SquareModel(model);
    ze3DSModelSceneNode node;
    zeEffectState state;
    state.tintr = state.tintg = state.tintb = 1.0f;
    state.alpha = 1.0f;

    // No model: nothing drawn.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    node.Draw(&state, GL_TRIANGLES);
    EXPECT_EQ(Centre(ctx), (RGB3{0, 0, 0}));

    // Untextured: the diffuse bytes as they are, so 128 draws full red.
    ASSERT_TRUE(node.Init(&model));
    model.materials[0].diffuse[0] = 128;
    glClear(GL_COLOR_BUFFER_BIT);
    node.Draw(&state, GL_TRIANGLES);
    EXPECT_EQ(Centre(ctx), (RGB3{255, 0, 0}));

    // Textured: the first map's texture, coordinates scaled and offset.
    GLuint green = 0;
    glGenTextures(1, &green);
    glBindTexture(GL_TEXTURE_2D, green);
    const unsigned char pixels[4 * 4] = {0, 255, 0, 255, 0, 255, 0, 255,
                                         0, 255, 0, 255, 0, 255, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ze3DSTextureMapInfo map;
    std::memset(&map, 0, sizeof(map));
    map.textureId = static_cast<int32_t>(green);
    map.uScale = map.vScale = 1.0f;
    model.materials[0].textureMaps.push_back(map);
    model.materials[0].diffuse[0] = model.materials[0].diffuse[1] = model.materials[0].diffuse[2] =
        255;
    model.objects[0].hasTexture = 1;
    model.objects[0].texCoordCount = 4;
    model.objects[0].texCoords = new CVector2[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glClear(GL_COLOR_BUFFER_BIT);
    node.Draw(&state, GL_TRIANGLES);
    EXPECT_EQ(Centre(ctx), (RGB3{0, 255, 0}));
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &green);
    ze3DSReleaseModel(&model);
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
