// The inspector page of SOUND values: the sound's file name, details of the
// sound it was resolved to, and the import of sound files into the project.
#ifndef ZE_EDITOR_ZESOUNDPANEL_H
#define ZE_EDITOR_ZESOUNDPANEL_H

#include "zeIConductorActions.h"
#include "zeScrolledPage.h"

class wxButton;
class wxStaticText;
class wxTextCtrl;

class zeSoundPanel : public zeScrolledPage, public zeIConductorActions
{
public:
    zeSoundPanel(wxWindow* parent, wxWindowID id);
    virtual ~zeSoundPanel();

    // Keeps and shows a SOUND value with at least one sub-value; ignores
    // anything else.
    void Inspect(zeValueDescriptor value);
    // The project of the value shown has closed: the page lets go of it and
    // takes no edit until a value is inspected again.
    void Forget();
    // The details of the sound the kept value carried when it was
    // inspected.
    void ShowDetails();
    // What the import button does once a file was chosen.
    void ImportPath(const wxString& path);

    wxButton* m_pImportButton;
    wxTextCtrl* m_pSoundTextCtrl;
    wxStaticText* m_pDetailsText;

    static const long ID_TEXTCTRLSOUND;
    static const long ID_STATICTEXTDETAILS;
    static const long ID_BUTTONIMPORT;

protected:
    zeValueDescriptor m_ValueDescriptor;
    // Name and details text of the inspected value's sound (empty: none).
    zeText0 m_SoundName;
    zeText0 m_Details;

private:
    // The field beside the import button, the details below it.
    void PlaceControls();
    void OnSoundTextChanged(wxCommandEvent& event);
    void OnImportClick(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
