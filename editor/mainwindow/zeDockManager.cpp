/*
 * Keeps docked panes usable in two ways. Until a sash has been dragged, Update runs the toolkit's
 * layout, works out the width of the left dock and then that of the preview's dock, and lays out
 * once more if either changed. When a drag ends, m_bSashMoved turns that off. The mouse handlers
 * wrap the toolkit's own: they record dock sizes and proportions beforehand, and if the result
 * leaves a pane too small, KeepMinimumSizes searches between the two layouts.
 */
#include "zeDockManager.h"

#include <wx/aui/dockart.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

zeDockManager::zeDockManager(wxWindow* managed, unsigned int flags) : wxAuiManager(managed, flags)
{
    // Handlers bound at run time are tried before the toolkit's event table, so these run first
    // and call the toolkit's handler themselves.
    Bind(wxEVT_LEFT_DOWN, &zeDockManager::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &zeDockManager::OnMouseUp, this);
    Bind(wxEVT_MOTION, &zeDockManager::OnMouseMotion, this);
}

bool zeDockManager::PanesKeepTheirMinimumSizes() const
{
    if (m_frame == nullptr)
        return true;
    const wxRect client(m_frame->GetClientSize());
    for (size_t i = 0; i < m_panes.GetCount(); i++)
    {
        const wxAuiPaneInfo& pane = m_panes.Item(i);
        if (!pane.IsShown() || pane.IsFloating() || pane.window == nullptr)
            continue;
        const wxRect rect = pane.window->GetRect();
        if (!client.Contains(rect))
            return false;
        if (rect.GetWidth() < pane.min_size.GetWidth() ||
            rect.GetHeight() < pane.min_size.GetHeight())
            return false;
    }
    return true;
}

// Sizes are recorded by index alone, so a layout can be applied only while the docks and panes
// stay the same and in the same order.
zeDockManager::zeLayout zeDockManager::Current() const
{
    zeLayout layout;
    for (size_t i = 0; i < m_docks.GetCount(); i++)
        layout.m_DockSizes.push_back(m_docks.Item(i).size);
    for (size_t i = 0; i < m_panes.GetCount(); i++)
        layout.m_Proportions.push_back(m_panes.Item(i).dock_proportion);
    return layout;
}

// Example: a dock going from 200 to 300 gets 225 at part 0.25. The closing Update moves the
// windows, which PanesKeepTheirMinimumSizes needs because it measures them.
void zeDockManager::Apply(const zeLayout& from, const zeLayout& to, double part)
{
    auto between = [part](int a, int b)
    { return a + static_cast<int>(std::lround((b - a) * part)); };
    for (size_t i = 0;
         i < m_docks.GetCount() && i < from.m_DockSizes.size() && i < to.m_DockSizes.size(); i++)
        m_docks.Item(i).size = between(from.m_DockSizes[i], to.m_DockSizes[i]);
    for (size_t i = 0;
         i < m_panes.GetCount() && i < from.m_Proportions.size() && i < to.m_Proportions.size();
         i++)
        m_panes.Item(i).dock_proportion = between(from.m_Proportions[i], to.m_Proportions[i]);
    Update();
}

void zeDockManager::KeepMinimumSizes(const zeLayout& before)
{
    const zeLayout after = Current();
    // Docks come and go only when panes move; a resize keeps them.
    if (PanesKeepTheirMinimumSizes() || after.m_DockSizes.size() != before.m_DockSizes.size() ||
        after.m_Proportions.size() != before.m_Proportions.size())
        return;
    Apply(before, after, 0.0);
    // Where the layout before did not fit either (a window too small for all
    // minimum sizes) the drag is kept.
    if (!PanesKeepTheirMinimumSizes())
    {
        Apply(before, after, 1.0);
        return;
    }
    // Halving the way until a step is below a pixel; proportions are no
    // pixels, so those take the most steps.
    int pixels = 0;
    // A largest change of 100 pixels takes 7 steps, as 2^7 = 128 is the first power not below it;
    // 12 is the cap.
    for (size_t i = 0; i < after.m_DockSizes.size(); i++)
        pixels = std::max(pixels, std::abs(after.m_DockSizes[i] - before.m_DockSizes[i]));
    int steps = 1;
    while (steps < 12 && (1 << steps) < pixels)
        steps++;
    if (after.m_Proportions != before.m_Proportions)
        steps = 12;
    // fits is a part known to pass and fails one known not to, so the gap halves with each step.
    // With a dock going from 200 to 300 and room up to 260, the parts tried are 0.5 (250, fits),
    // 0.75 (275, fails), 0.625 (263, fails) and so on.
    double fits = 0.0, fails = 1.0;
    for (int step = 0; step < steps; step++)
    {
        const double middle = (fits + fails) / 2;
        Apply(before, after, middle);
        (PanesKeepTheirMinimumSizes() ? fits : fails) = middle;
    }
    // The last part tried may have failed, so the last one that fitted is laid out again.
    Apply(before, after, fits);
}

