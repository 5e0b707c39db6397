// Every effect plug-in of the run tree added as a first show adds it: to the
// shipped default project (and to an empty one), through the console's own
// object-adding path with the names the editor's new-object dialog proposes,
// so that its configuration file is made from the plug-in's defaults. The
// frames then drawn are read back: the layers below (the default project's
// particles and its status line, painted magenta here) stay in view, the
// picture does not turn white or blank for want of an input, and an effect
// that waits for an input says once, in words, which.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "console/zeConsole.h"
#include "resources/zeDataManager.h"
#include "resources/zeEffect.h"
#include "ze_effect_rig.h"
#include "ze_gl_context.h"
#include "ze_log_util.h"
#include "ze_status_line.h"
#include "ze_test_util.h"

using namespace zetest;
namespace fs = std::filesystem;

namespace
{

// The picture's size (the default project's 800 x 600 halved: a frame under
// a sanitizer costs a quarter).
const int kWidth = 400;
const int kHeight = 300;
// Frames drawn with the new object.
const int kFrames = 30;

// spatialaudio's OpenAL mixes on its null backend, without a sound server
// (whose client library keeps blocks past its release that the leak checker
// reports); chosen before OpenAL opens its first device.
const bool s_Backend = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// A console whose frames stay in the back buffer, to be read back.
class KeptFrameConsole : public zeConsole
{
public:
    void GLSwapBuffers() override {}
};

// What the picture is, read from the back buffer (0xRRGGBB, top row first).
struct Picture
{
    std::vector<unsigned long> pixels;
    int white = 0;    // share of near-white pixels (every channel above 240), in percent
    int dominant = 0; // share of the commonest colour, in percent
    int green = 0;    // pixels of the particles' green
    int cells = 0;    // of the 3 x 3 parts of the picture, those with the particles' green
    int magenta = 0;  // pixels of the status line

    std::string Text() const
    {
        return std::to_string(white) + "% near-white, commonest colour " +
               std::to_string(dominant) + "%, " + std::to_string(green) + " particle pixels in " +
               std::to_string(cells) + " of 9 parts, " + std::to_string(magenta) +
               " status-line pixels";
    }
};

Picture ReadPicture()
{
    Picture picture;
    std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    picture.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
    std::vector<unsigned long> sorted;
    bool cells[9] = {};
    long long white = 0;
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
        {
            const unsigned char* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            const int r = p[0], g = p[1], b = p[2];
            picture.pixels[static_cast<size_t>(kHeight - 1 - y) * kWidth + x] =
                (static_cast<unsigned long>(r) << 16) | (static_cast<unsigned long>(g) << 8) |
                static_cast<unsigned long>(b);
            white += r > 240 && g > 240 && b > 240;
            if (g > r + 60 && g > b + 30 && ++picture.green > 0)
                cells[((kHeight - 1 - y) * 3 / kHeight) * 3 + x * 3 / kWidth] = true;
        }
    sorted = picture.pixels;
    std::sort(sorted.begin(), sorted.end());
    size_t most = 0;
    for (size_t i = 0; i < sorted.size();)
    {
        size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i])
            j++;
        most = std::max(most, j - i);
        i = j;
    }
    const long long all = static_cast<long long>(kWidth) * kHeight;
    picture.white = static_cast<int>(100 * white / all);
    picture.dominant = static_cast<int>(100 * static_cast<long long>(most) / all);
    picture.cells = static_cast<int>(std::count(cells, cells + 9, true));
    picture.magenta = FindStatusLine(picture.pixels, kWidth, kHeight).pixels;
    return picture;
}

// One frame as the host runs it.
void Frame(zeConsole& console)
{
    console.Interaction();
    console.Update();
    console.Draw();
}

// A modules folder whose kind folders link to the built plug-ins of the run
// tree, the devices left out (the remote-control devices open fixed ports).
class RunTreeModules
{
public:
    RunTreeModules() : m_Saved(zeDataManager::GetModulesDir())
    {
        const fs::path from = fs::path(ZE_TEST_RUN_DIR) / "plugins";
        for (const char* kind :
             {"preeffects", "posteffects", "mastereffects", "effects", "resources"})
        {
            fs::create_directories(m_Dir.path() / kind);
            std::error_code ec;
            if (!fs::is_directory(from / kind, ec))
                continue;
            for (const fs::directory_entry& e : fs::directory_iterator(from / kind))
                if (e.path().extension() == ".so")
                    fs::create_symlink(e.path(), m_Dir.path() / kind / e.path().filename());
        }
        zeDataManager::GetModulesDir() = m_Dir.str().c_str();
    }
    ~RunTreeModules() { zeDataManager::GetModulesDir() = m_Saved; }
    RunTreeModules(const RunTreeModules&) = delete;
    RunTreeModules& operator=(const RunTreeModules&) = delete;

private:
    TempDir m_Dir;
    zeText0 m_Saved;
};

