// The motion, 3D model and font pages of the inspector and the timeline
// ruler, under the X server: the motion page against a synchronous echo of
// the console (which inspects the page again inside every write, as the
// editor's chain does) and once against the real console; the ruler seeking
// the process-wide timer, reporting its value and painting its scale.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "config/zeConfig.h"
#include "config/zeParam.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeDebug.h"
#include "foundation/zeTimer.h"
#include "ze3dModelPanel.h"
#include "zeExpressionField.h"
#include "zeFontPanel.h"
#include "zeMotionSlider.h"
#include "zeObjectMotion.h"
#include "zeTimelineRuler.h"
#include "ze_editor_rig.h"
#include "ze_editor_upstream.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{
typedef zeObjectMotion M;

// The console in small: objects by label, each a list of (parameter type,
// text) with one value each. A write is stored and then, as the console's
// notification does through the object page, the page is inspected again.
class EchoConsole : public Upstream
{
public:
    zeParameterDescriptors GetParameterDescriptors(zeZobDescriptor zob) override
    {
        zeParameterDescriptors list;
        const auto& params = objects[Label(zob)];
        for (int i = 0; i < static_cast<int>(params.size()); i++)
        {
            zeParamDefinition definition(("p" + std::to_string(i)).c_str(), params[i].first);
            definition.SetIndex(i);
            list.Add(zeParameterDescriptor(zob, definition, 0));
        }
        return list;
    }
    zeValueDescriptor GetValue(zeValueDescriptor value) override
    {
        auto& params = objects[Label(value.m_ParameterDescriptor.m_ZobDescriptor)];
        if (value.m_ParamIndex >= 0 && value.m_ParamIndex < static_cast<int>(params.size()))
            value.m_Value = zeValue(params[value.m_ParamIndex].second.c_str(), "FUNCTION");
        return value;
    }
    int SetValue(zeValueDescriptor value) override
    {
        const std::string label = Label(value.m_ParameterDescriptor.m_ZobDescriptor);
        const std::string text = static_cast<const char*>(value.m_Value.GetSubValue(0).Text());
        writes.push_back(label + "." + std::to_string(value.m_ParamIndex) + "=" + text);
        auto& params = objects[label];
        if (value.m_ParamIndex >= 0 && value.m_ParamIndex < static_cast<int>(params.size()))
            params[value.m_ParamIndex].second = text;
        if (page != nullptr)
            page->Inspect(value);
        return 1;
    }
    static std::string Label(const zeZobDescriptor& zob)
    {
        return static_cast<const char*>(zob.m_ZobDefinition.GetLabelName());
    }

    std::map<std::string, std::vector<std::pair<zeParamType, std::string>>> objects;
    std::vector<std::string> writes;
    zeObjectMotion* page = nullptr;
};

// A value of the object, as the main window hands it to the page.
zeValueDescriptor ValueOf(const char* label)
{
    zeParameterDescriptor parameter(Zob(ZE_ZOB_EFFECT, 7, -1, label, "consoletesteffect"),
                                    zeParamDefinition("p0", ZE_PARAM_TRANSLATEX), 0);
    return zeValueDescriptor(parameter, 0, 0);
}

void Scroll(zeMotionSlider* slider, int position, wxEventType type)
{
    slider->SetValue(position);
    wxScrollEvent event(type, slider->GetId(), position, wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(event);
}

std::string Place(wxWindow* w)
{
    return std::to_string(w->GetPosition().x) + "," + std::to_string(w->GetPosition().y) + " " +
           std::to_string(w->GetSize().x) + "x" + std::to_string(w->GetSize().y);
}
} // namespace