void zeDockManager::OnMouseDown(wxMouseEvent& event)
{
    m_BeforeResize = Current();
    wxAuiManager::OnLeftDown(event);
}

void zeDockManager::OnMouseUp(wxMouseEvent& event)
{
    // Read first, since the toolkit's handler ends the action.
    const bool resizing = m_action == actionResize;
    wxAuiManager::OnLeftUp(event);
    if (resizing)
    {
        // Set before the search: otherwise the Update inside each Apply would put the wanted sizes
        // back over the ones being tried.
        m_bSashMoved = true;
        KeepMinimumSizes(m_BeforeResize);
    }
}

// Rows are not told apart: with several docks on the same side and layer the first one found
// counts.
int zeDockManager::GetDockSize(int direction, int layer) const
{
    for (size_t i = 0; i < m_docks.GetCount(); i++)
        if (m_docks.Item(i).dock_direction == direction && m_docks.Item(i).dock_layer == layer)
            return m_docks.Item(i).size;
    return 0;
}

namespace
{
// The height of the preview panel's row of buttons under its canvas, and
// the height the inspector below the preview keeps.
const int kPreviewButtonRow = 36;
const int kInspectorHeight = 340;
} // namespace

void zeDockManager::SetPreviewProportion(double proportion)
{
    // A proportion from an output without a height (infinite or NaN) leaves the last one in use.
    if (!std::isfinite(proportion) || proportion <= 0.0)
        return;
    proportion = std::clamp(proportion, 0.25, 4.0);
    if (std::abs(proportion - m_PreviewProportion) < 1e-6)
        return;
    m_PreviewProportion = proportion;
    Update();
}

void zeDockManager::Update()
{
    wxAuiManager::Update();
    if (m_bSashMoved || GetManagedWindow() == nullptr)
        return;
    // The left dock goes first because SizePreviewDock subtracts its size. Both results are stored
    // before the test, as a direct || would skip the second call once the first returned true.
    const bool left = SizeLeftDock();
    const bool preview = SizePreviewDock();
    if (left || preview)
        wxAuiManager::Update();
}

bool zeDockManager::SizeLeftDock()
{
    if (m_WantedLeftWidth <= 0)
        return false;
    int centre = 0;
    int leftMin = 0;
    // The right dock as narrow as its panes let it be: the preview gives
    // up what it took when the window was wider.
    int rightLeast = 0;
    for (size_t i = 0; i < m_panes.GetCount(); i++)
    {
        const wxAuiPaneInfo& pane = m_panes.Item(i);
        if (!pane.IsShown() || pane.IsFloating())
            continue;
        if (pane.dock_layer == 0)
            centre = std::max(centre, pane.min_size.x);
        else if (pane.dock_direction == wxAUI_DOCK_LEFT && pane.dock_layer == 1)
            leftMin = std::max(leftMin, pane.min_size.x);
        else if (pane.dock_direction == wxAUI_DOCK_RIGHT && pane.dock_layer == 1)
            rightLeast = std::max(rightLeast, pane.min_size.x);
    }
    const int right = std::min(GetDockSize(wxAUI_DOCK_RIGHT, 1), rightLeast);
    const int sash = GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    const int room = GetManagedWindow()->GetClientSize().x - right - centre - 3 * sash;
    // The minimum is applied last and wins over a lack of room. Example with a sash of 4: a client
    // width of 900 less 320 right, 300 centre and 12 for sashes leaves 268, so a wanted 300
    // becomes 268, or 280 if a left pane needs that much.
    const int width = std::max(leftMin, std::min(m_WantedLeftWidth, room));
    for (size_t i = 0; i < m_docks.GetCount(); i++)
    {
        wxAuiDockInfo& dock = m_docks.Item(i);
        if (dock.dock_direction == wxAUI_DOCK_LEFT && dock.dock_layer == 1 && dock.size != width)
        {
            dock.size = width;
            return true;
        }
    }
    return false;
}

