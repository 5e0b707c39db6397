#include "zeShadersPanel.h"

#include <algorithm>

#include <wx/listctrl.h>

#include "wxTreeMultiCtrl.h"
#include "zeShaderCtrl.h"

const long zeShadersPanel::ID_LISTCTRL1 = wxNewId();
const long zeShadersPanel::ID_LISTCTRLFILTERS = wxNewId();

// The page handles no events of its own.
wxBEGIN_EVENT_TABLE(zeShadersPanel, zeScrolledPage) wxEND_EVENT_TABLE()

    namespace
{
    // Where the tree of filter controls starts, and the least room it takes.
    constexpr int kTreeLeft = 104;
    const wxSize kTreeMinSize(160, 248);

    // The same parameter of the same object.
    bool SameParameter(const zeParameterDescriptor& a, const zeParameterDescriptor& b)
    {
        const zeZobDefinition& za = a.m_ZobDescriptor.m_ZobDefinition;
        const zeZobDefinition& zb = b.m_ZobDescriptor.m_ZobDefinition;
        return za.GetZelvanId() == zb.GetZelvanId() && za.GetType() == zb.GetType() &&
               za.GetLabelName() == zb.GetLabelName() &&
               a.m_ParamDefinition.GetName() == b.m_ParamDefinition.GetName() &&
               a.m_ParamDefinition.GetIndex() == b.m_ParamDefinition.GetIndex() &&
               a.m_ZobDescriptor.m_ProjectDescriptor.m_FullPath ==
                   b.m_ZobDescriptor.m_ProjectDescriptor.m_FullPath;
    }
} // namespace

zeShadersPanel::zeShadersPanel(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : m_bBuilt(false), m_bRebuildPending(false)
{
    Create(parent, id, wxDefaultPosition, wxSize(288, 205), wxTAB_TRAVERSAL, "id");
    zeInitScrolledPage(this);
    // Plain lists: the toolkit's list needs a mode, icons are its plainest.
    m_pListCtrl1 = new wxListCtrl(this, ID_LISTCTRL1, wxPoint(0, 0), wxSize(100, 248), wxLC_ICON,
                                  wxDefaultValidator, "ID_LISTCTRL1");
    m_pListCtrlFilters = new wxListCtrl(this, ID_LISTCTRLFILTERS, wxPoint(104, 0), wxSize(224, 248),
                                        wxLC_ICON, wxDefaultValidator, "ID_LISTCTRLFILTERS");
    // The tree takes the placeholder's place.
    m_pTreeMultiCtrl = new wxTreeMultiCtrl(this, wxID_ANY, m_pListCtrlFilters->GetPosition(),
                                           m_pListCtrlFilters->GetSize(), wxSIMPLE_BORDER,
                                           wxDefaultValidator, "wxTreeMultiCtrl");
    // Dark like the other inspector pages, the tree like the texture page's.
    SetBackgroundColour(*wxBLACK);
    m_pTreeMultiCtrl->SetForegroundColour(*wxWHITE);
    m_pTreeMultiCtrl->SetBackgroundColour(*wxBLACK);
    m_pListCtrlFilters->Destroy();
    m_pListCtrlFilters = nullptr;
    // The tree takes the rest of the page, so that whole controls show; it
    // scrolls its controls itself, and the page scrolls to a tree narrowed
    // to its least width.
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             const wxSize page = GetClientSize();
             zePlaceOnPage(this, m_pTreeMultiCtrl,
                           wxRect(kTreeLeft, 0, std::max(page.x - kTreeLeft, kTreeMinSize.x),
                                  std::max(page.y, kTreeMinSize.y)));
             zeFitScrolledArea(this);
             event.Skip();
         });
}

void zeShadersPanel::Inspect(zeValueDescriptor value)
{
    Inspect(value.m_ParameterDescriptor);
}

void zeShadersPanel::Inspect(zeParameterDescriptor parameter)
{
    m_ParameterDescriptor = parameter;
    if (m_ParameterDescriptor.m_ParamDefinition.GetType() != ZE_PARAM_FILTER)
    {
        LogError("Inspection unattended: not a FILTER parameter! ");
        return;
    }
    // The same parameter with as many values: the controls show them anew
    // (a control being typed in keeps its caret and its life).
    if (m_bBuilt && !m_bRebuildPending && SameParameter(m_Shown, m_ParameterDescriptor))
    {
        zeValueDescriptors values = GetValueDescriptors(m_ParameterDescriptor);
        if (values.Count() == m_Controls.size())
        {
            m_ValueDescriptors = values;
            for (size_t i = 0; i < m_Controls.size(); i++)
                m_Controls[i]->Inspect(values[static_cast<int>(i)]);
            return;
        }
    }
    if (!IsEditing())
    {
        RebuildFilters();
        return;
    }
    // A control's event is running: its window stays until it returns.
    if (!m_bRebuildPending)
    {
        m_bRebuildPending = true;
        CallAfter(
            [this]()
            {
                m_bRebuildPending = false;
                RebuildFilters();
            });
    }
}

void zeShadersPanel::Forget()
{
    m_ParameterDescriptor = zeParameterDescriptor();
    m_Shown = zeParameterDescriptor();
    m_ValueDescriptors.Empty();
    m_Controls.clear();
    m_pTreeMultiCtrl->DeleteAllItems();
    m_pTreeMultiCtrl->Refresh();
    m_bBuilt = false;
}

bool zeShadersPanel::IsEditing() const
{
    for (const zeShaderCtrl* control : m_Controls)
        if (control->IsUpdating())
            return true;
    return false;
}

void zeShadersPanel::RebuildFilters()
{
    if (m_ParameterDescriptor.m_ParamDefinition.GetType() != ZE_PARAM_FILTER)
    {
        LogError("Inspection unattended: not a FILTER parameter! ");
        return;
    }
    m_Controls.clear();
    m_pTreeMultiCtrl->DeleteAllItems();
    m_pTreeMultiCtrl->Refresh();
    const wxTreeMultiItem root = m_pTreeMultiCtrl->AddRoot("filters", wxEmptyString);
    m_ValueDescriptors.Empty();
    m_ValueDescriptors = GetValueDescriptors(m_ParameterDescriptor);
    m_Shown = m_ParameterDescriptor;
    m_bBuilt = true;
    for (int i = 0; i < static_cast<int>(m_ValueDescriptors.Count()); i++)
    {
        zeValueDescriptor value = m_ValueDescriptors[i];
        zeShaderCtrl* control = new zeShaderCtrl(m_pTreeMultiCtrl, wxID_ANY);
        control->SetNextActionHandler(this);
        m_pTreeMultiCtrl->AppendWindow(root, control);
        m_Controls.push_back(control);
        control->Inspect(value);
    }
    m_pTreeMultiCtrl->Relayout();
}
