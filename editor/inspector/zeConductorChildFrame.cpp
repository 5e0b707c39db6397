/*
 * Shows one object as a page: each parameter is a root of the tree and its values are editor
 * windows beneath it. Calls that change the project go up to the main window, while ZobUpdated,
 * ParameterUpdated and ValueUpdated bring the page into line with a changed state. Parameters and
 * values are found by their position in the page's lists, so they must be added in index order and
 * renumbered after a deletion. Init comes first, then EditParameter for a parameter before
 * EditValue for its values. m_ValueDescriptor holds the page's own chosen value, apart from the
 * current value that each parameter keeps.
 */
#include "zeConductorChildFrame.h"

#include <wx/msgdlg.h>

#include "zeConductorFrame.h"
#include "zeConductorPrompt.h"
#include "zeConductorText.h"
#include "zeValueCtrl.h"

zeConductorChildFrame::zeConductorChildFrame(wxWindow* parent, const wxString&)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(640, 480), wxNO_BORDER, "child frame"),
      zeIConductorActions()
{
    m_pParametersTree = new zeParametersTree(this);
    m_pParametersTree->SetSpacingY(0);
    m_pParametersTree->Relayout();
    m_pParametersTree->SetForegroundColour(m_ForegroundColour);
    m_pParametersTree->SetBackgroundColour(m_BackgroundColour);
    FitTree();
    // Bound once the tree exists, because OnSize resizes it through FitTree.
    Bind(wxEVT_SIZE, &zeConductorChildFrame::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &zeConductorChildFrame::OnSetFocus, this);
}

zeConductorChildFrame::~zeConductorChildFrame()
{
    // When the windows above go down with the main window, the main window
    // is no longer there to be told.
    const bool windowsClosing = GetParent() != nullptr && GetParent()->IsBeingDeleted();
    if (m_pConductorFrame != nullptr && !windowsClosing)
        m_pConductorFrame->CloseZob(m_ZobDescriptor);
}

// The frame is kept both for direct calls and as the next link of the action chain. With a null
// frame SaveZob reports a failure and DeleteValue returns 2.
int zeConductorChildFrame::Init(zeIConductorActions* frame, zeZobDescriptor zob)
{
    m_pConductorFrame = frame;
    SetNextActionHandler(frame);
    m_ZobDescriptor = zob;
    return 1;
}

// Compares the place alone, by object id and father id; names play no part.
bool zeConductorChildFrame::IsAt(const zeZobDescriptor& zob) const
{
    return zob.m_ZobDefinition.GetZelvanId() == m_ZobDescriptor.m_ZobDefinition.GetZelvanId() &&
           zob.m_ZobDefinition.GetZelvanFatherId() ==
               m_ZobDescriptor.m_ZobDefinition.GetZelvanFatherId();
}

bool zeConductorChildFrame::IsZob(const zeZobDescriptor& zob) const
{
    const zeZobDefinition& mine = m_ZobDescriptor.m_ZobDefinition;
    const zeZobDefinition& d = zob.m_ZobDefinition;
    const bool sameLabel = d.GetLabelName() == mine.GetLabelName();
    const bool sameFile = d.GetConfigName() == mine.GetConfigName();
    // At the same place one changed name is tolerated, so an object relabelled from "fire" to
    // "smoke" still matches by its configuration name. At another place the label, configuration
    // name and type must all agree.
    if (IsAt(zob))
        return sameLabel || sameFile;
    return sameLabel && sameFile && d.GetType() == mine.GetType();
}

bool zeConductorChildFrame::SaveZob()
{
    wxString label = "\"" + zeToWx(m_ZobDescriptor.m_ZobDefinition.GetLabelName()) + "\"";
    // A missing main window counts as a failed save, as does any result other than 1.
    if (m_pConductorFrame != nullptr && m_pConductorFrame->SaveZob(m_ZobDescriptor) == 1)
    {
        zeConductorPrompt(label + " object saved succesfully", "Message", wxOK);
        return true;
    }
    zeConductorPrompt(label + "Object Not Saved!!", "Error!", wxOK | wxICON_ERROR);
    return false;
}

