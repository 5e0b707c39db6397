// The shader manager on a real context inside a resource manager: the
// built-in render shader (every input found, pixels drawn through it), the
// shipped shader configurations, shader configuration files and their error
// texts, source lookup, and ids that stay put when a shader is deleted.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "foundation/zeAbstract.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeShader.h"
#include "render/zeShaderManager.h"
#include "resources/zeResourceManager.h"

#include "ze_gl_context.h"
#include "ze_test_util.h"

namespace
{

// Popping removes each message, so a call both returns the log and empties it. Tests call it and
// drop the result to start from an empty queue, and keep the result when several texts must be
// looked for in the same batch.
std::vector<std::string> TakeLog()
{
    std::vector<std::string> lines;
    while (zeAbstract::ZEDebug2->Count() > 0)
        lines.push_back(static_cast<const char*>(zeAbstract::ZEDebug2->Pop()));
    return lines;
}

// Matches a part of a line, so a needle can leave out what varies, such as the ids that follow a
// message's colon. It reads a captured batch and leaves the queue alone, so the same batch can be
// asked about many texts, or about the absence of one.
bool Logged(const std::vector<std::string>& lines, const std::string& needle)
{
    for (const std::string& line : lines)
        if (line.find(needle) != std::string::npos)
            return true;
    return false;
}

// A shader configuration document with the given PARAM elements.
std::string ShaderConfig(const std::string& params)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
           "<ZECONFIG majorversion=\"0\" minorversion=\"0\">\n"
           "<DEFINITION name=\"test\" class=\"zeShader\" />\n<CONFIGPARAMS>\n" +
           params + "</CONFIGPARAMS>\n</ZECONFIG>\n";
}

// The PARAM element is NUM whatever the value is; the value's own type goes on the inner D
// element. This writes exactly one value, which is why the two-value grid parameters are spelled
// out by hand in the tests that need them.
std::string Param(const std::string& name, const std::string& type, const std::string& text)
{
    return "<PARAM name=\"" + name + "\" type=\"NUM\"><VAL><D type=\"" + type + "\">" + text +
           "</D></VAL></PARAM>\n";
}

// Takes no uniform, attribute or varying, so it links and draws the same with or without a vertex
// shader beside it.
const char* const kRed = "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";

