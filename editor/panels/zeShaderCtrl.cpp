#include "zeShaderCtrl.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "scripting/zeMathFunction.h"
#include "wxZeLevelCtrl.h"
#include "zeConductorText.h"
#include "zeMediaFiles.h"
#include "zePagePicture.h"

const long zeShaderCtrl::ID_TEXTCTRLSHADERCFG = wxNewId();
const long zeShaderCtrl::ID_TEXTCTRLDESTINATION = wxNewId();
const long zeShaderCtrl::ID_CHECKBOXSHADERONOFF = wxNewId();
const long zeShaderCtrl::ID_BITMAPBUTTONSHADERSELECT = wxNewId();
const long zeShaderCtrl::ID_BITMAPBUTTONSHADERIMPORT = wxNewId();
const long zeShaderCtrl::ID_SLIDERSHADERALPHA = wxNewId();
const long zeShaderCtrl::ID_LEVELSHADERALPHA = wxNewId();

// Handlers are bound at construction.
wxBEGIN_EVENT_TABLE(zeShaderCtrl, wxPanel) wxEND_EVENT_TABLE()

    namespace
{
    // A small button with the picture of the file (none when it cannot be read).
    wxBitmapButton* IconButton(wxWindow * parent, long id, const char* file, int x,
                               const char* name)
    {
        wxBitmapButton* button =
            new wxBitmapButton(parent, id, zeLoadPagePicture(file), wxPoint(x, 0), wxSize(13, 13),
                               wxBU_AUTODRAW | wxBORDER_NONE, wxDefaultValidator, name);
        button->SetDefault();
        return button;
    }

    // Sets a field's text without a change event, and only when it differs, so
    // that a field being typed in keeps its caret.
    void ShowText(wxTextCtrl * field, const wxString& text)
    {
        if (field->GetValue() != text)
            field->ChangeValue(text);
    }

} // namespace

zeShaderCtrl::zeShaderCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : m_iUpdating(0)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxInitAllImageHandlers();
    // No focus taken: a page makes its controls anew while the user may be
    // typing elsewhere.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "id");
    SetBackgroundColour(wxColour(144, 144, 144));

    m_pCheckBoxShaderOnOff =
        new wxCheckBox(this, ID_CHECKBOXSHADERONOFF, wxEmptyString, wxPoint(0, 0), wxDefaultSize, 0,
                       wxDefaultValidator, "ID_CHECKBOXSHADERONOFF");
    m_pCheckBoxShaderOnOff->SetValue(false);
    m_pTextCtrlShaderCfg =
        new wxTextCtrl(this, ID_TEXTCTRLSHADERCFG, wxEmptyString, wxPoint(16, 0), wxSize(80, 16), 0,
                       wxDefaultValidator, "ID_TEXTCTRLSHADERCFG");
    m_pBitmapButtonShaderImport =
        IconButton(this, ID_BITMAPBUTTONSHADERIMPORT, "../../data/icons/import.png", 104,
                   "ID_BITMAPBUTTONSHADERIMPORT");
    m_pBitmapButtonShaderSelect =
        IconButton(this, ID_BITMAPBUTTONSHADERSELECT, "../../data/icons/select.png", 120,
                   "ID_BITMAPBUTTONSHADERSELECT");
    m_pSliderShaderAlpha =
        new wxSlider(this, ID_SLIDERSHADERALPHA, 50, 0, 100, wxPoint(136, 0), wxSize(64, 13),
                     wxSL_HORIZONTAL, wxDefaultValidator, "ID_SLIDERSHADERALPHA");
    m_pTextCtrlDestination =
        new wxTextCtrl(this, ID_TEXTCTRLDESTINATION, wxEmptyString, wxPoint(208, 0), wxSize(80, 16),
                       0, wxDefaultValidator, "ID_TEXTCTRLDESTINATION");

    Bind(wxEVT_TEXT, &zeShaderCtrl::OnTextCtrlShaderCfgText, this, ID_TEXTCTRLSHADERCFG);
    Bind(wxEVT_TEXT, &zeShaderCtrl::OnTextCtrlDestinationText, this, ID_TEXTCTRLDESTINATION);
    Bind(wxEVT_CHECKBOX, &zeShaderCtrl::OnCheckBoxShaderOnOffClick, this, ID_CHECKBOXSHADERONOFF);
    Bind(wxEVT_BUTTON, &zeShaderCtrl::OnBitmapButtonShaderImportClick, this,
         ID_BITMAPBUTTONSHADERIMPORT);
    Bind(wxEVT_BUTTON, &zeShaderCtrl::OnBitmapButtonShaderSelectClick, this,
         ID_BITMAPBUTTONSHADERSELECT);

    SetSize(pos.x, pos.y, size.x, size.y, wxSIZE_AUTO);
    if (size == wxDefaultSize)
        SetSize(GetBestSize());

    // The level takes the slider's place.
    m_pLevelShaderAlpha = new wxZeLevelCtrl(
        this, ID_LEVELSHADERALPHA, 50, 0, 100, m_pSliderShaderAlpha->GetPosition(),
        m_pSliderShaderAlpha->GetSize(), 0, wxDefaultValidator, "ID_LEVELSHADERALPHA");
    Bind(wxEVT_ZE_LEVEL_CHANGED, &zeShaderCtrl::OnLevelShaderAlpha, this, ID_LEVELSHADERALPHA);
    m_pSliderShaderAlpha->Destroy();
    m_pSliderShaderAlpha = nullptr;

    m_pTextCtrlShaderCfg->SetBackgroundColour(wxColour(255, 255, 255));
    m_pTextCtrlDestination->SetBackgroundColour(wxColour(255, 255, 255));
    m_pTextCtrlShaderCfg->SetForegroundColour(wxColour(0, 0, 0));
    m_pTextCtrlDestination->SetForegroundColour(wxColour(0, 0, 0));
}

