// The main window's part of the action chain: object pages opened, saved
// and closed; project, object, parameter and value notices handed to the
// panes; log lines to the log notebook.
#include "zeConductorFrame.h"

#include "foundation/zeCommon.h"
#include "zeConductorChildFrame.h"
#include "zeConductorConsole.h"
#include "zeConductorCore.h"
#include "zeConductorText.h"
#include "zeExplorerNotebook.h"
#include "zeFilesbook.h"
#include "zeLayersPanelCtrl.h"
#include "zeLogNotebook.h"
#include "zeNewEffectDialog.h"
#include "zeGLCanvas.h"
#include "zePreviewFrame.h"
#include "zePreviewWindow.h"

// Connects the object pages in the files notebook with the core. Requests to open, save or close
// go down to the core, and project, object, parameter and value notices come back to the open
// pages, the layers panel and, for projects and objects, the explorer. No list of pages is kept
// apart from the notebook: the tabs are searched by descriptor at each call, and tabs that are not
// object pages give null and are skipped. SaveZob and ZobUpdated share m_pSavingZob, so a page can
// be recognised while its object changes its label or file.
zeConductorChildFrame* zeConductorFrame::ObjectPage(size_t index) const
{
    return m_pFilesbook != nullptr
               ? dynamic_cast<zeConductorChildFrame*>(m_pFilesbook->GetPage(index))
               : nullptr;
}

// Searches the tabs from left to right and returns the first page that answers for the object, or
// null. The notebook owns the page, so the pointer must not be kept past a call that may delete
// the tab.
zeConductorChildFrame* zeConductorFrame::FindZobPage(const zeZobDescriptor& zob) const
{
    if (m_pFilesbook == nullptr)
        return nullptr;
    for (size_t i = 0; i < m_pFilesbook->GetPageCount(); i++)
    {
        zeConductorChildFrame* page = ObjectPage(i);
        if (page != nullptr && page->IsZob(zob))
            return page;
    }
    return nullptr;
}

// Run after a project notice, when objects may have changed places. Each page is matched against
// the project's current descriptors and is given the new one only if its place differs.
void zeConductorFrame::FollowMovedZobs()
{
    if (m_pFilesbook == nullptr || m_pFilesbook->GetPageCount() == 0)
        return;
    zeZobDescriptors zobs = GetZobDescriptors();
    const int count = static_cast<int>(zobs.Count());
    for (size_t i = 0; i < m_pFilesbook->GetPageCount(); i++)
    {
        zeConductorChildFrame* page = ObjectPage(i);
        if (page == nullptr)
            continue;
        int now = -1;
        // An object that still sits at the page's own place wins. Suppose entries 0 and 3 both
        // pass IsZob and the page stands at 3: this pass finds 3 and nothing is changed, while the
        // pass below alone would pick 0 and move the page to the wrong entry.
        for (int z = 0; z < count && now < 0; z++)
            if (page->IsAt(zobs[z]) && page->IsZob(zobs[z]))
                now = z;
        // Runs only while now is still -1, that is, when no matching object was found at the
        // page's old place. The first entry that is the same object anywhere in the project is
        // then taken.
        for (int z = 0; z < count && now < 0; z++)
            if (page->IsZob(zobs[z]))
                now = z;
        // A page whose object is gone keeps what it has.
        if (now >= 0 && !page->IsAt(zobs[now]))
            page->ZobUpdated(zobs[now]);
    }
}

// Needs a files notebook and a valid index. The pages behind the deleted one move down by one, so
// a loop that goes upwards must look at the same index again, as CloseAll does.
void zeConductorFrame::DestroyObjectPage(size_t index)
{
    // DeletePage removes the tab and destroys the page; the page's own
    // CloseZob then finds no tab left to remove.
    m_pFilesbook->DeletePage(index);
}

