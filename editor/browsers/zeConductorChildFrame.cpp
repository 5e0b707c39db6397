/*
 * Shows one object as a title and a list of parameter names, with the next action handler as its
 * source and its way out. Init stores that handler and the descriptor, then ShowZob fills the
 * page. Update calls are matched against the page's object by IsZob, and a match redraws the page
 * for object and parameter changes. Saving and the closing notice go to the same handler, which
 * must therefore outlive the page.
 */
#include "zeConductorChildFrame.h"

#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "zeConductorPrompt.h"
#include "zeConductorText.h"

zeConductorChildFrame::zeConductorChildFrame(wxWindow* parent, const wxString&)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "child frame")
{
    m_pTitle = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_pParameters = new wxListBox(this, wxID_ANY);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pTitle, 0, wxALL | wxEXPAND, 4);
    sizer->Add(m_pParameters, 1, wxALL | wxEXPAND, 4);
    SetSizer(sizer);
}

zeConductorChildFrame::~zeConductorChildFrame()
{
    // Runs however the page is destroyed, so the handler hears of the closing without the caller
    // having to report it.
    if (zeIConductorActions* next = GetNextActionHandler())
        next->CloseZob(m_ZobDescriptor);
}

int zeConductorChildFrame::Init(zeIConductorActions* next, zeZobDescriptor zob)
{
    SetNextActionHandler(next);
    m_ZobDescriptor = zob;
    // Must come last: ShowZob asks the handler just set for the parameters of the descriptor just
    // stored.
    ShowZob();
    return 1;
}

bool zeConductorChildFrame::IsZob(zeZobDescriptor zob) const
{
    // Both ids must agree: object 5 under father 2 is not object 5 under father 3.
    return zob.m_ZobDefinition.GetZelvanId() == m_ZobDescriptor.m_ZobDefinition.GetZelvanId() &&
           zob.m_ZobDefinition.GetZelvanFatherId() ==
               m_ZobDescriptor.m_ZobDefinition.GetZelvanFatherId();
}

void zeConductorChildFrame::SaveZob()
{
    wxString label = "\"" + zeToWx(m_ZobDescriptor.m_ZobDefinition.GetLabelName()) + "\"";
    zeIConductorActions* next = GetNextActionHandler();
    // Only an answer of 1 counts as saved; a missing handler takes the error branch too.
    if (next && next->SaveZob(m_ZobDescriptor) == 1)
        zeConductorPrompt(label + " object saved succesfully", "Message", wxOK);
    else
        zeConductorPrompt(label + "Object Not Saved!!", "Error!", wxOK | wxICON_ERROR);
}

bool zeConductorChildFrame::ConfirmClose()
{
    wxString config = zeToWx(m_ZobDescriptor.m_ZobDefinition.GetConfigName());
    int answer = zeConductorPrompt("Save before close \"" + config + "\" ?", "Please confirm",
                                   wxYES_NO | wxCANCEL | wxICON_QUESTION);
    if (answer == wxYES)
    {
        SaveZob();
        return true;
    }
    // Any answer but Yes or No gives false, which keeps the page open if the caller honours it.
    return answer == wxNO;
}

void zeConductorChildFrame::InspectCurrentValue()
{
    // The page has no current value until one of its parameters is edited;
    // the inspector is then fed through EditValue.
}

int zeConductorChildFrame::ZobUpdated(zeZobDescriptor zob)
{
    if (IsZob(zob))
    {
        // Only the definition is replaced; the project part of the descriptor stays as Init
        // received it.
        m_ZobDescriptor.m_ZobDefinition = zob.m_ZobDefinition;
        ShowZob();
    }
    return 1;
}

int zeConductorChildFrame::ParameterUpdated(zeParameterDescriptor parameter)
{
    if (IsZob(parameter.m_ZobDescriptor))
        ShowZob();
    return 1;
}

int zeConductorChildFrame::ValueUpdated(zeValueDescriptor value)
{
    // Nothing is redrawn, since the page lists parameter names and no values.
    return IsZob(value.m_ParameterDescriptor.m_ZobDescriptor) ? 1 : 2;
}

int zeConductorChildFrame::EditParameter(zeParameterDescriptor parameter)
{
    if (!IsZob(parameter.m_ZobDescriptor))
        return 2;
    m_CurrentParameter = parameter;
    return 1;
}

int zeConductorChildFrame::EditValue(zeValueDescriptor)
{
    return 1;
}

void zeConductorChildFrame::ShowZob()
{
    const zeZobDefinition& definition = m_ZobDescriptor.m_ZobDefinition;
    m_pTitle->SetLabel(zeToWx(definition.GetLabelName()) + " (" +
                       zeToWx(definition.GetConfigName()) + ".cfg)");
    // Emptied first, so repeated calls add no duplicates and a page without a handler shows an
    // empty list.
    m_pParameters->Clear();
    zeIConductorActions* next = GetNextActionHandler();
    if (!next)
        return;
    zeParameterDescriptors parameters = next->GetParameterDescriptors(m_ZobDescriptor);
    for (int i = 0; i < static_cast<int>(parameters.Count()); ++i)
        m_pParameters->Append(zeToWx(parameters[i].m_ParamDefinition.GetName()));
}
