// Every sample project shipped under data/samples opens in the editor's
// console, from the run tree's data and plug-ins, runs a while without a
// single error line in the log and, once played, shows its picture in the
// preview.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "foundation/zeAbstract.h"
#include "foundation/zeDebug.h"
#include "media/zeGsGraph.h"
#include "ze_editor_rig.h"
#include "ze_sample_ports.h"
#include "ze_test_util.h"
// After the toolkit's headers: Xlib defines names they use.
#include "ze_editor_pixels.h"
#include "ze_wait.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// Test machines have no sound card: the sound samples play on the audio
// library's silent device.
const bool s_SilentAudio = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

namespace
{

// Samples whose picture needs a performer: a pen or tracked hands draw the
// sketch, and the audio sample only sounds.
const std::vector<std::string> s_DarkUntilPlayed = {"quicksketch2", "spatialaudio"};

// Whether any point of a grid over the canvas shows a colour.
bool ShowsSomething(wxGLCanvas* canvas)
{
    const wxSize size = canvas->GetClientSize();
    for (int j = 1; j < 12; j++)
        for (int i = 1; i < 16; i++)
        {
            const uint32_t colour = ShownColour(canvas, size.x * i / 16, size.y * j / 12);
            if (colour != 0xff000000u && colour != 0)
                return true;
        }
    return false;
}

// The editor as its program runs it: plug-ins, data and icons found from the
// program's folder, which it makes its working folder, and its settings in a
// folder of the test's own. It ends, and its windows go, with the object.
struct ProgramEditor
{
    explicit ProgramEditor(const char* title)
    {
        const fs::path program = fs::path(ZE_TEST_RUN_DIR) / "bin/zelvanconductor";
        if (!fs::is_directory(program))
            return;
        fs::current_path(program);
        frame = new zeConductorFrame(title);
        core = new zeConductorCore();
        core->SetUserInterface(frame);
        core->SetPaths(program.string().c_str(), (dir.path() / "settings").string().c_str(),
                       "../../plugins", "../../data");
        started = core->Init() && Pump([this]() { return frame->GetCanvas()->IsShownOnScreen(); });
    }
    ~ProgramEditor()
    {
        if (core == nullptr)
            return;
        core->CloseApp();
        frame->SetNextActionHandler(nullptr);
        frame->Destroy();
        delete core;
        Pump([]() { return wxTopLevelWindows.empty(); }, 10);
    }
    ProgramEditor(const ProgramEditor&) = delete;
    ProgramEditor& operator=(const ProgramEditor&) = delete;

    TempDir dir;
    zeConductorFrame* frame = nullptr;
    zeConductorCore* core = nullptr;
    bool started = false;
};

} // namespace

TEST(Samples, EverySampleOpensWithoutErrorLinesAndShowsItsPicture)
{
    // The samples open from a copy: a project writes into its folder (its
    // session file), and other tests copy the run tree's data meanwhile.
    zetest::TempDir copies;
    const fs::path run = copies.path();
    zetest::CopyFolder(fs::path(ZE_TEST_RUN_DIR) / "data/samples", run / "data/samples");
    std::vector<fs::path> samples;
    for (const auto& entry : fs::directory_iterator(fs::path(ZE_TEST_SOURCE_DIR) / "data/samples"))
        if (entry.is_directory() &&
            fs::exists(entry.path() / (entry.path().filename().string() + ".zel")))
            samples.push_back(entry.path().filename());
    std::sort(samples.begin(), samples.end());
    ASSERT_GE(samples.size(), 6u);
    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";

    // The camera sample draws from a test source: there is no camera here.
    zeGsGraph::SetCameraSourceName("videotestsrc is-live=true pattern=ball");
    Prompts prompts;
    ProgramEditor editor("samples");
    ASSERT_TRUE(editor.started);
    zeConductorFrame* frame = editor.frame;
    zeConductorCore* core = editor.core;

    for (const fs::path& name : samples)
    {
        SCOPED_TRACE(name.string());
        const std::string errorsBefore = frame->GetErrorText().utf8_str().data();
        const size_t logBefore = frame->GetLogText().length();
        zeProjectDescriptor project;
        project.Set((run / "data/samples" / name).string().append("/").c_str(),
                    (name.string() + ".zel").c_str());
        EXPECT_EQ(frame->OpenProject(project), ZE_CONDUCTOR_STATUS_OK);
        EXPECT_EQ(core->GetConductorConsole()->GetProject().m_State, ZE_PROJECT_OPEN);
        EXPECT_GE(frame->GetZobDescriptors().Count(), 3u);
        // Let the console run and drain its log for a while.
        Pump([]() { return false; }, 1.5);
        // Not the sample's fault: the console's own remote-control port may
        // be taken by another program on the machine. Nobody listening
        // where a sender sends (the test runs no remote client and none of
        // the programs the samples send to: the console's description goes
        // to 3335 when the project starts, the OSC sample's replies to 7775,
        // the TUIO sample's frames to 3333) is no error: the sender says so
        // in a plain line, and any line of a sender here is a fault.
        const auto notTheSamples = [](const std::string& line)
        { return line.find("could not bind to UDP port 3334 ") != std::string::npos; };
        const std::string errors = frame->GetErrorText().utf8_str().data();
        EXPECT_EQ(errors.compare(0, errorsBefore.size(), errorsBefore), 0) << errors;
        std::istringstream added(errors.substr(std::min(errors.size(), errorsBefore.size())));
        for (std::string line; std::getline(added, line);)
            if (!notTheSamples(line))
                ADD_FAILURE() << line;
        // The core library's own error and warning lines reach the log as
        // messages: none may be there either.
        std::istringstream lines(frame->GetLogText().Mid(logBefore).utf8_str().data());
        std::string line, previous;
        for (; std::getline(lines, line); previous = line)
            if (!notTheSamples(line))
                for (const char* bad : {"Error!", "ERROR", "Warning!"})
                    if (line.find(bad) != std::string::npos && line != "Error! ")
                        ADD_FAILURE() << line;
        // Played, the picture shows in the preview, all of the frame scaled
        // to the canvas.
        if (std::find(s_DarkUntilPlayed.begin(), s_DarkUntilPlayed.end(), name.string()) ==
            s_DarkUntilPlayed.end())
        {
            EXPECT_EQ(frame->Play(), ZE_CONDUCTOR_STATUS_OK);
            wxGLCanvas* canvas = frame->GetCanvas();
            EXPECT_TRUE(Pump([canvas]() { return ShowsSomething(canvas); }, 60));
        }
        EXPECT_EQ(core->GetConductorConsole()->CloseProject(), 1);
    }
    EXPECT_TRUE(prompts.asked.empty());
}

