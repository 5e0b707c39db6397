// The configuration dialog's pages and the advanced-output window the Output
// page opens. They lay out controls only: no value is read or stored.
#ifndef ZE_EDITOR_ZECONFIGURATIONPAGES_H
#define ZE_EDITOR_ZECONFIGURATIONPAGES_H

#include <wx/frame.h>
#include <wx/panel.h>

class wxButton;
class wxChoice;
class wxComboBox;
class wxSpinCtrl;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// Two captioned text fields side by side. The controls are children of the panel, which deletes
// them; the pointers only refer to them.
class zeConfigurationGeneral : public wxPanel
{
public:
    zeConfigurationGeneral(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize);

private:
    // Heads the right-hand column, above m_pSecondText; m_pOptionCaption heads the left.
    wxStaticText* m_pLabelCaption;
    wxStaticText* m_pOptionCaption;
    wxTextCtrl* m_pSecondText;
    wxTextCtrl* m_pFirstText;
};

class zeConfigurationAdvancedOutput;

class zeConfigurationOutput : public wxPanel
{
public:
    zeConfigurationOutput(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize);

    // Reached through the Bind on the button's id in the constructor.
    void OnAdvancedOutputClick(wxCommandEvent& event);
    zeConfigurationAdvancedOutput* GetAdvancedOutput() const { return m_pAdvancedOutput; }

private:
    // Moves the controls apart where the toolkit's controls outgrow their
    // places and sets the page's minimum size to hold them all.
    void FitToControls();

    wxButton* m_pAdvancedButton;
    wxSpinCtrl* m_pWidth;
    wxStaticText* m_pHeightCaption;
    wxStaticText* m_pWidthCaption;
    wxStaticBox* m_pResolutionBox;
    wxStaticBox* m_pScreenBox;
    wxSpinCtrl* m_pHeight;
    wxComboBox* m_pResolution;
    wxComboBox* m_pScreen;
    // Null until the first click; each click sets it to the window just made.
    zeConfigurationAdvancedOutput* m_pAdvancedOutput;
};

// A frame of four panels in a two by two grid. Buttons and lists sit on the panels, not on the
// frame.
class zeConfigurationAdvancedOutput : public wxFrame
{
public:
    zeConfigurationAdvancedOutput(wxWindow* parent, wxWindowID id,
                                  const wxPoint& pos = wxDefaultPosition,
                                  const wxSize& size = wxDefaultSize);

private:
    void OnPanel1Paint(wxPaintEvent& event);
    void OnPanel2Paint(wxPaintEvent& event);

    wxChoice* m_pDisplay1;
    wxButton* m_pDeleteClip;
    wxStaticText* m_pDisplay1Caption;
    // Parent of the four display lists and their captions.
    wxPanel* m_pDisplays;
    wxChoice* m_pDisplay3;
    // Parent of the two clip buttons and the resolution list; OnPanel1Paint handles its paint
    // events.
    wxPanel* m_pClipBar;
    wxStaticText* m_pDisplay4Caption;
    wxStaticText* m_pDisplay2Caption;
    wxButton* m_pAddClip;
    // Stays empty and takes the room left over when the window grows.
    wxPanel* m_pClips;
    wxChoice* m_pClipResolution;
    wxPanel* m_pTopPanel2;
    wxStaticText* m_pDisplay3Caption;
    wxChoice* m_pDisplay2;
    wxChoice* m_pDisplay4;
};

#endif
