/*
 * UpdateStrip must leave a strip with exactly the items and selection that clearing and re-adding
 * everything (FullRebuild) would give, while writing only the changed tabs, never clearing, and
 * repainting once. Small builders derive item lists from a 50-tab base by removing, inserting or
 * renaming entries, and Fill puts a strip into any starting state. StripEdits is also checked
 * alone, by replaying its edit list on random lists. Fixture-driven passes then confirm that real
 * desktop changes cost one tab write each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/TabList.h"
#include "app/TabStripEdits.h"
#include "platform/memory/MemoryWidgets.h"
#include "support/BarFixture.h"

namespace rilo {
namespace {

using Items = std::vector<TStripItem>;

// An empty caption becomes "doc<w>.txt", so Tab(7) is "doc7.txt" on handle 7. Two default tabs on
// the same handle therefore compare equal.
TStripItem Tab(std::uint32_t w, std::string caption = "") {
  if (caption.empty()) caption = "doc" + std::to_string(w) + ".txt";
  return {caption, WindowHandle(w)};
}

// Both ends are included, so Tabs(1, 50) gives 50 items on handles 1 to 50.
Items Tabs(std::uint32_t first, std::uint32_t last) {
  Items out;
  for (std::uint32_t w = first; w <= last; ++w) out.push_back(Tab(w));
  return out;
}

// How the strip was filled before it was updated by differences: everything cleared and added
// again, the selected window's tab selected, else the first.
void FullRebuild(ITabStrip& strip, const Items& items, WindowHandle selected) {
  strip.BeginUpdate();
  strip.Clear();
  // Only the first tab showing the selected window is kept. When none matches, the first tab is
  // selected, or -1 if the list is empty.
  int keep = -1;
  for (std::size_t k = 0; k < items.size(); ++k) {
    strip.Add(items[k].Caption, items[k].Object);
    if (keep < 0 && items[k].Object == selected) keep = static_cast<int>(k);
  }
  strip.SetTabIndex(keep >= 0 ? keep : (items.empty() ? -1 : 0));
  strip.EndUpdate();
}

// The rebuild runs with a default handle and the index is then overwritten directly. This allows
// any starting selection, including -1.
void Fill(MemoryTabStrip& strip, const Items& items, int selected) {
  FullRebuild(strip, items, WindowHandle());
  strip.SetTabIndex(selected);
}

// These builders take the list by value, so every case can derive from the same fifty without
// changing it.
Items Without(Items items, std::size_t at) {
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
  return items;
}

Items With(Items items, std::size_t at, TStripItem item) {
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return items;
}

Items Renamed(Items items, std::size_t at, const std::string& caption) {
  items[at].Caption = caption;
  return items;
}

TEST(TabStripEdits, UpdatedStripEndsAsAFullRebuildTouchingOnlyTheChangedTabs) {
  // Tab 3 is moved from index 2 to the front, giving 3, 1, 2, 4, …, 50.
  const Items fifty = Tabs(1, 50);
  // After a drag: the strip shows tab 3 first, the list still has it third.
  Items dragged = fifty;
  dragged.erase(dragged.begin() + 2);
  dragged.insert(dragged.begin(), Tab(3));

  struct Case {
    const char* name;
    Items strip;
    int selected;  // in the strip before the update
    Items list;
    int writes;
  };
  // writes is the exact number of tab writes UpdateStrip may spend. Six reversed tabs cost 10. Two
  // removals, one rename and one insertion cost 4, and three first windows cost 3.
  const Case cases[] = {
      {"window added", fifty, 7, With(fifty, 50, Tab(51)), 1},
      {"window removed", fifty, 7, Without(fifty, 20), 1},
      {"window removed before the selected one", fifty, 30, Without(fifty, 20), 1},
      {"selected window removed", fifty, 20, Without(fifty, 20), 1},
      {"last window removed while selected", fifty, 49, Without(fifty, 49), 1},
      {"renamed", fifty, 7, Renamed(fifty, 33, "新しい名前.txt"), 1},
      {"renamed to a caption another tab has", fifty, 7, Renamed(fifty, 33, "doc1.txt"), 1},
      {"several at once", fifty, 7,
       With(Renamed(Without(Without(fifty, 40), 10), 2, "x.txt"), 48, Tab(60)), 4},
      {"one gone and one new in its place", fifty, 10, With(Without(fifty, 10), 10, Tab(70)), 2},
      {"after a drag, back to the list's order", dragged, 0, fifty, 2},
      {"after a drag, with a rename", dragged, 0, Renamed(fifty, 49, "z.txt"), 3},
      {"after a drag, the dragged window gone", dragged, 0, Without(fifty, 2), 1},
      {"first windows found", {}, -1, Tabs(1, 3), 3},
      {"every window gone", Tabs(1, 3), 1, {}, 3},
      {"nothing left selected before", fifty, -1, With(fifty, 50, Tab(51)), 1},
      {"one window reported twice", {}, -1, {Tab(1), Tab(2), Tab(1)}, 3},
      {"the twice-reported window once again", {Tab(1), Tab(2), Tab(1)}, 2, {Tab(2), Tab(1)}, 1},
      {"reversed", Tabs(1, 6), 5, {Tab(6), Tab(5), Tab(4), Tab(3), Tab(2), Tab(1)}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryTabStrip rebuilt, updated;
    Fill(rebuilt, c.strip, c.selected);
    Fill(updated, c.strip, c.selected);
    // The selected window is taken from the strip before the update, or a default handle when
    // nothing was selected.
    const WindowHandle selected = c.selected >= 0 ? c.strip[c.selected].Object : WindowHandle();
    FullRebuild(rebuilt, c.list, selected);
    // The counters are read after Fill, so only UpdateStrip's own work is measured.
    const int writes = updated.TabWrites(), clears = updated.Clears();
    const int repaints = updated.Repaints();
    UpdateStrip(updated, c.list, selected);

    EXPECT_EQ(StripItemsOf(updated), StripItemsOf(rebuilt));
    EXPECT_EQ(updated.TabIndex(), rebuilt.TabIndex());
    EXPECT_EQ(updated.TabWrites() - writes, c.writes);
    EXPECT_EQ(updated.Clears(), clears);
    EXPECT_EQ(updated.Repaints() - repaints, 1) << "one batch, shown once";
  }
}

// The list already shown, with window 5 selected at index 4, costs no write and no repaint. A
// window on no tab sends the selection to index 0, FullRebuild's fallback, with one repaint and
// still no writes.
TEST(TabStripEdits, AStripThatAlreadyShowsTheListIsNotTouched) {
  MemoryTabStrip strip;
  Fill(strip, Tabs(1, 50), 4);
  const int writes = strip.TabWrites(), repaints = strip.Repaints();
  UpdateStrip(strip, Tabs(1, 50), WindowHandle(5));
  EXPECT_EQ(strip.TabWrites(), writes);
  EXPECT_EQ(strip.Repaints(), repaints);
  EXPECT_EQ(strip.TabIndex(), 4);

  // Same tabs, but the selection is on no window's tab: only the selection moves.
  UpdateStrip(strip, Tabs(1, 50), WindowHandle(99));
  EXPECT_EQ(strip.TabWrites(), writes);
  EXPECT_EQ(strip.TabIndex(), 0);
  EXPECT_EQ(strip.Repaints(), repaints + 1);
}

// Random strips and lists over few windows, with repeats and caption changes: the edits always
// lead from one to the other with every index in range, at most two writes per tab, and none
// between equal ones.
TEST(TabStripEdits, EditsLeadFromAnyStripToAnyList) {
  // The fixed seed makes the 3000 rounds repeatable. Lists hold 0 to 8 items over handles 1 to 6,
  // and about a quarter of them carry the caption "renamed.txt". This forces repeated windows and
  // differences in caption only.
  std::mt19937 random(2024);
  auto randomItems = [&] {
    Items out(random() % 9);
    for (auto& item : out) {
      const auto w = static_cast<std::uint32_t>(1 + random() % 6);
      item = Tab(w, random() % 4 == 0 ? "renamed.txt" : "");
    }
    return out;
  };
  for (int round = 0; round < 3000; ++round) {
    const Items from = randomItems(), to = randomItems();
    const std::vector<TStripEdit> edits = StripEdits(from, to);
    Items strip = from;
    // An insert may sit at count, which means appending, while every other edit must name an
    // existing tab. Applying the edits in order must reproduce to exactly.
    for (const TStripEdit& e : edits) {
      const int count = static_cast<int>(strip.size());
      ASSERT_GE(e.Index, 0);
      ASSERT_LE(e.Index, e.Kind == TStripEdit::Insert ? count : count - 1);
      auto at = strip.begin() + e.Index;
      switch (e.Kind) {
        case TStripEdit::Delete:
          strip.erase(at);
          break;
        case TStripEdit::Insert:
          strip.insert(at, {e.Caption, e.Object});
          break;
        case TStripEdit::SetCaption:
          at->Caption = e.Caption;
          break;
        case TStripEdit::SetObject:
          at->Object = e.Object;
          break;
      }
    }
    ASSERT_EQ(strip, to) << "round " << round;
    // From 8 items to 8 items, for example, allows at most 2·8 + 8 = 24 edits.
    ASSERT_LE(edits.size(), 2 * to.size() + from.size()) << "round " << round;
    if (from == to) ASSERT_TRUE(edits.empty()) << "round " << round;
  }
}

// With 50 editors and editors[10] in front, a new editor, a rename and a destroyed window each
// cost exactly one tab write and no clear. The new tab ends last, and the selection stays on
// editors[10].
TEST(TabStripEdits, ANewEditorBesideFiftyAddsOneTab) {
  test::BarFixture bar;
  std::vector<WindowHandle> editors;
  for (int i = 0; i < 50; ++i) {
    editors.push_back(bar.desktop.AddEditor("C:\\docs\\doc" + std::to_string(i) + ".txt"));
  }
  bar.desktop.SetForeground(editors[10]);
  bar.Tick();
  ASSERT_EQ(bar.view.tabs.Count(), 50);
  const int writes = bar.view.tabs.TabWrites(), clears = bar.view.tabs.Clears();

  const WindowHandle added = bar.desktop.AddEditor("C:\\docs\\new.txt");
  bar.Tick();
  EXPECT_EQ(bar.view.tabs.TabWrites() - writes, 1);
  bar.desktop.SetPath(editors[3], "C:\\docs\\renamed.txt");
  bar.Tick();
  EXPECT_EQ(bar.view.tabs.TabWrites() - writes, 2);
  bar.desktop.DestroyWindow(editors[30]);
  bar.Tick();
  EXPECT_EQ(bar.view.tabs.TabWrites() - writes, 3);
  EXPECT_EQ(bar.view.tabs.Clears(), clears);
  const std::vector<WindowHandle> windows = bar.TabObjects();
  ASSERT_EQ(windows.size(), 50u);
  // The renamed editor is located by its window, not its old index, because the destroyed window
  // shifted the positions after it.
  EXPECT_EQ(bar.view.tabs.Caption(static_cast<int>(
                std::find(windows.begin(), windows.end(), editors[3]) - windows.begin())),
            "renamed.txt");
  EXPECT_EQ(windows.back(), added);
  EXPECT_EQ(bar.form.SelectedWindow(), editors[10]);
}

// Moving a.txt to another folder keeps its caption. The tracked path and RebuildCount still
// change, but the strip repaints nothing.
TEST(TabStripEdits, APathChangeThatKeepsTheCaptionRepaintsNothing) {
  test::BarFixture bar;
  const auto a = bar.desktop.AddEditor("C:\\one\\a.txt");
  bar.desktop.AddEditor("C:\\b.txt");
  bar.desktop.SetForeground(a);
  bar.Tick();
  const int rebuilds = bar.form.RebuildCount(), repaints = bar.view.tabs.Repaints();
  bar.desktop.SetPath(a, "C:\\two\\a.txt");
  bar.Tick();
  EXPECT_EQ(bar.form.TabWindows()[IndexOfWindow(a, bar.form.TabWindows())].Path, "C:\\two\\a.txt");
  EXPECT_EQ(bar.form.RebuildCount(), rebuilds + 1);
  EXPECT_EQ(bar.view.tabs.Repaints(), repaints);
}

}  // namespace
}  // namespace rilo