struct Case
{
    zeZelvanObjectType kind;
    const char* plugin;
    // What the effect says it waits for, once (a part of its line); null
    // when it waits for nothing.
    const char* waits;
    // Null when the layers below stay in view; else what the effect draws
    // over the whole output by design (the picture then must not be white,
    // and, when drawn from a texture, not blank either: the effects' frame
    // on tiles is as dark as the frame).
    const char* covers;
    bool texture = false;
};

const Case kCases[] = {
    {ZE_ZOB_EFFECT, "branchswarm", "no cell programs", nullptr},
    {ZE_ZOB_EFFECT, "glowtrace", "no camera LIVEIN0", nullptr},
    {ZE_ZOB_EFFECT, "pictureriver", "\"images\" holds no image", nullptr},
    {ZE_ZOB_EFFECT, "plainswarm", nullptr, nullptr},
    {ZE_ZOB_EFFECT, "quicksketch2", nullptr, nullptr},
    {ZE_ZOB_EFFECT, "spatialaudio", "sound file refused", nullptr},
    {ZE_ZOB_EFFECT, "tubeway", nullptr, nullptr},
    {ZE_ZOB_PREEFFECT, "erase", nullptr, nullptr},
    {ZE_ZOB_PREEFFECT, "reflector", nullptr, nullptr},
    {ZE_ZOB_POSTEFFECT, "alignlattice", nullptr,
     "a projector calibration picture, its texture (the logo by default) with its lines", true},
    {ZE_ZOB_POSTEFFECT, "debug", nullptr, nullptr},
    {ZE_ZOB_POSTEFFECT, "flatfinish", nullptr, nullptr},
    {ZE_ZOB_POSTEFFECT, "tileblend", nullptr,
     "the effects' frame on its wall of tiles (the status line, a post-effect drawn before it, "
     "is not in that frame)"},
    {ZE_ZOB_POSTEFFECT, "warpmesh", nullptr,
     "its texture (the logo by default) through its projection grid", true},
    {ZE_ZOB_MASTEREFFECT, "lantern", nullptr, nullptr},
    {ZE_ZOB_MASTEREFFECT, "mainstrip", nullptr, nullptr},
    {ZE_ZOB_MASTEREFFECT, "recallboard", nullptr, nullptr},
};

// The default project with no object in its lists.
std::string EmptyProject(const std::string& project)
{
    std::string out;
    size_t at = 0;
    const std::string open = "type=\"ZELVANOBJECT\">";
    while (true)
    {
        const size_t start = project.find(open, at);
        if (start == std::string::npos)
            break;
        const size_t end = project.find("</PARAM>", start);
        out += project.substr(at, start + open.size() - at);
        at = end;
    }
    return out + project.substr(at);
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.plugin;
}

class NewObject : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(NewObject, WithItsDefaultsLeavesTheLayersBelowAndSaysWhatItWaitsFor)
{
    const Case c = GetParam();
    ASSERT_TRUE(s_Backend);
    RunTreeModules modules;
    for (const bool empty : {false, true})
    {
        SCOPED_TRACE(empty ? "empty project" : "default project");
        GLContext gl(kWidth, kHeight);
        ASSERT_TRUE(gl.ok());
        TempDir work;
        const std::string data = work / "data";
        zetest::CopyFolder(std::string(ZE_TEST_RUN_DIR) + "/data", data);
        ASSERT_TRUE(PaintStatusLineMagenta(data));
        std::string project = data + "/console.zel";
        if (empty)
        {
            project = data + "/empty.zel";
            WriteFile(project, EmptyProject(ReadFile(data + "/console.zel")));
        }
        std::string text = ReadFile(project);
        for (const char* size : {"outputresolution", "renderresolution"})
        {
            const std::string from = std::string("<PARAM name=\"") + size +
                                     "\" type=\"TEXT\">\n            <VAL><D type=\"TXT\">800</D>"
                                     "<D type=\"TXT\">600</D>";
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << size;
            text.replace(at, from.size(),
                         std::string("<PARAM name=\"") + size +
                             "\" type=\"TEXT\"><VAL><D type=\"TXT\">" + std::to_string(kWidth) +
                             "</D><D type=\"TXT\">" + std::to_string(kHeight) + "</D>");
        }
        WriteFile(project, text);
        TakeLog();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);

