#include "zeColorMotion.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <wx/bmpbuttn.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "wxZeColourLevelCtrl.h"
#include "wxZeColourPanel.h"
#include "zeConductorText.h"
#include "zeExpressionField.h"
#include "zePagePicture.h"

const long zeColorMotion::ID_SLIDERVALUE = wxNewId();
const long zeColorMotion::ID_SLIDERSATURATION = wxNewId();
const long zeColorMotion::ID_SLIDERHUE = wxNewId();
const long zeColorMotion::ID_SLIDERRED = wxNewId();
const long zeColorMotion::ID_SLIDERGREEN = wxNewId();
const long zeColorMotion::ID_SLIDERBLUE = wxNewId();
const long zeColorMotion::ID_SLIDERALPHA = wxNewId();
const long zeColorMotion::ID_BITMAPBUTTONPICKCOLOR = wxNewId();
const long zeColorMotion::ID_PANELCOLOR = wxNewId();
const long zeColorMotion::ID_TEXTCTRLRED = wxNewId();
const long zeColorMotion::ID_TEXTCTRLGREEN = wxNewId();
const long zeColorMotion::ID_TEXTCTRLBLUE = wxNewId();
const long zeColorMotion::ID_TEXTHTMLCOLOURCTRL = wxNewId();
const long zeColorMotion::ID_TEXTCTRLALPHA = wxNewId();
const long zeColorMotion::ID_COMBOBOXCOLORPRESETS = wxNewId();
const long zeColorMotion::ID_STATICTEXT3 = wxNewId();
const long zeColorMotion::ID_STATICTEXT4 = wxNewId();
const long zeColorMotion::ID_STATICTEXT5 = wxNewId();
const long zeColorMotion::ID_STATICTEXT6 = wxNewId();
const long zeColorMotion::ID_STATICTEXT7 = wxNewId();
const long zeColorMotion::ID_STATICTEXT9 = wxNewId();
const long zeColorMotion::ID_STATICTEXT10 = wxNewId();
const long zeColorMotion::ID_STATICTEXT8 = wxNewId();
const long zeColorMotion::ID_STATICTEXT2 = wxNewId();
const long zeColorMotion::ID_STATICTEXT1 = wxNewId();
const long zeColorMotion::ID_PANEL2 = wxNewId();

// The blanks belong to the texts: they are written as they stand.
const zeColorMotion::Preset zeColorMotion::PRESETS[PRESET_COUNT] = {
    {"Random colors", " 0.5 + 0.5*cos(4*t+pi/2) ", " 0.5 + 0.5*sin(4*t+pi/3) ",
     " 0.5 + 0.5*sin(4*t+3*pi)*cos(t) "},
    {"Cyclic conic", " 0.5 + 0.5*cos(4*t+pi/4) ", " 0.5 + 0.5*sin(3*t+pi/3) ",
     " 0.5 + 0.5*sin(4*t+3*pi)*cos(t) "},
    {"Cyclic cubic", " 0.5 + 0.5*cos(4*t+pi/2) ", " 0.5 + 0.5*sin(2*t+pi/3) ",
     " 0.5 + 0.5*sin(2*t+3*pi)*cos(t) "},
    {"Cyclic Grayscale", " 0.5 + 0.5*cos(4*t) ", " 0.5 + 0.5*cos(4*t) ", " 0.5 + 0.5*cos(4*t) "},
    {"Cyclic Red", "0.5 + 0.5*cos(4*t) ", "0.5", "0.5"},
    {"Cyclic Green", "0.5", "0.5 + 0.5*cos(4*t) ", "0.5"},
    {"Cyclic Blue", "0.5", "0.5", " 0.5 + 0.5*cos(4*t) "},
    {"Cyclic Yellow", " 0.5 + 0.5*cos(4*t) ", " 0.5 + 0.5*cos(4*t) ", "0.5 "},
    {"Cyclic Cyan", " 0.5", " 0.5 + 0.5*cos(4*t) ", " 0.5 + 0.5*cos(4*t) "},
    {"Cyclic Magenta", "0.5 + 0.5*cos(4*t)", "0.5", "0.5 + 0.5*cos(4*t)"},
};

