/*
 * Builds a page that edits nine motion values of an object, each in a slot made of a slider and a
 * text field, with buttons that write ready-made expressions. Inspect looks up the object's values
 * and ShowSlot puts their texts into the fields. An edit goes the other way: a slider fills its
 * field, the field's text event leads to CheckSlot, and a text that builds is stored by WriteSlot.
 * A write can bring the page inspected again while it is still running, so the per-slot state
 * (m_Slots, m_ShownTexts, m_Unwritten, m_Refused) has to be up to date before SetValue is called.
 */
#include "zeObjectMotion.h"

#include <iterator>

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "zeConductorText.h"
#include "zeExpressionField.h"
#include "zeMotionSlider.h"
#include "zePagePicture.h"

// The ids are drawn at program start. The tables below hold their addresses and read the numbers
// when the controls are made or looked up, so they do not depend on when each id was drawn.
const long zeObjectMotion::ID_PANELTRANSLATE = wxNewId();
const long zeObjectMotion::ID_PANEL5 = wxNewId();
const long zeObjectMotion::ID_STATICBITMAP1 = wxNewId();
const long zeObjectMotion::ID_SLIDERTX = wxNewId();
const long zeObjectMotion::ID_SLIDERTY = wxNewId();
const long zeObjectMotion::ID_SLIDERTZ = wxNewId();
const long zeObjectMotion::ID_TEXTCTRLTX = wxNewId();
const long zeObjectMotion::ID_TEXTCTRLTY = wxNewId();
const long zeObjectMotion::ID_TEXTCTRLTZ = wxNewId();
const long zeObjectMotion::ID_PANEL6 = wxNewId();
const long zeObjectMotion::ID_PANEL1 = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONPOSCIRCULAR = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONPOSHOR = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONPOSVERT = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTON8 = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONPOSRAND = wxNewId();
const long zeObjectMotion::ID_PANEL4 = wxNewId();
const long zeObjectMotion::ID_STATICBITMAP3 = wxNewId();
const long zeObjectMotion::ID_SLIDERSX = wxNewId();
const long zeObjectMotion::ID_SLIDERSY = wxNewId();
const long zeObjectMotion::ID_SLIDERSZ = wxNewId();
const long zeObjectMotion::ID_TEXTCTRLSX = wxNewId();
const long zeObjectMotion::ID_TEXTCTRLSY = wxNewId();
const long zeObjectMotion::ID_TEXTCTRLSZ = wxNewId();
const long zeObjectMotion::ID_PANEL9 = wxNewId();
const long zeObjectMotion::ID_PANEL10 = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONSCACIRCULAR = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONSCAHOR = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONSCAVER = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONSCADIAG = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONSCARAND = wxNewId();
const long zeObjectMotion::ID_PANEL7 = wxNewId();
const long zeObjectMotion::ID_STATICBITMAP5 = wxNewId();
const long zeObjectMotion::ID_SLIDERRX = wxNewId();
const long zeObjectMotion::ID_SLIDERRY = wxNewId();
const long zeObjectMotion::ID_SLIDERRZ = wxNewId();
const long zeObjectMotion::ID_TEXTCTRLRX = wxNewId();
const long zeObjectMotion::ID_TEXTCTRLRY = wxNewId();
const long zeObjectMotion::ID_TEXTCTRLRZ = wxNewId();
const long zeObjectMotion::ID_PANELPOSITION = wxNewId();
const long zeObjectMotion::ID_PANEL2 = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONROTCIRCULAR = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONROTHOR = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONROTVER = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONROTDIAG = wxNewId();
const long zeObjectMotion::ID_BITMAPBUTTONROTRAND = wxNewId();

// The table is empty because the constructor connects the handlers with Bind.
wxBEGIN_EVENT_TABLE(zeObjectMotion, zeScrolledPage) wxEND_EVENT_TABLE()

    namespace
{
    // What a slider writes: its position divided by the slot's divisor.
    struct SlotControls
    {
        const long* slider;
        const char* sliderName;
        const long* text;
        const char* textName;
        // Top of the row inside the page's panel; the slider always starts at x 48 and the field
        // at 112.
        int y;
        // The slider runs from -range to range.
        int range;
        // A double, so that the division keeps its fraction: 1000 over 1000.0 gives -1 to 1 in
        // steps of 0.001, 100 over 10.0 gives -10 to 10 in steps of 0.1, and 180 over 1.0 whole
        // numbers from -180 to 180.
        double divisor;
    };

