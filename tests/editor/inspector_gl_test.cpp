// The object page and what it is built of, under a real event loop: the
// multi-item tree (windows hidden under collapsed nodes, destroyed with their
// items, placed one under the other); the value editor's widgets and writes
// for each parameter type and the page's routing, against a synchronous echo
// console; and an edit that reaches the object's file through the real
// console.
#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "config/zeParam.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeDebug.h"
#include "objects/zeZelvanObject.h"
#include "ze_config_util.h"
#include "ze_editor_rig.h"
#include "ze_editor_upstream.h"
#include "wxTreeMultiCtrl.h"
#include "zeConductorChildFrame.h"
#include "zeExpressionField.h"
#include "zeFilesbook.h"
#include "zeFunctionPanel.h"
#include "zeValueCtrl.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{
using Host = ShownFrame;

wxWindow* Box(wxWindow* parent, int width, int height)
{
    return new wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(width, height));
}
} // namespace

TEST(TreeMulti, WindowsShowOnlyUnderExpandedNodesAndStackDownwards)
{
    Host host;
    auto* tree = new wxTreeMultiCtrl(host.frame);
    host.frame->SendSizeEvent();
    tree->SetSpacingY(4);
    const wxTreeMultiItem a = tree->AddRoot("a", "first");
    const wxTreeMultiItem b = tree->AddRoot("b");
    wxWindow* wa = Box(tree, 100, 30);
    const wxTreeMultiItem ia = tree->AppendWindow(a, wa, "", wxTreeMultiWindowInfo(0, 20, 5));
    const wxTreeMultiItem inner = tree->AppendNode(a, "inner", "in");
    wxWindow* wi = Box(tree, 50, 12);
    tree->AppendWindow(inner, wi, "", wxTreeMultiWindowInfo(0, 40, 0));
    wxWindow* wb = Box(host.frame, 60, 10); // taken over by the tree
    tree->AppendWindow(b, wb);
    tree->Relayout();
    ASSERT_TRUE(Pump([&]() { return wa->IsShownOnScreen() && wi->IsShownOnScreen(); }));
    EXPECT_EQ(wb->GetParent(), tree);

    // New nodes start expanded; rows lie one under the other, the spacing
    // between them and the window's own spacing above and before it.
    const wxRect ra = tree->GetCaptionRect(a);
    EXPECT_EQ(ra.y, 2);
    EXPECT_EQ(wa->GetPosition(), wxPoint(20, ra.GetBottom() + 1 + 4 + 5));
    const wxRect rin = tree->GetCaptionRect(inner);
    EXPECT_EQ(rin.y, wa->GetPosition().y + 30 + 4);
    EXPECT_GT(rin.x, ra.x); // nested nodes are indented
    EXPECT_EQ(wi->GetPosition(), wxPoint(40, rin.GetBottom() + 1 + 4));
    EXPECT_EQ(tree->GetCaptionRect(b).y, wi->GetPosition().y + 12 + 4);

    // Recursive collapse hides every window below; expanding the top node
    // alone keeps the inner one collapsed.
    tree->Collapse(a, true);
    EXPECT_FALSE(wa->IsShown());
    EXPECT_FALSE(wi->IsShown());
    EXPECT_TRUE(wb->IsShown());
    EXPECT_EQ(tree->GetCaptionRect(b).y, ra.GetBottom() + 1 + 4);
    tree->Expand(a, false);
    EXPECT_TRUE(wa->IsShown());
    EXPECT_FALSE(wi->IsShown());
    EXPECT_FALSE(tree->IsItemVisible(tree->FindWindowItem(wi)));
    EXPECT_TRUE(tree->GetCaptionRect(inner).GetHeight() > 0);

    // A click on a node's button, a double click on its caption, toggle it.
    auto click = [&](const wxTreeMultiItem& node, wxEventType type, int dx)
    {
        wxMouseEvent event(type);
        const wxRect r = tree->GetCaptionRect(node);
        event.SetPosition(tree->CalcScrolledPosition(wxPoint(r.x + dx, r.y + 4)));
        event.SetEventObject(tree);
        tree->GetEventHandler()->ProcessEvent(event);
    };
    click(inner, wxEVT_LEFT_DOWN, 4);
    EXPECT_TRUE(wi->IsShown());
    click(inner, wxEVT_LEFT_DOWN, 30); // on the caption text: nothing
    EXPECT_TRUE(wi->IsShown());
    click(inner, wxEVT_LEFT_DCLICK, 30);
    EXPECT_FALSE(wi->IsShown());

    // Walking a node's children in order.
    int cookie = 0;
    wxTreeMultiItem child = tree->GetFirstChild(a, cookie);
    EXPECT_TRUE(child.IsWindowItem());
    EXPECT_EQ(tree->GetWindow(child), wa);
    child = tree->GetNextChild(a, cookie);
    EXPECT_TRUE(child.IsNodeItem());
    EXPECT_EQ(tree->GetName(child), "in");
    EXPECT_FALSE(tree->GetNextChild(a, cookie).IsOk());
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem()), 2);
    EXPECT_EQ(tree->GetCaption(a), "a");
    EXPECT_EQ(tree->GetName(a), "first");
    EXPECT_EQ(tree->GetParent(ia), a);

    // Taller than its window: it scrolls.
    for (int i = 0; i < 20; ++i)
        tree->AppendWindow(b, Box(tree, 50, 40));
    EXPECT_GT(tree->GetVirtualSize().GetHeight(), tree->GetClientSize().GetHeight());
}

TEST(TreeMulti, DeletingAnItemDestroysItsWindows)
{
    Host host;
    auto* tree = new wxTreeMultiCtrl(host.frame);
    const wxTreeMultiItem a = tree->AddRoot("a");
    const wxTreeMultiItem inner = tree->AppendNode(a, "inner");
    wxWeakRef<wxWindow> wa = Box(tree, 10, 10);
    wxWeakRef<wxWindow> wi = Box(tree, 10, 10);
    wxWeakRef<wxWindow> wk = Box(tree, 10, 10);
    const wxTreeMultiItem ia = tree->AppendWindow(a, wa);
    tree->AppendWindow(inner, wi);
    const wxTreeMultiItem b = tree->AddRoot("b");
    tree->AppendWindow(b, wk);

    tree->Delete(ia);
    EXPECT_FALSE(wa);
    EXPECT_TRUE(wi);
    EXPECT_EQ(tree->GetChildrenCount(a), 1);
    tree->Delete(a); // the node with everything below it
    EXPECT_FALSE(wi);
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem()), 1);

    // A window destroyed elsewhere takes its item with it.
    wk->Destroy();
    EXPECT_FALSE(tree->FindWindowItem(wk).IsOk());
    EXPECT_EQ(tree->GetChildrenCount(b), 0);

    wxWeakRef<wxWindow> w1 = Box(tree, 10, 10);
    wxWeakRef<wxWindow> w2 = Box(tree, 10, 10);
    tree->AppendWindow(tree->AppendNode(tree->AddRoot("c"), "d"), w1);
    tree->AppendWindow(tree->AddRoot("e"), w2);
    tree->DeleteAllItems();
    EXPECT_FALSE(w1);
    EXPECT_FALSE(w2);
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem()), 0);
}