wxBEGIN_EVENT_TABLE(zeColorMotion, zeScrolledPage) EVT_MOUSE_EVENTS(zeColorMotion::OnMouseEvent)
    wxEND_EVENT_TABLE()

        namespace
{
    // The channel fields' left side, their width where the page leaves room
    // and the least they give up to; the inner panel's height and border.
    constexpr int kFieldsLeft = 160;
    constexpr int kFieldsWidth = 184;
    constexpr int kFieldsMinWidth = 96;
    constexpr int kInnerHeight = 240;
    constexpr int kInnerBorder = 5;
    // The status line under the pick button, two lines of a small font.
    constexpr int kStatusTop = 206;
    constexpr int kStatusHeight = 30;
    // The channels as the status line names them.
    const char* const kChannelNames[4] = {"Red", "Green", "Blue", "Alpha"};

    wxStaticText* Label(wxWindow * parent, long id, const char* text, int x, int y,
                        const char* name)
    {
        wxStaticText* label = new wxStaticText(parent, id, wxGetTranslation(text), wxPoint(x, y),
                                               wxDefaultSize, 0, name);
        label->SetForegroundColour(wxColour(255, 255, 255));
        return label;
    }

    wxZeColourLevelCtrl* Level(wxWindow * parent, long id, int y, const char* name)
    {
        return new wxZeColourLevelCtrl(parent, id, 0, 0, 255, wxPoint(56, y), wxSize(96, 16), 0,
                                       wxDefaultValidator, name);
    }

    wxTextCtrl* Field(wxWindow * parent, long id, int x, int y, int width, long style,
                      const char* name)
    {
        return new wxTextCtrl(parent, id, wxEmptyString, wxPoint(x, y), wxSize(width, 16), style,
                              wxDefaultValidator, name);
    }

    // A fraction as a channel byte: truncated, and held to 0 ... 255 so that an
    // expression a little out of range shows as the nearest end.
    unsigned char Channel(double fraction)
    {
        if (!std::isfinite(fraction))
            return 0;
        return static_cast<unsigned char>(std::min(255.0, std::max(0.0, fraction * 255.0)));
    }

    // An HTML colour: # and six hexadecimal digits, or what the toolkit reads
    // besides ("rgb(255, 128, 0)", a colour name), always opaque. The toolkit
    // also reads #RGB and #RGBA, which a user typing #FF8000 passes through
    // (#FF8 and #FF80, the latter transparent): those are not taken.
    bool ReadHtmlColour(const wxString& text, wxColour* colour)
    {
        if (text.StartsWith("#"))
        {
            if (text.length() != 7)
                return false;
            for (size_t i = 1; i < text.length(); i++)
                if (!wxIsxdigit(text[i]))
                    return false;
        }
        wxColour read;
        if (!read.Set(text))
            return false;
        *colour = wxColour(read.Red(), read.Green(), read.Blue(), wxALPHA_OPAQUE);
        return true;
    }
} // namespace

