/*
 * Builds a layer's row of controls and turns their events into edits of the object's effect state.
 * Notices come down: ZobUpdated sets the widgets from the descriptor, and ParameterUpdated fetches
 * a value for ValueUpdated, which shows the object's colour or texture in the left panel. Edits go
 * up: a handler takes a state from CurrentState, changes it and gives it to SetEffectState, which
 * sends the entire descriptor through SetZob. An edit leaves the stored descriptor alone until
 * ZobUpdated brings a new one. The next handler has to be set before Init, which already sends
 * requests to it.
 */
#include "zeLayerEffectCtrl.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "render/zeTexture.h"
#include "wxZeColourLevelCtrl.h"
#include "wxZeColourPanel.h"
#include "wxZeLevelCtrl.h"
#include "wxZeRotaryCtrl.h"
#include "zeConductorText.h"
#include "zePagePicture.h"

// The ids are shared by all rows. That causes no mix-up, because each row connects its handlers on
// itself and receives the command events of its own children.
const long zeLayerEffectCtrl::ID_COLOURPANEL = wxNewId();
const long zeLayerEffectCtrl::ID_COLOURPANELFINAL = wxNewId();
const long zeLayerEffectCtrl::ID_SLIDERTEMPO = wxNewId();
const long zeLayerEffectCtrl::ID_CHECKBOXONOFF = wxNewId();
const long zeLayerEffectCtrl::ID_BITMAPBUTTONVIEW = wxNewId();
const long zeLayerEffectCtrl::ID_SLIDERALPHA = wxNewId();
const long zeLayerEffectCtrl::ID_BITMAPBUTTON_FXPLAY = wxNewId();
const long zeLayerEffectCtrl::ID_TEXTCTRL_LABEL = wxNewId();
const long zeLayerEffectCtrl::ID_BITMAPBUTTON_FXSTOP = wxNewId();
const long zeLayerEffectCtrl::ID_SLIDERHUE = wxNewId();
const long zeLayerEffectCtrl::ID_BITMAPBUTTON_FXPAUSE = wxNewId();
const long zeLayerEffectCtrl::ID_TEXTCTRL_TIMECODE = wxNewId();
const long zeLayerEffectCtrl::ID_SLIDERTINT = wxNewId();
const long zeLayerEffectCtrl::ID_SLIDERSATURATION = wxNewId();

