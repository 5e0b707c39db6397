// The main window under the X server: its menus and six panes, the Examples
// submenu read from the samples folder, the canvas asking for the view on
// its first paint and on resizes, the output window sharing the
// preview's GL context, the preview mirroring the output window's frame
// (pixels read back), closing a project with Yes, No and Cancel, an object
// page whose opening was refused, the menu commands that ask through a
// dialog doing what the dialog's answer says, the output window on the one
// display, its full screen, Escape and close box, the preview's buttons,
// Interface Fullscreen, Save Object and Save All, an Examples item opening
// its sample, and the system-memory preview showing its image.
#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/settings.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "config/zeParam.h"
#include "objects/zeZelvanObject.h"
#include "render/zeRenderManager.h"
#include "resources/zeResourceManager.h"
#include "PreviewWindowSystemMem.h"
#include "zeConductorChildFrame.h"
#include "zeConductorStartFrame.h"
#include "zeDockManager.h"
#include "zeConfigurationDialog.h"
#include "zeFilesbook.h"
#include "zeFontPanel.h"
#include "zeLogNotebook.h"
#include "zeGLCanvas.h"
#include "zeNewEffectDialog.h"
#include "zeNewProject.h"
#include "zePreviewFrame.h"
#include "zePreviewWindow.h"
#include "zeProjectTreeCtrl.h"
#include "zeExplorerNotebook.h"
#include "zeValueCtrl.h"
#include "ze_editor_rig.h"
#include "ze_editor_pixels.h"
#include "ze_log_util.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{
// The view requests a canvas makes.
class ViewRecorder : public zeIConductorActions
{
public:
    int SetView(int, int, int width, int height) override
    {
        views.push_back(std::to_string(width) + "x" + std::to_string(height));
        return ZE_CONDUCTOR_STATUS_OK;
    }
    std::vector<std::string> views;
};

void Send(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// A button of a dialog pressed as the user presses it.
void Click(wxWindow* dialog, const char* name)
{
    wxButton* button = dynamic_cast<wxButton*>(wxWindow::FindWindowByName(name, dialog));
    ASSERT_NE(button, nullptr) << name;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// The modal dialog of type T that a command shows, worked by `steps` as the
// user works it (its text fields typed into, its buttons pressed); the dialog
// answers what the button that ended it set.
template <class T>
class Answered : public wxExpectModalBase<T, Answered<T>>
{
public:
    explicit Answered(std::function<void(T*)> steps) : m_steps(std::move(steps)) {}

protected:
    int OnInvoked(T* dialog) const override
    {
        dialog->SetReturnCode(0);
        m_steps(dialog);
        EXPECT_NE(dialog->GetReturnCode(), 0) << "the steps did not end the dialog";
        return dialog->GetReturnCode() != 0 ? dialog->GetReturnCode() : wxID_CANCEL;
    }

private:
    std::function<void(T*)> m_steps;
};

template <typename T>
T* Control(wxWindow* dialog, const char* name)
{
    T* control = dynamic_cast<T*>(wxWindow::FindWindowByName(name, dialog));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// The file chooser answering OK with `path`. The toolkit's chooser takes a
// path in the background (it reads the folder first): the answer waits until
// the chooser gives the path back.
Answered<wxFileDialog> Choose(const std::string& path)
{
    return Answered<wxFileDialog>(
        [path](wxFileDialog* dialog)
        {
            dialog->SetPath(wxString::FromUTF8(path.c_str()));
            EXPECT_TRUE(
                Pump([&]() { return dialog->GetPath() == wxString::FromUTF8(path.c_str()); }, 20));
            dialog->SetReturnCode(wxID_OK);
        });
}

// The project's objects (not the console's own ones), by label.
std::vector<std::string> Labels(zeConductorFrame* frame)
{
    std::vector<std::string> labels;
    zeZobDescriptors zobs = frame->GetZobDescriptors();
    for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
        if (zobs[i].m_ZobDefinition.GetName() == "consoletesteffect")
            labels.push_back(static_cast<const char*>(zobs[i].m_ZobDefinition.GetLabelName()));
    std::sort(labels.begin(), labels.end());
    return labels;
}

// The object of the label (an empty descriptor when none).
zeZobDescriptor Labelled(zeConductorFrame* frame, const char* label)
{
    zeZobDescriptors zobs = frame->GetZobDescriptors();
    for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
        if (zobs[i].m_ZobDefinition.GetLabelName() == label)
            return zobs[i];
    return zeZobDescriptor();
}

// A console test effect "spark" the project does not hold yet.
zeZobDefinition Spark()
{
    zeZobDefinition spark;
    spark.SetName("consoletesteffect");
    spark.SetConfigName("spark");
    spark.SetLabelName("spark");
    spark.SetType(ZE_ZOB_EFFECT);
    spark.SetActivate(true);
    return spark;
}

// The object pages among the files notebook's windows, in a tab or not.
size_t ObjectPages(zeConductorFrame* frame)
{
    size_t n = 0;
    for (wxWindow* child : frame->GetFilesbook()->GetChildren())
        n += dynamic_cast<zeConductorChildFrame*>(child) != nullptr ? 1 : 0;
    return n;
}
// The new-effect dialog filled in for a console test effect labelled
// `label`.
void Define(zeNewEffectDialog* dialog, const char* label)
{
    auto* tree = Control<wxTreeCtrl>(dialog, "ID_TREECTRL");
    ASSERT_NE(tree, nullptr);
    // The plug-in under its kind.
    wxTreeItemId plugin;
    wxTreeItemIdValue kinds;
    for (wxTreeItemId kind = tree->GetFirstChild(tree->GetRootItem(), kinds); kind.IsOk();
         kind = tree->GetNextChild(tree->GetRootItem(), kinds))
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(kind, cookie); c.IsOk();
             c = tree->GetNextChild(kind, cookie))
            if (tree->GetItemText(c) == "consoletesteffect")
                plugin = c;
    }
    ASSERT_TRUE(plugin.IsOk());
    tree->SelectItem(plugin);
    Control<wxTextCtrl>(dialog, "ID_LABELNAMECTRL")->SetValue(label);
    Control<wxTextCtrl>(dialog, "ID_FILENAMECTRL")->SetValue(label);
}

} // namespace

class MainWindow : public ::testing::Test, public EditorRig
{
protected:
    void SetUp() override { WriteProject(); }

    // A mouse event of `type` at `at` in the main window, the left button
    // held `down` or not.
    void Mouse(wxEventType type, wxPoint at, bool down)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_leftDown = down;
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(MainWindow, HasItsMenusAndSixPanes)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); i++)
        titles.push_back(bar->GetMenuLabel(i).utf8_str().data());
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&View", "&Options", "&Help"}));
    wxMenu* edit = bar->GetMenu(1);
    ASSERT_EQ(edit->GetMenuItemCount(), 2u);
    EXPECT_TRUE(edit->FindItemByPosition(0)->IsSeparator());
    EXPECT_EQ(bar->FindItem(ZE_ID_OPEN_PROJECT)->GetItemLabel(), "&Open Project\tCtrl-O");
    EXPECT_EQ(bar->FindItem(ZE_ID_TOGGLE_PREVIEW_FULLSCREEN)->GetHelp(),
              "Frame preview fullscreen");
    EXPECT_EQ(bar->FindItem(ZE_ID_CLOSE_ALL), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 2);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Welcome to Zelvan Conductor!");

    wxAuiPaneInfoArray& panes = frame->GetAuiManager().GetAllPanes();
    std::vector<std::string> names;
    for (size_t i = 0; i < panes.GetCount(); i++)
    {
        names.push_back(std::string(panes[i].name.utf8_str().data()) + ":" +
                        panes[i].caption.utf8_str().data());
        EXPECT_TRUE(panes[i].IsShown()) << names.back();
        const bool centre = panes[i].name == "layers" || panes[i].name == "log";
        EXPECT_EQ(panes[i].HasCloseButton(), !centre) << names.back();
        EXPECT_EQ(panes[i].HasMaximizeButton(), panes[i].name == "preview") << names.back();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"explorer:EXPLORER", "filesbook:PARAMETERS",
                                               "inspector:INSPECTORS", "layers:LAYERS", "log:LOG",
                                               "preview:OUTPUT"}));
    wxAuiNotebook* inspector = frame->GetInspectorNotebook();
    std::vector<std::string> tabs;
    for (size_t i = 0; i < inspector->GetPageCount(); i++)
        tabs.push_back(inspector->GetPageText(i).utf8_str().data());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Script", "Texture", "Color", "Motion", "Sound",
                                              "Function", "3d Model", "Shader", "Font", "Text"}));
    // Its pages stay for later values: their tabs offer no close box that
    // would do nothing.
    EXPECT_EQ(
        inspector->GetWindowStyleFlag() &
            (wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_CLOSE_ON_ALL_TABS),
        0);

    // Start page; About and Preferences only tell.
    EXPECT_EQ(frame->AddStartPage(), 1);
    EXPECT_EQ(frame->GetFilesbook()->GetPageText(0), "Welcome to Zelvan Conductor");
    Send(frame, wxID_ABOUT);
    Send(frame, ZE_ID_PREFERENCES);
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].rfind("About Zelvan Conductor: This is the About dialog", 0), 0u);
    EXPECT_EQ(prompts.asked[1],
              "Zelvan Conductor: On Edit Preferences - Functionality to be implemented");
}

// Every shown pane inside the window and at least its minimum size, or the
// first that is not as "name WxH at X,Y".
std::string SqueezedPane(zeConductorFrame* frame)
{
    const wxRect client(frame->GetClientSize());
    wxAuiPaneInfoArray& panes = frame->GetAuiManager().GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); i++)
    {
        const wxRect rect = panes[i].window->GetRect();
        if (!client.Contains(rect) || rect.width < panes[i].min_size.x ||
            rect.height < panes[i].min_size.y)
            return std::string(panes[i].name.utf8_str().data()) + " " + std::to_string(rect.width) +
                   "x" + std::to_string(rect.height) + " at " + std::to_string(rect.x) + "," +
                   std::to_string(rect.y);
    }
    return "";
}

// Dragging a sash as far as it goes stops where a pane would get smaller
// than its minimum size: the log, the inspector and the files notebook keep
// room for a scroll bar and their tabs.
TEST_F(MainWindow, DraggingASashStopsAtThePanesMinimumSizes)
{
    frame->SetClientSize(1000, 700);
    zeDockManager& manager = frame->GetAuiManager();
    manager.Update();
    ASSERT_TRUE(Pump([this]() { return frame->GetClientSize() == wxSize(1000, 700); }));
    for (auto [name, minimum] : {std::pair<const char*, wxSize>("log", wxSize(200, 80)),
                                 std::pair<const char*, wxSize>("inspector", wxSize(240, 150)),
                                 std::pair<const char*, wxSize>("filesbook", wxSize(150, 100)),
                                 std::pair<const char*, wxSize>("explorer", wxSize(150, 170))})
    {
        const wxSize min = manager.GetPane(name).min_size;
        EXPECT_TRUE(min.x >= minimum.x && min.y >= minimum.y) << name;
    }
    EXPECT_EQ(SqueezedPane(frame), "");
    // Where the window leaves room, the inspector is as wide as the script
    // page's row of buttons.
    wxWindow* browse =
        wxWindow::FindWindowByName("ID_BROWSESCRIPT", frame->GetInspectorNotebook()->GetPage(0));
    ASSERT_NE(browse, nullptr);
    EXPECT_GT(manager.GetPane("inspector").best_size.x, browse->GetRect().GetRight());
    const int sash = manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    // The pane before each sash, and whether the sash runs across (dragged
    // down) or up and down (dragged right).
    for (auto [name, across] : {std::pair<const char*, bool>("layers", true),
                                std::pair<const char*, bool>("preview", true),
                                std::pair<const char*, bool>("explorer", true),
                                std::pair<const char*, bool>("layers", false)})
    {
        const wxRect before = manager.GetPane(name).rect;
        const wxPoint from =
            across ? wxPoint(before.x + before.width / 2, before.GetBottom() + 1 + sash / 2)
                   : wxPoint(before.x - 1 - sash / 2, before.y + before.height / 2);
        const wxPoint to = across ? wxPoint(from.x, 2000) : wxPoint(2000, from.y);
        Mouse(wxEVT_LEFT_DOWN, from, true);
        Mouse(wxEVT_MOTION, (from + to) / 2, true);
        Mouse(wxEVT_MOTION, to, true);
        Mouse(wxEVT_LEFT_UP, to, false);
        Pump([]() { return false; }, 0.2);
        Pump([&]() { return manager.GetPane(name).rect != before; });
        const wxRect after = manager.GetPane(name).rect;
        // The sash moved, and stopped in time.
        EXPECT_NE(after, before) << name;
        EXPECT_EQ(SqueezedPane(frame), "") << name << (across ? " down" : " right");
    }
}

// The pages are laid out at fixed places; on a toolkit with roomier controls
// than those places were drawn for, every label must still show whole.
TEST_F(MainWindow, EveryInspectorPageShowsItsLabelsWhole)
{
    wxAuiNotebook* inspector = frame->GetInspectorNotebook();
    for (size_t i = 0; i < inspector->GetPageCount(); i++)
        EXPECT_EQ(CutOffControls(inspector->GetPage(i)), std::vector<std::string>{})
            << inspector->GetPageText(i);
}