zeColorMotion::zeColorMotion(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
{
    wxInitAllImageHandlers();
    Create(parent, wxID_ANY, wxDefaultPosition, wxSize(434, 210), wxCLIP_CHILDREN | wxTAB_TRAVERSAL,
           "wxID_ANY");
    zeInitScrolledPage(this);
    SetForegroundColour(wxColour(255, 255, 255));
    SetBackgroundColour(wxColour(0, 0, 0));
    wxFlexGridSizer* sizer = new wxFlexGridSizer(1, 1, 0, 0);
    // Tall enough for the HTML field under the swatch.
    m_pInner = new wxPanel(this, ID_PANEL2, wxDefaultPosition, wxSize(356, kInnerHeight),
                           wxBORDER_NONE | wxTAB_TRAVERSAL, "ID_PANEL2");
    m_pInner->SetBackgroundColour(wxColour(0, 0, 0));

    m_pValue = Level(m_pInner, ID_SLIDERVALUE, 56, "ID_SLIDERVALUE");
    m_pSaturation = Level(m_pInner, ID_SLIDERSATURATION, 32, "ID_SLIDERSATURATION");
    m_pHue = Level(m_pInner, ID_SLIDERHUE, 8, "ID_SLIDERHUE");
    m_pRed = Level(m_pInner, ID_SLIDERRED, 80, "ID_SLIDERRED");
    m_pGreen = Level(m_pInner, ID_SLIDERGREEN, 104, "ID_SLIDERGREEN");
    m_pBlue = Level(m_pInner, ID_SLIDERBLUE, 128, "ID_SLIDERBLUE");
    m_pAlpha = Level(m_pInner, ID_SLIDERALPHA, 152, "ID_SLIDERALPHA");

    m_pPickColor = new wxBitmapButton(m_pInner, ID_BITMAPBUTTONPICKCOLOR,
                                      zeLoadPagePicture("../../data/icons/pickcolor.png"),
                                      wxPoint(160, 172), wxSize(32, 32), wxBORDER_NONE,
                                      wxDefaultValidator, "ID_BITMAPBUTTONPICKCOLOR");
    m_pPickColor->SetDefault();
    m_pPickColor->SetForegroundColour(wxColour(255, 255, 255));
    m_pPickColor->SetBackgroundColour(wxColour(0, 0, 0));
    m_pSwatch = new wxZeColourPanel(m_pInner, ID_PANELCOLOR, wxPoint(56, 176), wxSize(96, 32),
                                    wxTAB_TRAVERSAL, "ID_PANELCOLOR");
    m_pSwatch->SetBackgroundColour(wxColour(255, 255, 255));

    const long channelStyle = wxBORDER_NONE | wxTE_PROCESS_ENTER;
    m_pTextRed = Field(m_pInner, ID_TEXTCTRLRED, kFieldsLeft, 78, kFieldsWidth, channelStyle,
                       "ID_TEXTCTRLRED");
    m_pTextGreen = Field(m_pInner, ID_TEXTCTRLGREEN, kFieldsLeft, 102, kFieldsWidth, channelStyle,
                         "ID_TEXTCTRLGREEN");
    m_pTextBlue = Field(m_pInner, ID_TEXTCTRLBLUE, kFieldsLeft, 126, kFieldsWidth, channelStyle,
                        "ID_TEXTCTRLBLUE");
    m_pTextHtml = Field(m_pInner, ID_TEXTHTMLCOLOURCTRL, 56, 216, 96, 0, "ID_TEXTHTMLCOLOURCTRL");
    m_pTextAlpha = Field(m_pInner, ID_TEXTCTRLALPHA, kFieldsLeft, 152, kFieldsWidth, channelStyle,
                         "ID_TEXTCTRLALPHA");
    m_pStatus = zeNewExpressionStatus(m_pInner, wxPoint(kFieldsLeft, kStatusTop),
                                      wxSize(kFieldsWidth, kStatusHeight), "ID_STATUS");

    wxArrayString names;
    for (const Preset& preset : PRESETS)
        names.Add(wxGetTranslation(preset.name));
    m_pPresets = new wxComboBox(m_pInner, ID_COMBOBOXCOLORPRESETS, wxEmptyString, wxPoint(160, 48),
                                wxSize(112, 21), names, wxBORDER_NONE, wxDefaultValidator,
                                "ID_COMBOBOXCOLORPRESETS");
    // Room for the longest preset name beside the list's own button.
    m_pPresets->SetSize(std::max(112, m_pPresets->GetBestSize().GetWidth()), 21);

    Label(m_pInner, ID_STATICTEXT3, "Hue", 16, 8, "ID_STATICTEXT3");
    Label(m_pInner, ID_STATICTEXT4, "Lum", 16, 56, "ID_STATICTEXT4");
    Label(m_pInner, ID_STATICTEXT5, "Red", 16, 80, "ID_STATICTEXT5");
    Label(m_pInner, ID_STATICTEXT6, "Green", 16, 104, "ID_STATICTEXT6");
    Label(m_pInner, ID_STATICTEXT7, "Blue", 16, 128, "ID_STATICTEXT7");
    Label(m_pInner, ID_STATICTEXT9, "Alpha", 16, 152, "ID_STATICTEXT9");
    Label(m_pInner, ID_STATICTEXT10, "Color", 16, 180, "ID_STATICTEXT10");
    Label(m_pInner, ID_STATICTEXT8, "Color Motion", 160, 32, "ID_STATICTEXT8");
    Label(m_pInner, ID_STATICTEXT2, "Pick a color", 192, 182, "ID_STATICTEXT2");
    Label(m_pInner, ID_STATICTEXT1, "Sat", 16, 32, "ID_STATICTEXT1");

    sizer->Add(m_pInner, 1, wxALL | wxEXPAND | wxFIXED_MINSIZE, kInnerBorder);
    SetSizer(sizer);
    FitFields();
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             FitFields();
             event.Skip();
         });

    wxZeColourLevelCtrl* levels[] = {m_pRed, m_pGreen,      m_pBlue, m_pAlpha,
                                     m_pHue, m_pSaturation, m_pValue};
    for (int component = 0; component < 7; component++)
        levels[component]->SetColourComponent(component);
    // Every level knows all the others and the swatch, once all components
    // are set (a level keeps a partner only for its component).
    for (wxZeColourLevelCtrl* level : levels)
    {
        level->LinkRGBAControls(m_pRed, m_pGreen, m_pBlue, m_pAlpha);
        level->LinkHSVControls(m_pHue, m_pSaturation, m_pValue);
        level->LinkColourPanel(m_pSwatch);
    }

    Connect(ID_COMBOBOXCOLORPRESETS, wxEVT_COMMAND_COMBOBOX_SELECTED,
            wxCommandEventHandler(zeColorMotion::OnColorPreset));
    Connect(ID_TEXTCTRLRED, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zeColorMotion::OnTextRed));
    Connect(ID_TEXTCTRLGREEN, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zeColorMotion::OnTextGreen));
    Connect(ID_TEXTCTRLBLUE, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zeColorMotion::OnTextBlue));
    Connect(ID_TEXTCTRLALPHA, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zeColorMotion::OnTextAlpha));
    for (long id : {ID_TEXTCTRLRED, ID_TEXTCTRLGREEN, ID_TEXTCTRLBLUE, ID_TEXTCTRLALPHA})
        Connect(id, wxEVT_COMMAND_TEXT_ENTER, wxCommandEventHandler(zeColorMotion::OnTextEnter));
    Connect(ID_TEXTHTMLCOLOURCTRL, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zeColorMotion::OnTextHtmlColour));
    Connect(ID_BITMAPBUTTONPICKCOLOR, wxEVT_COMMAND_BUTTON_CLICKED,
            wxCommandEventHandler(zeColorMotion::OnPickColor));
    Connect(ID_SLIDERRED, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeColorMotion::OnSliderRed));
    Connect(ID_SLIDERGREEN, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeColorMotion::OnSliderGreen));
    Connect(ID_SLIDERBLUE, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeColorMotion::OnSliderBlue));
    Connect(ID_SLIDERALPHA, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeColorMotion::OnSliderAlpha));
    Connect(ID_SLIDERHUE, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeColorMotion::OnSliderHue));
    Connect(ID_SLIDERSATURATION, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeColorMotion::OnSliderSaturation));
    Connect(ID_SLIDERVALUE, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeColorMotion::OnSliderValue));
}

