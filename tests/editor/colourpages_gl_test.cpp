// The inspector's colour and function pages under the X server, above a link
// that stores the value they write and, like the main window with the
// object's page open, shows it to the page again before the write returns
// (or, with the page closed, does not). Then against the real console: a
// colour motion chosen, or an HTML colour typed, on the main window's colour
// page reaches the object's parameter whole, and its file once saved.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "config/zeConfig.h"
#include "scripting/zeMathParserFunction.h"
#include "wxZeColourLevelCtrl.h"
#include "wxZeLevelCtrl.h"
#include "zeColorMotion.h"
#include "zeExpressionField.h"
#include "zeFunctionPanel.h"
#include "ze_editor_rig.h"
#include "ze_editor_upstream.h"
// Xlib's names last: they clash with the toolkit's.
#include "ze_editor_pixels.h"

using namespace zetest;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{
// Makes the expressions of a value evaluable, as the console does when it
// stores a value; the functions live as long as the program.
void Resolve(zeValue& value)
{
    static std::vector<std::unique_ptr<zeParserFunction>> functions;
    for (int i = 0; i < value.GetSubValueCount(); i++)
    {
        zeValueBase& sub = value.GetSubValue(i);
        if (sub.GetType() != ZE_VALUE_FUNCTION)
            continue;
        auto function = std::make_unique<zeParserFunction>();
        if (!function->Init(sub.Text(), nullptr))
            continue;
        sub.SetFun(function.get());
        functions.push_back(std::move(function));
    }
}

// Stores what the page writes and hands it back on GetValue; with `echo` it
// inspects the page again before SetValue returns.
class EchoUpstream : public Upstream
{
public:
    zeValueDescriptor GetValue(zeValueDescriptor value) override
    {
        calls.push_back("GetValue");
        if (!value.m_ParameterDescriptor.m_ZobDescriptor.IsValid())
            return value;
        return stored;
    }
    int SetValue(zeValueDescriptor value) override
    {
        std::string texts;
        for (int i = 0; i < value.m_Value.GetSubValueCount(); i++)
            texts += std::string(i > 0 ? "|" : "") +
                     static_cast<const char*>(value.m_Value.GetSubValue(i).Text());
        writes.push_back(texts);
        written.push_back(value);
        if (!value.m_ParameterDescriptor.m_ZobDescriptor.IsValid())
            return 1;
        stored = value;
        Resolve(stored.m_Value);
        if (echo && inspect)
            inspect(stored);
        return 1;
    }

    zeValueDescriptor stored;
    bool echo = true;
    std::function<void(zeValueDescriptor)> inspect;
    std::vector<std::string> writes;
    std::vector<zeValueDescriptor> written;
};

// A value of a parameter of the given type on object "fx": sub-values of
// (text, value type) pairs.
zeValueDescriptor Value(zeParamType type, const char* name,
                        std::vector<std::pair<const char*, const char*>> subs)
{
    zeParameterDescriptor parameter;
    parameter.m_ParamDefinition = zeParamDefinition(name, type);
    parameter.m_ParamDefinition.SetIndex(2);
    parameter.m_ValueIndex = 0;
    parameter.m_ZobDescriptor = Zob(ZE_ZOB_EFFECT, 7, -1, "fx", "consoletesteffect");
    zeValueDescriptor value(parameter, 2, 0);
    for (const auto& [text, kind] : subs)
        value.m_Value.AddSubValue(text, kind);
    Resolve(value.m_Value);
    return value;
}

zeValueDescriptor Colour(const char* r, const char* g, const char* b, const char* a)
{
    return Value(ZE_PARAM_COLOR, "color",
                 {{r, "FUNCTION"}, {g, "FUNCTION"}, {b, "FUNCTION"}, {a, "FUNCTION"}});
}

void Select(wxComboBox* box, int index)
{
    box->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(index);
    box->GetEventHandler()->ProcessEvent(event);
}

// The colour dialog, answered with OK or Cancel and the colour it opened at.
class AnswerColourDialog : public wxExpectModalBase<wxColourDialog>
{
public:
    explicit AnswerColourDialog(int answer) : m_Answer(answer) {}

protected:
    int OnInvoked(wxColourDialog*) const override { return m_Answer; }

private:
    int m_Answer;
};
} // namespace

class PageTest : public ::testing::Test
{
protected:
    // The link outlives the frame: the pages may call it while they close.
    EchoUpstream up;
    ShownFrame shown{"pages", wxSize(500, 400)};
    wxFrame* window = shown.frame;
};

// ---- Function page ---------------------------------------------------------------------

class FunctionPage : public PageTest
{
protected:
    FunctionPage()
    {
        page = new zeFunctionPanel(window, wxID_ANY);
        page->SetNextActionHandler(&up);
        up.inspect = [this](zeValueDescriptor value) { page->Inspect(value); };
    }

    // Moves the level as the user does: the control tells its page.
    void Slide(int position) { page->m_pLevel->SetValueAndNotify(position); }
    void Range(const char* lo, const char* hi)
    {
        page->m_pMin->ChangeValue(lo);
        page->m_pMax->ChangeValue(hi);
    }

