// Texture filter passes on a real context, with the managers of a running
// system: a copy pass reproduces its source (also through typed data and
// into several destinations), a probe shader reports the standard uniforms,
// custom uniforms come from an object's parameters and inlets, the GL state
// is restored after a pass, a screen source is captured first, and Init
// refuses what the location tables cannot hold.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/zeConfig.h"
#include "config/zeData.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeTempo.h"
#include "math/zeMath.h"
#include "objects/zeConnector.h"
#include "objects/zeZelvanObject.h"
#include "render/zeFBOManager.h"
#include "render/zeGLManager.h"
#include "render/zeRenderCaps.h"
#include "render/zeRenderManager.h"
#include "render/zeShader.h"
#include "render/zeShaderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureFilter.h"
#include "render/zeTextureFilterIndex.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

#include "ze_gl_context.h"
#include "ze_test_util.h"

namespace
{

// Wraps ready-made PARAM elements in a minimal configuration document. The text is inserted as it
// is, without escaping, so callers must pass well-formed markup.
std::string Config(const std::string& params)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
           "<ZECONFIG majorversion=\"0\" minorversion=\"0\">\n"
           "<DEFINITION name=\"test\" class=\"test\" />\n<CONFIGPARAMS>\n" +
           params + "</CONFIGPARAMS>\n</ZECONFIG>\n";
}

std::string Param(const std::string& name, const std::string& type, const std::string& values)
{
    return "<PARAM name=\"" + name + "\" type=\"" + type + "\">" + values + "</PARAM>\n";
}

// Builds one VAL with one or two text items. An empty b drops the second item, which lets the same
// helper write a plain file name and a name and type pair.
std::string Val(const std::string& a, const std::string& b = "")
{
    return "<VAL><D type=\"TXT\">" + a + "</D>" +
           (b.empty() ? "" : "<D type=\"TXT\">" + b + "</D>") + "</VAL>";
}

// Writes every uniform a filter is given into a 4 x 4 float destination:
// row 0, columns 0 to 3, and the custom uniforms at row 1, column 0.
const char* const kProbe = R"(uniform sampler2D src_tex_unit0;
uniform vec2 src_tex_offset0;
uniform vec2 tempo_angle;
uniform float tempo_dt;
uniform float tempo_syncro;
uniform float tempo_delta;
uniform float tempo_ticks;
uniform vec2 dest_tex_size;
uniform float fade_const;
uniform vec2 random_uniform;
uniform float par_flt1;
uniform mat2 par_mat2;
uniform float gain;
uniform int steps;
uniform float absent;

void main()
{
    int col = int(gl_FragCoord.x);
    int row = int(gl_FragCoord.y);
    vec4 texel = texture2D(src_tex_unit0, gl_TexCoord[0].st);
    vec4 o = vec4(0.0);
    if (row == 0)
    {
        if (col == 0)
            o = vec4(fade_const, dest_tex_size, random_uniform.y);
        else if (col == 1)
            o = vec4(src_tex_offset0, random_uniform.x, texel.r);
        else if (col == 2)
            o = vec4(tempo_angle, tempo_dt, tempo_syncro);
        else
            o = vec4(tempo_delta, tempo_ticks, par_flt1, par_mat2[1][0]);
    }
    else if (row == 1 && col == 0)
        o = vec4(gain, float(steps), absent, 0.0);
    gl_FragColor = o;
}
)";