TEST(TreeMulti, FrozenTreeIsPlacedAtThawAndCaptionsFollowTheFont)
{
    Host host;
    auto* tree = new wxTreeMultiCtrl(host.frame);
    host.frame->SendSizeEvent();
    tree->SetSpacingY(0);
    const wxTreeMultiItem a = tree->AddRoot("a caption");
    const wxRect ra = tree->GetCaptionRect(a);
    ASSERT_GT(ra.GetWidth(), 0);

    // Items added while frozen are placed, all at once, when it thaws.
    tree->Freeze();
    const wxTreeMultiItem b = tree->AppendNode(a, "b");
    wxWindow* wb = Box(tree, 70, 20);
    tree->AppendWindow(b, wb, "", wxTreeMultiWindowInfo(0, 30, 0));
    EXPECT_TRUE(tree->GetCaptionRect(b).IsEmpty());
    tree->Thaw();
    const wxRect rb = tree->GetCaptionRect(b);
    EXPECT_EQ(rb.y, ra.GetBottom() + 1);
    EXPECT_EQ(wb->GetPosition(), wxPoint(30, rb.GetBottom() + 1));

    // A larger font: the captions are measured again.
    wxFont larger = tree->GetFont();
    larger.SetPointSize(larger.GetPointSize() * 3);
    tree->SetFont(larger);
    EXPECT_GT(tree->GetCaptionRect(a).GetWidth(), ra.GetWidth() + 20);

    // A hidden tree that let go of its native window shows the windows
    // appended afterwards once it is shown again.
    tree->Hide();
    tree->DropNativeWindow();
    tree->DeleteAllItems();
    wxWindow* wc = Box(tree, 40, 20);
    tree->AppendWindow(tree->AddRoot("c"), wc);
    tree->Show();
    EXPECT_TRUE(Pump([&]() { return wc->IsShownOnScreen(); }));
}

TEST(TreeMulti, ReadsItsButtonPicturesFromTheProgramFolder)
{
    Host host;
    wxInitAllImageHandlers(); // as the program does when it starts
    const fs::path here = fs::current_path();
    fs::current_path(fs::path(ZE_TEST_RUN_DIR) / "bin/zelvanconductor");
    auto* tree = new wxTreeMultiCtrl(host.frame);
    fs::current_path(here);
    ASSERT_TRUE(tree->GetExpandedBitmap().IsOk());
    EXPECT_EQ(tree->GetExpandedBitmap().GetWidth(), 16);
    EXPECT_TRUE(tree->GetCollapsedBitmap().IsOk());
    // Elsewhere the pictures are missing: the buttons stay empty.
    auto* bare = new wxTreeMultiCtrl(host.frame);
    EXPECT_FALSE(bare->GetExpandedBitmap().IsOk());
    bare->AddRoot("no picture");
    bare->Update();
}

namespace
{
// Counts the toolkit's critical messages while alive.
class ToolkitCriticals
{
public:
    ToolkitCriticals()
    {
        // GLib comes with the toolkit; looked up, as the tests need no
        // toolkit headers.
        m_Set = reinterpret_cast<decltype(m_Set)>(dlsym(RTLD_DEFAULT, "g_log_set_default_handler"));
        available = m_Set != nullptr;
        if (available)
            m_Previous = m_Set(&ToolkitCriticals::Count, this);
    }
    ~ToolkitCriticals()
    {
        if (m_Set != nullptr)
            m_Set(m_Previous, nullptr);
    }
    ToolkitCriticals(const ToolkitCriticals&) = delete;
    ToolkitCriticals& operator=(const ToolkitCriticals&) = delete;

    bool available = false;
    int count = 0;
    std::string first;

private:
    // GLib's handler: domain, level flags, message, user data.
    using Handler = void (*)(const char*, int, const char*, void*);
    static void Count(const char* domain, int level, const char* message, void* self)
    {
        auto* me = static_cast<ToolkitCriticals*>(self);
        const int critical = 1 << 3; // G_LOG_LEVEL_CRITICAL
        const int warning = 1 << 4;  // G_LOG_LEVEL_WARNING
        if ((level & (critical | warning)) != 0)
        {
            if (me->count++ == 0)
                me->first = std::string(domain != nullptr ? domain : "") + ": " + message;
        }
    }
    Handler (*m_Set)(Handler, void*) = nullptr;
    Handler m_Previous = nullptr;
};
} // namespace

TEST(TreeMulti, ScrollingMovesOnlyTheShownWindows)
{
    Host host("tree scroll", wxSize(300, 200));
    auto* tree = new wxTreeMultiCtrl(host.frame);
    host.frame->SendSizeEvent();
    tree->SetSpacingY(2);
    // Rows of parameters, most of them collapsed (their windows hidden): far
    // taller than the window.
    std::vector<wxWindow*> shown;
    std::vector<wxWindow*> hidden;
    for (int i = 0; i < 30; ++i)
    {
        const wxTreeMultiItem node = tree->AddRoot(wxString::Format("p%d", i));
        wxWindow* w = Box(tree, 120, 20);
        tree->AppendWindow(node, w, "", wxTreeMultiWindowInfo(0, 20, 0));
        if (i % 3 == 0)
            shown.push_back(w);
        else
        {
            tree->Collapse(node, false);
            hidden.push_back(w);
        }
    }
    ASSERT_TRUE(Pump([&]() { return shown.front()->IsShownOnScreen(); }));
    ASSERT_GT(tree->GetVirtualSize().GetHeight(), 2 * tree->GetClientSize().GetHeight());
    auto viewTop = [&]() { return tree->CalcUnscrolledPosition(wxPoint(0, 0)).y; };

    std::vector<wxPoint> rows;
    for (wxWindow* w : shown)
        rows.push_back(tree->CalcUnscrolledPosition(w->GetPosition()));
    std::vector<wxPoint> parked;
    for (wxWindow* w : hidden)
        parked.push_back(w->GetPosition());

    ToolkitCriticals criticals;
    ASSERT_TRUE(criticals.available);
    // A wheel step moves the scroll bar; the tree hears of it as below (the
    // pointer is shared by the tests running at once, so no real wheel).
    for (const wxEventType type : {wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_LINEDOWN,
                                   wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_LINEUP})
    {
        wxScrollWinEvent step(type, 0, wxVERTICAL);
        step.SetEventObject(tree);
        tree->GetEventHandler()->ProcessEvent(step);
    }
    wxScrollWinEvent thumb(wxEVT_SCROLLWIN_THUMBTRACK, 12, wxVERTICAL);
    thumb.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(thumb);
    EXPECT_EQ(viewTop(), 12 * 10);
    // The program's own scrolling, down and back up.
    tree->Scroll(0, 40);
    tree->Scroll(0, 7);
    Pump([&]() { return false; }, 0.3);
    ASSERT_TRUE(Pump([&]() { return viewTop() > 0; })) << viewTop();
    EXPECT_EQ(criticals.count, 0) << criticals.first;

    // The shown windows keep their rows; the hidden ones were not moved.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(tree->CalcUnscrolledPosition(shown[i]->GetPosition()), rows[i]) << i;
    for (size_t i = 0; i < hidden.size(); ++i)
        EXPECT_EQ(hidden[i]->GetPosition(), parked[i]) << i;

    // A window shown while scrolled takes its row.
    const wxTreeMultiItem item = tree->FindWindowItem(hidden[4]);
    tree->Expand(tree->GetParent(item), false);
    const wxRect caption = tree->GetCaptionRect(tree->GetParent(item));
    EXPECT_EQ(tree->CalcUnscrolledPosition(hidden[4]->GetPosition()),
              wxPoint(20, caption.GetBottom() + 1 + 2));
    EXPECT_EQ(criticals.count, 0) << criticals.first;
}

