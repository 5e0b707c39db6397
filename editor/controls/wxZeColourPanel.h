// A small panel showing a colour with its transparency over a black-and-white
// checkerboard, or a picture fitted into the panel and tinted by the colour
// (each pixel multiplied by it, alpha included). It sends no events.
#ifndef ZE_EDITOR_WXZECOLOURPANEL_H
#define ZE_EDITOR_WXZECOLOURPANEL_H

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "wxZeColour.h"

class wxDC;

class wxZeColourPanel : public wxPanel, public wxZeColour
{
public:
    wxZeColourPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                    const wxString& name = wxT("wxZeColourPanel"));
    virtual ~wxZeColourPanel() {}

    // The colour, alpha included; repaints.
    void SetColour(const wxColour& colour);
    wxColour GetColour() const { return m_Colour; }
    // A valid picture replaces the shown one and is fitted; an invalid one
    // keeps it. Repaints in every case.
    void SetBitmap(const wxBitmap& bitmap);
    // Back to what a new panel shows: opaque black, no picture; repaints.
    void Reset();
    // Scales the picture to fit the panel, keeping its proportions.
    void FitBitmap();
    // Rebuilds the panel's image from the colour and the picture.
    void UpdatePattern();

    const wxBitmap& GetFittedBitmap() const { return m_FittedBitmap; }
    const wxBitmap& GetPattern() const { return m_Pattern; }

    // Draws the panel as it paints itself.
    void Draw(wxDC& dc);

protected:
    virtual void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    // A new pattern of that size; none for an empty size.
    void CreatePattern(int width, int height);

    wxBitmap m_Pattern;
    wxBitmap m_FittedBitmap;
    wxBitmap m_Bitmap;

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