int zeShaderCtrl::GetAlphaLevel() const
{
    return m_pLevelShaderAlpha->GetValue();
}

void zeShaderCtrl::SetAlphaLevel(int level)
{
    m_pLevelShaderAlpha->SetRange(0, 100);
    m_pLevelShaderAlpha->SetValue(level);
}

void zeShaderCtrl::Inspect(zeValueDescriptor value)
{
    m_ValueDescriptor = value;
    zeValue& filter = m_ValueDescriptor.m_Value;
    const int n = filter.GetSubValueCount();
    if (n == 0)
        return;
    if (n == 1)
    {
        ShowText(m_pTextCtrlShaderCfg, wxEmptyString);
        ShowText(m_pTextCtrlDestination, wxEmptyString);
        return;
    }
    ShowText(m_pTextCtrlShaderCfg, zeToWx(filter.GetSubValue(1).Text()));
    ShowText(m_pTextCtrlDestination, n > 2 ? zeToWx(filter.GetSubValue(2).Text()) : wxString());
    // In single precision, as the console keeps it: 0.29 lies just below
    // and shows as 28.
    float alpha = 1.0f;
    if (n == 4)
    {
        // A compiled function at 0, another number as it reads.
        const zeValueBase& sub = filter.GetSubValue(3);
        if (sub.GetType() != ZE_VALUE_FUNCTION)
            alpha = sub.Float();
        else if (sub.Fun() != nullptr)
            alpha = static_cast<float>(sub.Fun()->Eval(0.0));
        else
            LogError("Alpha Filter Function undefined");
    }
    // Truncated towards zero and held in 0..100 (0 for what is no number).
    const double level = static_cast<double>(alpha) * 100.0;
    SetAlphaLevel(level >= 100.0 ? 100 : (level > 0.0 ? static_cast<int>(level) : 0));
}

void zeShaderCtrl::SetTextureName(const zeText0& name)
{
    if (m_ValueDescriptor.m_Value.GetSubValueCount() > 0)
        m_ValueDescriptor.m_Value.GetSubValue(0).SetText(name);
}

void zeShaderCtrl::UpdateValue()
{
    const zeText0 cfg = zeFromWx(m_pTextCtrlShaderCfg->GetValue());
    const zeText0 destination = zeFromWx(m_pTextCtrlDestination->GetValue());
    const zeText0 alpha = FloatToStr(static_cast<float>(GetAlphaLevel()) / 100.0f);
    zeValue& filter = m_ValueDescriptor.m_Value;
    if (cfg.Length() > 0 || destination.Length() > 0)
    {
        switch (filter.GetSubValueCount())
        {
            case 1:
                filter.AddSubValue(cfg, "TXT");
                filter.AddSubValue(destination, "TXT");
                filter.AddSubValue(alpha, "FUNCTION");
                break;
            case 3:
                filter.GetSubValue(1).SetText(cfg);
                filter.GetSubValue(2).SetText(destination);
                filter.AddSubValue(alpha, "FUNCTION");
                break;
            case 4:
                filter.GetSubValue(1).SetText(cfg);
                filter.GetSubValue(2).SetText(destination);
                filter.GetSubValue(3).SetText(alpha);
                filter.GetSubValue(3).SetType(ZE_VALUE_FUNCTION);
                break;
            default:
                break;
        }
    }
    else
    {
        filter.RemoveSubValues(true);
    }
    zeValueDescriptor edited(m_ValueDescriptor);
    // Whoever answers may inspect again (and so replace the kept value) or
    // ask for a rebuild of the window holding this control: it sees the edit
    // running and leaves the control alive until it returns.
    m_iUpdating++;
    SetValue(edited);
    m_iUpdating--;
}

void zeShaderCtrl::OnTextCtrlShaderCfgText(wxCommandEvent&)
{
    UpdateValue();
}

void zeShaderCtrl::OnTextCtrlDestinationText(wxCommandEvent&)
{
    UpdateValue();
}

void zeShaderCtrl::OnLevelShaderAlpha(wxCommandEvent&)
{
    UpdateValue();
}

void zeShaderCtrl::OnBitmapButtonShaderImportClick(wxCommandEvent&)
{
    // As the media pages import: a file in the project folder is named from
    // the folder down, one outside is copied in (never over a file there).
    wxString name;
    if (zeImportIntoProject(this, *this, zeProjectFolder(m_ValueDescriptor),
                            "Cfg files (*.cfg)|*.cfg|All files (*.*)|*.*", name))
        m_pTextCtrlShaderCfg->SetValue(name);
}

void zeShaderCtrl::OnBitmapButtonShaderSelectClick(wxCommandEvent&) {}

void zeShaderCtrl::OnCheckBoxShaderOnOffClick(wxCommandEvent&) {}
