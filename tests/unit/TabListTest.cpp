// How the tracked tabs follow one discovery pass's reports.
#include <gtest/gtest.h>

#include "app/TabList.h"

namespace rilo {
namespace {

// ReconcileTabs edits tabs in place and reports whether anything changed. Existing tabs keep their
// order, and windows missing from the pass are dropped. New windows join at the end in pass order.
// A window reported twice becomes one tab at its first place, carrying its later path. A changed
// path is updated in place.
TEST(ReconcileTabs, TabsKeepTheirOrderAndFollowThePass) {
  const WindowHandle a(1), b(2), c(3), d(4);
  struct Case {
    const char* name;
    TWindowList tabs, current, want;
    bool changed;
  } cases[] = {
      {"nothing before, nothing now", {}, {}, {}, false},
      {"every editor gone", {{"x", a}}, {}, {}, true},
      {"first pass: pass order", {}, {{"b", b}, {"a", a}}, {{"b", b}, {"a", a}}, true},
      {"first pass: a window reporting twice is one tab with its later path",
       {},
       {{"a1", a}, {"b", b}, {"a2", a}},
       {{"a2", a}, {"b", b}},
       true},
      {"same windows in another order: nothing moves",
       {{"a", a}, {"b", b}, {"c", c}},
       {{"c", c}, {"a", a}, {"b", b}},
       {{"a", a}, {"b", b}, {"c", c}},
       false},
      {"a gone window leaves, the rest keep their places, new ones join at the end",
       {{"a", a}, {"b", b}, {"c", c}},
       {{"d", d}, {"c", c}, {"a", a}},
       {{"a", a}, {"c", c}, {"d", d}},
       true},
      {"a new document in place",
       {{"a", a}, {"b", b}},
       {{"b2", b}, {"a", a}},
       {{"a", a}, {"b2", b}},
       true},
  };
  // Each case works on a copy, so the table entries stay unchanged.
  for (auto& t : cases) {
    TWindowList tabs = t.tabs;
    EXPECT_EQ(ReconcileTabs(t.current, tabs), t.changed) << t.name;
    EXPECT_EQ(tabs, t.want) << t.name;
  }
}

}  // namespace
}  // namespace rilo
