// 3D objects, materials and cameras drawn through a render shader on a real
// GL context: a small GLSL program with the render shader's inputs is built
// here; the tests draw planes and spheres and read the pixels, the uniforms
// and the texture state back. Scene nodes, the base of the objects, are
// tested here too.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <memory>

#include "math/zeMath.h"
#include "render/zeGeometry.h"
#include "render/zeObject3D.h"
#include "render/zeRender3D.h"
#include "render/zeSceneNode.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"

#include "ze_gl_context.h"

namespace
{

const float PI = zeMath<float>::PI;

// The render shader's inputs; the fragment colour is the built-in one
// (texture x (colour, opacity) x light intensity), or the vertex colour when
// "use_colors" is 1. The segment and wireframe uniforms only keep themselves
// alive (they add 0 for the values used here).
const char* const kVertex = R"(
attribute vec4 position;
attribute vec3 colors;
attribute vec2 t_coord;
attribute vec2 t_coordedge;
attribute vec3 normal;
uniform mat4 projmatrix;
varying vec3 v_color;
varying vec2 v_texcoord;
varying vec3 v_normal;
void main()
{
    v_color = colors;
    v_texcoord = t_coord + 0.0 * t_coordedge;
    v_normal = normal;
    gl_Position = projmatrix * position;
}
)";

// Light (0, 0, -1) on a normal of (0, 0, 1) gives a dot product of 1 and intensity 1.0; light (0,
// 0, 1) gives -1, clamped to 0, so intensity never drops below 0.6. The step adds 0 while the
// three sizes sum to less than 100, as in 0.1 + 4 + 2; without that use the linker could drop
// those uniforms and their values could not be read back.
const char* const kFragment = R"(
uniform sampler2D t_image;
uniform vec3 color;
uniform float opacity;
uniform vec3 a_light;
uniform float wireframe_width;
uniform float wseg;
uniform float hseg;
uniform float use_colors;
varying vec3 v_color;
varying vec2 v_texcoord;
varying vec3 v_normal;
void main()
{
    vec4 tex = texture2D(t_image, v_texcoord);
    float intensity = 0.6 + 0.4 * abs(max(0.0, dot(v_normal, -a_light)));
    vec4 c = intensity * vec4(color, opacity) * tex;
    c = mix(c, vec4(v_color, 1.0), use_colors);
    c.a += step(100.0, wireframe_width + wseg + hseg);
    gl_FragColor = c;
}
)";

// Needs a current GL context. A compile error is recorded as a non-fatal failure with the driver's
// log, and the shader name is still returned, so the caller goes on to link.
GLuint Compile(GLenum kind, const char* source)
{
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        ADD_FAILURE() << "shader: " << log;
    }
    return s;
}

// The link status is not queried here; the tests learn it from IsInitialized() on the wrapper
// around the program. The caller owns the returned program.
GLuint Link(const char* vertex, const char* fragment)
{
    GLuint p = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only flagged for deletion here and live on until the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return p;
}