// In a narrow pane as in a roomy one, every control of the inspector pages
// and of an object page can be reached: fields give up width, buttons keep
// theirs, and a page whose controls cannot all fit scrolls to them.
// At the window's first size, an object page's rows show their buttons and
// their fields' values whole without scrolling: a colour's four channels
// ("0.501961", "0.5 + 0") and a 300-pixel field alike.
TEST_F(MainWindow, TheFirstLayoutShowsEveryRowsButtonsAndValues)
{
    WriteObject("e1", Param("tint", "COLOR", Val({"0.501961", "0.5 + 0", "1", "0.25"})) +
                          Param("caption", "TEXT", Val({"first"})));
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    ASSERT_EQ(frame->OpenZob(Labelled(frame, "e1")), 16);
    zeConductorChildFrame* page = nullptr;
    for (size_t i = 0; i < frame->GetFilesbook()->GetPageCount() && page == nullptr; i++)
        page = frame->GetFilesbook()->GetObjectPage(i);
    ASSERT_NE(page, nullptr);
    const zeParamTreeItemList& items = page->GetParamTreeItems();
    for (size_t p = 0; p < items.Count(); p++)
        page->GetParametersTree()->Expand(items[p].m_TreeItem, false);
    ASSERT_TRUE(Pump([&]() { return page->IsShownOnScreen(); }));
    const wxRect shown(page->GetParametersTree()->GetScreenPosition(),
                       page->GetParametersTree()->GetClientSize());
    int rows = 0;
    // What cannot be seen without scrolling sideways.
    auto hiddenParts = [&]()
    {
        std::vector<std::string> hidden;
        rows = 0;
        for (size_t p = 0; p < items.Count(); p++)
            for (size_t v = 0; v < items[p].m_ValueTreeItemList.Count(); v++)
            {
                zeValueCtrl* row = page->GetValueCtrl(static_cast<int>(p), static_cast<int>(v));
                if (row == nullptr || !row->IsShown())
                    continue;
                rows++;
                const std::string name =
                    Text(page->GetParametersTree()->GetCaption(items[p].m_TreeItem));
                for (wxWindow* child : row->GetChildren())
                {
                    if (!child->IsShown())
                        continue;
                    // Rows below the fold scroll into view; none runs past the side.
                    const wxRect at(child->GetScreenPosition(), child->GetSize());
                    if ((at.GetLeft() < shown.GetLeft() || at.GetRight() > shown.GetRight()) &&
                        dynamic_cast<wxButton*>(child) != nullptr)
                        hidden.push_back(name + " button " + Text(child->GetLabel()));
                    if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                    {
                        const int needs =
                            field->GetSizeFromTextSize(field->GetTextExtent(field->GetValue()).x).x;
                        if (needs > field->GetSize().x)
                            hidden.push_back(name + " value " + Text(field->GetValue()));
                    }
                }
            }
        return hidden;
    };
    // The rows are fitted once they are on the screen.
    Pump([&]() { return hiddenParts().empty(); }, 10);
    EXPECT_EQ(hiddenParts(), std::vector<std::string>{});
    EXPECT_GE(rows, 6);
    // The panes between the side docks keep their minimum widths.
    EXPECT_EQ(SqueezedPane(frame), "");
}

// After a colour is set ("0.501961" in each channel) its row keeps "...",
// "+" and "x" in view, its fields sharing what room the page has: in the
// first layout of a 1024 x 768 window and in a left column narrower than
// the widened row; in a 1920 x 1080 window the values show whole too. A
// column narrower than the row as built scrolls to it: the page's scrolled
// area holds the row at once.
TEST_F(MainWindow, AColourRowKeepsItsButtonsInViewOnceAColourIsSet)
{
    // Parameters enough for the page to scroll up and down.
    std::string more;
    for (int i = 0; i < 12; i++)
        more += Param("caption" + std::to_string(i), "TEXT", Val({"first"}));
    WriteObject("e1", Param("tint", "COLOR", Val({"1", "1", "1", "1"})) + more);
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    ASSERT_EQ(frame->OpenZob(Labelled(frame, "e1")), 16);
    zeConductorChildFrame* page = ObjectPageOf(frame, "e1");
    ASSERT_NE(page, nullptr);
    wxTreeMultiCtrl* tree = page->GetParametersTree();
    const zeParamTreeItemList& items = page->GetParamTreeItems();
    for (size_t p = 0; p < items.Count(); p++)
        tree->Expand(items[p].m_TreeItem, false);
    ASSERT_TRUE(Pump([&]() { return page->IsShownOnScreen(); }));
    zeValueCtrl* row = ValueRow(page, "tint", 0);
    ASSERT_NE(row, nullptr);
    const int built = row->GetSize().x;
    // Typed in, as the colour page sets them too.
    for (int field = 1; field <= 4; field++)
        row->GetText(field)->SetValue("0.501961");
    zeDockManager& manager = frame->GetAuiManager();
    // The left column's width beside its page's: what the column has around
    // the page.
    const int around = manager.GetPane("filesbook").window->GetSize().x - tree->GetClientSize().x;
    enum Column
    {
        First,
        BetweenBuiltAndWidened,
        NarrowerThanBuilt
    };
    const struct
    {
        wxSize window;
        Column column;
        bool whole;
    } cases[] = {{wxSize(1024, 768), First, false},
                 {wxSize(1024, 768), BetweenBuiltAndWidened, false},
                 {wxSize(1024, 768), NarrowerThanBuilt, false},
                 {wxSize(1920, 1080), First, true}};
    const int first = zeValueCtrl::WidestRowWidth(frame) + 24 +
                      wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, frame);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y) + " column " +
                     std::to_string(c.column));
        const int wanted =
            c.column == First
                ? first
                : around + (c.column == BetweenBuiltAndWidened ? built + 12 : built - 40);
        manager.SetWantedLeftWidth(wanted);
        frame->SetSize(c.window);
        manager.Update();
        // What does not show: buttons past the page's side, values cut, and
        // a row the scrolled area does not hold.
        auto unseen = [&]()
        {
            std::vector<std::string> parts;
            const wxRect shown(tree->GetScreenPosition(), tree->GetClientSize());
            for (wxWindow* child : row->GetChildren())
            {
                if (!child->IsShown())
                    continue;
                const wxRect at(child->GetScreenPosition(), child->GetSize());
                if (c.column != NarrowerThanBuilt && dynamic_cast<wxButton*>(child) != nullptr &&
                    (at.GetLeft() < shown.GetLeft() || at.GetRight() > shown.GetRight()))
                    parts.push_back("button " + Text(child->GetLabel()));
                auto* field = dynamic_cast<wxTextCtrl*>(child);
                if (c.whole && field != nullptr &&
                    field->GetSizeFromTextSize(field->GetTextExtent(field->GetValue()).x).x >
                        field->GetSize().x)
                    parts.push_back("value " + Text(field->GetValue()));
            }
            if (tree->GetVirtualSize().x <
                tree->CalcUnscrolledPosition(row->GetPosition()).x + row->GetSize().x)
                parts.push_back("row past the scrolled area");
            return parts;
        };
        // Once the column has its width and the row is fitted to it.
        auto settled = [&]()
        {
            return frame->GetSize() == c.window &&
                   (c.column == First ||
                    std::abs(manager.GetPane("filesbook").window->GetSize().x - wanted) <= 2) &&
                   unseen().empty();
        };
        Pump(settled, 10);
        EXPECT_EQ(unseen(), std::vector<std::string>{})
            << "page " << tree->GetClientSize().x << " wide, row " << row->GetSize().x;
        for (int field = 1; field <= 4; field++)
            EXPECT_EQ(Text(row->GetText(field)->GetValue()), "0.501961") << field;
    }
    manager.SetWantedLeftWidth(first);
}

TEST_F(MainWindow, EveryPageKeepsItsControlsReachableNarrowAndWide)
{
    WriteObject("e1", Param("caption", "TEXT", Val({"first"})));
    WriteObject("zelvanapioscin");
    WriteObject("zelvanapioscout");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    zeZobDescriptors zobs = frame->GetZobDescriptors();
    for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
        if (std::string(static_cast<char*>(zobs[i].m_ZobDefinition.GetLabelName())) == "e1")
            frame->OpenZob(zobs[i]);
    zeFilesbook* book = frame->GetFilesbook();
    zeConductorChildFrame* objectPage = nullptr;
    for (size_t i = 0; i < book->GetPageCount() && objectPage == nullptr; i++)
        objectPage = book->GetObjectPage(i);
    ASSERT_NE(objectPage, nullptr);

    wxAuiNotebook* inspector = frame->GetInspectorNotebook();
    // The font page the inspector does not show yet, laid out as it would be.
    inspector->AddPage(new zeFontPanel(inspector, wxID_ANY), "font panel");
    std::vector<std::pair<const char*, wxWindow*>> pages;
    for (size_t i = 0; i < inspector->GetPageCount(); i++)
        pages.emplace_back("inspector", inspector->GetPage(i));
    pages.emplace_back("filesbook", objectPage);

    // The panes float in windows of the sizes the user gives them.
    zeDockManager& manager = frame->GetAuiManager();
    auto inPane = [&](const char* name, const wxSize& size)
    {
        manager.GetPane(name).Float().FloatingSize(size);
        manager.Update();
        wxWindow* notebook = manager.GetPane(name).window;
        Pump([&]() { return notebook->GetSize().GetWidth() <= size.GetWidth(); }, 5);
        return dynamic_cast<wxAuiNotebook*>(notebook);
    };
    // Nor does the toolkit complain of a control given less room than it
    // needs (a scroll bar squeezed below its arrows).
    int criticals = GtkCriticals();
    for (const wxSize& size :
         {wxSize(320, 260), wxSize(400, 300), wxSize(640, 480), wxSize(320, 150)})
        for (auto [pane, page] : pages)
        {
            wxAuiNotebook* notebook = inPane(pane, size);
            ASSERT_NE(notebook, nullptr);
            notebook->SetSelection(notebook->GetPageIndex(page));
            Pump([&]() { return page->IsShownOnScreen(); }, 5);
            // The toolkit lays the page out again as its scroll bars come
            // and go: the checks below hold once that has settled.
            Pump(
                [&]()
                {
                    return CutOffControls(page).empty() && CrowdedControls(page).empty() &&
                           UnreachableControls(page).empty() && FieldsPastTheSide(page).empty();
                },
                5);
            const std::string at = Text(notebook->GetPageText(notebook->GetPageIndex(page))) +
                                   " at " + std::to_string(page->GetSize().GetWidth()) + "x" +
                                   std::to_string(page->GetSize().GetHeight());
            EXPECT_LE(page->GetSize().GetWidth(), size.GetWidth()) << at;
            EXPECT_EQ(CutOffControls(page), std::vector<std::string>{}) << at;
            EXPECT_EQ(CrowdedControls(page), std::vector<std::string>{}) << at;
            EXPECT_EQ(UnreachableControls(page), std::vector<std::string>{}) << at;
            EXPECT_EQ(FieldsPastTheSide(page), std::vector<std::string>{}) << at;
            EXPECT_EQ(GtkCriticals(), criticals) << at;
            criticals = GtkCriticals();
            // The script page's browse button shows beside its field
            // without scrolling.
            if (wxWindow* browse = wxWindow::FindWindowByName("ID_BROWSESCRIPT", page))
            {
                EXPECT_TRUE(wxRect(page->GetClientSize()).Contains(browse->GetRect()))
                    << at << ": browse button ends at " << browse->GetRect().GetRight();
            }
        }
}

TEST_F(MainWindow, ExamplesListTheSampleProjectsOfTheSamplesFolder)
{
    const fs::path tree = dir.path() / "tree";
    const fs::path samples = tree / "data" / "samples";
    fs::create_directories(tree / "bin" / "zelvanconductor");
    for (const char* name : {"alpha/alpha.zel", "beta/beta.zel", "beta/second.zel",
                             "beta/upper.ZEL", "loose.zel", "gamma/deep/deep.zel"})
    {
        fs::create_directories((samples / name).parent_path());
        WriteFile((samples / name).string(), "x");
    }
    const wxString before = wxGetCwd();
    wxSetWorkingDirectory((tree / "bin" / "zelvanconductor").string());
    zeConductorFrame* other = new zeConductorFrame("samples");
    wxSetWorkingDirectory(before);

    wxMenuItem* examples = nullptr;
    wxMenu* file = other->GetMenuBar()->GetMenu(0);
    for (size_t i = 0; i < file->GetMenuItemCount(); i++)
        if (file->FindItemByPosition(i)->GetItemLabelText() == "Examples")
            examples = file->FindItemByPosition(i);
    ASSERT_NE(examples, nullptr);
    EXPECT_EQ(examples->GetHelp(), "Zelvan sample projects");
    // In the listing's order, ids from 10009 on.
    std::vector<std::string> items;
    int id = ZE_ID_SAMPLE_FIRST;
    for (wxMenuItem* item : examples->GetSubMenu()->GetMenuItems())
    {
        EXPECT_EQ(item->GetId(), id++);
        items.push_back(std::string(item->GetItemLabel().utf8_str().data()) + " " +
                        item->GetHelp().utf8_str().data());
    }
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"alpha alpha", "beta beta", "beta second"}));
    // The start page links to the same projects, by their full paths.
    ASSERT_EQ(other->AddStartPage(), 1);
    const std::string folder = fs::canonical(samples).string();
    EXPECT_EQ(HtmlLinks(other->GetStartFrame()->GetHtmlWindow()),
              (std::vector<std::string>{"ZE_CMD_" + folder + "/alpha/alpha.zel",
                                        "ZE_CMD_" + folder + "/beta/beta.zel",
                                        "ZE_CMD_" + folder + "/beta/second.zel"}));
    EXPECT_TRUE(prompts.asked.empty());
    other->SetNextActionHandler(nullptr);
    other->Destroy();
    Pump([&]() { return wxTopLevelWindows.GetCount() == 1; }, 10);
}

