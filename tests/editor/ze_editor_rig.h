// What the editor tests run on: the toolkit started once for the program, a
// pump for its event loop with a deadline, scripted answers for the editor's
// message boxes, and an editor (main window, core and console) wired as the
// program wires it, on a temporary project of the console tests' plug-ins.
#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>

#include "console/ze_console_rig.h"
#include "zeConductorChildFrame.h"
#include "zeConductorConsole.h"
#include "zeConductorCore.h"
#include "zeConductorFrame.h"
#include "zeConductorPrompt.h"
#include "zeConductorText.h"
#include "zeFilesbook.h"
#include "zeValueCtrl.h"

namespace zetest
{

// The toolkit, started once for the whole program.
class WxEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "editor_test";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
    }
    void TearDown() override { wxEntryCleanup(); }
};

// The targets of the links an HTML view shows, in the page's order, each
// once however many words its link has.
inline std::vector<std::string> HtmlLinks(wxHtmlWindow* view)
{
    std::vector<std::string> links;
    std::function<void(wxHtmlCell*)> walk = [&](wxHtmlCell* cell)
    {
        for (; cell != nullptr; cell = cell->GetNext())
        {
            if (wxHtmlLinkInfo* link = cell->GetLink())
            {
                const std::string href = link->GetHref().utf8_str().data();
                if (links.empty() || links.back() != href)
                    links.push_back(href);
            }
            walk(cell->GetFirstChild());
        }
    };
    if (view->GetInternalRepresentation() != nullptr)
        walk(view->GetInternalRepresentation()->GetFirstChild());
    return links;
}

// The controls under a window (the window too) too narrow for what they
// show: a button, check box or radio button narrower than its label and
// indicator need, a list narrower than its longest entry, a number field
// narrower than its arrows and a digit. Each as
// "name WxH, needs B". Buttons that show a picture only are left out.
inline std::vector<std::string> CutOffControls(wxWindow* top)
{
    std::vector<std::string> cut;
    std::function<void(wxWindow*)> walk = [&](wxWindow* window)
    {
        // A picture button's needs depend on its picture: left out. The
        // language's casts: the toolkit's own cast converts before it checks.
        const bool labelled = (dynamic_cast<wxButton*>(window) != nullptr &&
                               dynamic_cast<wxBitmapButton*>(window) == nullptr) ||
                              dynamic_cast<wxCheckBox*>(window) != nullptr ||
                              dynamic_cast<wxRadioButton*>(window) != nullptr ||
                              dynamic_cast<wxComboBox*>(window) != nullptr ||
                              dynamic_cast<wxChoice*>(window) != nullptr ||
                              dynamic_cast<wxSpinCtrl*>(window) != nullptr;
        const wxSize size = window->GetSize();
        const int needs = window->GetBestSize().GetWidth();
        if (labelled && size.GetWidth() < needs)
            cut.push_back(std::string(window->GetName().utf8_str().data()) + " " +
                          std::to_string(size.GetWidth()) + "x" + std::to_string(size.GetHeight()) +
                          ", needs " + std::to_string(needs));
        for (wxWindow* child : window->GetChildren())
            walk(child);
    };
    walk(top);
    return cut;
}

// The area in which a window's children can be seen: the whole scrolled
// area of a window that scrolls, the client area of another.
inline wxRect ReachableArea(wxWindow* window)
{
    if (dynamic_cast<wxScrollHelperBase*>(window) != nullptr)
        return wxRect(window->GetVirtualSize());
    return wxRect(window->GetClientSize());
}

// Where a child lies in its parent's reachable area: a scrolled parent's
// children are placed relative to what is scrolled into view.
inline wxRect PlaceInParent(wxWindow* child)
{
    wxRect rect = child->GetRect();
    if (auto* scrolled = dynamic_cast<wxScrollHelperBase*>(child->GetParent()))
        rect.SetPosition(scrolled->CalcUnscrolledPosition(rect.GetPosition()));
    return rect;
}

// The children of a page that cover one another or reach past what the
// page shows or scrolls to, as "a overlaps b" and "a outside". Static boxes
// frame other controls and are only checked for lying inside.
inline std::vector<std::string> CrowdedControls(wxWindow* page)
{
    std::vector<std::string> crowded;
    const wxRect area = ReachableArea(page);
    auto name = [](wxWindow* w) { return std::string(w->GetName().utf8_str().data()); };
    const wxWindowList& children = page->GetChildren();
    for (auto a = children.begin(); a != children.end(); ++a)
    {
        if (!(*a)->IsShown() || (*a)->IsTopLevel())
            continue;
        if (!area.Contains(PlaceInParent(*a)))
            crowded.push_back(name(*a) + " outside");
        if (dynamic_cast<wxStaticBox*>(*a) != nullptr)
            continue;
        for (auto b = std::next(a); b != children.end(); ++b)
            if ((*b)->IsShown() && !(*b)->IsTopLevel() &&
                dynamic_cast<wxStaticBox*>(*b) == nullptr &&
                (*a)->GetRect().Intersects((*b)->GetRect()))
                crowded.push_back(name(*a) + " overlaps " + name(*b));
    }
    return crowded;
}