// A width x height RGBA texture with nearest filtering, rows top first.
GLuint MakeTexture(int width, int height, const unsigned char* rgba)
{
    // The texture is left bound on whichever unit is active, so callers that care about the
    // binding must restore it. The caller also deletes the name.
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minification filter expects mipmaps; with only level 0 uploaded the texture
    // would be incomplete and not sample its texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

GLint Int(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

// Passing false gives the identity. The tests need it as a starting point because a default camera
// holds a zero matrix, which collapses every vertex.
zeGLMatrixf Identity()
{
    return zeGLMatrixf(false);
}

// One context, program and white texture serve the whole suite, while the shader wrapper and
// camera are new for each test. The window is 256 x 256, so a clip coordinate c lands at pixel 128
// + 128 * c: -0.5 is 64 and 0.5 is 192, with y counted from the bottom.
class Object3DTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_ctx = new zetest::GLContext(256, 256);
        // Leaving early keeps s_program at 0, so the assertions in SetUp fail each test instead of
        // letting it draw without a context or GL functions.
        if (!s_ctx->ok() || glewInit() != GLEW_OK)
            return;
        s_program = Link(kVertex, kFragment);
        const unsigned char white[4] = {255, 255, 255, 255};
        s_white = MakeTexture(1, 1, white);
    }
    static void TearDownTestSuite()
    {
        // The GL names must go while their context still exists, so the context is deleted last.
        if (s_ctx != nullptr && s_ctx->ok())
        {
            glDeleteProgram(s_program);
            glDeleteTextures(1, &s_white);
        }
        delete s_ctx;
        s_ctx = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so the tests may rely on a
        // working context and a linked program.
        ASSERT_TRUE(s_ctx->ok());
        ASSERT_NE(s_program, 0u);
        shader.SetProgram(s_program);
        ASSERT_TRUE(shader.IsInitialized());
        // glUniform writes to the program in use, and the value stays in the program between
        // tests. Without this reset the vertex colours switched on by MaterialValuesBecomeUniforms
        // would leak into later tests.
        glUseProgram(s_program);
        glUniform1f(Uniform("use_colors"), 0.0f);
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        // White texels multiply by 1, so a material without a map shows its plain colour times the
        // light intensity.
        glBindTexture(GL_TEXTURE_2D, s_white);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        camera = Identity();
    }

    // Gives -1 for a name the linked program does not keep as an active uniform.
    static GLint Uniform(const char* name) { return glGetUniformLocation(s_program, name); }

    void Pixel(int x, int y, unsigned char rgba[4]) const { s_ctx->ReadPixel(x, y, rgba); }

    // A white surface at the lowest intensity, 0.6, reads 153, well above the threshold of 100,
    // while the cleared background reads 0.
    bool Lit(int x, int y) const
    {
        unsigned char p[4];
        Pixel(x, y, p);
        return p[0] > 100 || p[1] > 100 || p[2] > 100;
    }

    // Lit anywhere in the (2r + 1)^2 pixels around (x, y).
    bool LitNear(int x, int y, int r = 1) const
    {
        // The search absorbs rasterization differences: an edge at clip -0.5 falls exactly between
        // pixels 63 and 64 and may light either.
        for (int dy = -r; dy <= r; dy++)
            for (int dx = -r; dx <= r; dx++)
                if (Lit(x + dx, y + dy))
                    return true;
        return false;
    }

    // The tolerance of 2 covers rounding to 8 bits. Alpha is not compared.
    void ExpectPixel(int x, int y, int r, int g, int b, const char* what) const
    {
        unsigned char p[4];
        Pixel(x, y, p);
        EXPECT_NEAR(p[0], r, 2) << what;
        EXPECT_NEAR(p[1], g, 2) << what;
        EXPECT_NEAR(p[2], b, 2) << what;
    }

    static zetest::GLContext* s_ctx;
    static GLuint s_program;
    static GLuint s_white;

    // Wraps the shared program anew in each test; the program itself is deleted by
    // TearDownTestSuite.
    zeRender3DProgram shader;
    zeCamera3D camera;
};

zetest::GLContext* Object3DTest::s_ctx = nullptr;
GLuint Object3DTest::s_program = 0;
GLuint Object3DTest::s_white = 0;

} // namespace

