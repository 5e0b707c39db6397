// The object page and what it is built of, under a real event loop: the
// multi-item tree (windows hidden under collapsed nodes, destroyed with their
// items, placed one under the other).
#include <filesystem>
#include <string>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include "ze_editor_rig.h"
#include "wxTreeMultiCtrl.h"

using namespace zetest;
namespace fs = std::filesystem;

::testing::Environment* const s_Wx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

namespace
{
// A shown top-level window holding the control under test.
class Host
{
public:
    Host()
        : frame(new wxFrame(nullptr, wxID_ANY, "inspector test", wxPoint(0, 0), wxSize(600, 400)))
    {
        frame->Show();
        Pump([this]() { return frame->IsShownOnScreen(); });
    }
    ~Host()
    {
        frame->Destroy();
        Pump([]() { return wxTopLevelWindows.empty(); }, 10);
    }
    wxFrame* frame;
};

wxWindow* Box(wxWindow* parent, int width, int height)
{
    return new wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(width, height));
}
} // namespace

TEST(TreeMulti, WindowsShowOnlyUnderExpandedNodesAndStackDownwards)
{
    Host host;
    auto* tree = new wxTreeMultiCtrl(host.frame);
    host.frame->SendSizeEvent();
    tree->SetSpacingY(4);
    const wxTreeMultiItem a = tree->AddRoot("a", "first");
    const wxTreeMultiItem b = tree->AddRoot("b");
    wxWindow* wa = Box(tree, 100, 30);
    const wxTreeMultiItem ia = tree->AppendWindow(a, wa, "", wxTreeMultiWindowInfo(0, 20, 5));
    const wxTreeMultiItem inner = tree->AppendNode(a, "inner", "in");
    wxWindow* wi = Box(tree, 50, 12);
    tree->AppendWindow(inner, wi, "", wxTreeMultiWindowInfo(0, 40, 0));
    wxWindow* wb = Box(host.frame, 60, 10); // taken over by the tree
    tree->AppendWindow(b, wb);
    tree->Relayout();
    ASSERT_TRUE(Pump([&]() { return wa->IsShownOnScreen() && wi->IsShownOnScreen(); }));
    EXPECT_EQ(wb->GetParent(), tree);

    // New nodes start expanded; rows lie one under the other, the spacing
    // between them and the window's own spacing above and before it.
    const wxRect ra = tree->GetCaptionRect(a);
    EXPECT_EQ(ra.y, 2);
    EXPECT_EQ(wa->GetPosition(), wxPoint(20, ra.GetBottom() + 1 + 4 + 5));
    const wxRect rin = tree->GetCaptionRect(inner);
    EXPECT_EQ(rin.y, wa->GetPosition().y + 30 + 4);
    EXPECT_GT(rin.x, ra.x); // nested nodes are indented
    EXPECT_EQ(wi->GetPosition(), wxPoint(40, rin.GetBottom() + 1 + 4));
    EXPECT_EQ(tree->GetCaptionRect(b).y, wi->GetPosition().y + 12 + 4);

    // Recursive collapse hides every window below; expanding the top node
    // alone keeps the inner one collapsed.
    tree->Collapse(a, true);
    EXPECT_FALSE(wa->IsShown());
    EXPECT_FALSE(wi->IsShown());
    EXPECT_TRUE(wb->IsShown());
    EXPECT_EQ(tree->GetCaptionRect(b).y, ra.GetBottom() + 1 + 4);
    tree->Expand(a, false);
    EXPECT_TRUE(wa->IsShown());
    EXPECT_FALSE(wi->IsShown());
    EXPECT_FALSE(tree->IsItemVisible(tree->FindWindowItem(wi)));
    EXPECT_TRUE(tree->GetCaptionRect(inner).GetHeight() > 0);

    // A click on a node's button, a double click on its caption, toggle it.
    auto click = [&](const wxTreeMultiItem& node, wxEventType type, int dx)
    {
        wxMouseEvent event(type);
        const wxRect r = tree->GetCaptionRect(node);
        event.SetPosition(tree->CalcScrolledPosition(wxPoint(r.x + dx, r.y + 4)));
        event.SetEventObject(tree);
        tree->GetEventHandler()->ProcessEvent(event);
    };
    click(inner, wxEVT_LEFT_DOWN, 4);
    EXPECT_TRUE(wi->IsShown());
    click(inner, wxEVT_LEFT_DOWN, 30); // on the caption text: nothing
    EXPECT_TRUE(wi->IsShown());
    click(inner, wxEVT_LEFT_DCLICK, 30);
    EXPECT_FALSE(wi->IsShown());

    // Walking a node's children in order.
    int cookie = 0;
    wxTreeMultiItem child = tree->GetFirstChild(a, cookie);
    EXPECT_TRUE(child.IsWindowItem());
    EXPECT_EQ(tree->GetWindow(child), wa);
    child = tree->GetNextChild(a, cookie);
    EXPECT_TRUE(child.IsNodeItem());
    EXPECT_EQ(tree->GetName(child), "in");
    EXPECT_FALSE(tree->GetNextChild(a, cookie).IsOk());
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem()), 2);
    EXPECT_EQ(tree->GetCaption(a), "a");
    EXPECT_EQ(tree->GetName(a), "first");
    EXPECT_EQ(tree->GetParent(ia), a);

    // Taller than its window: it scrolls.
    for (int i = 0; i < 20; ++i)
        tree->AppendWindow(b, Box(tree, 50, 40));
    EXPECT_GT(tree->GetVirtualSize().GetHeight(), tree->GetClientSize().GetHeight());
}

