// The editor's browsers under a real event loop: the log pages' colours, the
// newest lines they keep and the library's lines placed by their kind, the
// project tree's items and popup commands with their confirmations, the
// explorer's pages, the start page's links, the files notebook's object pages
// and the palettes.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "foundation/zeAbstract.h"
#include "ze_editor_rig.h"
#include "ze_editor_upstream.h"
#include "wxVirtualDirTreeCtrl.h"
#include "zeConductorChildFrame.h"
#include "zeConductorStartFrame.h"
#include "zeExplorerNotebook.h"
#include "zeFilesbook.h"
#include "zeLogNotebook.h"
#include "zePaletteCtrls.h"
#include "zeProjectTreeCtrl.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{
// A shown frame large enough for the explorer's pages.
class Host : public ShownFrame
{
public:
    Host() : ShownFrame("browser test", wxSize(800, 600)) {}
};

wxColour ColourAt(wxTextCtrl* ctrl, long position)
{
    wxTextAttr attr;
    ctrl->GetStyle(position, attr);
    return attr.GetTextColour();
}

std::vector<std::string> Children(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    std::vector<std::string> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        texts.push_back(Text(tree->GetItemText(child)));
    return texts;
}

// The object list of a small show: the console, a pre-effect, a scene with a
// child, a grandchild listed before its father, and a device.
zeZobDescriptors ShowZobs()
{
    zeZobDescriptors zobs;
    zobs.Add(Zob(ZE_ZOB_CONSOLE, 1, -1, "console", "console"));
    zobs.Add(Zob(ZE_ZOB_PREEFFECT, 100, -1, "wipe", "erase"));
    zobs.Add(Zob(ZE_ZOB_EFFECT, 101, -1, "stage", "scene", 0, "S"));
    zobs.Add(Zob(ZE_ZOB_EFFECT, 10002, 10001, "lost", "plainswarm"));
    zobs.Add(Zob(ZE_ZOB_EFFECT, 10001, 101, "swarm", "plainswarm"));
    zobs.Add(Zob(ZE_ZOB_EFFECT, 102, -1, "trail", "glowtrace", 1));
    zobs.Add(Zob(ZE_ZOB_IODEVICE, 103, -1, "osc", "oscreceiver"));
    return zobs;
}

void Command(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// A right click on an item; a menu that pops up is closed with Escape.
void RightClick(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    wxTimer escape;
    escape.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxUIActionSimulator().Char(WXK_ESCAPE); });
    escape.Start(300);
    wxTreeEvent event(wxEVT_TREE_ITEM_RIGHT_CLICK, tree, item);
    tree->GetEventHandler()->ProcessEvent(event);
    escape.Stop();
}
} // namespace

TEST(LogNotebook, MessagesGreenErrorsRedOnBothPagesAndNothingOnStandardOutput)
{
    Host host;
    zeLogNotebook* log = new zeLogNotebook(host.frame, wxID_ANY);
    ASSERT_EQ(log->GetPageCount(), 3u);
    EXPECT_EQ(Text(log->GetPageText(0)), "Log");
    EXPECT_EQ(Text(log->GetPageText(1)), "Errors");
    EXPECT_EQ(Text(log->GetPageText(2)), "Standard Output");

    log->Log("project opened");
    log->LogError("zeConductorConsole::OpenZob config not found");
    log->Log("");
    log->Log("two\nlines");
    log->LogWarning("careful");
    zeLogTextCtrl* page = log->GetLogCtrl();
    EXPECT_EQ(Text(page->GetValue()), "project opened\nzeConductorConsole::OpenZob config not "
                                      "found\n\ntwo\nlines\ncareful\n");
    EXPECT_EQ(Text(log->GetErrorsCtrl()->GetValue()),
              "zeConductorConsole::OpenZob config not found\ncareful\n");
    EXPECT_TRUE(log->GetStdOutCtrl()->GetValue().empty());

    EXPECT_EQ(ColourAt(page, 1), wxColour(50, 255, 50));
    EXPECT_EQ(ColourAt(page, 20), wxColour(255, 0, 0));
    EXPECT_EQ(ColourAt(page, page->GetLastPosition() - 12), wxColour(50, 255, 50));
    EXPECT_EQ(ColourAt(page, page->GetLastPosition() - 2), wxColour(255, 190, 0));
    EXPECT_EQ(ColourAt(log->GetErrorsCtrl(), 1), wxColour(255, 0, 0));
    EXPECT_EQ(ColourAt(log->GetErrorsCtrl(), log->GetErrorsCtrl()->GetLastPosition() - 2),
              wxColour(255, 190, 0));
    EXPECT_EQ(page->GetBackgroundColour(), wxColour(0, 0, 0));

    // A chained control hands its lines to the notebook's next handler only
    // through the notebook: the notebook answers them itself.
    Upstream up;
    log->SetNextActionHandler(&up);
    log->Log("mine");
    EXPECT_TRUE(up.logs.empty());
}

