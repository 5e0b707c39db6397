/*
 * Implements a scrolled tree that mixes caption rows, painted by the tree itself, with real child
 * windows. A change to the items, captions or expansion ends in Relayout, whose LayoutNode walk
 * stores row rectangles in virtual coordinates and moves, shows or hides the windows; painting and
 * mouse hits then read those rectangles. Items are owned through unique_ptr from an invisible
 * root, while the windows belong to wx as children of the tree, so removal drops the items first
 * and deals with the windows afterwards. A freeze or a layout hold turns layout requests into one
 * pending flag, which DoThaw and ReleaseLayout act on.
 */
#include "wxTreeMultiCtrl.h"

#include <algorithm>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

#include <wx/anybutton.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/renderer.h>

// One item: a node (caption, children) or a window.
struct wxTreeMultiNode
{
    // Not owned. The root has none, which ends the upward walk in IsItemVisible.
    wxTreeMultiNode* parent = nullptr;
    // Items are hung under nodes alone: both append methods refuse an owner for which this is
    // false.
    bool isNode = true;
    wxString caption;
    wxString name;
    // Stays true for the root and for window items, which SetExpanded leaves alone.
    bool expanded = true;
    // Owned, in display order. The vector may move its pointers as it grows, but the items keep
    // their addresses, so handles stay valid.
    std::vector<std::unique_ptr<wxTreeMultiNode>> children;
    // Plain pointer, null for a node: freeing the item does not destroy the window.
    wxWindow* window = nullptr;
    wxTreeMultiWindowInfo info;
    bool checked = false;
    // Width of the caption in the tree's font; -1 until measured.
    int captionWidth = -1;
    // Caption row of a shown node, in virtual coordinates (empty otherwise).
    wxRect rect;
};

namespace
{
// Side of the square kept for a node's button and for a check box.
const int kButtonSize = 16;
const int kIndent = 16;
const int kMargin = 2;

wxBitmap LoadPicture(const char* path)
{
    // Silences wx's log messages about a missing or unreadable picture while this function runs;
    // the caller gets an invalid bitmap, which OnPaint tests with IsOk.
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk())
        return wxBitmap();
    return wxBitmap(image);
}

// Adds the item's own window before those of its children, so the list comes out in tree order.
void CollectWindows(wxTreeMultiNode* item, std::vector<wxWindow*>& windows)
{
    if (item->window != nullptr)
        windows.push_back(item->window);
    for (auto& child : item->children)
        CollectWindows(child.get(), windows);
}

// Compared as the base: a window being destroyed is no longer a wxWindow.
wxTreeMultiNode* FindByWindow(wxTreeMultiNode* item, const wxWindowBase* window)
{
    // The root's window is null, so a null argument would match the root; FindWindowItem rejects
    // null beforehand for that reason.
    if (static_cast<const wxWindowBase*>(item->window) == window)
        return item;
    for (auto& child : item->children)
        if (wxTreeMultiNode* found = FindByWindow(child.get(), window))
            return found;
    return nullptr;
}

// Takes the item out of its parent's children; the caller owns it then.
std::unique_ptr<wxTreeMultiNode> Detach(wxTreeMultiNode* item)
{
    std::unique_ptr<wxTreeMultiNode> taken;
    // The parent is read unchecked, so the item must not be the root.
    auto& siblings = item->parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == item)
        {
            // Moved out before the slot is erased; erasing a slot that still owned the item would
            // free it.
            taken = std::move(*it);
            siblings.erase(it);
            break;
        }
    return taken;
}
} // namespace

bool wxTreeMultiItem::IsNodeItem() const
{
    // An empty handle is neither a node nor a window item, so both tests answer false for it.
    return m_pItem != nullptr && m_pItem->isNode;
}
bool wxTreeMultiItem::IsWindowItem() const
{
    return m_pItem != nullptr && !m_pItem->isNode;
}