TEST_F(Object3DTest, TexturedPlaneShowsItsTextureTopRowUp)
{
    // Row 0 (texture v = 0): red, green; row 1: blue, white.
    const unsigned char texels[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                      0,   0, 255, 255, 255, 255, 255, 255};
    GLuint tex = MakeTexture(2, 2, texels);
    // MakeTexture left the new texture bound on unit 0. Putting white back and selecting unit 1
    // means the checks below pass only if Render itself picks unit 0 and binds the map.
    glBindTexture(GL_TEXTURE_2D, s_white);
    glActiveTexture(GL_TEXTURE1);

    zeTexture texture;
    zeMaterial material;
    material.SetTexture(&texture);
    // The zeTexture stays empty: the id given here is the one Render binds, as the binding check
    // below confirms.
    material.SetTextureGLId(static_cast<int>(tex));
    // Light straight onto the plane gives intensity 1, so the texels come back unscaled.
    material.SetLight(zeVector3<float>(0, 0, -1));
    zeMesh plane(zePlaneGeometry(2, 2, 1, 1), material);

    ASSERT_TRUE(zeRender3D::Render(&plane, &camera, &shader));
    // Each probe is the centre of one quadrant, which is the middle of one texel and far from the
    // borders between them.
    ExpectPixel(64, 192, 255, 0, 0, "top left");
    ExpectPixel(192, 192, 0, 255, 0, "top right");
    ExpectPixel(64, 64, 0, 0, 255, "bottom left");
    ExpectPixel(192, 64, 255, 255, 255, "bottom right");

    // Texturing stays on with the map bound on unit 0 (selected from unit 1);
    // the shader is stopped.
    EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(Int(GL_TEXTURE_BINDING_2D), static_cast<GLint>(tex));
    EXPECT_EQ(Int(GL_CURRENT_PROGRAM), 0);
    // Switched off on purpose, so that the next draw has to enable texturing again.
    glDisable(GL_TEXTURE_2D);
    ASSERT_TRUE(zeRender3D::Render(&plane, &camera, &shader));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    // Unit 0 has to be active at the end: the next SetUp disables texturing on the active unit
    // before it selects unit 0, and Render has left it enabled there.
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(1, &tex);
}

TEST_F(Object3DTest, MaterialValuesBecomeUniforms)
{
    zeMaterial material;
    material.SetColor(zeVector3<float>(0.5f, 1.0f, 0.25f));
    material.SetOpacity(0.5f);
    material.SetWireframeWidth(0.1f);
    material.SetTexSegments(4.0f, 2.0f);
    material.SetLight(zeVector3<float>(0, 0, 1)); // from behind: intensity 0.6
    zeMesh plane(zePlaneGeometry(2, 2, 1, 1), material);

    // t_image is set to 0 even without a texture map, which leaves the
    // texture state alone.
    glUseProgram(s_program);
    // A value other than 0, so the 0 read back later can only come from Render.
    glUniform1i(Uniform("t_image"), 5);
    glUseProgram(0);
    ASSERT_TRUE(zeRender3D::Render(&plane, &camera, &shader));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(Int(GL_TEXTURE_BINDING_2D), static_cast<GLint>(s_white));

    GLint unit = -1;
    glGetUniformiv(s_program, Uniform("t_image"), &unit);
    EXPECT_EQ(unit, 0);
    struct
    {
        const char* name;
        int count;
        float want[3];
    } uniforms[] = {{"color", 3, {0.5f, 1.0f, 0.25f}},
                    {"opacity", 1, {0.5f}},
                    {"wireframe_width", 1, {0.1f}},
                    {"wseg", 1, {4.0f}},
                    {"hseg", 1, {2.0f}},
                    {"a_light", 3, {0, 0, 1}}};
    for (const auto& u : uniforms)
    {
        // Starts from values no material here uses, so a uniform that could not be read shows up
        // as a mismatch.
        float got[3] = {-9, -9, -9};
        glGetUniformfv(s_program, Uniform(u.name), got);
        for (int i = 0; i < u.count; i++)
            EXPECT_FLOAT_EQ(got[i], u.want[i]) << u.name << " " << i;
    }
    unsigned char p[4];
    Pixel(128, 128, p);
    // Expected values are 76.5, 153 and 38.25, with alpha 76.5. Opacity scales alpha only: red
    // would be about 38 if it were multiplied in as well.
    EXPECT_NEAR(p[0], 0.6 * 0.5 * 255, 2);
    EXPECT_NEAR(p[1], 0.6 * 1.0 * 255, 2);
    EXPECT_NEAR(p[2], 0.6 * 0.25 * 255, 2);
    EXPECT_NEAR(p[3], 0.6 * 0.5 * 255, 2);

    // The vertex colours reach the "colors" attribute: red at (-w, -h),
    // blue at (w, -h).
    glUseProgram(s_program);
    glUniform1f(Uniform("use_colors"), 1.0f);
    glUseProgram(0);
    ASSERT_TRUE(zeRender3D::Render(&plane, &camera, &shader));
    // Two pixels in from the corner the colours are already slightly interpolated, hence loose
    // bounds instead of exact values.
    Pixel(2, 2, p);
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[2], 50);
    Pixel(253, 2, p);
    EXPECT_GT(p[2], 200);
    EXPECT_LT(p[0], 50);
}