// True means the page may close. If the main window cannot be asked about changes, the user is
// asked in any case.
bool zeConductorChildFrame::ConfirmClose()
{
    // A page whose object holds nothing unsaved closes without a question.
    auto* frame = dynamic_cast<zeConductorFrame*>(m_pConductorFrame);
    if (frame != nullptr && !frame->IsZobChanged(m_ZobDescriptor))
        return true;
    wxString config = zeToWx(m_ZobDescriptor.m_ZobDefinition.GetConfigName());
    int answer = zeConductorPrompt("Save before close \"" + config + "\" ?", "Please confirm",
                                   wxYES_NO | wxCANCEL | wxICON_QUESTION);
    if (answer == wxYES)
    {
        // Closed unsaved, the page's edits would be lost.
        if (SaveZob())
            return true;
        if (m_pConductorFrame != nullptr)
            m_pConductorFrame->LogError(zeText0("zeConductorChildFrame::ConfirmClose > ") +
                                        m_ZobDescriptor.m_ZobDefinition.GetLabelName() +
                                        " was not saved: its page stays open");
        return false;
    }
    // No gives up the edits and lets the page close; any answer other than Yes or No keeps it
    // open.
    return answer == wxNO;
}

void zeConductorChildFrame::InspectCurrentValue()
{
    // Until a value has been chosen the descriptor holds no valid parameter, and there is nothing
    // to show.
    if (!m_ValueDescriptor.m_ParameterDescriptor.m_ParamDefinition.IsValid())
        return;
    auto* frame = dynamic_cast<zeConductorFrame*>(m_pConductorFrame);
    if (frame == nullptr)
        return;
    // The value may have been edited since it was chosen: it is shown as
    // stored now.
    const zeValueDescriptor stored = frame->GetValue(m_ValueDescriptor);
    // The stored value is taken only if the answer has a valid parameter and the same index;
    // otherwise the page's own copy is shown. Just m_Value is replaced, so the page's descriptors
    // stay as they are.
    if (stored.m_ParameterDescriptor.m_ParamDefinition.IsValid() &&
        stored.m_ValueIndex == m_ValueDescriptor.m_ValueIndex)
        m_ValueDescriptor.m_Value = stored.m_Value;
    frame->Inspect(m_ValueDescriptor, true);
}

void zeConductorChildFrame::Inspect(zeValueDescriptor value, bool select)
{
    // Keeps a value of another object from becoming this page's choice or reaching the inspector
    // through it.
    if (!IsZob(value.m_ParameterDescriptor.m_ZobDescriptor))
    {
        LogError("Couldn't inspect, ZOB doesn't match");
        return;
    }
    // With select false the value is shown but the page's choice stays, so a later
    // InspectCurrentValue returns to the earlier one.
    if (select)
        m_ValueDescriptor = value;
    if (auto* frame = dynamic_cast<zeConductorFrame*>(m_pConductorFrame))
        frame->Inspect(value, select);
}

// Takes the parameter's index as its position in the list. With sameName a descriptor whose index
// now belongs to a differently named parameter finds nothing. The result points at the list's own
// item, so changes made through it last.
zeParamTreeItem* zeConductorChildFrame::FindParam(const zeParameterDescriptor& parameter,
                                                  bool sameName)
{
    const int index = parameter.m_ParamDefinition.GetIndex();
    if (index < 0 || index >= static_cast<int>(m_ParamTreeItemList.Count()))
        return nullptr;
    zeParamTreeItem& item = m_ParamTreeItemList[index];
    if (sameName &&
        item.m_ParamDescriptor.m_ParamDefinition.GetName() != parameter.m_ParamDefinition.GetName())
        return nullptr;
    return &item;
}

// Neither index is checked here: the caller must pass positions that exist. The result is null
// when the window is not a zeValueCtrl.
zeValueCtrl* zeConductorChildFrame::GetValueCtrl(int p, int v) const
{
    const zeValueTreeItemList& values = m_ParamTreeItemList[p].m_ValueTreeItemList;
    return dynamic_cast<zeValueCtrl*>(values[v].m_pValueCtrl);
}

// The object's descriptor is copied into the page, its parameters, their values and the editors.
// They are replaced together, since a copy left with old names or ids could fail the IsZob test in
// Inspect. The new object is not compared with the old one, so the caller must pass the one this
// page shows.
int zeConductorChildFrame::ZobUpdated(zeZobDescriptor zob)
{
    m_ZobDescriptor = zob;
    for (size_t p = 0; p < m_ParamTreeItemList.Count(); p++)
    {
        zeParamTreeItem& param = m_ParamTreeItemList[p];
        param.m_ParamDescriptor.m_ZobDescriptor = zob;
        for (size_t v = 0; v < param.m_ValueTreeItemList.Count(); v++)
        {
            zeValueTreeItem& value = param.m_ValueTreeItemList[v];
            value.m_ValueDescriptor.m_ParameterDescriptor.m_ZobDescriptor = zob;
            if (zeValueCtrl* ctrl = dynamic_cast<zeValueCtrl*>(value.m_pValueCtrl))
                ctrl->m_ValueDescriptor.m_ParameterDescriptor.m_ZobDescriptor = zob;
        }
    }
    // Without a chosen value the descriptor is left untouched.
    if (m_ValueDescriptor.m_ParameterDescriptor.m_ParamDefinition.IsValid())
        m_ValueDescriptor.m_ParameterDescriptor.m_ZobDescriptor = zob;
    SetLabel(zeToWx(zob.m_ZobDefinition.GetLabelName()));
    return 1;
}