    zeFunctionPanel* page;
};

TEST_F(FunctionPage, TheLevelWritesTheNumberItsPositionStandsFor)
{
    page->Inspect(Value(ZE_PARAM_FUNCTION, "speed", {{"0.5", "FUNCTION"}}));
    EXPECT_EQ(page->m_pLabel->GetLabel(), "speed");
    EXPECT_EQ(page->m_pFunctionText->GetValue(), "0.5");
    EXPECT_EQ(page->m_pLevel->GetValue(), 50);
    EXPECT_TRUE(up.writes.empty());

    const struct
    {
        const char* lo;
        const char* hi;
        int position;
        const char* text;
    } cases[] = {{"10", "20", 50, "15"},         {"0", "1", 50, "0.500000"},
                 {"0", "1", 100, "1"},           {"0", "1", 0, "0"},
                 {"0", "100", 37, "37"},         {"-1", "1", 25, "-0.500000"},
                 {"1.5abc", "x", 50, "0.750000"}};
    for (const auto& c : cases)
    {
        Range(c.lo, c.hi);
        const size_t before = up.writes.size();
        Slide(c.position);
        ASSERT_EQ(up.writes.size(), before + 1) << c.lo << ".." << c.hi;
        EXPECT_EQ(up.writes.back(), c.text) << c.lo << ".." << c.hi << " at " << c.position;
        EXPECT_EQ(page->m_pFunctionText->GetValue(), c.text);
        // The stored value came back and stands where the level is.
        EXPECT_EQ(page->m_pLevel->GetValue(), c.position);
    }
}

TEST_F(FunctionPage, InspectPlacesTheLevelWithinTheRange)
{
    Range("10", "20");
    const struct
    {
        const char* number;
        int position;
    } cases[] = {{"15", 50}, {"12.5", 25}, {"25", 100}, {"5", 0}};
    for (const auto& c : cases)
    {
        page->Inspect(Value(ZE_PARAM_NUM, "count", {{c.number, "FLOAT"}}));
        EXPECT_EQ(page->m_pLevel->GetValue(), c.position) << c.number;
    }
    // Equal bounds have no position: the start.
    Range("3", "3");
    page->Inspect(Value(ZE_PARAM_NUM, "count", {{"7", "NUM"}}));
    EXPECT_EQ(page->m_pLevel->GetValue(), 0);
    EXPECT_EQ(page->m_pFunctionText->GetValue(), "7");
    EXPECT_TRUE(up.writes.empty());
}

TEST_F(FunctionPage, ANumberKeepsItsKind)
{
    // A whole NUM takes the typed number truncated; a fractional one keeps it.
    page->Inspect(Value(ZE_PARAM_NUM, "count", {{"2", "NUM"}}));
    page->m_pFunctionText->SetValue("3.7");
    ASSERT_EQ(up.writes.size(), 1u);
    EXPECT_EQ(up.writes.back(), "3");
    EXPECT_EQ(up.stored.m_Value.GetSubValue(0).Type(), ZE_DATA_NUMBER_INT);

    page->Inspect(Value(ZE_PARAM_NUM, "size", {{"0.25", "FLOAT"}}));
    EXPECT_EQ(page->m_pFunctionText->GetValue(), "0.250000");
    page->m_pFunctionText->SetValue("3.7");
    ASSERT_EQ(up.writes.size(), 2u);
    EXPECT_EQ(up.writes.back(), "3.700000");
    EXPECT_EQ(up.stored.m_Value.GetSubValue(0).Type(), ZE_DATA_NUMBER_FLOAT);
    EXPECT_FLOAT_EQ(up.stored.m_Value.GetSubValue(0).Float(), 3.7f);
    // The field keeps what the user typed while the value comes back.
    EXPECT_EQ(page->m_pFunctionText->GetValue(), "3.7");
    // The level writes a fraction into it too, and the float stays a float.
    Range("0", "2");
    Slide(25);
    EXPECT_EQ(up.writes.back(), "0.500000");
    EXPECT_EQ(up.stored.m_Value.GetSubValue(0).Type(), ZE_DATA_NUMBER_FLOAT);

    // Texts that are not a whole number write nothing.
    for (const char* text : {"", "3.7x", "abc", "1e400", "4 5"})
    {
        page->m_pFunctionText->SetValue(text);
        EXPECT_EQ(up.writes.size(), 3u) << text;
    }
    page->m_pFunctionText->SetValue(" 8 ");
    EXPECT_EQ(up.writes.back(), "8.000000");
}

