// A tree whose items are either nodes (a caption with an expand/collapse
// button) or windows hung under a node. A window item is shown only while
// every node above it is expanded; deleting an item destroys the windows it
// holds. Items are laid out top to bottom, one under the other; the control
// scrolls when they are taller than its window.
#ifndef ZE_EDITOR_WXTREEMULTICTRL_H
#define ZE_EDITOR_WXTREEMULTICTRL_H

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/scrolwin.h>
#include <wx/validate.h>

// Window-info flags.
// The window and all its children except buttons take the tree's background.
#define wxTMC_BG_ADJUST_CNT 0x0001
// The window's buttons take the tree's background too.
#define wxTMC_BG_ADJUST_BTN 0x0002
// The window is stretched to the tree's width, when the tree's style asks
// for it too (wxTMC_SPAN_WIDTH in the tree's style).
#define wxTMC_SPAN_WIDTH 0x0004
#define wxTMC_BG_ADJUST_ALL (wxTMC_BG_ADJUST_CNT | wxTMC_BG_ADJUST_BTN)

#define wxTMC_DEFAULT_STYLE wxSIMPLE_BORDER

class wxTreeMultiCtrl;
struct wxTreeMultiNode;

// How a window hangs under its node.
class wxTreeMultiWindowInfo
{
public:
    explicit wxTreeMultiWindowInfo(int flags = wxTMC_BG_ADJUST_CNT, int frontSpacing = 0,
                                   int topSpacing = 0, bool checkBox = false)
        : m_Flags(flags), m_FrontSpacing(frontSpacing), m_TopSpacing(topSpacing),
          m_CheckBox(checkBox)
    {
    }
    int GetFlags() const { return m_Flags; }
    // Pixels left of the window, from the tree's left edge.
    int GetFrontSpacing() const { return m_FrontSpacing; }
    // Pixels above the window.
    int GetTopSpacing() const { return m_TopSpacing; }
    // A check box drawn before the window.
    bool GetCheckBox() const { return m_CheckBox; }
    void SetFlags(int flags) { m_Flags = flags; }
    void SetFrontSpacing(int spacing) { m_FrontSpacing = spacing; }
    void SetTopSpacing(int spacing) { m_TopSpacing = spacing; }
    void SetCheckBox(bool on) { m_CheckBox = on; }

private:
    int m_Flags;
    int m_FrontSpacing;
    int m_TopSpacing;
    bool m_CheckBox;
};

// A handle on an item of a tree: valid until the item is deleted.
class wxTreeMultiItem
{
public:
    wxTreeMultiItem() = default;
    bool IsOk() const { return m_pItem != nullptr; }
    bool IsNodeItem() const;
    bool IsWindowItem() const;
    bool operator==(const wxTreeMultiItem& other) const { return m_pItem == other.m_pItem; }
    bool operator!=(const wxTreeMultiItem& other) const { return m_pItem != other.m_pItem; }

private:
    friend class wxTreeMultiCtrl;
    explicit wxTreeMultiItem(wxTreeMultiNode* item) : m_pItem(item) {}
    wxTreeMultiNode* m_pItem = nullptr;
};

class wxTreeMultiCtrl : public wxScrolledWindow
{
public:
    // Icons of a node's button, read when a tree is created (relative to the
    // working folder); a missing picture leaves the button empty.
    static const char* const ExpandedPicture;
    static const char* const CollapsedPicture;

    wxTreeMultiCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxTMC_DEFAULT_STYLE,
                    const wxValidator& validator = wxDefaultValidator,
                    const wxString& name = "wxTreeMultiCtrl");
    ~wxTreeMultiCtrl() override;

    // A top-level node after the existing ones; new nodes start expanded.
    wxTreeMultiItem AddRoot(const wxString& caption, const wxString& name = wxEmptyString);
    // A node as the last child of a node (the invisible root when not ok).
    wxTreeMultiItem AppendNode(const wxTreeMultiItem& parent, const wxString& caption,
                               const wxString& name = wxEmptyString);
    // A window (made the tree's child if it is not) as the last child of a
    // node. The tree takes the window: deleting the item destroys it.
    wxTreeMultiItem AppendWindow(const wxTreeMultiItem& parent, wxWindow* window,
                                 const wxString& name = wxEmptyString,
                                 const wxTreeMultiWindowInfo& info = wxTreeMultiWindowInfo(),
                                 int flags = 0);

    void Expand(const wxTreeMultiItem& item, bool recursive);
    void Collapse(const wxTreeMultiItem& item, bool recursive);
    void Toggle(const wxTreeMultiItem& item);
    bool IsExpanded(const wxTreeMultiItem& item) const;
    // True when the item is the root or every node above it is expanded.
    bool IsItemVisible(const wxTreeMultiItem& item) const;

    // Deletes the item, every item below it and their windows.
    void Delete(const wxTreeMultiItem& item);
    // Deletes every item under the root.
    void DeleteAllItems();
    // Deletes every item under the root like DeleteAllItems, but hands back
    // the windows of the window items, hidden, instead of destroying them:
    // they stay the tree's children, for the caller to append again or
    // destroy. A tree that is rebuilt often keeps its windows this way.
    std::vector<wxWindow*> TakeAllWindows();

    // Pixels between two items (10 by default); Relayout applies it.
    void SetSpacingY(int spacing) { m_SpacingY = spacing; }
    int GetSpacingY() const { return m_SpacingY; }
    // Places every item anew and repaints. While the tree is frozen (Freeze,
    // also through a frozen parent) nothing is placed: one layout follows
    // the last Thaw, so that building many items costs one layout.
    void Relayout();
    // The same for layouts alone: between HoldLayout and the matching
    // ReleaseLayout nothing is placed, and one layout follows the release if
    // any was asked for. Unlike Freeze it leaves the tree's windows alone,
    // which a tree that keeps many windows would all freeze and thaw.
    void HoldLayout() { ++m_LayoutHolds; }
    void ReleaseLayout();

    // While the tree is hidden: lets go of its native window. A window put
    // into a tree that has one gets a native window of its own at once,
    // shown or not; after this only the windows that are shown get one (when
    // they are), and destroying the others is cheap. Showing the tree again
    // makes its native window anew.
    void DropNativeWindow();

    // Walking the tree: the root holds the top-level nodes. The cookie keeps
    // the position between GetFirstChild and GetNextChild.
    wxTreeMultiItem GetRootItem() const;
    // The node above an item; GetParent() stays the window's parent.
    using wxScrolledWindow::GetParent;
    wxTreeMultiItem GetParent(const wxTreeMultiItem& item) const;
    wxTreeMultiItem GetFirstChild(const wxTreeMultiItem& item, int& cookie) const;
    wxTreeMultiItem GetNextChild(const wxTreeMultiItem& item, int& cookie) const;
    int GetChildrenCount(const wxTreeMultiItem& item) const;
    // The window of a window item, null for a node.
    wxWindow* GetWindow(const wxTreeMultiItem& item) const;
    // The item of a window of the tree, not ok when it holds none.
    wxTreeMultiItem FindWindowItem(const wxWindow* window) const;
    wxString GetCaption(const wxTreeMultiItem& item) const;
    // A node's caption anew (placed and painted again); windows have none.
    void SetCaption(const wxTreeMultiItem& item, const wxString& caption);
    wxString GetName(const wxTreeMultiItem& item) const;
    // The check box of a window item appended with one.
    bool IsChecked(const wxTreeMultiItem& item) const;
    void SetChecked(const wxTreeMultiItem& item, bool on);

    // Where a visible node's caption row lies, in the tree's virtual (not
    // scrolled) coordinates; empty for a hidden item or a window item.
    wxRect GetCaptionRect(const wxTreeMultiItem& item) const;
    const wxBitmap& GetExpandedBitmap() const { return m_Expanded; }
    const wxBitmap& GetCollapsedBitmap() const { return m_Collapsed; }

    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;
    bool SetFont(const wxFont& font) override;

    // Moves the shown windows by the distance scrolled and paints the rows
    // anew; hidden windows stay where they are until they are shown.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

protected:
    void RemoveChild(wxWindowBase* child) override;
    void DoThaw() override;

private:
    wxTreeMultiNode* Node(const wxTreeMultiItem& item) const;
    void SetExpanded(wxTreeMultiNode* node, bool expanded, bool recursive);
    void Forget(wxTreeMultiNode* item);
    // Removes every item under the root; their windows, in tree order.
    std::vector<wxWindow*> ClearItems();
    void AdjustColours(wxWindow* window, int flags);
    void LayoutNode(wxTreeMultiNode* node, int depth, bool shown, int& y, int& width);
    wxTreeMultiNode* HitNode(wxTreeMultiNode* node, const wxPoint& at, bool& onButton);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // A window of the tree changed its size (a row grew to show a longer
    // value): the items below and beside it are placed anew, and the
    // scrolled area follows, once the current event has returned.
    void OnWindowSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);

    std::unique_ptr<wxTreeMultiNode> m_pRoot;
    wxBitmap m_Expanded;
    wxBitmap m_Collapsed;
    int m_SpacingY = 10;
    int m_CaptionHeight = 18;
    bool m_bDying = false;
    // A layout asked for while the tree was frozen or its layout held.
    bool m_bLayoutPending = false;
    int m_LayoutHolds = 0;
    // Inside LayoutNode, which sizes windows itself.
    bool m_bPlacing = false;
    bool m_bRelayoutQueued = false;
};

#endif