    // The row number is the slot number used throughout the page. Inspect gets the same number by
    // subtracting ZE_PARAM_TRANSLATEX from a parameter's type, so these rows, kSlotNames and the
    // parameter types must keep one order: translate, scale, rotate, each X, Y, Z. The three
    // blocks start 124 pixels apart, at 8, 132 and 256.
    const SlotControls kSlots[zeObjectMotion::SLOT_COUNT] = {
        {&zeObjectMotion::ID_SLIDERTX, "ID_SLIDERTX", &zeObjectMotion::ID_TEXTCTRLTX,
         "ID_TEXTCTRLTX", 8, 1000, 1000.0},
        {&zeObjectMotion::ID_SLIDERTY, "ID_SLIDERTY", &zeObjectMotion::ID_TEXTCTRLTY,
         "ID_TEXTCTRLTY", 24, 1000, 1000.0},
        {&zeObjectMotion::ID_SLIDERTZ, "ID_SLIDERTZ", &zeObjectMotion::ID_TEXTCTRLTZ,
         "ID_TEXTCTRLTZ", 40, 1000, 1000.0},
        {&zeObjectMotion::ID_SLIDERSX, "ID_SLIDERSX", &zeObjectMotion::ID_TEXTCTRLSX,
         "ID_TEXTCTRLSX", 132, 100, 10.0},
        {&zeObjectMotion::ID_SLIDERSY, "ID_SLIDERSY", &zeObjectMotion::ID_TEXTCTRLSY,
         "ID_TEXTCTRLSY", 148, 100, 10.0},
        {&zeObjectMotion::ID_SLIDERSZ, "ID_SLIDERSZ", &zeObjectMotion::ID_TEXTCTRLSZ,
         "ID_TEXTCTRLSZ", 164, 100, 10.0},
        {&zeObjectMotion::ID_SLIDERRX, "ID_SLIDERRX", &zeObjectMotion::ID_TEXTCTRLRX,
         "ID_TEXTCTRLRX", 256, 180, 1.0},
        {&zeObjectMotion::ID_SLIDERRY, "ID_SLIDERRY", &zeObjectMotion::ID_TEXTCTRLRY,
         "ID_TEXTCTRLRY", 272, 180, 1.0},
        {&zeObjectMotion::ID_SLIDERRZ, "ID_SLIDERRZ", &zeObjectMotion::ID_TEXTCTRLRZ,
         "ID_TEXTCTRLRZ", 288, 180, 1.0},
    };

    // A panel of the page: id, name, place, size and whether it is a white one.
    struct PanelPlace
    {
        const long* id;
        const char* name;
        int x, y, w, h;
        bool white;
    };

    // Three panels for each block: the icon's frame, a white one, and the one that holds the
    // buttons. kIcons and kButtons refer to them by index (0, 3, 6 and 2, 5, 8), so a row inserted
    // or moved here needs those numbers changed too.
    const PanelPlace kPanels[9] = {
        {&zeObjectMotion::ID_PANEL5, "ID_PANEL5", 8, 8, 44, 44, false},
        {&zeObjectMotion::ID_PANEL6, "ID_PANEL6", 8, 56, 104, 64, true},
        {&zeObjectMotion::ID_PANEL1, "ID_PANEL1", 112, 56, 144, 64, false},
        {&zeObjectMotion::ID_PANEL4, "ID_PANEL4", 8, 132, 44, 44, false},
        {&zeObjectMotion::ID_PANEL9, "ID_PANEL9", 8, 180, 104, 64, true},
        {&zeObjectMotion::ID_PANEL10, "ID_PANEL10", 112, 180, 144, 64, false},
        {&zeObjectMotion::ID_PANEL7, "ID_PANEL7", 8, 256, 44, 44, false},
        {&zeObjectMotion::ID_PANELPOSITION, "ID_PANELPOSITION", 8, 304, 104, 64, true},
        {&zeObjectMotion::ID_PANEL2, "ID_PANEL2", 112, 304, 144, 64, false},
    };