const char* const wxTreeMultiCtrl::ExpandedPicture = "../../data/icons/arrow_sans_down_16.png";
const char* const wxTreeMultiCtrl::CollapsedPicture = "../../data/icons/arrow_sans_right_16.png";

wxTreeMultiCtrl::wxTreeMultiCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style, const wxValidator& validator,
                                 const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style | wxTAB_TRAVERSAL | wxVSCROLL | wxHSCROLL,
                       name),
      m_pRoot(new wxTreeMultiNode()), m_Expanded(LoadPicture(ExpandedPicture)),
      m_Collapsed(LoadPicture(CollapsedPicture))
{
    // The base constructor takes no validator, hence the separate call.
    SetValidator(validator);
    SetScrollRate(10, 10);
    // Tall enough for both button and text, plus a pixel above and below: a character height of 15
    // gives 16 + 2 = 18, one of 20 gives 22.
    m_CaptionHeight = std::max(kButtonSize, GetCharHeight()) + 2;
    Bind(wxEVT_PAINT, &wxTreeMultiCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &wxTreeMultiCtrl::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &wxTreeMultiCtrl::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &wxTreeMultiCtrl::OnLeftDClick, this);
}

wxTreeMultiCtrl::~wxTreeMultiCtrl()
{
    // The windows go with the tree as its children.
    m_bDying = true;
    // Frees the items but no windows. The base destructors destroy those later, when virtual calls
    // no longer reach this class's RemoveChild.
    m_pRoot.reset();
}

// An empty handle stands for the invisible root, so it can name the top level when appending,
// expanding, counting or walking children.
wxTreeMultiNode* wxTreeMultiCtrl::Node(const wxTreeMultiItem& item) const
{
    return item.IsOk() ? item.m_pItem : m_pRoot.get();
}

wxTreeMultiItem wxTreeMultiCtrl::AddRoot(const wxString& caption, const wxString& name)
{
    // The empty handle resolves to the invisible root, so a tree may have several top-level nodes.
    return AppendNode(wxTreeMultiItem(), caption, name);
}

wxTreeMultiItem wxTreeMultiCtrl::AppendNode(const wxTreeMultiItem& parent, const wxString& caption,
                                            const wxString& name)
{
    wxTreeMultiNode* owner = Node(parent);
    if (!owner->isNode)
        return wxTreeMultiItem();
    auto node = std::make_unique<wxTreeMultiNode>();
    node->parent = owner;
    node->caption = caption;
    node->name = name;
    // Kept before the move, which leaves the unique_ptr empty.
    wxTreeMultiNode* added = node.get();
    owner->children.push_back(std::move(node));
    Relayout();
    return wxTreeMultiItem(added);
}

wxTreeMultiItem wxTreeMultiCtrl::AppendWindow(const wxTreeMultiItem& parent, wxWindow* window,
                                              const wxString& name,
                                              const wxTreeMultiWindowInfo& info, int /*flags*/)
{
    wxTreeMultiNode* owner = Node(parent);
    // A refused window is left as it was, neither reparented nor destroyed, and stays the caller's
    // to deal with.
    if (window == nullptr || !owner->isNode)
        return wxTreeMultiItem();
    // LayoutNode places windows in the tree's own client coordinates, which works only for its
    // direct children.
    if (window->GetParent() != this)
        window->Reparent(this);
    auto item = std::make_unique<wxTreeMultiNode>();
    item->parent = owner;
    item->isNode = false;
    item->name = name;
    item->window = window;
    item->info = info;
    wxTreeMultiNode* added = item.get();
    owner->children.push_back(std::move(item));
    AdjustColours(window, info.GetFlags());
    // Once for a window appended again.
    window->Unbind(wxEVT_SIZE, &wxTreeMultiCtrl::OnWindowSize, this);
    window->Bind(wxEVT_SIZE, &wxTreeMultiCtrl::OnWindowSize, this);
    Relayout();
    return wxTreeMultiItem(added);
}

