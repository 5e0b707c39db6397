// The render manager on a real GL context: its render textures and their
// sizes, frame copies that keep a texture's storage, the render framebuffer
// drawn to the window, and the effect brackets with the process-wide lock.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/zeLock.h"

#include "render/ze_render_rig.h"

namespace
{

// How many of the log's recent lines since the last call contain the text.
int RecentLinesWith(const std::string& part)
{
    int n = 0;
    while (zeAbstract::ZEDebug2->Count() > 0)
        if (std::string(static_cast<char*>(zeAbstract::ZEDebug2->Pop())).find(part) !=
            std::string::npos)
            n++;
    return n;
}

GLint Int(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

GLint StorageWidth(zeTexture* texture)
{
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, texture->GetGLId());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glBindTexture(GL_TEXTURE_2D, 0);
    return w;
}

// Clears the current draw framebuffer: the left half of width x height red,
// the right half green.
void ClearHalves(int width, int height)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 0, 1);
    glScissor(0, 0, width / 2, height);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 1, 0, 1);
    glScissor(width / 2, 0, width - width / 2, height);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

void ClearTo(float r, float g, float b)
{
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The texture's pixels, RGBA, read into a buffer of exactly its recorded
// size (the sanitizer build catches a read-back larger than that).
std::vector<unsigned char> Pixels(zeTexture* texture)
{
    std::vector<unsigned char> pixels(texture->GetWidth() * texture->GetHeight() * 4);
    texture->GetBuffer(pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE);
    return pixels;
}

// 'r', 'g', 'b' for a pixel of one strong channel, '?' otherwise.
char Colour(const unsigned char* p)
{
    if (p[0] > 200 && p[1] < 50 && p[2] < 50)
        return 'r';
    if (p[0] < 50 && p[1] > 200 && p[2] < 50)
        return 'g';
    if (p[0] < 50 && p[1] < 50 && p[2] > 200)
        return 'b';
    return '?';
}

char TexelColour(zeTexture* texture, const std::vector<unsigned char>& pixels, int x, int y)
{
    return Colour(&pixels[(static_cast<size_t>(y) * texture->GetWidth() + x) * 4]);
}

char WindowColour(zetest::GLContext& ctx, int x, int y)
{
    unsigned char p[4];
    ctx.ReadPixel(x, y, p);
    return Colour(p);
}

// Whether another thread can take the process-wide lock within 30 ms; the
// thread is joined before returning, after release() frees the lock.
class LockProbe
{
public:
    LockProbe()
        : m_Thread(
              [this]
              {
                  zeLock lock;
                  lock.Lock();
                  m_bTaken = true;
                  lock.Unlock();
              })
    {
    }
    ~LockProbe()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }
    bool TakenSoon()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return m_bTaken;
    }
    bool TakenAfter(const std::function<void()>& release)
    {
        release();
        m_Thread.join();
        return m_bTaken;
    }

private:
    std::atomic<bool> m_bTaken{false};
    std::thread m_Thread;
};

} // namespace

TEST(RenderManager, InitNeedsItsManagers)
{
    zeRenderManager alone;
    EXPECT_EQ(alone.GetResourceType(), ZE_RESOURCE_RENDER);
    EXPECT_EQ(std::string(static_cast<char*>(alone.GetLabelName())), "rendermanager");
    EXPECT_FALSE(alone.Init(RENDERMANAGER_MODE_NORMAL, 64, 64, 64, 64));
    EXPECT_EQ(alone.RenderWidth(), 0);
    EXPECT_EQ(alone.GetRenderTextureId(0), -1);
    EXPECT_FALSE(alone.CopyRenderToTexture(1));
    EXPECT_FALSE(alone.DrawTexture(0, 0));
    EXPECT_EQ(alone.RenderTexGLId(0), -1);
    EXPECT_FLOAT_EQ(alone.ScreenProportion(), 1.0f);
}