bool zeDockManager::SizePreviewDock()
{
    // GetPane answers with an invalid pane when the name is unknown, hence the IsOk test.
    wxAuiPaneInfo& preview = GetPane("preview");
    if (!preview.IsOk() || !preview.IsShown() || preview.IsFloating() ||
        preview.dock_direction != wxAUI_DOCK_RIGHT)
        return false;
    wxAuiDockInfo* dock = nullptr;
    for (size_t i = 0; i < m_docks.GetCount(); i++)
        if (m_docks.Item(i).dock_direction == wxAUI_DOCK_RIGHT &&
            m_docks.Item(i).dock_layer == preview.dock_layer &&
            m_docks.Item(i).dock_row == preview.dock_row)
            dock = &m_docks.Item(i);
    if (dock == nullptr || dock->fixed)
        return false;
    const int sash = GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    const int caption = GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    // The other panes of the dock keep their heights; the inspector the
    // height it has in the first layout.
    std::vector<wxAuiPaneInfo*> others;
    int kept = 0;
    int least = preview.min_size.x;
    for (size_t i = 0; i < dock->panes.GetCount(); i++)
    {
        wxAuiPaneInfo* pane = dock->panes.Item(i);
        least = std::max(least, pane->min_size.x);
        if (pane == &preview || pane->name == preview.name)
            continue;
        others.push_back(pane);
        kept += std::max(pane->min_size.y, kInspectorHeight) + sash;
    }
    const int height = dock->rect.height;
    const int previewHeight = std::max(preview.min_size.y, height - kept);
    const int canvas = previewHeight - (preview.HasCaption() ? caption : 0) - kPreviewButtonRow;
    // Example: a dock 700 high with one other pane of at most 340 minimum, a sash of 4 and a
    // caption of 17 keeps 344, gives the preview 356 and the canvas 356 - 17 - 36 = 303, so 4:3
    // asks for a width of 404.
    int width = static_cast<int>(std::lround(canvas * m_PreviewProportion));
    int centre = 0;
    for (size_t i = 0; i < m_panes.GetCount(); i++)
        if (m_panes.Item(i).IsShown() && !m_panes.Item(i).IsFloating() &&
            m_panes.Item(i).dock_layer == 0)
            centre = std::max(centre, m_panes.Item(i).min_size.x);
    const int room =
        GetManagedWindow()->GetClientSize().x - GetDockSize(wxAUI_DOCK_LEFT, 1) - centre - 3 * sash;
    width = std::max({std::min(width, room), least});
    bool changed = false;
    if (dock->size != width)
    {
        dock->size = width;
        changed = true;
    }
    // The shares of the dock's height: the preview's and the others'.
    if (!others.empty())
    {
        // Proportions are relative weights, so pixel heights serve as they are: 356 and 344 in the
        // example above. The floor of 1 leaves the other panes a share in a low window.
        const int rest = std::max(1, height - previewHeight);
        const int each = std::max(1, rest / static_cast<int>(others.size()));
        if (preview.dock_proportion != previewHeight)
        {
            preview.dock_proportion = std::max(1, previewHeight);
            changed = true;
        }
        for (wxAuiPaneInfo* pane : others)
            if (pane->dock_proportion != each)
            {
                pane->dock_proportion = each;
                changed = true;
            }
    }
    return changed;
}

void zeDockManager::OnMouseMotion(wxMouseEvent& event)
{
    // Without live resize the docks stay put until the button is released, and OnMouseUp does the
    // check.
    const bool resizing = m_action == actionResize && HasLiveResize();
    wxAuiManager::OnMotion(event);
    if (resizing)
    {
        KeepMinimumSizes(m_BeforeResize);
        // The next step of the drag starts from here.
        m_BeforeResize = Current();
    }
}