TEST(LogNotebook, APageKeepsItsNewestLines)
{
    Host host;
    zeLogNotebook* log = new zeLogNotebook(host.frame, wxID_ANY);
    zeLogTextCtrl* page = log->GetLogCtrl();
    const int most = zeLogTextCtrl::ZE_LOG_MAX_LINES;
    // The text of lines first to last, each ended by a line feed.
    auto lines = [](int first, int last)
    {
        std::string text;
        for (int i = first; i <= last; i++)
            text += "line " + std::to_string(i) + "\n";
        return text;
    };
    std::string block = lines(0, most - 1);
    block.pop_back();
    page->Log(block.c_str());
    // Full to the line: nothing goes.
    EXPECT_EQ(Text(page->GetValue()), lines(0, most - 1));
    log->LogError("line " + zeText0(std::to_string(most).c_str()));
    EXPECT_EQ(Text(page->GetValue()), lines(1, most));
    EXPECT_EQ(ColourAt(page, page->GetLastPosition() - 2), wxColour(255, 0, 0));
    EXPECT_EQ(ColourAt(page, 1), wxColour(50, 255, 50));
    // A text of several lines pushes out as many.
    block = lines(most + 1, most + 10);
    block.pop_back();
    page->Log(block.c_str());
    EXPECT_EQ(Text(page->GetValue()), lines(11, most + 10));
    // The errors page is kept on its own.
    EXPECT_EQ(Text(log->GetErrorsCtrl()->GetValue()), lines(most, most));
}

// A page keeps the first characters of a line too long to read in it, and
// says how many more it had: its memory stays bound by lines and length.
TEST(LogNotebook, AVeryLongLineKeepsItsFirstCharactersAndSaysHowManyMore)
{
    Host host;
    zeLogNotebook* log = new zeLogNotebook(host.frame, wxID_ANY);
    zeLogTextCtrl* page = log->GetLogCtrl();
    const size_t most = zeLogTextCtrl::ZE_LOG_MAX_LINE_LENGTH;
    const struct
    {
        size_t length;
        std::string shown;
    } cases[] = {{most, std::string(most, 'a')},
                 {most + 1, std::string(most, 'a') + " ... (1 more characters)"},
                 {3 * most, std::string(most, 'a') + " ... (" + std::to_string(2 * most) +
                                " more characters)"}};
    for (const auto& c : cases)
    {
        page->Clear();
        // Each line of a text on its own.
        page->Log((std::string(c.length, 'a') + "\nnext").c_str());
        EXPECT_EQ(Text(page->GetValue()), c.shown + "\nnext\n") << c.length;
    }
}

// The editor itself on a temporary project.
class EditorLog : public ::testing::Test, public EditorRig
{
};

// The library's lines reach the pages as the kind the library gave them:
// errors in red and warnings in amber on the "Log" and "Errors" pages,
// messages in green on the "Log" page only, whatever their words say; a line
// queued without a kind is an error when it says "ERROR".
TEST_F(EditorLog, LibraryLinesArePlacedAndColouredByTheirKind)
{
    WriteObject("e1");
    WriteObject("ghost");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"},
                       {"nosuchplugin", "ghost", "ghost", "0", "1"}};
    WriteProject();
    Open();
    zeLogNotebook* log = frame->GetLogNotebook();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(Pump([&]() { return Errors().find("nosuchplugin") != std::string::npos; }))
        << "Errors:\n"
        << Errors() << "\nLog:\n"
        << LogText();
    // The library's line about the missing plug-in, whole.
    std::string missing = Errors();
    missing = missing.substr(0, missing.find('\n', missing.find("nosuchplugin")));
    missing = missing.substr(missing.rfind('\n') + 1);
    EXPECT_EQ(missing.rfind("Error! ", 0), 0u) << missing;

    zeLogWarning("zeLogTest::Op > careful");
    zeLogMessage("zeLogTest::Op > no ERROR here");
    zeLogPush("zeLogTest::Op > pushed ERROR");
    zeLogPush("zeLogTest::Op > pushed note");
    ASSERT_TRUE(Pump([&]() { return LogText().find("pushed note") != std::string::npos; }))
        << LogText();

    const std::string errors = Errors();
    const std::string all = LogText();
    const struct
    {
        std::string line;
        wxColour colour;
        bool onErrorsPage;
    } cases[] = {
        {missing, wxColour(255, 0, 0), true},
        {"Warning! zeLogTest::Op > careful", wxColour(255, 190, 0), true},
        {"zeLogTest::Op > no ERROR here", wxColour(50, 255, 50), false},
        {"zeLogTest::Op > pushed ERROR", wxColour(255, 0, 0), true},
        {"zeLogTest::Op > pushed note", wxColour(50, 255, 50), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const size_t at = all.find(c.line);
        ASSERT_NE(at, std::string::npos) << all;
        EXPECT_EQ(ColourAt(log->GetLogCtrl(), static_cast<long>(at) + 1), c.colour);
        const size_t there = errors.find(c.line);
        EXPECT_EQ(there != std::string::npos, c.onErrorsPage) << errors;
        if (there != std::string::npos)
        {
            EXPECT_EQ(ColourAt(log->GetErrorsCtrl(), static_cast<long>(there) + 1), c.colour);
        }
    }
}