// Render textures at their table sizes (stereo textures at half the render
// width), storage matching the recorded size; a second Init rebuilds all six
// at the new render size. Output resolutions left at 0 take the sizes.
TEST(RenderManager, RenderTexturesTakeTheirSizes)
{
    struct Case
    {
        int renderWidth, renderHeight, mainWidth, stereoWidth;
    };
    const Case cases[] = {{800, 600, 800, 400}, {801, 600, 800, 400}};
    const char* const names[] = {"render_texture", "screen_texture", "effects_texture",
                                 "final_texture",  "left_texture",   "right_texture"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.renderWidth);
        zetest::RenderRig rig(64, 64);
        ASSERT_TRUE(rig.ok());
        zeRenderOutputConfiguration preset;
        preset.m_OutputResolution = zeResolution{1920, 1080, 1.0f};
        preset.m_RenderResolution = zeResolution{0, 0, 1.0f};
        zeRenderManager* render = rig.Render();
        render->SetOutputConfiguration(preset);
        ASSERT_TRUE(rig.Start(RENDERMANAGER_MODE_NORMAL, 1024, 768, c.renderWidth, c.renderHeight));
        EXPECT_FALSE(render->IsTextureNonPowerOf2Disabled());
        EXPECT_FALSE(render->IsRenderToFBOEnabled());
        EXPECT_FLOAT_EQ(render->ScreenProportion(), 0.75f);
        EXPECT_EQ(render->GetOutputConfiguration().m_OutputResolution.Width(), 1920);
        EXPECT_EQ(render->GetOutputConfiguration().m_RenderResolution.Width(), c.renderWidth);
        EXPECT_EQ(render->GetOutputConfiguration().m_RenderResolution.Height(), 600);

        for (int n = 0; n < ZE_RENDER_TEXTURE_COUNT; n++)
        {
            zeTexture* texture = rig.Texture(n);
            ASSERT_NE(texture, nullptr) << n;
            EXPECT_EQ(rig.Textures()->GetTextureZEId(names[n], 0, false),
                      render->GetRenderTextureId(n));
            const int width = n >= ZE_LEFT_TEXTURE ? c.stereoWidth : c.mainWidth;
            EXPECT_EQ(static_cast<int>(texture->GetWidth()), width) << n;
            EXPECT_EQ(static_cast<int>(texture->GetHeight()), 600) << n;
            EXPECT_EQ(StorageWidth(texture), width) << n;
        }
        for (int n = 0; n < ZE_RENDER_FBO_TEXTURE_COUNT; n++)
        {
            EXPECT_EQ(render->GetRenderFBOSlot(n), static_cast<unsigned int>(n));
            EXPECT_EQ(rig.Texture(n)->GetFBOAttachPoint(), static_cast<unsigned int>(n));
        }
        EXPECT_EQ(render->RenderTexGLId(1), static_cast<int>(rig.Texture(1)->GetGLId()));
        EXPECT_EQ(render->RenderTexGLId(4), -1);
        EXPECT_EQ(render->RenderTexGLId(-1), -1);

        std::vector<int> ids;
        for (int n = 0; n < ZE_RENDER_TEXTURE_COUNT; n++)
            ids.push_back(render->GetRenderTextureId(n));
        ASSERT_TRUE(render->Init(RENDERMANAGER_MODE_NORMAL, 640, 480, 640, 480));
        for (int n = 0; n < ZE_RENDER_TEXTURE_COUNT; n++)
        {
            EXPECT_EQ(render->GetRenderTextureId(n), ids[static_cast<size_t>(n)]);
            EXPECT_EQ(rig.Texture(n)->GetWidth(), 640u) << n;
            EXPECT_EQ(rig.Texture(n)->GetHeight(), 480u) << n;
            EXPECT_EQ(StorageWidth(rig.Texture(n)), 640) << n;
        }
    }
}

// A copy writes into the storage the texture has: a half-width stereo
// texture keeps its size and receives the left half of the frame; a
// full-size one the whole frame. SaveScreen captures once per bracket.
TEST(RenderManager, CopiesKeepTheTextureStorage)
{
    zetest::RenderRig rig(64, 64);
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(RENDERMANAGER_MODE_NORMAL, 64, 64, 64, 64));
    zeRenderManager* render = rig.Render();

    ClearHalves(64, 64);
    EXPECT_FALSE(render->CopyRenderToTexture(0));
    EXPECT_FALSE(render->CopyRenderToTexture(6));
    for (int n : {ZE_LEFT_TEXTURE, ZE_RIGHT_TEXTURE, ZE_EFFECTS_TEXTURE})
        ASSERT_TRUE(render->CopyRenderToTexture(n)) << n;
    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));

    zeTexture* left = rig.Texture(ZE_LEFT_TEXTURE);
    EXPECT_EQ(left->GetWidth(), 32u);
    EXPECT_EQ(StorageWidth(left), 32);
    std::vector<unsigned char> pixels = Pixels(left);
    for (int x : {0, 31})
        EXPECT_EQ(TexelColour(left, pixels, x, 10), 'r') << x;

    zeTexture* effects = rig.Texture(ZE_EFFECTS_TEXTURE);
    pixels = Pixels(effects);
    EXPECT_EQ(TexelColour(effects, pixels, 10, 40), 'r');
    EXPECT_EQ(TexelColour(effects, pixels, 50, 40), 'g');

    // Once per bracket.
    zeTexture* screen = rig.Texture(ZE_SCREEN_TEXTURE);
    render->BeginDrawEffect();
    ClearTo(0, 0, 1);
    render->SaveScreen();
    ClearTo(0, 1, 0);
    render->SaveScreen();
    render->EndDrawEffect();
    pixels = Pixels(screen);
    EXPECT_EQ(TexelColour(screen, pixels, 5, 5), 'b');
    render->BeginDrawEffect();
    render->SaveScreen();
    render->EndDrawEffect();
    pixels = Pixels(screen);
    EXPECT_EQ(TexelColour(screen, pixels, 5, 5), 'g');
}