class MotionPage : public ::testing::Test
{
protected:
    MotionPage()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "motion", wxDefaultPosition, wxSize(320, 480));
        {
            InProgramFolder icons;
            page = new zeObjectMotion(frame, wxID_ANY);
        }
        page->SetNextActionHandler(&console);
        frame->Show();
        Pump([this]() { return page->IsShownOnScreen(); });
        console.objects["all"] = {{ZE_PARAM_TRANSLATEX, "0.5"}, {ZE_PARAM_TRANSLATEY, "0.1"},
                                  {ZE_PARAM_TRANSLATEZ, "0"},   {ZE_PARAM_SCALEX, "1"},
                                  {ZE_PARAM_SCALEY, "1"},       {ZE_PARAM_SCALEZ, "1"},
                                  {ZE_PARAM_ROTATEX, "30"},     {ZE_PARAM_ROTATEY, ""},
                                  {ZE_PARAM_ROTATEZ, "90"},     {ZE_PARAM_ALPHA, "1"}};
        console.page = page;
    }
    ~MotionPage() override
    {
        frame->Destroy();
        Pump([]() { return wxTopLevelWindows.empty(); }, 10);
    }

    std::vector<std::string> Fields()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < M::SLOT_COUNT; i++)
            texts.push_back(Text(page->GetText(static_cast<M::Slot>(i))));
        return texts;
    }

    EchoConsole console;
    wxFrame* frame;
    zeObjectMotion* page;
};

TEST_F(MotionPage, LaysOutItsControlsAndLoadsAnObjectWithoutWritingBack)
{
    EXPECT_EQ(page->GetName(), "wxID_ANY");
    wxWindow* translate = page->FindWindow(M::ID_PANELTRANSLATE);
    ASSERT_NE(translate, nullptr);
    EXPECT_EQ(Place(page->FindWindow(M::ID_SLIDERSZ)), "48,164 64x16");
    EXPECT_EQ(page->FindWindow(M::ID_PANEL2)->GetName(), "ID_PANEL2");
    EXPECT_EQ(page->FindWindow(M::ID_PANEL6)->GetBackgroundColour(), wxColour(255, 255, 255));
    for (long id : {M::ID_BITMAPBUTTONPOSCIRCULAR, M::ID_BITMAPBUTTONROTRAND, M::ID_BITMAPBUTTON8})
    {
        auto* button = dynamic_cast<wxBitmapButton*>(page->FindWindow(id));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetSize(), wxSize(32, 32));
        EXPECT_TRUE(button->GetBitmapLabel().IsOk()) << button->GetName();
    }
    auto* icon = dynamic_cast<wxStaticBitmap*>(page->FindWindow(M::ID_STATICBITMAP5));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->GetBitmap().IsOk());
    EXPECT_EQ(page->GetSlider(M::ROTATE_Z)->GetMin(), -180);
    EXPECT_EQ(page->GetSlider(M::SCALE_X)->GetMax(), 100);

    // Nothing to edit before an object is inspected.
    for (int i = 0; i < M::SLOT_COUNT; i++)
        EXPECT_FALSE(page->GetText(static_cast<M::Slot>(i))->IsEnabled());

    page->GetSlider(M::TRANSLATE_X)->SetValue(-300);
    page->Inspect(ValueOf("all"));
    EXPECT_EQ(Fields(),
              (std::vector<std::string>{"0.5", "0.1", "0", "1", "1", "1", "30", "", "90"}));
    EXPECT_TRUE(console.writes.empty());
    EXPECT_EQ(page->GetSlider(M::TRANSLATE_X)->GetValue(), -300);
    EXPECT_EQ(page->GetSlot(M::ROTATE_Z).m_ParamIndex, 8);
    EXPECT_TRUE(page->GetText(M::SCALE_Y)->IsEnabled());
}