namespace
{

// A picture of the icons folder; empty when it cannot be read (no dialog).
// A picture larger than fit x fit (when fit > 0) is scaled down to it.
// Every layer shows the same few pictures: each is read and scaled once.
wxBitmap Icon(const char* path, int fit = 0)
{
    static std::map<wxString, wxBitmap> read;
    wxFileName file(path);
    // A relative path is resolved against the working directory of the moment, so the icons are
    // found only while that directory lies two levels below the one holding data.
    file.MakeAbsolute();
    // The fit is part of the key: one picture wanted at full size and at 20 pixels makes two
    // entries, ending in "|0" and "|20".
    const wxString key = file.GetFullPath() + wxString::Format("|%d", fit);
    const auto known = read.find(key);
    if (known != read.end())
        return known->second;
    wxBitmap bitmap = file.FileExists() ? zeLoadPagePicture(file.GetFullPath()) : wxBitmap();
    if (fit > 0 && bitmap.IsOk() && (bitmap.GetWidth() > fit || bitmap.GetHeight() > fit))
        bitmap = zeLoadPagePicture(file.GetFullPath(), wxSize(fit, fit));
    // An empty bitmap is stored as well, so a picture that could not be read is not looked for
    // again while the program runs.
    read[key] = bitmap;
    return bitmap;
}

// A fraction 0 … 1 as a colour component; fractions outside are clamped.
unsigned char Component(double fraction)
{
    // The product passes through float before it is cut to an int, so 127.9999999999 becomes 128
    // and not 127. A fraction of 0.5 gives 127, and 1.5 gives 382, which is clamped to 255.
    const double v = static_cast<double>(static_cast<float>(fraction * 255.0));
    return static_cast<unsigned char>(std::clamp(static_cast<int>(v), 0, 255));
}

// The knob's step of a tempo factor (50 a step of 1.0), to the nearest step
// and within the knob's 0 ... 100: the step a turn of the knob sent comes
// back as it was, which a truncated product misses for some steps (53 would
// show as 52).
int TempoKnob(double delta)
{
    // A clamp lets NaN through, and lround has no defined result for it, so it is caught first.
    // Infinity also gives 0 here, while a large finite factor such as 3.5 gives the knob's end,
    // 100.
    if (!std::isfinite(delta))
        return 0;
    return static_cast<int>(std::lround(std::clamp(delta * 50.0, 0.0, 100.0)));
}

wxFont LineFont()
{
    return wxFont(6, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Terminal",
                  wxFONTENCODING_DEFAULT);
}

wxTextCtrl* LineText(wxWindow* parent, long id, const wxString& name, const wxPoint& pos,
                     const wxSize& size, const wxString& value)
{
    wxTextCtrl* text = new wxTextCtrl(parent, id, value, pos, size,
                                      wxBORDER_NONE | wxTRANSPARENT_WINDOW | wxTE_READONLY,
                                      wxDefaultValidator, name);
    text->Hide();
    text->SetForegroundColour(*wxWHITE);
    text->SetBackgroundColour(*wxBLACK);
    text->SetFont(LineFont());
    return text;
}

wxZeColourLevelCtrl* ColourLevel(wxWindow* parent, long id, const wxString& name,
                                 const wxPoint& pos, int component)
{
    wxZeColourLevelCtrl* level = new wxZeColourLevelCtrl(parent, id, 0, 0, 100, pos, wxSize(88, 8),
                                                         0, wxDefaultValidator, name);
    level->SetColourComponent(component);
    return level;
}

// The clock buttons show their pictures whole, light on the row's black:
// without a frame (which would take more room than the row has) and never
// smaller than what the toolkit needs to show the picture.
wxBitmapButton* PlayButton(wxWindow* parent, long id, const wxString& name, int x, const char* icon,
                           const wxString& tip)
{
    wxBitmapButton* button =
        new wxBitmapButton(parent, id, Icon(icon, 20), wxPoint(x, 0), wxDefaultSize, wxBORDER_NONE,
                           wxDefaultValidator, name);
    const wxSize needs = button->GetBestSize();
    // The width is settled only here, so a caller that places another button beside this one has
    // to read its rectangle after the call.
    button->SetSize(std::max(24, needs.x), std::max(24, needs.y));
    button->SetBackgroundColour(*wxBLACK);
    button->SetToolTip(tip);
    return button;
}

} // namespace