TEST_F(Object3DTest, ModelTimesCameraIsTheProjectionMatrix)
{
    zeMesh plane(zePlaneGeometry(2, 2, 1, 1), zeMaterial());
    zeGLMatrixf model(false);
    model.Translate(0.5f, 0.0f, 0.0f);
    plane.SetModelMatrix(model);
    zeGLMatrixf scale(false);
    scale.Scale(0.5f, 0.5f, 1.0f);
    camera = scale;

    ASSERT_TRUE(zeRender3D::Render(&plane, &camera, &shader));
    float got[16];
    glGetUniformfv(s_program, Uniform("projmatrix"), got);
    // The order matters: with scale * model the plane would span x from 0 to 1 instead, and the
    // probe at x = 100 would be dark.
    const zeGLMatrixf want(model * scale);
    for (int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(got[i], want.GetPointer()[i]) << i;
    // Moved, then scaled: x from -0.25 to 0.75, y from -0.5 to 0.5.
    EXPECT_TRUE(Lit(100, 128));
    // In pixels the plane covers x 96 to 224 and y 64 to 192, so the probes sit a few pixels
    // inside or outside each tested edge.
    EXPECT_TRUE(Lit(220, 128));
    EXPECT_FALSE(Lit(90, 128));
    EXPECT_FALSE(Lit(230, 128));
    EXPECT_FALSE(Lit(160, 200));
    EXPECT_TRUE(Lit(160, 70));
}

// Mode 7 matches none of the named modes and is expected to fill like ZE_POLYGON_FILL.
TEST_F(Object3DTest, PolygonModes)
{
    // A plane from -0.5 to 0.5: pixels 64 to 192; the diagonal runs from
    // (192, 64) to (64, 192).
    struct
    {
        int mode;
        bool interior, edge, diagonal, corner;
    } cases[] = {{ZE_POLYGON_FILL, true, true, true, true},
                 {7, true, true, true, true},
                 {ZE_POLYGON_LINES, false, true, true, true},
                 {ZE_POLYGON_POINTS, false, false, false, true}};
    // Points 4 pixels wide are large enough for the corner probes, which search 2 pixels around
    // each corner.
    glPointSize(4.0f);
    for (const auto& c : cases)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        zeMaterial material;
        material.SetPolygonMode(c.mode);
        zeMesh plane(zePlaneGeometry(1, 1, 1, 1), material);
        ASSERT_TRUE(zeRender3D::Render(&plane, &camera, &shader));
        // The diagonal satisfies x + y = 256, and 90 + 120 = 210 keeps this probe off it, so in
        // line mode the pixel stays dark.
        EXPECT_EQ(Lit(90, 120), c.interior) << c.mode;
        // Halfway down the left edge, far from both corners, so it tells lines from points.
        EXPECT_EQ(LitNear(64, 120), c.edge) << c.mode;
        EXPECT_EQ(LitNear(128, 128), c.diagonal) << c.mode;
        EXPECT_EQ(LitNear(64, 64, 2), c.corner) << c.mode;
        EXPECT_EQ(LitNear(192, 192, 2), c.corner) << c.mode;
    }
    glPointSize(1.0f);
}

TEST_F(Object3DTest, SphereCoversItsDisc)
{
    zeMesh sphere(zeSphereGeometry(0.5f, 13, 13, 0, 2 * PI, 0, PI), zeMaterial());
    ASSERT_TRUE(zeRender3D::Render(&sphere, &camera, &shader));
    // Radius 0.5 in clip space: 64 pixels about the centre.
    struct
    {
        int x, y;
        // Probes at 58 pixels from the centre leave room for the flat facets inside the true
        // circle; those at 70 are just outside. (178, 178) is about 71 away: outside the disc but
        // inside its bounding square, so a drawn square would fail.
        bool lit;
    } points[] = {{128, 128, true}, {186, 128, true},  {128, 186, true},
                  {70, 128, true},  {128, 70, true},   {198, 128, false},
                  {128, 58, false}, {178, 178, false}, {10, 10, false}};
    for (const auto& p : points)
        EXPECT_EQ(Lit(p.x, p.y), p.lit) << p.x << "," << p.y;
}

