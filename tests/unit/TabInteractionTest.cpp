// What the user does with the tabs: activation, the tab menu, middle-click close, dragging,
// and the one-time start action.
#include <gtest/gtest.h>

#include "common/EditorContract.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

using D = MemoryDesktop;

// Aims 10 pixels into tab i at height 5, so the point lies inside that tab whenever kTabWidth is
// over 10. Tab 2, for example, is hit at x = 2 * kTabWidth + 10.
TPoint AtTab(int i) { return {i * MemoryTabStrip::kTabWidth + 10, 5}; }

// A left click as Windows delivers it: the strip selects the tab under the pointer (running
// the change handler when the selection changes), then the press, then the release.
void Click(BarFixture& bar, int i) {
  // The change handler runs only when the selection actually moves. A click on the already
  // selected tab goes straight to press and release, and the repeated-click test depends on that.
  if (bar.view.tabs.TabIndex() != i) {
    bar.view.tabs.SetTabIndex(i);
    bar.form.TabControlChange();
  }
  bar.form.TabControlMouseDown(TMouseButton::mbLeft, {.Left = true}, AtTab(i));
  bar.form.TabControlMouseUp(TMouseButton::mbLeft, {}, AtTab(i));
}

// Counts the bring-to-top messages recorded against the editor's owner window, not against the
// editor itself. The count is cumulative over the fixture's whole life.
int Raises(BarFixture& bar, WindowHandle editor) {
  return static_cast<int>(
      bar.desktop.SentTo(bar.desktop.GetOwner(editor), D::kBroughtToTop).size());
}

// Three editors, added in the order a, b, c, with a in front before the first pass. Tab 0 is c,
// tab 1 is b and tab 2 is a.
struct ThreeEditors : BarFixture {
  ThreeEditors() {
    a = desktop.AddEditor("C:\\a.txt");
    b = desktop.AddEditor("C:\\b.txt");
    c = desktop.AddEditor("C:\\c.txt");
    desktop.SetForeground(a);
    Tick();  // tabs: c, b, a; a selected
  }
  WindowHandle a, b, c;
};

// Tab 0 (c) is not selected, so Click runs the change handler and then press and release. Across
// all of that, c's owner must be raised exactly once, and no thread-input attachment may remain
// open.
TEST(TabInteraction, ClickingAnUnselectedTabRaisesItsEditorOnce) {
  ThreeEditors bar;
  Click(bar, 0);
  EXPECT_EQ(Raises(bar, bar.c), 1);
  EXPECT_EQ(bar.desktop.OpenAttachments(), 0) << "thread input detached again";
}

// The bar itself holds the foreground, and the desktop is set to drop the foreground when thread
// input is detached. The owner of c must still end up in front.
TEST(TabInteraction, RaisedEditorKeepsTheForegroundWhenTheDetachDropsIt) {
  ThreeEditors bar;
  bar.desktop.SetForeground(bar.view.Handle());  // the user clicked the bar
  bar.desktop.loseForegroundOnDetach = true;
  Click(bar, 0);
  EXPECT_EQ(bar.desktop.GetForegroundWindow(), bar.desktop.GetOwner(bar.c));
}

// Tab 2 (a) starts selected, so none of the three clicks runs the change handler. The raise count
// goes 1, 1, 2, so only the first and third clicks raise the editor.
TEST(TabInteraction, RepeatedClicksOnTheSelectedTabRaiseEveryOtherTime) {
  ThreeEditors bar;
  ASSERT_EQ(bar.view.tabs.TabIndex(), 2);
  Click(bar, 2);
  EXPECT_EQ(Raises(bar, bar.a), 1);
  Click(bar, 2);
  EXPECT_EQ(Raises(bar, bar.a), 1) << "the flag left by the first click is consumed";
  Click(bar, 2);
  EXPECT_EQ(Raises(bar, bar.a), 2);
}

// With b's owner minimised, clicking tab 1 sends exactly one WM_SYSCOMMAND carrying SC_RESTORE and
// lParam -1. It sends no bring-to-top, and the owner ends up no longer iconic.
TEST(TabInteraction, MinimisedEditorIsRestoredNotRaised) {
  ThreeEditors bar;
  const WindowHandle owner = bar.desktop.GetOwner(bar.b);
  bar.desktop.SetIconic(owner, true);
  Click(bar, 1);
  const auto restores = bar.desktop.SentTo(owner, kWM_SYSCOMMAND);
  ASSERT_EQ(restores.size(), 1u);
  EXPECT_EQ(restores[0].wParam, kSC_RESTORE);
  EXPECT_EQ(restores[0].lParam, -1);
  EXPECT_EQ(Raises(bar, bar.b), 0);
  EXPECT_FALSE(bar.desktop.IsIconic(owner));
}