// Changes flags only; Expand and Collapse lay the tree out once after the whole recursion.
void wxTreeMultiCtrl::SetExpanded(wxTreeMultiNode* node, bool expanded, bool recursive)
{
    if (!node->isNode)
        return;
    // The root has no row to open it again, and with its flag off IsItemVisible would be false for
    // everything below. A recursive call still passes through it to the children.
    if (node != m_pRoot.get())
        node->expanded = expanded;
    if (recursive)
        for (auto& child : node->children)
            SetExpanded(child.get(), expanded, true);
}

void wxTreeMultiCtrl::Expand(const wxTreeMultiItem& item, bool recursive)
{
    SetExpanded(Node(item), true, recursive);
    Relayout();
}

// Without recursion the nodes below keep their own flags, so expanding again brings back the same
// open and closed branches.
void wxTreeMultiCtrl::Collapse(const wxTreeMultiItem& item, bool recursive)
{
    SetExpanded(Node(item), false, recursive);
    Relayout();
}

void wxTreeMultiCtrl::Toggle(const wxTreeMultiItem& item)
{
    // The test also stops an empty handle, which Expand and Collapse would take for the root.
    if (item.IsNodeItem())
        item.m_pItem->expanded ? Collapse(item, false) : Expand(item, false);
}

bool wxTreeMultiCtrl::IsExpanded(const wxTreeMultiItem& item) const
{
    const wxTreeMultiNode* node = Node(item);
    return node->isNode && node->expanded;
}

bool wxTreeMultiCtrl::IsItemVisible(const wxTreeMultiItem& item) const
{
    // Starts at the parent, since a collapsed node still shows its own row. The scroll position
    // plays no part.
    for (const wxTreeMultiNode* up = Node(item)->parent; up != nullptr; up = up->parent)
        if (!up->expanded)
            return false;
    return true;
}

void wxTreeMultiCtrl::Delete(const wxTreeMultiItem& item)
{
    if (!item.IsOk())
        return;
    // Order matters: the items are detached, their windows listed, the items freed, and the
    // windows destroyed last. Destroying a window calls RemoveChild, which by then finds no item
    // for it and so leaves the tree's items alone.
    std::unique_ptr<wxTreeMultiNode> taken = Detach(item.m_pItem);
    std::vector<wxWindow*> windows;
    if (taken)
        CollectWindows(taken.get(), windows);
    taken.reset();
    for (wxWindow* window : windows)
        window->Destroy();
    Relayout();
}

void wxTreeMultiCtrl::DeleteAllItems()
{
    // ClearItems has emptied the tree before the first window is destroyed, so RemoveChild finds
    // no item to detach.
    for (wxWindow* window : ClearItems())
        window->Destroy();
    Scroll(0, 0);
    Relayout();
}

std::vector<wxWindow*> wxTreeMultiCtrl::TakeAllWindows()
{
    // The windows keep their OnWindowSize binding, which is why AppendWindow unbinds before it
    // binds.
    std::vector<wxWindow*> windows = ClearItems();
    for (wxWindow* window : windows)
        if (window->IsShown())
            window->Hide();
    Scroll(0, 0);
    Relayout();
    return windows;
}

std::vector<wxWindow*> wxTreeMultiCtrl::ClearItems()
{
    std::vector<wxWindow*> windows;
    // Listed before the clear, as freeing the items loses the pointers to their windows.
    CollectWindows(m_pRoot.get(), windows);
    m_pRoot->children.clear();
    return windows;
}