TEST_F(MotionPage, SlidersWriteTheNumberOfTheirPositionAndTypingWritesEachKeystrokeThatBuilds)
{
    page->Inspect(ValueOf("all"));
    struct Case
    {
        M::Slot slot;
        int position;
        const char* text;
    } cases[] = {{M::TRANSLATE_X, 250, "0.250000"},
                 {M::SCALE_Z, -100, "-10.000000"},
                 {M::SCALE_X, 15, "1.500000"},
                 {M::ROTATE_Y, 180, "180.000000"},
                 {M::ROTATE_X, -45, "-45.000000"}};
    for (const Case& c : cases)
    {
        console.writes.clear();
        // A drag step, then the release.
        Scroll(page->GetSlider(c.slot), c.position, wxEVT_SCROLL_THUMBTRACK);
        Scroll(page->GetSlider(c.slot), c.position, wxEVT_SCROLL_CHANGED);
        const std::string write = "all." + std::to_string(c.slot) + "=" + c.text;
        EXPECT_EQ(console.writes, (std::vector<std::string>{write, write})) << c.text;
        EXPECT_EQ(Text(page->GetText(c.slot)), c.text);
    }
    EXPECT_EQ(console.objects["all"][0].second, "0.250000");

    // With the mouse: a press and a drag step track, the release ends; the
    // ends of the slider give the ends of its range.
    console.writes.clear();
    zeMotionSlider* ty = page->GetSlider(M::TRANSLATE_Y);
    auto mouse = [ty](wxEventType type, int x, bool down)
    {
        wxMouseEvent event(type);
        event.SetEventObject(ty);
        event.m_x = x;
        event.m_y = 8;
        event.m_leftDown = down;
        ty->GetEventHandler()->ProcessEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, 0, true);
    mouse(wxEVT_MOTION, 200, true);
    mouse(wxEVT_LEFT_UP, 2, false);
    EXPECT_EQ(console.writes,
              (std::vector<std::string>{"all.1=-1.000000", "all.1=1.000000", "all.1=-1.000000"}));
    EXPECT_FALSE(ty->HasCapture());
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RIGHT;
    ty->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(console.writes.back(), "all.1=-0.999000");

    console.writes.clear();
    wxTextCtrl* tz = page->GetText(M::TRANSLATE_Z);
    tz->Clear();
    for (const char* key : {"0", ".", "5"})
        tz->AppendText(key);
    // The emptied field is being typed into: it writes nothing.
    EXPECT_EQ(console.writes, (std::vector<std::string>{"all.2=0", "all.2=0.", "all.2=0.5"}));
    EXPECT_EQ(Text(tz), "0.5");
}

// Typed key by key, a slot's text is written whenever it builds; the
// half-typed ones between are not (the object would refuse and log each):
// the field turns red and the status line at the page's foot names the slot
// and gives the parser's words. Enter writes such a text as it stands.
TEST_F(MotionPage, AHalfTypedExpressionIsToldAtThePagesFootAndWrittenOnlyWithEnter)
{
    page->Inspect(ValueOf("all"));
    wxTextCtrl* tx = page->GetText(M::TRANSLATE_X);
    tx->Clear();
    console.writes.clear();
    TypeKeys(tx, "0.5*(t");
    EXPECT_EQ(console.writes, (std::vector<std::string>{"all.0=0", "all.0=0.", "all.0=0.5"}));
    EXPECT_TRUE(zeExpressionFieldMarked(tx));
    EXPECT_EQ(Text(zeExpressionStatusText(page->GetStatus())), "Translate X: Missing parenthesis");
    // The status line may be scrolled out of view: the field's tooltip
    // tells it too.
    EXPECT_EQ(Text(tx->GetToolTipText()), "Missing parenthesis");
    PressEnter(tx);
    EXPECT_EQ(console.writes.back(), "all.0=0.5*(t");
    EXPECT_TRUE(zeExpressionFieldMarked(tx));
    TypeKeys(tx, ")");
    EXPECT_EQ(console.writes.back(), "all.0=0.5*(t)");
    EXPECT_FALSE(zeExpressionFieldMarked(tx));
    EXPECT_EQ(Text(tx->GetToolTipText()), "");
    EXPECT_EQ(Text(zeExpressionStatusText(page->GetStatus())), "");
    // Another slot's write leaves a text not written as it is; the next
    // object's values replace it, and its mark.
    page->GetText(M::SCALE_Y)->SetValue("2*");
    EXPECT_TRUE(zeExpressionFieldMarked(page->GetText(M::SCALE_Y)));
    page->GetText(M::SCALE_X)->SetValue("2");
    EXPECT_EQ(console.writes.back(), "all.3=2");
    EXPECT_EQ(Text(page->GetText(M::SCALE_Y)), "2*");
    console.objects["some"] = {{ZE_PARAM_SCALEY, "3"}};
    page->Inspect(ValueOf("some"));
    EXPECT_FALSE(zeExpressionFieldMarked(page->GetText(M::SCALE_Y)));
    EXPECT_EQ(Text(zeExpressionStatusText(page->GetStatus())), "");
}

