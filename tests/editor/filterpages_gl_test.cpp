// The filter pages under the X server: the one-line filter control showing a
// value's filter and writing it back as the user types (one sub-value growing
// to four and stripped back, the alpha level's text, a configuration chosen
// in the project folder or copied into it), first against an echo link that records what
// reaches it, then in the running editor with the filter applied in the frame.
#include <GL/gl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "ze_editor_rig.h"
#include "ze_editor_upstream.h"
#include "wxZeLevelCtrl.h"
#include "wxTreeMultiCtrl.h"
#include "zeGLCanvas.h"
#include "zePreviewWindow.h"
#include "zeShaderCtrl.h"
#include "zeShadersPanel.h"
#include "zeTextureItemCtrl.h"
#include "ze_editor_pixels.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{
// The sub-values of a value as "text:TYPE" words.
std::string Words(const zeValue& value)
{
    std::string words;
    for (int i = 0; i < value.GetSubValueCount(); i++)
    {
        const zeValueBase& sub = value.GetSubValue(i);
        words += (i > 0 ? " " : "") + std::string(static_cast<const char*>(sub.Text())) + ":" +
                 static_cast<const char*>(sub.GetTypeStr());
    }
    return words;
}

// An echo link: keeps every value sent to it and answers the parameter's
// values as they are kept.
class EchoUpstream : public Upstream
{
public:
    int SetValue(zeValueDescriptor value) override
    {
        sent.push_back(Words(value.m_Value));
        if (value.m_ValueIndex >= 0 && value.m_ValueIndex < static_cast<int>(values.size()))
            values[static_cast<size_t>(value.m_ValueIndex)] = value;
        if (echo)
            echo(value);
        return ZE_CONDUCTOR_STATUS_OK;
    }
    zeValueDescriptors GetValueDescriptors(zeParameterDescriptor) override
    {
        zeValueDescriptors answer;
        for (const zeValueDescriptor& v : values)
            answer.Add(v);
        return answer;
    }

    std::vector<std::string> sent;
    std::vector<zeValueDescriptor> values;
    std::function<void(const zeValueDescriptor&)> echo;
};

zeParameterDescriptor FilterParameter(const char* name = "filters",
                                      const std::string& directory = "/shows/")
{
    zeZobDescriptor zob = Zob(ZE_ZOB_EFFECT, 7, -1, "river", "pictureriver");
    zob.m_ProjectDescriptor = ShowProject(directory);
    return zeParameterDescriptor(zob, zeParamDefinition(name, ZE_PARAM_FILTER), 0);
}

// A value of the parameter from (text, type) pairs.
zeValueDescriptor FilterValue(const std::vector<std::pair<const char*, const char*>>& subs,
                              int index = 0, const zeParameterDescriptor& p = FilterParameter())
{
    zeValueDescriptor value(p, p.m_ParamDefinition.GetIndex(), index);
    for (const auto& [text, type] : subs)
        value.m_Value.AddSubValue(zeText0(text), zeText0(type));
    return value;
}

// A file chosen in the next file dialog (or the dialog cancelled). The
// toolkit's file chooser takes a path in its own time: wait until it shows.
class ChooseFile : public wxExpectModalBase<wxFileDialog>
{
public:
    ChooseFile(const std::string& path, int id = wxID_OK) : m_Path(path), m_Id(id) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        dialog->SetPath(wxString::FromUTF8(m_Path));
        Pump([&]() { return dialog->GetPath() == wxString::FromUTF8(m_Path); }, 20);
        return m_Id;
    }

private:
    std::string m_Path;
    int m_Id;
};

// A flag that turns true when the window is destroyed (and may outlive it).
std::shared_ptr<bool> WatchDestroy(wxWindow* window)
{
    auto destroyed = std::make_shared<bool>(false);
    window->Bind(wxEVT_DESTROY,
                 [destroyed, window](wxWindowDestroyEvent& e)
                 {
                     *destroyed = *destroyed || e.GetEventObject() == window;
                     e.Skip();
                 });
    return destroyed;
}

} // namespace