// On an empty strip the change handler only sets TabChanged, and the desktop logs nothing at all.
TEST(TabInteraction, ActivationWithoutSelectionOnlySetsTheFlag) {
  BarFixture bar;
  bar.form.TabControlChange();
  EXPECT_TRUE(bar.form.TabChanged());
  EXPECT_TRUE(bar.desktop.Log().empty());
}

// k is the clicked tab (-1 for none) and n is the tab count. Close-all is enabled whenever n > 0,
// whatever k is. Close-left is off for k = 0, and close-right is off for the last tab: k = 2 with
// n = 3 gives right false and left true.
TEST(TabInteraction, CloseEntriesEnablingTable) {
  struct Case {
    int k, n;
    bool tab, all, left, right, other;
  } cases[] = {
      {-1, 0, false, false, false, false, false}, {-1, 3, false, true, false, false, false},
      {0, 1, true, true, false, false, false},    {0, 3, true, true, false, true, true},
      {1, 3, true, true, true, true, true},       {2, 3, true, true, true, false, true},
  };
  for (const auto& c : cases) {
    BarFixture bar;
    // Handles 100, 101, … keep every tab on a distinct window.
    for (int i = 0; i < c.n; ++i) bar.view.tabs.Add("t", WindowHandle(100 + i));
    bar.form.SetClickedTab(c.k);
    // Update is called before Enabled is read, so each action's enabled state is recomputed from
    // the clicked tab just set.
    auto enabled = [&](const char* name) {
      TAction& a = *bar.form.FindAction(name);
      bar.form.Update(a);
      return a.Enabled;
    };
    SCOPED_TRACE(testing::Message() << "k=" << c.k << " n=" << c.n);
    EXPECT_EQ(enabled("CloseTabAction"), c.tab);
    EXPECT_EQ(enabled("CloseTabAllAction"), c.all);
    EXPECT_EQ(enabled("CloseTabLeftAction"), c.left);
    EXPECT_EQ(enabled("CloseTabRightAction"), c.right);
    EXPECT_EQ(enabled("CloseTabOtherAction"), c.other);
  }
}

// A right press on tab 1 shows the tab menu once. While the menu is up ClickedTab is 1, and
// afterwards it falls back to -1.
TEST(TabInteraction, RightClickShowsTheMenuForThatTabThenForgetsIt) {
  ThreeEditors bar;
  int clickedWhileUp = -2;
  // -2 is a starting value that neither -1 nor any tab index can equal. The test therefore fails
  // if the callback never runs.
  bar.view.onPopup = [&](const std::string&, TPoint) { clickedWhileUp = bar.form.ClickedTab(); };
  bar.form.TabControlMouseDown(TMouseButton::mbRight, {.Right = true}, AtTab(1));
  ASSERT_EQ(bar.view.popups, (std::vector<std::string>{"TabControlPopupMenu"}));
  EXPECT_EQ(clickedWhileUp, 1);
  EXPECT_EQ(bar.form.ClickedTab(), -1);

  // Outside every tab: no menu from here, and nothing clicked.
  bar.form.TabControlMouseDown(TMouseButton::mbRight, {.Right = true}, {950, 5});
  EXPECT_EQ(bar.view.popups.size(), 1u);
  EXPECT_EQ(bar.form.ClickedTab(), -1);
}

// b closes only later, so the middle click just sends one WM_CLOSE and the strip keeps 3 tabs.
// Once the pending close runs and a pass follows, only c and a remain.
TEST(TabInteraction, MiddleClickAsksTheWindowToCloseWithoutWaiting) {
  ThreeEditors bar;
  bar.desktop.At(bar.b).behaviour.closeLater = true;
  bar.form.TabControlMouseDown(TMouseButton::mbMiddle, {.Middle = true}, AtTab(1));
  EXPECT_EQ(bar.desktop.SentTo(bar.b, kWM_CLOSE).size(), 1u);
  EXPECT_EQ(bar.view.tabs.Count(), 3) << "the tab goes only when the window has";
  bar.desktop.RunPendingCloses();
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (std::vector<std::string>{"c.txt", "a.txt"}));
}