TEST_F(MotionPage, PresetsWriteTheirExpressionsInOrder)
{
    page->Inspect(ValueOf("all"));
    Click(page->FindWindow(M::ID_BITMAPBUTTONROTCIRCULAR));
    EXPECT_EQ(console.writes,
              (std::vector<std::string>{"all.6=30*(0.5+0.25*cos(t))", "all.7=*(0.5+0.25*sin(t))",
                                        "all.8=90*(0.5+0.25*tan(t))"}));
    // A preset writes what it makes, as Enter does; on the empty rotation Y
    // that builds nothing, and the page says so.
    EXPECT_TRUE(zeExpressionFieldMarked(page->GetText(M::ROTATE_Y)));
    EXPECT_FALSE(zeExpressionFieldMarked(page->GetText(M::ROTATE_X)));
    EXPECT_EQ(Text(zeExpressionStatusText(page->GetStatus())),
              "Rotate Y: Unexpected operator \"*\" found at position 0");

    // Appended presets add up; a replacing one writes its own text.
    console.writes.clear();
    Click(page->FindWindow(M::ID_BITMAPBUTTONPOSHOR));
    Click(page->FindWindow(M::ID_BITMAPBUTTONPOSCIRCULAR));
    Click(page->FindWindow(M::ID_BITMAPBUTTONPOSVERT));
    EXPECT_EQ(console.writes,
              (std::vector<std::string>{"all.0=0.5+0.2*cos(t)", "all.1=0.0",
                                        "all.0=0.5+0.2*cos(t)+0.2*cos(t)", "all.1=0.0+0.2*sin(t)",
                                        "all.0=0.0", "all.1=0.0+0.2*sin(t)+0.2*sin(t)"}));

    // The scale panel's buttons work on scale X and Y; random writes nothing.
    console.writes.clear();
    Click(page->FindWindow(M::ID_BITMAPBUTTONSCACIRCULAR));
    Click(page->FindWindow(M::ID_BITMAPBUTTONSCADIAG));
    Click(page->FindWindow(M::ID_BITMAPBUTTONSCARAND));
    EXPECT_EQ(console.writes,
              (std::vector<std::string>{"all.3=1*(0.5+0.25*cos(t))", "all.4=1*(0.5+0.25*sin(t))",
                                        "all.3=1*(0.5+0.25*cos(t))*(0.5+0.25*cos(t))",
                                        "all.4=1*(0.5+0.25*sin(t))*(0.5+0.25*cos(t))"}));

    // Every write stuck: the store, read back, holds what the fields show.
    std::vector<std::string> stored;
    for (int i = 0; i < M::SLOT_COUNT; i++)
        stored.push_back(console.objects["all"][i].second);
    EXPECT_EQ(stored, Fields());
    EXPECT_EQ(Fields()[2], "0");
    EXPECT_EQ(Fields()[5], "1");
}