class FilterControl : public ::testing::Test
{
protected:
    FilterControl()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "filters", wxDefaultPosition, wxSize(400, 200));
        control = new zeShaderCtrl(frame, wxID_ANY);
        control->SetNextActionHandler(&upstream);
        frame->Show();
        Pump([this]() { return control->IsShownOnScreen(); });
    }
    ~FilterControl() override
    {
        frame->Destroy();
        Pump([]() { return wxTopLevelWindows.empty(); }, 10);
    }

    wxTextCtrl* Cfg() const { return control->GetShaderCfgCtrl(); }
    wxTextCtrl* Destination() const { return control->GetDestinationCtrl(); }

    EchoUpstream upstream;
    wxFrame* frame;
    zeShaderCtrl* control;
};

TEST_F(FilterControl, ShowsTheFilterOfEachSubValueCountWithoutSending)
{
    EXPECT_EQ(control->GetAlphaLevel(), 50);
    const struct
    {
        std::vector<std::pair<const char*, const char*>> subs;
        const char* cfg;
        const char* destination;
        int level;
        const char* error;
    } cases[] = {
        // A texture without a filter: the fields emptied, the level kept.
        {{{"red.png", "TXT"}}, "", "", 50, ""},
        {{{"red.png", "TXT"}, {"shaders/Copy.cfg", "TXT"}}, "shaders/Copy.cfg", "", 100, ""},
        {{{"a", "TXT"}, {"b.cfg", "TXT"}, {"dest", "TXT"}}, "b.cfg", "dest", 100, ""},
        {{{"a", "TXT"}, {"b.cfg", "TXT"}, {"dest", "TXT"}, {"0.37", "FLOAT"}},
         "b.cfg",
         "dest",
         37,
         ""},
        // In single precision 0.29 lies just below: 28.
        {{{"a", "TXT"}, {"c", "TXT"}, {"d", "TXT"}, {"0.29", "FLOAT"}}, "c", "d", 28, ""},
        {{{"a", "TXT"}, {"c", "TXT"}, {"d", "TXT"}, {"0.999", "FLOAT"}}, "c", "d", 99, ""},
        {{{"a", "TXT"}, {"c", "TXT"}, {"d", "TXT"}, {"2", "FLOAT"}}, "c", "d", 100, ""},
        {{{"a", "TXT"}, {"c", "TXT"}, {"d", "TXT"}, {"-1", "FLOAT"}}, "c", "d", 0, ""},
        // An alpha function that was never compiled: noted, and full alpha.
        {{{"a", "TXT"}, {"c", "TXT"}, {"d", "TXT"}, {"0.2", "FUNCTION"}},
         "c",
         "d",
         100,
         "Alpha Filter Function undefined"},
        {{{"a", "TXT"}, {"x", "TXT"}, {"y", "TXT"}, {"0.5", "FLOAT"}, {"more", "TXT"}},
         "x",
         "y",
         100,
         ""},
        // Nothing at all: the fields as they were.
        {{}, "x", "y", 100, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cfg);
        control->Inspect(FilterValue(c.subs));
        EXPECT_EQ(Text(Cfg()), c.cfg);
        EXPECT_EQ(Text(Destination()), c.destination);
        EXPECT_EQ(control->GetAlphaLevel(), c.level);
        EXPECT_EQ(upstream.errors.empty() ? "" : upstream.errors.back(), std::string(c.error));
        upstream.errors.clear();
    }
    EXPECT_TRUE(upstream.sent.empty());
}