zeColorMotion::~zeColorMotion() = default;

// ---- Showing ---------------------------------------------------------------------------

void zeColorMotion::Inspect(zeValueDescriptor value)
{
    const bool same = zeSameValue(m_ValueDescriptor, value);
    m_ValueDescriptor = GetValue(value);
    zeValue& colour = m_ValueDescriptor.m_Value;
    if (colour.GetSubValueCount() != 4)
        return;
    for (int i = 0; i < 4; i++)
        if (colour.GetSubValue(i).GetType() != ZE_VALUE_FUNCTION)
        {
            LogError(" value data is not ZE_VALUE_FUNCTION");
            return;
        }
    for (int i = 0; i < 4; i++)
        colour.GetSubValue(i).Eval();
    Enable();
    const unsigned char alpha = Channel(colour.GetSubValue(3).Float());
    const unsigned char blue = Channel(colour.GetSubValue(2).Float());
    const unsigned char green = Channel(colour.GetSubValue(1).Float());
    const unsigned char red = Channel(colour.GetSubValue(0).Float());
    m_Colour = wxColour(red, green, blue, alpha);
    m_pRed->SetColour(m_Colour, true);

    wxTextCtrl* fields[] = {m_pTextRed, m_pTextGreen, m_pTextBlue, m_pTextAlpha};
    for (int i = 0; i < 4; i++)
    {
        // Unchanged texts are left alone, so that typing keeps its place.
        const wxString text = zeToWx(colour.GetSubValue(i).Text());
        // A channel's text not written yet stays while the channel's own
        // text is what the field showed (another channel was written);
        // otherwise the stored text replaces it.
        const bool kept = same && m_Unwritten[i] && text == m_ShownTexts[i];
        if (fields[i]->GetValue() != text && !kept)
        {
            fields[i]->ChangeValue(text);
            m_Unwritten[i] = false;
            m_Refused[i].clear();
            zeMarkExpressionField(fields[i], false);
        }
        m_ShownTexts[i] = text;
    }
    ShowStatus();
    // Six digits: the alpha stays out.
    const wxString html = wxColour(red, green, blue).GetAsString(wxC2S_HTML_SYNTAX);
    if (m_pTextHtml->GetValue() != html && !m_pTextHtml->HasFocus())
        m_pTextHtml->ChangeValue(html);
}