TEST_F(FunctionPage, ExpressionsAreWrittenOnceTheyBuildAndOtherTypesOnlyLabelThePage)
{
    // Before any value: typing and sliding write nothing.
    page->m_pFunctionText->SetValue("sin(t)");
    Slide(30);
    EXPECT_TRUE(up.writes.empty());

    page->Inspect(Value(ZE_PARAM_ALPHA, "alpha", {{"1", "FUNCTION"}}));
    page->m_pFunctionText->SetValue("0.5 + 0.5*cos(t)");
    ASSERT_EQ(up.writes.size(), 1u);
    EXPECT_EQ(up.writes.back(), "0.5 + 0.5*cos(t)");
    EXPECT_EQ(up.written.back().m_ParameterDescriptor.m_ParamDefinition.GetType(), ZE_PARAM_ALPHA);
    // A character above 127 reaches the value as typed (UTF-8), with Enter:
    // the parser takes no such name.
    page->m_pFunctionText->SetValue(wxString::FromUTF8("t*\xC3\xA9"));
    EXPECT_EQ(up.writes.size(), 1u);
    PressEnter(page->m_pFunctionText);
    EXPECT_EQ(up.writes.back(), "t*\xC3\xA9");

    // A TEXT value changes the label only; edits still go to the alpha.
    page->Inspect(Value(ZE_PARAM_TEXT, "title", {{"hello", "TXT"}}));
    EXPECT_EQ(page->m_pLabel->GetLabel(), "title");
    EXPECT_EQ(page->m_pFunctionText->GetValue(), wxString::FromUTF8("t*\xC3\xA9"));
    EXPECT_EQ(page->GetValueDescriptor().m_ParameterDescriptor.m_ParamDefinition.GetType(),
              ZE_PARAM_ALPHA);
    page->m_pFunctionText->SetValue("t");
    EXPECT_EQ(up.writes.back(), "t");
    EXPECT_EQ(up.written.back().m_ParameterDescriptor.m_ParamDefinition.GetType(), ZE_PARAM_ALPHA);
}