namespace
{

// A console answering at once, as the real one does: a value set comes back
// as ValueUpdated, a current value chosen as ParameterUpdated, an inserted
// value as EditValue and ParameterUpdated; deletions get `deleteAnswer`.
class EchoConsole : public Upstream
{
public:
    int SetValue(zeValueDescriptor value) override
    {
        sent.push_back(value);
        return page->ValueUpdated(value) == 1 ? 1 : 2;
    }
    int SetParameter(zeParameterDescriptor parameter) override
    {
        calls.push_back("SetParameter " + std::to_string(parameter.m_ValueIndex));
        return page->ParameterUpdated(parameter);
    }
    int InsertValue(zeValueDescriptor value) override
    {
        value.m_ValueIndex =
            ++valueCounts[value.m_ParameterDescriptor.m_ParamDefinition.GetIndex()] - 1;
        calls.push_back("InsertValue " + std::to_string(value.m_ValueIndex));
        page->EditValue(value);
        value.m_ParameterDescriptor.m_ValueIndex = value.m_ValueIndex;
        return page->ParameterUpdated(value.m_ParameterDescriptor);
    }
    int DeleteValue(zeValueDescriptor value) override
    {
        calls.push_back("DeleteValue " + std::to_string(value.m_ValueIndex));
        return deleteAnswer;
    }

    zeConductorChildFrame* page = nullptr;
    std::vector<zeValueDescriptor> sent;
    std::map<int, int> valueCounts;
    int deleteAnswer = 1;
};

// An object page of the object "trail" above an echo console; parameters
// are added as the console announces them when the object opens.
class PageRig
{
public:
    PageRig() : page(new zeConductorChildFrame(host.frame, "unused"))
    {
        zob = Zob(ZE_ZOB_EFFECT, 7, -1, "trail", "glowtrace");
        page->Init(&up, zob);
        up.page = page;
        host.frame->SendSizeEvent();
    }

    // Parameter `name` of the type with these values (the first current).
    int Add(const char* name, zeParamType type, const std::vector<zeValue>& values,
            const std::vector<const char*>& options = {})
    {
        zeParamDefinition definition(name, type);
        zeTextArray list;
        for (const char* option : options)
            list.Add(option);
        definition.SetOptions(list);
        const int index = static_cast<int>(page->GetParamTreeItems().Count());
        definition.SetIndex(index);
        zeParameterDescriptor parameter(zob, definition, 0);
        page->EditParameter(parameter);
        for (int i = 0; i < static_cast<int>(values.size()); i++)
        {
            zeValueDescriptor value(parameter, index, i);
            value.m_Value = values[i];
            page->EditValue(value);
        }
        up.valueCounts[index] = static_cast<int>(values.size());
        page->ParameterUpdated(parameter);
        return index;
    }

    // The console outlives the window: the page tells it when it closes.
    EchoConsole up;
    Host host;
    zeZobDescriptor zob;
    zeConductorChildFrame* page;
};

zeValue Texts(const std::vector<const char*>& texts)
{
    zeValue value;
    for (const char* text : texts)
        value.AddSubValue(text, ZE_VALUE_TXT);
    return value;
}

void Choose(wxComboBox* combo, const wxString& text)
{
    ASSERT_NE(combo, nullptr);
    combo->SetStringSelection(text);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetString(text);
    event.SetInt(combo->GetSelection());
    combo->GetEventHandler()->ProcessEvent(event);
}

int Right(wxWindow* window)
{
    return window->GetPosition().x + window->GetSize().GetWidth();
}
} // namespace