TEST_F(MotionPage, SlotsTheObjectLacksAreClearedAndDisabled)
{
    console.objects["some"] = {{ZE_PARAM_ALPHA, "1"},
                               {ZE_PARAM_TRANSLATEX, "0.3"},
                               {ZE_PARAM_ROTATEZ, "45"},
                               {ZE_PARAM_TRANSLATEX, "0.7"}};
    page->Inspect(ValueOf("all"));
    page->Inspect(ValueOf("some"));
    // The last parameter of a type wins.
    EXPECT_EQ(Fields(), (std::vector<std::string>{"0.7", "", "", "", "", "", "", "", "45"}));
    EXPECT_EQ(page->GetSlot(M::TRANSLATE_X).m_ParamIndex, 3);
    for (int i = 0; i < M::SLOT_COUNT; i++)
    {
        const bool has = i == M::TRANSLATE_X || i == M::ROTATE_Z;
        EXPECT_EQ(page->GetText(static_cast<M::Slot>(i))->IsEnabled(), has) << i;
        EXPECT_EQ(page->GetSlider(static_cast<M::Slot>(i))->IsEnabled(), has) << i;
        EXPECT_EQ(page->GetSlot(static_cast<M::Slot>(i)).m_ParameterDescriptor.IsValid(), has) << i;
    }
    EXPECT_TRUE(console.writes.empty());

    // Nothing the page does reaches the earlier object.
    Click(page->FindWindow(M::ID_BITMAPBUTTONPOSCIRCULAR));
    Click(page->FindWindow(M::ID_BITMAPBUTTONROTCIRCULAR));
    Scroll(page->GetSlider(M::SCALE_X), 20, wxEVT_SCROLL_CHANGED);
    page->GetText(M::ROTATE_Y)->SetValue("12");
    EXPECT_EQ(console.writes,
              (std::vector<std::string>{"some.3=0.7+0.2*cos(t)", "some.2=45*(0.5+0.25*tan(t))"}));
    EXPECT_EQ(console.objects["all"][3].second, "1");
    EXPECT_EQ(console.objects["all"][7].second, "");

    // An object without motion parameters leaves every slot empty.
    console.objects["none"] = {{ZE_PARAM_ALPHA, "1"}};
    page->Inspect(ValueOf("none"));
    EXPECT_EQ(Fields(), std::vector<std::string>(M::SLOT_COUNT, ""));
    EXPECT_FALSE(page->GetText(M::TRANSLATE_X)->IsEnabled());
}

TEST(ThreeDModelPage, LogsEachInspectionAndKeepsItsLayout)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "3d", wxDefaultPosition, wxSize(300, 400));
    ze3dModelPanel* page = new ze3dModelPanel(frame, 42, wxPoint(30, 30), wxSize(500, 500));
    Upstream up;
    page->SetNextActionHandler(&up);
    frame->Show();
    EXPECT_EQ(page->GetId(), 42);
    EXPECT_EQ(page->GetName(), "id");
    EXPECT_EQ(page->GetBackgroundColour(), wxColour(0, 0, 0));
    EXPECT_EQ(Place(page->m_pTextCtrl3dModel), "88,48 144x21");
    EXPECT_EQ(page->m_pButtonImport->GetLabel(), "Import");
    EXPECT_EQ(page->m_pButtonImport->GetPosition(), wxPoint(88, 8));
    EXPECT_EQ(Place(page->m_pPanel3dModel), "0,8 80x64");
    EXPECT_EQ(page->m_pPanel3dModel->GetBackgroundColour(), wxColour(0, 0, 255));
    EXPECT_EQ(Place(page->m_pListCtrl3dModel), "0,80 232x200");
    EXPECT_EQ(page->m_pListCtrl3dModel->GetName(), "ID_LISTCTRL3DMODEL");

    page->m_pTextCtrl3dModel->ChangeValue("model.3ds");
    page->Inspect(ValueOf("all"));
    page->Inspect(zeValueDescriptor());
    EXPECT_EQ(up.logs, (std::vector<std::string>{"3d model inspect", "3d model inspect"}));
    EXPECT_EQ(Text(page->m_pTextCtrl3dModel), "model.3ds");
    EXPECT_TRUE(up.calls.empty());
    frame->Destroy();
    Pump([]() { return wxTopLevelWindows.empty(); }, 10);
}