TEST_F(FilterControl, TypingGrowsTheValueToFourSubValuesAndEmptyingStripsIt)
{
    upstream.values.push_back(FilterValue({{"red.png", "TXT"}}));
    control->Inspect(upstream.values[0]);
    // One keystroke: source, configuration, destination and the level's
    // alpha as a function.
    Cfg()->AppendText("s");
    ASSERT_EQ(upstream.sent.size(), 1u);
    EXPECT_EQ(upstream.sent.back(), "red.png:TXT s:TXT :TXT 0.500000:FUNCTION");
    Cfg()->AppendText("w.cfg");
    Destination()->AppendText("out");
    EXPECT_EQ(upstream.sent.back(), "red.png:TXT sw.cfg:TXT out:TXT 0.500000:FUNCTION");
    // The level: set by the program it sends nothing, moved by the user it
    // sends its alpha.
    const size_t before = upstream.sent.size();
    control->SetAlphaLevel(80);
    EXPECT_EQ(upstream.sent.size(), before);
    control->GetAlphaCtrl()->SetValueAndNotify(37);
    EXPECT_EQ(upstream.sent.back(), "red.png:TXT sw.cfg:TXT out:TXT 0.370000:FUNCTION");
    // Emptying one field keeps the filter; emptying both strips it.
    Cfg()->Clear();
    EXPECT_EQ(upstream.sent.back(), "red.png:TXT :TXT out:TXT 0.370000:FUNCTION");
    Destination()->Clear();
    EXPECT_EQ(upstream.sent.back(), "red.png:TXT");
    EXPECT_EQ(Words(control->GetValueDescriptor().m_Value), "red.png:TXT");
    // What the echo kept is what was sent, for the value's own index.
    EXPECT_EQ(Words(upstream.values[0].m_Value), "red.png:TXT");

    // Three sub-values gain the alpha; two are sent as they are until both
    // fields are empty.
    upstream.sent.clear();
    control->Inspect(FilterValue({{"a", "TXT"}, {"b", "TXT"}, {"c", "TXT"}}));
    Destination()->AppendText("d");
    EXPECT_EQ(upstream.sent.back(), "a:TXT b:TXT cd:TXT 1.000000:FUNCTION");
    control->Inspect(FilterValue({{"a", "TXT"}, {"b", "TXT"}}));
    Cfg()->AppendText("x");
    EXPECT_EQ(upstream.sent.back(), "a:TXT b:TXT");
    Cfg()->Clear();
    EXPECT_EQ(upstream.sent.back(), "a:TXT");
    EXPECT_EQ(upstream.sent.size(), 3u);

    // Names beyond ASCII reach the value as they were typed (UTF-8).
    control->Inspect(FilterValue({{"a", "TXT"}}));
    Cfg()->AppendText(wxString::FromUTF8("fen\xc3\xaatre.cfg"));
    EXPECT_EQ(upstream.sent.back(), "a:TXT fen\xc3\xaatre.cfg:TXT :TXT 1.000000:FUNCTION");
}

