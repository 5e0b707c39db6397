// A panel that shows an image held in system memory without OpenGL: every
// paint stretches the image over the whole panel, upside down (rows as GL
// reads them back). The panel does not own the image; painting replaces it
// with its scaled copy. No window of the editor creates it yet.
#ifndef ZE_EDITOR_PREVIEWWINDOWSYSTEMMEM_H
#define ZE_EDITOR_PREVIEWWINDOWSYSTEMMEM_H

#include <wx/panel.h>

class wxImage;

class PreviewWindowSystemMem : public wxPanel
{
public:
    PreviewWindowSystemMem(wxWindow* parent, wxWindowID id);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    // Not owned.
    wxImage* m_pImage;

    wxDECLARE_EVENT_TABLE();
};

#endif