TEST(ProjectTree, BuildsBranchesObjectsAndChildrenFromTheObjectList)
{
    Host host;
    Upstream up;
    up.zobs = ShowZobs();
    zeProjectTreeCtrl* tree =
        new zeProjectTreeCtrl(host.frame, -1, wxPoint(0, 0), wxSize(300, 377), wxTR_HAS_BUTTONS);
    tree->SetNextActionHandler(&up);

    // No project, closed or closing: no root at all, and no request.
    for (int state : {ZE_PROJECT_NONE, ZE_PROJECT_CLOSED, ZE_PROJECT_CLOSING})
    {
        EXPECT_EQ(tree->ProjectUpdated(ShowProject("/shows/", state)), 1);
        EXPECT_EQ(tree->GetCount(), 0u);
        EXPECT_FALSE(tree->GetRootItem().IsOk());
    }
    EXPECT_TRUE(up.calls.empty());

    ASSERT_EQ(tree->ProjectUpdated(ShowProject("/shows/")), 1);
    const wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(Text(tree->GetItemText(root)), "Project: show.zel");
    EXPECT_TRUE(tree->IsExpanded(root));
    EXPECT_EQ(Children(tree, root),
              (std::vector<std::string>{"Console Config", "PreEffects", "Effects", "PostEffects",
                                        "MasterEffects", "IODevices", "Resources"}));
    EXPECT_EQ(Children(tree, tree->GetBranchId(ZE_ZOB_CONSOLE)),
              std::vector<std::string>{"console (console.cfg [class console]->) [1]"});
    EXPECT_EQ(Children(tree, tree->GetBranchId(ZE_ZOB_EFFECT)),
              (std::vector<std::string>{"stage (stage.cfg [class scene]->S) [1]",
                                        "trail (trail.cfg [class glowtrace]->) [1]"}));
    EXPECT_EQ(Children(tree, tree->GetBranchId(ZE_ZOB_IODEVICE)).size(), 1u);
    EXPECT_TRUE(Children(tree, tree->GetBranchId(ZE_ZOB_RESOURCE)).empty());

    // The scene's child stands under the scene; the grandchild listed before
    // its father is not shown.
    const wxTreeItemId stage = tree->FindZob(up.zobs[2]);
    ASSERT_TRUE(stage.IsOk());
    EXPECT_EQ(Children(tree, stage),
              std::vector<std::string>{"swarm (swarm.cfg [class plainswarm]->) [1]"});
    EXPECT_FALSE(tree->FindZob(up.zobs[3]).IsOk());
    const wxTreeItemId swarm = tree->FindZob(up.zobs[4]);
    ASSERT_TRUE(swarm.IsOk());
    EXPECT_EQ(tree->GetItemParent(swarm), stage);
    auto* data = dynamic_cast<zeZobItemData*>(tree->GetItemData(swarm));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(wxTreeItemId(reinterpret_cast<void*>(data->m_ZobDescriptor.m_TreeItem)), swarm);

    // A renamed object changes its own item's text only.
    zeZobDescriptor renamed = up.zobs[2];
    renamed.m_ZobDefinition.SetLabelName("mainstage");
    renamed.m_ZobDefinition.SetActivate(false);
    EXPECT_EQ(tree->ZobUpdated(renamed), 1);
    EXPECT_EQ(Text(tree->GetItemText(stage)), "mainstage (stage.cfg [class scene]->S) [0]");
    EXPECT_EQ(Text(tree->GetItemText(swarm)), "swarm (swarm.cfg [class plainswarm]->) [1]");
    EXPECT_EQ(tree->ZobUpdated(Zob(ZE_ZOB_EFFECT, 555, -1, "ghost", "scene")), 1);
    EXPECT_EQ(tree->ValueUpdated(zeValueDescriptor()), 1);

    // Closing the project empties the tree again.
    EXPECT_EQ(tree->ProjectUpdated(ShowProject("/shows/", ZE_PROJECT_CLOSED)), 1);
    EXPECT_EQ(tree->GetCount(), 0u);
}

