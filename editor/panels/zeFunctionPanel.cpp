#include "zeFunctionPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "scripting/zeMathFunction.h"
#include "scripting/zeMathVariable.h"
#include "wxZeLevelCtrl.h"
#include "zeExpressionField.h"
#include "zeConductorText.h"

const long zeFunctionPanel::ID_FUNCTIONTEXTCTRL = wxNewId();
const long zeFunctionPanel::ID_PANELPLOT2D = wxNewId();
const long zeFunctionPanel::ID_STATICBITMAP1 = wxNewId();
const long zeFunctionPanel::ID_STATICTEXT1 = wxNewId();
const long zeFunctionPanel::ID_SLIDERNUMBER = wxNewId();
const long zeFunctionPanel::ID_TEXTCTRL1 = wxNewId();
const long zeFunctionPanel::ID_TEXTCTRLMAX = wxNewId();
const long zeFunctionPanel::ID_PANEL1 = wxNewId();
const long zeFunctionPanel::ID_BUTTON5 = wxNewId();
const long zeFunctionPanel::ID_BUTTON1 = wxNewId();
const long zeFunctionPanel::ID_BUTTON4 = wxNewId();
const long zeFunctionPanel::ID_BUTTON2 = wxNewId();
const long zeFunctionPanel::ID_BUTTON7 = wxNewId();
const long zeFunctionPanel::ID_BUTTON3 = wxNewId();
const long zeFunctionPanel::ID_BUTTON8 = wxNewId();
const long zeFunctionPanel::ID_BUTTON9 = wxNewId();
const long zeFunctionPanel::ID_BUTTON6 = wxNewId();

namespace
{
enum class zeFunctionKind
{
    Expression, // ALPHA, SYNC, PHASE, FUNCTION: the sub-value's text
    Number,     // NUM: a number
    None        // any other type: the page neither shows nor writes it
};

zeFunctionKind KindOf(const zeValueDescriptor& value)
{
    switch (value.m_ParameterDescriptor.m_ParamDefinition.GetType())
    {
        case ZE_PARAM_ALPHA:
        case ZE_PARAM_SYNC:
        case ZE_PARAM_PHASE:
        case ZE_PARAM_FUNCTION:
            return zeFunctionKind::Expression;
        case ZE_PARAM_NUM:
            return zeFunctionKind::Number;
        default:
            return zeFunctionKind::None;
    }
}

// Reads a number with a decimal point whatever the locale. `whole` tells
// whether the text held nothing else (blanks aside).
double ReadNumber(const wxString& text, bool* whole)
{
    std::istringstream in(std::string(text.utf8_str().data()));
    in.imbue(std::locale::classic());
    double number = 0.0;
    if (!(in >> number))
    {
        *whole = false;
        return 0.0;
    }
    in >> std::ws;
    *whole = in.eof() && std::isfinite(number);
    return number;
}

double LeadingNumber(const wxTextCtrl* field)
{
    bool whole = false;
    const double number = ReadNumber(field->GetValue(), &whole);
    return std::isfinite(number) ? number : 0.0;
}

// A sub-value that holds a fraction keeps one: float and double numbers.
bool HoldsFraction(const zeValueBase& sub)
{
    return sub.Type() == ZE_DATA_NUMBER_FLOAT || sub.Type() == ZE_DATA_NUMBER_DOUBLE ||
           sub.GetType() == ZE_VALUE_FLOAT || sub.GetType() == ZE_VALUE_DOUBLE;
}

// The text the level writes for a number: a whole number as such ("15"),
// any other with six decimals ("0.500000").
zeText0 NumberText(double x)
{
    if (std::floor(x) == x && std::fabs(x) < 1e9)
        return IntToStr(static_cast<int>(x));
    return FloatToStr(x);
}

// The plot's colours.
const unsigned char kPlotBack[3] = {24, 24, 24};
const unsigned char kPlotAxis[3] = {80, 80, 80};
const unsigned char kPlotCurve[3] = {255, 176, 0};
// Rows left free above and below the curve.
const int kPlotMargin = 4;

// The value's function at count points of one beat: the expression's first
// variable from 0 to 2 pi, the others as they stand. A number, and an
// expression without variables or without a compiled function, give `value`
// all along.
std::vector<double> Curve(zeValueBase& sub, double value, int count)
{
    std::vector<double> ys(static_cast<size_t>(count), value);
    zeMathFunction* function = sub.Type() == ZE_DATA_FUNCTION ? sub.Fun() : nullptr;
    if (function == nullptr || function->GetVariableCount() == 0 ||
        function->GetVariable(0) == nullptr)
        return ys;
    // The function is the object's own, which the show goes on evaluating:
    // its first variable and its last value are put back afterwards.
    const double kept = function->GetVariable(0)->GetValue();
    const double turn = 2.0 * 3.14159265358979323846;
    for (int i = 0; i < count; i++)
    {
        const double x = count > 1 ? turn * i / (count - 1) : 0.0;
        ys[static_cast<size_t>(i)] = function->EvalValues(&x, 1);
    }
    function->EvalValues(&kept, 1);
    return ys;
}

void PutPixel(wxImage& image, int x, int y, const unsigned char* colour)
{
    if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight())
        image.SetRGB(x, y, colour[0], colour[1], colour[2]);
}