TEST(ValueEditor, WidgetsAndWritesFollowTheParameterType)
{
    PageRig rig;
    Prompts prompts;
    const int blending = rig.Add("blend", ZE_PARAM_BLENDING, {zeValue(3)});
    const int floatNum = rig.Add("speed", ZE_PARAM_NUM, {zeValue(0.5f)});
    const int intNum = rig.Add("count", ZE_PARAM_NUM, {zeValue(4)});
    const int doubleNum = rig.Add("rate", ZE_PARAM_NUM, {zeValue(123456.789)});
    const int optionNum = rig.Add("level", ZE_PARAM_NUM, {zeValue(1)}, {"low", "high"});
    zeValue font = Texts({"sans.ttf"});
    font.AddSubValue("1", ZE_VALUE_INT);
    font.AddSubValue("12", ZE_VALUE_INT);
    const int fonts = rig.Add("font", ZE_PARAM_FONT, {font, Texts({"sans.ttf", "x"})});
    const int colour = rig.Add("color", ZE_PARAM_COLOR, {Texts({"1", "0.5", "0", "1"})});
    const int text = rig.Add("mode", ZE_PARAM_TEXT, {Texts({"a"})}, {"a", "b"});
    const int alpha = rig.Add("alpha", ZE_PARAM_ALPHA, {Texts({"1"})}, {"0.25", "1"});
    const int file = rig.Add("file", ZE_PARAM_FILE, {Texts({"show.txt"})});
    zeConductorChildFrame* page = rig.page;
    auto last = [&rig]() -> zeValue& { return rig.up.sent.back().m_Value; };

    // Every row shows its radio button, lists and buttons whole, inside it.
    for (int parameter :
         {blending, floatNum, intNum, doubleNum, optionNum, fonts, colour, text, alpha, file})
    {
        zeValueCtrl* row = page->GetValueCtrl(parameter, 0);
        EXPECT_EQ(CutOffControls(row), std::vector<std::string>{}) << parameter;
        for (wxWindow* widget : row->GetChildren())
        {
            if (!widget->IsShown())
                continue;
            EXPECT_LE(Right(widget), row->GetSize().GetWidth()) << parameter;
        }
    }

    // BLENDING: the name of the stored mode; a choice stores its position.
    zeValueCtrl* ctrl = page->GetValueCtrl(blending, 0);
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(Text(ctrl->GetBlendingCombo()->GetValue()), "Multiply");
    EXPECT_EQ(ctrl->GetText(1), nullptr);
    Choose(ctrl->GetBlendingCombo(), "Saturate");
    ASSERT_EQ(rig.up.sent.size(), 1u); // once, not again as a text change
    EXPECT_EQ(last()[0].Int(), 8);
    EXPECT_EQ(ctrl->m_ValueDescriptor.m_Value[0].Int(), 8);

    // NUM holding a float: six decimals; typing stores a float.
    ctrl = page->GetValueCtrl(floatNum, 0);
    EXPECT_EQ(Text(ctrl->GetText(1)->GetValue()), "0.500000");
    EXPECT_EQ(ctrl->GetText(1)->GetSize().GetWidth(), 150);
    ctrl->GetText(1)->SetValue("2");
    EXPECT_EQ(last()[0].Type(), ZE_DATA_NUMBER_FLOAT);
    EXPECT_FLOAT_EQ(last()[0].Float(), 2.0f);
    // The echo came back through Set without another send, and leaves the
    // text being typed as it is.
    EXPECT_EQ(Text(ctrl->GetText(1)->GetValue()), "2");
    zeValueDescriptor elsewhere = ctrl->m_ValueDescriptor;
    elsewhere.m_Value[0].SetFloat(0.25f);
    ctrl->Set(elsewhere);
    EXPECT_EQ(Text(ctrl->GetText(1)->GetValue()), "0.250000");

    // NUM holding a double: shown and stored in double precision.
    ctrl = page->GetValueCtrl(doubleNum, 0);
    EXPECT_EQ(Text(ctrl->GetText(1)->GetValue()), "123456.789000");
    ctrl->GetText(1)->SetValue("2.000001");
    EXPECT_EQ(last()[0].Type(), ZE_DATA_NUMBER_DOUBLE);
    EXPECT_DOUBLE_EQ(last()[0].Double(), 2.000001);
    EXPECT_EQ(Text(ctrl->GetText(1)->GetValue()), "2.000001");
    elsewhere = ctrl->m_ValueDescriptor;
    elsewhere.m_Value[0].SetDouble(16777217.5);
    ctrl->Set(elsewhere);
    EXPECT_EQ(Text(ctrl->GetText(1)->GetValue()), "16777217.500000");

    // NUM holding an int: truncated toward zero; no digits store 0.
    ctrl = page->GetValueCtrl(intNum, 0);
    EXPECT_EQ(Text(ctrl->GetText(1)->GetValue()), "4");
    for (auto [typed, stored] : std::vector<std::pair<const char*, int>>{
             {"3.9", 3}, {"-3.9", -3}, {"1.5abc", 1}, {"abc", 0}, {"1e12", INT_MAX}})
    {
        ctrl->GetText(1)->SetValue(typed);
        EXPECT_EQ(last()[0].Type(), ZE_DATA_NUMBER_INT) << typed;
        EXPECT_EQ(last()[0].Int(), stored) << typed;
    }

    // NUM with options: the option at the stored position; a choice stores
    // the chosen position.
    ctrl = page->GetValueCtrl(optionNum, 0);
    EXPECT_EQ(ctrl->GetText(1), nullptr);
    EXPECT_EQ(Text(ctrl->GetOptionsCombo()->GetValue()), "high");
    Choose(ctrl->GetOptionsCombo(), "low");
    EXPECT_EQ(last()[0].Int(), 0);

    // FONT: file, type name, size; a type choice needs all three sub-values.
    ctrl = page->GetValueCtrl(fonts, 0);
    EXPECT_EQ(Text(ctrl->GetText(1)->GetValue()), "sans.ttf");
    EXPECT_EQ(Text(ctrl->GetFontTypeCombo()->GetValue()), "Translucent");
    EXPECT_EQ(Text(ctrl->GetText(2)->GetValue()), "12");
    EXPECT_EQ(ctrl->GetFontTypeCombo()->GetPosition().x, Right(ctrl->GetText(1)));
    Choose(ctrl->GetFontTypeCombo(), "Solid");
    EXPECT_EQ(last()[1].Int(), 5);
    EXPECT_TRUE(rig.up.messages.empty());
    ctrl = page->GetValueCtrl(fonts, 1);
    const size_t sentBefore = rig.up.sent.size();
    Choose(ctrl->GetFontTypeCombo(), "Solid");
    EXPECT_EQ(rig.up.messages, std::vector<std::string>{"Error: zeValueCtrl::OnComboUpdated: value "
                                                        "count incorrect updating combo FontType"});
    ASSERT_EQ(rig.up.sent.size(), sentBefore + 1); // sent unchanged
    EXPECT_EQ(Text(zeToWx(last()[1].Text())), "x");

    // COLOR: red, green, blue, alpha left to right; the rightmost is alpha.
    ctrl = page->GetValueCtrl(colour, 0);
    wxTextCtrl* order[] = {ctrl->GetText(2), ctrl->GetText(3), ctrl->GetText(4), ctrl->GetText(1)};
    const char* shown[] = {"1", "0.5", "0", "1"};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(Text(order[i]->GetValue()), shown[i]);
        EXPECT_EQ(order[i]->GetSize().GetWidth(), 70);
        if (i > 0)
        {
            EXPECT_EQ(order[i]->GetPosition().x, Right(order[i - 1]));
        }
    }
    ctrl->GetText(1)->SetValue("0.2");
    EXPECT_EQ(Text(zeToWx(last()[3].Text())), "0.2");
    EXPECT_EQ(last()[3].Type(), ZE_DATA_TEXT);

    // A choice from an options list is written whatever the type.
    ctrl = page->GetValueCtrl(text, 0);
    Choose(ctrl->GetOptionsCombo(), "b");
    EXPECT_EQ(Text(zeToWx(last()[0].Text())), "b");
    ctrl = page->GetValueCtrl(alpha, 0);
    EXPECT_EQ(Text(ctrl->GetOptionsCombo()->GetValue()), "1");
    Choose(ctrl->GetOptionsCombo(), "0.25");
    EXPECT_EQ(Text(zeToWx(last()[0].Text())), "0.25");
    EXPECT_EQ(Text(ctrl->GetOptionsCombo()->GetValue()), "0.25");

    // Other types: one wide field of the first sub-value, the three buttons
    // after it; the field keeps characters beyond ASCII.
    ctrl = page->GetValueCtrl(file, 0);
    EXPECT_EQ(ctrl->GetText(1)->GetSize().GetWidth(), 300);
    EXPECT_EQ(ctrl->GetInspectButton()->GetPosition().x, Right(ctrl->GetText(1)));
    EXPECT_EQ(ctrl->GetAddButton()->GetPosition().x, Right(ctrl->GetInspectButton()));
    EXPECT_EQ(ctrl->GetDeleteButton()->GetPosition().x, Right(ctrl->GetAddButton()));
    ctrl->GetText(1)->SetValue(wxString::FromUTF8("caf\xc3\xa9.txt"));
    EXPECT_EQ(std::string(static_cast<char*>(last()[0].Text())), "caf\xc3\xa9.txt");

    // Focus on the editor or its field asks nothing and sends nothing.
    const size_t sent = rig.up.sent.size();
    wxFocusEvent focus(wxEVT_SET_FOCUS, ctrl->GetId());
    focus.SetEventObject(ctrl);
    ctrl->GetEventHandler()->ProcessEvent(focus);
    ctrl->GetText(1)->SetFocus();
    Pump([]() { return false; }, 0.2);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(rig.up.messages.size() == 1u);
    EXPECT_EQ(rig.up.sent.size(), sent);
}