TEST(TreeMulti, DeletingAnItemDestroysItsWindows)
{
    Host host;
    auto* tree = new wxTreeMultiCtrl(host.frame);
    const wxTreeMultiItem a = tree->AddRoot("a");
    const wxTreeMultiItem inner = tree->AppendNode(a, "inner");
    wxWeakRef<wxWindow> wa = Box(tree, 10, 10);
    wxWeakRef<wxWindow> wi = Box(tree, 10, 10);
    wxWeakRef<wxWindow> wk = Box(tree, 10, 10);
    const wxTreeMultiItem ia = tree->AppendWindow(a, wa);
    tree->AppendWindow(inner, wi);
    const wxTreeMultiItem b = tree->AddRoot("b");
    tree->AppendWindow(b, wk);

    tree->Delete(ia);
    EXPECT_FALSE(wa);
    EXPECT_TRUE(wi);
    EXPECT_EQ(tree->GetChildrenCount(a), 1);
    tree->Delete(a); // the node with everything below it
    EXPECT_FALSE(wi);
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem()), 1);

    // A window destroyed elsewhere takes its item with it.
    wk->Destroy();
    EXPECT_FALSE(tree->FindWindowItem(wk).IsOk());
    EXPECT_EQ(tree->GetChildrenCount(b), 0);

    wxWeakRef<wxWindow> w1 = Box(tree, 10, 10);
    wxWeakRef<wxWindow> w2 = Box(tree, 10, 10);
    tree->AppendWindow(tree->AppendNode(tree->AddRoot("c"), "d"), w1);
    tree->AppendWindow(tree->AddRoot("e"), w2);
    tree->DeleteAllItems();
    EXPECT_FALSE(w1);
    EXPECT_FALSE(w2);
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem()), 0);
}

TEST(TreeMulti, ReadsItsButtonPicturesFromTheProgramFolder)
{
    Host host;
    wxInitAllImageHandlers(); // as the program does when it starts
    const fs::path here = fs::current_path();
    fs::current_path(fs::path(ZE_TEST_RUN_DIR) / "bin/zelvanconductor");
    auto* tree = new wxTreeMultiCtrl(host.frame);
    fs::current_path(here);
    ASSERT_TRUE(tree->GetExpandedBitmap().IsOk());
    EXPECT_EQ(tree->GetExpandedBitmap().GetWidth(), 16);
    EXPECT_TRUE(tree->GetCollapsedBitmap().IsOk());
    // Elsewhere the pictures are missing: the buttons stay empty.
    auto* bare = new wxTreeMultiCtrl(host.frame);
    EXPECT_FALSE(bare->GetExpandedBitmap().IsOk());
    bare->AddRoot("no picture");
    bare->Update();
}
