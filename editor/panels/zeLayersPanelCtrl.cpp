/*
 * Lists the labels of the project's effect objects, rebuilding the whole list from freshly
 * requested descriptors when a project notice arrives.
 */
#include "zeLayersPanelCtrl.h"

#include <wx/listbox.h>
#include <wx/sizer.h>

#include "zeConductorText.h"

zeLayersPanelCtrl::zeLayersPanelCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
    SetBackgroundColour(*wxBLACK);
    m_pList = new wxListBox(this, wxID_ANY);
    m_pList->SetBackgroundColour(*wxBLACK);
    m_pList->SetForegroundColour(*wxWHITE);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pList, 1, wxEXPAND);
    SetSizer(sizer);
}

void zeLayersPanelCtrl::Refill(bool open)
{
    // Emptied before the test, so a project that is not open leaves no old labels behind.
    m_pList->Clear();
    if (!open)
        return;
    zeZobDescriptors zobs = GetZobDescriptors();
    for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
    {
        const zeZobDefinition& definition = zobs[i].m_ZobDefinition;
        const zeZelvanObjectType type = definition.GetType();
        // Objects of other types are skipped, so a row's number need not be the object's index: in
        // the order effect, other, effect, the second effect is row 1 but index 2.
        if (type == ZE_ZOB_EFFECT || type == ZE_ZOB_PREEFFECT || type == ZE_ZOB_POSTEFFECT ||
            type == ZE_ZOB_MASTEREFFECT)
            m_pList->Append(zeToWx(definition.GetLabelName()));
    }
}

int zeLayersPanelCtrl::ProjectUpdated(const zeProjectDescriptor& project)
{
    Refill(project.m_State == ZE_PROJECT_OPEN);
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeLayersPanelCtrl::ZobUpdated(zeZobDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeLayersPanelCtrl::ParameterUpdated(zeParameterDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeLayersPanelCtrl::ValueUpdated(zeValueDescriptor)
{
    return ZE_CONDUCTOR_STATUS_OK;
}

int zeLayersPanelCtrl::SetZob(zeZobDescriptor zob)
{
    // The request goes on unchanged; with no next handler the caller gets the unhandled status.
    return m_pNextActionHandler != nullptr ? m_pNextActionHandler->SetZob(zob)
                                           : ZE_CONDUCTOR_STATUS_UNHANDLED;
}