// The start page at start-up: its view fills the page under the tab row,
// its text fits the narrow column, and the screen shows it.
TEST_F(MainWindow, TheStartPageShowsItsWelcomeInTheColumnsWidth)
{
    ASSERT_EQ(frame->AddStartPage(), 1);
    zeConductorStartFrame* start = frame->GetStartFrame();
    wxHtmlWindow* view = start->GetHtmlWindow();
    ASSERT_TRUE(Pump([&]() { return view->IsShownOnScreen() && view->GetClientSize().x > 0; }));
    EXPECT_EQ(frame->GetFilesbook()->GetPage(frame->GetFilesbook()->GetSelection()), start);
    EXPECT_EQ(view->GetRect(), wxRect(start->GetClientSize()));
    EXPECT_LE(start->GetScreenRect().GetBottom(),
              frame->GetFilesbook()->GetScreenRect().GetBottom());
    ASSERT_NE(view->GetInternalRepresentation(), nullptr);
    EXPECT_LE(view->GetInternalRepresentation()->GetWidth(), view->GetClientSize().x);
    EXPECT_NE(Text(view->ToText()).find("Welcome to Zelvan Conductor"), std::string::npos);
    // Text on the page's background: a good share of the pixels differ
    // from the corner's.
    size_t inked = 0;
    Pump(
        [&]()
        {
            const std::vector<uint32_t> shown = ShownColours(start);
            inked = shown.empty()
                        ? 0
                        : static_cast<size_t>(std::count_if(shown.begin(), shown.end(),
                                                            [&](uint32_t c)
                                                            { return c != shown.front(); }));
            return inked > 500;
        },
        20);
    EXPECT_GT(inked, 500u);
}

TEST_F(MainWindow, TheCanvasAsksForTheViewOnItsFirstPaintAndOnResizes)
{
    ViewRecorder recorder;
    zeGLCanvas* canvas = frame->GetPreviewWindow()->m_pGLCanvas;
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetContext(), frame->GetGLContext());
    // The window's layout settles first (the preview takes its pane's
    // height).
    Pump([]() { return false; }, 0.3);
    const wxSize first = canvas->GetClientSize();
    canvas->Init(&recorder);
    canvas->Refresh();
    EXPECT_TRUE(Pump([&]() { return canvas->IsInitialised(); }));
    EXPECT_EQ(recorder.views,
              (std::vector<std::string>{std::to_string(first.x) + "x" + std::to_string(first.y)}));
    canvas->Refresh();
    Pump([]() { return false; }, 0.3);
    EXPECT_EQ(recorder.views.size(), 1u);
    canvas->SetSize(320, 200);
    EXPECT_TRUE(Pump([&]() { return recorder.views.size() >= 2; }));
    EXPECT_EQ(recorder.views.back(), "320x200");
    canvas->Reset();
    canvas->Refresh();
    EXPECT_TRUE(Pump([&]() { return canvas->IsInitialised(); }));
    canvas->Finalize();
    const size_t seen = recorder.views.size();
    canvas->Refresh();
    Pump([]() { return false; }, 0.3);
    EXPECT_EQ(recorder.views.size(), seen);
    canvas->SetSize(400, 300);
    canvas->Init(frame);
}

// The preview's canvas takes the largest place of the output's proportion
// in its panel above the row of buttons, and the buttons keep to the row's
// ends; the
// project's frame covers the canvas to its corners, and before any project
// and after it closed the canvas shows black, not what the window held.
TEST_F(MainWindow, ThePreviewCanvasKeepsItsPlaceAndShowsNoLeftoverPicture)
{
    zePreviewWindow* panel = frame->GetPreviewWindow();
    zeGLCanvas* canvas = panel->m_pGLCanvas;
    auto corners = [&](uint32_t colour)
    {
        const wxSize size = canvas->GetClientSize();
        for (const wxPoint at : {wxPoint(1, 1), wxPoint(size.x - 2, 1), wxPoint(1, size.y - 2),
                                 wxPoint(size.x - 2, size.y - 2), wxPoint(size.x / 2, size.y / 2)})
            if (ShownColour(canvas, at.x, at.y) != colour)
                return false;
        return true;
    };
    // Black to every corner, once the window has shown a fresh frame.
    auto black = [&]()
    {
        return Pump(
            [&]()
            {
                frame->Raise();
                canvas->Refresh();
                return corners(0x000000u);
            });
    };
    EXPECT_TRUE(black()) << std::hex << ShownColour(canvas);

    WriteObject("green", Param("fill", "TEXT", Val({"0 1 0"})));
    lists["effect"] = {{"consoletesteffect", "green", "green", "0", "1"}};
    params["outputresolution"] = {{"800", "450"}};
    WriteProject();
    ASSERT_TRUE(Open());
    frame->Move(0, 0);
    frame->SetClientSize(1100, 800);
    zeDockManager& manager = frame->GetAuiManager();
    manager.MaximizePane(manager.GetPane("preview"));
    manager.Update();
    EXPECT_TRUE(Pump([&]() { return panel->GetClientSize().x > 500; }));
    const wxSize room = panel->GetClientSize();
    // The canvas: the largest place of the output's 800:450 above the row,
    // centred.
    const wxSize area(room.x, room.y - 36);
    auto placed = [&]()
    {
        const wxRect r = canvas->GetRect();
        const bool fills = r.width == area.x || r.height == area.y;
        return fills && r.width <= area.x && r.height <= area.y &&
               std::abs(r.width * 450 - r.height * 800) <= 800 &&
               std::abs(r.x - (area.x - r.width) / 2) <= 1 &&
               std::abs(r.y - (area.y - r.height) / 2) <= 1;
    };
    EXPECT_TRUE(Pump(placed)) << room.x << "x" << room.y << " " << canvas->GetRect().x << ","
                              << canvas->GetRect().y << " " << canvas->GetSize().x << "x"
                              << canvas->GetSize().y;
    int rowEnd = 0;
    for (wxWindow* child : panel->GetChildren())
    {
        if (child != canvas)
        {
            EXPECT_EQ(child->GetPosition().y, room.y - 36) << child->GetName();
            rowEnd = std::max(rowEnd, child->GetRect().GetRight() + 1);
        }
    }
    // The first layout's row ended 25 pixels before the panel's side.
    EXPECT_EQ(rowEnd, room.x - 25);
    EXPECT_TRUE(Pump(
        [&]()
        {
            frame->Raise();
            return corners(0x00ff00u);
        }))
        << std::hex << ShownColour(canvas, 1, 1) << " " << ShownColour(canvas);
    ASSERT_TRUE(canvas->MakeCurrent());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The closed project's last frame does not stay on show.
    prompts.answers = {wxNO};
    Send(frame, ZE_ID_CLOSE_PROJECT);
    ASSERT_EQ(frame->GetProject().m_State, ZE_PROJECT_CLOSED);
    EXPECT_TRUE(black()) << std::hex << ShownColour(canvas);
    manager.RestoreMaximizedPane();
    manager.Update();
}

// The show runs on while the message box of a save from the menu is up: a
// colour changed under the box reaches the preview within the box's time.
TEST_F(MainWindow, TheOutputMovesWhileASavesMessageBoxIsUp)
{
    WriteObject("green", Param("fill", "TEXT", Val({"0 1 0"})));
    lists["effect"] = {{"consoletesteffect", "green", "green", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    zeGLCanvas* canvas = frame->GetPreviewWindow()->m_pGLCanvas;
    ASSERT_TRUE(Pump(
        [&]()
        {
            frame->Raise();
            return ShownColour(canvas) == 0x00ff00u;
        }))
        << std::hex << ShownColour(canvas);
    zeZelvanObject* effect =
        console->GetObjectByIdx(Labelled(frame, "green").m_ZobDefinition.GetZelvanId());
    ASSERT_NE(effect, nullptr);
    std::string asked;
    uint32_t underTheBox = 0x00ff00u;
    zeSetConductorPromptAnswerer(
        [&](const wxString& text, const wxString& caption, long)
        {
            asked = Text(caption + ": " + text);
            effect->GetConfig().GetValue("fill", 0).GetSubValue(0).SetText("1 0 0");
            Pump(
                [&]()
                {
                    frame->Raise();
                    underTheBox = ShownColour(canvas);
                    return underTheBox != 0x00ff00u;
                },
                10);
            return static_cast<int>(wxOK);
        });
    Send(frame, ZE_ID_SAVE_PROJECT);
    EXPECT_EQ(asked, "Message: Project saved succesfully.");
    EXPECT_EQ(underTheBox, 0xff0000u) << std::hex << underTheBox;
}

TEST_F(MainWindow, TheOutputWindowSharesTheContextAndComesBackToThePanel)
{
    ASSERT_TRUE(Open());
    console->Pause();
    zeGLCanvas* preview = frame->GetPreviewWindow()->m_pGLCanvas;
    EXPECT_EQ(frame->ExternalOutput(), ZE_CONDUCTOR_STATUS_OK);
    zePreviewFrame* output = frame->GetPreviewFrame();
    ASSERT_NE(output, nullptr);
    ASSERT_NE(output->m_pGLCanvas, nullptr);
    EXPECT_EQ(output->m_pGLCanvas->GetContext(), preview->GetContext());
    EXPECT_EQ(frame->GetCanvas(), output->m_pGLCanvas);
    EXPECT_TRUE(Pump([&]() { return output->m_pGLCanvas->IsInitialised(); }));

    // A frame shown in the output window and mirrored into the preview.
    frame->ViewSwapBuffers();
    frame->ViewSwapBuffers();
    EXPECT_TRUE(output->m_pGLCanvas->IsInitialised());

    // Back into the panel: the window hides and stays for next time.
    EXPECT_EQ(frame->ExternalOutput(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_FALSE(output->IsShown());
    EXPECT_EQ(frame->GetCanvas(), preview);
    EXPECT_TRUE(output->m_pGLCanvas->IsFinalized());
    EXPECT_EQ(frame->ExternalOutput(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(frame->GetPreviewFrame(), output);
    EXPECT_TRUE(output->IsShown());
    frame->ExternalOutput();
}

TEST_F(MainWindow, TheMirrorShowsTheOutputWindowsFrameInThePreview)
{
    // The output window draws at its own size, whatever the project's.
    params["outputresolution"] = {{"800", "600"}};
    params["renderresolution"] = {{"800", "600"}};
    WriteProject();
    ASSERT_TRUE(Open());
    console->Pause();
    zeGLCanvas* preview = frame->GetPreviewWindow()->m_pGLCanvas;
    ASSERT_EQ(frame->ExternalOutput(), ZE_CONDUCTOR_STATUS_OK);
    zeGLCanvas* output = frame->GetPreviewFrame()->m_pGLCanvas;
    ASSERT_TRUE(Pump([&]() { return output->IsInitialised() && output->IsShownOnScreen(); }));
    // A wide output window: its canvas covers its client area, and the
    // preview shows its frame whole in its shape, black above and below.
    // After the resize the canvas asks for the view again and shows frames.
    // (Below the preview, which must not be covered.)
    frame->GetPreviewFrame()->SetClientSize(640, 180);
    frame->GetPreviewFrame()->Move(0, 600);
    EXPECT_TRUE(Pump(
        [&]()
        {
            return output->GetClientSize() == wxSize(640, 180) &&
                   output->GetRect() ==
                       wxRect(wxPoint(0, 0), frame->GetPreviewFrame()->GetClientSize()) &&
                   output->IsInitialised();
        }));
    zeRenderManager* render = console->GetResourceMan()->GetRenderMan();
    ASSERT_NE(render, nullptr);
    EXPECT_TRUE(
        Pump([&]() { return render->ScreenWidth() == 640 && render->ScreenHeight() == 180; }));
    EXPECT_EQ(render->RenderWidth(), 640);
    EXPECT_EQ(render->RenderHeight(), 180);
    const wxSize previewSize = preview->GetClientSize();
    const wxRect inside = zeGLCanvas::FitFrame(640, 180, previewSize.x, previewSize.y);
    ASSERT_GT(inside.y, 4);
    for (const uint32_t colour : {0x00ff00u, 0xff0000u})
    {
        // A frame of one colour drawn in the output window, then shown. Test
        // programs running beside this one share the X server and may cover
        // the windows, whose covered pixels are then lost: the windows are
        // raised and the frame shown again until both show it.
        auto shown = [&]()
        {
            frame->Raise();
            frame->GetPreviewFrame()->Raise();
            if (!output->MakeCurrent())
                return false;
            glViewport(0, 0, output->GetClientSize().x, output->GetClientSize().y);
            glClearColor(static_cast<float>(colour >> 16) / 255.0f,
                         static_cast<float>((colour >> 8) & 0xff) / 255.0f,
                         static_cast<float>(colour & 0xff) / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            frame->ViewSwapBuffers();
            return ShownColour(output) == colour && ShownColour(preview) == colour &&
                   ShownColour(preview, inside.x + 1, inside.y + 1) == colour &&
                   ShownColour(preview, inside.GetRight() - 1, inside.GetBottom() - 1) == colour &&
                   ShownColour(preview, previewSize.x / 2, 1) == 0 &&
                   ShownColour(preview, previewSize.x / 2, previewSize.y - 2) == 0;
        };
        EXPECT_TRUE(Pump(shown)) << std::hex << ShownColour(output) << " " << ShownColour(preview)
                                 << " " << ShownColour(preview, previewSize.x / 2, 1);
    }
    frame->ExternalOutput();
}

// Every key a menu item names, and every key the start page and the project
// tree's menu name, does what it says when the user presses it (real key
// events through the X server, the project tree holding the focus).
TEST_F(MainWindow, EveryShortcutThatIsShownDoesWhatItSays)
{
    WriteObject("e1");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    ASSERT_EQ(frame->AddStartPage(), 1);
    zeProjectTreeCtrl* tree = frame->GetExplorerNotebook()->GetProjectTree();
    wxUIActionSimulator user;
    // The pointer over the window (the X server gives the keys to the window
    // under it) and the focus in the tree.
    auto focusTree = [&]()
    {
        frame->Raise();
        tree->SetFocus();
        user.MouseMove(tree->GetScreenRect().GetPosition() + wxPoint(20, 20));
        return Pump([&]() { return wxWindow::FindFocus() == tree; }, 10);
    };
    ASSERT_TRUE(focusTree());
    auto press = [&](const wxAcceleratorEntry& key)
    {
        int code = key.GetKeyCode();
        if (code >= 'A' && code <= 'Z')
            code = code - 'A' + 'a';
        const int flags = key.GetFlags();
        user.Char(code, ((flags & wxACCEL_ALT) != 0 ? wxMOD_ALT : 0) |
                            ((flags & wxACCEL_CTRL) != 0 ? wxMOD_CONTROL : 0) |
                            ((flags & wxACCEL_SHIFT) != 0 ? wxMOD_SHIFT : 0));
    };

    // The menus: each item's key sends its command (caught before it runs,
    // while catching).
    std::vector<int> sent;
    bool catching = true;
    std::vector<std::pair<int, wxAcceleratorEntry>> keys;
    wxMenuBar* bar = frame->GetMenuBar();
    for (size_t m = 0; m < bar->GetMenuCount(); m++)
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
            if (std::unique_ptr<wxAcceleratorEntry> key{item->GetAccel()})
            {
                keys.emplace_back(item->GetId(), *key);
                frame->Bind(
                    wxEVT_MENU,
                    [&](wxCommandEvent& event)
                    {
                        sent.push_back(event.GetId());
                        event.Skip(!catching);
                    },
                    item->GetId());
            }
    ASSERT_GE(keys.size(), 12u);
    for (const auto& [id, key] : keys)
    {
        SCOPED_TRACE(Text(key.ToString()));
        sent.clear();
        press(key);
        EXPECT_TRUE(Pump([&]() { return !sent.empty(); }, 10));
        EXPECT_EQ(sent, std::vector<int>{id});
        ASSERT_TRUE(focusTree());
    }
    catching = false;

    // The start page's keys open the dialogs it promises.
    const std::string page = Text(frame->GetStartFrame()->GetHtmlWindow()->ToText());
    EXPECT_NE(page.find("Open Project (Ctrl-O)"), std::string::npos) << page;
    EXPECT_NE(page.find("New Project (Alt-N)"), std::string::npos) << page;
    sent.clear();
    wxAcceleratorEntry open;
    ASSERT_TRUE(open.FromString("Ctrl-O"));
    wxTEST_DIALOG(
        {
            press(open);
            Pump([&]() { return !sent.empty(); }, 10);
        },
        wxExpectModal<wxFileDialog>("", wxID_CANCEL));
    ASSERT_TRUE(focusTree());
    wxAcceleratorEntry make;
    ASSERT_TRUE(make.FromString("Alt-N"));
    sent.clear();
    wxTEST_DIALOG(
        {
            press(make);
            Pump([&]() { return !sent.empty(); }, 10);
        },
        Answered<zeNewProject>([](zeNewProject* dialog)
                               { Click(dialog, "ID_NEWPROJECT_CANCEL"); }));

    // The tree's menu: its keys act on the selected object.
    ASSERT_TRUE(focusTree());
    std::vector<int> chosen;
    for (int id : {zeProjectTreeCtrl::ID_EDIT_ZOB, zeProjectTreeCtrl::ID_DUPLICATE_ZOB,
                   zeProjectTreeCtrl::ID_MOVE_UP_ZOB, zeProjectTreeCtrl::ID_MOVE_DOWN_ZOB,
                   zeProjectTreeCtrl::ID_ADD_CHILD_ZOB, zeProjectTreeCtrl::ID_DELETE_ZOB})
        tree->Bind(
            wxEVT_MENU, [&](wxCommandEvent& event) { chosen.push_back(event.GetId()); }, id);
    tree->SelectItem(tree->FindZob(Labelled(frame, "e1")));
    for (wxMenuItem* item : tree->GetPopMenu()->GetMenuItems())
    {
        std::unique_ptr<wxAcceleratorEntry> key{item->GetAccel()};
        ASSERT_NE(key, nullptr) << Text(item->GetItemLabel());
        SCOPED_TRACE(Text(key->ToString()));
        chosen.clear();
        if (item->GetId() == zeProjectTreeCtrl::ID_OPEN_ZOB)
        {
            // Enter opens the object's page, as the menu's entry does.
            press(*key);
            EXPECT_TRUE(Pump([&]() { return ObjectPages(frame) == 1; }, 10));
            ASSERT_TRUE(focusTree());
            continue;
        }
        press(*key);
        EXPECT_TRUE(Pump([&]() { return !chosen.empty(); }, 10));
        EXPECT_EQ(chosen, std::vector<int>{item->GetId()});
    }
}

TEST_F(MainWindow, CloseProjectAsksAndASaveThatFailsKeepsTheProjectOpen)
{
    ASSERT_TRUE(Open());
    prompts.answers = {wxCANCEL};
    Send(frame, ZE_ID_CLOSE_PROJECT);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0],
              "Please confirm: Save project before close \"" + data + "/project.zel\" ?");
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPEN);

    // The project's folder is gone: saving fails and the project stays.
    const fs::path moved = dir.path() / "moved";
    fs::rename(data, moved);
    prompts.answers = {wxYES, wxOK};
    Send(frame, ZE_ID_CLOSE_PROJECT);
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPEN);
    EXPECT_NE(Errors().find("the project was not saved: it stays open"), std::string::npos);
    fs::rename(moved, data);

    prompts.answers = {wxNO};
    Send(frame, ZE_ID_CLOSE_PROJECT);
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_CLOSED);
    // The closed project is named neither in the title nor in the explorer.
    EXPECT_EQ(frame->GetTitle(), wxString("Zelvan Conductor 0.9.1.0"));
    EXPECT_EQ(frame->GetAuiManager().GetPane("explorer").caption, "EXPLORER");
}

TEST_F(MainWindow, AnObjectPageWhoseSaveFailedStaysOpen)
{
    WriteObject("e1");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    ASSERT_EQ(frame->OpenZob(Labelled(frame, "e1")), 16);
    ASSERT_EQ(ObjectPages(frame), 1u);
    ASSERT_TRUE(EditRow(ObjectPageOf(frame, "e1"), "alpha", 1, "0.3"));

    // The project's folder is gone: Yes in "Save before close" saves
    // nothing, and the page stays with what the user edited.
    const fs::path moved = dir.path() / "moved";
    fs::rename(data, moved);
    prompts.asked.clear();
    prompts.answers = {wxYES, wxOK};
    Send(frame, ZE_ID_CLOSE_ZOB);
    EXPECT_EQ(ObjectPages(frame), 1u);
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1], "Error!: \"e1\"Object Not Saved!!");
    EXPECT_NE(Errors().find("e1 was not saved: its page stays open"), std::string::npos);
    // Closing the project stops at the page as well.
    prompts.answers = {wxNO, wxYES, wxOK};
    Send(frame, ZE_ID_CLOSE_PROJECT);
    EXPECT_EQ(ObjectPages(frame), 1u);
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPEN);
    fs::rename(moved, data);

    prompts.answers = {wxYES, wxOK};
    Send(frame, ZE_ID_CLOSE_ZOB);
    Pump([this]() { return ObjectPages(frame) == 0; }, 10);
    EXPECT_EQ(ObjectPages(frame), 0u);
}