TEST(ValueEditor, TextureValueRebuildsItsFieldsWhenItsSubValueCountChanges)
{
    PageRig rig;
    const int texture = rig.Add("texture", ZE_PARAM_TEXTURE, {Texts({"tex.png"})});
    zeValueCtrl* ctrl = rig.page->GetValueCtrl(texture, 0);
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->GetText(1)->GetSize().GetWidth(), 150);
    EXPECT_EQ(ctrl->GetText(2), nullptr);

    // Four sub-values: four fields of at least 70 pixels (wider where a
    // value needs it), the buttons after them. The fields change while the
    // first one's own edit is being sent.
    zeValueDescriptor four = ctrl->m_ValueDescriptor;
    four.m_Value = Texts({"tex.png", "blur.cfg", "dest", "0.5"});
    ctrl->Set(four);
    ASSERT_NE(ctrl->GetText(4), nullptr);
    for (int i = 1; i <= 4; i++)
        EXPECT_GE(ctrl->GetText(i)->GetSize().GetWidth(), 70);
    EXPECT_EQ(Text(ctrl->GetText(3)->GetValue()), "dest");
    EXPECT_EQ(ctrl->GetInspectButton()->GetPosition().x, Right(ctrl->GetText(4)));
    EXPECT_TRUE(rig.up.sent.empty()); // showing never writes back
    ctrl->GetText(2)->SetValue("sharpen.cfg");
    ASSERT_EQ(rig.up.sent.size(), 1u);
    EXPECT_EQ(Text(zeToWx(rig.up.sent[0].m_Value[1].Text())), "sharpen.cfg");

    // Back to one: the first field stays, the other three go.
    wxWeakRef<wxTextCtrl> second = ctrl->GetText(2);
    zeValueDescriptor one = ctrl->m_ValueDescriptor;
    one.m_Value = Texts({"other.png"});
    ctrl->Set(one);
    EXPECT_FALSE(second);
    EXPECT_EQ(ctrl->GetText(2), nullptr);
    EXPECT_EQ(Text(ctrl->GetText(1)->GetValue()), "other.png");
    EXPECT_GE(ctrl->GetText(1)->GetSize().GetWidth(), 70);

    // A field that the echo replaces while it sends its own edit survives
    // until the edit has returned.
    class Shrinking : public EchoConsole
    {
    public:
        int SetValue(zeValueDescriptor value) override
        {
            value.m_Value = Texts({"a.png"});
            return EchoConsole::SetValue(value);
        }
    };
    ctrl->Set(four);
    Shrinking shrinking;
    shrinking.page = rig.page;
    rig.page->SetNextActionHandler(&shrinking);
    rig.page->Init(&shrinking, rig.zob);
    wxWeakRef<wxTextCtrl> typed = ctrl->GetText(3);
    typed->SetValue("typed");
    EXPECT_EQ(ctrl->GetText(3), nullptr);
    EXPECT_TRUE(Pump([&typed]() { return !typed; }));
    rig.page->Init(&rig.up, rig.zob);
}

