// A frame of a scene drawn in a real GL context: the children are drawn with
// the scene's alpha and their own tint, and afterwards GL reports no error,
// both matrix stacks are as deep as before, the projection is the one set
// before the frame, and the process-wide lock is held as often as before.
// Drawn through a real render manager, each child in an effect bracket of its
// own and the final texture shown for an inactive first pre-effect, the frame
// leaves the lock free for other threads.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "foundation/zeLock.h"
#include "config/zeConfig.h"
#include "objects/zeZelvanObject.h"
#include "render/zeRenderManager.h"
#include "resources/zeEffect.h"
#include "resources/zeEffectManager.h"
#include "resources/zeResourceManager.h"
#include "resources/zeSceneEffect.h"
#include "ze_config_util.h"
#include "ze_object_util.h"
#include "ze_test_util.h"

#include "ze_gl_context.h"

namespace
{

using zetest::D;
using zetest::Param;

std::string Child(const std::string& config, const std::string& label)
{
    return "<VAL>" + D("scene") + D(config) + D(label) + D("0", "NUM") + D("1", "NUM") + "</VAL>";
}

std::string Nil(const char* param)
{
    return Param(param, "TEXT", "<VAL>" + D("nil") + "</VAL>");
}

// The configuration file of a scene.
std::string Config(const std::string& params)
{
    return zetest::ConfigFile("scene", params);
}

// An effect that covers the viewport with its colour. It sets its own
// projection and model view and restores neither.
class QuadFx : public zeEffect
{
public:
    QuadFx()
    {
        SetName("quadfx");
        SetLabelName("quad");
        SetConfigName("quad");
    }
    bool Init() override { return PreInit(); }
    bool Finish() override
    {
        PreFinish();
        return zeZelvanObject::Finish();
    }
    void Draw(zeTempo* tempo, zeEffectState* parent) override
    {
        BeginDraw(tempo, parent);
        m_SeenAlpha = GetEffectState().alpha;
        m_SeenTempo = tempo;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        SetBlending(ZE_BLENDING_TRANSPARENCY);
        SetColor(zeVector4f(1.0f, 1.0f, 1.0f, 1.0f), 1.0, GetEffectState());
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        glDisable(GL_BLEND);
        EndDraw();
    }

    float m_SeenAlpha = -1.0f;
    zeTempo* m_SeenTempo = nullptr;
};

// A pre-effect that counts its frames and draws nothing.
class CountingPre : public zePreEffect
{
public:
    CountingPre()
    {
        SetName("countingpre");
        SetLabelName("first");
        SetConfigName("quad");
    }
    bool Init() override { return PreInit(); }
    bool Finish() override
    {
        PreFinish();
        return zeZelvanObject::Finish();
    }
    void Draw(zeTempo*, zeEffectState*) override { m_Frames++; }

    int m_Frames = 0;
};

void ReadMatrix(GLenum which, float m[16])
{
    glGetFloatv(which, m);
}

GLint StackDepth(GLenum which)
{
    GLint depth = 0;
    glGetIntegerv(which, &depth);
    return depth;
}

// Whether another thread can take the process-wide lock (and give it back)
// before the deadline.
bool LockFreeForOthers()
{
    auto taken = std::make_shared<std::promise<void>>();
    std::future<void> done = taken->get_future();
    std::thread(
        [taken]
        {
            zeLock lock;
            if (lock.Lock())
            {
                lock.Unlock();
                taken->set_value();
            }
        })
        .detach();
    return done.wait_for(zetest::kWaitDeadline) == std::future_status::ready;
}

} // namespace