TEST(FontPage, ShowsASampleInASmallSwissFontAndAnImportButton)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "font", wxDefaultPosition, wxSize(300, 300));
    zeFontPanel* page;
    {
        InProgramFolder icons;
        page = new zeFontPanel(frame, 5);
    }
    frame->Show();
    EXPECT_EQ(page->GetName(), "id");
    EXPECT_EQ(page->GetId(), 5);
    EXPECT_EQ(Place(page->m_pTextCtrl1), "8,8 144x21");
    EXPECT_EQ(Text(page->m_pTextCtrl1), "sample");
    const wxFont font = page->m_pTextCtrl1->GetFont();
    EXPECT_EQ(font.GetPointSize(), 8);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(Place(page->m_pBitmapButtonImport), "160,16 13x13");
    EXPECT_TRUE(page->m_pBitmapButtonImport->GetBitmapLabel().IsOk());
    EXPECT_EQ(page->m_pBitmapButtonImport->GetName(), "ID_BITMAPBUTTONIMPORT");
    // Typing and importing do nothing yet.
    page->m_pTextCtrl1->SetValue("Abc");
    Click(page->m_pBitmapButtonImport);
    EXPECT_EQ(Text(page->m_pTextCtrl1), "Abc");
    frame->Destroy();
    Pump([]() { return wxTopLevelWindows.empty(); }, 10);
}

// The motion page inside the editor, on the real console: a slider and a
// preset change the object's stored values.
class MotionPageOnConsole : public ::testing::Test, public EditorRig
{
protected:
    void SetUp() override
    {
        const std::string fn = D("0.5", "FUNCTION");
        WriteObject("e1", Param("tx", "TRANSLATEX", "<VAL>" + fn + "</VAL>") +
                              Param("ty", "TRANSLATEY", "<VAL>" + D("0", "FUNCTION") + "</VAL>"));
        WriteObject("e2", Param("rz", "ROTATEZ", "<VAL>" + D("10", "FUNCTION") + "</VAL>"));
        lists["effect"] = {{"consoletesteffect", "e1", "e1", "0", "1"},
                           {"consoletesteffect", "e2", "e2", "0", "1"}};
        WriteProject();
    }

    zeZobDescriptor ZobOf(const char* label)
    {
        zeZobDescriptors zobs = frame->GetZobDescriptors();
        for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
            if (std::string(label) ==
                static_cast<const char*>(zobs[i].m_ZobDefinition.GetLabelName()))
                return zobs[i];
        return zeZobDescriptor();
    }

    // The stored current value of the object's parameter of a type (a default
    // descriptor when it has none).
    zeValueDescriptor ValueOfType(const char* label, zeParamType type)
    {
        zeParameterDescriptors params = frame->GetParameterDescriptors(ZobOf(label));
        for (int i = 0; i < static_cast<int>(params.Count()); i++)
            if (params[i].m_ParamDefinition.GetType() == type)
                return frame->GetValue(zeValueDescriptor(
                    params[i], params[i].m_ParamDefinition.GetIndex(), params[i].m_ValueIndex));
        return zeValueDescriptor();
    }

    std::string Stored(const char* label, const char* param)
    {
        zeZobDescriptor zob = ZobOf(label);
        zeZelvanObject* object = console->GetObjectByIdx(zob.m_ZobDefinition.GetZelvanId());
        if (object == nullptr)
            return "<no object>";
        zeParam& p = object->GetConfig().GetParam(param);
        return static_cast<const char*>(p.GetValue(p.GetIndexValue()).GetSubValue(0).Text());
    }
};