// A GL context with GLEW, and a resource manager over a data folder holding
// a GL manager, a framebuffer manager and the shader manager, initialised in
// their order.
class ShaderManagerTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test issues GL calls without a
    // context and loaded entry points. TearDown still runs, which is one reason it has to check
    // whether the managers were started.
    void SetUp() override
    {
        ASSERT_TRUE(ctx.ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
    }
    void TearDown() override
    {
        if (started)
            rm.Finish();
    }

    // Starts the managers over the data folder; the shader manager's Init
    // runs inside.
    void Start(const std::string& data)
    {
        // Drops whatever was queued before, so that a TakeLog right after Start returns the
        // messages of this initialisation only.
        TakeLog();
        shaders = new zeShaderManager();
        rm.AddResource(new zeGLManager());
        rm.AddResource(new zeFBManager());
        rm.AddResource(shaders);
        // Set ahead of Init, so TearDown finishes the managers even when an assertion ends the
        // test early. A test that never calls Start leaves it false and rm.Finish is not run.
        started = true;
        rm.Init("", data.c_str(), project, 0, 256, 256, 256, 256, nullptr, nullptr);
    }

    void Write(const std::string& name, const std::string& content)
    {
        // Opening a file for writing does not create its folders, and names such as
        // "cfgs/sub/near.frag" lie several levels below the temporary folder.
        std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
        zetest::WriteFile(dir / name, content);
    }

    // Clears the window with an orthographic view of its pixels.
    void Begin()
    {
        glViewport(0, 0, ctx.width(), ctx.height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel, so a grid drawn with the window's width and height covers the
        // whole window.
        glOrtho(0, ctx.width(), 0, ctx.height(), -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Blending or a depth test left on by an earlier draw would alter or drop fragments, and
        // the colours read back would no longer be the shader's plain output.
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The tolerance of 1 absorbs rounding: a channel of 0.5 is 127.5 of 255 and may be stored as
    // 127 or 128, depending on the driver.
    void ExpectColor(int x, int y, int r, int g, int b)
    {
        glFinish();
        unsigned char c[4] = {};
        ctx.ReadPixel(x, y, c);
        EXPECT_NEAR(c[0], r, 1) << x << "," << y;
        EXPECT_NEAR(c[1], g, 1) << x << "," << y;
        EXPECT_NEAR(c[2], b, 1) << x << "," << y;
    }

    // A 2 x 2 texture of one colour.
    GLuint Texture(unsigned char r, unsigned char g, unsigned char b)
    {
        const unsigned char pixels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // GL's default minifying filter reads mipmaps. Only level 0 is uploaded here, so with that
        // default the texture would be incomplete and would not sample its colour.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
        textures.push_back(id);
        return id;
    }

    // Members are destroyed in reverse order of declaration, so the resource manager goes before
    // the project settings, the folder and the GL context. Keep the context first: GL objects can
    // only be released while it exists.
    zetest::GLContext ctx;
    zetest::TempDir dir;
    zeConfig project;
    zeResourceManager rm;
    zeShaderManager* shaders = nullptr;
    bool started = false;
    std::vector<GLuint> textures;
};

TEST_F(ShaderManagerTest, RenderShaderFindsEveryInputAndDraws)
{
    // Nothing is written to the data folder beforehand, so the render shader has to come from the
    // manager itself and not from a shader file.
    Start(dir.str());
    const std::vector<std::string> log = TakeLog();
    EXPECT_TRUE(Logged(log, "zeShaderManager::Init > Creating basic Render Shader..."));
    EXPECT_TRUE(Logged(log, "zeShaderManager::Init > m_RenderShader Attrib IDs, position:"));
    EXPECT_TRUE(Logged(log, "zeShaderManager::Init > m_RenderShader Uniform IDs, projmatrix:"));
    // GL reports -1 for an input that the linked program does not have, so ":-1" in the log would
    // mean an attribute or uniform was not found.
    EXPECT_FALSE(Logged(log, ":-1"));

    zeShaderGLSL* render = shaders->GetRenderShader();
    ASSERT_TRUE(render->Initialized());
    ASSERT_NE(render->FragErrorCode(), 0);
    const struct
    {
        const char* input;
        int location;
    } inputs[] = {
        {"color", shaders->GetRSHColorIndex()},
        {"opacity", shaders->GetRSHOpacityIndex()},
        {"colors", shaders->GetRSHColorsIndex()},
        {"position", shaders->GetRSHPositionIndex()},
        {"t_image", shaders->GetRSHTextureIndex()},
        {"normal", shaders->GetRSHNormalIndex()},
        {"projmatrix", shaders->GetRSHProjectionMatrixIndex()},
        {"t_coord", shaders->GetRSHTexCoordIndex()},
        {"t_coordedge", shaders->GetRSHTexCoordEdgeIndex()},
        {"wireframe_width", shaders->GetRSHWireframeWidthIndex()},
        {"wseg", shaders->GetRSHTexWSegmentsIndex()},
        {"hseg", shaders->GetRSHTexHSegmentsIndex()},
        {"a_light", shaders->GetRSHLightIndex()},
    };
    // Location 0 is valid; only -1 means missing. The names in the table serve the failure
    // message, while the locations come from the manager's getters.
    for (const auto& in : inputs)
        EXPECT_GE(in.location, 0) << in.input;

    // A window-filling quad of a texture, tinted, lit head-on (intensity 1),
    // as the render manager draws 3D objects.
    const float positions[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};
    // All six vertices get the same colour, so interpolation across the triangles changes nothing
    // and any pixel of the quad can be checked.
    float colours[18];
    for (int v = 0; v < 6; v++)
    {
        colours[3 * v] = 0.2f;
        colours[3 * v + 1] = 0.4f;
        colours[3 * v + 2] = 0.6f;
    }
    const float uv[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The positions are already clip coordinates from -1 to 1, so an identity projection spreads
    // the quad over the whole window.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float light[3] = {0, 0, -1};
    const float tint[3] = {1.0f, 0.5f, 1.0f};
    const GLuint texture = Texture(200, 100, 50);
    // Locations are looked up at run time because the linker assigns them. The arrays are tightly
    // packed floats in client memory, which GL reads at the draw call, so they must stay alive
    // until then.
    const struct
    {
        GLint location;
        int size;
        const float* data;
    } attributes[] = {{shaders->GetRSHPositionIndex(), 3, positions},
                      {shaders->GetRSHColorsIndex(), 3, colours},
                      {shaders->GetRSHTexCoordIndex(), 2, uv},
                      {shaders->GetRSHTexCoordEdgeIndex(), 2, uv},
                      {shaders->GetRSHNormalIndex(), 3, normals}};

    // The sign of the width selects the mode: 0 shows the plain texture, a positive width adds
    // corner dots and cell lines, and a negative one shows the vertex colours.
    for (float wireframe : {0.0f, 0.05f, -1.0f})
    {
        SCOPED_TRACE(wireframe);
        Begin();
        // Has to come before the glUniform calls, which write to whichever program is current.
        render->StartShader();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniformMatrix4fv(shaders->GetRSHProjectionMatrixIndex(), 1, GL_FALSE, identity);
        // A sampler uniform holds the number of a texture unit, here unit 0 bound just above, and
        // not the name of the texture.
        glUniform1i(shaders->GetRSHTextureIndex(), 0);
        glUniform1f(shaders->GetRSHWireframeWidthIndex(), wireframe);
        glUniform1f(shaders->GetRSHTexWSegmentsIndex(), 2.0f);
        glUniform1f(shaders->GetRSHTexHSegmentsIndex(), 2.0f);
        glUniform3fv(shaders->GetRSHLightIndex(), 1, light);
        glUniform3fv(shaders->GetRSHColorIndex(), 1, tint);
        glUniform1f(shaders->GetRSHOpacityIndex(), 1.0f);
        for (const auto& a : attributes)
        {
            glEnableVertexAttribArray(static_cast<GLuint>(a.location));
            glVertexAttribPointer(static_cast<GLuint>(a.location), a.size, GL_FLOAT, GL_FALSE, 0,
                                  a.data);
        }
        glDrawArrays(GL_TRIANGLES, 0, 6);
        // An array left enabled would still point into this test's local arrays, and a later draw
        // could read them after they are gone.
        for (const auto& a : attributes)
            glDisableVertexAttribArray(static_cast<GLuint>(a.location));
        render->StopShader();
        glBindTexture(GL_TEXTURE_2D, 0);

        // The vertex colour 0.2, 0.4, 0.6 is 51, 102, 153 in bytes; the tint halves green, which
        // gives 51, 51, 153.
        if (wireframe < 0.0f)
        {
            // The vertex colours, tinted, in place of the texture.
            ExpectColor(153, 153, 51, 51, 153);
            continue;
        }
        // Away from corners and cell lines: the tinted texture.
        ExpectColor(153, 153, 200, 50, 50);
        // The tint applies to dots and lines as well. Pure green 255 therefore reads 128 and white
        // reads 255, 128, 255, while pure red and blue are unchanged because only the green factor
        // is below 1.
        if (wireframe > 0.0f)
        {
            // Dots around the corners of texture space, lines between the
            // 2 x 2 cells.
            ExpectColor(51, 38, 255, 0, 0);      // near (0, 0): red
            ExpectColor(205, 38, 0, 128, 0);     // near (1, 0): green
            ExpectColor(205, 218, 0, 0, 255);    // near (1, 1): blue
            ExpectColor(51, 218, 255, 128, 255); // near (0, 1): white
            ExpectColor(128, 153, 0, 128, 0);    // the cell line at x = 0.5
        }
        else
        {
            // The same spots as in the dotted case, now showing the tinted texture: 200, 100 * 0.5
            // and 50. This proves that the dots and the line depend on the width and not on the
            // place.
            ExpectColor(51, 38, 200, 50, 50);
            ExpectColor(128, 153, 200, 50, 50);
        }
    }
    glDeleteTextures(1, &texture);
}

TEST_F(ShaderManagerTest, ShippedShadersLoadAndBlend)
{
    Start(ZE_TEST_RUN_DIR "/data");
    const char* const names[] = {"shaders/Copy.cfg", "shaders/TexInterpolator.cfg",
                                 "shaders/Mix.cfg"};
    // The loop counter is also the expected id, since ids are handed out from 0 in the order in
    // which shaders are added.
    for (int i = 0; i < 3; i++)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(shaders->GetShaderIndex(names[i], 1), i);
        zeShader* shader = shaders->GetShader(static_cast<unsigned>(i));
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(std::string(shader->GetName()), names[i]);
        EXPECT_NE(shader->VertErrorCode(), 0);
        EXPECT_NE(shader->FragErrorCode(), 0);
        EXPECT_TRUE(shader->GetConfig().IsConfigLoaded());
        // The grid's width counts points and not cells, so 2 is a single cell: one quad, with one
        // layer of texture coordinates.
        EXPECT_EQ(shader->GetGrid().GetWidth(), 2);
        EXPECT_EQ(shader->GetGrid().GetLayers(), 1);
    }
    // Found again, in any letter case, without loading anything.
    TakeLog();
    EXPECT_EQ(shaders->GetShaderIndex("SHADERS/texinterpolator.CFG", 0), 1);
    EXPECT_EQ(shaders->GetShaderIndex("shaders/Copy.cfg", 1), 0);
    EXPECT_EQ(shaders->GetShaderCount(), 3);
    // With 0 as second argument the call only searches the list, so an unknown name gives -1. With
    // 1, as in the loop above, a missing shader is loaded.
    EXPECT_EQ(shaders->GetShaderIndex("shaders/Other.cfg", 0), -1);
    EXPECT_FALSE(Logged(TakeLog(), "zeShaderManager::AddShader"));

    // The interpolator at a quarter: three parts of source 0, one of source 1.
    zeShaderGLSL* blend = dynamic_cast<zeShaderGLSL*>(shaders->GetShader(1));
    // GetShader returns the base type, while uniforms and grid drawing are used through
    // zeShaderGLSL. The cast gives null if the shader is of another class.
    ASSERT_NE(blend, nullptr);
    const GLuint red = Texture(255, 0, 0);
    const GLuint blue = Texture(0, 0, 255);
    Begin();
    blend->StartShader();
    glUniform1i(blend->GetUniformID("src_tex_unit0"), 0);
    glUniform1i(blend->GetUniformID("src_tex_unit1"), 1);
    glUniform1f(blend->GetUniformID("par_flt1"), 0.25f);
    // Unit 1 is bound first so that unit 0 ends up active, the unit that plain glBindTexture calls
    // elsewhere in these tests work on.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, blue);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, red);
    blend->DrawGrid(ctx.width(), ctx.height(), 2);
    blend->StopShader();
    // Red is 0.75 * 255 = 191.25 and blue is 0.25 * 255 = 63.75, read back as 191 and 64.
    ExpectColor(100, 100, 191, 0, 64);

    // The copy shows source 0 as it is.
    zeShaderGLSL* copy = dynamic_cast<zeShaderGLSL*>(shaders->GetShader(0));
    ASSERT_NE(copy, nullptr);
    Begin();
    copy->StartShader();
    glUniform1i(copy->GetUniformID("src_tex_unit0"), 0);
    // The red texture is still bound to unit 0 from the blend above, so an unchanged copy has to
    // read 255, 0, 0.
    copy->DrawGrid(ctx.width(), ctx.height(), 1);
    copy->StopShader();
    ExpectColor(30, 200, 255, 0, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Each file fails at a different step: no file, no valid document, no type, no source parameter, a
// refused type. A failed load must return -1 and leave the count at 0, so that it uses up no id.
TEST_F(ShaderManagerTest, ConfigurationErrorsRegisterNothing)
{
    Write("shaders/garbage.cfg", "not a configuration");
    Write("shaders/notype.cfg", ShaderConfig(Param("fragment", "TXT", "a.frag")));
    Write("shaders/nosource.cfg", ShaderConfig(Param("type", "NUM", "0")));
    Write("shaders/kind1.cfg",
          ShaderConfig(Param("type", "NUM", "1") + Param("fragment", "TXT", "a.frag")));
    // Makes the source of kind1.cfg exist, so its type of 1 is the only reason left for the
    // refusal.
    Write("shaders/a.frag", kRed);
    Start(dir.str());

    const std::string base = dir.str() + "/shaders/";
    const struct
    {
        const char* name;
        std::vector<std::string> logged;
    } cases[] = {
        {"shaders/absent.cfg",
         {"zeShaderManager::AddShader >> Could not load shader config :" + base + "absent.cfg"}},
        {"shaders/garbage.cfg",
         {"zeShaderManager::AddShader >> Could not load shader config :" + base + "garbage.cfg"}},
        {"shaders/notype.cfg",
         {"zeShaderManager::AddShader >> In shader config :" + base +
          "notype.cfg type parameter not founded."}},
        {"shaders/nosource.cfg",
         {"zeShaderManager::AddShader >> In shader config :" + base +
              "nosource.cfg fragment(pixel) shader parameter not founded.",
          "zeShaderManager::AddShader >> In shader config :" + base +
              "nosource.cfg vertex shader parameter not founded."}},
        {"shaders/kind1.cfg",
         {"zeShaderManager::AddShader >> Loaded shader config: " + base + "kind1.cfg"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Emptied for each case, or a message from the case before could satisfy or spoil the
        // checks of this one.
        TakeLog();
        EXPECT_EQ(shaders->GetShaderIndex(c.name, 1), -1);
        const std::vector<std::string> log = TakeLog();
        for (const std::string& line : c.logged)
            EXPECT_TRUE(Logged(log, line)) << line;
        EXPECT_FALSE(Logged(log, "Added shader"));
        EXPECT_EQ(shaders->GetShaderCount(), 0);
    }
}

TEST_F(ShaderManagerTest, SourcesBesideTheConfigurationOrUnderTheDataFolder)
{
    // Fragment only, its source under the data folder; a 4 x 3-cell grid.
    Write("src/only.frag", kRed);
    // The grid parameter counts cells, so 4 x 3 cells become 5 x 4 points, and one step across is
    // 1 / 4 = 0.25 of the texture.
    Write("cfgs/only.cfg",
          ShaderConfig(Param("type", "NUM", "0") + Param("fragment", "TXT", "src/only.frag") +
                       "<PARAM name=\"grid\" type=\"NUM\"><VAL><D type=\"INT\">4</D>"
                       "<D type=\"INT\">3</D></VAL></PARAM>\n"));
    // Vertex and fragment beside the configuration, a "\" in one name; a
    // refused grid (no cells) gives a single quad.
    Write("cfgs/near.vert", "void main() { gl_Position = ftransform(); }\n");
    Write("cfgs/sub/near.frag", kRed);
    Write("cfgs/near.cfg",
          ShaderConfig(Param("type", "NUM", "0") + Param("vertex", "TXT", "near.vert") +
                       Param("fragment", "TXT", "sub\\near.frag") +
                       "<PARAM name=\"grid\" type=\"NUM\"><VAL><D type=\"INT\">0</D>"
                       "<D type=\"INT\">3</D></VAL></PARAM>\n"));
    // Sources found nowhere: still registered, the program does not link.
    Write("cfgs/lost.cfg",
          ShaderConfig(Param("type", "NUM", "0") + Param("fragment", "TXT", "lost.frag")));
    Start(dir.str());

    ASSERT_EQ(shaders->GetShaderIndex("cfgs/only.cfg", 1), 0);
    zeShaderGLSL* only = dynamic_cast<zeShaderGLSL*>(shaders->GetShader(0));
    ASSERT_NE(only, nullptr);
    EXPECT_NE(only->FragErrorCode(), 0);
    // No vertex parameter means no vertex stage at all: object 0, with GL's fixed-function vertex
    // processing feeding the fragment shader.
    EXPECT_EQ(only->GetVertexShaderObject(), 0u);
    EXPECT_NE(only->GetFragmentShaderObject(), 0u);
    EXPECT_EQ(only->GetGrid().GetWidth(), 5);
    EXPECT_EQ(only->GetGrid().GetHeight(), 4);
    EXPECT_FLOAT_EQ(only->GetGrid().GetXStep(0), 0.25f);

    ASSERT_EQ(shaders->GetShaderIndex("cfgs/near.cfg", 1), 1);
    zeShaderGLSL* near = dynamic_cast<zeShaderGLSL*>(shaders->GetShader(1));
    ASSERT_NE(near, nullptr);
    // A non-zero code means the program linked, so both sources were found, the one written with a
    // backslash included.
    EXPECT_NE(near->FragErrorCode(), 0);
    EXPECT_NE(near->GetVertexShaderObject(), 0u);
    EXPECT_EQ(near->GetGrid().GetWidth(), 2);
    EXPECT_EQ(near->GetGrid().GetLayers(), 1);

    TakeLog();
    // A valid id does not mean a usable program. The shader is registered although linking failed,
    // and only its error code of 0 tells.
    ASSERT_EQ(shaders->GetShaderIndex("cfgs/lost.cfg", 1), 2);
    EXPECT_EQ(shaders->GetShader(2)->FragErrorCode(), 0);
    // The reported path is the one under the data folder and not the one in cfgs beside the
    // configuration, which shows where the search ends.
    EXPECT_TRUE(Logged(TakeLog(), "Shader source file " + dir.str() + "/lost.frag not found"));

    // What the fragment-only shader draws.
    Begin();
    only->StartShader();
    only->DrawGrid(ctx.width(), ctx.height(), 1);
    only->StopShader();
    ExpectColor(128, 128, 255, 0, 0);
}

// An id is a position in the manager's list that callers may hold on to. Deleting empties the slot
// without moving the later ones, and the freed id is not given out again: after deleting 1, the
// next shader gets 3.
TEST_F(ShaderManagerTest, DeletedShadersKeepEveryOtherId)
{
    Start(dir.str());
    EXPECT_EQ(shaders->AddShader(0, "a"), 0);
    EXPECT_EQ(shaders->AddShader(0, "b"), 1);
    EXPECT_EQ(shaders->AddShader(0, "c"), 2);
    EXPECT_EQ(shaders->AddShader(1, "x"), -1);
    // Both pointers are fetched before the deletion, to show later that c keeps its place and that
    // b's object outlives its removal from the list.
    zeShader* b = shaders->GetShader(1);
    zeShader* c = shaders->GetShader(2);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Initialized());
    EXPECT_EQ(b->GetType(), 0u);

    EXPECT_TRUE(shaders->DeleteShader(1));
    EXPECT_EQ(shaders->GetShader(1), nullptr);
    EXPECT_EQ(shaders->GetShader(2), c);
    EXPECT_EQ(shaders->GetShaderIndex("C", 0), 2);
    EXPECT_EQ(shaders->GetShaderIndex("b", 0), -1);
    EXPECT_EQ(std::string(b->GetName()), "b"); // still alive
    // Refused in turn: a slot already emptied, the first id past the end, and a negative id.
    EXPECT_FALSE(shaders->DeleteShader(1));
    EXPECT_FALSE(shaders->DeleteShader(3));
    EXPECT_FALSE(shaders->DeleteShader(-1));
    EXPECT_EQ(shaders->AddShader(0, "d"), 3);
    EXPECT_EQ(shaders->GetShader(4), nullptr);
    EXPECT_EQ(shaders->GetShader(1000), nullptr);

    // Finish forgets the list; the render shader stays built.
    shaders->Finish();
    EXPECT_EQ(shaders->GetShaderCount(), 0);
    EXPECT_EQ(shaders->GetShader(0), nullptr);
    EXPECT_EQ(shaders->GetTextureFilterIndex(), nullptr);
    EXPECT_TRUE(shaders->GetRenderShader()->Initialized());
    EXPECT_EQ(std::string(c->GetName()), "c");
}

TEST_F(ShaderManagerTest, InitNeedsTheGLAndFramebufferManagers)
{
    zeShaderManager alone;
    EXPECT_FALSE(alone.Init());
    EXPECT_EQ(alone.GetResourceType(), ZE_RESOURCE_SHADER);
    EXPECT_EQ(std::string(alone.GetLabelName()), "shadermanager");
    // Locations hold -1 until a successful Init looks them up, the same value GL uses for "not
    // found".
    EXPECT_EQ(alone.GetRSHPositionIndex(), -1);

    zeGLManager gl;
    zeResourceManager partial;
    partial.AddResource(&gl);
    partial.AddResource(&alone);
    // One of the two managers is not enough: with a GL manager but no framebuffer manager Init
    // still fails, and it does so before the render shader is built.
    EXPECT_FALSE(alone.Init());
    EXPECT_FALSE(alone.GetRenderShader()->Initialized());
}

} // namespace
