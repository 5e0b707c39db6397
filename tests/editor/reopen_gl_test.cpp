// A sample project of the run tree, opened and closed twice over in the
// editor's console on a GL context of the X display: every GL object it made
// (textures, framebuffers, buffers, shaders, programs) is deleted when it
// closes, each time.
#include <string>

#include "console/ze_console_rig.h"
#include "editor/ze_editor_rig.h"
#include "editor/ze_editor_upstream.h"
#include "media/zeGsGraph.h"
#include "resources/zeDataManager.h"
#include "zeConductorConsole.h"
// After the toolkit's headers: Xlib defines names they use.
#include "ze_gl_context.h"
#include "ze_gl_objects.h"

using namespace zetest;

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
    // A camera and a movie, a picture, several pictures, frame effects.
    for (const char* sample : {"glowtrace", "tubeway", "pictureriver", "frameeffects"})
    {
        SCOPED_TRACE(sample);
        zeProjectDescriptor project;
        project.Set((std::string(ZE_TEST_RUN_DIR) + "/data/samples/" + sample + "/").c_str(),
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