// The picture of the curve over the range lo..hi, widened to hold every
// finite point of it; a range of no height is widened by a half up and down,
// one too wide to measure is -0.5..0.5.
// A point that is not finite leaves its column empty.
wxBitmap PlotPicture(const std::vector<double>& ys, double lo, double hi, int width, int height)
{
    if (lo > hi)
        std::swap(lo, hi);
    for (double y : ys)
        if (std::isfinite(y))
        {
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    // A range too wide to measure is the one around 0.
    if (!std::isfinite(hi - lo))
        lo = hi = 0.0;
    if (!(hi > lo))
    {
        lo -= 0.5;
        hi += 0.5;
    }
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), kPlotBack[0], kPlotBack[1], kPlotBack[2]);
    const int top = kPlotMargin;
    const int rows = std::max(1, height - 2 * kPlotMargin);
    auto row = [&](double y)
    { return top + static_cast<int>(std::lround((hi - y) / (hi - lo) * (rows - 1))); };
    if (lo < 0.0 && hi > 0.0)
        for (int x = 0; x < width; x++)
            PutPixel(image, x, row(0.0), kPlotAxis);
    // Each point joined to the one before it by a vertical run.
    int before = -1;
    for (int x = 0; x < width && x < static_cast<int>(ys.size()); x++)
    {
        const double y = ys[static_cast<size_t>(x)];
        if (!std::isfinite(y))
        {
            before = -1;
            continue;
        }
        const int r = row(y);
        const int from = before < 0 ? r : before;
        for (int k = std::min(from, r); k <= std::max(from, r); k++)
            PutPixel(image, x, k, kPlotCurve);
        before = r;
    }
    return wxBitmap(image);
}

wxButton* FunctionButton(wxWindow* parent, long id, const char* label, int x, int y, int width,
                         const char* name)
{
    // Exact fit: the toolkit's usual button padding would leave no room for
    // the label in these small buttons.
    return new wxButton(parent, id, wxGetTranslation(label), wxPoint(x, y), wxSize(width, 23),
                        wxBU_EXACTFIT, wxDefaultValidator, name);
}
} // namespace