void wxTreeMultiCtrl::RemoveChild(wxWindowBase* child)
{
    // A window of an item destroyed or taken away by someone else: its item
    // goes too, so that no item points at a window that is gone.
    if (!m_bDying && m_pRoot)
    {
        wxTreeMultiNode* item = FindByWindow(m_pRoot.get(), child);
        if (item != nullptr && item != m_pRoot.get())
        {
            // The returned owner is dropped at once, which frees the item; handles on it are
            // invalid from here on.
            Detach(item);
            // Put off until the event loop runs again, because the child is still being removed at
            // this point.
            CallAfter(&wxTreeMultiCtrl::Relayout);
        }
    }
    // A window that moves to another parent must stop causing layouts here. For a child that was
    // never bound this changes nothing.
    child->Unbind(wxEVT_SIZE, &wxTreeMultiCtrl::OnWindowSize, this);
    wxScrolledWindow::RemoveChild(child);
}

// Places the children of one node, depth first. y is the next free row and width the furthest
// right edge so far, both carried through the whole walk. Branches that are not shown are walked
// too, so that their rectangles are emptied and their windows hidden.
void wxTreeMultiCtrl::LayoutNode(wxTreeMultiNode* node, int depth, bool shown, int& y, int& width)
{
    for (auto& owned : node->children)
    {
        wxTreeMultiNode* item = owned.get();
        if (item->isNode)
        {
            item->rect = wxRect();
            if (shown)
            {
                const int x = kMargin + depth * kIndent;
                // Measured once and kept; SetCaption and SetFont put -1 back.
                if (item->captionWidth < 0)
                    item->captionWidth = GetTextExtent(item->caption).GetWidth();
                // A node at depth 1 with a caption 50 wide starts at x = 2 + 16 = 18 and is 16 + 4
                // + 50 = 70 wide. With rows 18 high and a spacing of 10, the next item begins 28
                // lower.
                item->rect = wxRect(x, y, kButtonSize + 4 + item->captionWidth, m_CaptionHeight);
                width = std::max(width, item->rect.GetRight() + kMargin);
                y += m_CaptionHeight + m_SpacingY;
            }
            LayoutNode(item, depth + 1, shown && item->expanded, y, width);
            continue;
        }
        wxWindow* window = item->window;
        item->rect = wxRect();
        // A hidden window is not moved and takes no room.
        if (!shown)
        {
            if (window->IsShown())
                window->Hide();
            continue;
        }
        const wxTreeMultiWindowInfo& info = item->info;
        y += info.GetTopSpacing();
        // Windows ignore the depth of their node; the front spacing alone sets them in from the
        // left edge.
        int x = info.GetFrontSpacing();
        if (info.GetCheckBox())
        {
            // For a window item the rectangle is the check box square, used by OnPaint and
            // HitNode; without a check box it stays empty. A front spacing of 20 puts the box at
            // 20 and the window at 38.
            item->rect = wxRect(x, y, kButtonSize, kButtonSize);
            x += kButtonSize + 2;
        }
        wxSize size = window->GetSize();
        // With 300 pixels of client width and x at 38 the window becomes 262 wide. The lower bound
        // of 1 covers a tree narrower than x.
        if ((info.GetFlags() & wxTMC_SPAN_WIDTH) != 0 && HasFlag(wxTMC_SPAN_WIDTH))
            size.SetWidth(std::max(1, GetClientSize().GetWidth() - x));
        // From virtual to client coordinates: with the tree scrolled down by 50, a window at y 120
        // goes to 70.
        const wxPoint at = CalcScrolledPosition(wxPoint(x, y));
        // Unchanged windows are left alone to spare needless resizing. The flag is needed because
        // scrolling can give a real coordinate of -1, which wx would otherwise read as "keep the
        // old one".
        if (window->GetPosition() != at || window->GetSize() != size)
            window->SetSize(at.x, at.y, size.GetWidth(), size.GetHeight(), wxSIZE_ALLOW_MINUS_ONE);
        // Shown after it is placed, so it does not appear at its old position first.
        if (!window->IsShown())
            window->Show();
        width = std::max(width, x + size.GetWidth());
        y += size.GetHeight() + m_SpacingY;
    }
}