TEST_F(MotionPageOnConsole, SliderAndPresetReachTheObject)
{
    ASSERT_TRUE(Open());
    auto* page = dynamic_cast<zeObjectMotion*>(frame->GetInspectorNotebook()->GetPage(3));
    ASSERT_NE(page, nullptr);
    const zeValueDescriptor tx = ValueOfType("e1", ZE_PARAM_TRANSLATEX);
    ASSERT_TRUE(tx.m_ParameterDescriptor.IsValid());
    frame->Inspect(tx, true);
    EXPECT_EQ(frame->GetInspectorNotebook()->GetCurrentPage(), page);
    EXPECT_EQ(Text(page->GetText(M::TRANSLATE_X)), "0.5");
    EXPECT_EQ(Text(page->GetText(M::TRANSLATE_Y)), "0");
    EXPECT_FALSE(page->GetText(M::ROTATE_X)->IsEnabled());

    Scroll(page->GetSlider(M::TRANSLATE_X), 250, wxEVT_SCROLL_THUMBTRACK);
    EXPECT_EQ(Stored("e1", "tx"), "0.250000");
    Click(page->FindWindow(M::ID_BITMAPBUTTON8));
    EXPECT_EQ(Stored("e1", "tx"), "0.250000+0.2*cos(t)");
    EXPECT_EQ(Stored("e1", "ty"), "0+0.2*cos(t)");

    // An object with a rotation only: the page lets go of e1's translation.
    const zeValueDescriptor rz = ValueOfType("e2", ZE_PARAM_ROTATEZ);
    ASSERT_TRUE(rz.m_ParameterDescriptor.IsValid());
    frame->Inspect(rz, true);
    EXPECT_EQ(Text(page->GetText(M::ROTATE_Z)), "10");
    EXPECT_EQ(Text(page->GetText(M::TRANSLATE_X)), "");
    EXPECT_FALSE(page->GetSlider(M::TRANSLATE_X)->IsEnabled());
    Scroll(page->GetSlider(M::TRANSLATE_X), -1000, wxEVT_SCROLL_CHANGED);
    Click(page->FindWindow(M::ID_BITMAPBUTTONPOSCIRCULAR));
    EXPECT_EQ(Stored("e1", "tx"), "0.250000+0.2*cos(t)");
    EXPECT_EQ(Stored("e1", "ty"), "0+0.2*cos(t)");
    Scroll(page->GetSlider(M::ROTATE_Z), -90, wxEVT_SCROLL_CHANGED);
    EXPECT_EQ(Stored("e2", "rz"), "-90.000000");

    // A 3D model value goes to its page, which notes it in the log.
    zeParameterDescriptor model(ZobOf("e2"), zeParamDefinition("mesh", ZE_PARAM_3DMODEL), 0);
    frame->Inspect(zeValueDescriptor(model, 0, 0), true);
    EXPECT_NE(dynamic_cast<ze3dModelPanel*>(frame->GetInspectorNotebook()->GetCurrentPage()),
              nullptr);
    EXPECT_NE(LogText().find("3d model inspect"), std::string::npos);
}

// ---- Timeline ruler ----------------------------------------------------------------------

class Ruler : public ::testing::Test
{
protected:
    Ruler()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "ruler", wxDefaultPosition, wxSize(300, 100));
        // On a panel, so that the frame does not stretch it.
        wxPanel* panel = new wxPanel(frame);
        ruler = new zeTimelineRuler(panel, 77, 5, 0, 10, wxPoint(0, 0), wxSize(200, 20));
        frame->Bind(wxEVT_ZE_TIMELINE_CHANGED, [this](wxCommandEvent& event)
                    { values.push_back(event.GetId() == 77 ? event.GetInt() : -1000); });
        frame->Show();
        Pump([this]() { return ruler->IsShownOnScreen(); });
        // A paused global clock holds the time that was set.
        zeStartTimer();
        zePauseTimer();
        zeSetDuration(0);
    }
    ~Ruler() override
    {
        zeStopTimer();
        frame->Destroy();
        Pump([]() { return wxTopLevelWindows.empty(); }, 10);
    }

    void Mouse(wxEventType type, int x, bool left = false, bool right = false)
    {
        wxMouseEvent event(type);
        event.SetEventObject(ruler);
        event.m_x = x;
        event.m_y = 10;
        event.m_leftDown = left;
        event.m_rightDown = right;
        ruler->GetEventHandler()->ProcessEvent(event);
    }

    std::vector<std::string> Queue()
    {
        std::vector<std::string> texts;
        while (zeAbstract::ZEDebug2->Count() > 0)
            texts.push_back(static_cast<const char*>(zeAbstract::ZEDebug2->Pop()));
        return texts;
    }

    wxFrame* frame;
    zeTimelineRuler* ruler;
    std::vector<int> values;
};

