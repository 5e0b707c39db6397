// A sample project of the run tree, opened and closed twice over in the
// editor's console on a GL context of the X display: every GL object it made
// (textures, framebuffers, buffers, shaders, programs) is deleted when it
// closes, each time.
#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "console/ze_console_rig.h"
#include "editor/ze_editor_rig.h"
#include "editor/ze_editor_upstream.h"
#include "media/zeGsGraph.h"
#include "resources/zeDataManager.h"
#include "zeConductorConsole.h"
#include "ze_osc_loopback.h"
#include "ze_test_util.h"
#include "ze_wait.h"
// After the toolkit's headers: Xlib defines names they use.
#include "ze_gl_context.h"
#include "ze_gl_objects.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

TEST(Reopen, ClosingASampleDeletesEveryGLObjectItMade)
{
    GLContext gl(400, 300);
    ASSERT_TRUE(gl.ok());
    // The camera sample draws from a test source: there is no camera here.
    zeGsGraph::SetCameraSourceName("videotestsrc is-live=true pattern=ball");
    zeDataManager::GetModulesDir() = (std::string(ZE_TEST_RUN_DIR) + "/plugins").c_str();
    NoticeSink window;
    zeConductorConsole console;
    console.SetNextActionHandler(&window);
    const long before = LiveGLObjects();
    // The samples open from a copy: a project writes into its folder, and
    // other tests copy the run tree's data meanwhile.
    zetest::TempDir copies;
    zetest::CopyFolder(std::string(ZE_TEST_RUN_DIR) + "/data/samples", copies / "data/samples");
    // A camera and a movie, a picture, several pictures, frame effects.
    for (const char* sample : {"glowtrace", "tubeway", "pictureriver", "frameeffects"})
    {
        SCOPED_TRACE(sample);
        zeProjectDescriptor project;
        project.Set((copies / "data/samples/" + sample + "/").c_str(),
                    (std::string(sample) + ".zel").c_str());
        for (int open = 1; open <= 2; open++)
        {
            SCOPED_TRACE(open);
            ASSERT_EQ(console.OpenProject(project), 1);
            console.Play();
            for (int frame = 0; frame < 5; frame++)
                console.ConsoleLoop();
            EXPECT_GT(LiveGLObjects(), before);
            EXPECT_EQ(console.CloseProject(), 1);
            EXPECT_EQ(LiveGLObjects(), before);
            TakeLog();
        }
    }
}

namespace
{

// The warnings the editor shows in its log window.
class WarningSink : public NoticeSink
{
public:
    void LogWarning(const zeText0& text) override
    {
        warnings.push_back(static_cast<const char*>(text));
    }
    std::vector<std::string> warnings;
};

// The editor's console, and the remote-control requests waiting in it.
class WatchedConsole : public zeConductorConsole
{
public:
    size_t Waiting() const { return m_WaitingRequests.size(); }
};

// A copy of the run tree's data folder whose remote control listens on
// requestPort and answers on replyPort (in place of the fixed 3334 and
// 3335); the project to open in it.
zeProjectDescriptor DataWithPorts(const fs::path& folder, int requestPort, int replyPort)
{
    zetest::CopyFolder(std::string(ZE_TEST_RUN_DIR) + "/data", folder);
    for (const auto& [file, from, to] : {std::tuple{"zelvanapioscin.cfg", "3334", requestPort},
                                         std::tuple{"zelvanapioscout.cfg", "3335", replyPort}})
    {
        const fs::path path = folder / file;
        const std::string text = ReadFile(path);
        const std::string moved =
            std::regex_replace(text, std::regex(std::string("<D type=\"INT\">") + from + "</D>"),
                               "<D type=\"INT\">" + std::to_string(to) + "</D>");
        EXPECT_NE(moved, text) << file;
        WriteFile(path, moved);
    }
    zeProjectDescriptor project;
    project.Set((folder.string() + "/").c_str(), "console.zel");
    return project;
}

} // namespace

// A client streams requests to one project's remote control while the
// editor opens another: the requests the first had not run when it closed
// are counted in the log, and none of them runs in the second. The stream
// asks for the console's description and to stop the clock, in turns; the
// second project, played, stays playing. Before, the first project's waiting
// requests were run by the second one's first frame.
TEST(Reopen, SwitchingProjectsUnderRequestsLeavesNoneToTheNextProject)
{
    GLContext gl(400, 300);
    ASSERT_TRUE(gl.ok());
    zeDataManager::GetModulesDir() = (std::string(ZE_TEST_RUN_DIR) + "/plugins").c_str();
    TempDir work;
    LoopbackSocket sender;
    LoopbackSocket replies;
    const int first = FreePort();
    const int second = FreePort();
    const zeProjectDescriptor a = DataWithPorts(work / "a", first, replies.Port());
    const zeProjectDescriptor b = DataWithPorts(work / "b", second, replies.Port());
    WarningSink window;
    WatchedConsole console;
    console.SetNextActionHandler(&window);

    ASSERT_EQ(console.OpenProject(a), 1);
    console.Play();
    const std::string describe = ZelvanRequest({"consoleget"});
    const std::string stop = ZelvanRequest({"consolestop"});
    // Until a frame ends with requests still waiting.
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            for (int i = 0; i < 100; i++)
                sender.SendTo(first, i % 2 == 0 ? describe : stop);
            console.ConsoleLoop();
            return console.Waiting() > 0;
        },
        std::chrono::seconds(120), std::chrono::milliseconds(1)));
    const size_t waiting = console.Waiting();
    TakeLog();
    window.warnings.clear();

    // The editor's log window tells what was not run.
    ASSERT_EQ(console.OpenProject(b), 1);
    EXPECT_EQ(console.Waiting(), 0u);
    long notRun = 0;
    for (const std::string& line : window.warnings)
        if (line.find(" request(s) not run, dropped at the end of the project") !=
            std::string::npos)
            notRun += std::atol(line.c_str() + line.find("remote control: ") + 16);
    EXPECT_GE(notRun, static_cast<long>(waiting));

    console.Play();
    for (int frame = 0; frame < 10; frame++)
        console.ConsoleLoop();
    EXPECT_EQ(console.GetConsoleState(), 1);
    EXPECT_EQ(console.CloseProject(), 1);
    TakeLog();
}