TEST_F(FilterControl, ImportWritesThePathFromTheProjectFolderDown)
{
    TempDir dir;
    const std::string project = (dir.path() / "show").string();
    const std::string outside = dir.path().string();
    fs::create_directories(project + "/shaders");
    fs::create_directories(outside + "/other");
    WriteFile(project + "/shaders/Warm.cfg", "x");
    WriteFile(outside + "/Cold.cfg", "cold");
    WriteFile(outside + "/other/Cold.cfg", "other");
    upstream.values.push_back(
        FilterValue({{"red.png", "TXT"}}, 0, FilterParameter("filters", project + "/")));
    control->Inspect(upstream.values[0]);

    wxCommandEvent click(wxEVT_BUTTON, zeShaderCtrl::ID_BITMAPBUTTONSHADERIMPORT);
    click.SetEventObject(control);
    // A file inside is named from the folder down; one outside is copied in
    // under its own name, never over a file of that name.
    const struct
    {
        std::string chosen;
        std::string field;
        std::vector<std::string> messages;
        size_t sent;
    } cases[] = {
        {project + "/shaders/Warm.cfg", "shaders/Warm.cfg", {}, 1},
        {outside + "/Cold.cfg", "Cold.cfg", {}, 2},
        // Copied once: the second time the name is taken.
        {outside + "/Cold.cfg", "Cold.cfg", {"Error: Copy error: File exists"}, 2},
        {outside + "/other/Cold.cfg", "Cold.cfg", {"Error: Copy error: File exists"}, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        upstream.messages.clear();
        wxTEST_DIALOG(control->GetEventHandler()->ProcessEvent(click), ChooseFile(c.chosen));
        EXPECT_EQ(Text(Cfg()), c.field);
        EXPECT_EQ(upstream.messages, c.messages);
        EXPECT_EQ(upstream.sent.size(), c.sent);
    }
    EXPECT_EQ(upstream.sent[0], "red.png:TXT shaders/Warm.cfg:TXT :TXT 0.500000:FUNCTION");
    EXPECT_EQ(upstream.sent[1], "red.png:TXT Cold.cfg:TXT :TXT 0.500000:FUNCTION");
    EXPECT_EQ(ReadFile(project + "/Cold.cfg"), "cold");
    EXPECT_EQ(ReadFile(outside + "/Cold.cfg"), "cold");
    EXPECT_EQ(ReadFile(outside + "/other/Cold.cfg"), "other");

    // Cancelled: nothing changes.
    wxTEST_DIALOG(control->GetEventHandler()->ProcessEvent(click),
                  ChooseFile(project + "/shaders/Warm.cfg", wxID_CANCEL));
    EXPECT_EQ(upstream.sent.size(), 2u);
    EXPECT_EQ(Text(Cfg()), "Cold.cfg");
}

namespace
{
// The window holding texture items: writes down the mouse events it gets.
class ItemHolder : public wxPanel
{
public:
    explicit ItemHolder(wxWindow* parent) : wxPanel(parent, wxID_ANY)
    {
        for (const wxEventTypeTag<wxMouseEvent>& type :
             {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
              wxEVT_MIDDLE_DOWN, wxEVT_MOTION})
            Bind(type, [this](wxMouseEvent& e) { got.push_back(e.GetEventType()); });
    }
    std::vector<wxEventType> got;
};
} // namespace

// The same window, holding a texture item.
class TextureItem : public FilterControl
{
};

TEST_F(TextureItem, ShowsItsTextureAndHandsPressesToItsHolder)
{
    ItemHolder* holder = new ItemHolder(frame);
    holder->SetSize(0, 40, 400, 80);
    zeTextureItemCtrl* item = new zeTextureItemCtrl(holder);
    EXPECT_EQ(item->GetSize(), wxSize(386, 64));
    EXPECT_EQ(item->GetNameText(), "Name:");
    EXPECT_EQ(item->GetSizeText(), "Size:");
    EXPECT_TRUE(item->GetThumbnail()->GetBitmap().IsOk());

    zeTextureDescriptor texture("river.png", "river.png", 0, 0, "");
    texture.SetDetails(640, 480, 4, 1, 1, zeTexParam(), true);
    wxImage picture(32, 24);
    picture.SetRGB(wxRect(0, 0, 32, 24), 0, 200, 0);
    item->SetTexture(texture, wxBitmap(picture));
    EXPECT_EQ(item->GetNameText(), "Name: river.png");
    EXPECT_EQ(item->GetSizeText(), "Size: 640 X 480");
    EXPECT_EQ(item->GetThumbnail()->GetBitmap().GetSize(), wxSize(32, 24));
    EXPECT_EQ(item->GetThumbnail()->GetSize(), wxSize(64, 64));
    item->Select(true);
    EXPECT_TRUE(item->IsSelected());

    // Presses of any button and every left-button event reach the holder;
    // a right release or a motion does not.
    for (wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_LEFT_UP,
                             wxEVT_MIDDLE_DOWN, wxEVT_LEFT_DCLICK})
    {
        wxMouseEvent event(type);
        event.SetEventObject(item);
        item->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(holder->got, (std::vector<wxEventType>{wxEVT_RIGHT_DOWN, wxEVT_LEFT_UP,
                                                     wxEVT_MIDDLE_DOWN, wxEVT_LEFT_DCLICK}));
    // A left press on the picture is the holder's too.
    holder->got.clear();
    wxWindow* picturePanel = item->FindWindow(zeTextureItemCtrl::ID_PANELITEM);
    ASSERT_NE(picturePanel, nullptr);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(picturePanel);
    picturePanel->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(holder->got, (std::vector<wxEventType>{wxEVT_LEFT_DOWN}));
}

// The shaders page against the echo link: one filter control per value of
// the inspected FILTER parameter, under the node "filters".
class ShadersPage : public ::testing::Test
{
protected:
    ShadersPage()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "shaders", wxDefaultPosition, wxSize(400, 300));
        page = new zeShadersPanel(frame, wxID_ANY);
        page->SetNextActionHandler(&upstream);
        frame->Show();
        Pump([this]() { return page->IsShownOnScreen(); });
    }
    ~ShadersPage() override
    {
        frame->Destroy();
        Pump([]() { return wxTopLevelWindows.empty(); }, 10);
    }

    // The controls' configuration fields, in tree order, under the one root.
    std::vector<std::string> Shown() const
    {
        wxTreeMultiCtrl* tree = page->GetTree();
        std::vector<std::string> shown;
        int cookie = 0;
        const wxTreeMultiItem root = tree->GetFirstChild(tree->GetRootItem(), cookie);
        if (!root.IsOk())
            return shown;
        shown.push_back(tree->GetCaption(root).utf8_str().data());
        int inner = 0;
        for (wxTreeMultiItem item = tree->GetFirstChild(root, inner); item.IsOk();
             item = tree->GetNextChild(root, inner))
        {
            zeShaderCtrl* control = dynamic_cast<zeShaderCtrl*>(tree->GetWindow(item));
            shown.push_back(control != nullptr ? Text(control->GetShaderCfgCtrl()) : "?");
        }
        return shown;
    }

    EchoUpstream upstream;
    wxFrame* frame;
    zeShadersPanel* page;
};