// The page is created as a child of the notebook, which owns it from then on, and its tab comes to
// the front at once. It has no object yet: OpenZob has to call Init on it next. Null comes back
// only when there is no notebook.
zeConductorChildFrame* zeConductorFrame::CreateZobPage(zeZobDescriptor zob)
{
    if (m_pFilesbook == nullptr)
        return nullptr;
    zeConductorChildFrame* page =
        new zeConductorChildFrame(m_pFilesbook, zeToWx(zob.m_ZobDefinition.GetConfigName()));
    m_pFilesbook->AddPage(page, zeToWx(zob.m_ZobDefinition.GetLabelName()), true, wxNullBitmap);
    return page;
}

// Opens the object in a new page, or brings the page it already has to the front. The answer is 32
// when no page could be made, ZE_CONDUCTOR_STATUS_ERROR when the core did not open the object, and
// 16 otherwise.
int zeConductorFrame::OpenZob(zeZobDescriptor zob)
{
    int answer = 16;
    if (FindZobPage(zob) == nullptr)
    {
        zeConductorChildFrame* page = CreateZobPage(zob);
        if (page == nullptr)
            answer = 32;
        else
        {
            // The page is set up before the core is asked, so a notice that comes during the
            // opening has a page to go to. Without a core the status is "unhandled", which takes
            // the error path below and removes the page again.
            page->Init(this, zob);
            const int opened = m_pConductorCore != nullptr ? m_pConductorCore->OpenZob(zob)
                                                           : ZE_CONDUCTOR_STATUS_UNHANDLED;
            if (opened != ZE_CONDUCTOR_STATUS_OK)
            {
                LogError(zeText0("zeConductorConsole::OpenZob Couldn't Open ") +
                         zob.m_ZobDefinition.GetConfigName());
                // A page whose object could not be opened does not stay.
                const int index = m_pFilesbook->GetPageIndex(page);
                if (index != wxNOT_FOUND)
                    DestroyObjectPage(static_cast<size_t>(index));
                return ZE_CONDUCTOR_STATUS_ERROR;
            }
        }
    }
    // Looked up again because the page may be the one just made or one that was open before; both
    // go through the same steps from here.
    zeConductorChildFrame* page = FindZobPage(zob);
    if (page != nullptr)
    {
        const int index = m_pFilesbook->GetPageIndex(page);
        if (index != m_pFilesbook->GetSelection())
            m_pFilesbook->SetSelection(static_cast<size_t>(index));
        // Fills the inspector's pages with the object's values but leaves the inspector's front
        // tab as it is.
        InspectZob(zob);
        answer = 16;
    }
    return answer;
}

// The core closes the object first; if it refuses, the tab stays. RemovePage only takes the tab
// out of the notebook and does not destroy the window, unlike DeletePage in DestroyObjectPage.
int zeConductorFrame::CloseZob(zeZobDescriptor zob)
{
    if (m_pConductorCore == nullptr || m_pConductorCore->CloseZob(zob) != ZE_CONDUCTOR_STATUS_OK)
        return ZE_CONDUCTOR_STATUS_NOT_FOUND;
    if (m_pFilesbook == nullptr)
        return ZE_CONDUCTOR_STATUS_NOT_FOUND;
    for (size_t i = 0; i < m_pFilesbook->GetPageCount(); i++)
    {
        wxWindow* window = m_pFilesbook->GetPage(i);
        zeConductorChildFrame* page = dynamic_cast<zeConductorChildFrame*>(window);
        if (page != nullptr && window->GetName() == "child frame" && page->IsZob(zob))
        {
            m_pFilesbook->RemovePage(i);
            return ZE_CONDUCTOR_STATUS_OK;
        }
    }
    return ZE_CONDUCTOR_STATUS_NOT_FOUND;
}

// Without an initialised console nobody can tell whether the object changed, so the answer is true
// and the caller treats it as changed.
bool zeConductorFrame::IsZobChanged(const zeZobDescriptor& zob) const
{
    zeConductorConsole* console =
        m_pConductorCore != nullptr ? m_pConductorCore->GetConductorConsole() : nullptr;
    if (console == nullptr || !console->Initialized())
        return true;
    return console->IsZobChanged(zob);
}