TEST_F(MainWindow, ObjectsAddedMovedOrDeletedAskToSaveBeforeTheProjectGoes)
{
    WriteObject("e1");
    WriteObject("e2");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"},
                       {"consoletesteffect", "e2", "e2", "0", "1"}};
    WriteProject();
    const std::string question =
        "Please confirm: Save project before close \"" + data + "/project.zel\" ?";
    const auto openAgain = [this]()
    {
        wxCommandEvent open(wxEVT_MENU, ZE_ID_OPEN_PROJECT);
        open.SetString(wxString::FromUTF8((data + "/project.zel").c_str()));
        frame->GetEventHandler()->ProcessEvent(open);
    };
    // The project's effects in their order.
    const auto effects = [this]()
    {
        std::vector<std::string> labels;
        zeZobDescriptors zobs = frame->GetZobDescriptors();
        for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
            if (zobs[i].m_ZobDefinition.GetName() == "consoletesteffect")
                labels.push_back(static_cast<const char*>(zobs[i].m_ZobDefinition.GetLabelName()));
        return labels;
    };
    const zeZobDefinition spark = Spark();

    struct Change
    {
        const char* what;
        std::function<int()> make;
    };
    const Change changes[] = {
        {"added", [&]() { return frame->NewZob(zeZobDescriptor(Project(), spark)); }},
        {"moved", [&]() { return frame->MoveZob(Labelled(frame, "e2"), 0); }},
        {"deleted", [&]() { return frame->DeleteZob(Labelled(frame, "e1")); }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        ASSERT_TRUE(Open());
        // Nothing changed: nothing is asked.
        prompts.asked.clear();
        openAgain();
        EXPECT_TRUE(prompts.asked.empty());
        ASSERT_EQ(change.make(), ZE_CONDUCTOR_STATUS_OK);
        const std::vector<std::string> changed = effects();

        // Cancel keeps the project as it is, whether another project is
        // opened or the window is closed.
        prompts.asked.clear();
        prompts.answers = {wxCANCEL};
        openAgain();
        EXPECT_EQ(prompts.asked, std::vector<std::string>{question});
        prompts.answers = {wxYES, wxCANCEL};
        EXPECT_FALSE(frame->Close(false));
        ASSERT_EQ(prompts.asked.size(), 3u);
        EXPECT_EQ(prompts.asked[2], question);
        EXPECT_EQ(effects(), changed);
        EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPEN);

        // Yes saves, and the project opened again is the changed one.
        prompts.asked.clear();
        prompts.answers = {wxYES, wxOK};
        openAgain();
        EXPECT_EQ(prompts.asked,
                  (std::vector<std::string>{question, "Message: Project saved succesfully."}));
        EXPECT_EQ(effects(), changed);
        EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPEN);
    }
}

// Save Object, Modify properties > OK and "Save before close" > Yes write
// the object's own file only: an object added and not saved stays out of the
// project file until the project's own question, whose No keeps the file as
// it was.
TEST_F(MainWindow, SavingAnObjectLeavesTheProjectFileAsItWas)
{
    WriteObject("e1");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    ASSERT_EQ(frame->OpenZob(Labelled(frame, "e1")), 16);
    const zeZobDefinition spark = Spark();
    ASSERT_EQ(frame->NewZob(zeZobDescriptor(Project(), spark)), ZE_CONDUCTOR_STATUS_OK);
    const std::string zel = ReadFile(project);

    const struct
    {
        const char* way;
        std::function<void()> save;
    } ways[] = {
        {"Save Object", [&]() { Send(frame, ZE_ID_SAVE_ZOB); }},
        {"Save before close",
         [&]()
         {
             // The question comes for an edit no save has written.
             ASSERT_TRUE(EditRow(ObjectPageOf(frame, "e1"), "alpha", 1, "0.3"));
             prompts.answers = {wxYES, wxOK};
             Send(frame, ZE_ID_CLOSE_ZOB);
             EXPECT_TRUE(Pump([this]() { return ObjectPages(frame) == 0; }, 10));
         }},
        {"Modify properties",
         [&]()
         {
             wxTEST_DIALOG(
                 frame->EditZob(Labelled(frame, "e1")),
                 Answered<zeNewEffectDialog>(
                     [](zeNewEffectDialog* dialog)
                     {
                         Control<wxTextCtrl>(dialog, "ID_LABELNAMECTRL")->SetValue("lead");
                         Click(dialog, "ID_OKBUTTON");
                     }));
         }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.way);
        fs::remove(data + "/e1.cfg");
        prompts.asked.clear();
        way.save();
        EXPECT_TRUE(fs::exists(data + "/e1.cfg")) << Errors();
        EXPECT_EQ(ReadFile(project), zel);
        EXPECT_TRUE(console->IsProjectChanged());
    }
    // The new label waits in the project's entry like the added object.
    EXPECT_EQ(Labels(frame), (std::vector<std::string>{"lead", "spark"}));

    prompts.asked.clear();
    prompts.answers = {wxNO};
    Send(frame, ZE_ID_CLOSE_PROJECT);
    EXPECT_EQ(prompts.asked,
              std::vector<std::string>{"Please confirm: Save project before close \"" + data +
                                       "/project.zel\" ?"});
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_CLOSED);
    EXPECT_EQ(ReadFile(project), zel);
}

#ifdef ZE_TEST_RUN_DIR
// A new project has the header of the default project, whether it is the
// first thing the editor does or another project was open before.
TEST_F(MainWindow, NewProjectsHaveTheDefaultProjectsHeader)
{
    // The first three lines: declaration, version, definition.
    const auto header = [](const std::string& path)
    {
        std::istringstream in(ReadFile(path));
        std::string lines, line;
        for (int i = 0; i < 3 && std::getline(in, line); i++)
            lines += line + "\n";
        return lines;
    };
    const std::string expected = header(std::string(ZE_TEST_RUN_DIR) + "/data/console.zel");
    ASSERT_NE(expected.find("<DEFINITION"), std::string::npos) << expected;

    const auto make = [this](const char* name)
    {
        zeProjectDescriptor made;
        made.Set((data + "/").c_str(), name);
        EXPECT_EQ(frame->NewProject(made), ZE_CONDUCTOR_STATUS_OK) << Errors();
        return data + "/" + name;
    };
    EXPECT_EQ(header(make("first.zel")), expected);

    // Another project, of an older version and another name, was open.
    std::string other = ReadFile(project);
    const std::string from = "majorversion=\"2\" minorversion=\"7\">"
                             "<DEFINITION name=\"console\"";
    ASSERT_NE(other.find(from), std::string::npos) << other;
    other.replace(other.find(from), from.size(),
                  "majorversion=\"1\" minorversion=\"3\"><DEFINITION name=\"show\"");
    WriteFile(project, other);
    ASSERT_TRUE(Open());
    ASSERT_EQ(frame->CloseProject(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(header(make("second.zel")), expected);
}
#endif

TEST_F(MainWindow, StartPageCommandClosesTheOpenProjectFirst)
{
    WriteObject("e1");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    const wxString title = frame->GetTitle();
    ASSERT_EQ(frame->OpenZob(Labelled(frame, "e1")), 16);
    // An edit the page holds unsaved: closing the page asks.
    ASSERT_TRUE(EditRow(ObjectPageOf(frame, "e1"), "alpha", 1, "0.3"));
    wxCommandEvent open(wxEVT_ZE_START_COMMAND, wxID_ANY);

    // Another project named by a link: its page's Cancel keeps the project,
    // its page and its title.
    fs::copy_file(data + "/project.zel", data + "/other.zel");
    open.SetString(wxString::FromUTF8((data + "/other.zel").c_str()));
    prompts.answers = {wxOK, wxCANCEL};
    frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(frame->GetProject().m_FullPath, zeText0((data + "/project.zel").c_str()));
    EXPECT_EQ(ObjectPages(frame), 1u);
    EXPECT_EQ(frame->GetTitle(), title);

    const int updates = frame->GetProjectUpdates();
    prompts.asked.clear();
    prompts.answers = {wxOK, wxNO};
    open.SetString(wxString::FromUTF8((data + "/project.zel").c_str()));
    frame->GetEventHandler()->ProcessEvent(open);
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0], "Message: " + data + "/project.zel");
    EXPECT_EQ(prompts.asked[1], "Please confirm: Save before close \"e1\" ?");
    // Closed (one notice), then opened (another).
    EXPECT_EQ(frame->GetProjectUpdates(), updates + 2);
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPEN);
    EXPECT_NE(LogText().find("Direct opening.." + data + "/project.zel"), std::string::npos);
}