// Reads a state that has a single value. A name that returns several, such as the viewport, would
// write past v and needs its own array.
GLint Int(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

std::vector<float> Matrix(GLenum name)
{
    std::vector<float> m(16);
    glGetFloatv(name, m.data());
    return m;
}

// Fixture that builds a running system over a real GL context and a temporary data directory.
// Filters are loaded from text lines, run with Apply, and judged by reading their destination
// textures back. Destinations serve as the measuring instrument: the copy shader must reproduce
// pattern exactly, and the probe shader writes the uniforms it received as pixel values.
class FilterTest : public ::testing::Test
{
protected:
    // The order matters: the context exists before GLEW is set up on it, the shader files exist
    // before a filter line names them, and the managers are registered before the resource
    // manager's Init. A failed ASSERT returns from here and skips the test body, but TearDown
    // still runs.
    void SetUp() override
    {
        ctx = zetest::MakeGLContext(256, 256);
        ASSERT_TRUE(ctx->ok());
        ASSERT_TRUE(zeRenderCaps::InitGLEW());
        std::filesystem::create_directories(data());
        // Without the recursive option only the files directly inside the shaders directory are
        // copied, not those in subdirectories. The parent must exist already, since copy creates
        // just the last directory level.
        std::filesystem::copy(ZE_TEST_SOURCE_DIR "/data/shaders", data() + "/shaders");
        zetest::WriteFile(data() + "/shaders/Probe.frag", kProbe);
        // The uniform list holds deliberate oddities: "gain" comes twice with different types,
        // "absent" is in the program but no test object supplies it, and "unused" is not in the
        // program. The tests address uniforms by position in this list, so its order must stay.
        zetest::WriteFile(
            data() + "/shaders/Probe.cfg",
            Config(Param("type", "NUM", "<VAL><D type=\"NUM\">0</D></VAL>") +
                   Param("vertex", "TEXT", Val("Filter.vert")) +
                   Param("fragment", "TEXT", Val("Probe.frag")) +
                   Param("uniform", "TEXT",
                         Val("gain", "FLOAT") + Val("steps", "INT") + Val("absent", "FLOAT") +
                             Val("gain", "BOOL") + Val("unused", "FLOAT"))));

        textures = new zeTextureManager();
        render = new zeRenderManager();
        shaders = new zeShaderManager();
        gl = new zeGLManager();
        rm.AddResource(gl);
        rm.AddResource(new zeFBManager());
        rm.AddResource(textures);
        rm.AddResource(render);
        rm.AddResource(shaders);
        // Set before Init so that TearDown finishes the managers even when a later ASSERT in SetUp
        // fails. If the context or GLEW fails earlier, it stays false and Finish is skipped.
        started = true;
        rm.Init(dir.str().c_str(), data().c_str(), project, 0, 256, 256, 256, 256, nullptr,
                nullptr);
        ASSERT_TRUE(render->Init(RENDERMANAGER_MODE_NORMAL, 256, 256, 256, 256));
        index = shaders->GetTextureFilterIndex();
        ASSERT_NE(index, nullptr);

        // An 8 x 8 source whose every byte differs from its neighbours'.
        pattern.resize(8 * 8 * 4);
        // The bytes run 11, 48, 85 and so on, wrapping at 251: index 7 gives 270 % 251 = 19.
        // Texels side by side differ by 148 and rows by 180 modulo 251, so a shifted copy or one
        // with swapped channels cannot pass as equal.
        for (size_t i = 0; i < pattern.size(); i++)
            pattern[i] = static_cast<unsigned char>((i * 37 + 11) % 251);
        source = Texture("pattern", 8, 8, pattern.data(), ZE_TEXPARAM_2D_DEFAULT);
        ASSERT_NE(source, nullptr);
    }
    void TearDown() override
    {
        if (started)
            rm.Finish();
    }

    std::string data() const { return dir / "data"; }

    // Adds a named texture from RGBA bytes, or a zeroed one when pixels is null. Returns null when
    // the manager reports a negative index, so callers check the result.
    zeTexture* Texture(const char* name, unsigned int w, unsigned int h, const void* pixels,
                       zeTexParam param)
    {
        // Sixteen bytes per texel is more than the four that RGBA bytes need: an 8 x 8 texture
        // uses 256 of the 1024. The cast makes the product size_t from the first factor on.
        std::vector<unsigned char> zeros(static_cast<size_t>(w) * h * 16, 0);
        const int id =
            textures->AddTexture(name, w, h, const_cast<void*>(pixels ? pixels : zeros.data()),
                                 GL_RGBA, GL_UNSIGNED_BYTE, param);
        return id < 0 ? nullptr : textures->GetTexture(static_cast<unsigned int>(id));
    }
    // Looks a texture up by name, chiefly to reach the destinations that come into being when a
    // filter line is loaded. Returns null for an unknown name.
    zeTexture* Find(const char* name)
    {
        const int id = textures->GetTextureZEId(name, 0, false);
        return id < 0 ? nullptr : textures->GetTexture(static_cast<unsigned int>(id));
    }
    // A line names the source, the shader configuration and one or more destinations, in that
    // order. A "res:WxH" item before the destinations sets their size.
    zeTextureFilter* Line(const char* line) { return index->LoadFilterLine(line); }

    // Reads a texture back as tightly packed RGBA bytes, the same layout as pattern, so the two
    // vectors compare directly.
    std::vector<unsigned char> Bytes(zeTexture* texture)
    {
        std::vector<unsigned char> b(static_cast<size_t>(texture->GetWidth()) *
                                     texture->GetHeight() * 4);
        texture->GetBuffer(b.data(), GL_RGBA, GL_UNSIGNED_BYTE);
        return b;
    }
    // Overwrites a destination with zeros. Tests call it between passes, since otherwise the
    // result of an earlier pass would make the next comparison succeed by itself.
    void Clear(zeTexture* texture)
    {
        std::vector<unsigned char> zeros(
            static_cast<size_t>(texture->GetWidth()) * texture->GetHeight() * 4, 0);
        texture->SetBuffer(zeros.data(), GL_RGBA, GL_UNSIGNED_BYTE);
    }

    // The probe filter: a 256 x 128 source into a 4 x 4 float destination.
    zeTextureFilter* Probe()
    {
        // Each channel is 51, which the shader samples as 51 / 255 = 0.2. The unequal sides make
        // the two components of the texel offset distinguishable.
        std::vector<unsigned char> grey(256 * 128 * 4, 51);
        EXPECT_NE(Texture("big", 256, 128, grey.data(), ZE_TEXPARAM_2D_DEFAULT), nullptr);
        // A 32-bit float format keeps values outside 0 to 1, such as 1234 ticks, that a byte
        // texture would clamp. Nearest filtering keeps neighbouring pixels, which hold unrelated
        // uniforms, from mixing.
        const zeTexParam fp = {GL_TEXTURE_2D, GL_RGBA32F,       GL_NEAREST,
                               GL_NEAREST,    GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
        const int id = textures->AddTexture("probe", 4, 4, fp);
        EXPECT_GE(id, 0);
        probe = textures->GetTexture(static_cast<unsigned int>(id));
        return Line("big shaders/Probe.cfg probe");
    }
    // Pixel (col, row) of the probe's destination.
    std::vector<float> At(int col, int row)
    {
        std::vector<float> all(4 * 4 * 4);
        probe->GetBuffer(all.data(), GL_RGBA, GL_FLOAT);
        // Each row holds four pixels of four floats, so At(0, 1) starts at (1 * 4 + 0) * 4 = 16.
        const size_t at = (static_cast<size_t>(row) * 4 + col) * 4;
        return std::vector<float>(all.begin() + at, all.begin() + at + 4);
    }

    // Declared first and therefore destroyed last: the GL context outlives the managers and
    // whatever GL objects they still hold.
    std::unique_ptr<zetest::GLContext> ctx;
    zetest::TempDir dir;
    zeConfig project;
    zeResourceManager rm;
    zeGLManager* gl = nullptr;
    zeTextureManager* textures = nullptr;
    zeRenderManager* render = nullptr;
    zeShaderManager* shaders = nullptr;
    zeTextureFilterIndex* index = nullptr;
    std::vector<unsigned char> pattern;
    zeTexture* source = nullptr;
    zeTexture* probe = nullptr;
    bool started = false;
};

TEST_F(FilterTest, CopyPassReproducesItsSource)
{
    zeTextureFilter* copy = Line("pattern shaders/Copy.cfg copied");
    ASSERT_NE(copy, nullptr);
    zeTexture* copied = Find("copied");
    copy->Apply(0u);
    EXPECT_EQ(Bytes(copied), pattern);

    // Typed data of the filtered kind applies the filter and hands out the
    // destination.
    Clear(copied);
    zeData datum;
    // The destination was just cleared, so the byte comparison below succeeds only if one of the
    // accessor calls in between really ran the pass.
    datum.SetTextureFilter(copy);
    EXPECT_EQ(datum.Texture(), source);
    EXPECT_EQ(datum.TextureDestination(), copied);
    EXPECT_EQ(datum.Pointer(), copied);
    EXPECT_EQ(datum.GetGLId(), copied->GetGLId());
    EXPECT_EQ(Bytes(copied), pattern);

    // Several destinations all receive the pass, attached in order or, when
    // one lost its attach point, attached anew by every pass.
    zeTextureFilter* both = Line("pattern shaders/Copy.cfg one two");
    ASSERT_NE(both, nullptr);
    zeTexture* one = Find("one");
    zeTexture* two = Find("two");
    both->Apply(0.5f);
    EXPECT_EQ(Bytes(one), pattern);
    EXPECT_EQ(Bytes(two), pattern);
    // Simulates a destination that lost its attach point. The status check is what notices it and
    // sets the reattach flag; the pass below then has to restore both attachments itself.
    two->SetFBOAttachPoint(ZE_FBO_NONE);
    both->CheckDestTexAttachStatus();
    ASSERT_TRUE(both->NeedsReattach());
    Clear(one);
    Clear(two);
    // The cast selects the overload, as a bare nullptr would fit both the tempo and the object
    // version. A null tempo still draws, while the null object further down does not.
    both->Apply(static_cast<zeTempo*>(nullptr));
    EXPECT_EQ(Bytes(one), pattern);
    EXPECT_EQ(Bytes(two), pattern);

    // The index applies by position; an object pass needs an object.
    Clear(copied);
    copy->Apply(static_cast<zeZelvanObject*>(nullptr));
    EXPECT_NE(Bytes(copied), pattern);
    // Position 0 is the first line loaded in this test, the one writing to "copied", so loading
    // another filter before it would change which one runs here.
    index->Apply(0u, 3u, 1.0f, zeTextFilterParam());
    EXPECT_EQ(Bytes(copied), pattern);
}

TEST_F(FilterTest, ProbeReceivesTheStandardUniforms)
{
    zeTextureFilter* filter = Probe();
    ASSERT_NE(filter, nullptr);
    // The stored set carries the parameter locations found at Init.
    zeTextFilterParam param = filter->GetTextFilterParam();
    // The probe program declares only par_flt1 and par_mat2, found at entries 0 and 3. The others
    // have no location and hold -1.
    ASSERT_GE(param.m_ParUniformIds[0], 0);
    ASSERT_GE(param.m_ParUniformIds[3], 0);
    EXPECT_EQ(param.m_ParUniformIds[1], -1);
    param.m_par_flt1 = 0.25f;
    // GLSL matrices are stored by columns, so element 2 is par_mat2[1][0], the value the probe
    // writes to the last channel of pixel (3, 0).
    param.m_par_mat2[2] = 0.625f; // column 1, row 0

    filter->Apply(0u, 0.5f, param);
    std::vector<float> p = At(0, 0);
    EXPECT_FLOAT_EQ(p[0], 0.5f);
    EXPECT_FLOAT_EQ(p[1], 4.0f);
    EXPECT_FLOAT_EQ(p[2], 4.0f);
    EXPECT_FLOAT_EQ(p[3], 0.0f);
    p = At(1, 0);
    // One source texel in texture coordinates: 1 / 256 and 1 / 128. Both are exact in binary.
    EXPECT_FLOAT_EQ(p[0], 0.00390625f);
    EXPECT_FLOAT_EQ(p[1], 0.0078125f);
    const float firstRandom = p[2];
    EXPECT_GE(firstRandom, 0.0f);
    EXPECT_LE(firstRandom, 1.0f);
    EXPECT_NEAR(p[3], 51.0f / 255.0f, 1e-6);
    p = At(2, 0);
    // No tempo was passed yet, and uniforms start at zero when a program is linked.
    EXPECT_EQ(p, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
    p = At(3, 0);
    EXPECT_FLOAT_EQ(p[2], 0.25f);
    EXPECT_FLOAT_EQ(p[3], 0.625f);

    // With a tempo.
    zeTempo tempo;
    tempo.m_Angle = 7.0;
    tempo.m_Dt = 0.5;
    tempo.m_Syncro = 2.0;
    tempo.m_Delta = 1.5;
    tempo.m_Ticks = 1234;
    filter->Apply(&tempo, 1.0f, param);
    p = At(2, 0);
    // The second angle component is the fraction of a turn: 7 - 6.2832 = 0.7168, divided by 6.2832
    // gives 0.1141. The first component stays the raw angle.
    const float turn = zeMath<float>::PI * 2.0f;
    EXPECT_FLOAT_EQ(p[0], 7.0f);
    EXPECT_FLOAT_EQ(p[1], std::fmod(7.0f, turn) / turn);
    EXPECT_NEAR(p[1], 0.1141f, 1e-4);
    EXPECT_FLOAT_EQ(p[2], 0.5f);
    EXPECT_FLOAT_EQ(p[3], 2.0f);
    p = At(3, 0);
    EXPECT_FLOAT_EQ(p[0], 1.5f);
    EXPECT_FLOAT_EQ(p[1], 1234.0f);
    EXPECT_FLOAT_EQ(At(0, 0)[0], 1.0f);
    // Every pass draws a new random number.
    EXPECT_NE(At(1, 0)[2], firstRandom);

    // Without a tempo the angle and dt go back to 0; syncro, delta and ticks
    // keep what the program holds. A default set carries no locations: the
    // parameters keep their values and the stored set forgets its locations.
    filter->Apply(1.0f, 1.0f, zeTextFilterParam());
    p = At(2, 0);
    EXPECT_EQ(p, (std::vector<float>{0.0f, 0.0f, 0.0f, 2.0f}));
    EXPECT_FLOAT_EQ(At(3, 0)[1], 1234.0f);
    EXPECT_FLOAT_EQ(At(3, 0)[2], 0.25f);
    EXPECT_EQ(filter->GetTextFilterParam().m_ParUniformIds[0], -1);
}

TEST_F(FilterTest, CustomUniformsComeFromParametersAndInlets)
{
    zeTextureFilter* filter = Probe();
    ASSERT_NE(filter, nullptr);
    EXPECT_GE(filter->GetUniformParamIndex(), 0);
    // Positions follow the list in Probe.cfg, and the repeated "gain" still takes position 3,
    // which puts "unused" at 4.
    EXPECT_GE(filter->GetUniformId(0), 0);  // gain
    EXPECT_GE(filter->GetUniformId(1), 0);  // steps
    EXPECT_EQ(filter->GetUniformId(4), -1); // unused: not in the program

    // "gain" is a parameter of the object, "steps" an inlet; "absent" is
    // neither and keeps its value in the program.
    const std::string path = dir / "object.cfg";
    zetest::WriteFile(path, Config(Param("gain", "NUM", "<VAL><D type=\"FLOAT\">0.75</D></VAL>")));
    zeZelvanObject object;
    ASSERT_EQ(object.GetConfig().LoadConfig(path.c_str()), 0);
    // The inlet is matched to the uniform by its name, so it must read exactly "steps".
    object.AddInlet("steps", "INT");
    object.GetInlets().Get(0)->GetData()->SetInt(3);
    zeShaderGLSL* program = dynamic_cast<zeShaderGLSL*>(filter->GetShader());
    ASSERT_NE(program, nullptr);
    // glUniform writes to the program in use, so the shader has to be started first. The value
    // stays in the program after it stops, and being nonzero it would reveal a pass that reset the
    // uniform.
    program->StartShader();
    glUniform1f(program->GetUniformID("absent"), 0.5f);
    program->StopShader();

    filter->Apply(&object);
    std::vector<float> p = At(0, 1);
    EXPECT_FLOAT_EQ(p[0], 0.75f);
    EXPECT_FLOAT_EQ(p[1], 3.0f);
    EXPECT_FLOAT_EQ(p[2], 0.5f);

    // A pass without an object leaves them alone; the object's new values
    // arrive with the next object pass.
    object.GetInlets().Get(0)->GetData()->SetInt(5);
    filter->Apply(0u);
    EXPECT_FLOAT_EQ(At(0, 1)[1], 3.0f);
    zeTempo tempo;
    tempo.m_Angle = 1.0;
    // The longest overload carries object, tempo and fade together, and the three checks below
    // show that each of them arrived in the same pass.
    filter->Apply(&object, &tempo, 0.25f, zeTextFilterParam());
    EXPECT_FLOAT_EQ(At(0, 1)[1], 5.0f);
    EXPECT_FLOAT_EQ(At(2, 0)[0], 1.0f);
    EXPECT_FLOAT_EQ(At(0, 0)[0], 0.25f);
}

TEST_F(FilterTest, GLStateIsRestoredAfterAPass)
{
    // The destination size equals the source size, so the copy is texel for texel and can be
    // compared with pattern at the end.
    zeTextureFilter* copy = Line("pattern shaders/Copy.cfg res:8x8 restored");
    ASSERT_NE(copy, nullptr);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // Both settings are tried because a pass that simply left blending on, or off, would look
    // correct with one of them.
    for (bool blend : {true, false})
    {
        SCOPED_TRACE(blend);
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        // Every state below gets a value that is unlikely to be left by accident. Line mode also
        // matters for the drawing: a pass that did not switch to fill would colour only outlines
        // and fail the pattern check after the loop.
        glPolygonMode(GL_FRONT, GL_LINE);
        glViewport(3, 5, 70, 90);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(1.0f, 2.0f, 3.0f);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 10, 0, 20, -1, 1);
        glActiveTexture(GL_TEXTURE2);
        const std::vector<float> projection = Matrix(GL_PROJECTION_MATRIX);
        const std::vector<float> modelview = Matrix(GL_MODELVIEW_MATRIX);
        const GLint drawBuffer = Int(GL_DRAW_BUFFER);

        copy->Apply(0u);

        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, blend);
        // The query can return a front and a back mode, hence two elements. Only the front one was
        // changed above.
        GLint mode[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, mode);
        EXPECT_EQ(mode[0], GL_LINE);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{3, 5, 70, 90}));
        EXPECT_EQ(Int(GL_MATRIX_MODE), GL_PROJECTION);
        EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX), projection);
        EXPECT_EQ(Matrix(GL_MODELVIEW_MATRIX), modelview);
        EXPECT_EQ(Int(GL_FRAMEBUFFER_BINDING), 0);
        EXPECT_EQ(Int(GL_DRAW_BUFFER), drawBuffer);
        EXPECT_EQ(Int(GL_CURRENT_PROGRAM), 0);
        // The active unit is an exception to the restoring: it was unit 2 before the pass and is
        // unit 0 afterwards. Callers working on another unit must select it again.
        EXPECT_EQ(Int(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
        EXPECT_EQ(Int(GL_TEXTURE_BINDING_2D), 0);
        // A depth of 1 means that each matrix push was matched by a pop. Texture matrix stacks
        // belong to their unit, so unit 0 is checked here and unit 2 separately below.
        EXPECT_EQ(Int(GL_TEXTURE_STACK_DEPTH), 1);
        EXPECT_EQ(Int(GL_MODELVIEW_STACK_DEPTH), 1);
        EXPECT_EQ(Int(GL_PROJECTION_STACK_DEPTH), 1);
        glActiveTexture(GL_TEXTURE2);
        EXPECT_EQ(Int(GL_TEXTURE_STACK_DEPTH), 1);
        glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    // The pass drew filled into its destination, not into the window.
    EXPECT_EQ(Bytes(Find("restored")), pattern);
    unsigned char c[4] = {};
    ctx->ReadPixel(1, 1, c);
    // The window still shows the blue it was cleared to before the loop, so neither pass reached
    // it.
    EXPECT_EQ(c[2], 255);
    EXPECT_EQ(c[0], 0);
}

TEST_F(FilterTest, ScreenSourceIsCapturedBeforeThePass)
{
    // The source name "screen_texture" is what marks the filter as reading the screen. The
    // ordinary source below shows that the flag is not set for others.
    zeTextureFilter* grab = Line("screen_texture shaders/Copy.cfg res:64x64 grabbed");
    ASSERT_NE(grab, nullptr);
    EXPECT_TRUE(grab->HasScreenSource());
    EXPECT_FALSE(Line("pattern shaders/Copy.cfg notscreen")->HasScreenSource());

    glViewport(0, 0, 256, 256);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // After the effect begins, nothing is captured yet. The first pass that needs the screen
    // triggers the capture, which the saved flag shows before and after Apply.
    render->BeginDrawEffect();
    EXPECT_FALSE(render->IsScreenSaved());
    grab->Apply(0u);
    EXPECT_TRUE(render->IsScreenSaved());
    render->EndDrawEffect();

    const std::vector<unsigned char> grabbed = Bytes(Find("grabbed"));
    EXPECT_EQ(grabbed[0], 0);
    EXPECT_EQ(grabbed[1], 255);
    EXPECT_EQ(grabbed[2], 0);
}

TEST_F(FilterTest, InitRefusesWhatItCannotHold)
{
    zeShader* copy = shaders->GetShader(
        static_cast<unsigned int>(shaders->GetShaderIndex("shaders/Copy.cfg", 1)));
    ASSERT_NE(copy, nullptr);
    zeTexture* destination = Texture("refusedDest", 8, 8, nullptr, ZE_TEXPARAM_2D_DEFAULT);
    zeTextureArray none, one, tooMany;
    one.Add(destination);
    // The bound is inclusive on purpose and adds one source more than the limit.
    for (unsigned int i = 0; i <= ZE_FILTER_MAX_SOURCES; i++)
        tooMany.Add(source);

    const struct
    {
        zeTextureArray* sources;
        zeTextureArray* destinations;
        zeShader* shader;
    } cases[] = {{&tooMany, &one, copy}, {&one, &none, copy}, {&one, &one, nullptr}};
    // Each case breaks a single rule and keeps the other arguments valid: too many sources, no
    // destination, no shader. A refusal can thus be traced to its cause.
    for (const auto& c : cases)
    {
        zeTextureFilter filter;
        EXPECT_FALSE(
            filter.Init(gl, render, *c.sources, *c.destinations, c.shader, zeTextFilterParam()));
        // A refused Init leaves both lists empty instead of partly filled, and the filter must
        // still accept Apply calls.
        EXPECT_EQ(filter.GetSrcTex()->Count(), 0u);
        EXPECT_EQ(filter.GetDestTex()->Count(), 0u);
        filter.Apply(0u); // draws nothing
        filter.Apply(static_cast<zeTempo*>(nullptr));
    }
    zeTextureArray most;
    // Exactly the limit is accepted. The same texture may be repeated, and each entry counts as a
    // source of its own.
    for (unsigned int i = 0; i < ZE_FILTER_MAX_SOURCES; i++)
        most.Add(source);
    zeTextureFilter filter;
    EXPECT_TRUE(filter.Init(gl, render, most, one, copy, zeTextFilterParam()));
    EXPECT_EQ(filter.GetSrcTex()->Count(), ZE_FILTER_MAX_SOURCES);
}

} // namespace
