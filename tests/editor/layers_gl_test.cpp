// The layers panel: the effect row's edits (sent as effect states, shown only
// from the answer), the layer window between row and tree, the panel's tree
// rebuilt from the console's object list, notifications routed to the right
// layer, and the effect timeline strip; against a recording upstream and
// against the running console with the frame's pixels read back.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <GL/gl.h>

#include <wx/bmpbuttn.h>
#include <wx/frame.h>

#include "foundation/zeTimer.h"
#include "resources/zeEffect.h"
#include "ze_editor_rig.h"
#include "ze_editor_upstream.h"
#include "zeEffectLayerTimelineCtrl.h"
#include "zeItemLayerWindow.h"
#include "wxZeColourLevelCtrl.h"
#include "wxZeColourPanel.h"
#include "wxZeRotaryCtrl.h"
#include "zeLayerEffectCtrl.h"
#include "zeLayersPanelCtrl.h"
#include "zeLayersTreeCtrl.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{

// An upstream that answers SetZob as the console does: it keeps what it was
// sent and, when told whom, announces it back as ZobUpdated at once.
class EchoUpstream : public Upstream
{
public:
    int SetZob(zeZobDescriptor zob) override
    {
        sent.push_back(zob);
        if (echo != nullptr)
            echo->ZobUpdated(zob);
        return ZE_CONDUCTOR_STATUS_OK;
    }
    zeValueDescriptor GetValue(zeValueDescriptor value) override
    {
        calls.push_back("GetValue");
        value.m_Value = stored;
        return value;
    }
    zeResourceDescriptor GetResourceDescriptor(zeResourceDescriptor resource) override
    {
        calls.push_back(std::string("GetResourceDescriptor ") +
                        static_cast<const char*>(resource.m_ResourceDefinition.m_Name));
        return resource;
    }

    std::vector<zeZobDescriptor> sent;
    zeIConductorActions* echo = nullptr;
    zeValue stored;
};

// A window on screen to hold the controls under test.
class LayersFixture : public ::testing::Test
{
protected:
    InProgramFolder icons;
    ShownFrame shown{"layers", wxSize(900, 400)};
    wxFrame* frame = shown.frame;
};

// A command event as the control of that id sends it.
void Send(wxWindow* row, long id, wxEventType type, int value = 0)
{
    wxWindow* control = row->FindWindow(id);
    ASSERT_NE(control, nullptr);
    wxCommandEvent event(type, static_cast<int>(id));
    event.SetEventObject(control);
    event.SetInt(value);
    control->GetEventHandler()->ProcessEvent(event);
}

// The red of a bitmap's pixel (the "off" eye has a red stroke at 14,2).
int Red(const wxBitmap& bitmap, int x, int y)
{
    if (!bitmap.IsOk())
        return -1;
    return bitmap.ConvertToImage().GetRed(x, y);
}

template <typename Control>
Control* Find(wxWindow* row, long id)
{
    return dynamic_cast<Control*>(row->FindWindow(id));
}

zeZobDescriptor Effect(int id, const char* label)
{
    zeZobDescriptor zob = Zob(ZE_ZOB_EFFECT, id, -1, label, "consoletesteffect");
    zob.m_EffectState.Activate();
    zob.m_ZobState.Activate();
    return zob;
}

// The tree as lines: a node as its caption, a layer as "[id]" with its
// front spacing, each indented by its depth.
void Outline(zeLayersTreeCtrl* tree, const wxTreeMultiItem& item, int depth,
             std::vector<std::string>& lines)
{
    int cookie = 0;
    for (wxTreeMultiItem child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
    {
        const std::string indent(static_cast<size_t>(depth) * 2, ' ');
        if (child.IsNodeItem())
        {
            lines.push_back(indent + tree->GetCaption(child).utf8_str().data());
            Outline(tree, child, depth + 1, lines);
            continue;
        }
        zeItemLayerWindow* layer = dynamic_cast<zeItemLayerWindow*>(tree->GetWindow(child));
        lines.push_back(
            indent + "[" +
            (layer != nullptr
                 ? std::to_string(layer->GetZobDescriptor().m_ZobDefinition.GetZelvanId())
                 : std::string("?")) +
            "]");
    }
}

std::vector<std::string> Outline(zeLayersTreeCtrl* tree)
{
    std::vector<std::string> lines;
    Outline(tree, tree->GetRootItem(), 0, lines);
    return lines;
}

} // namespace