TEST_F(ShadersPage, ShowsEveryValueOfTheParameterAndSendsEachEditAlone)
{
    for (const char* cfg : {"a.cfg", "b.cfg", "c.cfg"})
        upstream.values.push_back(FilterValue({{"t.png", "TXT"}, {cfg, "TXT"}, {"d", "TXT"}},
                                              static_cast<int>(upstream.values.size())));
    page->Inspect(upstream.values[1]);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filters", "a.cfg", "b.cfg", "c.cfg"}));
    ASSERT_EQ(page->GetControls().size(), 3u);
    EXPECT_TRUE(upstream.sent.empty());

    // An edit in the second control reaches the chain for its value alone.
    page->GetControls()[1]->GetShaderCfgCtrl()->AppendText("x");
    ASSERT_EQ(upstream.sent.size(), 1u);
    EXPECT_EQ(upstream.sent[0], "t.png:TXT b.cfgx:TXT d:TXT 1.000000:FUNCTION");
    EXPECT_EQ(Words(upstream.values[1].m_Value), upstream.sent[0]);
    EXPECT_EQ(Words(upstream.values[0].m_Value), "t.png:TXT a.cfg:TXT d:TXT");

    // Another FILTER parameter replaces the controls, the old ones destroyed.
    std::vector<std::shared_ptr<bool>> destroyed;
    for (zeShaderCtrl* old : page->GetControls())
        destroyed.push_back(WatchDestroy(old));
    const zeParameterDescriptor other = FilterParameter("others");
    upstream.values = {FilterValue({{"u.png", "TXT"}, {"z.cfg", "TXT"}}, 0, other)};
    page->Inspect(upstream.values[0]);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filters", "z.cfg"}));
    for (const auto& gone : destroyed)
        EXPECT_TRUE(*gone);

    // A parameter of another type: noted, the tree as it was.
    zeParameterDescriptor colour = FilterParameter("tint");
    colour.m_ParamDefinition = zeParamDefinition("tint", ZE_PARAM_COLOR);
    page->Inspect(colour);
    EXPECT_EQ(upstream.errors,
              (std::vector<std::string>{"Inspection unattended: not a FILTER parameter! "}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filters", "z.cfg"}));

    // No values: the root alone.
    upstream.values.clear();
    page->Inspect(FilterParameter("empty"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"filters"}));
}

// An edit that comes back at once as a new inspection of its parameter (as
// the editor's other windows answer a changed value): the control being
// typed in is refreshed, not destroyed, while its event runs; a change in the
// number of values rebuilds the controls once the event has returned.
// A user typing elsewhere (in an object page's value editor, say) whose edit
// makes the page show new controls keeps typing where they were.
TEST_F(ShadersPage, NewControlsLeaveTheKeyboardFocusWhereItIs)
{
    wxTextCtrl* elsewhere = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 260), wxSize(100, 30));
    frame->Raise();
    elsewhere->SetFocus();
    ASSERT_TRUE(Pump([&]() { return wxWindow::FindFocus() == elsewhere; }));
    upstream.values.push_back(FilterValue({{"t.png", "TXT"}}, 0));
    page->Inspect(upstream.values[0]);
    ASSERT_EQ(page->GetControls().size(), 1u);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(wxWindow::FindFocus(), elsewhere);
}

