#include "zeValueCtrl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <locale>
#include <sstream>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include "zeConductorChildFrame.h"
#include "zeConductorText.h"
#include "zeExpressionField.h"

namespace
{
const int kRowHeight = 20;
const int kRadioWidth = 20;

// The longest leading part of the text that reads as a decimal number, in
// any locale; 0 when there is none.
double NumberOf(const wxString& text)
{
    std::istringstream in(std::string(text.utf8_str().data()));
    in.imbue(std::locale::classic());
    double number = 0;
    if (!(in >> number) || std::isnan(number))
        return 0;
    return number;
}

// Truncated toward zero, kept inside int's range.
int TruncatedInt(double number)
{
    if (number >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (number <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(number);
}

// Position of the first name equal to the text; 0 when none is.
int IndexOf(const wxString& text, const wxString* names, int count)
{
    for (int i = 0; i < count; i++)
        if (names[i] == text)
            return i;
    return 0;
}

bool IsFloating(const zeData& data)
{
    return data.Type() == ZE_DATA_NUMBER_FLOAT || data.Type() == ZE_DATA_NUMBER_DOUBLE;
}

// A number as the field shows it: six decimals for a fraction (a double in
// its own precision), a whole number as such.
zeText0 NumberText(const zeData& data)
{
    if (data.Type() == ZE_DATA_NUMBER_DOUBLE)
        return FloatToStr(data.Double());
    return IsFloating(data) ? FloatToStr(data.Float()) : IntToStr(data.Int());
}

// Whether the field's text reads as the stored number, in the number's own
// precision.
bool ReadsAs(const wxString& text, const zeData& data)
{
    const double number = NumberOf(text);
    if (data.Type() == ZE_DATA_NUMBER_DOUBLE)
        return number == data.Double();
    if (IsFloating(data))
        return static_cast<float>(number) == data.Float();
    return TruncatedInt(number) == data.Int();
}

// Types shown as one text field, or as the options list when the
// parameter has options.
bool IsOptionType(int type)
{
    switch (type)
    {
        case ZE_PARAM_ALPHA:
        case ZE_PARAM_SYNC:
        case ZE_PARAM_PHASE:
        case ZE_PARAM_TEXT:
        case ZE_PARAM_3DMODEL:
        case ZE_PARAM_OBJECT:
        case ZE_PARAM_SOUND:
        case ZE_PARAM_FUNCTION:
            return true;
        default:
            return type >= ZE_PARAM_TRANSLATEX && type <= ZE_PARAM_ROTATEZ;
    }
}

// Counts the control's own edit events in progress.
struct EventScope
{
    explicit EventScope(int& depth) : m_Depth(depth) { ++m_Depth; }
    ~EventScope() { --m_Depth; }
    int& m_Depth;
};

// Destroys a child now, or once the current event has returned when the
// control is inside one of its widgets' events.
void Drop(wxWindow* owner, wxWindow*& window, bool later)
{
    if (window == nullptr)
        return;
    wxWindow* gone = window;
    window = nullptr;
    if (!later)
    {
        gone->Destroy();
        return;
    }
    gone->Hide();
    owner->CallAfter([gone]() { gone->Destroy(); });
}
} // namespace

zeValueCtrl::zeValueCtrl(wxWindow* parent, const wxPoint& pos, const wxSize& size, long,
                         const wxString& name)
    : wxPanel(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxTAB_TRAVERSAL, name),
      zeIConductorActions()
{
    Bind(wxEVT_SET_FOCUS, &zeValueCtrl::OnSetFocus, this);
}

wxTextCtrl* zeValueCtrl::GetText(int field) const
{
    switch (field)
    {
        case 1:
            return m_pValueText;
        case 2:
            return m_pValueText2;
        case 3:
            return m_pValueText3;
        case 4:
            return m_pValueText4;
        default:
            return nullptr;
    }
}

int zeValueCtrl::Type() const
{
    return m_ValueDescriptor.m_ParameterDescriptor.m_ParamDefinition.GetType();
}

int zeValueCtrl::SubValueCount() const
{
    return m_ValueDescriptor.m_Value.GetSubValueCount();
}

int zeValueCtrl::WidestRowWidth(wxWindow* parent)
{
    wxRadioButton radio(parent, wxID_ANY, wxEmptyString, wxPoint(0, 0),
                        wxSize(kRadioWidth, kRowHeight));
    wxButton button(parent, wxID_ANY, "...", wxPoint(0, 0), wxSize(20, kRowHeight), wxBU_EXACTFIT);
    // A colour's four channels, each as wide as a fraction with six
    // decimals needs.
    wxTextCtrl field(parent, wxID_ANY, "0.000000", wxPoint(0, 0), wxSize(70, kRowHeight));
    radio.Hide();
    button.Hide();
    field.Hide();
    const int channel = std::max(
        70, field.GetSizeFromTextSize(field.GetTextExtent(field.GetValue()).GetWidth()).GetWidth());
    return std::max(kRadioWidth, radio.GetBestSize().GetWidth()) + std::max(300, 4 * channel) +
           3 * std::max(20, button.GetSize().GetWidth());
}

wxTextCtrl* zeValueCtrl::NewText(int& x, int width, const zeText0& text)
{
    wxTextCtrl* field =
        new wxTextCtrl(this, wxID_ANY, zeToWx(text), wxPoint(x, 0), wxSize(width, kRowHeight),
                       wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    m_FieldWidths[field] = field->GetSize().GetWidth();
    x += field->GetSize().GetWidth();
    return field;
}

wxComboBox* zeValueCtrl::NewCombo(int& x, const wxString* names, int count)
{
    wxComboBox* combo =
        new wxComboBox(this, wxID_ANY, wxEmptyString, wxPoint(x, 0), wxSize(80, kRowHeight), count,
                       names, wxCB_READONLY, wxDefaultValidator, "comboBox");
    // The list's own button takes a good part of the width on some
    // toolkits: the list widens until its longest name shows.
    const int width = std::max(80, combo->GetBestSize().GetWidth());
    combo->SetSize(width, kRowHeight);
    x += combo->GetSize().GetWidth();
    return combo;
}

wxButton* zeValueCtrl::NewButton(int& x, const wxString& label)
{
    wxButton* button =
        new wxButton(this, NewControlId(), label, wxPoint(x, 0), wxSize(20, kRowHeight),
                     wxBU_EXACTFIT, wxDefaultValidator, "button");
    x += button->GetSize().GetWidth();
    return button;
}

void zeValueCtrl::BuildFourTexts(int& x, int first)
{
    const zeValue& value = m_ValueDescriptor.m_Value;
    wxTextCtrl** fields[] = {&m_pValueText, &m_pValueText2, &m_pValueText3, &m_pValueText4};
    for (int i = 0; i < 4; i++)
        *fields[(first + i) % 4] = NewText(x, 70, value.GetSubValue(i).Text());
}

void zeValueCtrl::PlaceButtons(int x)
{
    for (wxButton* button : {m_pInspectButton, m_pAddButton, m_pDeleteButton})
    {
        button->Move(x, 0);
        x += button->GetSize().GetWidth();
    }
    WidenTo(x);
}

void zeValueCtrl::FitFields()
{
    // The fields' widths as built are the least they get: one whose value
    // needs more (a colour channel "0.501961") grows, and what stands right
    // of it moves along, as far as the page's width lets the row keep its
    // buttons in view. Past that the fields that need more share what is
    // left (their values scroll inside them), and a page narrower than the
    // row as built scrolls to it.
    std::vector<wxWindow*> shown;
    for (wxWindow* child : GetChildren())
        if (child->IsShown())
            shown.push_back(child);
    if (shown.empty())
        return;
    std::stable_sort(shown.begin(), shown.end(),
                     [](wxWindow* a, wxWindow* b)
                     { return a->GetPosition().x < b->GetPosition().x; });
    int least = 0, most = 0, others = 0;
    std::vector<std::pair<int, int>> widths(shown.size());
    for (size_t i = 0; i < shown.size(); i++)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(shown[i]);
        const auto base = field != nullptr ? m_FieldWidths.find(field) : m_FieldWidths.end();
        if (base == m_FieldWidths.end())
        {
            widths[i] = {-1, -1};
            others += shown[i]->GetSize().GetWidth();
            continue;
        }
        const int needs =
            field->GetSizeFromTextSize(field->GetTextExtent(field->GetValue()).GetWidth())
                .GetWidth();
        widths[i] = {base->second, std::max(base->second, needs)};
        least += widths[i].first;
        most += widths[i].second;
    }
    const int left = shown.front()->GetPosition().x;
    // The room the page shows for the row, at its place in the page.
    int room = INT_MAX;
    if (auto* page = dynamic_cast<wxScrolledWindow*>(GetParent()))
        room = page->GetClientSize().GetWidth() - page->CalcUnscrolledPosition(GetPosition()).x;
    const int spare = room - left - others;
    int x = left;
    for (size_t i = 0; i < shown.size(); i++)
    {
        wxWindow* child = shown[i];
        int width = child->GetSize().GetWidth();
        if (widths[i].first >= 0)
        {
            const auto [base, needs] = widths[i];
            if (spare >= most)
                width = needs;
            else if (spare <= least)
                width = base;
            else
                width = base + static_cast<int>(static_cast<long long>(needs - base) *
                                                (spare - least) / (most - least));
            if (width != child->GetSize().GetWidth())
                child->SetSize(width, child->GetSize().GetHeight());
        }
        if (child->GetPosition().x != x)
            child->Move(x, child->GetPosition().y);
        x += width;
    }
    // The row is as wide as its widgets, a roomy toolkit's too.
    if (x != GetSize().GetWidth())
        SetSize(x, GetSize().GetHeight());
}

void zeValueCtrl::WidenTo(int right)
{
    // Widgets wider than the row was made for (a roomy toolkit) still show
    // whole: the row grows, it never shrinks.
    if (right > GetSize().GetWidth())
        SetSize(right, GetSize().GetHeight());
}

void zeValueCtrl::Init(zeConductorChildFrame* page, zeValueDescriptor value)
{
    static const char* const blending[kBlendingCount] = {
        "Transparency",   "Additive w/alpha", "Mixing",       "Multiply", "Exclusion",
        "Additive color", "Overlay",          "Substractive", "Saturate"};
    static const char* const polygon[kPolygonModeCount] = {"FILL", "LINE", "POINT"};
    static const char* const fonts[kFontTypeCount] = {
        "Outline", "Translucent", "Translucent texture", "Grayscale", "Monochrome", "Solid",
        "Filled",  "GLBuild"};
    for (int i = 0; i < kBlendingCount; i++)
        m_BlendingNames[i] = blending[i];
    for (int i = 0; i < kPolygonModeCount; i++)
        m_PolygonModeNames[i] = polygon[i];
    for (int i = 0; i < kFontTypeCount; i++)
        m_FontTypeNames[i] = fonts[i];

    m_pChildFrame = page;
    SetNextActionHandler(page);
    m_ValueDescriptor = value;

    m_pCurrentRadio =
        new wxRadioButton(this, NewControlId(), wxEmptyString, wxPoint(0, 0),
                          wxSize(kRadioWidth, kRowHeight), 0, wxDefaultValidator, "radioButton");
    m_pCurrentRadio->Bind(wxEVT_RADIOBUTTON, &zeValueCtrl::OnRadioSelected, this);
    // A toolkit whose indicator needs more room than the row's 20 pixels
    // gets it; the value widgets then start where the radio button ends.
    const wxSize radio(std::max(kRadioWidth, m_pCurrentRadio->GetBestSize().GetWidth()),
                       kRowHeight);
    m_pCurrentRadio->SetSize(radio);
    m_pOffRadio = new wxRadioButton(this, wxID_ANY, wxEmptyString, wxPoint(0, 0), radio);
    m_pOffRadio->Hide();
    m_pOffRadio->SetValue(true);

    const zeValue& stored = m_ValueDescriptor.m_Value;
    auto text = [&stored](int i) { return stored.GetSubValue(i).Text(); };
    zeTextArray& options = m_ValueDescriptor.m_ParameterDescriptor.m_ParamDefinition.GetOptions();
    m_OptionNames.clear();
    for (int i = 0; i < static_cast<int>(options.Count()) && i < kOptionCapacity; i++)
        m_OptionNames.push_back(zeToWx(options[i]));
    const int optionCount = static_cast<int>(m_OptionNames.size());

    int x = m_pCurrentRadio->GetSize().GetWidth();
    const int type = Type();
    switch (type)
    {
        case ZE_PARAM_BLENDING:
            m_pBlendingCombo = NewCombo(x, m_BlendingNames, kBlendingCount);
            ShowSelection(m_pBlendingCombo, stored.GetSubValue(0).Int(), kBlendingCount);
            break;
        case ZE_PARAM_POLYGONMODE:
            m_pPolygonModeCombo = NewCombo(x, m_PolygonModeNames, kPolygonModeCount);
            ShowSelection(m_pPolygonModeCombo, stored.GetSubValue(0).Int(), kPolygonModeCount);
            break;
        case ZE_PARAM_COLOR:
            // Red, green, blue in the three further fields, alpha last.
            BuildFourTexts(x, 1);
            break;
        case ZE_PARAM_TEXTURE:
        case ZE_PARAM_VIDEO:
            if (SubValueCount() == 1)
                m_pValueText = NewText(x, 150, text(0));
            else if (SubValueCount() >= 2)
                BuildFourTexts(x, 0);
            break;
        case ZE_PARAM_FONT:
            m_pValueText = NewText(x, 70, text(0));
            m_pFontTypeCombo = NewCombo(x, m_FontTypeNames, kFontTypeCount);
            ShowSelection(m_pFontTypeCombo, stored.GetSubValue(1).Int(), kFontTypeCount);
            m_pValueText2 = NewText(x, 70, stored.GetSubValue(2).ToText());
            break;
        case ZE_PARAM_NUM:
            if (optionCount > 0)
            {
                m_pOptionsCombo = NewCombo(x, m_OptionNames.data(), optionCount);
                const zeData& first = stored.GetSubValue(0);
                ShowSelection(m_pOptionsCombo, IsFloating(first) ? 0 : first.Int(), optionCount);
            }
            else
            {
                m_pValueText = NewText(x, 150, NumberText(stored.GetSubValue(0)));
            }
            break;
        case ZE_PARAM_FILTER:
            BuildFourTexts(x, 0);
            break;
        default:
            if (!IsOptionType(type))
                m_pValueText = NewText(x, 300, text(0));
            else if (optionCount > 0)
            {
                m_pOptionsCombo = NewCombo(x, m_OptionNames.data(), optionCount);
                m_pOptionsCombo->SetStringSelection(zeToWx(text(0)));
            }
            else
                m_pValueText = NewText(x, 150, text(0));
            break;
    }

    m_pInspectButton = NewButton(x, "...");
    m_pAddButton = NewButton(x, "+");
    m_pDeleteButton = NewButton(x, "x");
    WidenTo(x);
    m_pInspectButton->Bind(wxEVT_BUTTON, &zeValueCtrl::OnInspectClick, this);
    m_pAddButton->Bind(wxEVT_BUTTON, &zeValueCtrl::OnAddClick, this);
    m_pDeleteButton->Bind(wxEVT_BUTTON, &zeValueCtrl::OnDeleteClick, this);
    // The toolkit knows a field's margins once it is on screen: the row is
    // fitted again after it is drawn (nothing moves when all fits).
    Bind(wxEVT_PAINT,
         [this](wxPaintEvent& event)
         {
             event.Skip();
             CallAfter(&zeValueCtrl::FitFields);
         });
    Bind(wxEVT_COMBOBOX, &zeValueCtrl::OnComboUpdated, this);
    Bind(wxEVT_TEXT, &zeValueCtrl::OnTextUpdated, this);
    Bind(wxEVT_TEXT_ENTER, &zeValueCtrl::OnTextEnter, this);
    if (m_pValueText != nullptr)
    {
        m_pValueText->SetToolTip(wxGetTranslation("tooltip"));
        m_pValueText->SetHelpText(wxGetTranslation("help text"));
    }
    m_bInitialized = true;
}

void zeValueCtrl::ShowText(wxTextCtrl* text, const zeText0& value)
{
    // A field that shows the text already is left alone, so that the echo of
    // an edit does not move the caret of the field being typed in.
    if (text != nullptr && text->GetValue() != zeToWx(value))
        text->ChangeValue(zeToWx(value));
}

void zeValueCtrl::ShowSelection(wxComboBox* combo, int index, int count)
{
    if (combo != nullptr && index >= 0 && index < count)
        combo->SetSelection(index);
}

void zeValueCtrl::Set(zeValueDescriptor value)
{
    m_ValueDescriptor = value;
    const zeValue& stored = m_ValueDescriptor.m_Value;
    auto text = [&stored](int i) { return stored.GetSubValue(i).Text(); };
    // Fields replaced while one of them is sending its edit go once that
    // edit's event has returned.
    const bool later = m_nEventDepth > 0;
    switch (Type())
    {
        case ZE_PARAM_COLOR:
            ShowText(m_pValueText2, text(0));
            ShowText(m_pValueText3, text(1));
            ShowText(m_pValueText4, text(2));
            ShowText(m_pValueText, text(3));
            break;
        case ZE_PARAM_BLENDING:
            ShowSelection(m_pBlendingCombo, stored.GetSubValue(0).Int(), kBlendingCount);
            break;
        case ZE_PARAM_POLYGONMODE:
            ShowSelection(m_pPolygonModeCombo, stored.GetSubValue(0).Int(), kPolygonModeCount);
            break;
        case ZE_PARAM_TEXTURE:
        case ZE_PARAM_VIDEO:
            if (SubValueCount() == 1)
            {
                if (m_pValueText == nullptr)
                {
                    // A value that had no sub-value gets its field now.
                    m_bInitialized = false;
                    int x = m_pCurrentRadio->GetSize().GetWidth();
                    m_pValueText = NewText(x, 150, text(0));
                    PlaceButtons(x);
                    m_bInitialized = true;
                }
                ShowText(m_pValueText, text(0));
                for (wxTextCtrl** field : {&m_pValueText2, &m_pValueText3, &m_pValueText4})
                {
                    wxWindow* window = *field;
                    *field = nullptr;
                    Drop(this, window, later);
                }
            }
            else if (SubValueCount() >= 2)
            {
                m_bInitialized = false;
                if (m_pValueText2 != nullptr)
                {
                    ShowText(m_pValueText, text(0));
                    ShowText(m_pValueText2, text(1));
                    ShowText(m_pValueText3, text(2));
                    ShowText(m_pValueText4, text(3));
                }
                else
                {
                    wxWindow* single = m_pValueText;
                    m_pValueText = nullptr;
                    Drop(this, single, later);
                    int x = m_pCurrentRadio->GetSize().GetWidth();
                    BuildFourTexts(x, 0);
                    m_pValueText->SetToolTip(wxGetTranslation("tooltip"));
                    m_pValueText->SetHelpText(wxGetTranslation("help text"));
                    PlaceButtons(x);
                    Refresh();
                }
                m_bInitialized = true;
            }
            break;
        case ZE_PARAM_FONT:
            ShowText(m_pValueText, text(0));
            ShowSelection(m_pFontTypeCombo, stored.GetSubValue(1).Int(), kFontTypeCount);
            ShowText(m_pValueText2, stored.GetSubValue(2).ToText());
            break;
        case ZE_PARAM_NUM:
        {
            const zeData& first = stored.GetSubValue(0);
            const int index = IsFloating(first) ? 0 : first.Int();
            if (m_pOptionsCombo != nullptr)
                ShowSelection(m_pOptionsCombo, index,
                              static_cast<int>(m_pOptionsCombo->GetCount()));
            // A field whose text reads as the stored number keeps it ("2"
            // stays "2" while the user types on).
            if (m_pValueText != nullptr && !ReadsAs(m_pValueText->GetValue(), first))
                ShowText(m_pValueText, NumberText(first));
            break;
        }
        case ZE_PARAM_FILTER:
            ShowText(m_pValueText, text(0));
            ShowText(m_pValueText2, text(1));
            ShowText(m_pValueText3, text(2));
            ShowText(m_pValueText4, text(3));
            break;
        default:
            ShowText(m_pValueText, text(0));
            if (m_pOptionsCombo != nullptr)
            {
                const int at = m_pOptionsCombo->FindString(zeToWx(text(0)), true);
                if (at != wxNOT_FOUND)
                    m_pOptionsCombo->SetSelection(at);
            }
            break;
    }
    // The stored texts may build where the typed ones did not.
    CheckExpressions();
    if (m_pChildFrame != nullptr)
        m_pChildFrame->Inspect(m_ValueDescriptor, false);
    FitFields();
}

void zeValueCtrl::Select()
{
    if (m_pCurrentRadio != nullptr)
        m_pCurrentRadio->SetValue(true);
}

void zeValueCtrl::Unselect()
{
    // A radio button alone in its group cannot be switched off on every
    // toolkit: its hidden partner takes the selection instead.
    if (m_pOffRadio != nullptr)
        m_pOffRadio->SetValue(true);
}

bool zeValueCtrl::Destroy()
{
    if (!m_bDeleting)
        return wxPanel::Destroy();
    // The "x" button is still dispatching its click: the control only
    // hides now and goes when OnDeleteClick has returned.
    m_bDestroyPending = true;
    Hide();
    return true;
}

void zeValueCtrl::WriteText(int i, const wxString& text)
{
    if (i < SubValueCount())
        m_ValueDescriptor.m_Value.GetSubValue(i).SetText(zeFromWx(text));
}

void zeValueCtrl::WriteText(int i, wxTextCtrl* field)
{
    if (field != nullptr)
        WriteText(i, field->GetValue());
}

void zeValueCtrl::WriteInt(int i, int value)
{
    if (i < SubValueCount())
        m_ValueDescriptor.m_Value.GetSubValue(i).SetInt(value);
}

void zeValueCtrl::WriteFloat(int i, float value)
{
    if (i < SubValueCount())
        m_ValueDescriptor.m_Value.GetSubValue(i).SetFloat(value);
}

void zeValueCtrl::WriteDouble(int i, double value)
{
    if (i < SubValueCount())
        m_ValueDescriptor.m_Value.GetSubValue(i).SetDouble(value);
}

void zeValueCtrl::Send()
{
    const zeValueDescriptor sent = m_ValueDescriptor;
    SetValue(sent);
    if (m_pChildFrame != nullptr)
        m_pChildFrame->Inspect(sent, false);
}

void zeValueCtrl::WriteModeChoice()
{
    if (Type() == ZE_PARAM_BLENDING && m_pBlendingCombo != nullptr)
        WriteInt(0, IndexOf(m_pBlendingCombo->GetValue(), m_BlendingNames, kBlendingCount));
    else if (Type() == ZE_PARAM_POLYGONMODE && m_pPolygonModeCombo != nullptr)
        WriteInt(0,
                 IndexOf(m_pPolygonModeCombo->GetValue(), m_PolygonModeNames, kPolygonModeCount));
}

void zeValueCtrl::OnSetFocus(wxFocusEvent& event)
{
    // Focus alone changes nothing: no message, no write.
    event.Skip();
}

void zeValueCtrl::OnRadioSelected(wxCommandEvent&)
{
    zeParameterDescriptor parameter = m_ValueDescriptor.m_ParameterDescriptor;
    parameter.m_ValueIndex = m_ValueDescriptor.m_ValueIndex;
    SetParameter(parameter);
}

void zeValueCtrl::OnComboUpdated(wxCommandEvent&)
{
    if (!m_bInitialized)
        return;
    EventScope scope(m_nEventDepth);
    switch (Type())
    {
        case ZE_PARAM_BLENDING:
        case ZE_PARAM_POLYGONMODE:
            WriteModeChoice();
            break;
        case ZE_PARAM_FONT:
            if (m_pFontTypeCombo == nullptr)
                break;
            if (SubValueCount() == 3)
                WriteInt(1, IndexOf(m_pFontTypeCombo->GetValue(), m_FontTypeNames, kFontTypeCount));
            else if (GetNextActionHandler() != nullptr)
                ErrorMessage("zeValueCtrl::OnComboUpdated: value count incorrect updating combo "
                             "FontType");
            break;
        case ZE_PARAM_NUM:
            if (m_pOptionsCombo != nullptr)
                WriteInt(0, IndexOf(m_pOptionsCombo->GetValue(), m_OptionNames.data(),
                                    static_cast<int>(m_OptionNames.size())));
            break;
        default:
            // Every other type shown with an options list stores the chosen text.
            if (m_pOptionsCombo != nullptr)
                WriteText(0, m_pOptionsCombo->GetValue());
            break;
    }
    Send();
}

wxTextCtrl* zeValueCtrl::FieldOf(int i) const
{
    switch (Type())
    {
        case ZE_PARAM_COLOR:
        {
            // Red, green, blue in the further fields, alpha in the first.
            wxTextCtrl* const fields[] = {m_pValueText2, m_pValueText3, m_pValueText4,
                                          m_pValueText};
            return i >= 0 && i < 4 ? fields[i] : nullptr;
        }
        case ZE_PARAM_TEXTURE:
        case ZE_PARAM_VIDEO:
        case ZE_PARAM_FILTER:
        {
            wxTextCtrl* const fields[] = {m_pValueText, m_pValueText2, m_pValueText3,
                                          m_pValueText4};
            return i >= 0 && i < 4 ? fields[i] : nullptr;
        }
        case ZE_PARAM_FONT:
            return i == 0 ? m_pValueText : nullptr;
        case ZE_PARAM_NUM:
        case ZE_PARAM_BLENDING:
        case ZE_PARAM_POLYGONMODE:
            return nullptr;
        default:
            return i == 0 ? m_pValueText : nullptr;
    }
}

bool zeValueCtrl::CheckExpressions()
{
    bool all = true;
    for (int i = 0; i < SubValueCount(); i++)
    {
        wxTextCtrl* field = FieldOf(i);
        if (field == nullptr ||
            m_ValueDescriptor.m_Value.GetSubValue(i).GetType() != ZE_VALUE_FUNCTION)
            continue;
        wxString message;
        const bool builds = zeExpressionBuilds(field->GetValue(), &message);
        all = all && builds;
        // An empty field is being typed into: not red.
        const bool refused = !builds && !message.empty();
        if (refused == zeExpressionFieldMarked(field))
        {
            if (refused && field->GetToolTipText() != message)
                field->SetToolTip(message);
            continue;
        }
        zeMarkExpressionField(field, refused);
        // The tooltip tells why while the field is red.
        if (refused)
            field->SetToolTip(message);
        else if (field == m_pValueText)
            field->SetToolTip(wxGetTranslation("tooltip"));
        else
            field->UnsetToolTip();
    }
    return all;
}

void zeValueCtrl::OnTextEnter(wxCommandEvent& event)
{
    if (!m_bInitialized || dynamic_cast<wxComboBox*>(event.GetEventObject()) != nullptr)
        return;
    // Enter sends an expression that does not build as it stands (the
    // texts that build went with their last keystroke): the object refuses
    // it and the log says why.
    if (!CheckExpressions())
        WriteFields(true);
}

void zeValueCtrl::OnTextUpdated(wxCommandEvent& event)
{
    if (!m_bInitialized)
        return;
    // A list reports its selection as a text change too; the selection
    // handler has written and sent it already.
    if (dynamic_cast<wxComboBox*>(event.GetEventObject()) != nullptr)
        return;
    WriteFields(false);
}

void zeValueCtrl::WriteFields(bool force)
{
    EventScope scope(m_nEventDepth);
    const int count = SubValueCount();
    switch (Type())
    {
        case ZE_PARAM_COLOR:
            WriteText(0, m_pValueText2);
            WriteText(1, m_pValueText3);
            WriteText(2, m_pValueText4);
            WriteText(3, m_pValueText);
            break;
        case ZE_PARAM_BLENDING:
        case ZE_PARAM_POLYGONMODE:
            WriteModeChoice();
            break;
        case ZE_PARAM_TEXTURE:
        case ZE_PARAM_VIDEO:
        case ZE_PARAM_FILTER:
            WriteText(0, m_pValueText);
            if (count >= 2 || Type() == ZE_PARAM_FILTER)
            {
                WriteText(1, m_pValueText2);
                WriteText(2, m_pValueText3);
                WriteText(3, m_pValueText4);
            }
            break;
        case ZE_PARAM_FONT:
            if (count < 1)
                break;
            WriteText(0, m_pValueText);
            if (m_pFontTypeCombo != nullptr)
                WriteInt(1, IndexOf(m_pFontTypeCombo->GetValue(), m_FontTypeNames, kFontTypeCount));
            if (m_pValueText2 != nullptr)
                WriteInt(2, TruncatedInt(NumberOf(m_pValueText2->GetValue())));
            break;
        case ZE_PARAM_NUM:
            if (m_pValueText == nullptr)
                break;
            if (m_ValueDescriptor.m_Value.GetSubValue(0).Type() == ZE_DATA_NUMBER_DOUBLE)
                WriteDouble(0, NumberOf(m_pValueText->GetValue()));
            else if (IsFloating(m_ValueDescriptor.m_Value.GetSubValue(0)))
                WriteFloat(0, static_cast<float>(NumberOf(m_pValueText->GetValue())));
            else
                WriteInt(0, TruncatedInt(NumberOf(m_pValueText->GetValue())));
            break;
        default:
            WriteText(0, m_pValueText);
            break;
    }
    // The half-typed expressions between are not sent: the object would
    // refuse, and log, each of them.
    if (!CheckExpressions() && !force)
        return;
    Send();
}

void zeValueCtrl::OnInspectClick(wxCommandEvent&)
{
    if (m_pChildFrame != nullptr)
        m_pChildFrame->Inspect(m_ValueDescriptor, true);
}

void zeValueCtrl::OnAddClick(wxCommandEvent&)
{
    InsertValue(m_ValueDescriptor);
}

void zeValueCtrl::OnDeleteClick(wxCommandEvent&)
{
    m_bDeleting = true;
    DeleteValue(m_ValueDescriptor);
    m_bDeleting = false;
    if (m_bDestroyPending)
        CallAfter([this]() { wxPanel::Destroy(); });
}