// The depth test is off, so whatever is drawn later covers what was drawn before; the colour where
// parent and child 1 overlap reveals the order.
TEST_F(Object3DTest, ChildrenFirstThenParent)
{
    zeMaterial red;
    red.SetColor(zeVector3<float>(1, 0, 0));
    zeMaterial green;
    green.SetColor(zeVector3<float>(0, 1, 0));

    // The parent covers the top right quadrant in green; its children are
    // red quarter planes in three quadrants, one under the parent.
    zeMesh parent(zePlaneGeometry(1, 1, 1, 1), green);
    zeGLMatrixf m(false);
    m.Translate(0.5f, 0.5f, 0.0f);
    parent.SetModelMatrix(m);
    std::unique_ptr<zeMesh> childs[3];
    const float at[3][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    zeSceneNode notAnObject("node");
    // A plain scene node among the children is passed over: the draw still succeeds and the real
    // objects after it appear.
    parent.AddChild(&notAnObject);
    for (int i = 0; i < 3; i++)
    {
        childs[i].reset(new zeMesh(zePlaneGeometry(0.5f, 0.5f, 1, 1), red));
        zeGLMatrixf t(false);
        t.Translate(at[i][0], at[i][1], 0.0f);
        // Child matrices are not combined with the parent's. Child 0 at (-0.5, 0.5) is expected at
        // pixel (64, 192); with the parent's shift added it would be centred at (128, 256).
        childs[i]->SetModelMatrix(t);
        parent.AddChild(childs[i].get());
    }
    ASSERT_TRUE(zeRender3D::Render(&parent, &camera, &shader));
    ExpectPixel(64, 192, 255, 0, 0, "child 0");
    ExpectPixel(192, 192, 0, 255, 0, "parent over child 1");
    ExpectPixel(192, 64, 255, 0, 0, "child 2");
    ExpectPixel(64, 64, 0, 0, 0, "nothing");
    // The parent spans pixels 128 to 256 and child 1 only 160 to 224, so this pixel belongs to the
    // parent alone.
    ExpectPixel(140, 140, 0, 255, 0, "parent");

    // An object without faces draws its children.
    zeObject3D group;
    // The same child now sits in two lists at once; childs keeps the ownership.
    group.AddChild(childs[0].get());
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(zeRender3D::Render(&group, &camera, &shader));
    ExpectPixel(64, 192, 255, 0, 0, "child of an empty object");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Object3DTest, NothingDrawnWithoutObjectCameraOrReadyShader)
{
    zeMesh plane(zePlaneGeometry(2, 2, 1, 1), zeMaterial());
    zeMesh child(zePlaneGeometry(2, 2, 1, 1), zeMaterial());
    // With a child attached, a refused draw must leave out the children too, not just the object
    // itself.
    plane.AddChild(&child);

    zeRender3DProgram none(0);
    // A program name that was created but never linked. The test created it, so the test deletes
    // it below.
    zeRender3DProgram notLinked(glCreateProgram());
    EXPECT_FALSE(zeRender3D::Render(nullptr, &camera, &shader));
    EXPECT_FALSE(zeRender3D::Render(&plane, nullptr, &shader));
    EXPECT_FALSE(zeRender3D::Render(&plane, &camera, nullptr));
    EXPECT_FALSE(zeRender3D::Render(&plane, &camera, &none));
    EXPECT_FALSE(zeRender3D::Render(&plane, &camera, &notLinked));
    EXPECT_FALSE(Lit(128, 128));
    glDeleteProgram(notLinked.GetProgram());

    // The default camera is the zero matrix: every vertex lands on the
    // origin and nothing shows.
    zeCamera3D zero;
    EXPECT_TRUE(zeRender3D::Render(&plane, &zero, &shader));
    // Copying a camera takes its vectors but not its matrix, so this copy of the identity camera
    // is a zero matrix as well. Render still returns true: the result says the draw ran, not that
    // anything is visible.
    zeCamera3D copy(camera);
    EXPECT_TRUE(zeRender3D::Render(&plane, &copy, &shader));
    // Samples a 7 x 7 grid, at 8, 48 and so on up to 248 in both directions.
    for (int y = 8; y < 256; y += 40)
        for (int x = 8; x < 256; x += 40)
            EXPECT_FALSE(Lit(x, y)) << x << "," << y;
}

// Repeats the texture check with the library's own shader sources, linked here as a separate
// program that the test deletes itself.
TEST_F(Object3DTest, BuiltInRenderProgram)
{
    GLuint program =
        Link(zeShaderManager::RenderVertexProgram(), zeShaderManager::RenderFragmentProgram());
    zeRender3DProgram builtin(program);
    ASSERT_TRUE(builtin.IsInitialized());

    const unsigned char texels[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                      0,   0, 255, 255, 255, 255, 255, 255};
    GLuint tex = MakeTexture(2, 2, texels);
    zeTexture texture;
    zeMaterial material;
    material.SetTexture(&texture);
    material.SetTextureGLId(static_cast<int>(tex));
    material.SetLight(zeVector3<float>(0, 0, -1));
    zeMesh plane(zePlaneGeometry(2, 2, 1, 1), material);
    ASSERT_TRUE(zeRender3D::Render(&plane, &camera, &builtin));
    ExpectPixel(64, 192, 255, 0, 0, "top left");
    ExpectPixel(192, 192, 0, 255, 0, "top right");
    ExpectPixel(64, 64, 0, 0, 255, "bottom left");
    ExpectPixel(192, 64, 255, 255, 255, "bottom right");

    // A wireframe width draws the 2 x 2 cell lines in green and a red dot at
    // texture (0, 0), the top left corner.
    plane.GetMaterial().SetWireframeWidth(0.02f);
    plane.GetMaterial().SetTexSegments(2.0f, 2.0f);
    ASSERT_TRUE(zeRender3D::Render(&plane, &camera, &builtin));
    // x = 128 is the border between the two columns of cells, and y = 100 keeps clear of the
    // horizontal line at 128.
    ExpectPixel(128, 100, 0, 255, 0, "cell line");
    // 26 pixels in from the left and from the top, about (0.1, 0.1) in texture coordinates.
    ExpectPixel(26, 230, 255, 0, 0, "corner dot");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &tex);
    glDeleteProgram(program);
}

