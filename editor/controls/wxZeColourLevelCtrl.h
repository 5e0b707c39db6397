// A level that edits one component of a colour (red, green, blue, alpha, hue,
// saturation or value) over a ramp of the colours it can reach. A panel links
// several of them and a colour panel, so that moving one recolours the others
// at once. A change the user makes is reported with wxEVT_ZE_LEVEL_CHANGED;
// the colour is then read from the control. SetColour sends nothing.
#ifndef ZE_EDITOR_WXZECOLOURLEVELCTRL_H
#define ZE_EDITOR_WXZECOLOURLEVELCTRL_H

#include <wx/bitmap.h>

#include "wxZeColour.h"
#include "wxZeLevelCtrl.h"

class wxZeColourPanel;

class wxZeColourLevelCtrl : public wxZeLevelCtrl, public wxZeColour
{
public:
    enum
    {
        RED = 0,
        GREEN = 1,
        BLUE = 2,
        ALPHA = 3,
        HUE = 4,
        SATURATION = 5,
        VALUE = 6
    };

    // The range given is replaced by 0 ... 255; SetColourComponent follows.
    wxZeColourLevelCtrl(wxWindow* parent, wxWindowID id, int value = 0, int minValue = 0,
                        int maxValue = 255, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxValidator& validator = wxDefaultValidator,
                        const wxString& name = wxT("wxZeColourLevelCtrl"));
    virtual ~wxZeColourLevelCtrl() {}

    // Which component the control edits; it starts at transparent black.
    void SetColourComponent(int component);
    int GetColourComponent() const { return m_Component; }

    void SetValue(int value) override;
    void Draw(wxDC& dc) override;

    virtual void SetStartColour(const wxColour& colour) { m_StartColour = colour; }
    virtual void SetEndColour(const wxColour& colour) { m_EndColour = colour; }
    // Takes the colour; with propagate, hands it on to the linked controls
    // and colour panel (which do not hand it further).
    virtual void SetColour(const wxColour& colour, bool propagate);
    virtual wxColour GetColour() const { return m_Colour; }
    virtual void SetRed(unsigned char value, bool propagate);
    virtual void SetGreen(unsigned char value, bool propagate);
    virtual void SetBlue(unsigned char value, bool propagate);
    virtual void SetAlpha(unsigned char value, bool propagate);
    virtual void SetHue(unsigned int value, bool propagate);
    virtual void SetSaturation(unsigned char value, bool propagate);
    virtual void SetBrightness(unsigned char value, bool propagate);
    // Links the siblings; a control of another component, or this one, is
    // not linked.
    virtual void LinkRGBAControls(wxZeColourLevelCtrl* red, wxZeColourLevelCtrl* green,
                                  wxZeColourLevelCtrl* blue, wxZeColourLevelCtrl* alpha);
    virtual void LinkHSVControls(wxZeColourLevelCtrl* hue, wxZeColourLevelCtrl* saturation,
                                 wxZeColourLevelCtrl* value);
    virtual void LinkColourPanel(wxZeColourPanel* panel);
    virtual void PropagateColour();
    virtual void CreatePattern();
    virtual void UpdatePattern();

    // The value, the ramp and the pattern from the colour.
    void SyncFromColour();

    const wxColour& GetStartColour() const { return m_StartColour; }
    const wxColour& GetEndColour() const { return m_EndColour; }
    // The pattern, brought up to the colour first.
    const wxBitmap& GetPattern() const;

protected:
    // Takes the colour with the HSV fields changed.
    void SetColourFromHSV(bool propagate);
    // One link, when the control edits that component and is not this one.
    void Link(wxZeColourLevelCtrl*& link, wxZeColourLevelCtrl* control, int component);

    bool m_bInitialised;
    int m_Component;
    wxBitmap m_Pattern;
    wxColour m_StartColour;
    wxColour m_EndColour;
    wxZeColourLevelCtrl* m_pRedCtrl;
    wxZeColourLevelCtrl* m_pGreenCtrl;
    wxZeColourLevelCtrl* m_pBlueCtrl;
    wxZeColourLevelCtrl* m_pHueCtrl;
    wxZeColourLevelCtrl* m_pSaturationCtrl;
    wxZeColourLevelCtrl* m_pValueCtrl;
    wxZeColourLevelCtrl* m_pAlphaCtrl;
    wxZeColourPanel* m_pColourPanel;
    // A missing pattern is reported once, not on every colour change.
    bool m_bPatternReported;
    // The colour changed since the pattern was drawn: it is drawn again when
    // it is next painted or asked for, not on every change (a row of levels
    // takes many colours while it is built).
    bool m_bPatternStale = false;
};

#endif