int zeConductorFrame::SaveZob(zeZobDescriptor zob)
{
    // The pointer is to this call's own copy of the descriptor, so it is valid only until the
    // method returns. ZobUpdated reads it while the core saves. The former value is put back, not
    // null, so that a save started within another save leaves the outer one marked.
    const zeZobDescriptor* before = m_pSavingZob;
    m_pSavingZob = &zob;
    const int answer = m_pConductorCore != nullptr ? m_pConductorCore->SaveZob(zob)
                                                   : ZE_CONDUCTOR_STATUS_UNHANDLED;
    m_pSavingZob = before;
    return answer;
}

int zeConductorFrame::SetZob(zeZobDescriptor zob)
{
    return m_pConductorCore != nullptr ? m_pConductorCore->SetZob(zob)
                                       : ZE_CONDUCTOR_STATUS_UNHANDLED;
}

namespace
{
// A descriptor that carries only the dialog's definition.
zeZobDescriptor FromDialog(zeNewEffectDialog& dialog)
{
    zeZobDescriptor zob;
    zob.m_ZobDefinition = dialog.GetDefinition();
    return zob;
}
} // namespace

// The dialog starts with the object's present definition, and OK saves the edited one through
// SaveZob. The answer is 0 for OK and Cancel alike.
int zeConductorFrame::EditZob(zeZobDescriptor zob)
{
    zeNewEffectDialog dialog(this);
    dialog.Init(this);
    dialog.SetDefinition(zob.m_ZobDefinition);
    if (dialog.ShowModal() == wxID_OK)
        SaveZob(FromDialog(dialog));
    return 0;
}

// The first descriptor is not used: the new object's definition comes from the dialog, and only
// the parent is taken from the caller. Cancel answers with an error status and leaves the core
// untouched.
int zeConductorFrame::AddChildZob(zeZobDescriptor, zeZobDescriptor parent)
{
    zeNewEffectDialog dialog(this);
    dialog.Init(this);
    if (dialog.ShowModal() != wxID_OK)
        return ZE_CONDUCTOR_STATUS_ERROR;
    return m_pConductorCore != nullptr ? m_pConductorCore->AddChildZob(FromDialog(dialog), parent)
                                       : ZE_CONDUCTOR_STATUS_UNHANDLED;
}

// Asks the object pages one after the other to save themselves. The answer OK means that they were
// asked, not that each save succeeded.
int zeConductorFrame::SaveAll()
{
    if (m_pFilesbook == nullptr)
        return ZE_CONDUCTOR_STATUS_OK;
    for (size_t i = 0; i < m_pFilesbook->GetPageCount(); i++)
        if (zeConductorChildFrame* page = ObjectPage(i))
            page->SaveZob();
    return ZE_CONDUCTOR_STATUS_OK;
}

// Confirms and closes page by page, so a Cancel does not bring back pages already closed. With
// tabs A, B and C and a Cancel at B, A is gone while B and C stay open.
int zeConductorFrame::CloseAll()
{
    if (m_pFilesbook == nullptr)
        return ZE_CONDUCTOR_STATUS_OK;
    size_t i = 0;
    while (i < m_pFilesbook->GetPageCount())
    {
        zeConductorChildFrame* page = ObjectPage(i);
        if (page == nullptr)
        {
            i++;
            continue;
        }
        if (!page->ConfirmClose())
            return ZE_CONDUCTOR_STATUS_ERROR;
        // The index is not advanced here: the next page has just moved into this place. Only tabs
        // that are not object pages are stepped over.
        DestroyObjectPage(i);
    }
    return ZE_CONDUCTOR_STATUS_OK;
}

