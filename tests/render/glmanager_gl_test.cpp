// The GL manager on a real context: GPU and version queries, the views and
// the GL state they leave, the system's drawing states, save/restore pairs,
// framebuffer tracking, float texture parameters, and the capability queries
// answered by GLEW.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"

#include "ze_gl_context.h"

namespace
{

GLint Int(GLenum name)
{
    // Only for states with a single value: glGetIntegerv writes as many ints as the state has, so
    // the viewport or the polygon mode needs an array.
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

void ExpectViewport(int w, int h)
{
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 0);
    EXPECT_EQ(vp[1], 0);
    EXPECT_EQ(vp[2], w);
    EXPECT_EQ(vp[3], h);
}

void ExpectMatrix(GLenum which, const float* want, const char* what)
{
    float got[16];
    glGetFloatv(which, got);
    // The tolerance grows with the expected value: 1e-5 for a zero entry, about 2e-3 for one of
    // -200. Near-zero entries would fail a purely relative test.
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(got[i], want[i], 1e-5f * (1.0f + std::fabs(want[i]))) << what << " " << i;
}

void ExpectIdentity(GLenum which, const char* what)
{
    const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ExpectMatrix(which, id, what);
}

// Red when the pixel's red channel is high and the others low.
bool IsRed(const zetest::GLContext& ctx, int x, int y)
{
    unsigned char p[4];
    ctx.ReadPixel(x, y, p);
    return p[0] > 200 && p[1] < 50 && p[2] < 50;
}

void Clear()
{
    // glClear ignores the viewport, so the whole window turns black whatever view a test has set.
    // The drawing colour and the matrices stay as they were.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The log's recent messages since the last call, one a line. (The log file
// is shared with the other tests of this program running at the same time.)
std::string RecentMessages()
{
    // Reading empties the queue, so a test that looks for several texts must keep the result of
    // one call.
    std::string all;
    while (zeAbstract::ZEDebug2->Count() > 0)
        all += std::string(static_cast<char*>(zeAbstract::ZEDebug2->Pop())) + "\n";
    return all;
}

} // namespace

TEST(GLManagerGL, VendorTableAndVersionText)
{
    // The match is case-sensitive: "INTEL" has a code of its own, while "Intel Open Source" falls
    // to 3 with the unknown, empty and null vendors. NVIDIA has to win over ATI, since
    // "CORPORATION" contains those letters.
    struct
    {
        const char* vendor;
        int code;
    } vendors[] = {{"NVIDIA Corporation", 0},
                   {"NVIDIA CORPORATION", 0}, // holds "ATI" too
                   {"ATI Technologies Inc.", 1},
                   {"INTEL", 2},
                   {"Intel Open Source", 3},
                   {"Mesa", 3},
                   {"", 3},
                   {nullptr, 3}};
    // A null vendor is replaced by a word for the message, because a null char pointer must not be
    // streamed.
    for (const auto& v : vendors)
        EXPECT_EQ(zeGLManager::VendorCode(v.vendor), v.code) << (v.vendor ? v.vendor : "null");

    // The numbers go in as the context reported them and come out as the result. Zeros are filled
    // from the text, "2.1.2 ..." giving 2 and 1; a part that is not a number, as in "3.x" or
    // "none", stays 0.
    struct
    {
        const char* text;
        int major, minor; // as the context reported them
        int wantMajor, wantMinor;
    } versions[] = {{"2.1.2 NVIDIA 260.19", 0, 0, 2, 1},
                    {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5, 4, 5},
                    {"3.x", 0, 0, 3, 0},
                    {"none", 0, 0, 0, 0}};
    for (const auto& v : versions)
    {
        int major = v.major;
        int minor = v.minor;
        zeGLManager::ParseVersionText(v.text, major, minor);
        EXPECT_EQ(major, v.wantMajor) << v.text;
        EXPECT_EQ(minor, v.wantMinor) << v.text;
    }
}

TEST(GLManagerGL, InitQueriesTheDriver)
{
    // The context is made before the manager, since the GL queries below need a current one.
    zetest::GLContext ctx;
    ASSERT_TRUE(ctx.ok());

    zeGLManager gl;
    EXPECT_EQ(gl.GetName(), "glmanager");
    EXPECT_EQ(gl.GetLabelName(), "glmanager");
    EXPECT_EQ(gl.GetResourceType(), ZE_RESOURCE_GL);
    EXPECT_EQ(gl.GetVendorString(), "undefined");
    // Before Init the vendor code is 0: the NVIDIA float formats.
    EXPECT_EQ(gl.BuildFPTexParam(1, 4).internalFormat, unsigned(GL_FLOAT_RGBA16_NV));
    // The projection record is all zeros before Init, not an identity and not read from GL.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(gl.GetProjectionMatrix().GetPointer()[i], 0.0f);

    int context = 0;
    // Any non-null address will do here: it shows that Init resets the stored context to null.
    // CreateContext refuses before Init and succeeds after it, with the same arguments.
    gl.SetContext(&context);
    EXPECT_FALSE(gl.CreateContext(800, 600));
    ASSERT_TRUE(gl.Init());
    EXPECT_EQ(gl.GetContext(), nullptr);
    EXPECT_TRUE(gl.CreateContext(800, 600));

    // Ask the driver directly, so that the manager's strings are compared with an independent
    // source.
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(gl.GetVendorString(), vendor);
    EXPECT_EQ(gl.GetVendor(), zeGLManager::VendorCode(vendor));
    EXPECT_EQ(gl.GetRendererString(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_EQ(gl.GetVersionString(), version);
    // atoi stops at the dot, so "4.5 ..." gives 4.
    EXPECT_EQ(gl.GetGLMajorVersion(), std::atoi(version));
    EXPECT_EQ(gl.GetCurrentDrawBuffer(), Int(GL_DRAW_BUFFER));
    EXPECT_EQ(gl.GetCurrentReadBuffer(), Int(GL_READ_BUFFER));

    // Fetched once, after both Init and CreateContext, because the checks below look for messages
    // from both.
    const std::string log = RecentMessages();
    EXPECT_NE(log.find(std::string("zeGLManager::Init > GL VERSION: ") + version),
              std::string::npos);
    EXPECT_NE(
        log.find("zeGLManager::Init > GL_MAJOR_VERSION: " + std::to_string(gl.GetGLMajorVersion())),
        std::string::npos);
    EXPECT_NE(log.find(std::string("zeGLManager::Init > GPU VENDOR STRING is ") + vendor),
              std::string::npos);
    EXPECT_NE(log.find("zeGLManager::CreateContext > p_width: 800 p_height: 600"),
              std::string::npos);
}

TEST(GLManagerGL, ViewsLeaveTheirMatrixModeAndViewport)
{
    zetest::GLContext ctx(256, 128);
    ASSERT_TRUE(ctx.ok());
    zeGLManager gl;
    gl.Init();

    // Perspective: viewport, projection as gluPerspective, mode PROJECTION,
    // model-view untouched.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A model-view other than the identity, so that a view that resets it would be noticed.
    glTranslatef(1, 2, 3);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    float want[16];
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // GLU works on the current matrix, so the expected projection is built in GL itself and read
    // back, which also gives the same element order.
    gluPerspective(45, 256.0 / 128.0, 0.5, 100);
    glGetFloatv(GL_PROJECTION_MATRIX, want);

    gl.SetPerspectiveView(256, 128, 45, 0, 0.5, 100); // aspect 0: the viewport's
    EXPECT_EQ(Int(GL_MATRIX_MODE), GL_PROJECTION);
    ExpectViewport(256, 128);
    ExpectMatrix(GL_PROJECTION_MATRIX, want, "perspective");
    ExpectMatrix(GL_MODELVIEW_MATRIX, modelview, "model-view kept");
    EXPECT_FLOAT_EQ(gl.GetViewport().GetProportion(), 2.0f);

    // The default perspective: 60 degrees, the window's shape, 0.01 to 1000.
    glLoadIdentity();
    // No matrix mode is set here: SetPerspectiveView left PROJECTION current, and these calls rely
    // on it.
    gluPerspective(60, 2.0, 0.01f, 1000);
    glGetFloatv(GL_PROJECTION_MATRIX, want);
    gl.SetDefaultPerspectiveView(256, 128);
    ExpectMatrix(GL_PROJECTION_MATRIX, want, "default perspective");

    // Two look-ats multiply two views onto the projection.
    glLoadIdentity();
    gluPerspective(60, 2.0, 0.01f, 1000);
    gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    gluLookAt(3, 1, 2, 0, 0, 0, 0, 1, 0);
    glGetFloatv(GL_PROJECTION_MATRIX, want);
    // GL's projection already holds both reference views at this point. The check can only pass if
    // the first LookAt starts from the projection the manager kept from SetDefaultPerspectiveView,
    // and the second from the result of the first.
    gl.LookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    gl.LookAt(3, 1, 2, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(Int(GL_MATRIX_MODE), GL_PROJECTION);
    ExpectMatrix(GL_PROJECTION_MATRIX, want, "two look-ats");

    // Orthographic: mode MODELVIEW with an identity model-view.
    glLoadIdentity();
    // LookAt left PROJECTION current, so this reference is again built on the right matrix.
    glOrtho(0, 256, 0, 128, -1, 1);
    glGetFloatv(GL_PROJECTION_MATRIX, want);
    gl.SetOrthographicView(256, 128, 0, 256, 0, 128, -1, 1);
    EXPECT_EQ(Int(GL_MATRIX_MODE), GL_MODELVIEW);
    ExpectViewport(256, 128);
    ExpectIdentity(GL_MODELVIEW_MATRIX, "ortho model-view");
    ExpectMatrix(GL_PROJECTION_MATRIX, want, "ortho");

    // The default orthographic view is one unit wide.
    glMatrixMode(GL_PROJECTION);
    // The orthographic view left MODELVIEW current, so this time the mode has to be set before the
    // reference is built.
    glLoadIdentity();
    // The height follows the window's shape: 128 / 256 = 0.5 units, that is -0.25 to 0.25.
    glOrtho(-0.5, 0.5, -0.25, 0.25, -1, 1);
    glGetFloatv(GL_PROJECTION_MATRIX, want);
    gl.SetDefaultOrthographicView(256, 128);
    ExpectMatrix(GL_PROJECTION_MATRIX, want, "default ortho");

    // Sizes: 0 x 0 without a render manager is 1 x 1; 640 x 0 is used as
    // given.
    gl.SetOrthographicView(0, 0, 0, 1, 0, 1, -1, 1);
    ExpectViewport(1, 1);
    gl.SetOrthographicView(640, 0, 0, 1, 0, 1, -1, 1);
    ExpectViewport(640, 0);
    // With a height of 0 there is no ratio to compute, and the proportion is 1.
    EXPECT_FLOAT_EQ(gl.GetViewport().GetProportion(), 1.0f);
}

TEST(GLManagerGL, ViewsDrawWhereExpected)
{
    zetest::GLContext ctx(256, 256);
    ASSERT_TRUE(ctx.ok());
    zeGLManager gl;
    gl.Init();
    // Depth test, blending and texturing are off, so the pixels read back hold the plain drawing
    // colour.
    gl.SetDefaultGLState();

    // Orthographic in pixels: a red square over 10..30 in both axes.
    Clear();
    gl.SetOrthographicView(256, 256, 0, 256, 0, 256, -1, 1);
    glColor3f(1, 0, 0);
    // One unit is one pixel in this view, so (20, 20) lies in the middle of the square and (40,
    // 20) lies 10 pixels to its right.
    glRectf(10, 10, 30, 30);
    glFinish();
    EXPECT_TRUE(IsRed(ctx, 20, 20));
    EXPECT_FALSE(IsRed(ctx, 40, 20));

    // Perspective with a look-at from the side: a point at the origin lands
    // in the centre of the window.
    Clear();
    gl.SetPerspectiveView(256, 256, 60, 1, 0.1, 100);
    gl.LookAt(10, 0, 0, 0, 0, 0, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    // The look-at went into the projection, so the model-view must be an identity. Without the
    // switch of mode just above, this call would wipe the projection instead.
    glLoadIdentity();
    glPointSize(6);
    // Red is still the current colour from the square; Clear only sets the clear colour. The point
    // spans about 3 pixels to each side of the centre, well short of x = 100.
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    glFinish();
    EXPECT_TRUE(IsRed(ctx, 128, 128));
    EXPECT_FALSE(IsRed(ctx, 100, 128));
}

TEST(GLManagerGL, DrawingStatesAndPolygonModes)
{
    zetest::GLContext ctx(64, 64);
    ASSERT_TRUE(ctx.ok());
    zeGLManager gl;
    gl.Init();

    // Start from values that differ from the expected ones, so that the checks show the call
    // setting them.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDepthFunc(GL_GREATER);
    gl.SetZelvanGLState();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(Int(GL_DEPTH_FUNC), GL_LEQUAL);
    // The polygon mode has two values, front and back, so the single-value helper cannot read it.
    GLint modes[2];
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(modes[1], GL_FILL);

    gl.SetDefaultGLState();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // A quad drawn in line mode leaves its middle empty; in the system's
    // state it is filled.
    gl.SetOrthographicView(64, 64, 0, 64, 0, 64, -1, 1);
    glColor3f(1, 0, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    Clear();
    glRectf(8, 8, 56, 56);
    glFinish();
    // Only the outline from 8 to 56 is drawn, 24 pixels away from the centre.
    EXPECT_FALSE(IsRed(ctx, 32, 32));
    gl.SetZelvanGLState();
    // This switches blending and texturing off but leaves the polygon mode alone, so the fill set
    // by the call before still holds.
    gl.SetDefaultGLState(); // no blending or texturing in the way
    Clear();
    glRectf(8, 8, 56, 56);
    glFinish();
    EXPECT_TRUE(IsRed(ctx, 32, 32));

    // Two values other than the defaults, one for unpacking and one for packing, so that both
    // directions are seen to be reset.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 17);
    gl.SetDefaultPixelStorageModes();
    EXPECT_EQ(Int(GL_UNPACK_ALIGNMENT), 4);
    EXPECT_EQ(Int(GL_PACK_ALIGNMENT), 4);
    EXPECT_EQ(Int(GL_PACK_ROW_LENGTH), 0);
    EXPECT_EQ(gl.GetRenderMode(), GL_RENDER);
}

TEST(GLManagerGL, SaveAndRestorePairs)
{
    zetest::GLContext ctx(128, 128);
    ASSERT_TRUE(ctx.ok());
    zeGLManager gl;
    gl.Init();

    // The whole state: attributes, the three matrices and the framebuffer
    // record.
    gl.SetDefaultGLState();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Only a number in the manager's record: framebuffer objects are not active here, so nothing
    // is bound.
    gl.SetCurrentFBO(3);
    gl.SaveGLState();
    // Saving leaves TEXTURE as the matrix mode. Code that touches a matrix after a save must set
    // the mode itself, as is done below before the translation.
    EXPECT_EQ(Int(GL_MATRIX_MODE), GL_TEXTURE);
    gl.SetZelvanGLState();
    gl.SetPerspectiveView(32, 32, 60, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(5, 5, 5);
    gl.SetCurrentFBO(7);
    gl.RestoreGLState();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    ExpectIdentity(GL_MODELVIEW_MATRIX, "model-view restored");
    // The viewport was never set before the save, so this is the window's own size, not the 32 x
    // 32 set in between.
    ExpectViewport(128, 128);
    EXPECT_EQ(gl.GetCurrentFBO(), 3u);

    // The view only.
    gl.SaveView();
    gl.SetOrthographicView(16, 8, 0, 1, 0, 1, -1, 1);
    gl.RestoreView();
    ExpectViewport(128, 128);
    // Nothing had loaded a projection before the save, so GL's initial identity has to come back.
    ExpectIdentity(GL_PROJECTION_MATRIX, "projection restored");
    // The orthographic view left MODELVIEW, so this mode comes from RestoreView. Callers cannot
    // count on getting MODELVIEW back.
    EXPECT_EQ(Int(GL_MATRIX_MODE), GL_TEXTURE);
}

TEST(GLManagerGL, FramebufferTrackingOnlyRecordsWhileInactive)
{
    zetest::GLContext ctx(64, 64);
    ASSERT_TRUE(ctx.ok());
    zeGLManager gl;
    gl.Init();
    // GL's own draw buffer, kept to show that the records below do not reach it.
    const int back = Int(GL_DRAW_BUFFER);

    gl.SetCurrentFBO(5);
    gl.SetCurrentDrawBuffer(GL_FRONT);
    EXPECT_EQ(gl.GetCurrentFBO(), 5u);
    EXPECT_EQ(gl.GetCurrentDrawBuffer(), GL_FRONT);
    EXPECT_EQ(Int(GL_DRAW_BUFFER), back); // no GL call
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The two one-level slots are independent.
    gl.SaveFBOState();
    gl.SetCurrentFBO(6);
    gl.SaveFramebuffer();
    gl.SetCurrentFBO(9);
    // One slot holds 5 and the other 6. If both pairs shared a slot, the later save would have
    // replaced the 5 and this restore would give 6.
    gl.RestoreFBOState();
    EXPECT_EQ(gl.GetCurrentFBO(), 5u);
    gl.RestoreFramebuffer();
    EXPECT_EQ(gl.GetCurrentFBO(), 6u);

    // Active: the buffers are set in GL too.
    gl.SetCurrentFBO(0);
    gl.SetFrameBufferObjectActive(true);
    // Framebuffer calls go through function pointers that GLEW loads, so it must be initialised
    // before the active manager makes any.
    ASSERT_TRUE(zeRenderCaps::InitGLEW());
    gl.SetCurrentDrawBuffer(GL_FRONT);
    EXPECT_EQ(Int(GL_DRAW_BUFFER), GL_FRONT);
    gl.SetCurrentReadBuffer(GL_FRONT);
    EXPECT_EQ(Int(GL_READ_BUFFER), GL_FRONT);
    gl.SaveFramebuffer();
    gl.SetCurrentDrawBuffer(GL_BACK);
    // The save recorded FRONT and the draw buffer was then moved to BACK. While active, the
    // restore must put FRONT back in GL and not just in the record.
    gl.RestoreFramebuffer();
    EXPECT_EQ(Int(GL_DRAW_BUFFER), GL_FRONT);
}

TEST(GLManagerGL, FloatAndRectangleTextures)
{
    zetest::GLContext ctx(16, 16);
    ASSERT_TRUE(ctx.ok());
    zeGLManager gl;

    // A non-zero first field asks for 16-bit floats, zero for 32-bit. Four components give an RGBA
    // format; both 1 and 3 give a single-channel one.
    struct
    {
        unsigned sixteen;
        unsigned short components;
        unsigned nvidia, other;
    } formats[] = {{1, 4, GL_FLOAT_RGBA16_NV, GL_RGBA16F_ARB},
                   {0, 4, GL_FLOAT_RGBA32_NV, GL_RGBA32F_ARB},
                   {1, 1, GL_FLOAT_R16_NV, GL_LUMINANCE16F_ARB},
                   {0, 3, GL_FLOAT_R32_NV, GL_LUMINANCE32F_ARB}};
    for (const auto& f : formats)
    {
        // Init has not run yet, so the vendor code is still 0 and the NVIDIA formats are expected
        // on every machine.
        zeTexParam p = gl.BuildFPTexParam(f.sixteen, f.components);
        EXPECT_EQ(p.internalFormat, f.nvidia);
        EXPECT_EQ(p.target, 0x84F5u);
        EXPECT_EQ(p.minFilter, unsigned(GL_NEAREST));
        EXPECT_EQ(p.magFilter, unsigned(GL_NEAREST));
        EXPECT_EQ(p.wrapS, unsigned(GL_CLAMP_TO_EDGE));
        EXPECT_EQ(p.wrapT, unsigned(GL_CLAMP_TO_EDGE));
        // The test for float formats knows both families, whatever the vendor.
        EXPECT_TRUE(gl.FPTexture(static_cast<int>(f.nvidia)));
        EXPECT_TRUE(gl.FPTexture(static_cast<int>(f.other)));
    }
    gl.Init();
    // Init has now read the real vendor, and the same requests must give the other family. On an
    // NVIDIA driver the formats would not change, so there is nothing to check.
    if (gl.GetVendor() != ZE_GPU_NVIDIA)
    {
        for (const auto& f : formats)
            EXPECT_EQ(gl.BuildFPTexParam(f.sixteen, f.components).internalFormat, f.other);
    }

    EXPECT_FALSE(gl.FPTexture(GL_RGBA));
    EXPECT_TRUE(gl.RectTexture(GL_TEXTURE_RECTANGLE));
    EXPECT_FALSE(gl.RectTexture(GL_TEXTURE_2D));
    // The argument is a filter, not a texture: the filters that read mipmap levels count, plain
    // GL_LINEAR does not.
    EXPECT_TRUE(gl.MipMapTexture(GL_LINEAR_MIPMAP_LINEAR));
    EXPECT_TRUE(gl.MipMapTexture(GL_NEAREST_MIPMAP_NEAREST));
    EXPECT_FALSE(gl.MipMapTexture(GL_LINEAR));
    EXPECT_EQ(gl.CheckErrors("anything"), 0);
}

TEST(GLManagerGL, CapabilitiesComeFromGLEW)
{
    zetest::GLContext ctx(16, 16);
    ASSERT_TRUE(ctx.ok());

    // Each test runs in a process of its own: GLEW is not initialised yet.
    if (!zeRenderCaps::GLEWInitialized())
    {
        // Before GLEW is ready the answers are the cautious ones. This query is worded the other
        // way round, so its cautious answer is true.
        EXPECT_TRUE(zeRenderCaps::IsTextureNonPowerOf2Disabled());
        EXPECT_FALSE(zeRenderCaps::MultiTextureSupported());
        EXPECT_FALSE(zeRenderCaps::FramebufferObjectSupported());
        EXPECT_FALSE(zeRenderCaps::ShadersSupported());
    }
    ASSERT_TRUE(zeRenderCaps::InitGLEW());
    zeRenderCaps::LogCapabilities();

    // The reference list comes from GL itself, not from GLEW's flags. glGetStringi is loaded by
    // GLEW, so this must follow InitGLEW. Each name is followed by a space, which the search below
    // relies on.
    const std::string extensions = []
    {
        std::string all;
        for (GLint i = 0, n = Int(GL_NUM_EXTENSIONS); i < n; i++)
            all += std::string(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i))) + " ";
        return all;
    }();
    // The trailing space keeps a name from matching a longer one that merely starts with it.
    auto offered = [&](const char* name)
    { return extensions.find(std::string(name) + " ") != std::string::npos; };
    EXPECT_EQ(zeRenderCaps::MultiTextureSupported(), offered("GL_ARB_multitexture"));
    EXPECT_EQ(zeRenderCaps::FramebufferObjectSupported(), offered("GL_EXT_framebuffer_object"));
    EXPECT_EQ(zeRenderCaps::IsTextureNonPowerOf2Disabled(),
              !offered("GL_ARB_texture_non_power_of_two"));
    // Shaders count as supported only if all four extensions are offered; one missing is enough
    // for false.
    EXPECT_EQ(zeRenderCaps::ShadersSupported(),
              offered("GL_ARB_shader_objects") && offered("GL_ARB_vertex_shader") &&
                  offered("GL_ARB_fragment_shader") && offered("GL_ARB_shading_language_100"));

    // Read after both InitGLEW and LogCapabilities, so that one call returns the messages of both.
    const std::string log = RecentMessages();
    EXPECT_NE(log.find("zeRenderManager::Init > glew initialized succesfully!"), std::string::npos);
    EXPECT_NE(log.find(std::string("zeRenderManager::Init >       GLEW_EXT_framebuffer_object: ") +
                       (offered("GL_EXT_framebuffer_object") ? "1" : "0")),
              std::string::npos);
    EXPECT_NE(log.find("zeRenderManager::Init >       Max Texture Size: " +
                       std::to_string(Int(GL_MAX_TEXTURE_SIZE))),
              std::string::npos);
}