TEST(ProjectTree, PopupCommandsAskWhereTheyDestroyOrCopyAndSendTheirRequests)
{
    Host host;
    Upstream up;
    up.zobs = ShowZobs();
    zeProjectTreeCtrl* tree =
        new zeProjectTreeCtrl(host.frame, -1, wxPoint(0, 0), wxSize(300, 377), wxTR_HAS_BUTTONS);
    tree->SetNextActionHandler(&up);
    tree->ProjectUpdated(ShowProject("/shows/"));
    Prompts prompts;

    // Before any right click on an object every command is refused.
    Command(tree, zeProjectTreeCtrl::ID_EDIT_ZOB);
    EXPECT_EQ(up.errors, std::vector<std::string>{
                             "zeProjectTreeCtrl::OnEditZob Object Descriptor is invalid"});
    up.errors.clear();

    // A right click on the root or a branch shows no menu.
    RightClick(tree, tree->GetRootItem());
    RightClick(tree, tree->GetBranchId(ZE_ZOB_EFFECT));
    EXPECT_EQ(up.errors,
              std::vector<std::string>(2, "zeProjectTreeCtrl::OnPopMenu No item data available"));
    up.errors.clear();

    struct Case
    {
        int object;
        int command;
        std::vector<int> answers;
        std::vector<std::string> calls;
        std::vector<std::string> logs;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {5, zeProjectTreeCtrl::ID_OPEN_ZOB, {}, {"OpenZob trail"}, {}, {}},
        {5, zeProjectTreeCtrl::ID_EDIT_ZOB, {}, {"EditZob trail"}, {}, {}},
        {5,
         zeProjectTreeCtrl::ID_DUPLICATE_ZOB,
         {wxYES},
         {"DuplicateZob trail"},
         {"duplicating zob: trail"},
         {"Please confirm: Really duplicate this object from the project ?trail"}},
        {5,
         zeProjectTreeCtrl::ID_DUPLICATE_ZOB,
         {wxNO},
         {},
         {},
         {"Please confirm: Really duplicate this object from the project ?trail"}},
        {5,
         zeProjectTreeCtrl::ID_DELETE_ZOB,
         {wxYES},
         {"DeleteZob trail"},
         {"removing zob: trail"},
         {"Please confirm: Really remove this object from the project?trail"}},
        {5,
         zeProjectTreeCtrl::ID_DELETE_ZOB,
         {wxNO},
         {},
         {},
         {"Please confirm: Really remove this object from the project?trail"}},
        {5,
         zeProjectTreeCtrl::ID_MOVE_DOWN_ZOB,
         {},
         {"MoveZob 2 trail"},
         {"Moving down zob: trail"},
         {}},
        {2,
         zeProjectTreeCtrl::ID_MOVE_UP_ZOB,
         {},
         {"MoveZob -1 stage"},
         {"Moving up zob: stage"},
         {}},
        {2,
         zeProjectTreeCtrl::ID_ADD_CHILD_ZOB,
         {},
         {"AddChildZob empty stage"},
         {"Add child zob: stage"},
         {}},
        {5, zeProjectTreeCtrl::ID_ADD_CHILD_ZOB, {}, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.command) + " on " +
                     static_cast<char*>(up.zobs[c.object].m_ZobDefinition.GetLabelName()));
        RightClick(tree, tree->FindZob(up.zobs[c.object]));
        EXPECT_EQ(tree->GetSelectedZob().m_ZobDefinition.GetZelvanId(),
                  up.zobs[c.object].m_ZobDefinition.GetZelvanId());
        up.calls.clear();
        up.logs.clear();
        up.errors.clear();
        prompts.asked.clear();
        prompts.answers.assign(c.answers.begin(), c.answers.end());
        Command(tree, c.command);
        EXPECT_EQ(up.calls, c.calls);
        EXPECT_EQ(up.logs, c.logs);
        EXPECT_EQ(prompts.asked, c.asked);
    }
    EXPECT_EQ(up.errors, std::vector<std::string>{
                             "zeProjectTreeCtrl::OnAddChildZob Object Descriptor is NOT A SCENE. "
                             "You can add child Effects only in Scene Effects"});

    // Activating an object opens it; activating a branch opens or closes
    // it (an empty one stays as it is), without a word.
    up.calls.clear();
    up.errors.clear();
    wxTreeEvent activate(wxEVT_TREE_ITEM_ACTIVATED, tree, tree->FindZob(up.zobs[4]));
    tree->GetEventHandler()->ProcessEvent(activate);
    const wxTreeItemId effects = tree->GetBranchId(ZE_ZOB_EFFECT);
    ASSERT_FALSE(tree->IsExpanded(effects));
    for (const wxTreeItemId& heading :
         {tree->GetBranchId(ZE_ZOB_POSTEFFECT), effects, effects, effects})
    {
        wxTreeEvent branch(wxEVT_TREE_ITEM_ACTIVATED, tree, heading);
        tree->GetEventHandler()->ProcessEvent(branch);
    }
    EXPECT_TRUE(tree->IsExpanded(effects));
    EXPECT_EQ(up.calls, std::vector<std::string>{"OpenZob swarm"});
    EXPECT_EQ(up.errors, std::vector<std::string>{});
}

