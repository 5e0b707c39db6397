#include "zeSoundPanel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "media/zeSound.h"
#include "media/zeVideoManager.h"
#include "zeConductorText.h"
#include "zeMediaFiles.h"

const long zeSoundPanel::ID_TEXTCTRLSOUND = wxNewId();
const long zeSoundPanel::ID_STATICTEXTDETAILS = wxNewId();
const long zeSoundPanel::ID_BUTTONIMPORT = wxNewId();

wxBEGIN_EVENT_TABLE(zeSoundPanel, zeScrolledPage) wxEND_EVENT_TABLE()

    zeSoundPanel::zeSoundPanel(wxWindow* parent, wxWindowID id)
{
    Create(parent, id, wxDefaultPosition, wxSize(254, 97), wxTAB_TRAVERSAL, "id");
    zeInitScrolledPage(this);
    SetForegroundColour(wxColour(255, 255, 255));
    SetBackgroundColour(wxColour(0, 0, 0));
    m_pSoundTextCtrl = new wxTextCtrl(this, ID_TEXTCTRLSOUND, wxEmptyString, wxPoint(104, 8),
                                      wxSize(208, 21), 0, wxDefaultValidator, "ID_TEXTCTRLSOUND");
    m_pDetailsText = new wxStaticText(this, ID_STATICTEXTDETAILS, _("Details:"), wxPoint(8, 40),
                                      wxSize(256, 112), 0, "ID_STATICTEXTDETAILS");
    m_pDetailsText->SetForegroundColour(wxColour(255, 255, 255));
    m_pDetailsText->SetBackgroundColour(wxColour(0, 0, 0));
    m_pImportButton = new wxButton(this, ID_BUTTONIMPORT, _("Import Sound"), wxPoint(8, 8),
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTONIMPORT");
    m_pImportButton->SetForegroundColour(wxColour(255, 255, 255));
    m_pImportButton->SetBackgroundColour(wxColour(0, 0, 0));
    PlaceControls();
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             PlaceControls();
             event.Skip();
         });

    Connect(ID_TEXTCTRLSOUND, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zeSoundPanel::OnSoundTextChanged));
    Connect(ID_BUTTONIMPORT, wxEVT_COMMAND_BUTTON_CLICKED,
            wxCommandEventHandler(zeSoundPanel::OnImportClick));
}

zeSoundPanel::~zeSoundPanel() {}

void zeSoundPanel::PlaceControls()
{
    // A toolkit's button may be larger than the room left for it: the field
    // then moves to its right and the details below it. On a narrow page the
    // field and the details give up width; the page scrolls to what still
    // does not fit.
    const wxSize page = GetClientSize();
    const wxSize button = m_pImportButton->GetSize();
    const int fieldLeft = std::max(104, 8 + button.GetWidth() + 8);
    const int fieldHeight = m_pSoundTextCtrl->GetSize().GetHeight();
    zePlaceOnPage(
        this, m_pSoundTextCtrl,
        wxRect(fieldLeft, 8, std::clamp(page.GetWidth() - fieldLeft - 8, 60, 208), fieldHeight));
    zePlaceOnPage(this, m_pDetailsText,
                  wxRect(8, std::max(40, 8 + button.GetHeight() + 8),
                         std::clamp(page.GetWidth() - 16, 120, 256), 112));
    zeFitScrolledArea(this);
}

void zeSoundPanel::Inspect(zeValueDescriptor value)
{
    if (value.m_ParameterDescriptor.m_ParamDefinition.GetType() != ZE_PARAM_SOUND ||
        value.m_Value.GetSubValueCount() == 0)
        return;
    m_ValueDescriptor = value;
    Enable();
    m_pSoundTextCtrl->ChangeValue(zeToWx(m_ValueDescriptor.m_Value.GetSubValue(0).Text()));
    // The sound is read now, while the value is fresh from its object: the
    // kept copy may outlive the sound (a project closed meanwhile).
    m_SoundName = zeText0();
    m_Details = zeText0();
    const zeData& first = m_ValueDescriptor.m_Value.GetSubValue(0);
    zeSound* sound = first.Text().Length() > 0 ? first.Sound() : nullptr;
    if (sound != nullptr)
    {
        m_SoundName = sound->GetName();
        const zeAudioFormat format = sound->GetAudioFormat();
        const unsigned long long nanoseconds =
            static_cast<unsigned long long>(static_cast<uint32_t>(sound->GetDuration())) *
            1000000ULL;
        m_Details = zeText0("Name: ") + m_SoundName + "\nChannels: " + IntToStr(format.m_Channels) +
                    " Rate: " + IntToStr(format.m_SampleRate) +
                    "\nDuration: " + zeVideoManager::NanosecondsToTimecode(nanoseconds);
    }
    ShowDetails();
}

void zeSoundPanel::Forget()
{
    m_ValueDescriptor = zeValueDescriptor();
    // Nothing of the closed project's sound stays on the page.
    m_SoundName = zeText0();
    m_Details = zeText0();
    m_pSoundTextCtrl->ChangeValue(wxEmptyString);
    m_pDetailsText->SetLabel(wxEmptyString);
    Disable();
}

void zeSoundPanel::ShowDetails()
{
    if (m_ValueDescriptor.m_Value.GetSubValueCount() == 0)
        return;
    if (m_ValueDescriptor.m_Value.GetSubValue(0).Text().Length() == 0)
    {
        LogError(zeText0("SoundPanel::Empty string"));
        return;
    }
    // The sound the value carried when it was last inspected.
    if (m_Details.Length() == 0)
        return;
    Log(m_SoundName);
    m_pDetailsText->SetLabel(zeToWx(m_Details));
}

void zeSoundPanel::OnSoundTextChanged(wxCommandEvent&)
{
    // Before any value was inspected there is no sub-value to name a sound:
    // the edit reaches no object.
    if (m_ValueDescriptor.m_Value.GetSubValueCount() > 0)
        m_ValueDescriptor.m_Value.GetSubValue(0).SetText(zeFromWx(m_pSoundTextCtrl->GetValue()));
    SetValue(m_ValueDescriptor);
    ShowDetails();
}

void zeSoundPanel::ImportPath(const wxString& path)
{
    wxString name;
    if (zeImportPathIntoProject(*this, zeProjectFolder(m_ValueDescriptor), path, name))
        m_pSoundTextCtrl->SetValue(name);
}

void zeSoundPanel::OnImportClick(wxCommandEvent&)
{
    wxString name;
    if (zeImportIntoProject(
            this, *this, zeProjectFolder(m_ValueDescriptor),
            "Sound files (*.mp3;*.wav;*.ogg;)|*.mp3;*.wav;*.ogg|All files (*.*)|*.*", name))
        m_pSoundTextCtrl->SetValue(name);
}
