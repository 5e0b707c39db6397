// The preview panel of the main window: a 400 x 300 GL canvas showing the
// console's output, and under it a row of eight picture buttons that ask the
// action chain for play, pause, record, stop, full screen, output focus and
// render (the control button does nothing). The canvas takes the largest
// place of the output's proportion in what the panel has above the row,
// centred, black around it; the full-screen, focus and movie buttons keep to
// the row's right end, the others to its left.
#ifndef ZE_EDITOR_ZEPREVIEWWINDOW_H
#define ZE_EDITOR_ZEPREVIEWWINDOW_H

#include <wx/panel.h>

#include "zeIConductorActions.h"

class wxBitmapButton;
class wxGLContext;
class zeGLCanvas;

class zePreviewWindow : public wxPanel, public zeIConductorActions
{
public:
    // Position and size are not used: the panel is 401 x 336.
    zePreviewWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    ~zePreviewWindow() override;

    // Links the panel into the chain; creates its canvas on the first call
    // (with `context` as the canvas's GL context), re-links it later.
    void Init(zeIConductorActions* next, wxGLContext* context);

    // Shows the frame just drawn on `output` (with the editor's context
    // current on it, before its swap), fitted in the panel's canvas with
    // black around it, and swaps the panel: the frame is scaled down into
    // `texture` at the size it is shown, and the panel draws it with a
    // context of its own that shares the editor's textures, so that neither
    // context ever changes window (each change costs the driver a new set
    // of window buffers). The output only swaps while the panel is not on
    // screen. The
    // editor's context is current on `output` again afterwards. False when
    // the frame could not be shown so (no GL framebuffer blits, no context
    // of the panel's own): the caller then shows it its own way.
    bool ShowMirror(zeGLCanvas* output, unsigned int texture);

    // The output's width / height, which the canvas keeps (4 / 3 at first);
    // other values than a positive number change nothing.
    void SetProportion(double proportion);

    // The buttons' command ids, in creation order: play, pause, full screen,
    // output focus, movie, record, stop, control.
    static const long ID_BITMAPBUTTONPLAY;
    static const long ID_BITMAPBUTTONPAUSE;
    static const long ID_BITMAPBUTTONFULLSCREEN;
    static const long ID_BITMAPBUTTONSCREENSHOT;
    static const long ID_BITMAPBUTTONSAVEVIDEO;
    static const long ID_BITMAPBUTTONSAVESESSION;
    static const long ID_BITMAPBUTTON1;
    static const long ID_BITMAPBUTTONCONTROL;

    zeGLCanvas* m_pGLCanvas;

private:
    void OnPlayClick(wxCommandEvent& event);
    void OnPauseClick(wxCommandEvent& event);
    void OnFullscreenClick(wxCommandEvent& event);
    void OnFocusClick(wxCommandEvent& event);
    void OnMovieClick(wxCommandEvent& event);
    void OnRecordClick(wxCommandEvent& event);
    void OnStopClick(wxCommandEvent& event);
    void OnControlClick(wxCommandEvent& event);
    // Canvas and buttons placed for the panel's size.
    void PlaceControls();
    double m_Proportion = 4.0 / 3.0;

    wxBitmapButton* m_pPlay;
    wxBitmapButton* m_pPause;
    wxBitmapButton* m_pFullscreen;
    wxBitmapButton* m_pFocus;
    wxBitmapButton* m_pMovie;
    wxBitmapButton* m_pRecord;
    wxBitmapButton* m_pStop;
    wxBitmapButton* m_pControl;

    // The panel canvas's own context for the mirror, sharing the editor's;
    // owned. None until the first mirrored frame.
    wxGLContext* m_pMirrorContext = nullptr;
    // The editor context's framebuffer object over the mirror texture.
    unsigned int m_MirrorFramebuffer = 0;
};

#endif