TEST(ObjectPage, ParametersAreCollapsedNodesWithTheirValueEditorsHiddenUntilExpanded)
{
    PageRig rig;
    rig.Add("one", ZE_PARAM_TEXT, {Texts({"a"})});
    rig.Add("two", ZE_PARAM_TEXT, {Texts({"a"}), Texts({"b"})});
    rig.Add("three", ZE_PARAM_TEXT, {Texts({"a"}), Texts({"b"}), Texts({"c"})});
    zeParametersTree* tree = rig.page->GetParametersTree();
    EXPECT_EQ(tree->GetParent(), rig.page);
    EXPECT_EQ(tree->GetClientSize().GetWidth() + 2, rig.page->GetClientSize().GetWidth());
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem()), 3);
    const zeParamTreeItemList& items = rig.page->GetParamTreeItems();
    for (int p = 0; p < 3; p++)
    {
        EXPECT_FALSE(tree->IsExpanded(items[p].m_TreeItem));
        EXPECT_EQ(Text(tree->GetCaption(items[p].m_TreeItem)),
                  (std::vector<std::string>{"one", "two", "three"}[p]));
        for (int v = 0; v <= p; v++)
        {
            EXPECT_FALSE(rig.page->GetValueCtrl(p, v)->IsShown());
            // The first value of each is current.
            EXPECT_EQ(rig.page->GetValueCtrl(p, v)->GetCurrentRadio()->GetValue(), v == 0);
        }
    }
    tree->Expand(items[2].m_TreeItem, false);
    EXPECT_TRUE(rig.page->GetValueCtrl(2, 1)->IsShown());
    EXPECT_FALSE(rig.page->GetValueCtrl(1, 1)->IsShown());
    EXPECT_EQ(tree->GetWindow(items[2].m_ValueTreeItemList[1].m_TreeItem),
              rig.page->GetValueCtrl(2, 1));

    // The radio button of a value makes it current; the others go off.
    zeValueCtrl* second = rig.page->GetValueCtrl(2, 2);
    second->GetCurrentRadio()->SetValue(true);
    wxCommandEvent radio(wxEVT_RADIOBUTTON, second->GetCurrentRadio()->GetId());
    radio.SetEventObject(second->GetCurrentRadio());
    second->GetCurrentRadio()->GetEventHandler()->ProcessEvent(radio);
    EXPECT_EQ(rig.up.calls.back(), "SetParameter 2");
    EXPECT_FALSE(rig.page->GetValueCtrl(2, 0)->GetCurrentRadio()->GetValue());
    EXPECT_TRUE(second->GetCurrentRadio()->GetValue());
    EXPECT_EQ(items[2].m_ParamDescriptor.m_ValueIndex, 2);

    // "+" appends a value, current, at the end.
    Click(rig.page->GetValueCtrl(1, 0)->GetAddButton());
    EXPECT_EQ(items[1].m_ValueTreeItemList.Count(), 3u);
    EXPECT_TRUE(rig.page->GetValueCtrl(1, 2)->GetCurrentRadio()->GetValue());

    // Focus coming from outside the page sets the radio buttons anew; from
    // the page's own tree or an editor, it does not.
    auto focusFrom = [&rig](wxWindow* from)
    {
        wxFocusEvent focus(wxEVT_SET_FOCUS, rig.page->GetId());
        focus.SetWindow(from);
        focus.SetEventObject(rig.page);
        rig.page->GetEventHandler()->ProcessEvent(focus);
    };
    second->Unselect();
    focusFrom(tree);
    focusFrom(second);
    EXPECT_FALSE(second->GetCurrentRadio()->GetValue());
    focusFrom(second->GetText(1));
    EXPECT_TRUE(second->GetCurrentRadio()->GetValue());
    second->Unselect();
    focusFrom(nullptr);
    EXPECT_TRUE(second->GetCurrentRadio()->GetValue());

    // Only values of the page's own object are inspected; with select the
    // value becomes the page's current one.
    zeValueDescriptor foreign = second->m_ValueDescriptor;
    foreign.m_ParameterDescriptor.m_ZobDescriptor = Zob(ZE_ZOB_EFFECT, 8, -1, "wash", "plainswarm");
    rig.page->Inspect(foreign, true);
    EXPECT_EQ(rig.up.errors, std::vector<std::string>{"Couldn't inspect, ZOB doesn't match"});
    EXPECT_FALSE(rig.page->GetCurrentValue().m_ParameterDescriptor.m_ParamDefinition.IsValid());
    Click(second->GetInspectButton());
    EXPECT_EQ(rig.page->GetCurrentValue().m_ValueIndex, 2);
    EXPECT_EQ(rig.page->GetCurrentValue().m_ParameterDescriptor.m_ParamDefinition.GetName(),
              "three");

    // A value of another parameter name at that index is refused.
    zeValueDescriptor stray = rig.page->GetValueCtrl(0, 0)->m_ValueDescriptor;
    stray.m_ParameterDescriptor.m_ParamDefinition = zeParamDefinition("other", ZE_PARAM_TEXT);
    stray.m_ParameterDescriptor.m_ParamDefinition.SetIndex(0);
    EXPECT_EQ(rig.page->ValueUpdated(stray), 2);
    EXPECT_EQ(rig.page->EditValue(stray), 1);
    EXPECT_EQ(items[0].m_ValueTreeItemList.Count(), 1u);
}

TEST(ObjectPage, ValueDeletedFromItsOwnButtonGoesAfterTheClickAndTheOthersMoveUp)
{
    PageRig rig;
    rig.Add("alpha", ZE_PARAM_TEXT, {Texts({"a"}), Texts({"b"}), Texts({"c"})});
    const zeParamTreeItemList& items = rig.page->GetParamTreeItems();
    zeParametersTree* tree = rig.page->GetParametersTree();
    tree->Expand(items[0].m_TreeItem, false);
    // Value 1 is current.
    zeParameterDescriptor parameter = items[0].m_ParamDescriptor;
    parameter.m_ValueIndex = 1;
    rig.page->ParameterUpdated(parameter);

    // A refused deletion changes nothing.
    rig.up.deleteAnswer = 2;
    Click(rig.page->GetValueCtrl(0, 1)->GetDeleteButton());
    EXPECT_EQ(items[0].m_ValueTreeItemList.Count(), 3u);
    EXPECT_TRUE(rig.page->GetValueCtrl(0, 1)->IsShown());

    rig.up.deleteAnswer = 1;
    rig.up.calls.clear();
    wxWeakRef<zeValueCtrl> deleted = rig.page->GetValueCtrl(0, 1);
    zeValueCtrl* third = rig.page->GetValueCtrl(0, 2);
    Click(deleted->GetDeleteButton());
    // Gone from the page and the tree at once, destroyed once the click
    // has returned.
    ASSERT_EQ(items[0].m_ValueTreeItemList.Count(), 2u);
    EXPECT_FALSE(tree->FindWindowItem(deleted).IsOk());
    EXPECT_TRUE(deleted && !deleted->IsShown());
    EXPECT_TRUE(Pump([&deleted]() { return !deleted; }));
    EXPECT_EQ(rig.page->GetValueCtrl(0, 1), third);
    EXPECT_EQ(third->m_ValueDescriptor.m_ValueIndex, 1);
    EXPECT_EQ(third->m_ValueDescriptor.m_ValueDefinition.GetIndex(), 1);
    EXPECT_EQ(rig.up.calls, (std::vector<std::string>{"DeleteValue 1", "SetParameter 0"}));
    EXPECT_EQ(rig.up.logs, (std::vector<std::string>{"m_ValueIndex:1", "Param Index Value:1"}));
    EXPECT_TRUE(rig.page->GetValueCtrl(0, 0)->GetCurrentRadio()->GetValue());

    // A value behind the current one: no log, no new current value.
    rig.up.calls.clear();
    rig.up.logs.clear();
    Click(third->GetDeleteButton());
    EXPECT_EQ(rig.up.calls, std::vector<std::string>{"DeleteValue 1"});
    EXPECT_TRUE(rig.up.logs.empty());
    EXPECT_EQ(items[0].m_ValueTreeItemList.Count(), 1u);

    // Closing the page right after a deletion leaves nothing behind.
    Click(rig.page->GetValueCtrl(0, 0)->GetDeleteButton());
    rig.page->Destroy();
}