void wxTreeMultiCtrl::Relayout()
{
    if (!m_pRoot)
        return;
    // A thaw during a hold ends up here again and keeps the flag for ReleaseLayout; a release
    // during a freeze leaves it for DoThaw.
    if (IsFrozen() || m_LayoutHolds > 0)
    {
        m_bLayoutPending = true;
        return;
    }
    m_bLayoutPending = false;
    int y = kMargin;
    int width = 0;
    // Size events caused by the placing itself would otherwise queue another layout.
    m_bPlacing = true;
    LayoutNode(m_pRoot.get(), 0, true, y, width);
    m_bPlacing = false;
    SetVirtualSize(width, y);
    Refresh();
}

void wxTreeMultiCtrl::ScrollWindow(int dx, int dy, const wxRect* /*rect*/)
{
    // The toolkit's own scrolling moves every child, hidden ones included,
    // and faults each hidden one it moves: a tree of collapsed parameters
    // logged dozens of warnings per wheel step. Only the shown windows are
    // moved here; a hidden one is placed when it is shown (LayoutNode).
    if (dx == 0 && dy == 0)
        return;
    for (wxWindow* child : GetChildren())
    {
        if (!child->IsShown())
            continue;
        const wxRect r = child->GetRect();
        child->SetSize(r.x + dx, r.y + dy, r.width, r.height, wxSIZE_ALLOW_MINUS_ONE);
    }
    // Captions and check boxes are painted on the tree rather than being windows, so they must be
    // drawn again at the new offset.
    Refresh();
}

void wxTreeMultiCtrl::ReleaseLayout()
{
    // Holds nest: with two of them, the first release lowers the count to 1 and the second lays
    // out. A release without a hold is ignored, as the count stops at zero.
    if (m_LayoutHolds > 0 && --m_LayoutHolds == 0 && m_bLayoutPending)
        Relayout();
}

void wxTreeMultiCtrl::DoThaw()
{
    wxScrolledWindow::DoThaw();
    if (m_bLayoutPending)
        Relayout();
}

void wxTreeMultiCtrl::DropNativeWindow()
{
    if (IsShown() || IsFrozen())
        return;
#ifdef __WXGTK__
    // The toolkit's library is loaded with the program; it is looked up
    // rather than linked so that the editor needs no toolkit headers.
    using Unrealize = void (*)(void*);
    // Looked up once per run; when the symbol is not found, the call below is skipped.
    static const Unrealize unrealize =
        reinterpret_cast<Unrealize>(dlsym(RTLD_DEFAULT, "gtk_widget_unrealize"));
    if (unrealize != nullptr && wxWindow::GetHandle() != nullptr)
        unrealize(wxWindow::GetHandle());
#endif
}

wxTreeMultiItem wxTreeMultiCtrl::GetRootItem() const
{
    return wxTreeMultiItem(m_pRoot.get());
}

wxTreeMultiItem wxTreeMultiCtrl::GetParent(const wxTreeMultiItem& item) const
{
    // A top-level node gives the invisible root; the root and an empty handle give a handle that
    // is not ok.
    return wxTreeMultiItem(item.IsOk() ? item.m_pItem->parent : nullptr);
}

wxTreeMultiItem wxTreeMultiCtrl::GetFirstChild(const wxTreeMultiItem& item, int& cookie) const
{
    cookie = 0;
    return GetNextChild(item, cookie);
}

wxTreeMultiItem wxTreeMultiCtrl::GetNextChild(const wxTreeMultiItem& item, int& cookie) const
{
    // The cookie is the index of the next child. With two children it goes 0, 1, 2, and at 2 the
    // walk ends with an item that is not ok. Adding or deleting siblings during a walk shifts what
    // the index points at.
    const wxTreeMultiNode* node = Node(item);
    if (cookie < 0 || cookie >= static_cast<int>(node->children.size()))
        return wxTreeMultiItem();
    return wxTreeMultiItem(node->children[cookie++].get());
}

