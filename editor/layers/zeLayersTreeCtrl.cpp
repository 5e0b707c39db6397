#include "zeLayersTreeCtrl.h"

#include <unordered_set>

#include "zeConductorText.h"
#include "zeItemLayerWindow.h"

namespace
{

bool Drawable(zeZelvanObjectType type)
{
    return type == ZE_ZOB_EFFECT || type == ZE_ZOB_PREEFFECT || type == ZE_ZOB_POSTEFFECT ||
           type == ZE_ZOB_MASTEREFFECT;
}

// Devices, resources and the console never have a layer: their notices have
// nothing to reach here and are not a fault.
bool NeverLayered(zeZelvanObjectType type)
{
    return type == ZE_ZOB_IODEVICE || type == ZE_ZOB_RESOURCE || type == ZE_ZOB_CONSOLE;
}

const char* const kNotFound = "No layer object control founded!! ::";

} // namespace

zeLayersTreeCtrl::zeLayersTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style, const wxValidator& validator,
                                   const wxString& name)
    : wxTreeMultiCtrl(parent, id, pos, size, style, validator, name)
{
}

wxTreeMultiItem zeLayersTreeCtrl::GetHeading(int kind) const
{
    return kind >= 0 && kind < 7 ? m_HeadingNodes[kind] : wxTreeMultiItem();
}

// ---- Rebuild ---------------------------------------------------------------------------

int zeLayersTreeCtrl::ProjectUpdated(const zeProjectDescriptor& project)
{
    Show(false);
    // The layer windows are kept, in the order they were made, and handed
    // to the new layers in that order, so that the tree's windows come in
    // the order a fresh build makes them; those left over are destroyed.
    // Making and destroying a row's controls is most of a rebuild's cost.
    // They are taken while the tree still has its native window: taking
    // scrolls the tree back to the top, which the toolkit faults without it.
    TakeLayers();
    // The headings went with the items: none is handed out until the build
    // below makes them anew.
    for (wxTreeMultiItem& heading : m_HeadingNodes)
        heading = wxTreeMultiItem();
    DropNativeWindow();
    Refresh(true);
    if (project.m_State == ZE_PROJECT_CLOSED || project.m_State == ZE_PROJECT_CLOSING ||
        project.m_State == ZE_PROJECT_NONE)
    {
        DestroySpareLayers();
        Show(true);
        return ZE_CONDUCTOR_STATUS_OK;
    }
    const struct
    {
        const char* caption;
        int kind;
    } headings[] = {{"console", ZE_ZOB_CONSOLE},
                    {"pre-fx", ZE_ZOB_PREEFFECT},
                    {"fx", ZE_ZOB_EFFECT},
                    {"post-fx", ZE_ZOB_POSTEFFECT},
                    {"master", ZE_ZOB_MASTEREFFECT}};
    for (const auto& h : headings)
        m_HeadingNodes[h.kind] = AddRoot(h.caption, h.caption);
    SetSpacingY(0);
    Relayout();

    // Every append and collapse below would place all items anew: the tree
    // is laid out once, when its layout is released at the end.
    HoldLayout();
    const zeZobDescriptors zobs = GetZobDescriptors();
    for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
    {
        const zeZobDescriptor zob = zobs[i];
        const zeZobDefinition& definition = zob.m_ZobDefinition;
        if (!Drawable(definition.GetType()) || definition.GetZelvanFatherId() != -1)
            continue;
        const wxTreeMultiItem node =
            AppendNode(m_HeadingNodes[definition.GetType()], zeToWx(definition.GetLabelName()),
                       zeToWx(definition.GetName()));
        AddLayer(zob, i, node, 20);
        if (definition.GetName() == "scene")
            AddChildLayers(zob, zobs, 1);
        Collapse(node, true);
    }
    ReleaseLayout();
    DestroySpareLayers();
    Show(true);
    return ZE_CONDUCTOR_STATUS_OK;
}

void zeLayersTreeCtrl::TakeLayers()
{
    std::vector<wxWindow*> taken = TakeAllWindows();
    const std::unordered_set<wxWindow*> layers(taken.begin(), taken.end());
    m_SpareLayers.clear();
    m_NextSpare = 0;
    // The tree's children list keeps the order the windows were made in.
    for (wxWindow* child : GetChildren())
    {
        if (layers.count(child) == 0)
            continue;
        if (zeItemLayerWindow* layer = dynamic_cast<zeItemLayerWindow*>(child))
        {
            layer->Reset();
            m_SpareLayers.push_back(layer);
        }
    }
    // Windows of another kind are not this tree's layers: gone as with a
    // plain clear.
    for (wxWindow* window : taken)
        if (dynamic_cast<zeItemLayerWindow*>(window) == nullptr)
            window->Destroy();
}

void zeLayersTreeCtrl::DestroySpareLayers()
{
    for (size_t i = m_NextSpare; i < m_SpareLayers.size(); i++)
        m_SpareLayers[i]->Destroy();
    m_SpareLayers.clear();
    m_NextSpare = 0;
}