TEST_F(MainWindow, AnObjectPageWhoseOpeningWasRefusedIsRemoved)
{
    WriteObject("e1");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    frame->AddStartPage();
    zeFilesbook* files = frame->GetFilesbook();
    const size_t pages = files->GetPageCount();

    const zeZobDescriptor e1 = Labelled(frame, "e1");
    ASSERT_EQ(e1.m_ZobDefinition.GetName(), "consoletesteffect");

    // An object the project does not hold: the console refuses it.
    zeZobDescriptor stranger = e1;
    stranger.m_ZobDefinition.SetZelvanId(-1);
    stranger.m_ZobDefinition.SetConfigName("nowhere");
    stranger.m_ZobDefinition.SetLabelName("nowhere");
    EXPECT_EQ(frame->OpenZob(stranger), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(files->GetPageCount(), pages);
    EXPECT_EQ(ObjectPages(frame), 0u);
    EXPECT_NE(Errors().find("Couldn't Open nowhere"), std::string::npos) << Errors();
    // Whatever was queued for the page finds nothing of it.
    Pump([]() { return false; }, 0.3);
    EXPECT_EQ(ObjectPages(frame), 0u);

    // The project's own object gets its page, once.
    EXPECT_EQ(frame->OpenZob(e1), 16);
    EXPECT_EQ(frame->OpenZob(e1), 16);
    EXPECT_EQ(files->GetPageCount(), pages + 1);
    EXPECT_EQ(ObjectPages(frame), 1u);
}

TEST_F(MainWindow, NewProjectMakesAndOpensWhatTheDialogNames)
{
    WriteObject("e1");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    ASSERT_EQ(frame->OpenZob(Labelled(frame, "e1")), 16);
    // An edit the page holds unsaved: closing the page asks.
    ASSERT_TRUE(EditRow(ObjectPageOf(frame, "e1"), "alpha", 1, "0.3"));
    const std::string folder = (dir.path() / "made").string();
    fs::create_directories(folder);

    // Cancel: nothing made, the project and its page stay.
    wxTEST_DIALOG(Send(frame, ZE_ID_NEW_PROJECT), Answered<zeNewProject>(
                                                      [&](zeNewProject* dialog)
                                                      {
                                                          dialog->GetDirCtrl()->SetValue(folder);
                                                          dialog->GetNameCtrl()->SetValue("show");
                                                          Click(dialog, "ID_NEWPROJECT_CANCEL");
                                                      }));
    EXPECT_FALSE(fs::exists(folder + "/show"));
    EXPECT_EQ(frame->GetProject().m_FullPath, zeText0((data + "/project.zel").c_str()));
    EXPECT_EQ(ObjectPages(frame), 1u);

    // OK: the project before closes first, its page asking (Cancel keeps
    // them and makes nothing)...
    prompts.answers = {wxCANCEL};
    wxTEST_DIALOG(Send(frame, ZE_ID_NEW_PROJECT), Answered<zeNewProject>(
                                                      [&](zeNewProject* dialog)
                                                      {
                                                          dialog->GetDirCtrl()->SetValue(folder);
                                                          dialog->GetNameCtrl()->SetValue("show");
                                                          Click(dialog, "ID_NEWPROJECT_OK");
                                                      }));
    EXPECT_EQ(prompts.asked,
              std::vector<std::string>{"Please confirm: Save before close \"e1\" ?"});
    EXPECT_FALSE(fs::exists(folder + "/show/show.zel"));
    EXPECT_EQ(frame->GetProject().m_FullPath, zeText0((data + "/project.zel").c_str()));
    EXPECT_EQ(ObjectPages(frame), 1u);
    // ... then the folder and its project file are made and the project is
    // the open one; the pages of the project before are gone with it.
    prompts.answers = {wxNO};
    wxTEST_DIALOG(Send(frame, ZE_ID_NEW_PROJECT), Answered<zeNewProject>(
                                                      [&](zeNewProject* dialog)
                                                      {
                                                          dialog->GetDirCtrl()->SetValue(folder);
                                                          dialog->GetNameCtrl()->SetValue("show");
                                                          Click(dialog, "ID_NEWPROJECT_OK");
                                                      }));
    EXPECT_TRUE(fs::is_regular_file(folder + "/show/show.zel")) << Errors();
    EXPECT_EQ(frame->GetProject().m_FullPath, zeText0((folder + "/show/show.zel").c_str()));
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPEN);
    EXPECT_EQ(ObjectPages(frame), 0u);
    EXPECT_TRUE(Labels(frame).empty());
}

TEST_F(MainWindow, OpenProjectAndImportOpenWhatTheFileChooserAnswers)
{
    WriteObject("e1");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();

    // Cancel opens nothing.
    wxTEST_DIALOG(Send(frame, ZE_ID_OPEN_PROJECT), wxExpectModal<wxFileDialog>("", wxID_CANCEL));
    EXPECT_NE(frame->GetProject().m_State, ZE_PROJECT_OPEN);
    wxTEST_DIALOG(Send(frame, ZE_ID_OPEN_PROJECT), Choose(data + "/project.zel"));
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPEN) << Errors();
    EXPECT_EQ(frame->GetProject().m_FullPath, zeText0((data + "/project.zel").c_str()));
    EXPECT_EQ(Labels(frame), std::vector<std::string>{"e1"});

    // Import: the chosen file's object joins the project; Cancel adds nothing.
    fs::create_directories(dir.path() / "outside");
    const std::string outside = (dir.path() / "outside" / "glow.cfg").string();
    WriteFile(outside,
              ConfigFile("consoletesteffect",
                         Param("alpha", "ALPHA", "<VAL>" + D("0.3", "FUNCTION") + "</VAL>")));
    wxTEST_DIALOG(Send(frame, ZE_ID_IMPORT_ZOB), wxExpectModal<wxFileDialog>("", wxID_CANCEL));
    EXPECT_EQ(Labels(frame), std::vector<std::string>{"e1"});
    wxTEST_DIALOG(Send(frame, ZE_ID_IMPORT_ZOB), Choose(outside));
    EXPECT_EQ(Labels(frame), (std::vector<std::string>{"e1", "glow"}));
    EXPECT_TRUE(fs::is_regular_file(data + "/glow.cfg"));
}

// Open Project's chooser starts in the data folder, where the samples are,
// and once a project was open in that project's folder, also after it
// closed; not in the program's own folder.
TEST_F(MainWindow, OpenProjectsChooserStartsInTheDataFolderThenInTheLastProjects)
{
    const fs::path shows = dir.path() / "shows" / "first";
    fs::create_directories(shows);
    fs::copy_file(data + "/project.zel", shows / "show.zel");
    auto startsIn = [](const std::string& folder)
    {
        return Answered<wxFileDialog>(
            [folder](wxFileDialog* dialog)
            {
                const wxString wanted = wxString::FromUTF8(folder.c_str());
                EXPECT_TRUE(Pump([&]() { return dialog->GetDirectory() == wanted; }, 20))
                    << Text(dialog->GetDirectory()) << " in place of " << folder;
                dialog->SetReturnCode(wxID_CANCEL);
            });
    };
    wxTEST_DIALOG(Send(frame, ZE_ID_OPEN_PROJECT), startsIn(data));
    zeProjectDescriptor show;
    show.Set((shows.string() + "/").c_str(), "show.zel");
    ASSERT_EQ(frame->OpenProject(show), ZE_CONDUCTOR_STATUS_OK) << Errors();
    wxTEST_DIALOG(Send(frame, ZE_ID_OPEN_PROJECT), startsIn(shows.string()));
    ASSERT_EQ(frame->CloseProject(), ZE_CONDUCTOR_STATUS_OK);
    wxTEST_DIALOG(Send(frame, ZE_ID_OPEN_PROJECT), startsIn(shows.string()));
}

TEST_F(MainWindow, AddEffectAddsTheObjectTheDialogDefines)
{
    ASSERT_TRUE(Open());
    wxTEST_DIALOG(Send(frame, ZE_ID_ADD_EFFECT), Answered<zeNewEffectDialog>(
                                                     [&](zeNewEffectDialog* dialog)
                                                     {
                                                         Define(dialog, "spark");
                                                         Click(dialog, "ID_CANCELBUTTON");
                                                     }));
    EXPECT_TRUE(Labels(frame).empty());
    EXPECT_FALSE(fs::exists(data + "/spark.cfg"));

    wxTEST_DIALOG(Send(frame, ZE_ID_ADD_EFFECT), Answered<zeNewEffectDialog>(
                                                     [&](zeNewEffectDialog* dialog)
                                                     {
                                                         Define(dialog, "spark");
                                                         Click(dialog, "ID_OKBUTTON");
                                                     }));
    EXPECT_EQ(Labels(frame), std::vector<std::string>{"spark"});
    EXPECT_TRUE(fs::is_regular_file(data + "/spark.cfg"));
}

// The dialog opens on the effects, and picking a plug-in proposes a label
// and a configuration name no object and no file of the project has: OK at
// once adds the object, again and again.
TEST_F(MainWindow, PickingAPluginProposesFreeNamesThatOkAddsAtOnce)
{
    WriteObject("e1");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    // Each command opens the tree on its kind alone.
    const std::pair<int, const char*> commands[] = {{ZE_ID_ADD_EFFECT, "effects"},
                                                    {ZE_ID_ADD_IODEVICE, "iodevices"},
                                                    {ZE_ID_ADD_RESOURCE, "resources"}};
    for (const auto& [command, kindName] : commands)
    {
        SCOPED_TRACE(kindName);
        wxTEST_DIALOG(Send(frame, command),
                      Answered<zeNewEffectDialog>(
                          [&](zeNewEffectDialog* dialog)
                          {
                              auto* tree = Control<wxTreeCtrl>(dialog, "ID_TREECTRL");
                              ASSERT_NE(tree, nullptr);
                              std::vector<std::string> open;
                              wxTreeItemIdValue kinds;
                              const wxTreeItemId root = tree->GetRootItem();
                              for (wxTreeItemId kind = tree->GetFirstChild(root, kinds);
                                   kind.IsOk(); kind = tree->GetNextChild(root, kinds))
                                  if (tree->IsExpanded(kind))
                                      open.push_back(Text(tree->GetItemText(kind)));
                              EXPECT_EQ(open, std::vector<std::string>{kindName});
                              Click(dialog, "ID_CANCELBUTTON");
                          }));
    }
    // A configuration file of the second name lies in the folder, unused.
    WriteObject("consoletesteffect2");
    for (const char* expected : {"consoletesteffect", "consoletesteffect3"})
    {
        SCOPED_TRACE(expected);
        wxTEST_DIALOG(
            Send(frame, ZE_ID_ADD_EFFECT),
            Answered<zeNewEffectDialog>(
                [&](zeNewEffectDialog* dialog)
                {
                    auto* tree = Control<wxTreeCtrl>(dialog, "ID_TREECTRL");
                    ASSERT_NE(tree, nullptr);
                    const wxTreeItemId effects = TreeChild(tree, tree->GetRootItem(), "effects");
                    ASSERT_TRUE(effects.IsOk());
                    const wxTreeItemId plugin = TreeChild(tree, effects, "consoletesteffect");
                    ASSERT_TRUE(plugin.IsOk());
                    tree->SelectItem(plugin);
                    EXPECT_EQ(Text(Control<wxTextCtrl>(dialog, "ID_LABELNAMECTRL")), expected);
                    EXPECT_EQ(Text(Control<wxTextCtrl>(dialog, "ID_FILENAMECTRL")), expected);
                    Click(dialog, "ID_OKBUTTON");
                }));
        const std::vector<std::string> labels = Labels(frame);
        EXPECT_NE(std::find(labels.begin(), labels.end(), expected), labels.end());
        EXPECT_TRUE(fs::is_regular_file(data + "/" + expected + ".cfg"));
    }
    EXPECT_EQ(Labels(frame),
              (std::vector<std::string>{"consoletesteffect", "consoletesteffect3", "e1"}));
    EXPECT_EQ(Errors().find("NewZob"), std::string::npos) << Errors();
}