// What the user opened and chose in the tree survives a rebuild of the same
// project (an object added, moved or deleted comes back as one), not the
// opening of another; a double click on a heading opens or closes it; an
// item's tooltip never covers the menu that pops up over it. Real mouse
// events.
TEST(ProjectTree, RebuildsKeepOpenBranchesAndTheSelectionAndTooltipsStayOffTheMenu)
{
    Host host;
    Upstream up;
    up.zobs = ShowZobs();
    struct Choosing : zeProjectTreeCtrl
    {
        using zeProjectTreeCtrl::zeProjectTreeCtrl;
        int PopupChoice() override
        {
            tooltipOverMenu.push_back(GetToolTip() != nullptr);
            return wxID_NONE;
        }
        std::vector<bool> tooltipOverMenu;
    };
    // Narrow (in a panel, which the frame sizes instead): the objects'
    // texts do not fit and get their tooltips.
    wxPanel* panel = new wxPanel(host.frame);
    auto* tree = new Choosing(panel, -1, wxPoint(0, 0), wxSize(160, 377), wxTR_HAS_BUTTONS);
    tree->SetNextActionHandler(&up);
    tree->ProjectUpdated(ShowProject("/shows/"));
    const auto item = [&](int zob) { return tree->FindZob(up.zobs[zob]); };
    const auto expanded = [&]()
    {
        std::vector<std::string> open;
        std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& at)
        {
            if (at != tree->GetRootItem() && tree->IsExpanded(at))
                open.push_back(Text(tree->GetItemText(at)));
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = tree->GetFirstChild(at, cookie); c.IsOk();
                 c = tree->GetNextChild(at, cookie))
                walk(c);
        };
        walk(tree->GetRootItem());
        return open;
    };
    const auto selected = [&]()
    {
        return tree->GetSelection().IsOk() ? Text(tree->GetItemText(tree->GetSelection()))
                                           : std::string();
    };
    // A point on the start of an item's text, on the screen.
    const auto at = [&](const wxTreeItemId& it)
    {
        wxRect rect;
        EXPECT_TRUE(tree->GetBoundingRect(it, rect, true));
        return tree->ClientToScreen(rect.GetPosition() + wxPoint(8, rect.height / 2));
    };
    wxUIActionSimulator user;

    // A double click on a heading opens it, another closes it: no error.
    const wxTreeItemId effects = tree->GetBranchId(ZE_ZOB_EFFECT);
    tree->Update();
    user.MouseMove(at(effects));
    user.MouseDblClick();
    EXPECT_TRUE(Pump([&]() { return tree->IsExpanded(effects); }, 10));
    tree->Expand(item(2));
    tree->SelectItem(item(5));
    EXPECT_EQ(up.errors, std::vector<std::string>{});

    // The same project again: what was open and chosen stays, also after a
    // move changed the objects' order.
    const std::vector<std::string> open = {"Effects", "stage (stage.cfg [class scene]->S) [1]"};
    const std::string trail = "trail (trail.cfg [class glowtrace]->) [1]";
    ASSERT_EQ(expanded(), open);
    tree->ProjectUpdated(ShowProject("/shows/"));
    EXPECT_EQ(expanded(), open);
    EXPECT_EQ(selected(), trail);
    std::swap(up.zobs[2], up.zobs[5]);
    tree->ProjectUpdated(ShowProject("/shows/"));
    EXPECT_EQ(expanded(), open);
    EXPECT_EQ(selected(), trail);

    // The pointer on an object whose text does not fit shows its tooltip;
    // a right click there pops the menu up without it.
    tree->Update();
    user.MouseMove(at(item(2)));
    EXPECT_TRUE(Pump([&]() { return tree->GetToolTip() != nullptr; }, 10));
    user.MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(Pump([&]() { return !tree->tooltipOverMenu.empty(); }, 10));
    EXPECT_EQ(tree->tooltipOverMenu, std::vector<bool>{false});

    // Another project starts closed.
    zeProjectDescriptor other;
    other.Set("/other/", "other.zel");
    other.m_State = ZE_PROJECT_OPEN;
    tree->ProjectUpdated(other);
    EXPECT_EQ(expanded(), std::vector<std::string>{});
    EXPECT_EQ(up.errors, std::vector<std::string>{});
}