        KeptFrameConsole console;
        ASSERT_TRUE(console.Init("", data.c_str(), project.c_str(), nullptr, nullptr,
                                 RENDERMANAGER_MODE_NORMAL, kWidth, kHeight, kWidth, kHeight,
                                 reinterpret_cast<zeWindowHandle>(gl.window()), gl.display()));
        // Play, as the editor's button and the player start it; the
        // particles then spread from the middle, frame by frame (slowly
        // under a sanitizer: the spread is waited for a while, not to the
        // end).
        console.ConsolePlay();
        Picture before;
        const auto spread = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do
        {
            Frame(console);
            before = ReadPicture();
        } while (!empty && (before.cells < 7 || before.magenta <= 100) &&
                 std::chrono::steady_clock::now() < spread);
        if (!empty)
        {
            // The particles and the status line.
            ASSERT_GT(before.green, 100) << before.Text();
            ASSERT_GT(before.magenta, 100) << before.Text();
        }
        ASSERT_LT(before.white, 10) << before.Text();

        // The names the new-object dialog proposes: the plug-in's, with a
        // number when the project has that label or file already.
        std::string label = c.plugin;
        const std::string folder = KindFolder(c.kind);
        if (console.GetEffectManager().GetEffectByLabel(label.c_str(), ZE_ZOB_UNDEFINED) !=
                nullptr ||
            fs::exists(data + "/" + folder + "/" + label + ".cfg"))
            label += "2";
        const std::string config = folder + "/" + label;
        TakeLog();
        zeZobDefinition definition;
        definition.SetName(c.plugin);
        definition.SetLabelName(label.c_str());
        definition.SetConfigName(config.c_str());
        definition.SetType(c.kind);
        definition.SetActivate(true);
        definition.SetZelvanFatherId(-1);
        ASSERT_NE(console.NewZob(definition), -1);
        ASSERT_TRUE(fs::exists(data + "/" + config + ".cfg"));

        std::vector<std::string> lines = TakeLog();
        for (int i = 0; i < kFrames; i++)
            Frame(console);
        Picture after = ReadPicture();
        // The particles below wander: on a slow machine (a sanitizer's, a
        // busy one) they are still few, and a part of the picture they
        // lit may be dark a moment later. Where the layers below must
        // show, they are looked at again for some seconds at most, not
        // judged on one look.
        const auto shown = [&]
        {
            return after.green > before.green / 2 && after.cells >= std::min(before.cells, 7) &&
                   after.magenta > before.magenta / 2;
        };
        const auto look = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!empty && c.covers == nullptr && !shown() && std::chrono::steady_clock::now() < look)
        {
            Frame(console);
            after = ReadPicture();
        }
        const std::vector<std::string> drawn = TakeLog();
        lines.insert(lines.end(), drawn.begin(), drawn.end());
        std::printf("%s %s: before %s; after %s\n", c.plugin, empty ? "empty" : "default",
                    before.Text().c_str(), after.Text().c_str());

        // In the empty project nothing lies below: the picture must only
        // not turn white. A picture of its own may hold some white (the
        // logo's letter, calibration lines), never a white sheet.
        EXPECT_LT(after.white, c.covers == nullptr ? 10 : 25) << after.Text();
        if (!empty && c.covers == nullptr)
        {
            EXPECT_GT(after.green, before.green / 2) << after.Text();
            EXPECT_GE(after.cells, std::min(before.cells, 7)) << after.Text();
            EXPECT_GT(after.magenta, before.magenta / 2) << after.Text();
        }
        else if (!empty && c.texture)
        {
            // A picture, not one colour all over (the particles below may
            // still be few, and the picture mostly black).
            EXPECT_LT(after.dominant, 99) << c.covers << ": " << after.Text();
        }
        if (c.waits != nullptr)
        {
            std::string told;
            for (const std::string& line : lines)
                if (line.find(c.plugin) != std::string::npos)
                    told += line + "\n";
            EXPECT_EQ(CountLogged(lines, c.waits), 1) << told;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EffectPlugins, NewObject, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info)
                         { return std::string(info.param.plugin); });