TEST_F(MainWindow, ConfigurationOpensBesideTheWindowWithoutHoldingIt)
{
    Send(frame, ZE_ID_CONFIGURATION);
    zeConfigurationDialog* dialog = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* d = dynamic_cast<zeConfigurationDialog*>(window))
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_EQ(dialog->GetParent(), frame);
    dialog->Destroy();
    Pump([]() { return wxTopLevelWindows.GetCount() == 1; }, 10);
}

TEST_F(MainWindow, EditAndAddChildAskThroughTheNewEffectDialog)
{
    WriteObject("e1");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    const zeZobDescriptor e1 = Labelled(frame, "e1");

    // Edit: the dialog shows the object; Cancel keeps it, OK renames it.
    auto rename = [](const char* button)
    {
        return Answered<zeNewEffectDialog>(
            [button](zeNewEffectDialog* dialog)
            {
                auto* label = Control<wxTextCtrl>(dialog, "ID_LABELNAMECTRL");
                EXPECT_EQ(label->GetValue(), "e1");
                label->SetValue("lead");
                Click(dialog, button);
            });
    };
    int answer = -1;
    wxTEST_DIALOG(answer = frame->EditZob(e1), rename("ID_CANCELBUTTON"));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Labels(frame), std::vector<std::string>{"e1"});
    wxTEST_DIALOG(answer = frame->EditZob(e1), rename("ID_OKBUTTON"));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Labels(frame), std::vector<std::string>{"lead"}) << Errors();

    // Add child: Cancel asks nothing of the console; OK asks it to add the
    // dialog's object under the parent (which only a scene takes).
    const zeZobDescriptor lead = Labelled(frame, "lead");
    const std::string refusal =
        "no scene with the father id " + std::to_string(lead.m_ZobDefinition.GetZelvanId());
    auto child = [](const char* button)
    {
        return Answered<zeNewEffectDialog>(
            [button](zeNewEffectDialog* dialog)
            {
                Define(dialog, "child");
                Click(dialog, button);
            });
    };
    wxTEST_DIALOG(frame->AddChildZob(zeZobDescriptor(), lead), child("ID_CANCELBUTTON"));
    Pump([]() { return false; }, 0.1);
    EXPECT_EQ(Errors().find(refusal), std::string::npos);
    wxTEST_DIALOG(answer = frame->AddChildZob(zeZobDescriptor(), lead), child("ID_OKBUTTON"));
    EXPECT_EQ(answer, ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_TRUE(Pump([&]() { return Errors().find(refusal) != std::string::npos; })) << Errors();
    EXPECT_EQ(Labels(frame), std::vector<std::string>{"lead"});
}

// Object ids follow the objects' places in the project's lists. After a
// move, or the deletion of an object before them, open pages keep showing
// and editing their own objects and take none of the notices of the object
// now at their old place; a page whose object the dialog renames (label and
// file) follows it.
TEST_F(MainWindow, ObjectPagesKeepTheirObjectsWhenObjectsMove)
{
    zeFilesbook* book = frame->GetFilesbook();
    // The page's editor of alpha's value v, as the page shows it.
    const auto shown = [](zeConductorChildFrame* page, int v)
    { return Text(page->GetValueCtrl(0, v)->GetText(1)); };
    const auto stored = [this](const char* label, int v) -> std::string
    {
        zeZelvanObject* object = console->GetObject(Labelled(frame, label));
        return object != nullptr
                   ? static_cast<const char*>(
                         object->GetConfig().GetParam("alpha").GetValue(v).GetSubValue(0).Text())
                   : "no object";
    };
    // Alpha's value v set through the object's descriptor as it is now (as
    // the project tree and the layers hold it).
    const auto edit = [this](const char* label, int v, const char* text)
    {
        zeParameterDescriptors params = frame->GetParameterDescriptors(Labelled(frame, label));
        ASSERT_GT(params.Count(), 0u) << label;
        zeValueDescriptor value(params[0], 0, v);
        value.m_Value = zeValue(text, "FUNCTION");
        EXPECT_EQ(frame->SetValue(value), ZE_CONDUCTOR_STATUS_OK) << label;
    };
    const auto tab = [book](zeConductorChildFrame* page)
    { return Text(book->GetPageText(static_cast<size_t>(book->GetPageIndex(page)))); };
    const auto selected = [book]()
    { return book->GetPage(static_cast<size_t>(book->GetSelection())); };

    struct Change
    {
        const char* what;
        std::function<int()> make;
    };
    const Change changes[] = {
        // e3, e1, e2: e2 now has e3's old id, e1 e2's.
        {"moved", [&]() { return frame->MoveZob(Labelled(frame, "e3"), 0); }},
        // e2, e3: e3 now has e2's old id.
        {"deleted", [&]() { return frame->DeleteZob(Labelled(frame, "e1")); }},
    };
    zeConductorChildFrame* second = nullptr;
    zeConductorChildFrame* third = nullptr;
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        prompts.answers = {wxNO, wxNO, wxNO};
        frame->CloseProject();
        prompts.answers.clear();
        for (const char* label : {"e1", "e2", "e3"})
            WriteObject(label);
        lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"},
                           {"consoletesteffect", "e2", "e2", "0", "1"},
                           {"consoletesteffect", "e3", "e3", "0", "1"}};
        WriteProject();
        ASSERT_TRUE(Open());
        ASSERT_EQ(frame->OpenZob(Labelled(frame, "e2")), 16);
        second = dynamic_cast<zeConductorChildFrame*>(selected());
        ASSERT_EQ(frame->OpenZob(Labelled(frame, "e3")), 16);
        third = dynamic_cast<zeConductorChildFrame*>(selected());
        ASSERT_TRUE(second != nullptr && third != nullptr && second != third);
        ASSERT_EQ(change.make(), ZE_CONDUCTOR_STATUS_OK);

        // Values set from elsewhere show on their own object's page only.
        if (Labelled(frame, "e1").m_ZobDefinition.IsValid())
            edit("e1", 1, "0.1");
        edit("e2", 1, "0.2");
        edit("e3", 1, "0.3");
        EXPECT_EQ(shown(second, 1), "0.2");
        EXPECT_EQ(shown(third, 1), "0.3");
        // Typed in a page, a value reaches the page's object.
        second->GetValueCtrl(0, 2)->GetText(1)->SetValue("0.22");
        third->GetValueCtrl(0, 2)->GetText(1)->SetValue("0.33");
        EXPECT_EQ(stored("e2", 2), "0.22");
        EXPECT_EQ(stored("e3", 2), "0.33");
        EXPECT_EQ(shown(second, 2), "0.22");
        EXPECT_EQ(shown(third, 2), "0.33");
        // Opening an object brings its own page forward, none new.
        EXPECT_EQ(frame->OpenZob(Labelled(frame, "e2")), 16);
        EXPECT_EQ(selected(), second);
        EXPECT_EQ(frame->OpenZob(Labelled(frame, "e3")), 16);
        EXPECT_EQ(selected(), third);
        EXPECT_EQ(ObjectPages(frame), 2u);
        // An object's notice renames no other object's page.
        for (const char* label : {"e1", "e2", "e3"})
            if (Labelled(frame, label).m_ZobDefinition.IsValid())
                frame->SetZob(Labelled(frame, label));
        EXPECT_EQ(tab(second), "e2");
        EXPECT_EQ(tab(third), "e3");
        EXPECT_EQ(std::string(second->GetZob().m_ZobDefinition.GetLabelName()), "e2");
        EXPECT_EQ(std::string(third->GetZob().m_ZobDefinition.GetLabelName()), "e3");
    }

    // Renamed through the dialog, label and file: the page follows, and
    // what is typed in it reaches the object under its new names.
    wxTEST_DIALOG(frame->EditZob(Labelled(frame, "e3")),
                  Answered<zeNewEffectDialog>(
                      [](zeNewEffectDialog* dialog)
                      {
                          Control<wxTextCtrl>(dialog, "ID_LABELNAMECTRL")->SetValue("e3b");
                          Control<wxTextCtrl>(dialog, "ID_FILENAMECTRL")->SetValue("e3b");
                          Click(dialog, "ID_OKBUTTON");
                      }));
    ASSERT_EQ(stored("e3b", 2), "0.33") << Errors();
    EXPECT_EQ(tab(third), "e3b");
    EXPECT_EQ(tab(second), "e2");
    EXPECT_EQ(std::string(third->GetZob().m_ZobDefinition.GetLabelName()), "e3b");
    third->GetValueCtrl(0, 0)->GetText(1)->SetValue("0.4");
    EXPECT_EQ(stored("e3b", 0), "0.4");
    EXPECT_EQ(shown(third, 0), "0.4");
    EXPECT_EQ(stored("e2", 0), "1");
    EXPECT_EQ(shown(second, 0), "1");
    EXPECT_EQ(frame->OpenZob(Labelled(frame, "e3b")), 16);
    EXPECT_EQ(selected(), third);
    EXPECT_EQ(ObjectPages(frame), 2u);
}

namespace
{
// A key pressed or released on a window, as the toolkit reports it.
void Key(wxWindow* window, wxEventType type, int code)
{
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

std::string Str(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

// Waits until the output window's canvas is on the screen: the window has
// been mapped and the toolkit has heard so.
bool OnScreen(zePreviewFrame* output)
{
    return Pump([&]() { return ShownColour(output->m_pGLCanvas) != 0xff000000u; });
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}
} // namespace

// On the test server's one display the output window goes full screen at
// its corner, sized to the project's output, and only that display is asked
// for. (The server has no window manager to stretch a full-screen window.)
TEST_F(MainWindow, OutputFocusOnTheOneDisplayFillsItWithTheOutputWindow)
{
    params["outputresolution"] = {{"640", "360"}};
    WriteProject();
    ASSERT_TRUE(Open());
    console->Pause();
    ASSERT_EQ(wxDisplay::GetCount(), 1u);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    Click(wxWindow::FindWindowByName("ID_BITMAPBUTTONSCREENSHOT", frame->GetPreviewWindow()));
    zePreviewFrame* output = frame->GetPreviewFrame();
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(output->IsShown());
    EXPECT_TRUE(output->IsFullScreen());
    EXPECT_EQ(frame->GetCurrentGLCanvas(), output->m_pGLCanvas);
    EXPECT_TRUE(Pump(
        [&]()
        {
            return output->GetScreenPosition() == screen.GetTopLeft() &&
                   output->GetClientSize() == wxSize(640, 360);
        }))
        << Str(output->GetScreenRect()) << " on " << Str(screen);
    const std::string log = LogText();
    EXPECT_EQ(Count(log, " area: "), 1u) << log;
    EXPECT_EQ(Count(log, " area: " + Str(screen)), 1u) << log;
    EXPECT_NE(log.find("FocusOutput: Moved to: left: 0 top:0"), std::string::npos) << log;
    frame->ExternalOutput();
}

// Full screen from the preview's button: the output window is made and goes
// full screen. Its close box hides it and brings the output back to the
// panel; full screen from the View menu then shows the same window, forced
// full screen, and toggles it after. Keys typed on the output's canvas reach
// the window: only Escape released leaves full screen.
TEST_F(MainWindow, TheOutputWindowsFullScreenCloseBoxAndEscape)
{
    ASSERT_TRUE(Open());
    console->Pause();
    zeGLCanvas* preview = frame->GetPreviewWindow()->m_pGLCanvas;
    Click(wxWindow::FindWindowByName("ID_BITMAPBUTTONFULLSCREEN", frame->GetPreviewWindow()));
    zePreviewFrame* output = frame->GetPreviewFrame();
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(OnScreen(output));
    EXPECT_TRUE(output->IsFullScreen());
    EXPECT_EQ(frame->GetCurrentGLCanvas(), output->m_pGLCanvas);

    output->Close();
    EXPECT_TRUE(Pump([&]() { return ShownColour(output->m_pGLCanvas) == 0xff000000u; }));
    EXPECT_FALSE(output->IsShown());
    EXPECT_EQ(frame->GetCurrentGLCanvas(), preview);
    EXPECT_NE(wxTopLevelWindows.Find(output), nullptr);
    Send(frame, ZE_ID_TOGGLE_PREVIEW_FULLSCREEN);
    EXPECT_EQ(frame->GetPreviewFrame(), output);
    ASSERT_TRUE(OnScreen(output));
    EXPECT_TRUE(output->IsFullScreen());
    EXPECT_EQ(frame->GetCurrentGLCanvas(), output->m_pGLCanvas);
    Send(frame, ZE_ID_TOGGLE_PREVIEW_FULLSCREEN);
    EXPECT_TRUE(output->IsShown());
    EXPECT_FALSE(output->IsFullScreen());
    Send(frame, ZE_ID_TOGGLE_PREVIEW_FULLSCREEN);
    EXPECT_TRUE(output->IsFullScreen());

    zeGLCanvas* canvas = output->m_pGLCanvas;
    Key(canvas, wxEVT_KEY_DOWN, WXK_ESCAPE);
    Key(canvas, wxEVT_KEY_UP, 'A');
    EXPECT_TRUE(output->IsFullScreen());
    EXPECT_NE(LogText().find("zePreviewFrame::OnKeyUp > keycode up: 65"), std::string::npos);
    Key(canvas, wxEVT_KEY_UP, WXK_ESCAPE);
    EXPECT_FALSE(output->IsFullScreen());
    EXPECT_TRUE(output->IsShown());
    frame->ExternalOutput();
}

// Interface Fullscreen fills the screen with the main window, keeping its
// menus and status bar; a second time restores it.
TEST_F(MainWindow, InterfaceFullscreenTogglesTheMainWindowKeepingItsBars)
{
    Send(frame, ZE_ID_INTERFACE_FULLSCREEN);
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_TRUE(frame->GetMenuBar()->IsShown());
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());
    Send(frame, ZE_ID_INTERFACE_FULLSCREEN);
    EXPECT_FALSE(frame->IsFullScreen());
}

// Each of the preview's buttons asks the console for its operation; the
// control button asks for nothing.
TEST_F(MainWindow, ThePreviewsButtonsDriveTheConsole)
{
    ASSERT_TRUE(Open());
    zeConsoleState& state = console->ConsoleState();
    struct Button
    {
        const char* name;
        int clock;
        int mode;
    };
    const Button buttons[] = {
        {"ID_BITMAPBUTTONPLAY", ZE_TIMER_PLAYING, ZE_CONSOLE_LIVE},
        {"ID_BITMAPBUTTONPAUSE", ZE_TIMER_PAUSED, ZE_CONSOLE_LIVE},
        {"ID_BITMAPBUTTON1", ZE_TIMER_STOPPED, ZE_CONSOLE_LIVE},
        {"ID_BITMAPBUTTONSAVESESSION", ZE_TIMER_PLAYING, ZE_CONSOLE_RECORD_SESSION},
        {"ID_BITMAPBUTTONSAVEVIDEO", ZE_TIMER_PLAYING, ZE_CONSOLE_RENDER_SESSION},
        {"ID_BITMAPBUTTONCONTROL", ZE_TIMER_PLAYING, ZE_CONSOLE_RENDER_SESSION},
    };
    for (const Button& b : buttons)
    {
        wxWindow* button = wxWindow::FindWindowByName(b.name, frame->GetPreviewWindow());
        ASSERT_NE(button, nullptr) << b.name;
        Click(button);
        EXPECT_EQ(console->GetConsoleState(), b.clock) << b.name;
        EXPECT_EQ(state.mode, b.mode) << b.name;
    }
}

// Save Object saves the object page in front, and nothing when the start
// page is in front; Save All saves every object page.
TEST_F(MainWindow, SaveObjectSavesThePageInFrontAndSaveAllEveryPage)
{
    WriteObject("e1");
    WriteObject("e2");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"},
                       {"consoletesteffect", "e2", "e2", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    ASSERT_EQ(frame->AddStartPage(), 1);
    ASSERT_EQ(frame->OpenZob(Labelled(frame, "e1")), 16);
    ASSERT_EQ(frame->OpenZob(Labelled(frame, "e2")), 16);
    zeFilesbook* files = frame->GetFilesbook();
    fs::remove(data + "/e1.cfg");

    files->SetSelection(static_cast<size_t>(files->GetPageIndex(frame->GetStartFrame())));
    Send(frame, ZE_ID_SAVE_ZOB);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_FALSE(fs::exists(data + "/e1.cfg"));

    for (size_t i = 0; i < files->GetPageCount(); i++)
        if (files->GetObjectPage(i) != nullptr &&
            files->GetObjectPage(i)->IsZob(Labelled(frame, "e1")))
            files->SetSelection(i);
    Send(frame, ZE_ID_SAVE_ZOB);
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"Message: \"e1\" object saved succesfully"});
    EXPECT_TRUE(fs::exists(data + "/e1.cfg"));

