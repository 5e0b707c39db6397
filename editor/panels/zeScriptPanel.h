// The inspector page of SCRIPT values: the script's file name and an editor
// of its text. "Compile & Run >" writes the text back to the file and sets
// the value again, so that the object reads its script anew. The file field
// and the editor follow the page's width; a page too narrow for the row of
// buttons scrolls.
#ifndef ZE_EDITOR_ZESCRIPTPANEL_H
#define ZE_EDITOR_ZESCRIPTPANEL_H

#include "zeIConductorActions.h"
#include "zeScrolledPage.h"

class wxButton;
class wxTextCtrl;

class zeScriptPanel : public zeScrolledPage, public zeIConductorActions
{
public:
    zeScriptPanel(wxWindow* parent, wxWindowID id);
    virtual ~zeScriptPanel();

    // Keeps the value and loads the script it names into the editor; a
    // value without a script name empties the editor. Edits not yet saved
    // stay while the same script is inspected again; before another script
    // replaces them the user is asked whether to save them.
    void Inspect(zeValueDescriptor value);
    // The project of the value shown has closed: the page lets go of it and
    // takes no edit until a value is inspected again. Edits not yet saved
    // are offered for saving first.
    void Forget();
    // Writes the editor's text over the file named in the file field (an
    // existing file inside the project folder); true when written.
    bool SaveScript();

    wxButton* m_pBrowseButton;
    wxButton* m_pCompileButton;
    wxTextCtrl* m_pFileTextCtrl;
    wxTextCtrl* m_pScriptTextCtrl;
    wxButton* m_pSaveButton;

    static const long ID_COMPILEANDRUN;
    static const long ID_SCRIPTEXTCTRL;
    static const long ID_FILETEXTCTRL;
    static const long ID_BROWSESCRIPT;
    static const long ID_SAVEBUTTON;

protected:
    zeValueDescriptor m_ValueDescriptor;

private:
    // The page is sending a value: its echo changes neither field nor
    // editor.
    bool m_bSending = false;
    // The file the editor's text was read from or last written to, and that
    // text: the editor holds unsaved edits when it shows another.
    wxString m_LoadedPath;
    wxString m_LoadedText;

    bool Modified() const;
    // Before the editor's text is replaced: unsaved edits are saved to their
    // file when the user wants them.
    void OfferToSave();
    // Writes the editor's text over the file; reported when it fails.
    bool WriteScript(const wxString& path);
    void Loaded(const wxString& path);

    // The full path of a name in the project folder; false (reported) when
    // the name leaves the folder.
    bool ScriptPath(const wxString& name, wxString& path, bool tell);
    // Sends the value with the name as its script; its echo changes neither
    // field nor editor.
    void SendValue(const wxString& name);
    void Report(const zeText0& text);

    void PlaceControls();
    void OnCompileAndRunClick(wxCommandEvent& event);
    void OnFileTextChanged(wxCommandEvent& event);
    void OnBrowseClick(wxCommandEvent& event);
    void OnSaveClick(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