// Pages go first, since a Cancel there must still find the project open. Without a core there is
// nothing to close and the step counts as done. The inspector and the preview are cleared only
// after the core has closed the project.
int zeConductorFrame::CloseProject()
{
    if (CloseAll() != ZE_CONDUCTOR_STATUS_OK)
        return ZE_CONDUCTOR_STATUS_ERROR;
    const int closed =
        m_pConductorCore != nullptr ? m_pConductorCore->CloseProject() : ZE_CONDUCTOR_STATUS_OK;
    if (closed != ZE_CONDUCTOR_STATUS_OK)
        return ZE_CONDUCTOR_STATUS_ERROR;
    // The inspector's pages showed the closed project's values.
    ForgetInspectedValues();
    // ExternalOutput switches back and forth, so it is called only while the output window is
    // showing; called at other times it could open that window.
    if (m_pPreviewFrame != nullptr && m_pPreviewFrame->IsShown())
        ExternalOutput();
    // The closed project's last frame does not stay on show.
    if (m_pPreviewWindow != nullptr && m_pPreviewWindow->m_pGLCanvas != nullptr)
        m_pPreviewWindow->m_pGLCanvas->Blank();
    return ZE_CONDUCTOR_STATUS_OK;
}

void zeConductorFrame::SetProjectTitle(const zeText0& fileName)
{
    SetTitle(zeToWx(fileName) + wxGetTranslation(" - Zelvan Conductor ") +
             zeToWx(zeGetVersionStr()));
}

int zeConductorFrame::ProjectUpdated(const zeProjectDescriptor& project)
{
    // Kept after the project closes as well: OpenProjectFolder takes its folder as the first
    // choice for the next file dialog.
    m_ShownProject = project;
    m_ProjectUpdates++;
    // A closed project is named nowhere: not in the caption, not in the title.
    const bool shown = project.m_State != ZE_PROJECT_NONE && project.m_State != ZE_PROJECT_CLOSED &&
                       project.m_State != ZE_PROJECT_CLOSING;
    m_mgr.GetPane("explorer")
        .Caption(shown ? wxString("Explorer : ") + zeToWx(project.m_FileName) : _("EXPLORER"));
    // The panes' answers are OR-ed together, which counts on ZE_CONDUCTOR_STATUS_OK being zero. If
    // a pane answers otherwise, the window title below is left as it was.
    int answer = ZE_CONDUCTOR_STATUS_OK;
    if (m_pExplorerNotebook != nullptr)
        answer |= m_pExplorerNotebook->ProjectUpdated(project);
    if (m_pLayersPanel != nullptr)
        answer |= m_pLayersPanel->ProjectUpdated(project);
    FollowMovedZobs();
    if (answer == ZE_CONDUCTOR_STATUS_OK && shown)
        SetProjectTitle(project.m_FileName);
    else if (answer == ZE_CONDUCTOR_STATUS_OK)
        SetTitle(_("Zelvan Conductor ") + zeToWx(zeGetVersionStr()));
    // The preview grows at the proportion of the project's output.
    if (shown)
    {
        if (m_pPreviewWindow != nullptr)
            m_pPreviewWindow->SetProportion(OutputProportion());
        m_mgr.SetPreviewProportion(OutputProportion());
    }
    // The new caption and the preview's proportion show only once the pane manager lays the panes
    // out again, so this call comes after both.
    m_mgr.Update();
    return answer;
}

// Passes the changed object to its pages, then to the layers panel and the explorer. While a save
// runs, the object's id and its father's id are compared with those of the object being saved; if
// both agree, a page at the same place is accepted even when IsZob no longer recognises the
// object.
int zeConductorFrame::ZobUpdated(zeZobDescriptor zob)
{
    int answer = ZE_CONDUCTOR_STATUS_OK;
    // The object being saved may come back under a new label and file at
    // its place: the page at that place is its page.
    const bool renamed =
        m_pSavingZob != nullptr &&
        m_pSavingZob->m_ZobDefinition.GetZelvanId() == zob.m_ZobDefinition.GetZelvanId() &&
        m_pSavingZob->m_ZobDefinition.GetZelvanFatherId() ==
            zob.m_ZobDefinition.GetZelvanFatherId();
    if (m_pFilesbook != nullptr)
        for (size_t i = 0; i < m_pFilesbook->GetPageCount(); i++)
        {
            zeConductorChildFrame* page = ObjectPage(i);
            if (page == nullptr || !(page->IsZob(zob) || (renamed && page->IsAt(zob))))
                continue;
            m_pFilesbook->SetPageText(i, zeToWx(zob.m_ZobDefinition.GetLabelName()));
            answer |= page->ZobUpdated(zob);
        }
    if (m_pLayersPanel != nullptr)
        answer |= m_pLayersPanel->ZobUpdated(zob);
    if (m_pExplorerNotebook != nullptr)
        answer |= m_pExplorerNotebook->ZobUpdated(zob);
    return answer;
}