TEST_F(ShadersPage, TypingWhileTheEditComesBackNeverDestroysTheTypedControl)
{
    upstream.values.push_back(FilterValue({{"t.png", "TXT"}}, 0));
    upstream.values.push_back(FilterValue({{"u.png", "TXT"}}, 1));
    page->Inspect(upstream.values[0]);
    ASSERT_EQ(page->GetControls().size(), 2u);
    zeShaderCtrl* typed = page->GetControls()[0];
    const std::shared_ptr<bool> destroyed = WatchDestroy(typed);
    upstream.echo = [this](const zeValueDescriptor& value) { page->Inspect(value); };

    for (const char* key : {"s", "h", ".", "c", "f", "g"})
        typed->GetShaderCfgCtrl()->AppendText(key);
    EXPECT_EQ(page->GetControls()[0], typed);
    EXPECT_EQ(Text(typed->GetShaderCfgCtrl()), "sh.cfg");
    // The echo's alpha function is no compiled one: noted, and full alpha.
    EXPECT_EQ(upstream.sent.front(), "t.png:TXT s:TXT :TXT 0.500000:FUNCTION");
    EXPECT_EQ(upstream.sent.back(), "t.png:TXT sh.cfg:TXT :TXT 1.000000:FUNCTION");
    EXPECT_EQ(upstream.errors.back(), "Alpha Filter Function undefined");
    typed->GetShaderCfgCtrl()->Clear();
    EXPECT_EQ(upstream.sent.back(), "t.png:TXT");
    EXPECT_FALSE(page->IsRebuildPending());

    // A value more: the rebuild waits for the event to return.
    upstream.echo = [this](const zeValueDescriptor& value)
    {
        if (upstream.values.size() == 2)
            upstream.values.push_back(FilterValue({{"v.png", "TXT"}}, 2));
        page->Inspect(value);
    };
    typed->GetDestinationCtrl()->AppendText("d");
    EXPECT_FALSE(*destroyed);
    EXPECT_TRUE(page->IsRebuildPending());
    EXPECT_EQ(page->GetControls()[0], typed);
    EXPECT_TRUE(Pump([this]() { return !page->IsRebuildPending(); }));
    ASSERT_EQ(page->GetControls().size(), 3u);
    EXPECT_EQ(Text(page->GetControls()[0]->GetDestinationCtrl()), "d");
}

