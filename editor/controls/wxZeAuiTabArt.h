// The tab strips of the editor's notebooks: a black strip, the active tab
// plain white, inactive tabs plain grey (148,148,148), bold caption on the
// active tab, captions shortened with "..." to fit, and close, scroll and
// window-list buttons drawn as squares of the button colour with the glyph
// cut out. Every notebook of the main window gets its own instance through
// wxAuiNotebook::SetArtProvider; each tab control holds a clone.
#ifndef ZE_EDITOR_WXZEAUITABART_H
#define ZE_EDITOR_WXZEAUITABART_H

#include <wx/aui/auibook.h>
#include <wx/aui/tabart.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/font.h>
#include <wx/pen.h>

class wxZeAuiTabArt : public wxAuiTabArt
{
public:
    wxZeAuiTabArt();
    ~wxZeAuiTabArt() override;

    // A fresh art with this one's three fonts; nothing else is copied.
    wxAuiTabArt* Clone() override;
    void SetFlags(unsigned int flags) override;
    // The fixed tab width for the room of the tab control and its tab
    // count (between 100 and 220, at most half the room); the control's
    // height becomes the tab control height.
    void SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount,
                       wxWindow* wnd = nullptr) override;
    void SetNormalFont(const wxFont& font) override;
    void SetSelectedFont(const wxFont& font) override;
    void SetMeasuringFont(const wxFont& font) override;
    // The base colour, of the tab outlines and the active tab's edge.
    void SetColour(const wxColour& colour) override;
    // The active tab stays white: the colour is not used.
    void SetActiveColour(const wxColour& colour) override;

    void DrawBorder(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
                 int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect,
                 int* xExtent) override;
    void DrawButton(wxDC& dc, wxWindow* wnd, const wxRect& inRect, int bitmapId, int buttonState,
                    int orientation, wxRect* outRect) override;
    wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption,
                      const wxBitmapBundle& bitmap, bool active, int closeButtonState,
                      int* xExtent) override;
    // The window-list menu: one check item per page; answers the chosen
    // page's index, or -1.
    int ShowDropDown(wxWindow* wnd, const wxAuiNotebookPageArray& pages, int activeIdx) override;
    int GetIndentSize() override;
    int GetBorderWidth(wxWindow* wnd) override;
    int GetAdditionalBorderSpace(wxWindow* wnd) override;
    int GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                           const wxSize& requiredBmpSize) override;

    // Each of red, green and blue times percent / 100, at most 255; alpha
    // 255.
    static wxColour ScaleColour(const wxColour& colour, int percent);
    // The base colour for a system face colour: a pale face is darkened to
    // 92 %.
    static wxColour BaseColourFor(const wxColour& face);
    // A 16 x 16 square of the colour with the glyph transparent: 32 bytes,
    // two a row from the top, least significant bit leftmost, 0 bits the
    // glyph.
    static wxBitmap MakeButtonBitmap(const unsigned char* bits, const wxColour& colour);
    // The caption as it fits into `room` pixels with the DC's font: whole,
    // or its first characters followed by "...", or "..." alone.
    static wxString ShortenCaption(wxDC& dc, const wxString& caption, int room);

    const wxColour& GetBaseColour() const { return m_BaseColour; }
    wxColour GetBorderColour() const { return m_BorderPen.GetColour(); }
    int GetFixedTabWidth() const { return m_FixedTabWidth; }
    int GetTabCtrlHeight() const { return m_TabCtrlHeight; }
    unsigned int GetFlags() const { return m_Flags; }
    const wxFont& GetNormalFont() const { return m_NormalFont; }
    const wxFont& GetSelectedFont() const { return m_SelectedFont; }
    const wxFont& GetMeasuringFont() const { return m_MeasuringFont; }

private:
    // Pens and brush of the base colour.
    void TakeBaseColour(const wxColour& colour);

    wxFont m_NormalFont;
    wxFont m_SelectedFont;
    wxFont m_MeasuringFont;
    wxColour m_BaseColour;
    wxPen m_BaseColourPen;
    wxPen m_BorderPen;
    wxBrush m_BaseColourBrush;
    wxBitmap m_ActiveCloseBmp;
    wxBitmap m_StripCloseBmp;
    wxBitmap m_DisabledCloseBmp;
    wxBitmap m_ActiveLeftBmp;
    wxBitmap m_DisabledLeftBmp;
    wxBitmap m_ActiveRightBmp;
    wxBitmap m_DisabledRightBmp;
    wxBitmap m_ActiveWindowListBmp;
    wxBitmap m_DisabledWindowListBmp;
    int m_FixedTabWidth;
    int m_TabCtrlHeight;
    unsigned int m_Flags;
};

#endif