    // The three block icons: the panel (index in kPanels) that frames each.
    struct IconPlace
    {
        const long* id;
        const char* name;
        int panel;
        const char* file;
    };

    const IconPlace kIcons[3] = {
        {&zeObjectMotion::ID_STATICBITMAP1, "ID_STATICBITMAP1", 0,
         "../../data/icons/translate.png"},
        {&zeObjectMotion::ID_STATICBITMAP3, "ID_STATICBITMAP3", 3, "../../data/icons/scale.png"},
        {&zeObjectMotion::ID_STATICBITMAP5, "ID_STATICBITMAP5", 6, "../../data/icons/rotate.png"},
    };

    // The preset buttons in creation order: translation, rotation, scale, each
    // circular, horizontal, vertical, diagonal, random.
    struct ButtonPlace
    {
        const long* id;
        const char* name;
        // Index in kPanels of the panel that becomes the button's parent; x and y count from that
        // panel's corner. Four buttons of 32 pixels fill a row and the fifth starts the next one
        // at y 32.
        int panel;
        int x, y;
        const char* file;
    };

    const char* const kCircular = "../../data/icons/motioncircular.png";
    const char* const kHorizontal = "../../data/icons/motionhorizontal.png";
    const char* const kVertical = "../../data/icons/motionvertical.png";
    const char* const kDiagonal = "../../data/icons/motiondiagonal.png";
    const char* const kRandom = "../../data/icons/motionrandom.png";

    // Rotation comes before scale here, unlike in kSlots. That does no harm, since the handlers
    // are bound by id and not by a row's place in this table.
    const ButtonPlace kButtons[15] = {
        {&zeObjectMotion::ID_BITMAPBUTTONPOSCIRCULAR, "ID_BITMAPBUTTONPOSCIRCULAR", 2, 0, 0,
         kCircular},
        {&zeObjectMotion::ID_BITMAPBUTTONPOSHOR, "ID_BITMAPBUTTONPOSHOR", 2, 32, 0, kHorizontal},
        {&zeObjectMotion::ID_BITMAPBUTTONPOSVERT, "ID_BITMAPBUTTONPOSVERT", 2, 64, 0, kVertical},
        {&zeObjectMotion::ID_BITMAPBUTTON8, "ID_BITMAPBUTTON8", 2, 96, 0, kDiagonal},
        {&zeObjectMotion::ID_BITMAPBUTTONPOSRAND, "ID_BITMAPBUTTONPOSRAND", 2, 0, 32, kRandom},
        {&zeObjectMotion::ID_BITMAPBUTTONROTCIRCULAR, "ID_BITMAPBUTTONROTCIRCULAR", 8, 0, 0,
         kCircular},
        {&zeObjectMotion::ID_BITMAPBUTTONROTHOR, "ID_BITMAPBUTTONROTHOR", 8, 32, 0, kHorizontal},
        {&zeObjectMotion::ID_BITMAPBUTTONROTVER, "ID_BITMAPBUTTONROTVER", 8, 64, 0, kVertical},
        {&zeObjectMotion::ID_BITMAPBUTTONROTDIAG, "ID_BITMAPBUTTONROTDIAG", 8, 96, 0, kDiagonal},
        {&zeObjectMotion::ID_BITMAPBUTTONROTRAND, "ID_BITMAPBUTTONROTRAND", 8, 0, 32, kRandom},
        {&zeObjectMotion::ID_BITMAPBUTTONSCACIRCULAR, "ID_BITMAPBUTTONSCACIRCULAR", 5, 0, 0,
         kCircular},
        {&zeObjectMotion::ID_BITMAPBUTTONSCAHOR, "ID_BITMAPBUTTONSCAHOR", 5, 32, 0, kHorizontal},
        {&zeObjectMotion::ID_BITMAPBUTTONSCAVER, "ID_BITMAPBUTTONSCAVER", 5, 64, 0, kVertical},
        {&zeObjectMotion::ID_BITMAPBUTTONSCADIAG, "ID_BITMAPBUTTONSCADIAG", 5, 96, 0, kDiagonal},
        {&zeObjectMotion::ID_BITMAPBUTTONSCARAND, "ID_BITMAPBUTTONSCARAND", 5, 0, 32, kRandom},
    };