namespace
{
bool Reddish(uint32_t c)
{
    return (c >> 16 & 0xff) > 200 && (c & 0xff) < 60;
}

bool Bluish(uint32_t c)
{
    return (c & 0xff) > 200 && (c >> 16 & 0xff) < 60;
}
} // namespace

// The editor on a project of one picture river showing a red picture, with a
// filter that swaps red and blue in the project's shaders folder.
class FilterInEditor : public ::testing::Test, public EditorRig
{
protected:
    void SetUp() override
    {
        fs::create_directories(modules.Dir().path() / "effects");
        fs::copy_file(fs::path(ZE_TEST_RUN_DIR) / "plugins/effects/pictureriver.so",
                      modules.Dir().path() / "effects/pictureriver.so");
        wxImage red(16, 16);
        red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
        ASSERT_TRUE(red.SaveFile(data + "/red.png", wxBITMAP_TYPE_PNG));
        fs::create_directories(data + "/shaders");
        fs::copy_file(fs::path(ZE_TEST_RUN_DIR) / "data/shaders/Filter.vert",
                      data + "/shaders/Filter.vert");
        WriteFile(data + "/shaders/Swap.frag",
                  "uniform sampler2D src_tex_unit0;\n"
                  "void main() { gl_FragColor = texture2D(src_tex_unit0, "
                  "gl_TexCoord[0].st).bgra; }\n");
        WriteFile(
            data + "/shaders/Swap.cfg",
            ConfigFile("Swap", Param("type", "NUM", "<VAL>" + D("0", "NUM") + "</VAL>") +
                                   Param("vertex", "TEXT", "<VAL>" + D("Filter.vert") + "</VAL>") +
                                   Param("fragment", "TEXT", "<VAL>" + D("Swap.frag") + "</VAL>")));
        // The strip moves more than its width each frame: the picture is
        // fetched (and its filter applied) anew every frame.
        WriteConfig(
            "river",
            ConfigFile(
                "pictureriver",
                Param("images", "TEXTURE", "<VAL>" + D("red.png") + "</VAL>") +
                    Param("velocity", "FUNCTION", "<VAL>" + D("2", "FUNCTION") + "</VAL>") +
                    Param("filters", "FILTER",
                          "<VAL>" + D("red.png") + "</VAL><VAL>" + D("red.png") + "</VAL>")));
        lists.clear();
        lists["effect"] = {{"pictureriver", "river", "river", "0", "1"}};
        WriteProject();
        ASSERT_TRUE(Open());
    }

    zeZobDescriptor River()
    {
        zeZobDescriptors zobs = frame->GetZobDescriptors();
        for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
            if (std::string(zobs[i].m_ZobDefinition.GetLabelName()) == "river")
                return zobs[i];
        return zeZobDescriptor();
    }
    zeParameterDescriptor Parameter(const std::string& name)
    {
        zeParameterDescriptors all = frame->GetParameterDescriptors(River());
        for (int i = 0; i < static_cast<int>(all.Count()); i++)
            if (std::string(all[i].m_ParamDefinition.GetName()) == name)
                return all[i];
        return zeParameterDescriptor();
    }
    std::string Stored(const zeValueDescriptor& value)
    {
        return Words(frame->GetValue(value).m_Value);
    }
    bool Shows(bool (*colour)(uint32_t))
    {
        zeGLCanvas* canvas = frame->GetPreviewWindow()->m_pGLCanvas;
        return Pump([&]() { return colour(ShownColour(canvas)); });
    }
};