// A popup command whose request rebuilds the tree (as deleting an object does
// above the tree) must not pull the clicked item from under the tree's own
// mouse handling: every tree event that follows the right click still names
// an item of the tree.
TEST(ProjectTree, APopupCommandThatRebuildsTheTreeLeavesTheClickedItemWhole)
{
    Host host;
    struct Rebuilding : Upstream
    {
        zeProjectTreeCtrl* tree = nullptr;
        int DeleteZob(zeZobDescriptor zob) override
        {
            Upstream::DeleteZob(zob);
            zeZobDescriptors left;
            for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
                if (zobs[i].m_ZobDefinition.GetZelvanId() != zob.m_ZobDefinition.GetZelvanId())
                    left.Add(zobs[i]);
            zobs = left;
            tree->ProjectUpdated(ShowProject("/shows/"));
            return 1;
        }
    } up;
    // The user picks "Delete object" from the menu (and answers Yes).
    struct Choosing : zeProjectTreeCtrl
    {
        using zeProjectTreeCtrl::zeProjectTreeCtrl;
        int PopupChoice() override { return ID_DELETE_ZOB; }
    };
    up.zobs = ShowZobs();
    zeProjectTreeCtrl* tree =
        new Choosing(host.frame, -1, wxPoint(0, 0), wxSize(300, 377), wxTR_HAS_BUTTONS);
    up.tree = tree;
    tree->SetNextActionHandler(&up);
    tree->ProjectUpdated(ShowProject("/shows/"));
    tree->ExpandAll();
    tree->Update();
    const wxTreeItemId trail = tree->FindZob(up.zobs[5]);
    ASSERT_TRUE(trail.IsOk());
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(trail, rect, true));

    std::vector<bool> live;
    tree->Bind(wxEVT_TREE_ITEM_MENU,
               [&](wxTreeEvent& event)
               {
                   std::function<bool(const wxTreeItemId&)> holds = [&](const wxTreeItemId& at)
                   {
                       if (at == event.GetItem())
                           return true;
                       wxTreeItemIdValue cookie;
                       for (wxTreeItemId c = tree->GetFirstChild(at, cookie); c.IsOk();
                            c = tree->GetNextChild(at, cookie))
                           if (holds(c))
                               return true;
                       return false;
                   };
                   live.push_back(holds(tree->GetRootItem()));
               });

    Prompts prompts;
    prompts.answers = {wxYES};
    wxMouseEvent click(wxEVT_RIGHT_DOWN);
    click.SetPosition(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    click.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(click);

    EXPECT_EQ(live, std::vector<bool>{true});
    EXPECT_TRUE(Pump([&]() { return up.calls.size() >= 3; }, 10));
    EXPECT_EQ(up.calls, (std::vector<std::string>{"GetZobDescriptors", "DeleteZob trail",
                                                  "GetZobDescriptors"}));
    EXPECT_EQ(Children(tree, tree->GetBranchId(ZE_ZOB_EFFECT)),
              std::vector<std::string>{"stage (stage.cfg [class scene]->S) [1]"});
}

