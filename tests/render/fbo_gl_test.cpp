// Framebuffer objects and their manager on a real context: slots and kinds,
// drawing into attached textures and reading them back, the bind stack with
// its depth limit, returns to the window framebuffer, and deletion that keeps
// every other index in place.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <memory>
#include <vector>

#include "render/zeFBO.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

#include "ze_gl_context.h"

namespace
{

GLint Int(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

const zeTexParam kRGBA = ZE_TEXPARAM_2D_DEFAULT;

// A GL context with GLEW, a GL manager with framebuffer objects active and a
// framebuffer manager, held by a resource manager as at start-up.
class FBOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        ASSERT_TRUE(zeRenderCaps::FramebufferObjectSupported());
        gl.Init();
        gl.SetFrameBufferObjectActive(true);
        rm.AddResource(&gl);
        rm.AddResource(&fbm);
        ASSERT_TRUE(fbm.Init());
        window = fbm.GetScreenDrawBuffer();
    }
    void TearDown() override
    {
        if (!textures.empty())
            glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    }

    // An empty texture of the given kind, deleted after the test.
    GLuint Texture(unsigned int w, unsigned int h, GLenum format = GL_RGBA)
    {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(w),
                     static_cast<GLsizei>(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        textures.push_back(id);
        return id;
    }

    // A framebuffer object of the manager with n 64 x 64 textures attached.
    unsigned int MakeFBO(int n)
    {
        const unsigned int index = fbm.CreateFBO();
        for (int i = 0; i < n; i++)
        {
            unsigned int slot = ZE_FBO_NONE;
            EXPECT_EQ(fbm.GetFBO(index)->AddTexture(64, 64, kRGBA, Texture(64, 64), slot),
                      unsigned(GL_FRAMEBUFFER_COMPLETE_EXT));
        }
        return index;
    }

    // The texel at (x, y) of a texture.
    std::vector<unsigned char> Texel(GLuint id, unsigned int w, unsigned int h, int x, int y)
    {
        std::vector<unsigned char> all(4u * w * h);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        const size_t at = 4u * (static_cast<size_t>(y) * w + static_cast<size_t>(x));
        return std::vector<unsigned char>(all.begin() + at, all.begin() + at + 4);
    }

    // Where GL and the manager say drawing goes.
    void ExpectBound(const zeFBO* fbo, int index)
    {
        EXPECT_EQ(Int(GL_FRAMEBUFFER_BINDING_EXT), fbo != nullptr ? int(fbo->GetGLId()) : 0);
        EXPECT_EQ(gl.GetCurrentFBO(), fbo != nullptr ? fbo->GetGLId() : 0u);
        EXPECT_EQ(fbm.GetCurrentIndex(), index);
    }

    zetest::GLContext ctx{128, 128};
    zeGLManager gl;
    zeFBManager fbm;
    zeResourceManager rm;
    std::vector<GLuint> textures;
    unsigned int window = 0;
};

} // namespace