zeLayerEffectCtrl::zeLayerEffectCtrl(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : m_TextureDescriptor("", "", 0, 0, "")
{
    // The panel is made in two steps, and Create must come before any child, since the children
    // take this window as their parent. The id, position and size passed to the constructor are
    // not used: each row starts at 0, 0 with 388 by 44 pixels.
    Create(parent, wxID_ANY, wxPoint(0, 0), wxSize(388, 44), 0, "wxID_ANY");

    m_pTextCtrlLabel = LineText(this, ID_TEXTCTRL_LABEL, "ID_TEXTCTRL_LABEL", wxPoint(0, 32),
                                wxSize(144, 12), _("Text"));
    m_pTextCtrlTimecode = LineText(this, ID_TEXTCTRL_TIMECODE, "ID_TEXTCTRL_TIMECODE",
                                   wxPoint(312, 24), wxSize(72, 20), _("Timecode"));

    // The levels stand in two columns of two, each 88 pixels wide: alpha and tint from 80 to 167,
    // hue and saturation from 176 to 263. The tempo knob follows at 280, so a wider level needs
    // the rest moved.
    m_pSliderHue =
        ColourLevel(this, ID_SLIDERHUE, "ID_SLIDERHUE", wxPoint(176, 4), wxZeColourLevelCtrl::HUE);
    m_pSliderSaturation = ColourLevel(this, ID_SLIDERSATURATION, "ID_SLIDERSATURATION",
                                      wxPoint(176, 16), wxZeColourLevelCtrl::SATURATION);
    m_pSliderAlpha = ColourLevel(this, ID_SLIDERALPHA, "ID_SLIDERALPHA", wxPoint(80, 4),
                                 wxZeColourLevelCtrl::ALPHA);
    m_pSliderTint = ColourLevel(this, ID_SLIDERTINT, "ID_SLIDERTINT", wxPoint(80, 16),
                                wxZeColourLevelCtrl::VALUE);

    m_pSliderTempo = new wxZeRotaryCtrl(this, ID_SLIDERTEMPO, 0, 0, 100, wxPoint(280, 0),
                                        wxSize(24, 24), 0, wxDefaultValidator, "ID_SLIDERTEMPO");
    m_pSliderTempo->SetBackgroundColour(*wxBLACK);

    m_pCheckBoxOnOff = new wxCheckBox(this, ID_CHECKBOXONOFF, wxEmptyString, wxPoint(280, 24),
                                      wxSize(16, 21), 0, wxDefaultValidator, "ID_CHECKBOXONOFF");
    m_pCheckBoxOnOff->SetValue(false);
    m_pCheckBoxOnOff->Hide();

    m_pBitmapButtonView = new wxBitmapButton(
        this, ID_BITMAPBUTTONVIEW, Icon("../../data/icons/view_16.png"), wxPoint(0, 2),
        wxSize(24, 24), wxBORDER_NONE, wxDefaultValidator, "ID_BITMAPBUTTONVIEW");
    m_pBitmapButtonView->SetBackgroundColour(*wxBLACK);
    m_pBitmapButtonView->SetToolTip(_("on/off"));

    // The left panel shows the object's own colour or texture, as ValueUpdated finds it. The right
    // one, at 56, is linked to the levels below and shows the tint they make.
    m_pColourPanelFinal =
        new wxZeColourPanel(this, ID_COLOURPANELFINAL, wxPoint(28, 2), wxSize(24, 24),
                            wxTAB_TRAVERSAL, "ID_COLOURPANELFINAL");
    m_pColourPanel = new wxZeColourPanel(this, ID_COLOURPANEL, wxPoint(56, 2), wxSize(24, 24),
                                         wxTAB_TRAVERSAL, "ID_COLOURPANEL");

    // Play, pause and stop side by side after the tempo knob, as wide as
    // they need; the row ends after them.
    m_pBitmapButtonFxPlay = PlayButton(this, ID_BITMAPBUTTON_FXPLAY, "ID_BITMAPBUTTON_FXPLAY", 312,
                                       "../../data/icons/play32.png", _("Play"));
    m_pBitmapButtonFxPause = PlayButton(this, ID_BITMAPBUTTON_FXPAUSE, "ID_BITMAPBUTTON_FXPAUSE",
                                        m_pBitmapButtonFxPlay->GetRect().GetRight() + 1,
                                        "../../data/icons/pause32.png", _("Pause"));
    m_pBitmapButtonFxStop = PlayButton(this, ID_BITMAPBUTTON_FXSTOP, "ID_BITMAPBUTTON_FXSTOP",
                                       m_pBitmapButtonFxPause->GetRect().GetRight() + 1,
                                       "../../data/icons/stop32.png", _("Stop"));
    // With buttons 24 pixels wide, play covers 312 to 335, pause 336 to 359 and stop 360 to 383,
    // and 383 + 5 gives 388, the width set by Create. Wider buttons make the row longer.
    SetSize(std::max(388, m_pBitmapButtonFxStop->GetRect().GetRight() + 5), 44);

    // Both pictures are kept at hand because ZobUpdated swaps the eye's label between them on each
    // notice.
    m_BitmapViewOn = Icon("../../data/icons/view_16.png");
    m_BitmapViewOff = Icon("../../data/icons/view_16_off.png");

    // Moving one level recolours the others and the panel at once.
    m_pSliderAlpha->LinkHSVControls(m_pSliderHue, m_pSliderSaturation, m_pSliderTint);
    m_pSliderTint->LinkRGBAControls(nullptr, nullptr, nullptr, m_pSliderAlpha);
    // The null stands in the level's own place among hue, saturation and tint, so that it is not
    // linked to itself. The RGBA links name alpha alone, as the row has no levels for red, green
    // and blue.
    m_pSliderHue->LinkHSVControls(nullptr, m_pSliderSaturation, m_pSliderTint);
    m_pSliderHue->LinkRGBAControls(nullptr, nullptr, nullptr, m_pSliderAlpha);
    m_pSliderSaturation->LinkHSVControls(m_pSliderHue, nullptr, m_pSliderTint);
    m_pSliderSaturation->LinkRGBAControls(nullptr, nullptr, nullptr, m_pSliderAlpha);
    for (wxZeColourLevelCtrl* level :
         {m_pSliderAlpha, m_pSliderTint, m_pSliderHue, m_pSliderSaturation})
        level->LinkColourPanel(m_pColourPanel);

    SetForegroundColour(*wxWHITE);
    SetBackgroundColour(*wxBLACK);

    // Command events of the children travel up to this row and are caught here by id. The handlers
    // do not skip them, so they stop here and the windows above see just the resulting SetZob.
    Connect(ID_SLIDERHUE, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeLayerEffectCtrl::OnSliderHueChange));
    Connect(ID_SLIDERSATURATION, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeLayerEffectCtrl::OnSliderSaturationChange));
    Connect(ID_SLIDERALPHA, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeLayerEffectCtrl::OnSliderAlphaChange));
    Connect(ID_SLIDERTINT, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeLayerEffectCtrl::OnSliderTintChange));
    Connect(ID_SLIDERTEMPO, wxEVT_ZE_ROTARY_CHANGED,
            wxCommandEventHandler(zeLayerEffectCtrl::OnSliderTempoChange));
    Connect(ID_CHECKBOXONOFF, wxEVT_CHECKBOX,
            wxCommandEventHandler(zeLayerEffectCtrl::OnCheckBoxOnOffClick));
    Connect(ID_BITMAPBUTTONVIEW, wxEVT_BUTTON,
            wxCommandEventHandler(zeLayerEffectCtrl::OnBitmapButtonViewClick));
    Connect(ID_BITMAPBUTTON_FXPLAY, wxEVT_BUTTON,
            wxCommandEventHandler(zeLayerEffectCtrl::OnBitmapButtonFxPlayClick));
    Connect(ID_BITMAPBUTTON_FXPAUSE, wxEVT_BUTTON,
            wxCommandEventHandler(zeLayerEffectCtrl::OnBitmapButtonFxPauseClick));
    Connect(ID_BITMAPBUTTON_FXSTOP, wxEVT_BUTTON,
            wxCommandEventHandler(zeLayerEffectCtrl::OnBitmapButtonFxStopClick));
}