TEST(ExplorerNotebook, ShowsTheProjectTreeAndTheProjectFolderAndPassesRequestsUp)
{
    Host host;
    TempDir dir;
    fs::create_directories(dir.path() / "show" / "effects");
    WriteFile((dir.path() / "show" / "show.zel").string(), "x");
    WriteFile((dir.path() / "show" / "effects" / "trail.cfg").string(), "x");

    Upstream up;
    up.zobs = ShowZobs();
    zeExplorerNotebook* explorer = new zeExplorerNotebook(host.frame, -1);
    explorer->SetNextActionHandler(&up);
    ASSERT_EQ(explorer->GetPageCount(), 2u);
    EXPECT_EQ(Text(explorer->GetPageText(0)), "Project");
    EXPECT_EQ(Text(explorer->GetPageText(1)), "Files");
    EXPECT_EQ(explorer->GetProjectTree()->GetBackgroundColour(), wxColour(0, 0, 0));
    EXPECT_EQ(explorer->GetProjectTree()->GetForegroundColour(), wxColour(255, 255, 255));

    const std::string folder = (dir.path() / "show").string() + "/";
    EXPECT_EQ(explorer->ProjectUpdated(ShowProject(folder)), 1);
    wxVirtualDirTreeCtrl* files = explorer->GetFilesTree();
    const wxTreeItemId root = files->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(Text(files->GetItemText(root)), "show");
    EXPECT_TRUE(files->IsExpanded(root));
    EXPECT_EQ(Children(files, root), (std::vector<std::string>{"effects", "show.zel"}));
    wxTreeItemIdValue cookie;
    const wxTreeItemId effects = files->GetFirstChild(root, cookie);
    files->Expand(effects);
    EXPECT_EQ(Children(files, effects), std::vector<std::string>{"trail.cfg"});
    EXPECT_EQ(explorer->GetProjectTree()->GetCount(), 14u);

    // A missing folder leaves the Files page empty.
    EXPECT_EQ(explorer->ProjectUpdated(ShowProject("/no/such/folder/")), 1);
    EXPECT_FALSE(files->GetRootItem().IsOk());

    // The tree's requests reach the window above the explorer unchanged;
    // values stop at the explorer.
    explorer->ProjectUpdated(ShowProject(folder));
    Prompts prompts;
    prompts.answers = {wxYES};
    RightClick(explorer->GetProjectTree(), explorer->GetProjectTree()->FindZob(up.zobs[1]));
    up.calls.clear();
    Command(explorer->GetProjectTree(), zeProjectTreeCtrl::ID_DELETE_ZOB);
    EXPECT_EQ(up.calls, std::vector<std::string>{"DeleteZob wipe"});
    EXPECT_EQ(explorer->ValueUpdated(zeValueDescriptor()), 1);
    EXPECT_EQ(explorer->ZobUpdated(Zob(ZE_ZOB_EFFECT, 999, -1, "none", "x")), 1);
}

TEST(StartPage, CommandLinksReachTheWindowAboveAsStartCommandsLater)
{
    Host host;
    std::vector<std::string> commands;
    host.frame->Bind(wxEVT_ZE_START_COMMAND,
                     [&](wxCommandEvent& event) { commands.push_back(Text(event.GetString())); });
    zeFilesbook* book = new zeFilesbook(host.frame, wxID_ANY);
    zeConductorStartFrame* start = new zeConductorStartFrame(book);
    book->AddPage(start, "Welcome to Zelvan Conductor", false);
    Upstream up;
    EXPECT_TRUE(start->Init(&up));
    EXPECT_EQ(start->GetNextActionHandler(), &up);

    auto click = [&](const wxString& href)
    {
        wxHtmlLinkEvent event(start->GetHtmlWindow()->GetId(), wxHtmlLinkInfo(href));
        event.SetEventObject(start->GetHtmlWindow());
        start->GetHtmlWindow()->GetEventHandler()->ProcessEvent(event);
    };
    click("ZE_CMD_/shows/demo/demo.zel");
    click("ze_cmd_/shows/lower.zel");
    click("notes.html");
    click("#top");
    click("ZE_CMD_");
    // Queued, not delivered during the click.
    EXPECT_TRUE(commands.empty());
    ASSERT_TRUE(Pump([&]() { return commands.size() >= 2; }));
    Pump([]() { return false; }, 0.3);
    EXPECT_EQ(commands, (std::vector<std::string>{"/shows/demo/demo.zel", ""}));
}

// Each project a link that opens it, in name order; names and paths with
// the page's own markup characters show and open as they are.
TEST(StartPage, ShowsALinkToOpenEachProjectInNameOrder)
{
    Host host;
    zeFilesbook* book = new zeFilesbook(host.frame, wxID_ANY);
    zeConductorStartFrame* start = new zeConductorStartFrame(book);
    book->AddPage(start, "Welcome to Zelvan Conductor", false);
    wxHtmlWindow* view = start->GetHtmlWindow();

    start->ShowProjects(
        {{"tubeway", "/shows/tubeway/tubeway.zel"}, {"r&d <live>", "/shows/r&d/\"a\" <b>.zel"}});
    EXPECT_EQ(HtmlLinks(view), (std::vector<std::string>{"ZE_CMD_/shows/r&d/\"a\" <b>.zel",
                                                         "ZE_CMD_/shows/tubeway/tubeway.zel"}));
    const std::string text = Text(view->ToText());
    EXPECT_NE(text.find("Welcome to Zelvan Conductor"), std::string::npos) << text;
    EXPECT_NE(text.find("r&d <live>"), std::string::npos) << text;

    start->ShowProjects({});
    EXPECT_EQ(HtmlLinks(view), std::vector<std::string>{});
    EXPECT_NE(Text(view->ToText()).find("No sample projects were found."), std::string::npos);
}