TEST(ObjectPage, AnEditReachesTheObjectFileAndSurvivesReopeningTheProject)
{
    EditorRig rig;
    rig.WriteObject("e1", Param("caption", "TEXT", Val({"first"})));
    rig.WriteObject("zelvanapioscin");
    rig.WriteObject("zelvanapioscout");
    rig.lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"}};
    rig.WriteProject();
    ASSERT_TRUE(rig.Open());
    auto openPage = [&rig]() -> zeConductorChildFrame*
    {
        zeZobDescriptors zobs = rig.frame->GetZobDescriptors();
        for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
            if (std::string(static_cast<char*>(zobs[i].m_ZobDefinition.GetLabelName())) == "e1")
                rig.frame->OpenZob(zobs[i]);
        zeFilesbook* book = rig.frame->GetFilesbook();
        for (size_t i = 0; i < book->GetPageCount(); i++)
            if (zeConductorChildFrame* page = book->GetObjectPage(i))
                return page;
        return nullptr;
    };
    // The editor of value v of the parameter of that name.
    auto editor = [](zeConductorChildFrame* page, const char* name, int v) -> zeValueCtrl*
    {
        const zeParamTreeItemList& items = page->GetParamTreeItems();
        for (int p = 0; p < static_cast<int>(items.Count()); p++)
            if (items[p].m_ParamDescriptor.m_ParamDefinition.GetName() == name)
                return page->GetValueCtrl(p, v);
        return nullptr;
    };
    zeConductorChildFrame* page = openPage();
    ASSERT_NE(page, nullptr);
    zeValueCtrl* caption = editor(page, "caption", 0);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(Text(caption->GetText(1)->GetValue()), "first");
    zeValueCtrl* alpha = editor(page, "alpha", 1);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(Text(alpha->GetText(1)->GetValue()), "0.5");

    const int updates = rig.frame->GetValueUpdates();
    caption->GetText(1)->SetValue("second");
    alpha->GetText(1)->SetValue("0.75");
    // The console's answer came back before the edit returned.
    EXPECT_EQ(rig.frame->GetValueUpdates(), updates + 2);
    EXPECT_EQ(Text(zeToWx(caption->m_ValueDescriptor.m_Value[0].Text())), "second");

    rig.prompts.answers = {wxOK};
    page->SaveZob();
    EXPECT_EQ(rig.prompts.asked.back(), "Message: \"e1\" object saved succesfully");
    std::ifstream in(rig.data + "/e1.cfg");
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_NE(file.str().find("second"), std::string::npos) << file.str();
    EXPECT_NE(file.str().find("0.75"), std::string::npos) << file.str();

    rig.prompts.answers = {wxNO};
    ASSERT_EQ(rig.frame->CloseProject(), ZE_CONDUCTOR_STATUS_OK);
    ASSERT_TRUE(rig.Open());
    page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(editor(page, "caption", 0), nullptr);
    EXPECT_EQ(Text(editor(page, "caption", 0)->GetText(1)->GetValue()), "second");
    EXPECT_EQ(Text(editor(page, "alpha", 1)->GetText(1)->GetValue()), "0.75");
}

namespace
{
// The editor on a project of the given effects (each with the rig's
// three-valued "alpha"), opened.
bool OpenEffects(EditorRig& rig, const std::vector<std::string>& labels)
{
    for (const std::string& label : labels)
        rig.WriteObject(label);
    rig.WriteObject("zelvanapioscin");
    rig.WriteObject("zelvanapioscout");
    for (const std::string& label : labels)
        rig.lists["effect"].push_back({"consoletesteffect", label, label, "0", "1"});
    rig.WriteProject();
    return rig.Open();
}

// The object's page, opened from the main window as the user does.
zeConductorChildFrame* OpenObjectPage(EditorRig& rig, const std::string& label)
{
    zeZobDescriptors zobs = rig.frame->GetZobDescriptors();
    for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
        if (label == static_cast<const char*>(zobs[i].m_ZobDefinition.GetLabelName()))
            rig.frame->OpenZob(zobs[i]);
    zeFilesbook* book = rig.frame->GetFilesbook();
    for (size_t i = 0; i < book->GetPageCount(); i++)
        if (zeConductorChildFrame* page = book->GetObjectPage(i))
            if (label == static_cast<const char*>(page->GetZob().m_ZobDefinition.GetLabelName()))
                return page;
    return nullptr;
}

// The row of value v of the page's parameter of that name.
zeValueCtrl* Row(zeConductorChildFrame* page, const char* name, int v)
{
    const zeParamTreeItemList& items = page->GetParamTreeItems();
    for (int p = 0; p < static_cast<int>(items.Count()); p++)
        if (items[p].m_ParamDescriptor.m_ParamDefinition.GetName() == name)
            return page->GetValueCtrl(p, v);
    return nullptr;
}

// The row's radio button chosen, as a click does.
void MakeCurrent(zeValueCtrl* row)
{
    wxRadioButton* radio = row->GetCurrentRadio();
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    radio->GetEventHandler()->ProcessEvent(event);
}

zeFunctionPanel* FunctionPage(EditorRig& rig)
{
    wxAuiNotebook* book = rig.frame->GetInspectorNotebook();
    for (size_t i = 0; i < book->GetPageCount(); i++)
        if (auto* page = dynamic_cast<zeFunctionPanel*>(book->GetPage(i)))
            return page;
    return nullptr;
}

// The first sub-value of the object's stored value.
std::string Stored(EditorRig& rig, const zeConductorChildFrame* page, const char* name, int v)
{
    zeZelvanObject* object = rig.console->GetObject(page->GetZob());
    if (object == nullptr)
        return "no object";
    zeParam& param = object->GetConfig().GetParam(name);
    if (v >= param.GetValuesCount())
        return "no value";
    return static_cast<const char*>(param.GetValue(v).GetSubValue(0).Text());
}
} // namespace

// After a value's row is deleted, the inspector shows (and edits) the value
// that is current now, and the page's own value follows its value's place.
TEST(ObjectPage, AfterADeletionTheInspectorFollowsTheValueNowCurrent)
{
    EditorRig rig;
    ASSERT_TRUE(OpenEffects(rig, {"e1"}));
    zeConductorChildFrame* page = OpenObjectPage(rig, "e1");
    ASSERT_NE(page, nullptr);
    zeFunctionPanel* function = FunctionPage(rig);
    ASSERT_NE(function, nullptr);
    ASSERT_NE(Row(page, "alpha", 2), nullptr);

    // The last value inspected, the first current; the inspected one goes.
    MakeCurrent(Row(page, "alpha", 0));
    Click(Row(page, "alpha", 2)->GetInspectButton());
    ASSERT_EQ(Text(function->m_pFunctionText), "0.25");
    Click(Row(page, "alpha", 2)->GetDeleteButton());
    ASSERT_EQ(Stored(rig, page, "alpha", 2), "no value");
    EXPECT_EQ(function->GetValueDescriptor().m_ValueIndex, 0);
    EXPECT_EQ(Text(function->m_pFunctionText), "1");
    EXPECT_EQ(page->GetCurrentValue().m_ValueIndex, 0);
    // What the inspector shows is what its edits reach.
    function->m_pFunctionText->SetValue("0.7");
    EXPECT_EQ(Stored(rig, page, "alpha", 0), "0.7");
    EXPECT_EQ(Stored(rig, page, "alpha", 1), "0.5");

    // A value before the page's own one goes: the page's value moves up
    // with its value, the inspector shows the new current one.
    Click(Row(page, "alpha", 1)->GetInspectButton());
    MakeCurrent(Row(page, "alpha", 1));
    Click(Row(page, "alpha", 0)->GetDeleteButton());
    ASSERT_EQ(Stored(rig, page, "alpha", 1), "no value");
    EXPECT_EQ(page->GetCurrentValue().m_ValueIndex, 0);
    EXPECT_EQ(Text(zeToWx(page->GetCurrentValue().m_Value.GetSubValue(0).Text())), "0.5");
    EXPECT_EQ(function->GetValueDescriptor().m_ValueIndex, 0);
    EXPECT_EQ(Text(function->m_pFunctionText), "0.5");
    EXPECT_EQ(rig.Errors().find("no value at index"), std::string::npos) << rig.Errors();
}