// Typed key by key, the page writes each text that builds a function and
// none of the half-typed ones between, which the object would refuse and
// log one by one: such a text turns the field red and the status line under
// it gives the parser's words, until the text builds again, the value is
// shown anew or Enter writes it as it stands. A NUM value takes numbers only.
TEST_F(FunctionPage, AHalfTypedExpressionIsToldInThePageAndWrittenOnlyWithEnter)
{
    page->Inspect(Value(ZE_PARAM_ALPHA, "alpha", {{"1", "FUNCTION"}}));
    wxTextCtrl* field = page->m_pFunctionText;
    field->Clear();
    TypeKeys(field, "0.5+0.5*sin(t)");
    ASSERT_FALSE(up.writes.empty());
    EXPECT_EQ(up.writes.back(), "0.5+0.5*sin(t)");
    for (const std::string& written : up.writes)
        EXPECT_TRUE(zeExpressionBuilds(wxString::FromUTF8(written.c_str()), nullptr)) << written;
    for (const char* refused : {"0.5+", "0.5+0.5*", "0.5+0.5*sin(", "0.5+0.5*sin(t"})
        EXPECT_EQ(std::count(up.writes.begin(), up.writes.end(), refused), 0) << refused;
    EXPECT_FALSE(zeExpressionFieldMarked(field));
    EXPECT_EQ(Text(zeExpressionStatusText(page->m_pStatus)), "");

    const struct
    {
        const char* text;
        const char* told;
    } cases[] = {{"0.5+", "Unexpected end of expression at position 5"},
                 {"sin(t", "Missing parenthesis"},
                 {"*t", "Unexpected operator \"*\" found at position 0"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        up.writes.clear();
        field->SetValue(c.text);
        EXPECT_TRUE(up.writes.empty());
        EXPECT_TRUE(zeExpressionFieldMarked(field));
        EXPECT_EQ(Text(zeExpressionStatusText(page->m_pStatus)), c.told);
        // Enter writes it; the field stays red, as the object refuses it.
        PressEnter(field);
        EXPECT_EQ(up.writes, std::vector<std::string>{c.text});
        EXPECT_TRUE(zeExpressionFieldMarked(field));
        // A text that builds is written and clears the mark.
        field->SetValue("t");
        EXPECT_EQ(up.writes.back(), "t");
        EXPECT_FALSE(zeExpressionFieldMarked(field));
        EXPECT_EQ(Text(zeExpressionStatusText(page->m_pStatus)), "");
    }
    // The value shown anew replaces a text not written, and its mark.
    field->SetValue("2*(");
    EXPECT_TRUE(zeExpressionFieldMarked(field));
    page->Inspect(Value(ZE_PARAM_ALPHA, "alpha", {{"0.25", "FUNCTION"}}));
    EXPECT_EQ(Text(field), "0.25");
    EXPECT_FALSE(zeExpressionFieldMarked(field));
    EXPECT_EQ(Text(zeExpressionStatusText(page->m_pStatus)), "");

    // A number is no expression: "t" is not one, and Enter writes nothing.
    page->Inspect(Value(ZE_PARAM_NUM, "count", {{"2", "NUM"}}));
    up.writes.clear();
    field->SetValue("t");
    PressEnter(field);
    EXPECT_TRUE(up.writes.empty());
    EXPECT_TRUE(zeExpressionFieldMarked(field));
    EXPECT_EQ(Text(zeExpressionStatusText(page->m_pStatus)), "Not a number");
    field->SetValue("3");
    EXPECT_EQ(up.writes, std::vector<std::string>{"3"});
    EXPECT_FALSE(zeExpressionFieldMarked(field));
    // Closing the project forgets the mark with the value.
    field->SetValue("x");
    page->Forget();
    EXPECT_FALSE(zeExpressionFieldMarked(field));
}

// The plot's curve as the screen shows it: for each column, the rows (top
// first) of the curve's colour.
std::vector<std::vector<int>> ShownCurve(wxWindow* plot)
{
    const wxSize size = plot->GetClientSize();
    const std::vector<uint32_t> colours = ShownColours(plot);
    std::vector<std::vector<int>> columns(static_cast<size_t>(std::max(0, size.x)));
    if (colours.size() != static_cast<size_t>(size.x) * static_cast<size_t>(size.y))
        return {};
    for (int y = 0; y < size.y; y++)
        for (int x = 0; x < size.x; x++)
            if (colours[static_cast<size_t>(y * size.x + x)] == 0xffb000u)
                columns[static_cast<size_t>(x)].push_back(y);
    return columns;
}

// Whether every column holds its expected row and no curve pixel lies
// further than one row outside the run from the row of the column before.
::testing::AssertionResult CurveIs(const std::vector<std::vector<int>>& shown,
                                   const std::vector<int>& rows)
{
    if (shown.size() != rows.size())
        return ::testing::AssertionFailure() << shown.size() << " columns shown";
    for (size_t x = 0; x < rows.size(); x++)
    {
        const std::vector<int>& column = shown[x];
        const int from = std::min(rows[x], rows[x > 0 ? x - 1 : 0]) - 1;
        const int to = std::max(rows[x], rows[x > 0 ? x - 1 : 0]) + 1;
        bool hit = false;
        for (int y : column)
        {
            hit = hit || std::abs(y - rows[x]) <= 1;
            if (y < from || y > to)
                return ::testing::AssertionFailure() << "column " << x << " has the curve at row "
                                                     << y << ", expected " << rows[x];
        }
        if (!hit)
            return ::testing::AssertionFailure() << "column " << x << " misses row " << rows[x]
                                                 << " (" << column.size() << " curve pixels)";
    }
    return ::testing::AssertionSuccess();
}

// The plot is the value's own function across one beat of its first
// variable, up the page's range widened to hold it: a constant is a flat
// line (the page used to show the same sine picture for every value), sin(t)
// a sine. Plotting leaves the function as the show has it.
TEST_F(FunctionPage, ThePlotShowsTheValuesOwnFunction)
{
    const int w = zeFunctionPanel::kPlotWidth;
    const int h = zeFunctionPanel::kPlotHeight;
    ASSERT_EQ(page->m_pPicture->GetClientSize(), wxSize(w, h));
    // The row of a value over lo..hi: four rows free above and below.
    auto row = [&](double y, double lo, double hi)
    { return 4 + static_cast<int>(std::lround((hi - y) / (hi - lo) * (h - 9))); };
    const double turn = 2.0 * 3.14159265358979323846;
    const struct
    {
        const char* name;
        zeParamType type;
        const char* text;
        const char* kind;
        const char* lo;
        const char* hi;
        std::function<int(int)> expected;
    } cases[] = {
        {"alpha 1.0", ZE_PARAM_ALPHA, "1.0", "FUNCTION", "0", "1",
         [&](int) { return row(1.0, 0.0, 1.0); }},
        {"a number", ZE_PARAM_NUM, "0.25", "FLOAT", "0", "1",
         [&](int) { return row(0.25, 0.0, 1.0); }},
        {"a constant below the range", ZE_PARAM_FUNCTION, "-3", "FUNCTION", "0", "1",
         [&](int) { return row(-3.0, -3.0, 1.0); }},
        {"sin(t)", ZE_PARAM_FUNCTION, "sin(t)", "FUNCTION", "0", "1",
         [&](int x) { return row(std::sin(turn * x / (w - 1)), -1.0, 1.0); }},
        {"sin(t) in a wide range", ZE_PARAM_FUNCTION, "sin(t)", "FUNCTION", "-4", "4",
         [&](int x) { return row(std::sin(turn * x / (w - 1)), -4.0, 4.0); }},
        {"0.5+0.5*cos(2*t)", ZE_PARAM_FUNCTION, "0.5+0.5*cos(2*t)", "FUNCTION", "0", "1",
         [&](int x) { return row(0.5 + 0.5 * std::cos(2 * turn * x / (w - 1)), 0.0, 1.0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Range(c.lo, c.hi);
        zeValueDescriptor value = Value(c.type, "v", {{c.text, c.kind}});
        zeValueBase& sub = value.m_Value.GetSubValue(0);
        // The show's own state of the function: its variable at 0.3.
        zeMathFunction* function = sub.Type() == ZE_DATA_FUNCTION ? sub.Fun() : nullptr;
        const bool variable = function != nullptr && function->GetVariableCount() > 0;
        if (variable)
            function->Eval(0.3);
        page->Inspect(value);
        std::vector<int> rows;
        for (int x = 0; x < w; x++)
            rows.push_back(c.expected(x));
        std::vector<std::vector<int>> shown;
        Pump(
            [&]()
            {
                window->Raise();
                page->m_pPicture->Refresh();
                page->m_pPicture->Update();
                shown = ShownCurve(page->m_pPicture);
                return CurveIs(shown, rows);
            },
            10);
        EXPECT_TRUE(CurveIs(shown, rows));
        if (variable)
        {
            EXPECT_DOUBLE_EQ(function->GetVariable(0)->GetValue(), 0.3);
            EXPECT_DOUBLE_EQ(function->LastEval(), function->Eval(0.3));
        }
    }
    EXPECT_TRUE(up.writes.empty());

    // Closing the project empties the plot.
    page->Forget();
    Pump(
        [&]()
        {
            page->m_pPicture->Refresh();
            page->m_pPicture->Update();
            const std::vector<std::vector<int>> columns = ShownCurve(page->m_pPicture);
            return !columns.empty() &&
                   std::all_of(columns.begin(), columns.end(),
                               [](const std::vector<int>& column) { return column.empty(); });
        },
        10);
    for (const std::vector<int>& column : ShownCurve(page->m_pPicture))
        ASSERT_TRUE(column.empty());
}

// ---- Colour page -----------------------------------------------------------------------

class ColourPage : public PageTest
{
protected:
    ColourPage()
    {
        page = new zeColorMotion(window, wxID_ANY);
        page->SetNextActionHandler(&up);
        up.inspect = [this](zeValueDescriptor value) { page->Inspect(value); };
        up.stored = Colour("0.1", "0.2", "0.3", "0.4");
    }

    // The value as the object holds it, shown on the page.
    void Show(const zeValueDescriptor& value)
    {
        up.stored = value;
        page->Inspect(value);
    }

    zeColorMotion* page;
};

TEST_F(ColourPage, TypedChannelsAddUpWithOrWithoutTheValueComingBack)
{
    for (bool echo : {true, false})
    {
        up.stored = Colour("0.1", "0.2", "0.3", "0.4");
        page->Inspect(up.stored);
        up.echo = echo;
        up.writes.clear();
        page->m_pTextRed->SetValue("0.9");
        page->m_pTextGreen->SetValue("0.8");
        page->m_pTextAlpha->SetValue("1");
        EXPECT_EQ(up.writes,
                  (std::vector<std::string>{"0.9|0.2|0.3|0.4", "0.9|0.8|0.3|0.4", "0.9|0.8|0.3|1"}))
            << "echo " << echo;
        // After a preset too.
        Select(page->m_pPresets, 3);
        page->m_pTextAlpha->SetValue("0.5");
        const std::string cos = " 0.5 + 0.5*cos(4*t) ";
        EXPECT_EQ(up.writes.back(), cos + "|" + cos + "|" + cos + "|0.5") << "echo " << echo;
    }
}

// A channel's half-typed expression is not written: its field turns red and
// the status line under the fields names the channel and gives the
// parser's words; Enter writes it as it stands. Another channel's text
// still goes, and a preset or the value shown anew clears the marks.
TEST_F(ColourPage, AHalfTypedChannelIsToldInThePageAndWrittenOnlyWithEnter)
{
    page->Inspect(up.stored);
    up.writes.clear();
    TypeKeys(page->m_pTextRed, "+");
    EXPECT_TRUE(up.writes.empty());
    EXPECT_TRUE(zeExpressionFieldMarked(page->m_pTextRed));
    EXPECT_EQ(Text(zeExpressionStatusText(page->m_pStatus)),
              "Red: Unexpected end of expression at position 5");
    page->m_pTextAlpha->SetValue("(t");
    EXPECT_TRUE(zeExpressionFieldMarked(page->m_pTextAlpha));
    // The first channel refused is told.
    EXPECT_EQ(Text(zeExpressionStatusText(page->m_pStatus)),
              "Red: Unexpected end of expression at position 5");
    page->m_pTextGreen->SetValue("t");
    EXPECT_EQ(up.writes, std::vector<std::string>{"0.1|t|0.3|0.4"});
    // The value came back: the red typed so far stays as it is.
    EXPECT_EQ(Text(page->m_pTextRed), "0.1+");
    TypeKeys(page->m_pTextRed, "t");
    EXPECT_EQ(up.writes.back(), "0.1+t|t|0.3|0.4");
    EXPECT_FALSE(zeExpressionFieldMarked(page->m_pTextRed));
    EXPECT_EQ(Text(zeExpressionStatusText(page->m_pStatus)), "Alpha: Missing parenthesis");
    PressEnter(page->m_pTextAlpha);
    EXPECT_EQ(up.writes.back(), "0.1+t|t|0.3|(t");
    EXPECT_TRUE(zeExpressionFieldMarked(page->m_pTextAlpha));

    page->m_pTextBlue->SetValue("0.3*");
    Select(page->m_pPresets, 6);
    EXPECT_FALSE(zeExpressionFieldMarked(page->m_pTextBlue));
    Show(Colour("0.1", "0.2", "0.3", "0.4"));
    for (wxTextCtrl* field :
         {page->m_pTextRed, page->m_pTextGreen, page->m_pTextBlue, page->m_pTextAlpha})
        EXPECT_FALSE(zeExpressionFieldMarked(field));
    EXPECT_EQ(Text(zeExpressionStatusText(page->m_pStatus)), "");
}

TEST_F(ColourPage, APresetWritesItsThreeExpressionsInOrderEachWriteKeepingTheOnesBefore)
{
    // With the object's page open (the value comes back after each write) and
    // closed (it does not), the writes add up the same.
    for (bool echo : {true, false})
    {
        up.stored = Colour("0.1", "0.2", "0.3", "0.4");
        page->Inspect(up.stored);
        up.echo = echo;
        up.writes.clear();
        Select(page->m_pPresets, 3);
        const std::string cos = " 0.5 + 0.5*cos(4*t) ";
        EXPECT_EQ(up.writes,
                  (std::vector<std::string>{cos + "|0.2|0.3|0.4", cos + "|" + cos + "|0.3|0.4",
                                            cos + "|" + cos + "|" + cos + "|0.4"}))
            << "echo " << echo;
        EXPECT_EQ(page->m_pTextRed->GetValue(), cos);
        EXPECT_EQ(page->m_pTextBlue->GetValue(), cos);
        EXPECT_EQ(page->m_pTextAlpha->GetValue(), "0.4");
    }

    // A preset whose texts the value holds already still writes three times.
    up.echo = true;
    up.writes.clear();
    Select(page->m_pPresets, 3);
    EXPECT_EQ(up.writes.size(), 3u);
    // Every preset, by name and texts.
    EXPECT_EQ(page->m_pPresets->GetCount(), 10u);
    for (int i = 0; i < zeColorMotion::PRESET_COUNT; i++)
    {
        EXPECT_EQ(page->m_pPresets->GetString(i), zeColorMotion::PRESETS[i].name);
        up.writes.clear();
        Select(page->m_pPresets, i);
        ASSERT_EQ(up.writes.size(), 3u);
        EXPECT_EQ(up.writes.back(), std::string(zeColorMotion::PRESETS[i].red) + "|" +
                                        zeColorMotion::PRESETS[i].green + "|" +
                                        zeColorMotion::PRESETS[i].blue + "|0.4");
    }
}

TEST_F(ColourPage, InspectShowsTheColourTheExpressionsGive)
{
    Show(Colour("0.5", "0.5", "0.5", "0.5"));
    EXPECT_EQ(page->GetShownColour(), wxColour(127, 127, 127, 127));
    EXPECT_EQ(page->m_pTextHtml->GetValue(), "#7F7F7F");
    EXPECT_EQ(page->m_pRed->GetValue(), 127);
    EXPECT_EQ(page->m_pAlpha->GetValue(), 127);
    EXPECT_EQ(page->m_pTextGreen->GetValue(), "0.5");

    Show(Colour("1", "0.5", "0", "sin(0)+1"));
    EXPECT_EQ(page->m_pTextHtml->GetValue(), "#FF7F00");
    EXPECT_EQ(page->m_pTextAlpha->GetValue(), "sin(0)+1");
    // Every level shows the colour: the hue one its hue.
    EXPECT_EQ(page->m_pBlue->GetValue(), 0);
    EXPECT_GT(page->m_pHue->GetValue(), 0);
    // Out of range shows as the nearest end.
    Show(Colour("1.5", "-0.2", "0", "1"));
    EXPECT_EQ(page->m_pTextHtml->GetValue(), "#FF0000");

    // Three sub-values: nothing changes, nothing is said; a number among
    // four: said once, nothing changes.
    Show(Value(ZE_PARAM_COLOR, "color", {{"0", "FUNCTION"}, {"0", "FUNCTION"}, {"0", "FUNCTION"}}));
    Show(Value(ZE_PARAM_COLOR, "color",
               {{"0", "FUNCTION"}, {"0", "FUNCTION"}, {"0", "NUM"}, {"0", "FUNCTION"}}));
    EXPECT_EQ(up.errors, (std::vector<std::string>{" value data is not ZE_VALUE_FUNCTION"}));
    EXPECT_EQ(page->m_pTextHtml->GetValue(), "#FF0000");
    EXPECT_TRUE(up.writes.empty());
}

TEST_F(ColourPage, LevelsWriteNumbersOfTheirChannels)
{
    page->Inspect(up.stored);
    page->m_pRed->SetValueAndNotify(128);
    page->m_pAlpha->SetValueAndNotify(255);
    ASSERT_EQ(up.writes.size(), 2u);
    EXPECT_EQ(up.writes[0], "0.501961|0.2|0.3|0.4");
    EXPECT_EQ(up.writes[1], "0.501961|0.2|0.3|1.000000");

    // Hue, saturation and value write red, green and blue, never HSV.
    Show(Colour("1", "0", "0", "1"));
    up.writes.clear();
    page->m_pSaturation->SetValueAndNotify(0);
    ASSERT_EQ(up.writes.size(), 1u);
    EXPECT_EQ(up.writes[0], "1.000000|1.000000|1.000000|1");
}

TEST_F(ColourPage, TextsHtmlColoursAndTheColourDialogWrite)
{
    page->Inspect(up.stored);
    page->m_pTextGreen->SetValue("0.5*t");
    EXPECT_EQ(up.writes, (std::vector<std::string>{"0.1|0.5*t|0.3|0.4"}));
    // An emptied field is being typed into: it sends nothing, and with
    // Enter writes nothing into its sub-value but sends.
    page->m_pTextGreen->SetValue("");
    EXPECT_EQ(up.writes.size(), 1u);
    PressEnter(page->m_pTextGreen);
    EXPECT_EQ(up.writes.back(), "0.1|0.5*t|0.3|0.4");
    EXPECT_EQ(up.writes.size(), 2u);
    // A character above 127 reaches the value as typed, with Enter (the
    // parser takes no such name), and comes back with it.
    const wxString accented = wxString::FromUTF8("0.5*\xC3\xA9t\xC3\xA9");
    page->m_pTextBlue->SetValue(accented);
    EXPECT_EQ(up.writes.size(), 2u);
    PressEnter(page->m_pTextBlue);
    EXPECT_EQ(up.writes.back(), "0.1|0.5*t|0.5*\xC3\xA9t\xC3\xA9|0.4");
    page->m_pTextBlue->ChangeValue("");
    page->Inspect(up.stored);
    EXPECT_EQ(page->m_pTextBlue->GetValue(), accented);

    // Typed key by key, only the whole HTML colour writes.
    up.writes.clear();
    wxString typed;
    for (char c : std::string("#FF8000"))
    {
        typed += c;
        page->m_pTextHtml->SetValue(typed);
    }
    EXPECT_EQ(up.writes, (std::vector<std::string>{"1.000000|0.501961|0.000000|1.000000"}));

    // Names and rgb() are read too, always opaque.
    up.writes.clear();
    page->m_pTextHtml->SetValue("red");
    page->m_pTextHtml->SetValue("rgba(0, 0, 255, 0.5)");
    EXPECT_EQ(up.writes, (std::vector<std::string>{"1.000000|0.000000|0.000000|1.000000",
                                                   "0.000000|0.000000|1.000000|1.000000"}));

    // The colour dialog opens at the colour shown: OK writes it as four
    // numbers in place of the expressions, Cancel writes nothing.
    Show(Colour("0.2+0.3", "1", "sin(0)", "0.5*t+1"));
    up.writes.clear();
    wxCommandEvent click(wxEVT_BUTTON, zeColorMotion::ID_BITMAPBUTTONPICKCOLOR);
    click.SetEventObject(page->m_pPickColor);
    wxTEST_DIALOG(page->m_pPickColor->GetEventHandler()->ProcessEvent(click),
                  AnswerColourDialog(wxID_CANCEL));
    EXPECT_TRUE(up.writes.empty());
    wxTEST_DIALOG(page->m_pPickColor->GetEventHandler()->ProcessEvent(click),
                  AnswerColourDialog(wxID_OK));
    EXPECT_EQ(up.writes, (std::vector<std::string>{"0.498039|1.000000|0.000000|1.000000"}));
}

TEST_F(ColourPage, BeforeAnyValueWritesNameNoObject)
{
    up.writes.clear();
    Select(page->m_pPresets, 0);
    page->m_pTextRed->SetValue("1");
    page->m_pRed->SetValueAndNotify(10);
    for (const zeValueDescriptor& value : up.written)
        EXPECT_FALSE(value.m_ParameterDescriptor.m_ZobDescriptor.IsValid());
    EXPECT_EQ(up.stored.m_Value.GetSubValue(0).Text(), zeText0("0.1"));
}

// ---- With the real console -------------------------------------------------------------

class PagesOnConsole : public ::testing::Test, public EditorRig
{
protected:
    void SetUp() override
    {
        WriteObject("fx", Param("tint", "COLOR",
                                "<VAL>" + D("0.1", "FUNCTION") + D("0.2", "FUNCTION") +
                                    D("0.3", "FUNCTION") + D("1", "FUNCTION") + "</VAL>"));
        for (const char* name : {"zelvanapioscin", "zelvanapioscout"})
            WriteObject(name);
        lists["effect"] = {{"consoletesteffect", "fx", "fx", "0", "1"}};
        WriteProject();
    }

    template <typename T>
    T* Page(const char* caption)
    {
        wxAuiNotebook* notebook = frame->GetInspectorNotebook();
        for (size_t i = 0; i < notebook->GetPageCount(); i++)
            if (notebook->GetPageText(i) == caption)
                return dynamic_cast<T*>(notebook->GetPage(i));
        return nullptr;
    }
    // The object's parameter descriptor of the given name.
    zeValueDescriptor ValueOf(const char* object, const char* name, int index)
    {
        zeZobDescriptors zobs = frame->GetZobDescriptors();
        for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
            if (std::string(zobs[i].m_ZobDefinition.GetLabelName()) == object)
                zob = zobs[i];
        zeParameterDescriptors params = frame->GetParameterDescriptors(zob);
        for (int i = 0; i < static_cast<int>(params.Count()); i++)
            if (std::string(params[i].m_ParamDefinition.GetName()) == name)
                return frame->GetValue(
                    zeValueDescriptor(params[i], params[i].m_ParamDefinition.GetIndex(), index));
        ADD_FAILURE() << "no parameter " << name;
        return zeValueDescriptor();
    }
    zeValue& Stored(const char* name, int index)
    {
        return console->GetObjectByIdx(zob.m_ZobDefinition.GetZelvanId())
            ->GetConfig()
            .GetParam(name)
            .GetValue(index);
    }

    zeZobDescriptor zob;
};

TEST_F(PagesOnConsole, TheFunctionPageWritesTheObjectsAlpha)
{
    ASSERT_TRUE(Open());
    zeFunctionPanel* function = Page<zeFunctionPanel>("Function");
    ASSERT_NE(function, nullptr);
    frame->Inspect(ValueOf("fx", "alpha", 1), true);
    EXPECT_EQ(frame->GetInspectorNotebook()->GetCurrentPage(), function);
    EXPECT_EQ(function->m_pFunctionText->GetValue(), "0.5");
    function->m_pMin->ChangeValue("10");
    function->m_pMax->ChangeValue("20");
    function->m_pLevel->SetValueAndNotify(50);
    EXPECT_STREQ(Stored("alpha", 1).GetSubValue(0).Text(), "15");
    EXPECT_EQ(Stored("alpha", 1).GetSubValue(0).Type(), ZE_DATA_FUNCTION);
    EXPECT_DOUBLE_EQ(Stored("alpha", 1).GetSubValue(0).Eval(), 15.0);
}

TEST_F(PagesOnConsole, APresetReachesTheObjectWhole)
{
    ASSERT_TRUE(Open());
    zeColorMotion* colour = Page<zeColorMotion>("Color");
    ASSERT_NE(colour, nullptr);
    frame->Inspect(ValueOf("fx", "tint", 0), true);
    EXPECT_EQ(colour->m_pTextHtml->GetValue(), "#19334C");
    EXPECT_EQ(frame->GetInspectorNotebook()->GetCurrentPage(), colour);

    // No object page is open: nothing shows the page the value again, and
    // still every write keeps the one before.
    Select(colour->m_pPresets, 8);
    zeValue& stored = Stored("tint", 0);
    EXPECT_STREQ(stored.GetSubValue(0).Text(), " 0.5");
    EXPECT_STREQ(stored.GetSubValue(1).Text(), " 0.5 + 0.5*cos(4*t) ");
    EXPECT_STREQ(stored.GetSubValue(2).Text(), " 0.5 + 0.5*cos(4*t) ");
    EXPECT_STREQ(stored.GetSubValue(3).Text(), "1");
    // Resolved: the expressions evaluate.
    EXPECT_EQ(stored.GetSubValue(1).Type(), ZE_DATA_FUNCTION);
}

TEST_F(PagesOnConsole, AnHtmlColourReachesTheObjectAndItsFile)
{
    ASSERT_TRUE(Open());
    zeColorMotion* colour = Page<zeColorMotion>("Color");
    ASSERT_NE(colour, nullptr);
    frame->Inspect(ValueOf("fx", "tint", 0), true);
    const struct
    {
        const char* html;
        std::vector<std::string> texts;
    } cases[] = {
        {"#FF8000", {"1.000000", "0.501961", "0.000000", "1.000000"}},
        {"red", {"1.000000", "0.000000", "0.000000", "1.000000"}},
        {"rgba(0, 0, 255, 0.5)", {"0.000000", "0.000000", "1.000000", "1.000000"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.html);
        // Typed key by key: only the whole colour writes.
        wxString typed;
        for (char key : std::string(c.html))
        {
            typed += key;
            colour->m_pTextHtml->SetValue(typed);
        }
        zeValue& stored = Stored("tint", 0);
        ASSERT_EQ(stored.GetSubValueCount(), 4);
        for (int i = 0; i < 4; i++)
        {
            EXPECT_STREQ(stored.GetSubValue(i).Text(), c.texts[i].c_str()) << i;
            EXPECT_EQ(stored.GetSubValue(i).Type(), ZE_DATA_FUNCTION) << i;
            EXPECT_NEAR(stored.GetSubValue(i).Eval(), std::stod(c.texts[i]), 1e-6) << i;
        }

        // Saved, the object's file holds the same four expressions.
        EXPECT_EQ(frame->SaveZob(zob), ZE_CONDUCTOR_STATUS_OK);
        zeConfig saved;
        ASSERT_EQ(saved.LoadConfig((data + "/fx.cfg").c_str()), 0);
        const int p = saved.GetParamIndex("tint");
        ASSERT_GE(p, 0);
        ASSERT_EQ(saved.GetValue(p, 0).GetSubValueCount(), 4);
        for (int i = 0; i < 4; i++)
            EXPECT_STREQ(saved.GetValue(p, 0).GetSubValue(i).Text(), c.texts[i].c_str()) << i;
    }
}