zeItemLayerWindow* zeLayersTreeCtrl::AddLayer(const zeZobDescriptor& zob, int position,
                                              const wxTreeMultiItem& node, int frontSpacing)
{
    zeItemLayerWindow* layer = nullptr;
    if (m_NextSpare < m_SpareLayers.size())
        layer = m_SpareLayers[m_NextSpare++];
    else
        layer = new zeItemLayerWindow(this, -1, wxPoint(0, 0), wxSize(900, 28), wxNO_BORDER,
                                      _("LayerPanel"));
    layer->SetBackgroundColour(position % 2 == 1 ? wxColour(0, 0, 0) : wxColour(50, 50, 50));
    layer->m_TreeItem = node;
    layer->SetNextActionHandler(this);
    layer->Init(zob);
    AppendWindow(node, layer, wxEmptyString,
                 wxTreeMultiWindowInfo(wxTMC_SPAN_WIDTH, frontSpacing, 0), 0);
    return layer;
}

void zeLayersTreeCtrl::AddChildLayers(zeZobDescriptor parent, const zeZobDescriptors& zobs,
                                      int depth)
{
    const int father = parent.m_ZobDefinition.GetZelvanId();
    for (int i = 0; i < static_cast<int>(zobs.Count()); i++)
    {
        const zeZobDescriptor child = zobs[i];
        const zeZobDefinition& definition = child.m_ZobDefinition;
        if (!Drawable(definition.GetType()) || definition.GetZelvanFatherId() != father)
            continue;
        zeItemLayerWindow* scene = FindObjectByZob(parent, wxTreeMultiItem());
        if (scene == nullptr)
            continue;
        const wxTreeMultiItem node = AppendNode(
            scene->m_TreeItem, zeToWx(definition.GetLabelName()), zeToWx(definition.GetName()));
        AddLayer(child, i, node, 20 * (depth + 1));
        if (definition.GetName() == "scene")
            AddChildLayers(child, zobs, depth + 1);
    }
}

// ---- Search and routing ----------------------------------------------------------------

zeItemLayerWindow* zeLayersTreeCtrl::FindObjectByZob(zeZobDescriptor zob, wxTreeMultiItem parent)
{
    if (!zob.m_ZobDefinition.IsValid())
    {
        LogError("zeLayersTreeCtrl::FindObjectByZob:: Source > ZobDefinition Invalid");
        return nullptr;
    }
    const wxTreeMultiItem from = parent.IsOk() ? parent : GetRootItem();
    int cookie = 0;
    for (wxTreeMultiItem child = GetFirstChild(from, cookie); child.IsOk();
         child = GetNextChild(from, cookie))
    {
        if (child.IsWindowItem())
        {
            zeItemLayerWindow* layer = dynamic_cast<zeItemLayerWindow*>(GetWindow(child));
            if (layer == nullptr)
                continue;
            const zeZobDefinition& found = layer->GetZobDescriptor().m_ZobDefinition;
            if (!found.IsValid())
            {
                LogError("FindObjectByZob:: Destination > ZobDefinition Invalid");
                return nullptr;
            }
            if (found.GetZelvanId() == zob.m_ZobDefinition.GetZelvanId())
                return layer;
        }
        else if (child.IsNodeItem())
        {
            zeItemLayerWindow* layer = FindObjectByZob(zob, child);
            if (layer != nullptr)
                return layer;
        }
    }
    return nullptr;
}

template <typename Notice>
int zeLayersTreeCtrl::Route(const zeZobDescriptor& zob, Notice notice, bool silentForMasters)
{
    const zeZobDefinition& definition = zob.m_ZobDefinition;
    if (NeverLayered(definition.GetType()))
        return ZE_CONDUCTOR_STATUS_OK;
    zeItemLayerWindow* layer = FindObjectByZob(zob, wxTreeMultiItem());
    if (layer != nullptr)
        return notice(layer);
    if (silentForMasters && definition.GetType() == ZE_ZOB_MASTEREFFECT)
        return ZE_CONDUCTOR_STATUS_OK;
    LogError(zeText0(kNotFound) + definition.GetLabelName());
    return ZE_CONDUCTOR_STATUS_ERROR;
}

int zeLayersTreeCtrl::ZobUpdated(zeZobDescriptor zob)
{
    return Route(
        zob,
        [this, &zob](zeItemLayerWindow* layer)
        {
            // A renamed object comes back under its new label: its node
            // shows it at once, not only after the next rebuild.
            SetCaption(layer->m_TreeItem, zeToWx(zob.m_ZobDefinition.GetLabelName()));
            return layer->ZobUpdated(zob);
        },
        false);
}

int zeLayersTreeCtrl::ParameterUpdated(zeParameterDescriptor parameter)
{
    return Route(
        parameter.m_ZobDescriptor,
        [&parameter](zeItemLayerWindow* layer) { return layer->ParameterUpdated(parameter); },
        true);
}

int zeLayersTreeCtrl::ValueUpdated(zeValueDescriptor value)
{
    return Route(
        value.m_ParameterDescriptor.m_ZobDescriptor,
        [&value](zeItemLayerWindow* layer) { return layer->ValueUpdated(value); }, true);
}

int zeLayersTreeCtrl::SetZob(zeZobDescriptor zob)
{
    return zeIConductorActions::SetZob(zob);
}