// The shown windows under a page (at any depth) that the user cannot bring
// into view: each must lie inside its parent's client area, or inside the
// scrolled area of a parent that scrolls. Each as "name WxH at X,Y in
// parent WxH".
inline std::vector<std::string> UnreachableControls(wxWindow* page)
{
    std::vector<std::string> unreachable;
    auto name = [](wxWindow* w) { return std::string(w->GetName().utf8_str().data()); };
    std::function<void(wxWindow*)> walk = [&](wxWindow* parent)
    {
        const wxRect area = ReachableArea(parent);
        for (wxWindow* child : parent->GetChildren())
        {
            if (!child->IsShown() || child->IsTopLevel())
                continue;
            const wxRect place = PlaceInParent(child);
            if (!area.Contains(place))
                unreachable.push_back(name(child) + " " + std::to_string(place.width) + "x" +
                                      std::to_string(place.height) + " at " +
                                      std::to_string(place.x) + "," + std::to_string(place.y) +
                                      " in " + name(parent) + " " + std::to_string(area.width) +
                                      "x" + std::to_string(area.height));
            walk(child);
        }
    };
    walk(page);
    return unreachable;
}

// The one-line text fields under a page that start in view but run past the
// right side of what the page shows: a field should give up width rather
// than make the user scroll to its end. Each as "name ends at X of W".
inline std::vector<std::string> FieldsPastTheSide(wxWindow* page)
{
    std::vector<std::string> past;
    const wxRect shown(page->GetScreenPosition() + page->GetClientAreaOrigin(),
                       page->GetClientSize());
    std::function<void(wxWindow*)> walk = [&](wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (!child->IsShown() || child->IsTopLevel())
                continue;
            auto* field = dynamic_cast<wxTextCtrl*>(child);
            if (field != nullptr && !field->IsMultiLine())
            {
                const wxRect rect(field->GetScreenPosition(), field->GetSize());
                if (shown.Contains(rect.GetTopLeft()) && rect.GetRight() > shown.GetRight())
                    past.push_back(std::string(field->GetName().utf8_str().data()) + " ends at " +
                                   std::to_string(rect.GetRight() - shown.x) + " of " +
                                   std::to_string(shown.width));
            }
            walk(child);
        }
    };
    walk(page);
    return past;
}

// The criticals GTK has reported so far in this program (still printed as
// ever). Counting starts on the first call; no other part of the tests or
// of the editor installs GLib's one log writer.
inline int GtkCriticals()
{
    static int count = 0;
    static const bool counting = []()
    {
        g_log_set_writer_func(
            [](GLogLevelFlags level, const GLogField* fields, gsize n, gpointer data)
            {
                if ((level & G_LOG_LEVEL_CRITICAL) != 0)
                    ++*static_cast<int*>(data);
                return g_log_writer_default(level, fields, n, nullptr);
            },
            &count, nullptr);
        return true;
    }();
    return counting ? count : 0;
}

// Runs the toolkit's events until done() or the deadline. A slow done() (a
// read of the screen in a sanitizer build) is asked again only after the
// events have run for twice as long as it took: asked after every event, it
// would leave a timer of the window due at every turn of the loop, and the
// toolkit's redraws, which wait for a turn with nothing more urgent, would
// never come.
inline bool Pump(const std::function<bool()>& done, double seconds = 30.0)
{
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    wxEventLoop own;
    wxEventLoopActivator activate(active != nullptr ? active : &own);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    auto ask = std::chrono::steady_clock::now();
    while (true)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now >= ask || now > end)
        {
            if (done())
                return true;
            const auto after = std::chrono::steady_clock::now();
            ask = after + 2 * (after - now);
        }
        if (now > end)
            return false;
        loop->DispatchTimeout(5);
        wxTheApp->ProcessPendingEvents();
    }
}

// A text as UTF-8 bytes; a field's text likewise.
inline std::string Text(const wxString& text)
{
    return text.utf8_str().data();
}
inline std::string Text(wxTextCtrl* field)
{
    return Text(field->GetValue());
}

// Enter in a field made to take it (wxTE_PROCESS_ENTER), as the toolkit
// reports it.
inline void PressEnter(wxTextCtrl* field)
{
    wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
    event.SetEventObject(field);
    event.SetString(field->GetValue());
    field->GetEventHandler()->ProcessEvent(event);
}

// Typed key by key into a field: each key's text as the field reports it.
inline void TypeKeys(wxTextCtrl* field, const std::string& keys)
{
    for (char key : keys)
        field->AppendText(wxString(key));
}