    // The pieces of expressions in t that the presets write.
    const char* const kPosCos = "+0.2*cos(t)";
    // The position pieces begin with an operator because ApplyPreset appends them to what the
    // field holds: "0.5" becomes "0.5+0.2*sin(t)".
    const char* const kPosSin = "+0.2*sin(t)";
    // Has no leading operator: it replaces the field's text instead of extending it.
    const char* const kPosZero = "0.0";
    // Appended as a factor, so the motion follows the size of the present value: "45" becomes
    // "45*(0.5+0.25*cos(t))", which swings between 11.25 and 33.75.
    const char* const kFactorCos = "*(0.5+0.25*cos(t))";
    const char* const kFactorSin = "*(0.5+0.25*sin(t))";
    const char* const kFactorTan = "*(0.5+0.25*tan(t))";

    // The slots as the status line names them.
    const char* const kSlotNames[zeObjectMotion::SLOT_COUNT] = {
        "Translate X", "Translate Y", "Translate Z", "Scale X", "Scale Y",
        "Scale Z",     "Rotate X",    "Rotate Y",    "Rotate Z"};
    // The status line under the last block of presets: two lines.
    constexpr int kStatusTop = 372;
    constexpr int kStatusHeight = 30;
} // namespace

// The id, position and size passed in are not used; the page is created with its own. Controls are
// made first and disabled, and the handlers are bound last, so nothing that happens during
// creation reaches them.
zeObjectMotion::zeObjectMotion(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxSize(240, 298), wxTAB_TRAVERSAL, "wxID_ANY");
    zeInitScrolledPage(this);
    SetBackgroundColour(wxColour(0, 0, 0));
    wxFlexGridSizer* sizer = new wxFlexGridSizer(0, 3, 0, 0);
    // Wide and tall enough for its controls: the fields and the preset panels
    // end 256 pixels from its left side, the last panel at 368, the status
    // line under it at 402.
    m_pPanelTranslate = new wxPanel(
        this, ID_PANELTRANSLATE, wxDefaultPosition, wxSize(264, kStatusTop + kStatusHeight + 4),
        wxCLIP_CHILDREN | wxNO_BORDER | wxTAB_TRAVERSAL, "ID_PANELTRANSLATE");
    m_pPanelTranslate->SetForegroundColour(wxColour(255, 255, 255));
    m_pPanelTranslate->SetBackgroundColour(wxColour(0, 0, 0));

    // The panels have to exist before the icons and buttons, which take them as parents by index.
    for (int i = 0; i < 9; i++)
    {
        const PanelPlace& p = kPanels[i];
        m_pPanels[i] = new wxPanel(m_pPanelTranslate, *p.id, wxPoint(p.x, p.y), wxSize(p.w, p.h),
                                   wxTAB_TRAVERSAL, p.name);
        if (p.white)
            m_pPanels[i]->SetBackgroundColour(wxColour(255, 255, 255));
    }
    for (int i = 0; i < 3; i++)
        m_pIcons[i] = new wxStaticBitmap(m_pPanels[kIcons[i].panel], *kIcons[i].id,
                                         zeLoadPagePicture(kIcons[i].file), wxPoint(0, 0),
                                         wxDefaultSize, wxSIMPLE_BORDER, kIcons[i].name);
    for (int i = 0; i < SLOT_COUNT; i++)
    {
        const SlotControls& s = kSlots[i];
        // The slider ends at 48 + 64 = 112, where the field begins, and its height of 16 equals
        // the distance between two rows. It starts at 0, the middle of its range.
        m_pSliders[i] = new zeMotionSlider(m_pPanelTranslate, *s.slider, 0, -s.range, s.range,
                                           wxPoint(48, s.y), wxSize(64, 16), s.sliderName);
        m_pTexts[i] = new wxTextCtrl(m_pPanelTranslate, *s.text, wxEmptyString, wxPoint(112, s.y),
                                     wxSize(144, 14), wxSIMPLE_BORDER | wxTE_PROCESS_ENTER,
                                     wxDefaultValidator, s.textName);
        // Nothing to edit until an object is inspected.
        m_pSliders[i]->Disable();
        m_pTexts[i]->Disable();
    }
    for (int i = 0; i < 15; i++)
    {
        const ButtonPlace& b = kButtons[i];
        m_pButtons[i] = new wxBitmapButton(
            m_pPanels[b.panel], *b.id, zeLoadPagePicture(b.file), wxPoint(b.x, b.y), wxSize(32, 32),
            wxBU_AUTODRAW | wxBORDER_NONE, wxDefaultValidator, b.name);
        m_pButtons[i]->SetDefault();
    }
    m_pStatus = zeNewExpressionStatus(m_pPanelTranslate, wxPoint(8, kStatusTop),
                                      wxSize(248, kStatusHeight), "ID_STATUS");
    sizer->Add(m_pPanelTranslate, 1, wxALL | wxEXPAND, 5);
    SetSizer(sizer);
    Layout();

    // The controls sit in panels below the page, but scroll, text and button events are command
    // events and travel up to their ancestors, so the page can bind them here by id. Both scroll
    // events go to one handler, so a slot follows the drag as well as its end.
    for (int i = 0; i < SLOT_COUNT; i++)
    {
        Bind(wxEVT_SCROLL_THUMBTRACK, &zeObjectMotion::OnSliderScroll, this, *kSlots[i].slider);
        Bind(wxEVT_SCROLL_CHANGED, &zeObjectMotion::OnSliderScroll, this, *kSlots[i].slider);
        Bind(wxEVT_TEXT, &zeObjectMotion::OnTextChanged, this, *kSlots[i].text);
        Bind(wxEVT_TEXT_ENTER, &zeObjectMotion::OnTextEnter, this, *kSlots[i].text);
    }
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonPosCircularClick, this,
         ID_BITMAPBUTTONPOSCIRCULAR);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonPosHorClick, this, ID_BITMAPBUTTONPOSHOR);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonPosVertClick, this, ID_BITMAPBUTTONPOSVERT);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonPosDiagClick, this, ID_BITMAPBUTTON8);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonRotCircularClick, this,
         ID_BITMAPBUTTONROTCIRCULAR);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonRotHorClick, this, ID_BITMAPBUTTONROTHOR);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonRotVerClick, this, ID_BITMAPBUTTONROTVER);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonRotDiagClick, this, ID_BITMAPBUTTONROTDIAG);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonScaCircularClick, this,
         ID_BITMAPBUTTONSCACIRCULAR);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonScaHorClick, this, ID_BITMAPBUTTONSCAHOR);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonScaVerClick, this, ID_BITMAPBUTTONSCAVER);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonScaDiagClick, this, ID_BITMAPBUTTONSCADIAG);
    // The three random buttons share one handler.
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonRandClick, this, ID_BITMAPBUTTONPOSRAND);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonRandClick, this, ID_BITMAPBUTTONROTRAND);
    Bind(wxEVT_BUTTON, &zeObjectMotion::OnBitmapButtonRandClick, this, ID_BITMAPBUTTONSCARAND);
}