TEST_F(FBOTest, SlotsFollowTheFirstTexturesKind)
{
    std::unique_ptr<zeFBO> fbo(new zeFBO());
    EXPECT_FALSE(fbo->AddDepthStencilBuffer()); // no GL object, no colour yet
    ASSERT_TRUE(fbo->Init(&gl));
    EXPECT_NE(fbo->GetGLId(), 0u);
    EXPECT_FALSE(fbo->AddDepthStencilBuffer());

    const GLuint first = Texture(512, 512);
    unsigned int slot = 99;
    EXPECT_EQ(fbo->AddTexture(512, 512, kRGBA, first, slot), unsigned(GL_FRAMEBUFFER_COMPLETE_EXT));
    EXPECT_EQ(slot, 0u);

    // Refused kinds: other size, other format, other target. Nothing is
    // attached and the count stays.
    zeTexParam rgb = kRGBA;
    rgb.internalFormat = GL_RGB;
    zeTexParam rect = kRGBA;
    rect.target = GL_TEXTURE_RECTANGLE;
    const struct
    {
        unsigned w, h;
        zeTexParam param;
    } refused[] = {{256, 256, kRGBA}, {512, 512, rgb}, {512, 512, rect}};
    for (const auto& r : refused)
    {
        slot = 99;
        EXPECT_FALSE(fbo->IsValidTexture(r.w, r.h, r.param));
        EXPECT_EQ(fbo->AddTexture(r.w, r.h, r.param, Texture(r.w, r.h), slot), 1u);
        EXPECT_EQ(slot, 99u);
        EXPECT_EQ(fbo->GetAttachmentCount(), 1u);
    }

    const GLuint second = Texture(512, 512);
    const GLuint third = Texture(512, 512);
    EXPECT_EQ(fbo->AddTexture(512, 512, kRGBA, second, slot),
              unsigned(GL_FRAMEBUFFER_COMPLETE_EXT));
    EXPECT_EQ(slot, 1u);
    EXPECT_EQ(fbo->GetColorAttachPoint(1), unsigned(GL_COLOR_ATTACHMENT0_EXT + 1));
    EXPECT_EQ(fbo->AddTexture(512, 512, kRGBA, third, slot), unsigned(GL_FRAMEBUFFER_COMPLETE_EXT));
    EXPECT_EQ(slot, 2u);
    EXPECT_EQ(fbo->GetTextureGLId(2), third);
    EXPECT_EQ(fbo->GetColorAttachPointIndex(second), 1u);
    EXPECT_EQ(fbo->GetColorAttachPoint(3), ZE_FBO_NONE);
    EXPECT_EQ(fbo->GetTextureGLId(3), ZE_FBO_NONE);
    EXPECT_EQ(fbo->GetColorAttachPointIndex(12345), ZE_FBO_NONE);
    EXPECT_EQ(fbo->AttachTexture(512, 512, kRGBA, third, ZE_FBO_MAX_SLOTS), 0u);

    // By GL name: a texture already in slot 2 is selected there, not attached
    // again.
    fbo->Bind();
    fbo->SetDrawTexture(third, 512, 512, kRGBA, 0);
    EXPECT_EQ(Int(GL_DRAW_BUFFER), GL_COLOR_ATTACHMENT0_EXT + 2);
    fbo->Unbind();
    EXPECT_EQ(Int(GL_DRAW_BUFFER), int(window));
    EXPECT_EQ(fbo->GetAttachmentCount(), 3u);
    EXPECT_EQ(fbo->GetTextureGLId(0), first);

    EXPECT_TRUE(fbo->AddDepthStencilBuffer());
    EXPECT_FALSE(fbo->AddDepthStencilBuffer());

    // Detached in GL; the tables keep the names.
    fbo->ClearAttachements();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo->GetGLId());
    GLint attached = -1;
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT + 1,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &attached);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    EXPECT_EQ(attached, 0);
    EXPECT_EQ(fbo->GetTextureGLId(1), second);

    const GLuint name = fbo->GetGLId();
    EXPECT_TRUE(fbo->Finish());
    EXPECT_EQ(fbo->GetGLId(), 0u);
    EXPECT_FALSE(glIsFramebufferEXT(name));
    EXPECT_TRUE(fbo->Finish());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FBOTest, ClearedColourReadsBackFromTheTextures)
{
    const unsigned int index = MakeFBO(2);
    zeFBO* fbo = fbm.GetFBO(index);
    const GLuint a = fbo->GetTextureGLId(0);
    const GLuint b = fbo->GetTextureGLId(1);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // Slot 1 alone, then both slots in the order (1, 0).
    ASSERT_TRUE(fbm.BindFBO(index, 1u));
    ExpectBound(fbo, int(index));
    EXPECT_EQ(Int(GL_DRAW_BUFFER), GL_COLOR_ATTACHMENT0_EXT + 1);
    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(Texel(b, 64, 64, 10, 10), (std::vector<unsigned char>{0, 0, 255, 255}));
    EXPECT_EQ(Texel(a, 64, 64, 10, 10)[2], 0);

    unsigned int both[2] = {1, 0};
    fbm.SetDrawTextures(2, both);
    EXPECT_EQ(Int(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0_EXT + 1);
    EXPECT_EQ(Int(GL_DRAW_BUFFER1), GL_COLOR_ATTACHMENT0_EXT);
    glClearColor(1, 0.5f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    fbm.UnbindFBO();
    ExpectBound(nullptr, -1);
    EXPECT_EQ(Int(GL_DRAW_BUFFER), int(window));

    for (GLuint id : {a, b})
    {
        const std::vector<unsigned char> t = Texel(id, 64, 64, 63, 63);
        EXPECT_EQ(t[0], 255);
        EXPECT_NEAR(t[1], 128, 1);
        EXPECT_EQ(t[2], 0);
    }
    // The window was not drawn into.
    unsigned char p[4];
    glViewport(0, 0, 128, 128);
    ctx.ReadPixel(10, 10, p);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FBOTest, NestedBindsUndoLevelByLevelAndAnEleventhIsRefused)
{
    const unsigned int a = MakeFBO(1);
    const unsigned int b = MakeFBO(2);
    zeFBO* fa = fbm.GetFBO(a);
    zeFBO* fb = fbm.GetFBO(b);

    ASSERT_TRUE(fbm.BindFBO(a));
    fbm.SetDrawTexture(0u);
    ASSERT_TRUE(fbm.BindFBO(b, 1u));
    ExpectBound(fb, int(b));
    EXPECT_EQ(Int(GL_DRAW_BUFFER), GL_COLOR_ATTACHMENT0_EXT + 1);
    fbm.UnbindFBO();
    ExpectBound(fa, int(a));
    EXPECT_EQ(Int(GL_DRAW_BUFFER), GL_COLOR_ATTACHMENT0_EXT);
    fbm.UnbindFBO();
    ExpectBound(nullptr, -1);
    EXPECT_EQ(Int(GL_DRAW_BUFFER), int(window));
    EXPECT_EQ(fbm.GetStackDepth(), 0);

    // Ten nested binds are undone one by one; the eleventh changes nothing.
    for (int i = 0; i < ZE_FBO_STACK_SIZE; i++)
        ASSERT_TRUE(fbm.BindFBO(i % 2 == 0 ? a : b)) << i;
    EXPECT_EQ(fbm.GetStackDepth(), ZE_FBO_STACK_SIZE);
    ExpectBound(fb, int(b));
    EXPECT_FALSE(fbm.BindFBO(a));
    EXPECT_EQ(fbm.GetStackDepth(), ZE_FBO_STACK_SIZE);
    ExpectBound(fb, int(b));
    for (int i = ZE_FBO_STACK_SIZE - 1; i > 0; i--)
    {
        fbm.UnbindFBO();
        ExpectBound(i % 2 == 0 ? fb : fa, int(i % 2 == 0 ? b : a));
    }
    fbm.UnbindFBO();
    ExpectBound(nullptr, -1);

    EXPECT_FALSE(fbm.BindFBO(77));
    EXPECT_FALSE(fbm.BindFBO(ZE_FBO_NONE));
    EXPECT_EQ(fbm.GetStackDepth(), 0);
}

TEST_F(FBOTest, ScreenBindsPopOnlyWhatTheyPushed)
{
    const unsigned int a = MakeFBO(1);
    zeFBO* fa = fbm.GetFBO(a);

    // From the window: nothing to do either way.
    EXPECT_FALSE(fbm.BindScreenFB());
    EXPECT_FALSE(fbm.UnbindScreenFB());
    EXPECT_EQ(fbm.GetStackDepth(), 0);

    // From an object: to the window and back to the object.
    ASSERT_TRUE(fbm.BindFBO(a, 0u));
    EXPECT_FALSE(fbm.UnbindScreenFB()); // an object is current
    ASSERT_TRUE(fbm.BindScreenFB());
    ExpectBound(nullptr, -1);
    EXPECT_EQ(Int(GL_DRAW_BUFFER), int(window));
    ASSERT_TRUE(fbm.UnbindScreenFB());
    ExpectBound(fa, int(a));
    EXPECT_EQ(Int(GL_DRAW_BUFFER), GL_COLOR_ATTACHMENT0_EXT);

    // Someone else returned to the window: the screen bind does nothing, and
    // its unbind must not pop the object's own bind.
    gl.SetCurrentFBO(0);
    EXPECT_FALSE(fbm.BindScreenFB());
    EXPECT_FALSE(fbm.UnbindScreenFB());
    EXPECT_EQ(fbm.GetStackDepth(), 1);
    EXPECT_EQ(fbm.GetCurrentIndex(), int(a));
    fbm.UnbindFBO();
    ExpectBound(nullptr, -1);
    EXPECT_EQ(fbm.GetStackDepth(), 0);
}

TEST_F(FBOTest, DeletingKeepsOtherIndicesAndTexturesForgetTheObject)
{
    zeTextureManager tm;
    rm.AddResource(&tm);
    tm.Init();
    const int t0 = tm.AddTexture("target0", 64, 64, kRGBA);
    const int t1 = tm.AddTexture("target1", 64, 64, kRGBA);
    ASSERT_GE(t0, 0);
    ASSERT_GE(t1, 0);
    zeTexture* tex0 = tm.GetTexture(unsigned(t0));
    zeTexture* tex1 = tm.GetTexture(unsigned(t1));

    const unsigned int first = fbm.CreateFBO();
    const unsigned int doomed = fbm.CreateFBO();
    const unsigned int last = fbm.CreateFBO();
    zeFBO* lastFBO = fbm.GetFBO(last);
    EXPECT_EQ(tex0->SetFBOandAttachPoint(fbm.GetFBO(doomed)), 0u);
    EXPECT_EQ(tex1->SetFBOandAttachPoint(fbm.GetFBO(first)), 0u);
    EXPECT_EQ(fbm.GetFBO(GL_TEXTURE_2D, GL_RGBA, 64, 64), int(first));

    // A texture recorded on another object is refused while this one is
    // current; its own object selects it by its slot.
    ASSERT_TRUE(fbm.BindFBO(doomed));
    EXPECT_FALSE(fbm.SetDrawTexture(tex1, 0));
    EXPECT_TRUE(fbm.SetDrawTexture(tex0, 5));
    EXPECT_EQ(gl.GetCurrentDrawBuffer(), GL_COLOR_ATTACHMENT0_EXT);

    ASSERT_TRUE(fbm.DeleteFBO(doomed));
    ExpectBound(nullptr, -1);
    EXPECT_EQ(fbm.GetStackDepth(), 0);
    EXPECT_EQ(fbm.GetFBO(doomed), nullptr);
    EXPECT_EQ(fbm.GetFBO(last), lastFBO);
    EXPECT_EQ(fbm.GetFBOCount(), 3u);
    EXPECT_EQ(tex0->GetFBO(), nullptr);
    EXPECT_EQ(tex0->GetFBOAttachPoint(), ZE_FBO_NONE);
    EXPECT_EQ(tex1->GetFBO(), fbm.GetFBO(first));

    EXPECT_FALSE(fbm.BindFBO(doomed));
    EXPECT_FALSE(fbm.DeleteFBO(doomed));
    EXPECT_FALSE(fbm.DeleteFBO(ZE_FBO_NONE));
    EXPECT_FALSE(fbm.DeleteFBO(3));
    unsigned int slot = 0;
    EXPECT_FALSE(fbm.AddTexture(doomed, tex0, slot));
    EXPECT_EQ(fbm.CreateFBO(), 3u);

    // The survivors still work.
    ASSERT_TRUE(fbm.BindFBO(first, 0u));
    glViewport(0, 0, 64, 64);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    fbm.UnbindFBO();
    EXPECT_EQ(Texel(tex1->GetGLId(), 64, 64, 32, 32), (std::vector<unsigned char>{0, 255, 0, 255}));
}

TEST(FBOManager, WithoutGLManager)
{
    zeFBManager fbm;
    EXPECT_EQ(fbm.GetName(), "fbmanager");
    EXPECT_EQ(fbm.GetLabelName(), "fbmanager");
    EXPECT_EQ(fbm.GetResourceType(), ZE_RESOURCE_FRAMEBUFFER);
    EXPECT_EQ(fbm.GetFBO(0u), nullptr);
    EXPECT_FALSE(fbm.BindFBO(0u));
    EXPECT_FALSE(fbm.BindScreenFB());
    fbm.UnbindFBO();
    EXPECT_EQ(fbm.GetCurrentIndex(), -1);
}