zeFunctionPanel::zeFunctionPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : m_pStatus(nullptr), m_bWriting(false), m_Shown(0.0)
{
    wxInitAllImageHandlers();
    Create(parent, id, wxDefaultPosition, wxSize(224, 300), wxTAB_TRAVERSAL, "id");
    zeInitScrolledPage(this);
    SetBackgroundColour(wxColour(0, 0, 0));

    m_pFunctionText =
        new wxTextCtrl(this, ID_FUNCTIONTEXTCTRL, wxEmptyString, wxPoint(8, 56), wxSize(144, 32),
                       wxTE_PROCESS_ENTER, wxDefaultValidator, "ID_FUNCTIONTEXTCTRL");
    // Two lines of the parser's message between the field and the plot.
    m_pStatus = zeNewExpressionStatus(this, wxPoint(8, 89), wxSize(148, 30), "ID_STATUS");
    m_pPlot = new wxPanel(this, ID_PANELPLOT2D, wxPoint(8, 120), wxSize(144, 144), wxTAB_TRAVERSAL,
                          "ID_PANELPLOT2D");
    m_pPlot->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR));
    m_pPicture = new wxStaticBitmap(
        m_pPlot, ID_STATICBITMAP1, PlotPicture({}, 0.0, 1.0, kPlotWidth, kPlotHeight),
        wxPoint(0, 8), wxSize(kPlotWidth, kPlotHeight), 0, "ID_STATICBITMAP1");
    m_pLabel = new wxStaticText(this, ID_STATICTEXT1, wxGetTranslation("Type: Function"),
                                wxPoint(8, 8), wxDefaultSize, 0, "ID_STATICTEXT1");
    m_pLabel->SetForegroundColour(wxColour(255, 255, 255));
    // A toolkit's text taller than the room above the level is raised, so
    // that the level does not cover its lower edge.
    m_pLabel->Move(8, std::max(0, std::min(8, 24 - m_pLabel->GetSize().GetHeight())));
    m_pLevel = new wxZeLevelCtrl(this, ID_SLIDERNUMBER, 0, 0, 100, wxPoint(0, 24), wxSize(152, 24),
                                 0, wxDefaultValidator, "ID_SLIDERNUMBER");
    m_pMin = new wxTextCtrl(this, ID_TEXTCTRL1, wxGetTranslation("0"), wxPoint(152, 24),
                            wxSize(40, 21), 0, wxDefaultValidator, "ID_TEXTCTRL1");
    m_pMax = new wxTextCtrl(this, ID_TEXTCTRLMAX, wxGetTranslation("1"), wxPoint(200, 24),
                            wxSize(40, 21), 0, wxDefaultValidator, "ID_TEXTCTRLMAX");
    m_pButtons = new wxPanel(this, ID_PANEL1, wxPoint(160, 56), wxSize(88, 164), wxTAB_TRAVERSAL,
                             "ID_PANEL1");
    // The buttons name functions and carry no action.
    FunctionButton(m_pButtons, ID_BUTTON5, "cos", 0, 0, 32, "ID_BUTTON5");
    FunctionButton(m_pButtons, ID_BUTTON1, "sin", 32, 0, 32, "ID_BUTTON1");
    FunctionButton(m_pButtons, ID_BUTTON4, "tan", 0, 24, 32, "ID_BUTTON4");
    FunctionButton(m_pButtons, ID_BUTTON2, "log", 32, 24, 32, "ID_BUTTON2");
    FunctionButton(m_pButtons, ID_BUTTON7, "exp", 32, 48, 32, "ID_BUTTON7");
    FunctionButton(m_pButtons, ID_BUTTON3, "sqr", 0, 48, 32, "ID_BUTTON3");
    FunctionButton(m_pButtons, ID_BUTTON8, "sqrt", 0, 72, 32, "ID_BUTTON8");
    FunctionButton(m_pButtons, ID_BUTTON9, "1/x", 32, 72, 32, "ID_BUTTON9");
    FunctionButton(m_pButtons, ID_BUTTON6, "cos*sin", 0, 96, 64, "ID_BUTTON6");
    zeFitScrolledArea(this);

    Connect(ID_FUNCTIONTEXTCTRL, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zeFunctionPanel::OnFunctionTextCtrlText));
    Connect(ID_FUNCTIONTEXTCTRL, wxEVT_COMMAND_TEXT_ENTER,
            wxCommandEventHandler(zeFunctionPanel::OnFunctionTextCtrlEnter));
    Connect(ID_SLIDERNUMBER, wxEVT_ZE_LEVEL_CHANGED,
            wxCommandEventHandler(zeFunctionPanel::OnSliderNumberChanged));
    Connect(ID_TEXTCTRL1, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zeFunctionPanel::OnRangeText));
    Connect(ID_TEXTCTRLMAX, wxEVT_COMMAND_TEXT_UPDATED,
            wxCommandEventHandler(zeFunctionPanel::OnRangeText));
}

zeFunctionPanel::~zeFunctionPanel() = default;

double zeFunctionPanel::RangeMin() const
{
    return LeadingNumber(m_pMin);
}

double zeFunctionPanel::RangeMax() const
{
    return LeadingNumber(m_pMax);
}

void zeFunctionPanel::Inspect(zeValueDescriptor value)
{
    const double lo = RangeMin();
    const double hi = RangeMax();
    zeValueBase& sub = value.m_Value.GetSubValue(0);
    // An expression is evaluated now, so that the level shows what it gives
    // rather than what it gave when last drawn.
    const double v =
        sub.Type() == ZE_DATA_FUNCTION && sub.Fun() != nullptr ? sub.Eval() : sub.Float();
    m_pLabel->SetLabel(zeToWx(value.m_ParameterDescriptor.m_ParamDefinition.GetName()));

    const zeFunctionKind kind = KindOf(value);
    if (kind == zeFunctionKind::None)
        return;
    Enable();
    // While the page's own write comes back the field keeps the user's text.
    if (!m_bWriting)
    {
        const wxString text = zeToWx(kind == zeFunctionKind::Number ? sub.ToText() : sub.Text());
        if (text != m_pFunctionText->GetValue())
        {
            m_pFunctionText->ChangeValue(text);
            // The stored text replaces what the user had typed, and with
            // it the mark of a text not written.
            zeMarkExpressionField(m_pFunctionText, false);
            zeShowExpressionStatus(m_pStatus, wxString());
        }
    }
    // Equal bounds have no position: the level shows the start.
    double position = hi != lo ? (v - lo) * 100.0 / (hi - lo) : 0.0;
    if (!std::isfinite(position))
        position = 0.0;
    position = std::max(-1.0, std::min(101.0, position));
    m_pLevel->SetValue(static_cast<int>(position));
    m_ValueDescriptor = value;
    m_Shown = v;
    Plot(v);
}