// The Add Effect dialog offers no master effect: a performer adds one by
// importing its shipped configuration. The shipped lantern lists its actions
// without keys, as the samples' do (no device here answers F7 ... F12), so
// that importing it into a sample logs no error, and the import says once
// that it copied the file.
TEST(Samples, ImportingTheShippedLanternAddsItsMasterEffectWithoutErrors)
{
    const fs::path source = fs::path(ZE_TEST_SOURCE_DIR) / "data";
    const std::string shipped = ReadFile((source / "mastereffects/lantern.cfg").string());
    for (const char* sample : {"featuretracker", "frameeffects", "quicksketch2"})
        EXPECT_EQ(shipped, ReadFile((source / "samples" / sample / "lantern.cfg").string()))
            << sample;

    SamplePortsLock ports;
    ASSERT_TRUE(ports.Held()) << "another run kept the sample ports' lock file";
    // A copy of the shipped sample without a master effect, outside the run
    // tree, which other tests copy meanwhile.
    zetest::TempDir outside;
    const fs::path copy = outside.path() / "data/samples/import";
    fs::create_directories(copy.parent_path());
    fs::copy(source / "samples/plainswarm", copy, fs::copy_options::recursive);
    fs::rename(copy / "plainswarm.zel", copy / "show.zel");
    Prompts prompts;
    ProgramEditor editor("import");
    ASSERT_TRUE(editor.started);
    zeConductorFrame* frame = editor.frame;
    zeConductorCore* core = editor.core;
    zeProjectDescriptor project;
    project.Set((copy.string() + "/").c_str(), "show.zel");
    ASSERT_EQ(frame->OpenProject(project), ZE_CONDUCTOR_STATUS_OK);
    // The console hands the library's lines on in its loop: a line of the
    // test's own, once on the errors page, tells that all before it are.
    int marks = 0;
    const auto drained = [&]()
    {
        const std::string mark = "import test mark " + std::to_string(++marks);
        zeAbstract::ZEDebug2->Error(mark.c_str());
        EXPECT_TRUE(
            Pump([&]() { return frame->GetErrorText().Find(wxString(mark)) != wxNOT_FOUND; }, 60));
        return mark;
    };
    drained();
    const size_t errorsBefore = frame->GetErrorText().length();
    const size_t logBefore = frame->GetLogText().length();

    const std::string file = (source / "mastereffects/lantern.cfg").string();
    EXPECT_EQ(frame->ImportZob(file.c_str()), ZE_CONDUCTOR_STATUS_OK);
    const std::string mark = drained();
    EXPECT_EQ(ReadFile((copy / "lantern.cfg").string()), shipped);
    zeZobDescriptors zobs = frame->GetZobDescriptors();
    int masters = 0;
    for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
        masters += zobs[i].m_ZobDefinition.GetType() == ZE_ZOB_MASTEREFFECT &&
                   zobs[i].m_ZobDefinition.GetName() == "lantern";
    EXPECT_EQ(masters, 1);

    // No error but the test's own mark since the import.
    std::istringstream errors(frame->GetErrorText().Mid(errorsBefore).utf8_str().data());
    for (std::string line; std::getline(errors, line);)
        if (line.find(mark) == std::string::npos)
            ADD_FAILURE() << line;
    // The lines since the project opened that tell the file was copied.
    const std::string copied = (copy / "lantern.cfg").string() + " copied.";
    const auto copies = [&]()
    {
        std::istringstream lines(frame->GetLogText().Mid(logBefore).utf8_str().data());
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line == copied;
        return count;
    };
    EXPECT_EQ(copies(), 1) << frame->GetLogText().Mid(logBefore);
    EXPECT_EQ(prompts.asked, std::vector<std::string>{});

    // Imported again, the file replaces the project's copy once asked, and
    // the line comes once more.
    prompts.answers = {wxOK};
    EXPECT_EQ(frame->ImportZob(file.c_str()), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(copies(), 2) << frame->GetLogText().Mid(logBefore);
    EXPECT_EQ(prompts.asked.size(), 2u);

    EXPECT_EQ(core->GetConductorConsole()->CloseProject(), 1);
}