zeObjectMotion::~zeObjectMotion() = default;

// The slider and the field of a row give the same slot: ID_SLIDERSY and ID_TEXTCTRLSY both give 4.
// Any other id gives -1, which the handlers must test before using it as an index.
int zeObjectMotion::SlotOfControl(int id) const
{
    for (int i = 0; i < SLOT_COUNT; i++)
        if (id == *kSlots[i].slider || id == *kSlots[i].text)
            return i;
    return -1;
}

// Whatever value is passed in, just its object matters: the page goes through all parameters of
// that object and picks out the nine motion types. Results are gathered in found first and shown
// afterwards, so each slot is shown once even when several parameters have the same type.
void zeObjectMotion::Inspect(zeValueDescriptor value)
{
    m_Zob = value.m_ParameterDescriptor.m_ZobDescriptor;
    zeParameterDescriptors parameters = GetParameterDescriptors(m_Zob);
    // The last parameter of a type in the object's order wins; a slot the
    // object lacks is cleared, so no edit can reach an earlier object.
    zeValueDescriptor found[SLOT_COUNT];
    for (int i = 0; i < static_cast<int>(parameters.Count()); i++)
    {
        const zeParameterDescriptor& parameter = parameters[i];
        const int type = parameter.m_ParamDefinition.GetType();
        // Guards the index below: the types from ZE_PARAM_TRANSLATEX to ZE_PARAM_ROTATEZ map to
        // slots from 0 on, and found has room for SLOT_COUNT of them.
        if (type < ZE_PARAM_TRANSLATEX || type > ZE_PARAM_ROTATEZ)
            continue;
        // Names the wanted value by parameter, index and value index; the slot receives what
        // GetValue returns for it.
        zeValueDescriptor asked(parameter, parameter.m_ParamDefinition.GetIndex(),
                                parameter.m_ValueIndex);
        found[type - ZE_PARAM_TRANSLATEX] = GetValue(asked);
    }
    for (int i = 0; i < SLOT_COUNT; i++)
        ShowSlot(i, found[i]);
}