int zeConductorChildFrame::EditParameter(zeParameterDescriptor parameter)
{
    const wxTreeMultiItem node =
        m_pParametersTree->AddRoot(zeToWx(parameter.m_ParamDefinition.GetName()), wxEmptyString);
    m_pParametersTree->Collapse(node, true);
    zeParamTreeItem item;
    item.m_ParamDescriptor = parameter;
    item.m_TreeItem = node;
    // The position gained here is the one FindParam looks up, so parameters must arrive in index
    // order, starting at 0.
    m_ParamTreeItemList.Add(item);
    return 1;
}

int zeConductorChildFrame::EditValue(zeValueDescriptor value)
{
    // A value whose parameter is not on the page is passed over, and the result is still 1.
    zeParamTreeItem* param = FindParam(value.m_ParameterDescriptor, true);
    if (param == nullptr)
        return 1;
    zeValueCtrl* ctrl =
        new zeValueCtrl(m_pParametersTree, wxPoint(0, 0), wxSize(400, 24), 0, "panel");
    ctrl->SetForegroundColour(m_ForegroundColour);
    ctrl->SetBackgroundColour(m_BackgroundColour);
    // The editor gets the page, not the main window, as its action handler.
    ctrl->Init(this, value);
    zeValueTreeItem item;
    item.m_ValueDescriptor = value;
    item.m_pValueCtrl = ctrl;
    // The tree item is kept because DeleteValue needs it to remove the editor.
    item.m_TreeItem = m_pParametersTree->AppendWindow(param->m_TreeItem, ctrl, wxEmptyString,
                                                      wxTreeMultiWindowInfo(0, 0, 0), 0);
    // The value's position in this list must equal its index, as ValueUpdated and DeleteValue look
    // it up that way.
    param->m_ValueTreeItemList.Add(item);
    return 1;
}

// Makes the parameter's m_ValueIndex the selected editor: with three values and index 1, editors 0
// and 2 are unselected and editor 1 is selected and inspected. An index outside the list unselects
// them all and leaves the stored index alone.
int zeConductorChildFrame::ParameterUpdated(zeParameterDescriptor parameter)
{
    zeParamTreeItem* param = FindParam(parameter, true);
    if (param == nullptr)
        return 1;
    const int current = parameter.m_ValueIndex;
    zeValueTreeItemList& values = param->m_ValueTreeItemList;
    for (int i = 0; i < static_cast<int>(values.Count()); i++)
    {
        zeValueCtrl* ctrl = dynamic_cast<zeValueCtrl*>(values[i].m_pValueCtrl);
        if (ctrl == nullptr)
            continue;
        if (i != current)
        {
            ctrl->Unselect();
            continue;
        }
        ctrl->Select();
        param->m_ParamDescriptor.m_ValueIndex = i;
        // Inspected without select, so the page's chosen value does not change.
        Inspect(ctrl->m_ValueDescriptor, false);
    }
    return 1;
}