TEST_F(LayersFixture, RowEditsLeaveAsStatesAndTheRowFollowsOnlyTheAnswer)
{
    EchoUpstream up;
    zeItemLayerWindow* layer = new zeItemLayerWindow(frame, wxID_ANY, wxPoint(0, 0),
                                                     wxSize(900, 28), wxBORDER_NONE, "LayerPanel");
    layer->SetNextActionHandler(&up);
    layer->Init(Effect(7, "glow"));
    zeLayerEffectCtrl* row = layer->GetLayerEffectCtrl();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetZobDescriptor().m_ZobDefinition.GetZelvanId(), 7);
    wxBitmapButton* view =
        dynamic_cast<wxBitmapButton*>(row->FindWindow(zeLayerEffectCtrl::ID_BITMAPBUTTONVIEW));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetName(), "ID_BITMAPBUTTONVIEW");
    EXPECT_NE(Red(view->GetBitmapLabel(), 14, 2), 210);

    // Without an answer the row keeps what it had: two clicks send the same
    // switched-off state and the eye stays open.
    Send(row, zeLayerEffectCtrl::ID_BITMAPBUTTONVIEW, wxEVT_BUTTON);
    Send(row, zeLayerEffectCtrl::ID_BITMAPBUTTONVIEW, wxEVT_BUTTON);
    ASSERT_EQ(up.sent.size(), 2u);
    EXPECT_FALSE(up.sent[0].m_EffectState.Activated());
    EXPECT_FALSE(up.sent[1].m_EffectState.Activated());
    EXPECT_FALSE(up.sent[1].m_ZobState.Activated());
    EXPECT_NE(Red(view->GetBitmapLabel(), 14, 2), 210);

    // With the console's answer each click starts from the last answer.
    up.sent.clear();
    up.echo = layer;
    Send(row, zeLayerEffectCtrl::ID_BITMAPBUTTONVIEW, wxEVT_BUTTON);
    EXPECT_EQ(Red(view->GetBitmapLabel(), 14, 2), 210);
    EXPECT_FALSE(layer->GetZobDescriptor().m_EffectState.Activated());
    Send(row, zeLayerEffectCtrl::ID_CHECKBOXONOFF, wxEVT_CHECKBOX);
    ASSERT_EQ(up.sent.size(), 2u);
    EXPECT_FALSE(up.sent[0].m_EffectState.Activated());
    EXPECT_TRUE(up.sent[1].m_EffectState.Activated());
    EXPECT_NE(Red(view->GetBitmapLabel(), 14, 2), 210);

    // Play, pause and stop run the effect on its own clock.
    struct
    {
        long id;
        bool started;
        bool paused;
    } clocks[] = {{zeLayerEffectCtrl::ID_BITMAPBUTTON_FXPLAY, true, false},
                  {zeLayerEffectCtrl::ID_BITMAPBUTTON_FXPAUSE, true, true},
                  {zeLayerEffectCtrl::ID_BITMAPBUTTON_FXSTOP, false, false}};
    for (const auto& c : clocks)
    {
        up.sent.clear();
        Send(row, c.id, wxEVT_BUTTON);
        ASSERT_EQ(up.sent.size(), 1u);
        const zeEffectState& s = up.sent[0].m_EffectState;
        EXPECT_EQ(s.synchronized, ZE_OFF) << row->FindWindow(c.id)->GetName();
        EXPECT_EQ(s.tempo.Started(), c.started) << row->FindWindow(c.id)->GetName();
        EXPECT_EQ(s.tempo.Paused(), c.paused) << row->FindWindow(c.id)->GetName();
    }
    EXPECT_EQ(up.sent[0].m_EffectState.tempo.Duration(), 0u);

    // The tempo knob: 25 runs the effect's own clock at half speed; the
    // knob follows the answer, clamped to its range.
    wxZeRotaryCtrl* tempo =
        dynamic_cast<wxZeRotaryCtrl*>(row->FindWindow(zeLayerEffectCtrl::ID_SLIDERTEMPO));
    ASSERT_NE(tempo, nullptr);
    up.sent.clear();
    up.echo = nullptr;
    tempo->SetValueAndNotify(25);
    ASSERT_EQ(up.sent.size(), 1u);
    EXPECT_DOUBLE_EQ(up.sent[0].m_EffectState.tempo.m_Delta, 0.5);
    EXPECT_EQ(up.sent[0].m_EffectState.synchronized, ZE_OFF);
    for (const auto& [delta, knob] : {std::pair{2.0, 100}, {3.0, 100}, {1.0, 50}, {0.5, 25}})
    {
        zeZobDescriptor answer = layer->GetZobDescriptor();
        answer.m_EffectState.tempo.m_Delta = delta;
        layer->ZobUpdated(answer);
        EXPECT_EQ(tempo->GetValue(), knob) << delta;
    }
    // With the answer, the knob stays where it was turned.
    up.echo = layer;
    for (int knob : {53, 59, 100, 1, 0})
    {
        tempo->SetValueAndNotify(knob);
        EXPECT_EQ(tempo->GetValue(), knob);
    }
    up.echo = nullptr;

    // The levels: hue in degrees, the others in 0 ... 255; the row shows a
    // saturated red first.
    zeZobDescriptor red = layer->GetZobDescriptor();
    red.m_EffectState.SetColorCSV(0.0f, 1.0f, 1.0f);
    layer->ZobUpdated(red);
    const struct
    {
        long id;
        int level;
        float zeEffectState::*field;
        float sent;
    } levels[] = {{zeLayerEffectCtrl::ID_SLIDERHUE, 180, &zeEffectState::tintc, 0.5f},
                  {zeLayerEffectCtrl::ID_SLIDERSATURATION, 102, &zeEffectState::tints, 0.4f},
                  {zeLayerEffectCtrl::ID_SLIDERALPHA, 255, &zeEffectState::alpha, 1.0f},
                  {zeLayerEffectCtrl::ID_SLIDERTINT, 0, &zeEffectState::tint, 0.0f}};
    for (const auto& l : levels)
    {
        wxZeColourLevelCtrl* level = Find<wxZeColourLevelCtrl>(row, l.id);
        ASSERT_NE(level, nullptr);
        up.sent.clear();
        level->SetValueAndNotify(l.level);
        ASSERT_EQ(up.sent.size(), 1u) << level->GetName();
        EXPECT_FLOAT_EQ(up.sent[0].m_EffectState.*(l.field), l.sent) << level->GetName();
    }

    // The "color" value, and the "color" parameter through its stored value,
    // colour the final panel; other parameters are not fetched.
    wxZeColourPanel* final = Find<wxZeColourPanel>(row, zeLayerEffectCtrl::ID_COLOURPANELFINAL);
    ASSERT_NE(final, nullptr);
    zeZobDescriptor zob = layer->GetZobDescriptor();
    zeParameterDescriptor colour(zob, zeParamDefinition("color", ZE_PARAM_COLOR), 0);
    zeValueDescriptor value(colour, 0, 0);
    value.m_Value = zeValue("1", "DOUBLE", "0.5", "DOUBLE", "0", "DOUBLE", "1", "DOUBLE");
    EXPECT_EQ(layer->ValueUpdated(value), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(final->GetColour(), wxColour(255, 127, 0, 255));
    up.calls.clear();
    up.stored = zeValue("0", "DOUBLE", "0", "DOUBLE", "1", "DOUBLE", "0.5", "DOUBLE");
    EXPECT_EQ(layer->ParameterUpdated(colour), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(final->GetColour(), wxColour(0, 0, 255, 127));
    EXPECT_EQ(layer->ParameterUpdated(
                  zeParameterDescriptor(zob, zeParamDefinition("alpha", ZE_PARAM_ALPHA), 0)),
              ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(up.calls, std::vector<std::string>{"GetValue"});

    // A "texture" value whose first datum holds no picture (a number, as a
    // hand-written file may give) leaves the final panel as it was.
    zeValueDescriptor number(
        zeParameterDescriptor(zob, zeParamDefinition("texture", ZE_PARAM_TEXTURE), 0), 0, 0);
    number.m_Value = zeValue("12345", "DOUBLE");
    EXPECT_EQ(layer->ValueUpdated(number), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(final->GetColour(), wxColour(0, 0, 255, 127));
    EXPECT_FALSE(final->GetFittedBitmap().IsOk());

    // A layer window without a next handler answers 128 to an edit.
    layer->SetNextActionHandler(nullptr);
    EXPECT_EQ(row->SetZob(layer->GetZobDescriptor()), ZE_CONDUCTOR_STATUS_UNHANDLED);
}

TEST_F(LayersFixture, TimelineStripAsksForANewTextureOnceAndOpensItsObjectOnClicks)
{
    EchoUpstream up;
    zeEffectLayerTimelineCtrl* strip = new zeEffectLayerTimelineCtrl(frame);
    strip->SetNextActionHandler(&up);
    zeZobDescriptor zob = Effect(3, "strip");
    zob.m_EffectState.tempo.m_Delta = 1.0;
    strip->Init(zob);

    zeParamDefinition texture("texture", ZE_PARAM_TEXTURE);
    zeValueDescriptor value(zeParameterDescriptor(zob, texture, 0), 0, 0);
    value.m_Value = zeValue("wood.png", ZE_VALUE_TXT);
    EXPECT_EQ(strip->ValueUpdated(value), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(strip->ValueUpdated(value), ZE_CONDUCTOR_STATUS_OK);
    zeValueDescriptor empty = value;
    empty.m_Value = zeValue();
    EXPECT_EQ(strip->ValueUpdated(empty), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(up.calls, std::vector<std::string>{"GetResourceDescriptor wood.png"});

    // Beat lines every (width / 40) x delta pixels; none when that is 0.
    EXPECT_EQ(strip->BeatLines(800).size(), 40u);
    EXPECT_EQ(strip->BeatLines(800)[1], 20);
    zob.m_EffectState.tempo.m_Delta = 0.5;
    strip->Init(zob);
    EXPECT_TRUE(strip->BeatLines(800).empty());
    EXPECT_EQ(strip->ZobUpdated(Effect(9, "other")), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(strip->GetZobDescriptor().m_ZobDefinition.GetZelvanId(), 3);

    // Every left-button event and every press opens the object.
    up.calls.clear();
    const wxEventType mice[] = {wxEVT_LEFT_DOWN,  wxEVT_LEFT_UP,  wxEVT_LEFT_DCLICK,
                                wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION};
    for (wxEventType type : mice)
    {
        wxMouseEvent mouse(type);
        mouse.SetEventObject(strip);
        strip->GetEventHandler()->ProcessEvent(mouse);
    }
    EXPECT_EQ(up.calls, std::vector<std::string>(4, "OpenZob strip"));
    strip->Update();
}

TEST_F(LayersFixture, PanelRebuildsOncePerProjectNoticeWithKindsAndScenesNested)
{
    EchoUpstream up;
    // Position in the console's list: 0 device, 1 a, 2 b, 3 pre, 4 post,
    // 5 master, 6 console, 7 scene, 8 its child, 9 a scene in the scene,
    // 10 that one's child, 11 a child of a plain effect, 12 a resource.
    const struct
    {
        zeZelvanObjectType kind;
        int id;
        int father;
        const char* label;
        const char* plugin;
    } objects[] = {{ZE_ZOB_IODEVICE, 1, -1, "dev", "consoletestdevice"},
                   {ZE_ZOB_EFFECT, 2, -1, "a", "consoletesteffect"},
                   {ZE_ZOB_EFFECT, 3, -1, "b", "consoletesteffect"},
                   {ZE_ZOB_PREEFFECT, 4, -1, "pre", "erase"},
                   {ZE_ZOB_POSTEFFECT, 5, -1, "post", "debug"},
                   {ZE_ZOB_MASTEREFFECT, 6, -1, "mix", "lantern"},
                   {ZE_ZOB_CONSOLE, 7, -1, "console", "console"},
                   {ZE_ZOB_EFFECT, 8, -1, "outer", "scene"},
                   {ZE_ZOB_EFFECT, 9, 8, "kid", "consoletesteffect"},
                   {ZE_ZOB_EFFECT, 10, 8, "inner", "scene"},
                   {ZE_ZOB_EFFECT, 11, 10, "grandkid", "consoletesteffect"},
                   {ZE_ZOB_EFFECT, 12, 2, "orphan", "consoletesteffect"},
                   {ZE_ZOB_RESOURCE, 13, -1, "res", "consoletestresource"}};
    for (const auto& o : objects)
        up.zobs.Add(Zob(o.kind, o.id, o.father, o.label, o.plugin));

    zeLayersPanelCtrl* panel = new zeLayersPanelCtrl(frame, wxID_ANY, wxPoint(0, 0),
                                                     wxSize(440, 1220), wxNO_BORDER, "LayersPanel");
    panel->SetNextActionHandler(&up);
    zeLayersTreeCtrl* tree = panel->GetLayersTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(Outline(tree).empty());

    const std::vector<std::string> expected = {
        "console",   "pre-fx",    "  pre",      "    [4]",        "fx",           "  a",
        "    [2]",   "  b",       "    [3]",    "  outer",        "    [8]",      "    kid",
        "      [9]", "    inner", "      [10]", "      grandkid", "        [11]", "post-fx",
        "  post",    "    [5]",   "master",     "  mix",          "    [6]"};
    for (int rebuild = 0; rebuild < 2; rebuild++)
    {
        up.calls.clear();
        EXPECT_EQ(panel->ProjectUpdated(ShowProject("/shows/")), ZE_CONDUCTOR_STATUS_OK);
        EXPECT_EQ(up.calls, std::vector<std::string>{"GetZobDescriptors"});
        EXPECT_EQ(Outline(tree), expected);
    }
    // Headings open, every object's node closed.
    EXPECT_TRUE(tree->IsExpanded(tree->GetHeading(ZE_ZOB_EFFECT)));
    int cookie = 0;
    const wxTreeMultiItem a = tree->GetFirstChild(tree->GetHeading(ZE_ZOB_EFFECT), cookie);
    EXPECT_FALSE(tree->IsExpanded(a));
    EXPECT_FALSE(tree->GetHeading(ZE_ZOB_IODEVICE).IsOk());

    // Row colours by position in the list; layers as the tree made them.
    zeItemLayerWindow* la = tree->FindObjectByZob(up.zobs[1], wxTreeMultiItem());
    zeItemLayerWindow* lb = tree->FindObjectByZob(up.zobs[2], wxTreeMultiItem());
    ASSERT_TRUE(la != nullptr && lb != nullptr);
    EXPECT_EQ(la->GetBackgroundColour(), wxColour(0, 0, 0));
    EXPECT_EQ(lb->GetBackgroundColour(), wxColour(50, 50, 50));
    EXPECT_EQ(la->m_TreeItem, a);
    EXPECT_EQ(la->GetSize(), wxSize(900, 28));
    EXPECT_EQ(la->GetName(), "LayerPanel");
    // Opened up, a layer stands at its front spacing: 20 a level.
    tree->Expand(tree->GetRootItem(), true);
    EXPECT_EQ(la->GetPosition().x, 20);
    zeItemLayerWindow* grandkid = tree->FindObjectByZob(up.zobs[10], wxTreeMultiItem());
    ASSERT_NE(grandkid, nullptr);
    EXPECT_EQ(grandkid->GetPosition().x, 60);

    // An edit of a layer climbs to the panel's next handler.
    la->GetLayerEffectCtrl()->SetEffectState(up.zobs[1].m_EffectState);
    ASSERT_EQ(up.sent.size(), 1u);
    EXPECT_EQ(up.sent[0].m_ZobDefinition.GetZelvanId(), 2);

    // A closed (closing, unset) project leaves the tree without headings.
    for (int state : {ZE_PROJECT_CLOSED, ZE_PROJECT_CLOSING, ZE_PROJECT_NONE})
    {
        panel->ProjectUpdated(ShowProject("/shows/"));
        up.calls.clear();
        EXPECT_EQ(panel->ProjectUpdated(ShowProject("/shows/", state)), ZE_CONDUCTOR_STATUS_OK);
        EXPECT_TRUE(Outline(tree).empty());
        EXPECT_TRUE(up.calls.empty());
        // The headings went with the tree's items.
        for (int kind = 0; kind < 7; kind++)
            EXPECT_FALSE(tree->GetHeading(kind).IsOk()) << state << " " << kind;
    }
}

// What a panel shows, opened up: the tree as Outline has it with each
// node's state, then every layer in tree order with its colour, place and
// row, then the order of the tree's windows.
std::vector<std::string> Shown(zeLayersPanelCtrl* panel)
{
    zeLayersTreeCtrl* tree = panel->GetLayersTree();
    std::vector<std::string> lines = Outline(tree);
    std::vector<wxTreeMultiItem> pending{tree->GetRootItem()};
    std::vector<zeItemLayerWindow*> layers;
    while (!pending.empty())
    {
        const wxTreeMultiItem item = pending.front();
        pending.erase(pending.begin());
        int cookie = 0;
        for (wxTreeMultiItem child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
        {
            if (child.IsNodeItem())
            {
                lines.push_back(std::string(tree->GetCaption(child).utf8_str().data()) +
                                (tree->IsExpanded(child) ? " open" : " closed"));
                pending.push_back(child);
            }
            else if (auto* layer = dynamic_cast<zeItemLayerWindow*>(tree->GetWindow(child)))
                layers.push_back(layer);
        }
    }
    tree->Expand(tree->GetRootItem(), true);
    for (zeItemLayerWindow* layer : layers)
    {
        zeLayerEffectCtrl* row = layer->GetLayerEffectCtrl();
        const zeZobDescriptor& zob = layer->GetZobDescriptor();
        std::string line =
            std::to_string(zob.m_ZobDefinition.GetZelvanId()) + " " +
            layer->GetBackgroundColour().GetAsString().utf8_str().data() +
            " x=" + std::to_string(layer->GetPosition().x) +
            " item=" + (tree->FindWindowItem(layer).IsOk() ? "ok" : "none") +
            " node=" + tree->GetCaption(layer->m_TreeItem).utf8_str().data() +
            " row=" + std::to_string(row->GetZobDescriptor().m_ZobDefinition.GetZelvanId());
        for (long id : {zeLayerEffectCtrl::ID_SLIDERALPHA, zeLayerEffectCtrl::ID_SLIDERTINT,
                        zeLayerEffectCtrl::ID_SLIDERHUE, zeLayerEffectCtrl::ID_SLIDERSATURATION,
                        zeLayerEffectCtrl::ID_SLIDERTEMPO})
            line += " " + std::to_string(Find<wxZeDragCtrl>(row, id)->GetValue());
        line +=
            " eye=" +
            std::to_string(Red(
                Find<wxBitmapButton>(row, zeLayerEffectCtrl::ID_BITMAPBUTTONVIEW)->GetBitmapLabel(),
                14, 2));
        for (long id : {zeLayerEffectCtrl::ID_COLOURPANEL, zeLayerEffectCtrl::ID_COLOURPANELFINAL})
        {
            wxZeColourPanel* colour = Find<wxZeColourPanel>(row, id);
            line += std::string(" ") +
                    colour->GetColour().GetAsString(wxC2S_CSS_SYNTAX).utf8_str().data() +
                    (colour->GetFittedBitmap().IsOk() ? " picture" : "");
        }
        lines.push_back(line);
    }
    std::string windows = "windows:";
    for (wxWindow* child : tree->GetChildren())
    {
        auto* layer = dynamic_cast<zeItemLayerWindow*>(child);
        windows +=
            " " + (layer != nullptr
                       ? std::to_string(layer->GetZobDescriptor().m_ZobDefinition.GetZelvanId())
                       : std::string("?"));
    }
    lines.push_back(windows);
    return lines;
}

TEST_F(LayersFixture, RebuildsAfterAddDeleteAndMoveShowWhatAFreshPanelShows)
{
    EchoUpstream up;
    const auto effect =
        [](int id, int father, const char* label, const char* plugin, float alpha, double delta)
    {
        zeZobDescriptor zob = Zob(ZE_ZOB_EFFECT, id, father, label, plugin);
        zob.m_EffectState.alpha = alpha;
        zob.m_EffectState.tempo.m_Delta = delta;
        zob.m_EffectState.SetColorCSV(0.1f * id, 0.5f, 1.0f);
        if (id % 2 == 0)
            zob.m_EffectState.Activate();
        return zob;
    };
    up.zobs.Add(Zob(ZE_ZOB_IODEVICE, 1, -1, "dev", "consoletestdevice"));
    up.zobs.Add(effect(2, -1, "a", "consoletesteffect", 0.2f, 1.0));
    up.zobs.Add(effect(3, -1, "b", "consoletesteffect", 0.4f, 0.5));
    up.zobs.Add(Zob(ZE_ZOB_PREEFFECT, 4, -1, "pre", "erase"));
    up.zobs.Add(effect(5, -1, "outer", "scene", 0.6f, 2.0));
    up.zobs.Add(effect(6, 5, "kid", "consoletesteffect", 0.8f, 1.5));
    up.zobs.Add(Zob(ZE_ZOB_MASTEREFFECT, 7, -1, "mix", "lantern"));

    zeLayersPanelCtrl* kept = new zeLayersPanelCtrl(frame, wxID_ANY, wxPoint(0, 0),
                                                    wxSize(440, 150), wxNO_BORDER, "LayersPanel");
    kept->SetNextActionHandler(&up);
    const auto edits = std::vector<std::pair<const char*, std::function<void()>>>{
        {"opened", [] {}},
        {"c added in the middle",
         [&] { up.zobs.Insert(2, effect(8, -1, "c", "consoletesteffect", 1.0f, 0.0)); }},
        {"a deleted", [&] { up.zobs.Remove(1); }},
        {"pre moved to the end",
         [&]
         {
             const zeZobDescriptor pre = up.zobs[2];
             up.zobs.Remove(2);
             up.zobs.Add(pre);
         }},
        {"a kid added to the scene",
         [&] { up.zobs.Add(effect(9, 5, "kid2", "consoletesteffect", 0.3f, 1.0)); }},
        {"the scene deleted", [&] { up.zobs.Remove(3); }},
        {"b moved to the front",
         [&]
         {
             const zeZobDescriptor b = up.zobs[2];
             up.zobs.Remove(2);
             up.zobs.Insert(0, b);
         }},
    };
    for (const auto& [what, edit] : edits)
    {
        edit();
        // What the kept panel's rows showed before must not show through: a
        // final colour, a picture, a state the list no longer has.
        zeLayersTreeCtrl* tree = kept->GetLayersTree();
        int cookie = 0;
        for (wxTreeMultiItem node = tree->GetFirstChild(tree->GetHeading(ZE_ZOB_EFFECT), cookie);
             node.IsOk(); node = tree->GetNextChild(tree->GetHeading(ZE_ZOB_EFFECT), cookie))
        {
            int inner = 0;
            auto* layer =
                dynamic_cast<zeItemLayerWindow*>(tree->GetWindow(tree->GetFirstChild(node, inner)));
            ASSERT_NE(layer, nullptr) << what;
            zeZobDescriptor zob = layer->GetZobDescriptor();
            zob.m_EffectState.alpha = 0.9f;
            zob.m_EffectState.Deactivate();
            layer->ZobUpdated(zob);
            zeParameterDescriptor colour(zob, zeParamDefinition("color", ZE_PARAM_COLOR), 0);
            zeValueDescriptor value(colour, 0, 0);
            value.m_Value = zeValue("1", "DOUBLE", "0.5", "DOUBLE", "0", "DOUBLE", "1", "DOUBLE");
            layer->ValueUpdated(value);
            Find<wxZeColourPanel>(layer->GetLayerEffectCtrl(),
                                  zeLayerEffectCtrl::ID_COLOURPANELFINAL)
                ->SetBitmap(wxBitmap(8, 8));
        }
        if (tree->GetChildrenCount(tree->GetRootItem()) > 0)
        {
            // Scrolled as far as the tree can once the toolkit has sized it.
            ASSERT_TRUE(Pump([tree] { return tree->GetClientSize().y > 0; })) << what;
            tree->Scroll(0, 3);
            ASSERT_EQ(tree->GetViewStart().y, 3) << what;
        }

        EXPECT_EQ(kept->ProjectUpdated(ShowProject("/shows/")), ZE_CONDUCTOR_STATUS_OK) << what;
        zeLayersPanelCtrl* fresh = new zeLayersPanelCtrl(
            frame, wxID_ANY, wxPoint(0, 0), wxSize(440, 150), wxNO_BORDER, "LayersPanel");
        fresh->SetNextActionHandler(&up);
        fresh->ProjectUpdated(ShowProject("/shows/"));
        EXPECT_EQ(kept->GetLayersTree()->GetViewStart(), fresh->GetLayersTree()->GetViewStart())
            << what;
        EXPECT_EQ(Shown(kept), Shown(fresh)) << what;
        fresh->Destroy();

        // Notices reach the layer now holding the object.
        zeZobDescriptor b;
        for (int i = 0; i < static_cast<int>(up.zobs.Count()); i++)
            if (up.zobs[i].m_ZobDefinition.GetZelvanId() == 3)
                b = up.zobs[i];
        b.m_EffectState.alpha = 0.5f;
        EXPECT_EQ(kept->ZobUpdated(b), ZE_CONDUCTOR_STATUS_OK) << what;
        EXPECT_EQ(
            Find<wxZeDragCtrl>(
                kept->GetLayersTree()->FindObjectByZob(b, wxTreeMultiItem())->GetLayerEffectCtrl(),
                zeLayerEffectCtrl::ID_SLIDERALPHA)
                ->GetValue(),
            127)
            << what;
    }

    // Closed, the panel keeps no window; opened again it shows the list.
    kept->ProjectUpdated(ShowProject("/shows/", ZE_PROJECT_CLOSED));
    EXPECT_TRUE(Outline(kept->GetLayersTree()).empty());
    EXPECT_EQ(kept->GetLayersTree()->GetChildren().GetCount(), 0u);
    kept->ProjectUpdated(ShowProject("/shows/"));
    zeLayersPanelCtrl* fresh = new zeLayersPanelCtrl(frame, wxID_ANY, wxPoint(0, 0),
                                                     wxSize(440, 150), wxNO_BORDER, "LayersPanel");
    fresh->SetNextActionHandler(&up);
    fresh->ProjectUpdated(ShowProject("/shows/"));
    EXPECT_EQ(Shown(kept), Shown(fresh));
}

TEST_F(LayersFixture, NoticesReachTheirObjectsLayerAndKindsWithoutLayersAnswerOne)
{
    EchoUpstream up;
    up.zobs.Add(Zob(ZE_ZOB_IODEVICE, 1, -1, "dev", "consoletestdevice"));
    up.zobs.Add(Effect(2, "a"));
    up.zobs.Add(Effect(3, "b"));
    up.zobs.Add(Zob(ZE_ZOB_EFFECT, 4, 2, "orphan", "consoletesteffect"));
    up.zobs.Add(Zob(ZE_ZOB_MASTEREFFECT, 5, 2, "lostmaster", "lantern"));
    zeLayersPanelCtrl* panel = new zeLayersPanelCtrl(frame, wxID_ANY, wxPoint(0, 0),
                                                     wxSize(440, 600), wxNO_BORDER, "LayersPanel");
    panel->SetNextActionHandler(&up);
    panel->ProjectUpdated(ShowProject("/shows/"));
    zeLayersTreeCtrl* tree = panel->GetLayersTree();

    // An object notice reaches the layer of its object only.
    zeZobDescriptor b = up.zobs[2];
    b.m_EffectState.alpha = 0.25f;
    EXPECT_EQ(panel->ZobUpdated(b), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_FLOAT_EQ(
        tree->FindObjectByZob(b, wxTreeMultiItem())->GetZobDescriptor().m_EffectState.alpha, 0.25f);
    EXPECT_FLOAT_EQ(tree->FindObjectByZob(up.zobs[1], wxTreeMultiItem())
                        ->GetLayerEffectCtrl()
                        ->GetZobDescriptor()
                        .m_EffectState.alpha,
                    1.0f);
    EXPECT_FLOAT_EQ(tree->FindObjectByZob(b, wxTreeMultiItem())
                        ->GetLayerEffectCtrl()
                        ->GetZobDescriptor()
                        .m_EffectState.alpha,
                    0.25f);

    // A "color" parameter of b is fetched for b's row; "alpha" is not.
    zeParameterDescriptor colour(b, zeParamDefinition("color", ZE_PARAM_COLOR), 0);
    up.stored = zeValue("1", "FUNCTION", "0.5", "FUNCTION", "0", "FUNCTION", "1", "FUNCTION");
    EXPECT_EQ(panel->ParameterUpdated(colour), ZE_CONDUCTOR_STATUS_OK);
    zeParameterDescriptor alpha(b, zeParamDefinition("alpha", ZE_PARAM_ALPHA), 0);
    EXPECT_EQ(panel->ParameterUpdated(alpha), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(up.calls, (std::vector<std::string>{"GetZobDescriptors", "GetValue"}));

    // Kinds that never have a layer answer 1 and say nothing; a drawable
    // object without a layer answers 2 and says which.
    up.errors.clear();
    zeZobDescriptor device = up.zobs[0];
    zeZobDescriptor resource = Zob(ZE_ZOB_RESOURCE, 6, -1, "res", "consoletestresource");
    zeZobDescriptor console = Zob(ZE_ZOB_CONSOLE, 7, -1, "console", "console");
    for (const zeZobDescriptor& none : {device, resource, console})
    {
        zeParameterDescriptor p(none, zeParamDefinition("alpha", ZE_PARAM_ALPHA), 0);
        EXPECT_EQ(panel->ZobUpdated(none), ZE_CONDUCTOR_STATUS_OK);
        EXPECT_EQ(panel->ParameterUpdated(p), ZE_CONDUCTOR_STATUS_OK);
        EXPECT_EQ(panel->ValueUpdated(zeValueDescriptor(p, 0, 0)), ZE_CONDUCTOR_STATUS_OK);
    }
    EXPECT_TRUE(up.errors.empty());
    zeParameterDescriptor lost(up.zobs[4], zeParamDefinition("alpha", ZE_PARAM_ALPHA), 0);
    EXPECT_EQ(panel->ValueUpdated(zeValueDescriptor(lost, 0, 0)), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_TRUE(up.errors.empty());
    EXPECT_EQ(panel->ZobUpdated(up.zobs[3]), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(up.errors, std::vector<std::string>{"No layer object control founded!! ::orphan"});
    up.errors.clear();
    EXPECT_EQ(panel->ZobUpdated(zeZobDescriptor()), ZE_CONDUCTOR_STATUS_ERROR);
    EXPECT_EQ(up.errors.front(),
              "zeLayersTreeCtrl::FindObjectByZob:: Source > ZobDefinition Invalid");

    // Without a next handler an edit answers 128.
    panel->SetNextActionHandler(nullptr);
    EXPECT_EQ(panel->SetZob(b), ZE_CONDUCTOR_STATUS_UNHANDLED);
}

// The running console behind the main window's layers panel.
class LayersConsole : public ::testing::Test, public EditorRig
{
protected:
    void SetUp() override
    {
        for (const char* name : {"d1", "zelvanapioscin", "zelvanapioscout"})
            WriteObject(name);
        WriteObject("glow", Param("quad", "TEXT", Val({"1 1 1"})));
        lists["devices"] = {{"consoletestdevice", "d1", "d1"}};
        lists["effect"] = {{"consoletesteffect", "glow", "glow", "0", "1"}};
        WriteProject();
    }

    // One frame of the console, its centre pixel's red read back.
    int CentreRed()
    {
        frame->GetHandle();
        frame->SetView(0, 0, 64, 64);
        console->ConsoleLoop();
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return rgba[0];
    }

    // The loaded object labelled `label`; an empty descriptor if none is.
    zeZobDescriptor Labelled(const std::string& label)
    {
        zeZobDescriptors zobs = frame->GetZobDescriptors();
        for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
            if (zobs[i].m_ZobDefinition.GetLabelName() == label.c_str())
                return zobs[i];
        return zeZobDescriptor();
    }
};

TEST_F(LayersConsole, ARowsAlphaReachesTheDrawnFrameAndComesBackToTheRow)
{
    ASSERT_TRUE(Open());
    zeLayersTreeCtrl* tree = frame->GetLayersPanel()->GetLayersTree();
    ASSERT_NE(tree, nullptr);
    const zeZobDescriptor glow = Labelled("glow");
    zeItemLayerWindow* layer = tree->FindObjectByZob(glow, wxTreeMultiItem());
    ASSERT_NE(layer, nullptr);
    EXPECT_GT(CentreRed(), 240);

    // The user drags the alpha level to the middle: the console draws the
    // effect half covering, and the row shows the alpha it answered.
    zeLayerEffectCtrl* row = layer->GetLayerEffectCtrl();
    wxZeColourLevelCtrl* alpha = Find<wxZeColourLevelCtrl>(row, zeLayerEffectCtrl::ID_SLIDERALPHA);
    ASSERT_NE(alpha, nullptr);
    alpha->SetValueAndNotify(128);
    EXPECT_NEAR(row->GetZobDescriptor().m_EffectState.alpha, 128 / 255.0, 1e-6);
    EXPECT_NEAR(CentreRed(), 128, 3);
    EXPECT_EQ(alpha->GetValue(), 128);
    wxZeColourPanel* panel = Find<wxZeColourPanel>(row, zeLayerEffectCtrl::ID_COLOURPANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetColour().Alpha(), 128);

    // Saving the object announces it again with its live state: the row
    // keeps the alpha it shows.
    EXPECT_EQ(frame->SaveZob(row->GetZobDescriptor()), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_NEAR(row->GetZobDescriptor().m_EffectState.alpha, 128 / 255.0, 1e-6);
    EXPECT_EQ(Errors().find("No layer object control"), std::string::npos);

    // A key switches the effect off and pauses its clock, which the console
    // does not announce: the next alpha edit keeps both, and the row then
    // shows them.
    const int id = glow.m_ZobDefinition.GetZelvanId();
    zeEffect* effect = dynamic_cast<zeEffect*>(console->GetObjectByIdx(id));
    ASSERT_NE(effect, nullptr);
    effect->TurnOff();
    effect->Pause();
    EXPECT_LT(CentreRed(), 10);
    alpha->SetValueAndNotify(200);
    EXPECT_LT(CentreRed(), 10);
    const zeEffectState& shown = row->GetZobDescriptor().m_EffectState;
    EXPECT_FALSE(shown.Activated());
    EXPECT_TRUE(shown.tempo.Paused());
    EXPECT_NEAR(shown.alpha, 200 / 255.0, 1e-6);
    // The eye turns the effect on from what it shows.
    Send(row, zeLayerEffectCtrl::ID_BITMAPBUTTONVIEW, wxEVT_BUTTON);
    EXPECT_TRUE(row->GetZobDescriptor().m_EffectState.Activated());
    EXPECT_NEAR(CentreRed(), 200, 3);

    // Renamed and saved, the layer's caption takes the new label at once.
    zeZobDescriptor renamed = row->GetZobDescriptor();
    renamed.m_ZobDefinition.SetLabelName("shine");
    EXPECT_EQ(frame->SaveZob(renamed), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_EQ(tree->FindObjectByZob(renamed, wxTreeMultiItem()), layer);
    EXPECT_EQ(tree->GetCaption(layer->m_TreeItem), "shine");
}

TEST_F(LayersConsole, ARowShowsThePictureOfItsEffectsTexture)
{
    wxImage red(16, 16);
    red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    ASSERT_TRUE(red.SaveFile(data + "/red.png", wxBITMAP_TYPE_PNG));
    WriteObject("pictured", Param("texture", "TEXTURE", "<VAL>" + D("red.png") + "</VAL>"));
    lists["effect"].push_back({"consoletesteffect", "pictured", "pictured", "0", "1"});
    WriteProject();
    ASSERT_TRUE(Open());
    const zeZobDescriptor pictured = Labelled("pictured");
    zeItemLayerWindow* layer =
        frame->GetLayersPanel()->GetLayersTree()->FindObjectByZob(pictured, wxTreeMultiItem());
    ASSERT_NE(layer, nullptr);
    zeParameterDescriptors parameters = frame->GetParameterDescriptors(pictured);
    for (int i = 0; i < static_cast<int>(parameters.Count()); i++)
    {
        if (parameters[i].m_ParamDefinition.GetName() == "texture")
        {
            EXPECT_EQ(layer->ParameterUpdated(parameters[i]), ZE_CONDUCTOR_STATUS_OK);
        }
    }
    const wxBitmap picture =
        Find<wxZeColourPanel>(layer->GetLayerEffectCtrl(), zeLayerEffectCtrl::ID_COLOURPANELFINAL)
            ->GetFittedBitmap();
    ASSERT_TRUE(picture.IsOk());
    const wxImage shown = picture.ConvertToImage();
    EXPECT_EQ(shown.GetRed(shown.GetWidth() / 2, shown.GetHeight() / 2), 255);
    EXPECT_EQ(shown.GetGreen(shown.GetWidth() / 2, shown.GetHeight() / 2), 0);
}

// What a row sets is the running show's: Save Project writes the project
// file, not the layers' live state, and the reopened project starts its
// effect as before, on and at full alpha.
TEST_F(LayersConsole, SaveProjectKeepsNoLayersLiveStateAndTheReopenedEffectIsOnAtFullAlpha)
{
    ASSERT_TRUE(Open());
    const auto row = [this]()
    {
        zeItemLayerWindow* layer = frame->GetLayersPanel()->GetLayersTree()->FindObjectByZob(
            Labelled("glow"), wxTreeMultiItem());
        return layer != nullptr ? layer->GetLayerEffectCtrl() : nullptr;
    };
    ASSERT_NE(row(), nullptr);
    Find<wxZeColourLevelCtrl>(row(), zeLayerEffectCtrl::ID_SLIDERALPHA)->SetValueAndNotify(207);
    Send(row(), zeLayerEffectCtrl::ID_BITMAPBUTTONVIEW, wxEVT_BUTTON);
    EXPECT_FALSE(row()->GetZobDescriptor().m_EffectState.Activated());
    EXPECT_NEAR(row()->GetZobDescriptor().m_EffectState.alpha, 207 / 255.0, 1e-6);
    EXPECT_EQ(frame->SaveProject(), ZE_CONDUCTOR_STATUS_OK);
    EXPECT_LT(CentreRed(), 10);

    prompts.answers = {wxNO};
    ASSERT_EQ(frame->CloseProject(), ZE_CONDUCTOR_STATUS_OK);
    ASSERT_TRUE(Open());
    ASSERT_NE(row(), nullptr);
    EXPECT_TRUE(row()->GetZobDescriptor().m_EffectState.Activated());
    EXPECT_FLOAT_EQ(row()->GetZobDescriptor().m_EffectState.alpha, 1.0f);
    EXPECT_EQ(Find<wxZeColourLevelCtrl>(row(), zeLayerEffectCtrl::ID_SLIDERALPHA)->GetValue(), 255);
    EXPECT_GT(CentreRed(), 240);
}

// Every row shows its effect's picture from the start, and again after the
// list changed: adding an object makes the console start its render targets
// anew and the tree build its rows anew, and no row may be left blank until
// the project is reopened.
TEST_F(LayersConsole, RowsShowTheirPicturesAtOpeningAndAfterAnObjectIsAdded)
{
    wxImage red(16, 16);
    red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    ASSERT_TRUE(red.SaveFile(data + "/red.png", wxBITMAP_TYPE_PNG));
    WriteObject("pictured", Param("texture", "TEXTURE", "<VAL>" + D("red.png") + "</VAL>"));
    WriteObject("tinted", Param("color", "COLOR",
                                "<VAL>" + D("0", "FUNCTION") + D("0", "FUNCTION") +
                                    D("1", "FUNCTION") + D("1", "FUNCTION") + "</VAL>"));
    lists["effect"].push_back({"consoletesteffect", "pictured", "pictured", "0", "1"});
    lists["effect"].push_back({"consoletesteffect", "tinted", "tinted", "0", "1"});
    WriteProject();
    ASSERT_TRUE(Open());
    // The row's picture as an HTML colour: the centre of its texture's, or
    // its colour without one (a new row's is black).
    const auto picture = [this](const char* label) -> std::string
    {
        zeItemLayerWindow* layer = frame->GetLayersPanel()->GetLayersTree()->FindObjectByZob(
            Labelled(label), wxTreeMultiItem());
        if (layer == nullptr)
            return "no layer";
        auto* final = Find<wxZeColourPanel>(layer->GetLayerEffectCtrl(),
                                            zeLayerEffectCtrl::ID_COLOURPANELFINAL);
        const wxBitmap& fitted = final->GetFittedBitmap();
        wxColour colour = final->GetColour();
        if (fitted.IsOk())
        {
            const wxImage image = fitted.ConvertToImage();
            const int x = image.GetWidth() / 2;
            const int y = image.GetHeight() / 2;
            colour = wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
        }
        return Text(colour.GetAsString(wxC2S_HTML_SYNTAX));
    };
    const char* const added[] = {"spark", "ember"};
    for (int round = 0; round <= 2; round++)
    {
        SCOPED_TRACE(round == 0 ? std::string("opened") : std::string("added ") + added[round - 1]);
        if (round > 0)
        {
            zeZobDefinition spark;
            spark.SetName("consoletesteffect");
            spark.SetConfigName(added[round - 1]);
            spark.SetLabelName(added[round - 1]);
            spark.SetType(ZE_ZOB_EFFECT);
            spark.SetActivate(true);
            ASSERT_EQ(frame->NewZob(zeZobDescriptor(Project(), spark)), ZE_CONDUCTOR_STATUS_OK);
        }
        EXPECT_EQ(picture("pictured"), "#FF0000");
        EXPECT_EQ(picture("tinted"), "#0000FF");
    }
}

// At the first layout of a 1024 x 768 window the layers pane is narrower
// than a row: the row scrolls sideways until its last control (stop) is in
// view, and the clock buttons show their pictures whole.
TEST_F(LayersConsole, ARowsLastControlIsReachableAtTheFirstLayoutAndItsButtonsFitTheirPictures)
{
    InProgramFolder icons;
    frame->SetSize(1024, 768);
    ASSERT_TRUE(Open());
    zeLayersTreeCtrl* tree = frame->GetLayersPanel()->GetLayersTree();
    const zeZobDescriptor glow = Labelled("glow");
    zeItemLayerWindow* layer = tree->FindObjectByZob(glow, wxTreeMultiItem());
    ASSERT_NE(layer, nullptr);
    tree->Expand(tree->GetRootItem(), true);
    ASSERT_TRUE(Pump([&]() { return layer->IsShownOnScreen(); }));
    zeLayerEffectCtrl* row = layer->GetLayerEffectCtrl();
    auto* stop = Find<wxBitmapButton>(row, zeLayerEffectCtrl::ID_BITMAPBUTTON_FXSTOP);
    ASSERT_NE(stop, nullptr);

    // Where the stop button lies in the tree's client area.
    auto stopInTree = [&]()
    { return wxRect(tree->ScreenToClient(stop->GetScreenPosition()), stop->GetSize()); };
    const wxRect client(tree->GetClientSize());
    EXPECT_LT(client.width, row->GetSize().x) << "the pane is not narrower than a row";
    // The tree scrolls sideways as far as the button's right side, which
    // its scroll bar then shows whole.
    const wxRect stopInView = stopInTree();
    const wxPoint stopEnd = tree->CalcUnscrolledPosition(stopInView.GetTopRight());
    EXPECT_LE(stopEnd.x, tree->GetVirtualSize().x);
    int unitX = 0, unitY = 0;
    tree->GetScrollPixelsPerUnit(&unitX, &unitY);
    ASSERT_GT(unitX, 0);
    const int units = (stopEnd.x + 1 - client.width + unitX - 1) / unitX;
    EXPECT_LE(units * unitX + client.width, tree->GetVirtualSize().x + unitX);
    tree->Scroll(units, -1);
    EXPECT_TRUE(Pump([&]() { return client.Contains(stopInTree()); }))
        << stopInTree().x << "+" << stopInTree().width << " in " << client.width << " virtual "
        << tree->GetVirtualSize().x << " start " << tree->GetViewStart().x;
    EXPECT_TRUE(layer->IsShownOnScreen());
    tree->Scroll(0, -1);

    // Each clock button is at least its picture's size and what the toolkit
    // needs to show it; they lie side by side inside the row.
    int right = -1;
    for (long id :
         {zeLayerEffectCtrl::ID_BITMAPBUTTON_FXPLAY, zeLayerEffectCtrl::ID_BITMAPBUTTON_FXPAUSE,
          zeLayerEffectCtrl::ID_BITMAPBUTTON_FXSTOP})
    {
        auto* button = Find<wxBitmapButton>(row, id);
        ASSERT_NE(button, nullptr);
        const wxBitmap picture = button->GetBitmapLabel();
        ASSERT_TRUE(picture.IsOk()) << button->GetName();
        const wxSize size = button->GetSize();
        EXPECT_GE(size.x, picture.GetWidth()) << button->GetName();
        EXPECT_GE(size.y, picture.GetHeight()) << button->GetName();
        EXPECT_GE(size.x, button->GetBestSize().x) << button->GetName();
        EXPECT_GE(size.y, button->GetBestSize().y) << button->GetName();
        EXPECT_GT(button->GetPosition().x, right) << button->GetName();
        right = button->GetRect().GetRight();
        EXPECT_TRUE(wxRect(row->GetSize()).Contains(button->GetRect())) << button->GetName();
        EXPECT_LE(button->GetRect().GetBottom(), layer->GetSize().y) << button->GetName();
    }
}