// ---- Writing ---------------------------------------------------------------------------

void zeColorMotion::WriteColorValue(const zeText0 texts[4])
{
    zeValue& colour = m_ValueDescriptor.m_Value;
    for (int i = 0; i < 4; i++)
    {
        // A sub-value the value lacks is not written.
        if (texts[i].Length() == 0 || i >= colour.GetSubValueCount())
            continue;
        zeValueBase& sub = colour.GetSubValue(i);
        if (sub.TextRef() != texts[i])
            sub.SetText(texts[i]);
    }
    SetValue(m_ValueDescriptor);
}

void zeColorMotion::Forget()
{
    m_ValueDescriptor = zeValueDescriptor();
    for (int i = 0; i < 4; i++)
    {
        m_Refused[i].clear();
        m_Unwritten[i] = false;
        zeMarkExpressionField(ChannelField(i), false);
    }
    ShowStatus();
    Disable();
}

void zeColorMotion::SetColorValue(zeText0 red, zeText0 green, zeText0 blue, zeText0 alpha)
{
    const zeText0 texts[4] = {red, green, blue, alpha};
    WriteColorValue(texts);
}

void zeColorMotion::SetColor(const wxColour& colour)
{
    SetColorValue(FloatToStr(colour.Red() / 255.0), FloatToStr(colour.Green() / 255.0),
                  FloatToStr(colour.Blue() / 255.0), FloatToStr(colour.Alpha() / 255.0));
}

void zeColorMotion::WriteHueControlColour()
{
    SetColorValue(FloatToStr(m_pHue->GetRed()), FloatToStr(m_pHue->GetGreen()),
                  FloatToStr(m_pHue->GetBlue()), "");
}

// ---- Handlers --------------------------------------------------------------------------

void zeColorMotion::FitFields()
{
    // The channel fields reach to the page's right side, as wide as they
    // were drawn where the page leaves room and narrower on a narrow page;
    // the page scrolls to what still does not fit (the presets list keeps
    // the width of its longest name).
    const int room = GetClientSize().GetWidth() - 2 * kInnerBorder;
    const int width = std::clamp(room - kFieldsLeft, kFieldsMinWidth, kFieldsWidth);
    // The status line under them takes the same width.
    wxWindow* fields[] = {m_pTextRed, m_pTextGreen, m_pTextBlue, m_pTextAlpha, m_pStatus};
    int reach = kFieldsLeft + width;
    for (wxWindow* control : m_pInner->GetChildren())
        if (std::find(std::begin(fields), std::end(fields), control) == std::end(fields))
            reach = std::max(reach, control->GetRect().GetRight() + 1);
    for (wxWindow* field : fields)
        field->SetSize(width, field->GetSize().GetHeight());
    // A message shown wraps anew to the width.
    const wxString message = zeExpressionStatusText(m_pStatus);
    zeShowExpressionStatus(m_pStatus, wxString());
    zeShowExpressionStatus(m_pStatus, message);
    m_pInner->SetMinSize(wxSize(reach, kInnerHeight));
    GetSizer()->FitInside(this);
}

void zeColorMotion::OnColorPreset(wxCommandEvent&)
{
    const int index = m_pPresets->GetSelection();
    if (index < 0 || index >= PRESET_COUNT)
        return;
    const Preset& preset = PRESETS[index];
    // The three writes start from the value as stored now and, as every
    // channel's write, build on the page's own copy, so each keeps the ones
    // before it whether or not the page is inspected in between.
    m_ValueDescriptor = GetValue(m_ValueDescriptor);
    wxTextCtrl* fields[] = {m_pTextRed, m_pTextGreen, m_pTextBlue};
    const char* expressions[] = {preset.red, preset.green, preset.blue};
    for (int i = 0; i < 3; i++)
    {
        fields[i]->ChangeValue(expressions[i]);
        m_Refused[i].clear();
        m_Unwritten[i] = false;
        zeMarkExpressionField(fields[i], false);
        ShowStatus();
        zeText0 texts[4];
        texts[i] = expressions[i];
        WriteColorValue(texts);
    }
}

