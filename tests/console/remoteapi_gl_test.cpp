// Remote requests that need the frame: a screenshot of a drawn frame and the
// reply that names its file, and the start of a preview-shot series.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/zeConsole.h"
#include "objects/zeEvent.h"
#include "objects/zeIODeviceManager.h"
#include "ze_console_rig.h"
#include "ze_gl_context.h"

using namespace zetest;
namespace fs = std::filesystem;

namespace
{

// Draws one frame through a console, then makes its requests in two ways: the screenshot as an
// event that the next Update runs, the preview shot by calling ProcessZelvanAPIMessage directly.
// Either way the answer lands on the device manager's event list, where TakeReplies collects and
// removes it, so a second call returns newer replies only.
typedef std::vector<std::string> Texts;

std::vector<Texts> TakeReplies(zeEventList* events)
{
    std::vector<Texts> replies;
    zeEvent* next = nullptr;
    for (zeEvent* e = events->First(); e != nullptr; e = next)
    {
        // Read first, because e may be deleted below.
        next = e->m_pNext;
        if (e->m_iDeviceId != ZE_IODEVICE_CONSOLE ||
            e->m_iDeviceCode != ZE_ACTION_ZELVANAPI_EVENT_SEND || !e->IsDataMessage())
            continue;
        zeDatas* reply = static_cast<zeDatas*>(e->m_pPointer);
        Texts texts;
        for (int i = 0; i < static_cast<int>(reply->Count()); i++)
            texts.push_back(static_cast<const char*>(reply->Get(i).ToText()));
        replies.push_back(texts);
        delete reply;
        // Cleared so that the event no longer points to the freed list when it is deleted.
        e->m_pPointer = nullptr;
        events->Delete(e);
    }
    return replies;
}

} // namespace

class RemoteApiFrame : public ::testing::Test, public ConsoleRig
{
protected:
    // Being a fixture member, the context exists before the test body makes its console and
    // outlives it.
    GLContext gl{320, 240};
};

TEST_F(RemoteApiFrame, ScreenshotIsAnsweredWithItsFile)
{
    WriteObject("fxa", Param("fill", "TEXT", Val({"1 0 0"})));
    for (const char* name : {"zelvanapioscin", "zelvanapioscout"})
        WriteObject(name);
    lists["effect"] = {{"consoletesteffect", "fxa", "a", "0", "1"}};
    WriteProject();
    zeConsole console;
    ASSERT_TRUE(Start(console));
    zeEventList* events = console.GetIODeviceManager()->GetEvents();
    console.Update();
    console.Draw();

    zeDatas* request = new zeDatas();
    request->Add(zeData(zeText0("consolescreenshot")));
    events->Add(new zeEvent(ZE_IODEVICE_CONSOLE, ZE_ACTION_ZELVANAPI_EVENT_RECEIVE, 100, 0, 0,
                            ZE_DATAMESSAGE, request));
    console.Update();
    std::vector<Texts> replies = TakeReplies(events);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 3u);
    EXPECT_EQ(replies[0][0], "consolescreenshot");
    EXPECT_EQ(replies[0][1], "success");
    const std::string head = "{\"lastscreenshot\" : \"";
    ASSERT_EQ(replies[0][2].substr(0, head.size()), head);
    ASSERT_EQ(replies[0][2].substr(replies[0][2].size() - 2), "\"}");
    // Cuts out what lies between the 21 characters of head and the closing two: a reply of 28
    // characters naming "a.png" gives substr(21, 5).
    const std::string file =
        replies[0][2].substr(head.size(), replies[0][2].size() - head.size() - 2);
    EXPECT_NE(file.find(".png"), std::string::npos) << file;
    // The file the reply names was written under the data folder.
    bool found = false;
    // Only the last path component is compared, so the folder part of the reply is not checked; an
    // empty file does not count.
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.path().filename() == fs::path(file).filename())
            found = fs::file_size(entry.path()) > 0;
    EXPECT_TRUE(found) << file;

    // The direct call leaves the list to its caller, so this one can live on the stack, unlike the
    // one handed to the event above.
    zeDatas preview;
    preview.Add(zeData(zeText0("consolepreviewshot")));
    EXPECT_EQ(console.ProcessZelvanAPIMessage(&preview), 0);
    replies = TakeReplies(events);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Texts{"consolepreviewshot", "success"}));
}