// Framebuffer mode: the effects draw into the render texture; a copy takes
// it into the final texture, which DrawTexture shows at the screen size.
TEST(RenderManager, FramebufferModeShowsTheFinalTexture)
{
    zetest::RenderRig rig(128, 128);
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(RENDERMANAGER_MODE_FRAMEBUFFER, 128, 128, 64, 64));
    zeRenderManager* render = rig.Render();
    ASSERT_TRUE(render->FramebufferObjectSupported());
    ASSERT_TRUE(render->IsRenderToFBOEnabled());
    EXPECT_FALSE(render->DrawTexture(2, 3));

    ASSERT_TRUE(render->BeginDraw());
    EXPECT_EQ(rig.FB()->GetCurrentIndex(), static_cast<int>(render->GetRenderFBO()));
    render->BeginDrawEffect();
    ClearHalves(64, 64);
    render->EndDrawEffect();
    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));
    ASSERT_TRUE(render->CopyRenderToTexture(ZE_FINAL_TEXTURE));
    EXPECT_EQ(rig.FB()->GetCurrentIndex(), static_cast<int>(render->GetRenderFBO()));
    render->EndDraw();
    rig.FB()->UnbindFBO();
    EXPECT_EQ(rig.FB()->GetCurrentIndex(), -1);

    glViewport(0, 0, 128, 128);
    ClearTo(0, 0, 1);
    EXPECT_EQ(WindowColour(rig.Context(), 20, 64), 'b');
    ASSERT_TRUE(render->DrawTexture(1, ZE_FINAL_TEXTURE));
    EXPECT_EQ(WindowColour(rig.Context(), 20, 64), 'r');
    EXPECT_EQ(WindowColour(rig.Context(), 108, 64), 'g');
    EXPECT_EQ(WindowColour(rig.Context(), 20, 120), 'r');
    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));
}

// While an effect bracket is open another thread cannot take the
// process-wide lock; the bracket sets its view over the render size.
TEST(RenderManager, EffectBracketHoldsTheLock)
{
    zetest::RenderRig rig(64, 64);
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(RENDERMANAGER_MODE_NORMAL, 64, 64, 48, 32));
    zeRenderManager* render = rig.Render();

    render->BeginDrawEffect();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 48);
    EXPECT_EQ(viewport[3], 32);
    LockProbe probe;
    EXPECT_FALSE(probe.TakenSoon());
    EXPECT_TRUE(probe.TakenAfter([render] { render->EndDrawEffect(); }));
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
}

// Each begin is closed by exactly one end: nested brackets restore their own
// state; an end without an open bracket pops nothing and does not release a
// lock the caller holds around the brackets.
TEST(RenderManager, EffectBracketsArePaired)
{
    zetest::RenderRig rig(64, 64);
    ASSERT_TRUE(rig.ok());
    ASSERT_TRUE(rig.Start(RENDERMANAGER_MODE_NORMAL, 64, 64, 64, 64));
    zeRenderManager* render = rig.Render();
    RecentLinesWith("");

    auto depths = []
    {
        glMatrixMode(GL_MODELVIEW);
        return std::vector<GLint>{Int(GL_ATTRIB_STACK_DEPTH), Int(GL_MODELVIEW_STACK_DEPTH),
                                  Int(GL_PROJECTION_STACK_DEPTH), Int(GL_TEXTURE_STACK_DEPTH)};
    };
    auto clearRed = []
    {
        GLfloat c[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
        return c[0];
    };
    glClearColor(0.25f, 0, 0, 1);
    const std::vector<GLint> before = depths();

    render->BeginDrawEffect();
    glClearColor(0.5f, 0, 0, 1);
    render->BeginDrawEffect();
    EXPECT_EQ(render->DrawEffectDepth(), 2);
    glClearColor(0.75f, 0, 0, 1);
    render->EndDrawEffect();
    EXPECT_FLOAT_EQ(clearRed(), 0.5f);
    render->EndDrawEffect();
    EXPECT_FLOAT_EQ(clearRed(), 0.25f);
    EXPECT_EQ(depths(), before);

    // The caller holds the lock around a bracket and ends it twice.
    render->Lock();
    render->BeginDrawEffect();
    glClearColor(0.5f, 0, 0, 1);
    render->EndDrawEffect();
    render->EndDrawEffect();
    EXPECT_EQ(render->DrawEffectDepth(), 0);
    EXPECT_EQ(depths(), before);
    EXPECT_FLOAT_EQ(clearRed(), 0.25f);
    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));
    LockProbe probe;
    EXPECT_FALSE(probe.TakenSoon());
    EXPECT_TRUE(probe.TakenAfter([render] { render->Unlock(); }));

    render->EndDrawEffect();
    EXPECT_EQ(RecentLinesWith("no effect drawing is open"), 1);
}
