/*
 * Tests whether an expression text builds and shows the result on a text field and on a status
 * line. The functions keep no state of their own: a field's background colour is its refused mark
 * and the status label is the message, and both are read back from the controls to skip needless
 * updates.
 */
#include "zeExpressionField.h"

#include <algorithm>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "scripting/zeMathManager.h"
#include "zeConductorText.h"

namespace
{
const wxColour kRefusedBack(120, 24, 24);
const wxColour kRefusedText(255, 255, 255);
const wxColour kStatusText(255, 110, 110);
} // namespace

bool zeExpressionBuilds(const wxString& text, wxString* message)
{
    zeText0 why;
    const bool builds = zeMathManager::Builds(zeFromWx(text), &why);
    if (message != nullptr)
        *message = builds ? wxString() : zeToWx(why);
    return builds;
}

void zeMarkExpressionField(wxTextCtrl* field, bool refused, const wxString& why)
{
    if (field == nullptr)
        return;
    // Comes before the early return below, so a field already marked still gets the new reason
    // when its text fails differently.
    if (refused && !why.empty() && field->GetToolTipText() != why)
        field->SetToolTip(why);
    if (zeExpressionFieldMarked(field) == refused)
        return;
    if (!refused)
        field->UnsetToolTip();
    // The mark is the field's own colours; wxNullColour gives back the
    // toolkit's.
    field->SetBackgroundColour(refused ? kRefusedBack : wxNullColour);
    field->SetForegroundColour(refused ? kRefusedText : wxNullColour);
    field->Refresh();
}

bool zeExpressionFieldMarked(const wxTextCtrl* field)
{
    // After wxNullColour the field no longer uses a colour of its own, so it counts as unmarked.
    return field != nullptr && field->UseBackgroundColour() &&
           field->GetBackgroundColour() == kRefusedBack;
}

// Compares which value is meant, not its contents: descriptors with different texts can be the
// same value.
bool zeSameValue(const zeValueDescriptor& a, const zeValueDescriptor& b)
{
    return a.m_ParameterDescriptor.m_ZobDescriptor.m_ZobDefinition.GetZelvanId() ==
               b.m_ParameterDescriptor.m_ZobDescriptor.m_ZobDefinition.GetZelvanId() &&
           a.m_ParamIndex == b.m_ParamIndex && a.m_ValueIndex == b.m_ValueIndex;
}

wxStaticText* zeNewExpressionStatus(wxWindow* parent, const wxPoint& pos, const wxSize& size,
                                    const char* name)
{
    wxStaticText* status =
        new wxStaticText(parent, wxID_ANY, wxEmptyString, pos, size, wxST_NO_AUTORESIZE, name);
    status->SetForegroundColour(kStatusText);
    status->SetFont(status->GetFont().Smaller());
    return status;
}

void zeShowExpressionStatus(wxStaticText* status, const wxString& message)
{
    // A message already shown is not wrapped again, so after a width change the caller empties the
    // line first.
    if (status == nullptr || zeExpressionStatusText(status) == message)
        return;
    status->SetLabel(message);
    status->Wrap(status->GetSize().GetWidth());
    // The tooltip holds the whole message where the line cuts it off.
    status->SetToolTip(message);
}

void zeShowFirstRefusal(wxStaticText* status, const wxString* refused, size_t count)
{
    const wxString* first =
        std::find_if(refused, refused + count, [](const wxString& r) { return !r.empty(); });
    zeShowExpressionStatus(status, first != refused + count ? *first : wxString());
}

wxString zeExpressionStatusText(const wxStaticText* status)
{
    if (status == nullptr)
        return wxString();
    wxString text = status->GetLabel();
    // Wrap puts line breaks into the label: "bad name x" may be held as "bad\nname x" and must
    // read back with blanks to compare equal.
    text.Replace("\n", " ");
    return text;
}