// Leaves the page without an object by showing a default descriptor in each slot, the same thing
// Inspect does for a slot the object lacks.
void zeObjectMotion::Forget()
{
    m_Zob = zeZobDescriptor();
    for (int i = 0; i < SLOT_COUNT; i++)
        ShowSlot(i, zeValueDescriptor());
}

// Binds a slot to a value and brings its controls in line. An unbound slot gets an empty text,
// loses its mark and is disabled. The slider is enabled or disabled but not moved, so its position
// does not tell the stored value.
void zeObjectMotion::ShowSlot(int slot, const zeValueDescriptor& value)
{
    const bool bound = value.m_ParameterDescriptor.m_ParamDefinition.IsValid();
    // Has to be worked out before the next line replaces the old descriptor it compares with.
    const bool same = bound && zeSameValue(m_Slots[slot], value);
    m_Slots[slot] = value;
    const wxString text = bound ? zeToWx(value.m_Value.GetSubValue(0).Text()) : wxString();
    // Only a changed text is set, so that a field being typed into keeps its
    // caret when the stored value comes back. A text not written yet stays
    // while the slot's own text is what the field showed (another slot was
    // written); otherwise the stored text replaces it.
    const bool kept = same && m_Unwritten[slot] && text == m_ShownTexts[slot];
    // Example: the stored text is "1" and the user has typed "1+", which does not build. If a
    // write to another slot brings the page back with "1" still stored, "1+" stays. If "2" is
    // stored by then, it replaces the "1+".
    if (m_pTexts[slot]->GetValue() != text && !kept)
    {
        // ChangeValue sends no text event; SetValue would send the stored text through
        // OnTextChanged and write it straight back.
        m_pTexts[slot]->ChangeValue(text);
        // The mark belonged to the text just replaced.
        ClearSlotMark(slot);
    }
    // Remembered even when the field was left alone, because the next call compares the stored
    // text with it.
    m_ShownTexts[slot] = text;
    // The branch above is skipped when the field is already empty, so an unbound slot has to drop
    // an old mark here.
    if (!bound)
        ClearSlotMark(slot);
    m_pTexts[slot]->Enable(bound);
    m_pSliders[slot]->Enable(bound);
}

// Stores the field's text as it stands, without checking it; OnTextChanged, OnTextEnter and
// ApplyPreset decide when that is right.
void zeObjectMotion::WriteSlot(int slot)
{
    // A reference, so the slot's own descriptor already holds the new text when SetValue is
    // called.
    zeValueDescriptor& target = m_Slots[slot];
    // A slot without a value has nothing to write into.
    if (target.m_Value.GetSubValueCount() == 0)
        return;
    // Cleared before SetValue, since the page may be inspected again inside that call and ShowSlot
    // reads the flag.
    m_Unwritten[slot] = false;
    // Changes the first sub-value; the others go back as they were read.
    target.m_Value.GetSubValue(0).SetText(zeFromWx(m_pTexts[slot]->GetValue()));
    SetValue(target);
}

// The slider does not write the value itself. It fills the field and leaves the checking and
// storing to OnTextChanged, so sliding replaces a whole expression with a plain number.
void zeObjectMotion::OnSliderScroll(wxScrollEvent& event)
{
    const int slot = SlotOfControl(event.GetId());
    // A slot the object lacks takes no number.
    if (slot < 0 || !m_pTexts[slot]->IsEnabled())
        return;
    // A position of 250 on a translate slider gives 0.25, and 25 on a scale slider gives 2.5.
    const double number = m_pSliders[slot]->GetValue() / kSlots[slot].divisor;
    // SetValue is needed here because it sends the text event that stores the number; with
    // ChangeValue the field would change and the object would not.
    m_pTexts[slot]->SetValue(zeToWx(FloatToStr(number)));
}