// A click on a button, as the toolkit reports it.
inline void Click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// A top-level frame shown on the screen to hold the windows under test;
// destroyed at the end, once the toolkit has let every window go.
class ShownFrame
{
public:
    explicit ShownFrame(const char* title = "editor test", const wxSize& size = wxSize(600, 400))
        : frame(new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), size))
    {
        frame->Show();
        Pump([this]() { return frame->IsShownOnScreen(); });
    }
    ~ShownFrame()
    {
        frame->Destroy();
        Pump([]() { return wxTopLevelWindows.empty(); }, 10);
    }
    ShownFrame(const ShownFrame&) = delete;
    ShownFrame& operator=(const ShownFrame&) = delete;

    wxFrame* frame;
};

#ifdef ZE_TEST_RUN_DIR
// The working folder moved, while it lasts, to the run tree's program
// folder, from which the editor's "../../data/icons" resolves.
class InProgramFolder
{
public:
    InProgramFolder() : m_Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(std::filesystem::path(ZE_TEST_RUN_DIR) / "bin" /
                                      "zelvanconductor");
    }
    ~InProgramFolder() { std::filesystem::current_path(m_Old); }

private:
    std::filesystem::path m_Old;
};
#endif

// The answers the next message boxes get, and what they asked.
class Prompts
{
public:
    Prompts()
    {
        zeSetConductorPromptAnswerer(
            [this](const wxString& text, const wxString& caption, long)
            {
                asked.push_back((caption + ": " + text).utf8_str().data());
                if (answers.empty())
                    return static_cast<int>(wxOK);
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            });
    }
    ~Prompts() { zeSetConductorPromptAnswerer(nullptr); }
    std::deque<int> answers;
    std::vector<std::string> asked;
};

// The child of a tree item whose text is `text`; an invalid id when none.
inline wxTreeItemId TreeChild(wxTreeCtrl* tree, const wxTreeItemId& parent, const std::string& text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
         c = tree->GetNextChild(parent, cookie))
        if (Text(tree->GetItemText(c)) == text)
            return c;
    return wxTreeItemId();
}

// The page of the object of that label in the main window's files
// notebook; null when none is open.
inline zeConductorChildFrame* ObjectPageOf(zeConductorFrame* frame, const std::string& label)
{
    zeFilesbook* book = frame->GetFilesbook();
    for (size_t i = 0; book != nullptr && i < book->GetPageCount(); i++)
        if (zeConductorChildFrame* page = book->GetObjectPage(i))
            if (label == static_cast<const char*>(page->GetZob().m_ZobDefinition.GetLabelName()))
                return page;
    return nullptr;
}

// The row of value v of the page's parameter of that name; null when none.
inline zeValueCtrl* ValueRow(zeConductorChildFrame* page, const char* name, int v)
{
    const zeParamTreeItemList& items = page->GetParamTreeItems();
    for (int p = 0; p < static_cast<int>(items.Count()); p++)
        if (items[p].m_ParamDescriptor.m_ParamDefinition.GetName() == name &&
            v < static_cast<int>(items[p].m_ValueTreeItemList.Count()))
            return page->GetValueCtrl(p, v);
    return nullptr;
}

// An edit as the user makes it on an object page: the first field of the
// row of value v of the parameter typed over; false when there is no such
// row.
inline bool EditRow(zeConductorChildFrame* page, const char* name, int v, const char* text)
{
    zeValueCtrl* row = page != nullptr ? ValueRow(page, name, v) : nullptr;
    if (row == nullptr || row->GetText(1) == nullptr)
        return false;
    row->GetText(1)->SetValue(text);
    return true;
}

// The editor on a temporary project: window, core, console.
class EditorRig : public ConsoleRig
{
public:
    EditorRig()
    {
        frame = new zeConductorFrame("editor test");
        core = new zeConductorCore();
        core->SetUserInterface(frame);
        core->SetPaths((dir.path() / "bin").string().c_str(),
                       (dir.path() / "settings").string().c_str(), modules.Dir().str().c_str(),
                       data.c_str());
        core->Init();
        console = core->GetConductorConsole();
        // The canvas on screen, so that its GL context can be made current.
        Pump([this]() { return frame->GetCanvas()->IsShownOnScreen(); });
        // The tests' working folders have no samples folder: the window's
        // note about it is not what a test asks about.
        prompts.asked.clear();
    }
    ~EditorRig()
    {
        console->CloseProject();
        core->CloseApp();
        frame->SetNextActionHandler(nullptr);
        frame->Destroy();
        delete core;
        // The window goes at idle time; ask for idle time until it has gone.
        Pump(
            []()
            {
                wxWakeUpIdle();
                return wxTopLevelWindows.empty();
            },
            10);
    }

    zeProjectDescriptor Project() const
    {
        zeProjectDescriptor p;
        p.Set((data + "/").c_str(), "project.zel");
        return p;
    }
    bool Open() { return frame->OpenProject(Project()) == ZE_CONDUCTOR_STATUS_OK; }
    std::string LogText() const { return frame->GetLogText().utf8_str().data(); }
    std::string Errors() const { return frame->GetErrorText().utf8_str().data(); }

    zeConductorFrame* frame;
    zeConductorCore* core;
    zeConductorConsole* console;
    Prompts prompts;
};

} // namespace zetest