TEST(SceneDrawing, AFrameLeavesGLStateAndLockAsTheyWere)
{
    zetest::GLContext gl(64, 64);
    ASSERT_TRUE(gl.ok());

    zetest::TempDataFolder folder;
    zetest::TestServices resources(folder.data);
    folder.WriteConfig("leaf", Config(Nil("preeffect") + Nil("effect") + Nil("posteffect")));
    folder.WriteConfig("nest", Config(Nil("preeffect") + Nil("posteffect") +
                                      Param("effect", "TEXT", Child("leaf", "g"))));
    folder.WriteConfig(
        "main", Config(Param("preeffect", "TEXT", Child("leaf", "p0") + Child("leaf", "p1")) +
                       Param("effect", "TEXT", Child("nest", "n")) +
                       Param("posteffect", "TEXT", Child("leaf", "q"))));
    folder.WriteConfig("quad", Config(""));

    zeEffectManager manager;
    manager.Init();
    manager.SetSceneEffectManager(&manager);
    manager.SetResourceManager(&resources);
    zeSceneEffect* scene = dynamic_cast<zeSceneEffect*>(
        manager.NewEffect("scene", "main", "main", "", ZE_ZOB_EFFECT, 0, 0, true));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->Init());

    QuadFx* quad = new QuadFx();
    quad->SetResourceManager(&resources);
    ASSERT_TRUE(quad->Init());
    quad->GetEffectState().SetColorCSV(0.0f, 1.0f, 1.0f); // its own tint: red
    ASSERT_TRUE(scene->GetEffectManager()->AddEffect(quad));
    scene->Update(nullptr); // state 0 shows every child, the quad too
    ASSERT_TRUE(quad->Activated());
    scene->Alpha(-0.5);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -3.0f);
    float projection[16];
    float modelview[16];
    ReadMatrix(GL_PROJECTION_MATRIX, projection);
    ReadMatrix(GL_MODELVIEW_MATRIX, modelview);
    const GLint projectionDepth = StackDepth(GL_PROJECTION_STACK_DEPTH);
    const GLint modelviewDepth = StackDepth(GL_MODELVIEW_STACK_DEPTH);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The frame runs inside an outer bracket that holds the lock once.
    zeLock outer;
    ASSERT_TRUE(outer.Lock());
    zeTempo console;
    scene->Draw(&console, nullptr);

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(StackDepth(GL_PROJECTION_STACK_DEPTH), projectionDepth);
    EXPECT_EQ(StackDepth(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
    float after[16];
    ReadMatrix(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(after[i], projection[i]) << i;
    ReadMatrix(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(after[i], modelview[i]) << i;
    EXPECT_TRUE(outer.Unlock());
    EXPECT_FALSE(outer.Unlock()); // held exactly once, as before the frame

    // The child drew with the scene's alpha and clock and its own tint, and
    // keeps the alpha afterwards.
    EXPECT_FLOAT_EQ(quad->m_SeenAlpha, 0.5f);
    EXPECT_FLOAT_EQ(quad->GetEffectState().alpha, 0.5f);
    EXPECT_EQ(quad->m_SeenTempo, &scene->GetEffectState().tempo);
    unsigned char rgba[4];
    gl.ReadPixel(32, 32, rgba);
    EXPECT_NEAR(rgba[0], 128, 2);
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[2], 0);

    // The scene releases its children (the quad is the test's own).
    scene->GetEffectManager()->RemoveEffect(1, ZE_ZOB_EFFECT);
    EXPECT_EQ(scene->GetEffectManager()->Effects().Count(), 1u);
    quad->Finish();
    delete quad;
    scene->Finish();
    manager.RemoveEffect(0, ZE_ZOB_EFFECT);
}

TEST(SceneDrawing, AFrameThroughTheRenderManager)
{
    zetest::GLContext gl(64, 64);
    ASSERT_TRUE(gl.ok());

    zetest::TempDataFolder folder;
    folder.WriteConfig("leaf", Config(Nil("preeffect") + Nil("effect") + Nil("posteffect")));
    folder.WriteConfig("main", Config(Nil("preeffect") + Nil("effect") + Nil("posteffect")));
    folder.WriteConfig("quad", Config(""));

    // The render size (32 x 32) differs from the screen size; no framebuffer
    // object: an inactive first pre-effect shows the final texture.
    zeConfig project;
    zeResourceManager resources;
    ASSERT_TRUE(resources.Init(folder.dir.str().c_str(), folder.data.c_str(), project,
                               RENDERMANAGER_MODE_NORMAL, 64, 64, 32, 32,
                               reinterpret_cast<void*>(gl.window()), gl.display()));
    zeRenderManager* render = resources.GetRenderMan();
    ASSERT_NE(render, nullptr);
    ASSERT_TRUE(static_cast<zeAbstract*>(render)->Initialized());

    zeEffectManager manager;
    manager.Init();
    manager.SetSceneEffectManager(&manager);
    manager.SetResourceManager(&resources);
    zeSceneEffect* scene = dynamic_cast<zeSceneEffect*>(
        manager.NewEffect("scene", "main", "main", "", ZE_ZOB_EFFECT, 0, 0, true));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->Init());
    QuadFx* quad = new QuadFx();
    quad->SetResourceManager(&resources);
    ASSERT_TRUE(quad->Init());
    quad->GetEffectState().SetColorCSV(0.0f, 1.0f, 1.0f); // red
    ASSERT_TRUE(scene->GetEffectManager()->AddEffect(quad));
    // The first pre-effect, inactive.
    CountingPre* first = new CountingPre();
    first->SetResourceManager(&resources);
    ASSERT_TRUE(first->Init());
    ASSERT_EQ(scene->GetEffectManager()->PreEffects().Count(), 1u);
    ASSERT_TRUE(scene->GetEffectManager()->Set(0, first));
    scene->Update(nullptr);
    ASSERT_TRUE(quad->Activated());
    first->Deactivate();
    scene->Alpha(-0.5);

    // The final texture holds a green frame.
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(render->CopyRenderToTexture(ZE_FINAL_TEXTURE));
    glEnable(GL_DEPTH_TEST);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const GLint projectionDepth = StackDepth(GL_PROJECTION_STACK_DEPTH);
    const GLint modelviewDepth = StackDepth(GL_MODELVIEW_STACK_DEPTH);
    const GLint attribDepth = StackDepth(GL_ATTRIB_STACK_DEPTH);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    zeTempo console;
    scene->Draw(&console, nullptr);

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(StackDepth(GL_PROJECTION_STACK_DEPTH), projectionDepth);
    EXPECT_EQ(StackDepth(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
    EXPECT_EQ(StackDepth(GL_ATTRIB_STACK_DEPTH), attribDepth);
    EXPECT_EQ(render->DrawEffectDepth(), 0);
    EXPECT_TRUE(LockFreeForOthers());

    // Over the render size the green final texture under the child's red
    // at half alpha (the child's bracket sets the view over the render
    // size); nothing drawn outside it.
    EXPECT_FLOAT_EQ(quad->m_SeenAlpha, 0.5f);
    EXPECT_EQ(first->m_Frames, 0);
    unsigned char rgba[4];
    gl.ReadPixel(16, 16, rgba);
    EXPECT_NEAR(rgba[0], 128, 3);
    EXPECT_NEAR(rgba[1], 128, 3);
    EXPECT_EQ(rgba[2], 0);
    gl.ReadPixel(48, 48, rgba);
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2], 0);

    scene->GetEffectManager()->RemoveEffect(1, ZE_ZOB_EFFECT);
    scene->GetEffectManager()->RemoveEffect(0, ZE_ZOB_PREEFFECT);
    quad->Finish();
    delete quad;
    first->Finish();
    delete first;
    scene->Finish();
    manager.RemoveEffect(0, ZE_ZOB_EFFECT);
    resources.Finish();
}