TEST_F(FilterInEditor, AFilterTypedInTheControlIsAppliedInTheFrameAndStrippedAgain)
{
    const zeParameterDescriptor images = Parameter("images");
    ASSERT_EQ(images.m_ParamDefinition.GetType(), ZE_PARAM_TEXTURE);
    zeValueDescriptors values = frame->GetValueDescriptors(images);
    ASSERT_EQ(values.Count(), 1u);
    EXPECT_TRUE(Shows(Reddish));

    // The control as the texture page holds it: its edits go up through the
    // main window to the console.
    wxFrame* holder = new wxFrame(frame, wxID_ANY, "filter");
    zeShaderCtrl* control = new zeShaderCtrl(holder, wxID_ANY);
    control->SetNextActionHandler(frame);
    holder->Show();
    control->Inspect(values[0]);
    control->GetShaderCfgCtrl()->AppendText("shaders/Swap.cfg");
    control->GetDestinationCtrl()->AppendText("swapped");
    control->GetAlphaCtrl()->SetValueAndNotify(100);
    EXPECT_EQ(Stored(values[0]), "red.png:TXT shaders/Swap.cfg:TXT swapped:TXT 1.000000:FUNCTION");
    EXPECT_TRUE(Shows(Bluish));

    // Both fields emptied: the picture as it is.
    control->GetShaderCfgCtrl()->Clear();
    control->GetDestinationCtrl()->Clear();
    EXPECT_EQ(Stored(values[0]), "red.png:TXT");
    EXPECT_TRUE(Shows(Reddish));
    holder->Destroy();
}

// The object's page open, its FILTER parameter on the shaders page: every
// keystroke goes to the console and comes back while the typed control's
// event runs.
TEST_F(FilterInEditor, TypingInTheShadersPageWithTheObjectPageOpen)
{
    ASSERT_NE(frame->OpenZob(River()), ZE_CONDUCTOR_STATUS_ERROR);
    const zeParameterDescriptor filters = Parameter("filters");
    ASSERT_EQ(filters.m_ParamDefinition.GetType(), ZE_PARAM_FILTER);
    zeValueDescriptors values = frame->GetValueDescriptors(filters);
    ASSERT_EQ(values.Count(), 2u);
    frame->Inspect(values[1], true);
    zeShadersPanel* page = nullptr;
    for (size_t i = 0; i < frame->GetInspectorNotebook()->GetPageCount(); i++)
        if (auto* p = dynamic_cast<zeShadersPanel*>(frame->GetInspectorNotebook()->GetPage(i)))
            page = p;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame->GetInspectorNotebook()->GetPage(frame->GetInspectorNotebook()->GetSelection()),
              page);
    ASSERT_EQ(page->GetControls().size(), 2u);

    // The console's notice reaches the object page, whose value editor asks
    // the main window to inspect the stored value again: the shaders page
    // refreshes the control being typed in, never destroys it.
    zeShaderCtrl* typed = page->GetControls()[1];
    const std::shared_ptr<bool> destroyed = WatchDestroy(typed);
    for (const char* key :
         {"s", "h", "a", "d", "e", "r", "s", "/", "S", "w", "a", "p", ".", "c", "f", "g"})
    {
        typed->GetShaderCfgCtrl()->AppendText(key);
        ASSERT_FALSE(*destroyed);
        ASSERT_EQ(page->GetControls().size(), 2u);
        ASSERT_EQ(page->GetControls()[1], typed);
    }
    EXPECT_EQ(Text(typed->GetShaderCfgCtrl()), "shaders/Swap.cfg");
    EXPECT_EQ(Stored(values[1]), "red.png:TXT shaders/Swap.cfg:TXT :TXT 0.500000:FUNCTION");
    EXPECT_EQ(Stored(values[0]), "red.png:TXT");
    typed->GetShaderCfgCtrl()->Clear();
    EXPECT_EQ(Stored(values[1]), "red.png:TXT");
    EXPECT_TRUE(Pump([&]() { return !page->IsRebuildPending(); }));
}