int zeConductorChildFrame::DeleteValue(zeValueDescriptor value)
{
    // The main window deletes first; if it does not answer 1, the page stays as it was and the
    // result is 2. The value is passed by copy, so it outlives the editor it may have come from.
    if (m_pConductorFrame == nullptr || m_pConductorFrame->DeleteValue(value) != 1)
        return 2;
    zeParamTreeItem* param = FindParam(value.m_ParameterDescriptor, false);
    const int deleted = value.m_ValueIndex;
    // The main window has already accepted the deletion, so a value the page does not list still
    // counts as a success.
    if (param == nullptr || deleted < 0 ||
        deleted >= static_cast<int>(param->m_ValueTreeItemList.Count()))
        return 1;
    zeValueTreeItemList& values = param->m_ValueTreeItemList;
    // The tree destroys the editor with its item (after its own "x"
    // button's event, when that is where the deletion came from).
    m_pParametersTree->Delete(values[deleted].m_TreeItem);
    // Removed after the tree item, whose handle is read from this entry.
    values.Remove(deleted);
    // The later editors move down one place: after deleting 1 of 0 to 3, the old 2 and 3 become 1
    // and 2.
    for (int p = deleted; p < static_cast<int>(values.Count()); p++)
        if (zeValueCtrl* ctrl = dynamic_cast<zeValueCtrl*>(values[p].m_pValueCtrl))
        {
            ctrl->m_ValueDescriptor.m_ValueIndex = p;
            ctrl->m_ValueDescriptor.m_ValueDefinition.SetIndex(p);
        }
    // A reference, so the new index is written into the parameter's descriptor, which SetParameter
    // sends on below.
    int& current = param->m_ParamDescriptor.m_ValueIndex;
    // The current index moves when the deletion is at or before it: deleting 1 turns a current 2
    // into 1, and deleting 0 leaves a current 0 at 0. Deleting 2 with 0 current needs no change.
    const bool announced = current >= deleted;
    if (announced)
    {
        m_pConductorFrame->Log(zeText0("m_ValueIndex:") + IntToStr(deleted));
        m_pConductorFrame->Log(zeText0("Param Index Value:") + IntToStr(current));
        current = current > 0 ? current - 1 : 0;
    }
    // The page's own value follows its value to its new place; when that
    // value is the one deleted, the parameter's current value takes its
    // place.
    zeValueCtrl* now = current >= 0 && current < static_cast<int>(values.Count())
                           ? dynamic_cast<zeValueCtrl*>(values[current].m_pValueCtrl)
                           : nullptr;
    const zeParameterDescriptor& mine = m_ValueDescriptor.m_ParameterDescriptor;
    // The chosen value is adjusted only if it belongs to the same parameter, by index and name.
    // With 3 chosen and 1 deleted, it becomes 2.
    if (mine.m_ParamDefinition.IsValid() &&
        mine.m_ParamDefinition.GetIndex() ==
            value.m_ParameterDescriptor.m_ParamDefinition.GetIndex() &&
        mine.m_ParamDefinition.GetName() == param->m_ParamDescriptor.m_ParamDefinition.GetName())
    {
        if (m_ValueDescriptor.m_ValueIndex == deleted && now != nullptr)
            m_ValueDescriptor = now->m_ValueDescriptor;
        else if (m_ValueDescriptor.m_ValueIndex > deleted)
        {
            m_ValueDescriptor.m_ValueIndex--;
            m_ValueDescriptor.m_ValueDefinition.SetIndex(m_ValueDescriptor.m_ValueIndex);
        }
    }
    if (announced)
        m_pConductorFrame->SetParameter(param->m_ParamDescriptor);
    else if (now != nullptr)
        // The inspector may show the deleted value: it shows the current
        // one instead (SetParameter has it inspected otherwise).
        Inspect(now->m_ValueDescriptor, false);
    return 1;
}

// Returns 2 when the page has no editor for the value, so the caller can tell that nothing was
// refreshed.
int zeConductorChildFrame::ValueUpdated(zeValueDescriptor value)
{
    zeParamTreeItem* param = FindParam(value.m_ParameterDescriptor, true);
    if (param == nullptr)
        return 2;
    const int index = value.m_ValueIndex;
    if (index < 0 || index >= static_cast<int>(param->m_ValueTreeItemList.Count()))
        return 2;
    zeValueCtrl* ctrl = dynamic_cast<zeValueCtrl*>(param->m_ValueTreeItemList[index].m_pValueCtrl);
    if (ctrl == nullptr)
        return 2;
    ctrl->Set(value);
    return 1;
}

void zeConductorChildFrame::FitTree()
{
    // The tree covers the page, its scroll bars inside it.
    const wxSize size = GetClientSize();
    m_pParametersTree->SetSize(0, 0, size.GetWidth(), size.GetHeight());
}

void zeConductorChildFrame::OnSize(wxSizeEvent& event)
{
    FitTree();
    // Skipping lets the panel's own size handling run as well.
    event.Skip();
}

void zeConductorChildFrame::OnSetFocus(wxFocusEvent& event)
{
    // Focus coming from outside the page and its editors: every parameter
    // shows and inspects its current value again.
    bool inside = false;
    // For a focus gain this is the window that lost the focus. It may be null, which counts as
    // coming from outside.
    wxWindow* from = event.GetWindow();
    // Three steps are enough to climb from a value editor through the tree to the page.
    for (int level = 0; from != nullptr && level < 3 && !inside; level++, from = from->GetParent())
        inside = from == this;
    // Each parameter is passed its own stored descriptor, whose m_ValueIndex names the value to
    // select again.
    if (!inside)
        for (int i = 0; i < static_cast<int>(m_ParamTreeItemList.Count()); i++)
            ParameterUpdated(m_ParamTreeItemList[i].m_ParamDescriptor);
    event.Skip();
}