int wxTreeMultiCtrl::GetChildrenCount(const wxTreeMultiItem& item) const
{
    return static_cast<int>(Node(item)->children.size());
}

wxWindow* wxTreeMultiCtrl::GetWindow(const wxTreeMultiItem& item) const
{
    return item.IsOk() ? item.m_pItem->window : nullptr;
}

wxTreeMultiItem wxTreeMultiCtrl::FindWindowItem(const wxWindow* window) const
{
    if (window == nullptr)
        return wxTreeMultiItem();
    return wxTreeMultiItem(FindByWindow(m_pRoot.get(), window));
}

wxString wxTreeMultiCtrl::GetCaption(const wxTreeMultiItem& item) const
{
    return item.IsOk() ? item.m_pItem->caption : wxString();
}

void wxTreeMultiCtrl::SetCaption(const wxTreeMultiItem& item, const wxString& caption)
{
    // An equal caption costs no layout.
    if (!item.IsNodeItem() || item.m_pItem->caption == caption)
        return;
    item.m_pItem->caption = caption;
    item.m_pItem->captionWidth = -1;
    Relayout();
}

wxString wxTreeMultiCtrl::GetName(const wxTreeMultiItem& item) const
{
    return item.IsOk() ? item.m_pItem->name : wxString();
}

bool wxTreeMultiCtrl::IsChecked(const wxTreeMultiItem& item) const
{
    return item.IsWindowItem() && item.m_pItem->checked;
}

void wxTreeMultiCtrl::SetChecked(const wxTreeMultiItem& item, bool on)
{
    if (item.IsWindowItem())
    {
        // The box takes the same room checked or not, so a repaint is enough.
        item.m_pItem->checked = on;
        Refresh();
    }
}

wxRect wxTreeMultiCtrl::GetCaptionRect(const wxTreeMultiItem& item) const
{
    // A window item's rectangle is its check box, so it is withheld here.
    return item.IsNodeItem() ? item.m_pItem->rect : wxRect();
}

void wxTreeMultiCtrl::AdjustColours(wxWindow* window, int flags)
{
    // wxTMC_BG_ADJUST_BTN has no effect without wxTMC_BG_ADJUST_CNT.
    if ((flags & wxTMC_BG_ADJUST_CNT) == 0)
        return;
    const bool isButton = dynamic_cast<wxAnyButton*>(window) != nullptr;
    if (!isButton || (flags & wxTMC_BG_ADJUST_BTN) != 0)
        window->SetBackgroundColour(GetBackgroundColour());
    for (wxWindow* child : window->GetChildren())
        AdjustColours(child, flags);
}

bool wxTreeMultiCtrl::SetBackgroundColour(const wxColour& colour)
{
    if (!wxScrolledWindow::SetBackgroundColour(colour))
        return false;
    std::vector<wxTreeMultiNode*> pending{m_pRoot.get()};
    while (!pending.empty())
    {
        wxTreeMultiNode* item = pending.back();
        pending.pop_back();
        if (item->window != nullptr)
            AdjustColours(item->window, item->info.GetFlags());
        for (auto& child : item->children)
            pending.push_back(child.get());
    }
    Refresh();
    return true;
}

bool wxTreeMultiCtrl::SetForegroundColour(const wxColour& colour)
{
    if (!wxScrolledWindow::SetForegroundColour(colour))
        return false;
    Refresh();
    return true;
}

bool wxTreeMultiCtrl::SetFont(const wxFont& font)
{
    if (!wxScrolledWindow::SetFont(font))
        return false;
    if (!m_pRoot)
        return true;
    // Captions are measured again in the new font.
    std::vector<wxTreeMultiNode*> pending{m_pRoot.get()};
    while (!pending.empty())
    {
        wxTreeMultiNode* item = pending.back();
        pending.pop_back();
        item->captionWidth = -1;
        for (auto& child : item->children)
            pending.push_back(child.get());
    }
    Relayout();
    return true;
}

void wxTreeMultiCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Shifts the drawing origin by the scroll position, so the stored virtual rectangles can be
    // used as they are.
    DoPrepareDC(dc);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    // The root has no row of its own.
    std::vector<wxTreeMultiNode*> pending;
    for (auto& child : m_pRoot->children)
        pending.push_back(child.get());
    while (!pending.empty())
    {
        wxTreeMultiNode* item = pending.back();
        pending.pop_back();
        // Empty for a window item without a check box.
        if (item->rect.IsEmpty())
            continue;
        if (!item->isNode)
        {
            wxRendererNative::Get().DrawCheckBox(this, dc, item->rect,
                                                 item->checked ? int(wxCONTROL_CHECKED) : 0);
            continue;
        }
        const wxRect& r = item->rect;
        const wxBitmap& button = item->expanded ? m_Expanded : m_Collapsed;
        if (button.IsOk())
            dc.DrawBitmap(button, r.x, r.y + (r.height - kButtonSize) / 2, true);
        dc.DrawText(item->caption, r.x + kButtonSize + 4,
                    r.y + (r.height - dc.GetCharHeight()) / 2);
        if (item->expanded)
            for (auto& child : item->children)
                pending.push_back(child.get());
    }
}

void wxTreeMultiCtrl::OnSize(wxSizeEvent& event)
{
    // Spanning windows depend on the client width. The Skip lets the scrolled window's own size
    // handling run as well.
    Relayout();
    event.Skip();
}

void wxTreeMultiCtrl::OnWindowSize(wxSizeEvent& event)
{
    event.Skip();
    // Ignores sizes set by LayoutNode, and lets several windows that change during one event share
    // a single layout.
    if (m_bPlacing || m_bRelayoutQueued || m_bDying)
        return;
    m_bRelayoutQueued = true;
    CallAfter(
        [this]()
        {
            // Cleared before the layout, so that a later change can queue the next one.
            m_bRelayoutQueued = false;
            Relayout();
        });
}

// Expects a point in virtual coordinates and searches shown rows only, as collapsed nodes are not
// entered. onButton is written on a hit alone.
wxTreeMultiNode* wxTreeMultiCtrl::HitNode(wxTreeMultiNode* node, const wxPoint& at, bool& onButton)
{
    for (auto& owned : node->children)
    {
        wxTreeMultiNode* item = owned.get();
        if (!item->rect.IsEmpty() && item->rect.Contains(at))
        {
            // With the row at x 18 the button covers 18 to 33; from 34 on it is the caption.
            onButton = at.x < item->rect.x + kButtonSize;
            return item;
        }
        if (item->isNode && item->expanded)
            if (wxTreeMultiNode* found = HitNode(item, at, onButton))
                return found;
    }
    return nullptr;
}

void wxTreeMultiCtrl::OnLeftDown(wxMouseEvent& event)
{
    bool onButton = false;
    wxTreeMultiNode* item =
        HitNode(m_pRoot.get(), CalcUnscrolledPosition(event.GetPosition()), onButton);
    // A check box reacts over its whole square, a node to a single click on its button only.
    if (item != nullptr && !item->isNode)
        SetChecked(wxTreeMultiItem(item), !item->checked);
    else if (item != nullptr && onButton)
        Toggle(wxTreeMultiItem(item));
    event.Skip();
}

void wxTreeMultiCtrl::OnLeftDClick(wxMouseEvent& event)
{
    bool onButton = false;
    wxTreeMultiNode* item =
        HitNode(m_pRoot.get(), CalcUnscrolledPosition(event.GetPosition()), onButton);
    // A double click toggles a node anywhere on its row. On the button the first press has toggled
    // it already, so two quick clicks bring it back.
    if (item != nullptr && item->isNode)
        Toggle(wxTreeMultiItem(item));
    event.Skip();
}