TEST_F(Ruler, MapsPixelsAndClampsItsValue)
{
    EXPECT_EQ(ruler->GetValuePixel(), 100);
    EXPECT_EQ(ruler->GetTicksPixel(3500), 140);
    EXPECT_EQ(ruler->GetLengthTicks(), 5000);
    struct Case
    {
        int x, value;
    } cases[] = {{-20, 0}, {0, 0}, {50, 2}, {150, 7}, {199, 9}, {200, 10}, {900, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(ruler->PixelToValue(c.x), c.value) << c.x;
    ruler->SetValue(25);
    EXPECT_EQ(ruler->GetValue(), 10);
    ruler->SetValue(-3);
    EXPECT_EQ(ruler->GetValue(), 0);
    EXPECT_TRUE(values.empty());

    // A bad range is told and kept; the mappings then use a range of 1.
    Prompts prompts;
    ruler->SetRange(4, 4);
    EXPECT_EQ(prompts.asked,
              (std::vector<std::string>{
                  "Message: zeTimelineRuler error : min is inferior or equal to max"}));
    EXPECT_EQ(ruler->GetMin(), 4);
    EXPECT_EQ(ruler->PixelToValue(200), 5);
    // Milliseconds per unit stay positive.
    ruler->SetTicksPerUnit(0);
    EXPECT_EQ(ruler->GetTicksPerUnit(), 500);
}

TEST_F(Ruler, MouseMovesTheValueAndSeeksTheGlobalTimer)
{
    Queue();
    Mouse(wxEVT_RIGHT_DOWN, 50, false, true);
    Mouse(wxEVT_RIGHT_UP, 50);
    EXPECT_EQ(values, (std::vector<int>{2, 2}));
    EXPECT_EQ(ruler->GetValue(), 2);

    Mouse(wxEVT_LEFT_DOWN, 150, true);
    EXPECT_EQ(zeGetTicks(), 3500u);
    Mouse(wxEVT_LEFT_UP, 150);
    EXPECT_EQ(Queue(), (std::vector<std::string>{"3500", "3500"}));
    EXPECT_EQ(ruler->GetTicks(), 3500);

    // A right drag holds the mouse, moves the value at every step and lets
    // go at the release; a left drag seeks without a log line.
    values.clear();
    Mouse(wxEVT_MOTION, 100, false, true);
    EXPECT_TRUE(ruler->IsCaptured());
    EXPECT_TRUE(ruler->HasCapture());
    Mouse(wxEVT_MOTION, 180, false, true);
    Mouse(wxEVT_RIGHT_UP, 180);
    EXPECT_FALSE(ruler->IsCaptured());
    EXPECT_FALSE(ruler->HasCapture());
    EXPECT_EQ(values, (std::vector<int>{5, 9, 9}));
    Mouse(wxEVT_MOTION, 20, true);
    EXPECT_EQ(zeGetTicks(), 500u);
    Mouse(wxEVT_MOTION, 30);
    EXPECT_FALSE(ruler->HasCapture());
    EXPECT_TRUE(Queue().empty());

    // The ruler follows the global timer by itself.
    zeSetDuration(4000);
    ASSERT_TRUE(Pump([this]() { return ruler->GetTicks() == 4000; }));
    EXPECT_EQ(ruler->GetTicksPixel(ruler->GetTicks()), 160);
}

TEST_F(Ruler, PaintsItsBarTicksAndPointers)
{
    ruler->SetTicks(3500);
    wxBitmap bitmap(200, 20, 24);
    wxMemoryDC dc(bitmap);
    ruler->Draw(dc, 200, 20);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    auto at = [&image](int x, int y)
    { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    EXPECT_EQ(at(51, 5), wxColour(170, 170, 0));    // the bar up to the value
    EXPECT_EQ(at(131, 5), wxColour(128, 128, 128)); // beyond it
    EXPECT_EQ(at(0, 10), wxColour(255, 255, 255));  // the outline
    EXPECT_EQ(at(60, 14), wxColour(255, 255, 255)); // a long tick every 10th
    EXPECT_EQ(at(62, 14), wxColour(170, 170, 0));   // short ticks end half way
    EXPECT_EQ(at(62, 5), wxColour(255, 255, 255));
    EXPECT_EQ(at(100, 17), wxColour(60, 60, 60));  // the value pointer
    EXPECT_EQ(at(140, 17), wxColour(255, 60, 60)); // the time pointer at 3500 ms
}
