// The common control behind the tab strip, edited tab by tab.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "app/TabStripEdits.h"
#include "support/Win32Bar.h"

namespace rilo {
namespace {

// Turns the bar window's timer off and takes the strip as the first child of that window with the
// common tab-control class.
struct StripBar : test::Win32Bar {
  StripBar() {
    EXPECT_TRUE(created);
    window.Timer().SetEnabled(false);
    strip = ::FindWindowExW(window.Hwnd(), nullptr, WC_TABCONTROLW, nullptr);
    EXPECT_NE(strip, nullptr);
  }
  HWND strip = nullptr;
};

// Captions and objects come from the same numbers, so {1, 2} gives 文書1.txt with WindowHandle(1)
// and 文書2.txt with WindowHandle(2).
std::vector<TStripItem> Items(std::initializer_list<std::uint32_t> windows) {
  std::vector<TStripItem> out;
  for (std::uint32_t w : windows) {
    out.push_back({"文書" + std::to_string(w) + ".txt", WindowHandle(w)});
  }
  return out;
}

TEST(Win32TabStrip, TabEditsKeepTheSelectionOnItsTab) {
  StripBar bar;
  ITabStrip& tabs = bar.window.TabControl();
  for (const auto& item : Items({1, 2, 3, 4})) tabs.Add(item.Caption, item.Object);
  tabs.SetTabIndex(2);

  struct Step {
    const char* name;
    void (*edit)(ITabStrip&);
    int selected;
  };
  // Traced from four tabs with index 2 selected: inserting at or before the selected tab moves it
  // up one, inserting or deleting after it leaves it, deleting before it moves it down, caption
  // and object edits keep it, and deleting it leaves -1.
  const Step steps[] = {
      {"insert before", [](ITabStrip& t) { t.Insert(0, "新.txt", WindowHandle(9)); }, 3},
      {"insert at", [](ITabStrip& t) { t.Insert(3, "x.txt", WindowHandle(8)); }, 4},
      {"insert after", [](ITabStrip& t) { t.Insert(6, "y.txt", WindowHandle(7)); }, 4},
      {"delete after", [](ITabStrip& t) { t.Delete(5); }, 4},
      {"delete before", [](ITabStrip& t) { t.Delete(0); }, 3},
      {"caption", [](ITabStrip& t) { t.SetCaption(3, "改名.txt"); }, 3},
      {"object", [](ITabStrip& t) { t.SetObject(3, WindowHandle(0x5678)); }, 3},
      {"delete the selected", [](ITabStrip& t) { t.Delete(3); }, -1},
  };
  for (const Step& s : steps) {
    s.edit(tabs);
    EXPECT_EQ(tabs.TabIndex(), s.selected) << s.name;
  }
  const std::vector<TStripItem> expected = {{"文書1.txt", WindowHandle(1)},
                                            {"文書2.txt", WindowHandle(2)},
                                            {"x.txt", WindowHandle(8)},
                                            {"y.txt", WindowHandle(7)}};
  EXPECT_EQ(StripItemsOf(tabs), expected);
}

TEST(Win32TabStrip, OnlyABatchThatChangedSomethingRepaints) {
  StripBar bar;
  ITabStrip& tabs = bar.window.TabControl();
  tabs.SetOwnerDraw(true);
  UpdateStrip(tabs, Items({1, 2, 3}), WindowHandle(2));
  bar.window.Show();
  // True while part of the strip is invalid and waits for a paint.
  auto pending = [&] {
    RECT r;
    return ::GetUpdateRect(bar.strip, &r, FALSE) != FALSE;
  };
  ::UpdateWindow(bar.strip);
  // UpdateWindow has just painted what showing the window invalidated, so any region found from
  // here on comes from the batches below.
  ASSERT_FALSE(pending());

  // A batch with nothing in it, or that selects the tab already selected.
  tabs.BeginUpdate();
  tabs.EndUpdate();
  EXPECT_FALSE(pending()) << "an empty batch";
  tabs.BeginUpdate();
  // UpdateStrip selected WindowHandle(2), which sits at index 1, so this selects the tab already
  // selected.
  tabs.SetTabIndex(1);
  tabs.EndUpdate();
  EXPECT_FALSE(pending()) << "the same selection";

  // Adds a fourth tab and keeps WindowHandle(2) selected at index 1, so the new tab is the change
  // that must leave a region to repaint.
  UpdateStrip(tabs, Items({1, 2, 3, 4}), WindowHandle(2));
  EXPECT_TRUE(pending());
  EXPECT_EQ(StripItemsOf(tabs), Items({1, 2, 3, 4}));
  EXPECT_EQ(tabs.TabIndex(), 1);
}

}  // namespace
}  // namespace rilo