wxTextCtrl* zeColorMotion::ChannelField(int channel) const
{
    wxTextCtrl* const fields[] = {m_pTextRed, m_pTextGreen, m_pTextBlue, m_pTextAlpha};
    return channel >= 0 && channel < 4 ? fields[channel] : nullptr;
}

bool zeColorMotion::CheckChannel(int channel)
{
    wxTextCtrl* field = ChannelField(channel);
    wxString message;
    const bool builds = zeExpressionBuilds(field->GetValue(), &message);
    // An empty field is being typed into: neither red nor told.
    m_Refused[channel] = message.empty()
                             ? wxString()
                             : wxGetTranslation(kChannelNames[channel]) + wxString(": ") + message;
    zeMarkExpressionField(field, !m_Refused[channel].empty(), message);
    ShowStatus();
    return builds;
}

void zeColorMotion::ShowStatus()
{
    zeShowFirstRefusal(m_pStatus, m_Refused, std::size(m_Refused));
}

void zeColorMotion::WriteChannel(int channel)
{
    m_Unwritten[channel] = false;
    zeText0 texts[4];
    texts[channel] = zeFromWx(ChannelField(channel)->GetValue());
    WriteColorValue(texts);
}

void zeColorMotion::OnChannelText(int channel)
{
    // Written as typed only once it builds: the half-typed texts between
    // would each be refused, and logged, by the object.
    if (CheckChannel(channel))
        WriteChannel(channel);
    else
        m_Unwritten[channel] = true;
}

void zeColorMotion::OnTextRed(wxCommandEvent&)
{
    OnChannelText(0);
}

void zeColorMotion::OnTextGreen(wxCommandEvent&)
{
    OnChannelText(1);
}

void zeColorMotion::OnTextBlue(wxCommandEvent&)
{
    OnChannelText(2);
}

void zeColorMotion::OnTextAlpha(wxCommandEvent&)
{
    OnChannelText(3);
}

void zeColorMotion::OnTextEnter(wxCommandEvent& event)
{
    // Enter writes a text that does not build as it stands (one that does
    // went with its last keystroke): the object refuses it and the log says
    // why. An empty field writes nothing, as it never did.
    for (int channel = 0; channel < 4; channel++)
        if (event.GetId() == ChannelField(channel)->GetId() && !CheckChannel(channel))
            WriteChannel(channel);
}

void zeColorMotion::OnTextHtmlColour(wxCommandEvent&)
{
    wxColour colour;
    if (ReadHtmlColour(m_pTextHtml->GetValue(), &colour))
        SetColor(colour);
}

void zeColorMotion::OnPickColor(wxCommandEvent&)
{
    // The dialog opens at the colour shown.
    wxColourData data;
    data.SetColour(m_Colour);
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() == wxID_OK)
        SetColor(dialog.GetColourData().GetColour());
}

void zeColorMotion::OnSliderRed(wxCommandEvent&)
{
    SetColorValue(FloatToStr(m_pRed->GetRed()), "", "", "");
}

void zeColorMotion::OnSliderGreen(wxCommandEvent&)
{
    SetColorValue("", FloatToStr(m_pGreen->GetGreen()), "", "");
}

void zeColorMotion::OnSliderBlue(wxCommandEvent&)
{
    SetColorValue("", "", FloatToStr(m_pBlue->GetBlue()), "");
}

void zeColorMotion::OnSliderAlpha(wxCommandEvent&)
{
    SetColorValue("", "", "", FloatToStr(m_pAlpha->GetColour().Alpha() / 255.0));
}

void zeColorMotion::OnSliderHue(wxCommandEvent&)
{
    WriteHueControlColour();
}

void zeColorMotion::OnSliderSaturation(wxCommandEvent&)
{
    WriteHueControlColour();
}

void zeColorMotion::OnSliderValue(wxCommandEvent&)
{
    WriteHueControlColour();
}

void zeColorMotion::OnMouseEvent(wxMouseEvent& event)
{
    // Clicks on the page's free space reach the notebook around it.
    if ((event.LeftDown() || event.LeftUp() || event.LeftDClick() || event.ButtonDown()) &&
        GetParent() != nullptr)
        GetParent()->GetEventHandler()->ProcessEvent(event);
    event.Skip();
}