// ---- Notifications ---------------------------------------------------------------------

void zeLayerEffectCtrl::Init(zeZobDescriptor zob)
{
    ZobUpdated(zob);
    // The picture is the object's as it is now: a row made anew (the
    // project opened, or its list changed by an add, a deletion or a move)
    // asks for it rather than wait for a notice of the parameter, which
    // comes only with an edit or the object's page.
    zeParameterDescriptors parameters = GetParameterDescriptors(zob);
    // Each match costs a request for the value and may repaint the left panel. When an object has
    // both a colour and a texture, they share that panel, and the one shown later in the list
    // stays.
    for (int i = 0; i < static_cast<int>(parameters.Count()); i++)
    {
        const zeParamDefinition& definition = parameters[i].m_ParamDefinition;
        const zeParamType type = definition.GetType();
        if ((type == ZE_PARAM_COLOR && definition.GetName() == "color") ||
            (type == ZE_PARAM_TEXTURE && definition.GetName() == "texture"))
            ParameterUpdated(parameters[i]);
    }
}

void zeLayerEffectCtrl::Reset()
{
    m_ZobDescriptor = zeZobDescriptor();
    m_ValueDescriptor = zeValueDescriptor();
    // The name has to go too: if the next object had the same texture, ValueUpdated would take it
    // for already shown and leave the panel as Reset made it.
    m_TextureDescriptor = zeTextureDescriptor("", "", 0, 0, "");
    if (m_pColourPanelFinal != nullptr)
        m_pColourPanelFinal->Reset();
}