    prompts.asked.clear();
    Send(frame, ZE_ID_SAVE_ALL);
    EXPECT_EQ(prompts.asked,
              (std::vector<std::string>{"Message: \"e1\" object saved succesfully",
                                        "Message: \"e2\" object saved succesfully"}));
}

// Closing the editor asks about an object page only when its object holds
// edits that no save has written: Save All, Save Object and the page's own
// Save each clear what they wrote, a page only opened and looked at holds
// nothing, and Save Project (which writes the project's file, not the
// objects') leaves an object's edits unsaved. The one question names the
// object.
TEST(ClosingTheEditor, AsksOnlyAboutObjectsWithUnsavedEdits)
{
    const std::string really = "Please confirm: Really close Zelvan Conductor?";
    const std::string saved1 = "Message: \"e1\" object saved succesfully";
    const std::string saved2 = "Message: \"e2\" object saved succesfully";
    struct Case
    {
        const char* what;
        // The steps before the close and the boxes they show.
        std::function<void(EditorRig&)> steps;
        std::vector<std::string> shown;
        // The questions of the close after its first one (PROJECT: the
        // project file's path).
        std::vector<std::string> asked;
        // What e1.cfg holds for alpha's second value after the close.
        const char* kept;
    };
    const auto edit = [](EditorRig& rig, const char* label)
    { ASSERT_TRUE(EditRow(ObjectPageOf(rig.frame, label), "alpha", 1, "0.3")); };
    const Case cases[] = {
        {"opened and looked at",
         [](EditorRig& rig)
         {
             zeValueCtrl* row = ValueRow(ObjectPageOf(rig.frame, "e1"), "alpha", 1);
             ASSERT_NE(row, nullptr);
             Click(row->GetInspectButton());
             wxRadioButton* radio = row->GetCurrentRadio();
             radio->SetValue(true);
             wxCommandEvent chosen(wxEVT_RADIOBUTTON, radio->GetId());
             chosen.SetEventObject(radio);
             radio->GetEventHandler()->ProcessEvent(chosen);
             // Typed over with what it held.
             ASSERT_TRUE(EditRow(ObjectPageOf(rig.frame, "e2"), "alpha", 1, "0.5"));
         },
         {},
         {},
         "0.5"},
        {"edited, Save All",
         [&](EditorRig& rig)
         {
             edit(rig, "e1");
             edit(rig, "e2");
             Send(rig.frame, ZE_ID_SAVE_ALL);
         },
         {saved1, saved2},
         {},
         "0.3"},
        // The project's own question stays for its own change; the page's
        // does not come after it.
        {"edited, Save All, an object added",
         [&](EditorRig& rig)
         {
             edit(rig, "e1");
             ASSERT_EQ(rig.frame->NewZob(zeZobDescriptor(rig.Project(), Spark())),
                       ZE_CONDUCTOR_STATUS_OK);
             Send(rig.frame, ZE_ID_SAVE_ALL);
         },
         {saved1, saved2},
         {"Please confirm: Save project before close \"PROJECT\" ?"},
         "0.3"},
        {"edited, Save Object",
         [&](EditorRig& rig)
         {
             edit(rig, "e1");
             zeFilesbook* book = rig.frame->GetFilesbook();
             book->SetSelection(
                 static_cast<size_t>(book->GetPageIndex(ObjectPageOf(rig.frame, "e1"))));
             Send(rig.frame, ZE_ID_SAVE_ZOB);
         },
         {saved1},
         {},
         "0.3"},
        {"edited, the page's own Save",
         [&](EditorRig& rig)
         {
             edit(rig, "e1");
             ObjectPageOf(rig.frame, "e1")->SaveZob();
         },
         {saved1},
         {},
         "0.3"},
        {"edited, Save Project",
         [&](EditorRig& rig)
         {
             edit(rig, "e1");
             Send(rig.frame, ZE_ID_SAVE_PROJECT);
         },
         {"Message: Project saved succesfully."},
         {"Please confirm: Save before close \"e1\" ?"},
         "0.5"},
        {"edited, not saved",
         [&](EditorRig& rig) { edit(rig, "e1"); },
         {},
         {"Please confirm: Save before close \"e1\" ?"},
         "0.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EditorRig rig;
        rig.WriteObject("e1");
        rig.WriteObject("e2");
        rig.lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"},
                               {"consoletesteffect", "e2", "e2", "0", "1"}};
        rig.WriteProject();
        ASSERT_TRUE(rig.Open());
        for (const char* label : {"e1", "e2"})
            ASSERT_EQ(rig.frame->OpenZob(Labelled(rig.frame, label)), 16);
        c.steps(rig);
        EXPECT_EQ(rig.prompts.asked, c.shown);

        // Yes to closing, No to any question after it.
        rig.prompts.asked.clear();
        rig.prompts.answers = {wxYES, wxNO, wxNO};
        EXPECT_TRUE(rig.frame->Close(false));
        std::vector<std::string> asked = c.asked;
        asked.insert(asked.begin(), really);
        // The project's file by its path in this run.
        for (std::string& question : asked)
            if (question.find("PROJECT") != std::string::npos)
                question.replace(question.find("PROJECT"), 7, rig.data + "/project.zel");
        EXPECT_EQ(rig.prompts.asked, asked);
        EXPECT_EQ(rig.console->GetProject().m_State, ZE_PROJECT_CLOSED);
        zeConfig file;
        ASSERT_EQ(file.LoadConfig((rig.data + "/e1.cfg").c_str()), 0);
        EXPECT_EQ(std::string(file.GetParam("alpha").GetValue(1).GetSubValue(0).Text()), c.kept);
        EXPECT_EQ(rig.Errors().find("zeConductor"), std::string::npos) << rig.Errors();
    }
}

// Ended by a signal, the editor names what it leaves unsaved: the project
// when its list of objects changed, the object pages holding unsaved edits;
// it asks nothing, closes its pages and the project, and writes nothing.
TEST(ClosingTheEditor, ASignalEndsItAskingNothingAndNamesTheUnsavedChanges)
{
    struct Case
    {
        const char* what;
        bool editE1;
        bool editE2;
        bool addObject;
        const char* unsaved;
    };
    const Case cases[] = {
        {"nothing changed", false, false, false, ""},
        {"two pages edited", true, true, false, "objects e1, e2 of project project.zel"},
        {"an object added", false, false, true, "project project.zel"},
        {"an object added, a page edited", false, true, true, "project project.zel (objects e2)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EditorRig rig;
        rig.WriteObject("e1");
        rig.WriteObject("e2");
        rig.lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"},
                               {"consoletesteffect", "e2", "e2", "0", "1"}};
        rig.WriteProject();
        ASSERT_TRUE(rig.Open());
        for (const char* label : {"e1", "e2"})
            ASSERT_EQ(rig.frame->OpenZob(Labelled(rig.frame, label)), 16);
        const std::string e1 = ReadFile(rig.data + "/e1.cfg");
        const std::string project = ReadFile(rig.data + "/project.zel");
        if (c.editE1)
        {
            ASSERT_TRUE(EditRow(ObjectPageOf(rig.frame, "e1"), "alpha", 1, "0.3"));
        }
        if (c.editE2)
        {
            ASSERT_TRUE(EditRow(ObjectPageOf(rig.frame, "e2"), "alpha", 1, "0.3"));
        }
        if (c.addObject)
        {
            ASSERT_EQ(rig.frame->NewZob(zeZobDescriptor(rig.Project(), Spark())),
                      ZE_CONDUCTOR_STATUS_OK);
        }
        EXPECT_EQ(std::string(rig.frame->UnsavedChanges()), c.unsaved);

        rig.prompts.asked.clear();
        TakeLog();
        rig.frame->EndBySignal(SIGTERM);
        const std::vector<std::string> log = TakeLog();
        EXPECT_TRUE(rig.prompts.asked.empty()) << rig.prompts.asked.front();
        EXPECT_EQ(ObjectPages(rig.frame), 0u);
        EXPECT_EQ(rig.console->GetProject().m_State, ZE_PROJECT_CLOSED);
        EXPECT_EQ(
            CountLogged(log, "zelvanconductor > termination signal (SIGTERM): the editor ends"), 1);
        // The warning's line ends with what it names.
        const std::string warning =
            std::string("zelvanconductor > ended by SIGTERM with unsaved changes, not saved: ") +
            c.unsaved;
        EXPECT_EQ(CountLogged(log, "with unsaved changes"), c.unsaved[0] != 0 ? 1 : 0);
        if (c.unsaved[0] != 0)
        {
            EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                    [&](const std::string& line)
                                    {
                                        return line.size() >= warning.size() &&
                                               line.compare(line.size() - warning.size(),
                                                            warning.size(), warning) == 0;
                                    }))
                << warning;
        }
        EXPECT_EQ(ReadFile(rig.data + "/e1.cfg"), e1);
        EXPECT_EQ(ReadFile(rig.data + "/project.zel"), project);
    }
}

namespace
{
// A program folder beside a samples folder that holds one sample project,
// the working folder while the editor starts (the test writes the project).
class SamplesFolder
{
public:
    SamplesFolder()
        : before(fs::current_path()), sample(tree.path() / "data" / "samples" / "show" / "show.zel")
    {
        fs::create_directories(tree.path() / "bin" / "zelvanconductor");
        fs::create_directories(sample.parent_path());
        WriteFile(sample.string(), "");
        fs::current_path(tree.path() / "bin" / "zelvanconductor");
    }

    TempDir tree;
    const fs::path before;
    const fs::path sample;
};

class SampleWindow : public SamplesFolder, public ::testing::Test, public EditorRig
{
protected:
    void SetUp() override { fs::current_path(before); }
};
} // namespace

// An Examples item closes the open project, its pages asking first (Cancel
// keeps them), then opens its sample; an id past the samples does nothing.
TEST_F(SampleWindow, AnExamplesItemOpensItsSampleAfterClosingTheProject)
{
    WriteObject("e1");
    lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    WriteProject();
    ASSERT_TRUE(Open());
    ASSERT_EQ(frame->OpenZob(Labelled(frame, "e1")), 16);
    // An edit the page holds unsaved: closing the page asks.
    ASSERT_TRUE(EditRow(ObjectPageOf(frame, "e1"), "alpha", 1, "0.3"));
    ASSERT_NE(frame->GetMenuBar()->FindItem(ZE_ID_SAMPLE_FIRST), nullptr);
    project = sample.string();
    lists.clear();
    WriteProject();

    Send(frame, ZE_ID_SAMPLE_FIRST + 1);
    prompts.answers = {wxCANCEL};
    Send(frame, ZE_ID_SAMPLE_FIRST);
    EXPECT_EQ(prompts.asked,
              std::vector<std::string>{"Please confirm: Save before close \"e1\" ?"});
    EXPECT_EQ(frame->GetProject().m_FullPath, zeText0((data + "/project.zel").c_str()));
    EXPECT_EQ(ObjectPages(frame), 1u);

    prompts.answers = {wxNO};
    Send(frame, ZE_ID_SAMPLE_FIRST);
    EXPECT_EQ(frame->GetProject().m_FullPath, zeText0(sample.string().c_str())) << Errors();
    EXPECT_EQ(frame->GetProject().m_State, ZE_PROJECT_OPEN);
    EXPECT_EQ(ObjectPages(frame), 0u);
}

