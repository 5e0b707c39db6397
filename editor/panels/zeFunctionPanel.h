// The inspector's function page: edits the first sub-value of a value of an
// ALPHA, SYNC, PHASE, FUNCTION or NUM parameter. The sub-value shows as text
// in an expression field and as the position of a level over a range that
// the user types into two fields (0 and 1 at first). Typing writes the value
// as soon as the text builds a function (a NUM value: is a number); a text
// that does not is written only with Enter, and until then the field is red
// and the status line under it tells why (see zeExpressionField.h). Moving
// the level writes the number its position stands for into the expression
// field, which writes the value in turn.
// Below, a plot shows the value's own function: across, one beat of the
// expression's first variable (the one the effects set to the tempo's angle,
// 0 to 2 pi); up, the page's range, widened to hold the curve. A number or an
// expression without variables is a flat line. Nine buttons with function
// names complete the page.
#ifndef ZE_EDITOR_ZEFUNCTIONPANEL_H
#define ZE_EDITOR_ZEFUNCTIONPANEL_H

#include "zeIConductorActions.h"
#include "zeScrolledPage.h"

class wxButton;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
class wxZeLevelCtrl;

class zeFunctionPanel : public zeScrolledPage, public zeIConductorActions
{
public:
    // Position and size are not used: the page is 224 x 300.
    zeFunctionPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    ~zeFunctionPanel() override;

    // Shows the value and makes it the one that later edits write; a value
    // of another parameter type changes only the label.
    void Inspect(zeValueDescriptor value);
    // The project of the value shown has closed: the page lets go of it and
    // takes no edit until a value is inspected again.
    void Forget();
    const zeValueDescriptor& GetValueDescriptor() const { return m_ValueDescriptor; }

    static const long ID_FUNCTIONTEXTCTRL;
    static const long ID_PANELPLOT2D;
    static const int kPlotWidth = 136;
    static const int kPlotHeight = 72;
    static const long ID_STATICBITMAP1;
    static const long ID_STATICTEXT1;
    static const long ID_SLIDERNUMBER;
    static const long ID_TEXTCTRL1;
    static const long ID_TEXTCTRLMAX;
    static const long ID_PANEL1;
    static const long ID_BUTTON5;
    static const long ID_BUTTON1;
    static const long ID_BUTTON4;
    static const long ID_BUTTON2;
    static const long ID_BUTTON7;
    static const long ID_BUTTON3;
    static const long ID_BUTTON8;
    static const long ID_BUTTON9;
    static const long ID_BUTTON6;

    wxTextCtrl* m_pFunctionText;
    // Under the field: why its text is not written (empty when it is).
    wxStaticText* m_pStatus;
    wxPanel* m_pPlot;
    // The plot, kPlotWidth x kPlotHeight.
    wxStaticBitmap* m_pPicture;
    wxStaticText* m_pLabel;
    wxZeLevelCtrl* m_pLevel;
    wxTextCtrl* m_pMin;
    wxTextCtrl* m_pMax;
    wxPanel* m_pButtons;

private:
    void OnFunctionTextCtrlText(wxCommandEvent& event);
    void OnFunctionTextCtrlEnter(wxCommandEvent& event);
    // Writes the field's text into the value and sends it; false when the
    // text is nothing the value can take (a NUM value's non-number).
    bool WriteText();
    // Checks the field's text: true when it builds (or is a number), else
    // the field is marked and the status line tells why.
    bool CheckText();
    void OnSliderNumberChanged(wxCommandEvent& event);

    // The number each range field begins with (0 when none).
    double RangeMin() const;
    double RangeMax() const;
    // Draws the plot of the stored value (an empty plot without one); value
    // is what the value gives now, the line of a number.
    void Plot(double value);
    void OnRangeText(wxCommandEvent& event);

    zeValueDescriptor m_ValueDescriptor;
    // True while the page's own write travels the chain: a value inspected
    // again meanwhile leaves the field as the user has it.
    bool m_bWriting;
    // What the stored value gave when it was inspected (the plot's line for
    // a number).
    double m_Shown;
};

#endif
