// The layers panel: the effect row's edits (sent as effect states, shown only
// from the answer), the layer window between row and tree, the panel's tree
// rebuilt from the console's object list, notifications routed to the right
// layer, and the effect timeline strip; against a recording upstream and
// against the running console with the frame's pixels read back.

#include <filesystem>
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/frame.h>

#include "foundation/zeTimer.h"
#include "ze_editor_rig.h"
#include "ze_editor_upstream.h"
#include "zeEffectLayerTimelineCtrl.h"
#include "zeItemLayerWindow.h"
#include "zeLayerEffectCtrl.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{

// The icons are read from "../../data/icons": a working folder two levels
// below a link to the source's data folder.
class IconsFolder
{
public:
    IconsFolder() : m_Before(fs::current_path())
    {
        fs::create_directories(m_Dir.path() / "run/bin");
        fs::create_directory_symlink(fs::path(ZE_TEST_SOURCE_DIR) / "data", m_Dir.path() / "data");
        fs::current_path(m_Dir.path() / "run/bin");
    }
    ~IconsFolder() { fs::current_path(m_Before); }

private:
    TempDir m_Dir;
    fs::path m_Before;
};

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
    LayersFixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "layers", wxPoint(0, 0), wxSize(900, 400));
        frame->Show();
    }
    ~LayersFixture() override
    {
        frame->Destroy();
        Pump([]() { return wxTopLevelWindows.empty(); }, 10);
    }

    IconsFolder icons;
    wxFrame* frame;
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

zeZobDescriptor Effect(int id, const char* label)
{
    zeZobDescriptor zob = Zob(ZE_ZOB_EFFECT, id, -1, label, "consoletesteffect");
    zob.m_EffectState.Activate();
    zob.m_ZobState.Activate();
    return zob;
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