// The system-memory preview stretches its image over the whole panel, upside
// down, and keeps the stretched copy.
TEST(SystemMemoryPreview, ShowsItsImageStretchedOverThePanelUpsideDown)
{
    ShownFrame shown("system memory preview", wxSize(400, 300));
    // On a panel of its own: the frame would stretch its only child.
    auto* holder = new wxPanel(shown.frame, wxID_ANY, wxPoint(0, 0), shown.frame->GetClientSize());
    auto* panel = new PreviewWindowSystemMem(holder, wxID_ANY);
    wxImage image(100, 50);
    image.SetRGB(wxRect(0, 0, 100, 25), 255, 0, 0);
    image.SetRGB(wxRect(0, 25, 100, 25), 0, 0, 255);
    panel->m_pImage = &image;
    const wxSize size = panel->GetClientSize();
    ASSERT_EQ(size, wxSize(322, 244));
    auto at = [&](const std::vector<uint32_t>& colours, int x, int y)
    { return colours[static_cast<size_t>(y * size.x + x)]; };
    EXPECT_TRUE(Pump(
        [&]()
        {
            shown.frame->Raise();
            panel->Refresh();
            panel->Update();
            const std::vector<uint32_t> colours = ShownColours(panel);
            return colours.size() == static_cast<size_t>(size.x * size.y) &&
                   at(colours, 1, 1) == 0x0000ffu && at(colours, size.x - 2, 1) == 0x0000ffu &&
                   at(colours, 1, size.y - 2) == 0xff0000u &&
                   at(colours, size.x - 2, size.y - 2) == 0xff0000u;
        }));
    EXPECT_EQ(image.GetSize(), size);
}

// A pane closed with the x on its caption (or, for the panes between the
// side docks, which have none, from View) comes back from its View item;
// the items are checked as their panes are shown; Reset layout brings the
// first layout back; the settings keep the layout the window has.
TEST_F(MainWindow, AClosedPaneComesBackFromViewAndResetLayoutRestoresTheFirst)
{
    frame->SetSize(1024, 768);
    zeDockManager& manager = frame->GetAuiManager();
    manager.Update();
    Pump([]() { return false; }, 0.3);
    wxMenuBar* bar = frame->GetMenuBar();
    wxMenu* view = bar->GetMenu(2);
    std::vector<std::string> items;
    for (size_t i = 0; i < view->GetMenuItemCount(); i++)
    {
        wxMenuItem* item = view->FindItemByPosition(i);
        items.push_back(item->IsSeparator()
                            ? "-"
                            : Text(item->GetItemLabelText()) + (item->IsCheckable() ? " [x]" : ""));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Interface Fullscreen", "Preview",
                                               "Toggle Preview Fullscreen", "-", "Explorer [x]",
                                               "Parameters [x]", "Inspectors [x]", "Layers [x]",
                                               "Log [x]", "Output [x]", "-", "Reset layout"}));
    auto rects = [&]()
    {
        std::vector<wxRect> all;
        for (const char* name : zeConductorFrame::PaneNames)
            all.push_back(manager.GetPane(name).window->GetRect());
        return all;
    };
    const std::vector<wxRect> first = rects();
    const int caption = manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const int button = manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
    for (int i = 0; i < 6; i++)
    {
        const char* name = zeConductorFrame::PaneNames[i];
        const int id = ZE_ID_VIEW_PANE_FIRST + i;
        wxAuiPaneInfo& pane = manager.GetPane(name);
        ASSERT_TRUE(bar->FindItem(id)->IsChecked()) << name;
        if (pane.HasCloseButton())
        {
            // The close button is the last one at the caption's right end.
            const wxRect window = pane.window->GetRect();
            const wxPoint at(window.GetRight() - 1 - button / 2, window.y - caption / 2);
            Mouse(wxEVT_LEFT_DOWN, at, true);
            Mouse(wxEVT_LEFT_UP, at, false);
        }
        else
            Send(frame, id);
        EXPECT_TRUE(Pump([&]() { return !pane.IsShown() && !bar->FindItem(id)->IsChecked(); }))
            << name;
        EXPECT_FALSE(pane.window->IsShown()) << name;
        // The settings hold the layout without the pane.
        zeConfig kept;
        ASSERT_EQ(kept.LoadConfig(core->GetSettingsFile()), 0);
        EXPECT_EQ(zeToWx(kept.GetValue("layout", 0).GetSubValue(0).Text()),
                  manager.SavePerspective())
            << name;

        Send(frame, id);
        EXPECT_TRUE(pane.IsShown()) << name;
        EXPECT_TRUE(bar->FindItem(id)->IsChecked()) << name;
        EXPECT_TRUE(Pump([&]() { return pane.window->IsShownOnScreen(); })) << name;
        EXPECT_EQ(SqueezedPane(frame), "") << name;
    }

    // Two panes closed and the next run's window: it takes the kept layout.
    Send(frame, ZE_ID_VIEW_PANE_FIRST + 0);
    Send(frame, ZE_ID_VIEW_PANE_FIRST + 4);
    const wxString without = manager.SavePerspective();
    EXPECT_EQ(zeToWx(core->GetLayout()), without);
    // The settings read again at a start give the window that layout.
    manager.GetPane("explorer").Show();
    manager.GetPane("log").Show();
    manager.Update();
    ASSERT_TRUE(core->Init());
    EXPECT_FALSE(manager.GetPane("explorer").IsShown());
    EXPECT_FALSE(manager.GetPane("log").IsShown());
    EXPECT_FALSE(bar->FindItem(ZE_ID_VIEW_PANE_FIRST + 4)->IsChecked());
    EXPECT_TRUE(manager.GetPane("layers").IsShown());
    Send(frame, ZE_ID_RESET_LAYOUT);
    for (int i = 0; i < 6; i++)
    {
        EXPECT_TRUE(manager.GetPane(zeConductorFrame::PaneNames[i]).IsShown()) << i;
        EXPECT_TRUE(bar->FindItem(ZE_ID_VIEW_PANE_FIRST + i)->IsChecked()) << i;
    }
    EXPECT_TRUE(Pump([&]() { return rects() == first; }));
    EXPECT_EQ(zeToWx(core->GetLayout()), manager.SavePerspective());

    EXPECT_TRUE(frame->RestoreLayout(without));
    EXPECT_FALSE(manager.GetPane("explorer").IsShown());
    EXPECT_FALSE(bar->FindItem(ZE_ID_VIEW_PANE_FIRST + 0)->IsChecked());
    EXPECT_FALSE(manager.GetPane("log").IsShown());
    EXPECT_TRUE(manager.GetPane("layers").IsShown());
    // The captions stay the window's own.
    EXPECT_EQ(manager.GetPane("preview").caption, "OUTPUT");
    // A layout that leaves a pane out is refused: no pane would be lost.
    wxString partial = without;
    partial.Replace("name=inspector;", "name=other;");
    EXPECT_FALSE(frame->RestoreLayout(partial));
    EXPECT_TRUE(manager.GetPane("inspector").IsShown());
    EXPECT_NE(LogText().find("does not place the pane \"inspector\""), std::string::npos);
    Send(frame, ZE_ID_RESET_LAYOUT);
}

// The preview takes what a wider and taller window adds first, at the
// output's proportion; the log and the layers keep their room.
TEST_F(MainWindow, ThePreviewGrowsWithTheWindowAtTheOutputsProportion)
{
    zeDockManager& manager = frame->GetAuiManager();
    wxWindow* preview = manager.GetPane("preview").window;
    auto settle = [&](wxSize size)
    {
        frame->SetSize(size);
        manager.Update();
        Pump([]() { return false; }, 0.3);
        return Pump([&]() { return frame->GetSize() == size; });
    };
    ASSERT_TRUE(settle(wxSize(1024, 768)));
    const wxSize small = preview->GetSize();
    const wxSize smallLog = manager.GetPane("log").window->GetSize();
    EXPECT_EQ(SqueezedPane(frame), "");
    ASSERT_TRUE(settle(wxSize(1920, 1080)));
    const wxSize large = preview->GetSize();
    EXPECT_EQ(SqueezedPane(frame), "");
    // The preview takes more of the added width than the panes between.
    const int added = 1920 - 1024;
    EXPECT_GT(large.x - small.x, added / 3) << small.x << " -> " << large.x;
    EXPECT_GT(large.y - small.y, (1080 - 768) / 2) << small.y << " -> " << large.y;
    EXPECT_GE(manager.GetPane("log").window->GetSize().x, smallLog.x);
    // Its canvas keeps the output's proportion (4:3 without a project).
    const wxSize canvas = frame->GetPreviewWindow()->m_pGLCanvas->GetSize();
    EXPECT_NEAR(static_cast<double>(canvas.x) / canvas.y, 4.0 / 3.0, 0.01)
        << canvas.x << "x" << canvas.y;
    ASSERT_TRUE(settle(wxSize(1024, 768)));
    EXPECT_EQ(preview->GetSize(), small);
}

// In the first layout of a 1024 x 768 window a notebook whose tabs need
// more room than it has offers the arrows that reach them.
TEST_F(MainWindow, NoTabIsCutWithoutArrows)
{
    frame->SetSize(1024, 768);
    frame->GetAuiManager().Update();
    Pump([]() { return false; }, 0.3);
    for (wxAuiNotebook* book : {static_cast<wxAuiNotebook*>(frame->GetInspectorNotebook()),
                                static_cast<wxAuiNotebook*>(frame->GetLogNotebook()),
                                static_cast<wxAuiNotebook*>(frame->GetFilesbook()),
                                static_cast<wxAuiNotebook*>(frame->GetExplorerNotebook())})
    {
        ASSERT_NE(book, nullptr);
        wxClientDC dc(book);
        int needs = 0;
        for (size_t i = 0; i < book->GetPageCount(); i++)
        {
            int extent = 0;
            book->GetArtProvider()->GetTabSize(dc, book, book->GetPageText(i),
                                               book->GetPageBitmap(i), i == 0,
                                               wxAUI_BUTTON_STATE_HIDDEN, &extent);
            needs += extent;
        }
        if (needs > book->GetClientSize().x)
        {
            EXPECT_NE(book->GetWindowStyleFlag() & wxAUI_NB_SCROLL_BUTTONS, 0)
                << Text(book->GetName()) << " needs " << needs << " of " << book->GetClientSize().x;
        }
    }
}

// In the first layout of a 1024 x 768 window every log line reads whole in
// the pane without scrolling sideways: a line longer than the page wraps at
// its spaces (only a word longer than the page is broken), its continuation
// rows standing in from its first, and the text itself stays as it came.
TEST_F(MainWindow, LogLinesWrapAtWordsInsideThePane)
{
    frame->SetSize(1024, 768);
    frame->GetAuiManager().Update();
    Pump([]() { return false; }, 0.3);
    zeLogNotebook* log = frame->GetLogNotebook();
    ASSERT_EQ(log->GetPageCount(), 3u);
    zeLogTextCtrl* page = log->GetErrorsCtrl();
    log->SetSelection(1);
    const std::string lines[] = {
        "Warning! glowtrace \"lightdraw\" found no camera; ZELVAN_CAMERA_SOURCE can stand in "
        "for the cameras",
        "zeConductorConsole::ConsoleLoop > running "
        "/home/performer/shows/first/without_a_single_space_in_its_long_folder_name/show.zel",
        "short line"};
    for (const std::string& line : lines)
        log->LogWarning(line.c_str());
    ASSERT_TRUE(Pump([&]() { return page->IsShownOnScreen(); }));
    Pump([]() { return false; }, 0.3);
    const int width = page->GetClientSize().x;
    // Narrow as the pane is, a word fits in it.
    EXPECT_GT(width, page->GetTextExtent("ZELVAN_CAMERA_SOURCE").x + 16);
    const wxString text = page->GetValue();
    for (const std::string& line : lines)
    {
        SCOPED_TRACE(line);
        const wxString wanted = wxString::FromUTF8(line.c_str());
        const size_t start = text.find(wanted + "\n");
        ASSERT_NE(start, wxString::npos) << Text(text);
        // The rows of the line as the page shows them: where each begins and
        // how far in.
        std::vector<size_t> rowStarts;
        std::vector<int> rowLefts;
        int lastY = INT_MIN;
        for (size_t i = 0; i < wanted.length(); i++)
        {
            const wxPoint at = page->PositionToCoords(static_cast<long>(start + i));
            ASSERT_NE(at, wxDefaultPosition) << i;
            if (at.y > lastY)
            {
                rowStarts.push_back(i);
                rowLefts.push_back(at.x);
                lastY = at.y;
            }
            // Every character but a space at a row's end lies inside the page.
            if (wanted[i] != ' ')
            {
                EXPECT_LE(at.x + page->GetTextExtent(wxString(wanted[i])).x, width)
                    << i << " '" << Text(wxString(wanted[i])) << "'";
            }
        }
        const int textWidth = page->GetTextExtent(wanted).x;
        EXPECT_EQ(rowStarts.size() > 1, textWidth > width) << textWidth << " in " << width;
        for (size_t r = 1; r < rowStarts.size(); r++)
        {
            const size_t at = rowStarts[r];
            EXPECT_GE(rowLefts[r], rowLefts[0] + 8) << "row " << r;
            if (wanted[at - 1] == ' ')
                continue;
            // Broken inside a word: only one wider than the page.
            const size_t from =
                wanted.rfind(' ', at) == wxString::npos ? 0 : wanted.rfind(' ', at) + 1;
            const size_t to = wanted.find(' ', at);
            const wxString word =
                wanted.substr(from, to == wxString::npos ? wxString::npos : to - from);
            EXPECT_GT(page->GetTextExtent(word).x, width - 16)
                << "row " << r << " breaks \"" << Text(word) << "\"";
        }
    }
}
