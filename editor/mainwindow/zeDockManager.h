// The main window's docking manager. Dragging a sash between panes stops
// where a pane would get smaller than its minimum size or be pushed out of
// the window: the panes keep room for their contents.
#ifndef ZE_EDITOR_ZEDOCKMANAGER_H
#define ZE_EDITOR_ZEDOCKMANAGER_H

#include <vector>

#include <wx/aui/framemanager.h>

class zeDockManager : public wxAuiManager
{
public:
    explicit zeDockManager(wxWindow* managed = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT);

    // Whether every shown docked pane lies inside the managed window and is
    // at least its minimum size.
    bool PanesKeepTheirMinimumSizes() const;

    // The width of the left dock at layer 1 wanted until the user drags a
    // sash: each Update gives it that width as far as the panes between the
    // side docks keep their minimum widths (and it keeps its own).
    void SetWantedLeftWidth(int width) { m_WantedLeftWidth = width; }
    // The wanted widths apply again, as before any drag of a sash.
    void ForgetSashMoves() { m_bSashMoved = false; }
    // The preview pane ("preview", docked on the right above the
    // inspector) grows with the window until a sash is dragged: it takes the
    // height the inspector leaves (the inspector keeps about the height it
    // has in a 1024 x 768 window) and the width that height shows at the
    // output's proportion (width / height), as far as the panes between the
    // side docks keep their minimum widths. What the window has beyond goes
    // to the panes between.
    void SetPreviewProportion(double proportion);
    // Lays the panes out (hides the toolkit's Update, which this calls).
    void Update();
    // The width or height of the dock on a side at a layer; 0 when none.
    int GetDockSize(int direction, int layer) const;

private:
    struct zeLayout
    {
        std::vector<int> m_DockSizes;
        std::vector<int> m_Proportions;
    };
    zeLayout Current() const;
    // Sets the layout part way (0..1) from `from` to `to` and lays it out.
    void Apply(const zeLayout& from, const zeLayout& to, double part);
    // After a resize: the furthest point between the layout before the drag
    // and the one it made at which every pane still fits.
    void KeepMinimumSizes(const zeLayout& before);

    // The wanted sizes of the left dock and of the preview's dock; true
    // when a dock's size or a pane's share changed.
    bool SizeLeftDock();
    bool SizePreviewDock();

    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMouseMotion(wxMouseEvent& event);

    zeLayout m_BeforeResize;
    bool m_bSashMoved = false;
    int m_WantedLeftWidth = 0;
    double m_PreviewProportion = 4.0 / 3.0;
};

#endif
