// Closing editor windows from the tab menu and the exit sequence, with the re-entry of timer
// passes while the bar waits.
#include <gtest/gtest.h>

#include "common/EditorContract.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

using D = MemoryDesktop;

// Tabs t[0..n-1], each editor closing on the next pump (as a real one does, asynchronously).
struct Tabs : BarFixture {
  explicit Tabs(int n, std::vector<std::string> args = {}) : BarFixture(std::move(args)) {
    for (int i = n - 1; i >= 0; --i) {
      // Added in reverse: enumeration is topmost first, so the first pass keeps this order.
      t.insert(t.begin(),
               desktop.AddEditor("C:\\t" + std::to_string(i) + ".txt", {.closeLater = true}));
    }
    Tick();
    EXPECT_EQ(view.tabs.Count(), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(view.tabs.Object(i), t[i]);
  }
  // The close requests and window deaths, in order, as "close 2", "gone 2".
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& s : desktop.Log()) {
      for (std::size_t i = 0; i < t.size(); ++i) {
        if (s.to != t[i]) continue;
        if (s.msg == kWM_CLOSE) out.push_back("close " + std::to_string(i));
        if (s.msg == D::kDestroyed) out.push_back("gone " + std::to_string(i));
      }
    }
    return out;
  }
  void Run(const char* action, int clicked) {
    desktop.ClearLog();
    form.SetClickedTab(clicked);
    form.Execute(*form.FindAction(action));
    form.SetClickedTab(-1);
  }
  std::vector<WindowHandle> t;
};

using Events = std::vector<std::string>;

TEST(CloseTabs, OrdersAndWaits) {
  struct Case {
    const char* action;
    int tabs, clicked;
    Events events;  // requests, and the windows awaited between them
  } cases[] = {
      {"CloseTabAllAction", 3, 0, {"close 2", "gone 2", "close 1", "gone 1", "close 0", "gone 0"}},
      {"CloseTabOtherAction", 3, 1, {"close 2", "gone 2", "close 0", "gone 0"}},
      {"CloseTabLeftAction", 4, 2, {"close 1", "close 0"}},
      {"CloseTabRightAction", 4, 1, {"close 3", "close 2"}},
      {"CloseTabAction", 3, 1, {"close 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Tabs bar(c.tabs);
    bar.Run(c.action, c.clicked);
    EXPECT_EQ(bar.Events(), c.events);
    EXPECT_EQ(bar.view.timer.Interval(), 1000u) << "interval restored";
  }
}

TEST(CloseTabs, NothingClosedWithoutAClickedTab) {
  Tabs bar(3);
  bar.Run("CloseTabAllAction", -1);
  EXPECT_TRUE(bar.Events().empty());
  EXPECT_EQ(bar.view.timer.Interval(), 1000u);
}

TEST(CloseTabs, DecliningEditorEndsTheWaitByItsBound) {
  Tabs bar(3);
  bar.desktop.At(bar.t[2]).behaviour.declineClose = true;
  const std::uint32_t start = bar.desktop.TickCount();
  bar.Run("CloseTabAllAction", 0);
  const std::uint32_t waited = bar.desktop.TickCount() - start;
  EXPECT_GE(waited, 5000u);
  EXPECT_LT(waited, 5100u);
  EXPECT_EQ(bar.Events(), (Events{"close 2", "close 1", "gone 1", "close 0", "gone 0"}));
  EXPECT_TRUE(bar.desktop.Exists(bar.t[2]));
  bar.view.RunFor(1100);
  EXPECT_EQ(bar.Captions(), (std::vector<std::string>{"t2.txt"}));
}

TEST(CloseTabs, WithDoubleSuicideClosingAllEndsTheBar) {
  Tabs bar(2);
  bar.form.SetDoubleSuicide(true);
  bar.Run("CloseTabAllAction", 0);
  bar.view.RunFor(1100);
  EXPECT_TRUE(bar.view.closed);
  EXPECT_EQ(bar.view.closes, 1);
}

TEST(ExitSequence, WithoutTakeWithAllNoEditorIsTouched) {
  Tabs bar(2);
  bar.desktop.ClearLog();
  bar.view.Close();
  EXPECT_TRUE(bar.view.closed);
  EXPECT_TRUE(bar.Events().empty());
}

TEST(ExitSequence, ClosesFromTheLastTabDown) {
  Tabs bar(3);
  bar.form.SetTakeWithAllRilo(true);
  bar.desktop.ClearLog();
  bar.view.Close();
  EXPECT_EQ(bar.Events(), (Events{"close 2", "gone 2", "close 1", "gone 1", "close 0", "gone 0"}));
  EXPECT_TRUE(bar.view.closed);
}

TEST(ExitSequence, PassThatFindsTheStripEmptyClosesOnceMoreInside) {
  // The first tab's editor has gone already (its tab waits for the next pass); the second
  // goes just as a pass runs, 10 ms after it was asked.
  Tabs bar(2);
  bar.form.SetTakeWithAllRilo(true);
  bar.desktop.DestroyWindow(bar.t[0]);
  bar.desktop.At(bar.t[1]).behaviour.closeDelayMs = 10;
  bar.view.Close();
  EXPECT_TRUE(bar.view.closed);
  EXPECT_EQ(bar.view.closes, 2);
}

TEST(ExitSequence, DecliningLastEditorEndsItAfterFiveSecondsLeavingTheRest) {
  Tabs bar(3);
  bar.form.SetTakeWithAllRilo(true);
  bar.desktop.At(bar.t[2]).behaviour.declineClose = true;
  bar.desktop.ClearLog();
  const std::uint32_t start = bar.desktop.TickCount();
  bar.view.Close();
  const std::uint32_t took = bar.desktop.TickCount() - start;
  EXPECT_GE(took, 5000u);
  EXPECT_LT(took, 5100u);
  EXPECT_EQ(bar.Events(), (Events{"close 2"}));
  for (auto w : bar.t) EXPECT_TRUE(bar.desktop.Exists(w));
  EXPECT_TRUE(bar.view.closed);
  EXPECT_EQ(bar.view.timer.Interval(), 10u) << "not restored: the bar is ending";
}

TEST(ExitSequence, TickCounterWrapDoesNotEndItEarly) {
  Tabs bar(1);
  bar.form.SetTakeWithAllRilo(true);
  bar.desktop.At(bar.t[0]).behaviour.declineClose = true;
  bar.desktop.SetTick(0xFFFFFFFFu - 1000);
  bar.view.Close();
  EXPECT_EQ(bar.desktop.TickCount() - (0xFFFFFFFFu - 1000), 5000u);
}

}  // namespace
}  // namespace rilo::test