// A performer types "0.5+0.5*sin(t)" on the Function page, keys through the
// X server, and then into the alpha's row of the object page: the object
// takes each text that builds, and the log gets no line for the half-typed
// ones between ("0.5+", "sin(t"), which only the page tells. Enter on a text
// that does not build writes it: the object refuses it, and the log says so
// once.
TEST(ObjectPage, ATypedExpressionReachesTheObjectAndOnlyARefusedEnterIsLogged)
{
    EditorRig rig;
    ASSERT_TRUE(OpenEffects(rig, {"e1"}));
    zeConductorChildFrame* page = OpenObjectPage(rig, "e1");
    ASSERT_NE(page, nullptr);
    zeFunctionPanel* function = FunctionPage(rig);
    ASSERT_NE(function, nullptr);
    Click(Row(page, "alpha", 1)->GetInspectButton());
    ASSERT_EQ(Text(function->m_pFunctionText), "0.5");
    // The lines of the log pane's errors page that hold the text, once the
    // library's lines logged so far have all reached it (the console hands
    // them on in its loop): a line of its own is logged and waited for.
    int marks = 0;
    const auto logged = [&rig, &marks](const std::string& text)
    {
        const std::string mark = "typing test mark " + std::to_string(++marks);
        zeAbstract::ZEDebug2->Error(mark.c_str());
        EXPECT_TRUE(Pump([&] { return rig.Errors().find(mark) != std::string::npos; }, 30));
        std::istringstream lines(rig.Errors());
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find(text) != std::string::npos;
        return count;
    };
    wxTextCtrl* field = function->m_pFunctionText;
    wxUIActionSimulator user;
    rig.frame->Raise();
    field->SetFocus();
    user.MouseMove(field->GetScreenRect().GetPosition() + wxPoint(10, 10));
    ASSERT_TRUE(Pump([&] { return wxWindow::FindFocus() == field; }, 10));
    field->SelectAll();
    user.Text("0.5+0.5*sin(t");
    ASSERT_TRUE(Pump([&] { return Text(field) == "0.5+0.5*sin(t"; }, 30)) << Text(field);
    EXPECT_TRUE(zeExpressionFieldMarked(field));
    EXPECT_EQ(Text(zeExpressionStatusText(function->m_pStatus)), "Missing parenthesis");
    EXPECT_NE(Stored(rig, page, "alpha", 1), "0.5+0.5*sin(t");
    user.Text(")");
    ASSERT_TRUE(Pump([&] { return Stored(rig, page, "alpha", 1) == "0.5+0.5*sin(t)"; }, 30))
        << Stored(rig, page, "alpha", 1);
    EXPECT_FALSE(zeExpressionFieldMarked(field));
    EXPECT_EQ(logged("couldn't be defined"), 0) << rig.Errors();

    field->SelectAll();
    user.Text("2*(t");
    ASSERT_TRUE(Pump([&] { return Text(field) == "2*(t"; }, 30)) << Text(field);
    EXPECT_EQ(Stored(rig, page, "alpha", 1), "2");
    EXPECT_EQ(logged("couldn't be defined"), 0) << rig.Errors();
    user.Char(WXK_RETURN);
    ASSERT_TRUE(Pump([&] { return Stored(rig, page, "alpha", 1) == "2*(t"; }, 30));
    EXPECT_EQ(logged("2*(t :Missing parenthesis"), 1) << rig.Errors();
    EXPECT_TRUE(zeExpressionFieldMarked(field));

    // The row of the object page: the same, its tooltip telling why.
    wxTextCtrl* row = Row(page, "alpha", 0)->GetText(1);
    row->Clear();
    TypeKeys(row, "0.5+0.5*sin(t");
    EXPECT_TRUE(zeExpressionFieldMarked(row));
    EXPECT_EQ(Text(row->GetToolTipText()), "Missing parenthesis");
    EXPECT_EQ(Stored(rig, page, "alpha", 0), "0.5+0.5*sin");
    TypeKeys(row, ")");
    EXPECT_EQ(Stored(rig, page, "alpha", 0), "0.5+0.5*sin(t)");
    EXPECT_FALSE(zeExpressionFieldMarked(row));
    row->SetValue("1+");
    PressEnter(row);
    EXPECT_EQ(Stored(rig, page, "alpha", 0), "1+");
    EXPECT_EQ(logged("1+ :Unexpected end of expression"), 1) << rig.Errors();
    EXPECT_TRUE(zeExpressionFieldMarked(row));
    // Only the two texts entered were refused.
    EXPECT_EQ(logged("function couldn't be defined"), 2) << rig.Errors();
}

// Coming back to an object's tab shows its value as stored now, not as it
// was when the value was chosen.
TEST(ObjectPage, ReturningToAnObjectsTabShowsItsValueAsStored)
{
    EditorRig rig;
    ASSERT_TRUE(OpenEffects(rig, {"e1", "e2"}));
    zeConductorChildFrame* first = OpenObjectPage(rig, "e1");
    zeConductorChildFrame* second = OpenObjectPage(rig, "e2");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    zeFunctionPanel* function = FunctionPage(rig);
    ASSERT_NE(function, nullptr);
    zeFilesbook* book = rig.frame->GetFilesbook();

    book->SetSelection(static_cast<size_t>(book->GetPageIndex(first)));
    Click(Row(first, "alpha", 1)->GetInspectButton());
    ASSERT_EQ(Text(function->m_pFunctionText), "0.5");
    Row(first, "alpha", 1)->GetText(1)->SetValue("0.75");
    ASSERT_EQ(Stored(rig, first, "alpha", 1), "0.75");

    book->SetSelection(static_cast<size_t>(book->GetPageIndex(second)));
    Click(Row(second, "alpha", 0)->GetInspectButton());
    ASSERT_EQ(Text(function->m_pFunctionText), "1");
    book->SetSelection(static_cast<size_t>(book->GetPageIndex(first)));
    EXPECT_EQ(Text(function->m_pFunctionText), "0.75");
    EXPECT_EQ(function->GetValueDescriptor().m_ValueIndex, 1);
    EXPECT_EQ(Text(zeToWx(first->GetCurrentValue().m_Value.GetSubValue(0).Text())), "0.75");
}