// After tab 0 (c) is selected, a drag over the tab itself or over empty space is refused. Dropping
// on tab 2 gives b, a, c. The next pass, triggered by a path change, brings back the tracked order
// c, b, a2.
TEST(TabInteraction, DraggingReordersTheStripUntilTheNextRebuild) {
  ThreeEditors bar;
  Click(bar, 0);
  EXPECT_FALSE(bar.form.TabControlDragOver(AtTab(0))) << "onto itself";
  EXPECT_FALSE(bar.form.TabControlDragOver({950, 5})) << "onto empty space";
  ASSERT_TRUE(bar.form.TabControlDragOver(AtTab(2)));
  bar.form.TabControlDragDrop(AtTab(2));
  EXPECT_EQ(bar.Captions(), (std::vector<std::string>{"b.txt", "a.txt", "c.txt"}));
  EXPECT_EQ(bar.form.SelectedWindow(), bar.c) << "the dragged tab stays selected";

  bar.desktop.SetPath(bar.a, "C:\\a2.txt");
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (std::vector<std::string>{"c.txt", "b.txt", "a2.txt"}));
}

// Moves of up to 4 pixels on either axis keep the press Waiting. A 5-pixel move starts the drag,
// which is refused while the pointer is still over tab 0 and accepted over tab 2.
TEST(TabInteraction, LeftPressStartsADragWithThresholdFive) {
  using M = TTabStripInput::TMove;
  ThreeEditors bar;
  const TPoint p = AtTab(0);
  bar.view.PressTab(TMouseButton::mbLeft, {.Left = true}, p);
  EXPECT_EQ(bar.view.MoveTab({p.X + 4, p.Y + 4}), M::Waiting);
  EXPECT_EQ(bar.view.MoveTab({p.X - 4, p.Y}), M::Waiting);
  EXPECT_EQ(bar.view.MoveTab({p.X, p.Y + 5}), M::Refused) << "dragging, over its own tab";
  EXPECT_EQ(bar.view.MoveTab(AtTab(2)), M::Accepted);
}

// This goes through the view's press, move and release path. Dragging c from tab 0 to tab 2 raises
// it once and clears TabChanged. A later still click on the selected tab 2 raises it a second
// time.
TEST(TabInteraction, APressDragAndReleaseOnTheStripRaiseOnceAndMoveTheTab) {
  ThreeEditors bar;
  bar.view.PressTab(TMouseButton::mbLeft, {.Left = true}, AtTab(0));
  bar.view.MoveTab(AtTab(1));
  bar.view.MoveTab(AtTab(2));
  bar.view.ReleaseTab(TMouseButton::mbLeft, {}, AtTab(2));
  EXPECT_EQ(bar.Captions(), (std::vector<std::string>{"b.txt", "a.txt", "c.txt"}));
  EXPECT_EQ(Raises(bar, bar.c), 1) << "the release after the selection raises nothing more";
  EXPECT_FALSE(bar.form.TabChanged());

  // A click on the now selected tab, without moving, raises it again.
  bar.view.PressTab(TMouseButton::mbLeft, {.Left = true}, AtTab(2));
  bar.view.ReleaseTab(TMouseButton::mbLeft, {}, AtTab(2));
  EXPECT_EQ(Raises(bar, bar.c), 2);
  EXPECT_EQ(bar.Captions(), (std::vector<std::string>{"b.txt", "a.txt", "c.txt"}));
}

// Only the lone, lowercase argument "/rilo" with an editor present at the first pass gives one
// raise. Upper case, an extra argument, no argument, or an editor that appears only after the
// first pass all give zero, even over three passes.
TEST(StartAction, RiloSwitchActivatesTheSelectedEditorOnceOnTheFirstPass) {
  struct Case {
    std::vector<std::string> args;
    bool editorAtFirstPass;
    int raises;
  } cases[] = {
      {{"/rilo"}, true, 1}, {{"/RILO"}, true, 0},  {{"/rilo", "x"}, true, 0},
      {{}, true, 0},        {{"/rilo"}, false, 0},
  };
  for (const auto& c : cases) {
    BarFixture bar(c.args);
    // e stays a default handle until its editor is added, either before or after the first pass.
    WindowHandle e;
    if (c.editorAtFirstPass) e = bar.desktop.AddEditor("C:\\a.txt");
    bar.Tick();
    if (!c.editorAtFirstPass) e = bar.desktop.AddEditor("C:\\a.txt");
    bar.desktop.SetForeground(e);
    bar.Tick();
    bar.Tick();
    EXPECT_EQ(Raises(bar, e), c.raises) << testing::PrintToString(c.args) << c.editorAtFirstPass;
  }
}

}  // namespace
}  // namespace rilo::test