TEST(FilesNotebook, ClosingAnObjectTabAsksToSaveAndCancelKeepsThePage)
{
    Host host;
    Upstream up;
    zeFilesbook* book =
        new zeFilesbook(host.frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0x201330);
    book->SetNextActionHandler(&up);
    zeConductorStartFrame* start = new zeConductorStartFrame(book);
    book->AddPage(start, "Welcome to Zelvan Conductor", false);
    auto open = [&](const zeZobDescriptor& zob)
    {
        zeConductorChildFrame* page = new zeConductorChildFrame(book, "unused");
        page->Init(&up, zob);
        book->AddPage(page, "page", true);
        return page;
    };
    auto closeTab = [&](wxWindow* page)
    {
        // What the tab's close button does.
        wxAuiTabCtrl* tabs = nullptr;
        int index = -1;
        ASSERT_TRUE(book->FindTab(page, &tabs, &index));
        wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_BUTTON, tabs->GetId());
        event.SetSelection(index);
        event.SetInt(wxAUI_BUTTON_CLOSE);
        event.SetEventObject(tabs);
        tabs->GetEventHandler()->ProcessEvent(event);
    };
    Prompts prompts;
    zeConductorChildFrame* page = open(Zob(ZE_ZOB_EFFECT, 102, -1, "trail", "glowtrace"));
    EXPECT_EQ(book->GetObjectPage(1), page);
    EXPECT_EQ(book->GetObjectPage(0), nullptr);
    EXPECT_EQ(book->GetObjectPage(7), nullptr);

    prompts.answers = {wxCANCEL};
    closeTab(page);
    EXPECT_EQ(prompts.asked,
              std::vector<std::string>{"Please confirm: Save before close \"trail\" ?"});
    EXPECT_EQ(book->GetPageCount(), 2u);
    EXPECT_TRUE(up.calls.empty());

    prompts.asked.clear();
    prompts.answers = {wxNO};
    closeTab(page);
    EXPECT_EQ(book->GetPageCount(), 1u);
    EXPECT_EQ(up.calls, std::vector<std::string>{"CloseZob trail"});

    up.calls.clear();
    prompts.asked.clear();
    prompts.answers = {wxYES, wxOK};
    closeTab(open(Zob(ZE_ZOB_EFFECT, 103, -1, "wash", "plainswarm")));
    EXPECT_EQ(up.calls, (std::vector<std::string>{"SaveZob wash", "CloseZob wash"}));
    EXPECT_EQ(prompts.asked,
              (std::vector<std::string>{"Please confirm: Save before close \"wash\" ?",
                                        "Message: \"wash\" object saved succesfully"}));
    EXPECT_EQ(book->GetPageCount(), 1u);

    // The start page's tab closes without a question.
    prompts.asked.clear();
    closeTab(start);
    EXPECT_EQ(book->GetPageCount(), 0u);
    EXPECT_TRUE(prompts.asked.empty());
}

TEST(Palettes, AnswerTheProjectNoticeAndPassEverythingElseOn)
{
    Host host;
    Upstream up;
    zeEffectsPaletteCtrl* effects = new zeEffectsPaletteCtrl(host.frame, wxID_ANY);
    zeVisualsPaletteCtrl* visuals = new zeVisualsPaletteCtrl(host.frame, wxID_ANY);
    for (zeIConductorActions* palette :
         {static_cast<zeIConductorActions*>(effects), static_cast<zeIConductorActions*>(visuals)})
    {
        palette->SetNextActionHandler(&up);
        EXPECT_EQ(palette->ProjectUpdated(ShowProject("/shows/")), 1);
        EXPECT_EQ(palette->OpenZob(Zob(ZE_ZOB_EFFECT, 101, -1, "stage", "scene")), 1);
    }
    EXPECT_EQ(up.calls, std::vector<std::string>(2, "OpenZob stage"));
    EXPECT_EQ(effects->GetNumberRows(), 0);
    EXPECT_EQ(visuals->GetNumberCols(), 0);
}