TEST_F(Object3DTest, RenderShaderOfTheShaderManager)
{
    // Before the manager builds its render shader nothing is drawn.
    zeShaderManager manager;
    zeRender3DRenderShader unbuilt(&manager);
    // A null manager is accepted at construction and simply gives a shader that Render refuses.
    zeRender3DRenderShader none(nullptr);
    zeMesh plane(zePlaneGeometry(2, 2, 1, 1), zeMaterial());
    EXPECT_FALSE(unbuilt.IsInitialized());
    EXPECT_FALSE(zeRender3D::Render(&plane, &camera, &unbuilt));
    EXPECT_FALSE(zeRender3D::Render(&plane, &camera, &none));
    EXPECT_FALSE(Lit(128, 128));
}

TEST(Object3D, MaterialDefaultsAndCopies)
{
    zeMaterial m;
    EXPECT_EQ(m.GetTexture(), nullptr);
    EXPECT_EQ(m.GetTextureGLId(), -1);
    EXPECT_EQ(m.GetPolygonMode(), ZE_POLYGON_FILL);
    EXPECT_EQ(m.GetId(), -1);
    EXPECT_TRUE(m.GetName() == "");
    EXPECT_TRUE(m.GetTypeText() == "Material");
    EXPECT_FLOAT_EQ(m.GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(m.GetWireframeWidth(), 0.0f);
    EXPECT_FLOAT_EQ(m.GetTexWSegments(), 1.0f);
    EXPECT_FLOAT_EQ(m.GetTexHSegments(), 1.0f);
    EXPECT_TRUE(m.GetLight() == zeVector3<float>(-1, -1, -1));
    EXPECT_TRUE(m.GetColor() == zeVector3<float>(1, 1, 1));

    zeMaterialBase base(7, "seven");
    EXPECT_EQ(base.GetId(), 7);
    EXPECT_TRUE(base.GetName() == "seven");
    EXPECT_TRUE(base.GetTypeText() == "MaterialBase");

    int marker = 0;
    zeTexture texture;
    m.SetTexture(&texture);
    m.SetTextureGLId(12);
    m.SetPolygonMode(2);
    m.SetColor(zeVector3<float>(0.1f, 0.2f, 0.3f));
    // Only the address of marker matters: a non-null value that shows whether assignment carries
    // the manager over. The last check expects that it does not.
    m.SetResourceManager(reinterpret_cast<zeResourceManager*>(&marker));
    zeMaterial copy;
    copy = m;
    // The texture is shared by pointer, not cloned, so it has to outlive the materials that refer
    // to it.
    EXPECT_EQ(copy.GetTexture(), &texture);
    EXPECT_EQ(copy.GetTextureGLId(), 12);
    EXPECT_EQ(copy.GetPolygonMode(), 2);
    EXPECT_TRUE(copy.GetColor() == zeVector3<float>(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(copy.GetResourceManager(), nullptr);
}

TEST(Object3D, MeshOwnsCopies)
{
    // Keeps only the zeGeometry part of the plane, so the same variable can later be given a
    // sphere.
    zeGeometry geometry = zePlaneGeometry(2, 2, 1, 1);
    zeMaterial material;
    zeMesh mesh(geometry, material);
    EXPECT_EQ(mesh.GetId(), 0u);
    EXPECT_TRUE(mesh.GetPosition() == zeVector3<float>(0, 0, 0));
    EXPECT_TRUE(mesh.GetScale() == zeVector3<float>(1, 1, 1));
    EXPECT_TRUE(mesh.GetRotation() == zeVector3<float>(0, 0, 0));
    EXPECT_EQ(mesh.GetParent(), nullptr);
    // Entries 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, so this expects the identity.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(mesh.GetModelMatrix().GetPointer()[i], i % 5 == 0 ? 1.0f : 0.0f);

    // Changing the sources after construction proves that the mesh holds its own geometry and
    // material: it still reports a plane with the two triangles of one cell, in fill mode.
    geometry = zeSphereGeometry(1, 4, 4, 0, 2 * PI, 0, PI);
    material.SetPolygonMode(1);
    EXPECT_EQ(mesh.GetGeometry().GetType(), ZE_GEOMETRY_PLANE);
    EXPECT_EQ(mesh.GetGeometry().GetFaces().Count(), 2u);
    EXPECT_EQ(mesh.GetMaterial().GetPolygonMode(), 0);

    zeObject3D empty;
    EXPECT_EQ(empty.GetGeometry().GetType(), ZE_GEOMETRY_UNDEFINED);
    EXPECT_EQ(empty.GetGeometry().GetVerticesBuffer(), nullptr);
}

// Assigning a matrix replaces the entries and keeps the eye and target; assigning a camera does
// the reverse. Copy construction takes the vectors as well but starts from a zero matrix.
TEST(Object3D, CameraAssignments)
{
    zeCamera3D a;
    EXPECT_TRUE(a.GetEye() == zeVector3<float>(0, 0, -10));
    EXPECT_TRUE(a.GetTarget() == zeVector3<float>(0, 0, 0));
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(a.GetPointer()[i], 0.0f);

    zeGLMatrixf m(false);
    m.Translate(1, 2, 3);
    a = m; // entries only
    EXPECT_TRUE(a.GetEye() == zeVector3<float>(0, 0, -10));
    // Entry 12 holds the x translation, since the matrix is stored in OpenGL's column order.
    EXPECT_EQ(a.GetPointer()[12], 1.0f);
    a.GetEye() = zeVector3<float>(5, 6, 7);

    zeCamera3D b(a); // vectors only, zero matrix
    EXPECT_TRUE(b.GetEye() == zeVector3<float>(5, 6, 7));
    EXPECT_EQ(b.GetPointer()[0], 0.0f);
    EXPECT_EQ(b.GetPointer()[12], 0.0f);

    zeCamera3D c;
    zeGLMatrixf s(false);
    s.Scale(2, 2, 2);
    c = s;
    c = a; // vectors only: c keeps its scale
    EXPECT_TRUE(c.GetEye() == zeVector3<float>(5, 6, 7));
    EXPECT_EQ(c.GetPointer()[0], 2.0f);
    EXPECT_EQ(c.GetPointer()[12], 0.0f);
}

TEST(SceneNode, IdsNamesAndCopies)
{
    zeSceneNode first("a");
    zeSceneNode second("b");
    // Named nodes draw consecutive ids, so this holds only while no other named node is created
    // between the two. Default-built nodes and copies get 0 instead.
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
    EXPECT_GE(first.GetId(), 1u);
    zeSceneNode plain;
    EXPECT_EQ(plain.GetId(), 0u);

    zeSceneNode child("c");
    first.AddChild(&child);
    first.SetParent(&plain);
    zeGLMatrixf m(false);
    m.Translate(1, 2, 3);
    first.SetModelMatrix(m);

    // Assignment keeps the target's own name and id, and takes over parent, children and model
    // matrix. Children are copied as pointers, so both nodes then refer to the same child.
    second = first;
    EXPECT_TRUE(second.GetName() == "b");
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
    EXPECT_EQ(second.GetParent(), &plain);
    EXPECT_EQ(second.GetChild(0), &child);
    EXPECT_EQ(second.GetModelMatrix().GetPointer()[13], 2.0f);

    // Unlike assignment, there is no earlier identity to keep here: the copy has id 0 and an empty
    // name but still lists the children.
    zeSceneNode copy(first);
    EXPECT_EQ(copy.GetId(), 0u);
    EXPECT_TRUE(copy.GetName() == "");
    EXPECT_EQ(copy.GetChild(0), &child);
}

TEST(SceneNode, ChildrenAndLookups)
{
    zeSceneNode root("root");
    zeSceneNode a("a");
    zeSceneNode b("b");
    zeSceneNode deep("deep");
    zeSceneNode other("other");
    // AddChild returns the index of the new child, 0 for the first.
    EXPECT_EQ(root.AddChild(&a), 0);
    root.AddChild(&b);
    b.AddChild(&deep);

    EXPECT_EQ(root.GetObjectByName("deep"), &deep);
    EXPECT_EQ(root.GetObjectById(deep.GetId()), &deep);
    // The lookups search all levels below the node but not the node itself.
    EXPECT_EQ(root.GetObjectByName("root"), nullptr);
    EXPECT_EQ(root.GetObjectById(12345678), nullptr);
    // AddChild leaves the child's parent unset; a caller that needs it calls SetParent.
    EXPECT_EQ(a.GetParent(), nullptr);

    EXPECT_EQ(root.GetChild(-1), nullptr);
    EXPECT_EQ(root.GetChild(2), nullptr);
    // Removing by index returns true even when the index is out of range; the count below shows
    // the list unchanged.
    EXPECT_TRUE(root.RemoveChild(99));
    EXPECT_EQ(root.GetChilds().Count(), 2u);
    // The cast selects the overload taking a node. That one returns -1 for null, 0 for a node that
    // is not a child and 1 once removed.
    EXPECT_EQ(root.RemoveChild(static_cast<zeSceneNode*>(nullptr)), -1);
    EXPECT_EQ(root.RemoveChild(&other), 0);
    EXPECT_EQ(root.RemoveChild(&a), 1);
    // The remaining children move down, so b goes from index 1 to 0.
    EXPECT_EQ(root.GetChild(0), &b);
    // A literal 0 is an int first and a null pointer only by conversion, so this calls the index
    // overload and removes b.
    EXPECT_TRUE(root.RemoveChild(0));
    EXPECT_EQ(root.GetChilds().Count(), 0u);
}