void zeFunctionPanel::Plot(double value)
{
    std::vector<double> ys;
    if (KindOf(m_ValueDescriptor) != zeFunctionKind::None)
        ys = Curve(m_ValueDescriptor.m_Value.GetSubValue(0), value, kPlotWidth);
    m_pPicture->SetBitmap(PlotPicture(ys, RangeMin(), RangeMax(), kPlotWidth, kPlotHeight));
}

void zeFunctionPanel::OnRangeText(wxCommandEvent&)
{
    Plot(m_Shown);
}

void zeFunctionPanel::Forget()
{
    m_ValueDescriptor = zeValueDescriptor();
    m_Shown = 0.0;
    Plot(0.0);
    zeMarkExpressionField(m_pFunctionText, false);
    zeShowExpressionStatus(m_pStatus, wxString());
    Disable();
}

bool zeFunctionPanel::CheckText()
{
    const wxString text = m_pFunctionText->GetValue();
    wxString message;
    bool good = true;
    switch (KindOf(m_ValueDescriptor))
    {
        case zeFunctionKind::Expression:
            good = zeExpressionBuilds(text, &message);
            break;
        case zeFunctionKind::Number:
        {
            bool whole = false;
            ReadNumber(text, &whole);
            good = whole;
            if (!whole && !text.Strip(wxString::both).empty())
                message = wxGetTranslation("Not a number");
            break;
        }
        case zeFunctionKind::None:
            break;
    }
    // An empty field is being typed into: neither red nor told.
    zeMarkExpressionField(m_pFunctionText, !good && !message.empty(), message);
    zeShowExpressionStatus(m_pStatus, message);
    return good;
}

bool zeFunctionPanel::WriteText()
{
    zeValueBase& sub = m_ValueDescriptor.m_Value.GetSubValue(0);
    switch (KindOf(m_ValueDescriptor))
    {
        case zeFunctionKind::Expression:
            sub.SetText(zeFromWx(m_pFunctionText->GetValue()));
            break;
        case zeFunctionKind::Number:
        {
            bool whole = false;
            const double number = ReadNumber(m_pFunctionText->GetValue(), &whole);
            if (!whole)
                return false;
            if (sub.Type() == ZE_DATA_NUMBER_DOUBLE ||
                (sub.Type() != ZE_DATA_NUMBER_FLOAT && sub.GetType() == ZE_VALUE_DOUBLE))
                sub.SetDouble(number);
            else if (HoldsFraction(sub))
                sub.SetFloat(static_cast<float>(number));
            else if (std::trunc(number) >= std::numeric_limits<int>::min() &&
                     std::trunc(number) <= std::numeric_limits<int>::max())
                sub.SetInt(static_cast<int>(number));
            else
                return false;
            break;
        }
        case zeFunctionKind::None:
            return false;
    }
    const bool writing = m_bWriting;
    m_bWriting = true;
    SetValue(m_ValueDescriptor);
    m_bWriting = writing;
    return true;
}

void zeFunctionPanel::OnFunctionTextCtrlText(wxCommandEvent&)
{
    // A text is written as it is typed only once it builds: the half-typed
    // ones between would each be refused, and logged, by the object.
    if (CheckText())
        WriteText();
}

void zeFunctionPanel::OnFunctionTextCtrlEnter(wxCommandEvent&)
{
    // A text that builds went with its last keystroke. Enter writes one
    // that does not as it stands: the object refuses it and the log says
    // why; the field stays red.
    if (!CheckText())
        WriteText();
}

void zeFunctionPanel::OnSliderNumberChanged(wxCommandEvent&)
{
    const double lo = RangeMin();
    const double hi = RangeMax();
    const double x = lo + (hi - lo) * m_pLevel->GetValue() / 100.0;
    // Raises the field's text event, which writes the value.
    m_pFunctionText->SetValue(zeToWx(NumberText(x)));
}
