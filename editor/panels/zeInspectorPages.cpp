/*
 * Keeps the last value given and lists it as text in one label that fills the page.
 */
#include "zeInspectorPages.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "zeConductorText.h"

zeInspectorPage::zeInspectorPage(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER), m_InspectCount(0)
{
    m_pText = new wxStaticText(this, wxID_ANY, "");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pText, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
}

void zeInspectorPage::Inspect(zeValueDescriptor value)
{
    m_Inspected = value;
    m_InspectCount++;
    const zeParameterDescriptor& parameter = value.m_ParameterDescriptor;
    wxString text = zeToWx(parameter.m_ZobDescriptor.m_ZobDefinition.GetLabelName()) + " > " +
                    zeToWx(parameter.m_ParamDefinition.GetName()) + "\n" +
                    zeToWx(value.m_ValueDefinition.GetCodeName()) + ":";
    // Sub-values follow the colon on the second line, each after a space: the texts 1 and 0.5 end
    // it with ": 1 0.5", and a value without sub-values ends at the colon.
    for (int i = 0; i < value.m_Value.GetSubValueCount(); i++)
        text += " " + zeToWx(value.m_Value.GetSubValue(i).Text());
    m_pText->SetLabel(text);
}