// Marks the field and refreshes the status line, but writes nothing. The result and the mark have
// different sources: the result says whether the text builds, the mark depends on the message. A
// text that fails without a message is therefore held back but not shown as wrong.
bool zeObjectMotion::CheckSlot(int slot)
{
    wxString message;
    const bool builds = zeExpressionBuilds(m_pTexts[slot]->GetValue(), &message);
    // An empty field is being typed into: neither red nor told.
    m_Refused[slot] = message.empty()
                          ? wxString()
                          : wxGetTranslation(kSlotNames[slot]) + wxString(": ") + message;
    zeMarkExpressionField(m_pTexts[slot], !m_Refused[slot].empty(), message);
    ShowStatus();
    return builds;
}

// Drops both the refusal and the unwritten flag, for a field whose text was replaced or whose slot
// is unbound. The status line is refreshed because it may have shown this slot's refusal.
void zeObjectMotion::ClearSlotMark(int slot)
{
    m_Refused[slot].clear();
    m_Unwritten[slot] = false;
    zeMarkExpressionField(m_pTexts[slot], false);
    ShowStatus();
}

// Passes the refusals of all slots, so that once one is cleared the line can show another that
// still stands.
void zeObjectMotion::ShowStatus()
{
    zeShowFirstRefusal(m_pStatus, m_Refused, std::size(m_Refused));
}

void zeObjectMotion::OnTextChanged(wxCommandEvent& event)
{
    // Written as typed only once it builds: the half-typed texts between
    // would each be refused, and logged, by the object.
    const int slot = SlotOfControl(event.GetId());
    if (slot < 0)
        return;
    // From "0.5", typing "+" gives a text that does not build: the object keeps "0.5" and the flag
    // lets ShowSlot leave the field alone. Typing "t" completes "0.5+t", which is written and
    // clears the flag.
    if (CheckSlot(slot))
        WriteSlot(slot);
    else
        m_Unwritten[slot] = true;
}

void zeObjectMotion::OnTextEnter(wxCommandEvent& event)
{
    // Enter writes a text that does not build as it stands (one that does
    // went with its last keystroke): the object refuses it and the log says
    // why.
    const int slot = SlotOfControl(event.GetId());
    // CheckSlot comes first and renews the mark; a text that builds is not written a second time.
    if (slot >= 0 && !CheckSlot(slot))
        WriteSlot(slot);
}

// Applies one to three changes, each either appended to its field's text or put in its place. It
// works in two passes, first making the texts and then writing them.
void zeObjectMotion::ApplyPreset(const PresetChange* changes, int count)
{
    // Every new text comes from the fields as they are now: a write may bring
    // the page inspected again before the next change is made.
    wxString texts[3];
    // The arrays hold three texts, so changes beyond the third would be left out.
    for (int k = 0; k < count && k < 3; k++)
    {
        const wxString piece = wxGetTranslation(changes[k].text);
        texts[k] = changes[k].append ? m_pTexts[changes[k].slot]->GetValue() + piece : piece;
    }
    for (int k = 0; k < count && k < 3; k++)
    {
        // A slot the object lacks stays empty. The button's text is
        // written as it is made, as Enter writes one: the object tells when
        // it refuses it.
        const int slot = changes[k].slot;
        // Asked just before each write and not in the first pass, because an earlier write may
        // have changed which slots are bound.
        if (!m_pTexts[slot]->IsEnabled())
            continue;
        // Sends no event, so OnTextChanged does not run and the text is written once, by WriteSlot
        // below.
        m_pTexts[slot]->ChangeValue(texts[k]);
        // Called for the mark and the status line; its result is ignored because the text is
        // written either way.
        CheckSlot(slot);
        WriteSlot(slot);
    }
}

