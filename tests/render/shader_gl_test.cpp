// GLSL shaders on a real context: compile and link results with the driver's
// messages, source files (missing, Windows line ends), uniform lookups,
// Finish on an active shader, and a grid drawn through a shader with its
// pixels read back.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/zeAbstract.h"
#include "render/zeRenderCaps.h"
#include "render/zeShader.h"
#include "render/zeTexturedGrid.h"

#include "ze_gl_context.h"
#include "ze_test_util.h"

namespace
{

std::vector<std::string> TakeLog()
{
    std::vector<std::string> lines;
    while (zeAbstract::ZEDebug2->Count() > 0)
        lines.push_back(static_cast<const char*>(zeAbstract::ZEDebug2->Pop()));
    return lines;
}

// The first logged line holding needle, or "".
std::string Find(const std::vector<std::string>& lines, const std::string& needle)
{
    for (const std::string& line : lines)
        if (line.find(needle) != std::string::npos)
            return line;
    return "";
}

// What follows needle in the line that holds it.
std::string After(const std::string& line, const std::string& needle)
{
    const size_t at = line.find(needle);
    return at == std::string::npos ? std::string() : line.substr(at + needle.size());
}

const char* const kVertex = "void main()\n"
                            "{\n"
                            "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                            "    gl_Position = ftransform();\n"
                            "}\n";

const char* const kFlat = "uniform vec4 tint;\n"
                          "void main() { gl_FragColor = tint; }\n";

// Shows the texture coordinates of unit 0 as red and green.
const char* const kCoords = "void main() { gl_FragColor = vec4(gl_TexCoord[0].st, 0.0, 1.0); }\n";

class ShaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        TakeLog();
    }

    // Clears the window and an orthographic view of w x h units over it.
    void Begin()
    {
        glViewport(0, 0, ctx.width(), ctx.height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, ctx.width(), 0, ctx.height(), -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    std::vector<int> Pixel(int x, int y)
    {
        glFinish();
        unsigned char rgba[4] = {};
        ctx.ReadPixel(x, y, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    void ExpectColor(int x, int y, int r, int g, int b)
    {
        const std::vector<int> c = Pixel(x, y);
        EXPECT_NEAR(c[0], r, 1) << x << "," << y;
        EXPECT_NEAR(c[1], g, 1) << x << "," << y;
        EXPECT_NEAR(c[2], b, 1) << x << "," << y;
    }

    static GLint CurrentProgram()
    {
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        return program;
    }

    zetest::GLContext ctx;
    zetest::TempDir dir;
};

TEST_F(ShaderTest, CompileErrorsLeaveCodesZeroAndLogTheDriversMessage)
{
    const struct
    {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* logged;
    } cases[] = {
        {"badfrag", kVertex, "void main() { gl_FragColor = vec4(1.0) +; }\n",
         "Fragment Shader compile error:(badfrag)"},
        {"badvert", "void main() { gl_Position = undeclared; }\n", kFlat,
         "Vertex Shader compile error:(badvert)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        zeShaderGLSL shader;
        shader.SetName(c.name);
        shader.Init();
        EXPECT_FALSE(shader.CreateShader(c.vertex, c.fragment));
        EXPECT_EQ(shader.VertErrorCode(), 0);
        EXPECT_EQ(shader.FragErrorCode(), 0);
        EXPECT_EQ(shader.GeomErrorCode(), 0);
        EXPECT_EQ(shader.TessErrorCode(), 0);
        // Both stages were made and attached, the failing one too.
        EXPECT_NE(shader.GetVertexShaderObject(), 0u);
        EXPECT_NE(shader.GetFragmentShaderObject(), 0u);

        const std::vector<std::string> log = TakeLog();
        const std::string line = Find(log, c.logged);
        ASSERT_FALSE(line.empty());
        EXPECT_NE(After(line, c.logged).find("error"), std::string::npos) << line;
        EXPECT_FALSE(
            Find(log, std::string("Shader program could not be linked: ") + c.name + " Type:0")
                .empty());
    }

    // A good program links: every code is the link status.
    zeShaderGLSL good;
    good.SetName("good");
    EXPECT_TRUE(good.CreateShader(kVertex, kFlat));
    EXPECT_NE(good.VertErrorCode(), 0);
    EXPECT_NE(good.FragErrorCode(), 0);
    EXPECT_NE(good.TessErrorCode(), 0);
    EXPECT_FALSE(Find(TakeLog(), "Vertex Shader compile log:(good)").empty());
    EXPECT_GE(good.GetUniformID("tint"), 0);
    EXPECT_EQ(good.GetUniformID("not_there"), -1);
    EXPECT_EQ(good.GetAttribID("not_there"), -1);
}

TEST_F(ShaderTest, SourceFiles)
{
    // A missing file gives an empty source: logged, the stage fails.
    zeShaderGLSL missing;
    missing.SetName("missing");
    const std::string vs = dir / "absent.vert";
    EXPECT_FALSE(missing.LoadShader(vs.c_str(), (dir / "absent.frag").c_str()));
    EXPECT_EQ(missing.FragErrorCode(), 0);
    const std::vector<std::string> log = TakeLog();
    EXPECT_FALSE(Find(log, "Shader source file " + vs + " not found").empty());
    EXPECT_FALSE(Find(log, "Fragment Shader compile error:(missing)").empty());
    // A folder is no source file either.
    EXPECT_EQ(std::string(missing.LoadShaderSource(dir.str().c_str())), "");

    // Windows line ends arrive as plain newlines; a lone carriage return
    // stays. A "\" in the path is taken as "/".
    zetest::WriteFile(dir / "crlf.frag", "uniform vec4 tint;\r\n\r\nvoid main()\r\n{ "
                                         "gl_FragColor = tint; }\r\n// a\r// b");
    zeShaderGLSL crlf;
    std::string path = dir / "crlf.frag";
    path[path.rfind('/')] = '\\';
    EXPECT_EQ(std::string(crlf.LoadShaderSource(path.c_str())),
              "uniform vec4 tint;\n\nvoid main()\n{ gl_FragColor = tint; }\n// a\r// b");
    EXPECT_TRUE(crlf.LoadFragShader(path.c_str()));
    EXPECT_EQ(crlf.GetVertexShaderObject(), 0u);
    EXPECT_NE(crlf.GetFragmentShaderObject(), 0u);

    zetest::WriteFile(dir / "empty.vert", "");
    EXPECT_EQ(std::string(crlf.LoadShaderSource((dir / "empty.vert").c_str())), "");
}

TEST_F(ShaderTest, FinishOnAnActiveShaderDeletesItsProgramAndStopsIt)
{
    zeShaderGLSL shader;
    ASSERT_TRUE(shader.CreateShader(kVertex, kFlat));
    const GLuint program = shader.GetProgram();
    shader.StartShader();
    EXPECT_TRUE(shader.ShaderActive());
    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(program));

    // Building again replaces (and deletes) the former program.
    ASSERT_TRUE(shader.CreateShader(kVertex, kCoords));
    EXPECT_NE(shader.GetProgram(), program);
    shader.StartShader();
    const GLuint second = shader.GetProgram();

    shader.Finish();
    EXPECT_FALSE(shader.ShaderActive());
    EXPECT_EQ(CurrentProgram(), 0);
    EXPECT_EQ(shader.GetProgram(), 0u);
    EXPECT_EQ(shader.GetVertexShaderObject(), 0u);
    EXPECT_EQ(shader.GetFragmentShaderObject(), 0u);
    EXPECT_EQ(shader.VertErrorCode(), 0);
    EXPECT_EQ(shader.FragErrorCode(), 0);
    EXPECT_NE(shader.GeomErrorCode(), 0); // geometry and tessellation keep theirs
    EXPECT_EQ(glIsProgram(program), GL_FALSE);
    EXPECT_EQ(glIsProgram(second), GL_FALSE);
}

TEST_F(ShaderTest, DrawsItsGridWithTheShader)
{
    // A flat colour over a single quad covering the window.
    zeShaderGLSL flat;
    ASSERT_TRUE(flat.CreateShader(kVertex, kFlat));
    zeTexturedGrid quad;
    quad.Set1QuadGrid();
    flat.SetGrid(quad);
    Begin();
    flat.StartShader();
    glUniform4f(flat.GetUniformID("tint"), 1.0f, 0.5f, 0.0f, 1.0f);
    flat.DrawGrid(ctx.width(), ctx.height(), 1);
    flat.StopShader();
    ExpectColor(3, 3, 255, 128, 0);
    ExpectColor(250, 200, 255, 128, 0);

    // A 4 x 3-cell grid whose positions cover the left half of the window
    // and whose unit-0 coordinates run 0 ... 0.5 across and 0 ... 0.75 up.
    zeShaderGLSL coords;
    ASSERT_TRUE(coords.CreateShader(kVertex, kCoords));
    const float xs[2] = {0.125f, 0.125f};
    const float ys[2] = {1.0f / 3.0f, 0.25f};
    zeTexturedGrid grid;
    ASSERT_TRUE(grid.Init(5, 4, 2, xs, ys));
    coords.SetGrid(grid);
    Begin();
    coords.StartShader();
    coords.DrawGrid(ctx.width(), ctx.height(), 1);
    coords.StopShader();
    const int w = ctx.width();
    const int h = ctx.height();
    for (const auto& p : {std::pair<int, int>{10, 20}, {64, 128}, {120, 250}})
    {
        const std::vector<int> c = Pixel(p.first, p.second);
        const double s = (p.first + 0.5) / (0.5 * w) * 0.5;
        const double t = (p.second + 0.5) / h * 0.75;
        EXPECT_NEAR(c[0], s * 255, 2) << p.first << "," << p.second;
        EXPECT_NEAR(c[1], t * 255, 2) << p.first << "," << p.second;
    }
    // The right half is outside the grid.
    ExpectColor(200, 100, 0, 0, 0);

    // No texture units: no coordinates are sent (GL keeps the last ones).
    glMultiTexCoord2f(GL_TEXTURE0, 0.0f, 0.0f);
    Begin();
    coords.StartShader();
    coords.DrawGrid(w, h, 0);
    coords.StopShader();
    ExpectColor(100, 100, 0, 0, 0);
}

TEST_F(ShaderTest, SingleStagePrograms)
{
    zeShaderGLSL tess;
    tess.CreateTessShader("anything");
    EXPECT_NE(tess.GetProgram(), 0u);
    EXPECT_EQ(tess.GetVertexShaderObject(), 0u);
    EXPECT_EQ(tess.GetFragmentShaderObject(), 0u);
    EXPECT_EQ(tess.GetTessellationShaderObject(), 0u);

    zeShaderGLSL vertexOnly;
    EXPECT_TRUE(vertexOnly.CreateVertShader(kVertex));
    EXPECT_NE(vertexOnly.GetVertexShaderObject(), 0u);
    EXPECT_EQ(vertexOnly.GetFragmentShaderObject(), 0u);

    // Finish on a shader never built only resets the codes.
    zeShaderGLSL never;
    never.Finish();
    EXPECT_EQ(never.GetProgram(), 0u);
    EXPECT_FALSE(never.ShaderActive());
}

} // namespace