int zeLayerEffectCtrl::ZobUpdated(zeZobDescriptor zob)
{
    m_ZobDescriptor = zob;
    const zeEffectState& state = m_ZobDescriptor.m_EffectState;
    if (m_pTextCtrlLabel != nullptr)
        m_pTextCtrlLabel->SetLabel(zeToWx(m_ZobDescriptor.m_ZobDefinition.GetLabelName()));
    if (m_pBitmapButtonView != nullptr)
        m_pBitmapButtonView->SetBitmapLabel(state.Activated() ? m_BitmapViewOn : m_BitmapViewOff);
    const wxColour colour(Component(state.tintr), Component(state.tintg), Component(state.tintb),
                          Component(state.alpha));
    // Only the alpha level is handed the colour; the constructor linked it to the other three
    // levels and to the right panel.
    if (m_pSliderAlpha != nullptr)
        m_pSliderAlpha->SetColour(colour, true);
    if (m_pSliderTempo != nullptr)
        m_pSliderTempo->SetValue(TempoKnob(state.tempo.m_Delta));
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeLayerEffectCtrl::ValueUpdated(zeValueDescriptor value)
{
    zeParamDefinition& definition = value.m_ParameterDescriptor.m_ParamDefinition;
    const zeParamType type = definition.GetType();
    const zeText0 name = definition.GetName();
    if (type == ZE_PARAM_TEXTURE && name == "texture")
    {
        zeValueBase& first = value.m_Value.GetSubValue(0);
        const zeText0 texture = first.Text();
        zeResourceDescriptor answer =
            GetResourceDescriptor(zeTextureDescriptor(texture, "", 0, 0, ""));
        // A repeated notice for the texture already recorded ends here, which spares reading all
        // its pixels back again.
        if (m_TextureDescriptor.IsValid() &&
            m_TextureDescriptor.m_ResourceDefinition.m_Name == answer.m_ResourceDefinition.m_Name)
            return ZE_CONDUCTOR_STATUS_OK;
        m_TextureDescriptor.m_ResourceDefinition = answer.m_ResourceDefinition;
        m_ValueDescriptor = value;
        // Only a picture datum holds a texture (a filtered one its filter's
        // result); the raw pointer of any other datum is no texture.
        zeTexture* source = first.TextureDestination();
        if (source == nullptr)
            return ZE_CONDUCTOR_STATUS_OK;
        const int width = static_cast<int>(source->GetWidth());
        const int height = static_cast<int>(source->GetHeight());
        if (width <= 0 || height <= 0)
            return ZE_CONDUCTOR_STATUS_OK;
        // Four bytes a pixel, so 64 by 32 takes 8192. The cast comes first so that the product is
        // worked out in size_t and a large picture does not overflow an int.
        std::vector<unsigned char> buffer(static_cast<size_t>(width) * height * 4);
        if (!source->GetBuffer(buffer.data(), GL_RGBA, GL_UNSIGNED_BYTE))
            return ZE_CONDUCTOR_STATUS_OK;
        wxImage image(width, height, false);
        // This call makes the alpha channel. A new wxImage has none, and setting the alpha of
        // single pixels below requires it.
        image.SetAlpha();
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
            {
                // Pixels lie row after row without padding: at a width of 64, the pixel x = 3, y =
                // 2 starts at byte (3 + 64 * 2) * 4 = 524. Its four bytes are split because
                // wxImage keeps alpha apart from the colours.
                const unsigned char* p = &buffer[(static_cast<size_t>(x) + width * y) * 4];
                image.SetRGB(x, y, p[0], p[1], p[2]);
                image.SetAlpha(x, y, p[3]);
            }
        if (image.IsOk())
            ShowFinalBitmap(wxBitmap(image));
    }
    else if (type == ZE_PARAM_COLOR && name == "color")
    {
        // The four sub-values are red, green, blue and alpha, each taken at 0.0, so one that is an
        // expression shows its result at that single point. Reading them needs a value with four
        // sub-values.
        zeValue& colour = value.m_Value;
        ShowFinalColour(wxColour(Component(colour.GetSubValue(0).Eval(0.0)),
                                 Component(colour.GetSubValue(1).Eval(0.0)),
                                 Component(colour.GetSubValue(2).Eval(0.0)),
                                 Component(colour.GetSubValue(3).Eval(0.0))));
    }
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeLayerEffectCtrl::ParameterUpdated(zeParameterDescriptor parameter)
{
    zeParamDefinition& definition = parameter.m_ParamDefinition;
    const zeParamType type = definition.GetType();
    const zeText0 name = definition.GetName();
    // Type and name are tested separately here, which lets a colour named "texture" pass;
    // ValueUpdated checks them as a pair and ignores such a value.
    if ((type != ZE_PARAM_COLOR && type != ZE_PARAM_TEXTURE) ||
        (name != "color" && name != "texture"))
        return ZE_CONDUCTOR_STATUS_OK;
    // The request names the parameter and the index of the value it holds; the answer replaces it
    // and goes straight to ValueUpdated, as if it had come down the chain.
    zeValueDescriptor request(parameter, definition.GetIndex(), parameter.m_ValueIndex);
    request = GetValue(request);
    ValueUpdated(request);
    return ZE_CONDUCTOR_STATUS_OK;
}

// ---- Edits -----------------------------------------------------------------------------

int zeLayerEffectCtrl::SetZob(zeZobDescriptor zob)
{
    return zeItemLayerCtrl::SetZob(zob);
}

void zeLayerEffectCtrl::SetEffectState(const zeEffectState& state)
{
    zeZobDescriptor zob = m_ZobDescriptor;
    zeEffectState changed = state;
    // The levels write tintc, tints and tint, but ZobUpdated colours the row from tintr, tintg and
    // tintb. The conversion brings the two sets into step before the state leaves, so it has to
    // follow the last change.
    changed.CSV2RGB();
    // The descriptor carries the state twice, and both get the same one, so a receiver finds the
    // edit in whichever it reads.
    zob.m_ZobState = changed;
    zob.m_EffectState = changed;
    SetZob(zob);
}

zeEffectState zeLayerEffectCtrl::CurrentState()
{
    // An edit sends the complete state, so it starts from the one the chain holds now; starting
    // from the row's copy would put back old values of fields changed elsewhere since the last
    // notice. The copy serves when the answer is invalid or has another object's id.
    const zeZobDescriptor live = GetZob(m_ZobDescriptor);
    const zeZobDefinition& definition = live.m_ZobDefinition;
    if (definition.IsValid() &&
        definition.GetZelvanId() == m_ZobDescriptor.m_ZobDefinition.GetZelvanId())
        return live.m_EffectState;
    return m_ZobDescriptor.m_EffectState;
}

void zeLayerEffectCtrl::SetLevel(float zeEffectState::*field, double fraction)
{
    zeEffectState state = CurrentState();
    // The field is named by a pointer to member, which lets the four levels share this path; the
    // other fields go out as CurrentState gave them.
    state.*field = static_cast<float>(fraction);
    SetEffectState(state);
}

zeEffectState zeLayerEffectCtrl::Toggled()
{
    // The switch turns what the eye shows.
    zeEffectState state = CurrentState();
    // The direction comes from the stored descriptor, which set the eye's picture, and the
    // remaining fields from the current state. If the eye shows on while the object has since been
    // turned off, a click still gives off, the reverse of what was seen.
    if (m_ZobDescriptor.m_EffectState.Activated())
        state.Deactivate();
    else
        state.Activate();
    return state;
}

zeEffectState zeLayerEffectCtrl::OwnClock()
{
    zeEffectState state = CurrentState();
    // The tempo knob and the three clock buttons begin here and so switch synchronized off. The
    // levels and the on/off switch use CurrentState and leave it as it is.
    state.synchronized = ZE_OFF;
    return state;
}

void zeLayerEffectCtrl::OnMouseEvent(wxMouseEvent& event)
{
    // The event table catches every mouse event of the panel, so each must be skipped or the
    // default handling would be lost.
    event.Skip();
}

void zeLayerEffectCtrl::OnSliderHueChange(wxCommandEvent& event)
{
    // Hue is counted in degrees, so 90 is stored as 0.25. The other three levels are divided by
    // 255: 51 gives 0.2.
    SetLevel(&zeEffectState::tintc, event.GetInt() / 360.0);
}

void zeLayerEffectCtrl::OnSliderSaturationChange(wxCommandEvent& event)
{
    SetLevel(&zeEffectState::tints, event.GetInt() / 255.0);
}

void zeLayerEffectCtrl::OnSliderAlphaChange(wxCommandEvent& event)
{
    SetLevel(&zeEffectState::alpha, event.GetInt() / 255.0);
}

void zeLayerEffectCtrl::OnSliderTintChange(wxCommandEvent& event)
{
    SetLevel(&zeEffectState::tint, event.GetInt() / 255.0);
}

void zeLayerEffectCtrl::OnSliderTempoChange(wxCommandEvent& event)
{
    zeEffectState state = OwnClock();
    // The inverse of TempoKnob: step 75 is stored as 1.5, and the knob's end, 100, as 2.0.
    // ZobUpdated later turns 1.5 back into 75.
    state.tempo.m_Delta = event.GetInt() / 50.0;
    SetEffectState(state);
}

void zeLayerEffectCtrl::OnCheckBoxOnOffClick(wxCommandEvent&)
{
    // The box's own tick is not read; it takes the same path as the eye button, so the stored
    // state decides here too.
    SetEffectState(Toggled());
}

void zeLayerEffectCtrl::OnBitmapButtonViewClick(wxCommandEvent&)
{
    SetEffectState(Toggled());
}

void zeLayerEffectCtrl::OnBitmapButtonFxPlayClick(wxCommandEvent&)
{
    zeEffectState state = OwnClock();
    // Start acts on a local copy of the tempo and has no effect on the object until SetEffectState
    // sends it. Pause and stop work alike.
    state.tempo.Start();
    SetEffectState(state);
}

void zeLayerEffectCtrl::OnBitmapButtonFxPauseClick(wxCommandEvent&)
{
    zeEffectState state = OwnClock();
    state.tempo.Pause();
    SetEffectState(state);
}

void zeLayerEffectCtrl::OnBitmapButtonFxStopClick(wxCommandEvent&)
{
    zeEffectState state = OwnClock();
    state.tempo.Stop();
    SetEffectState(state);
}

void zeLayerEffectCtrl::ShowFinalColour(const wxColour& colour)
{
    if (m_pColourPanelFinal != nullptr)
        m_pColourPanelFinal->SetColour(colour);
}

void zeLayerEffectCtrl::ShowFinalBitmap(const wxBitmap& bitmap)
{
    if (m_pColourPanelFinal != nullptr)
        m_pColourPanelFinal->SetBitmap(bitmap);
}

// clang-format off
wxBEGIN_EVENT_TABLE(zeLayerEffectCtrl, wxPanel)
    EVT_MOUSE_EVENTS(zeLayerEffectCtrl::OnMouseEvent)
wxEND_EVENT_TABLE()