// Cosine on X and sine on Y trace a circle of radius 0.2 around the present position: "0.5" and
// "0.5" become "0.5+0.2*cos(t)" and "0.5+0.2*sin(t)". Pressing the button again appends the pieces
// again, which doubles the radius to 0.4.
void zeObjectMotion::OnBitmapButtonPosCircularClick(wxCommandEvent&)
{
    const PresetChange changes[] = {{TRANSLATE_X, true, kPosCos}, {TRANSLATE_Y, true, kPosSin}};
    ApplyPreset(changes, 2);
}

// X swings around its present value while Y is replaced by "0.0", so what Y held before is lost.
void zeObjectMotion::OnBitmapButtonPosHorClick(wxCommandEvent&)
{
    const PresetChange changes[] = {{TRANSLATE_X, true, kPosCos}, {TRANSLATE_Y, false, kPosZero}};
    ApplyPreset(changes, 2);
}

// The mirror of the horizontal button: X is replaced by "0.0" and Y swings.
void zeObjectMotion::OnBitmapButtonPosVertClick(wxCommandEvent&)
{
    const PresetChange changes[] = {{TRANSLATE_X, false, kPosZero}, {TRANSLATE_Y, true, kPosSin}};
    ApplyPreset(changes, 2);
}

// Both axes get the cosine, so they move by equal amounts at the same time, along a slanted line.
// A sine on one of them would make it a circle.
void zeObjectMotion::OnBitmapButtonPosDiagClick(wxCommandEvent&)
{
    const PresetChange changes[] = {{TRANSLATE_X, true, kPosCos}, {TRANSLATE_Y, true, kPosCos}};
    ApplyPreset(changes, 2);
}

// The one preset that changes three slots, as many as ApplyPreset takes. Each axis is multiplied
// by its own function of t.
void zeObjectMotion::OnBitmapButtonRotCircularClick(wxCommandEvent&)
{
    const PresetChange changes[] = {
        {ROTATE_X, true, kFactorCos}, {ROTATE_Y, true, kFactorSin}, {ROTATE_Z, true, kFactorTan}};
    ApplyPreset(changes, 3);
}

// The horizontal, vertical and diagonal buttons of the rotation and scale
// panels swing their own panel's X and Y values: X alone, Y alone, or both
// in step.
void zeObjectMotion::OnBitmapButtonRotHorClick(wxCommandEvent&)
{
    // Y and Z keep their texts, unlike the horizontal position button, which sets the other axis
    // to "0.0".
    const PresetChange changes[] = {{ROTATE_X, true, kFactorCos}};
    ApplyPreset(changes, 1);
}

void zeObjectMotion::OnBitmapButtonRotVerClick(wxCommandEvent&)
{
    const PresetChange changes[] = {{ROTATE_Y, true, kFactorSin}};
    ApplyPreset(changes, 1);
}

void zeObjectMotion::OnBitmapButtonRotDiagClick(wxCommandEvent&)
{
    const PresetChange changes[] = {{ROTATE_X, true, kFactorCos}, {ROTATE_Y, true, kFactorCos}};
    ApplyPreset(changes, 2);
}

// X and Y are a quarter period apart: when the factor of X is at its largest, 0.75, that of Y is
// at its middle, 0.5. Z is left alone.
void zeObjectMotion::OnBitmapButtonScaCircularClick(wxCommandEvent&)
{
    const PresetChange changes[] = {{SCALE_X, true, kFactorCos}, {SCALE_Y, true, kFactorSin}};
    ApplyPreset(changes, 2);
}

void zeObjectMotion::OnBitmapButtonScaHorClick(wxCommandEvent&)
{
    const PresetChange changes[] = {{SCALE_X, true, kFactorCos}};
    ApplyPreset(changes, 1);
}

void zeObjectMotion::OnBitmapButtonScaVerClick(wxCommandEvent&)
{
    const PresetChange changes[] = {{SCALE_Y, true, kFactorSin}};
    ApplyPreset(changes, 1);
}

// The same factor on both axes keeps their proportion: scales 2 and 4 are 1.5 and 3 at t = 0.
void zeObjectMotion::OnBitmapButtonScaDiagClick(wxCommandEvent&)
{
    const PresetChange changes[] = {{SCALE_X, true, kFactorCos}, {SCALE_Y, true, kFactorCos}};
    ApplyPreset(changes, 2);
}

// A random motion has no expression yet: the buttons change nothing.
void zeObjectMotion::OnBitmapButtonRandClick(wxCommandEvent&) {}