// Goes to the object's open pages and the layers panel; the explorer is not told of parameters.
int zeConductorFrame::ParameterUpdated(zeParameterDescriptor parameter)
{
    int answer = ZE_CONDUCTOR_STATUS_OK;
    if (m_pFilesbook != nullptr)
        for (size_t i = 0; i < m_pFilesbook->GetPageCount(); i++)
        {
            zeConductorChildFrame* page = ObjectPage(i);
            if (page != nullptr && page->IsZob(parameter.m_ZobDescriptor))
                answer |= page->ParameterUpdated(parameter);
        }
    if (m_pLayersPanel != nullptr)
        answer |= m_pLayersPanel->ParameterUpdated(parameter);
    return answer;
}

int zeConductorFrame::ValueUpdated(zeValueDescriptor value)
{
    m_ValueUpdates++;
    int answer = ZE_CONDUCTOR_STATUS_OK;
    // Refers into this call's own copy of the value, so it holds for the whole loop.
    const zeZobDescriptor& zob = value.m_ParameterDescriptor.m_ZobDescriptor;
    if (m_pFilesbook != nullptr)
        for (size_t i = 0; i < m_pFilesbook->GetPageCount(); i++)
        {
            zeConductorChildFrame* page = ObjectPage(i);
            if (page != nullptr && page->IsZob(zob))
                answer |= page->ValueUpdated(value);
        }
    if (m_pLayersPanel != nullptr)
        answer |= m_pLayersPanel->ValueUpdated(value);
    return answer;
}

// Works only on an object whose page is open. No page is opened for it; the caller gets "not
// found" instead.
int zeConductorFrame::EditParameter(zeParameterDescriptor parameter)
{
    zeConductorChildFrame* page = FindZobPage(parameter.m_ZobDescriptor);
    return page != nullptr ? page->EditParameter(parameter) : ZE_CONDUCTOR_STATUS_NOT_FOUND;
}

int zeConductorFrame::EditValue(zeValueDescriptor value)
{
    zeConductorChildFrame* page = FindZobPage(value.m_ParameterDescriptor.m_ZobDescriptor);
    return page != nullptr ? page->EditValue(value) : ZE_CONDUCTOR_STATUS_NOT_FOUND;
}

// Lines that arrive while there is no log notebook are dropped, here and in the two methods below.
void zeConductorFrame::Log(zeText0 text)
{
    if (m_pLogNotebook != nullptr)
        m_pLogNotebook->Log(text);
}

void zeConductorFrame::LogError(const zeText0& text)
{
    if (m_pLogNotebook != nullptr)
        m_pLogNotebook->LogError(text);
}

void zeConductorFrame::LogWarning(const zeText0& text)
{
    if (m_pLogNotebook != nullptr)
        m_pLogNotebook->LogWarning(text);
}

void zeConductorFrame::LogErrorMessage(const zeText0& text)
{
    LogError(text);
}

wxString zeConductorFrame::GetLogText() const
{
    // The control is cast without a check, so the log notebook must keep a wxTextCtrl here. No
    // notebook or no control gives an empty string.
    return m_pLogNotebook != nullptr && m_pLogNotebook->GetLogCtrl() != nullptr
               ? static_cast<wxTextCtrl*>(m_pLogNotebook->GetLogCtrl())->GetValue()
               : wxString();
}

wxString zeConductorFrame::GetErrorText() const
{
    return m_pLogNotebook != nullptr && m_pLogNotebook->GetErrorsCtrl() != nullptr
               ? static_cast<wxTextCtrl*>(m_pLogNotebook->GetErrorsCtrl())->GetValue()
               : wxString();
}
