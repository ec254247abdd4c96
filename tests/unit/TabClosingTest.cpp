// The windows each close command of the tab menu takes when it starts.
#include <gtest/gtest.h>

#include "app/TabClosing.h"

namespace rilo {
namespace {

// Left takes the tabs before the clicked one, nearest first. Right, others and all take theirs
// from the strip's end backwards, and only others and all set Wait. A clicked window not on the
// strip gives nothing, except for others, which then takes every tab. A null handle or an empty
// strip gives nothing.
TEST(CloseTargets, EachCommandTakesItsWindowsRelativeToTheClickedOne) {
  const WindowHandle a(1), b(2), c(3), d(4), gone(9);
  const std::vector<WindowHandle> strip{a, b, c, d};
  struct Case {
    const char* name;
    int tag;
    WindowHandle clicked;
    std::vector<WindowHandle> want;
    bool wait;
  } cases[] = {
      {"this tab", kCloseThisTag, b, {b}, false},
      {"left of c, nearest first", kCloseLeftTag, c, {b, a}, false},
      {"right of b, last first", kCloseRightTag, b, {d, c}, false},
      {"others than b, last first, waiting", kCloseOthersTag, b, {d, c, a}, true},
      {"all, last first, waiting", kCloseAllTag, b, {d, c, b, a}, true},
      {"left of the first", kCloseLeftTag, a, {}, false},
      {"right of the last", kCloseRightTag, d, {}, false},
      {"this tab, gone", kCloseThisTag, gone, {}, false},
      {"left of a gone window", kCloseLeftTag, gone, {}, false},
      {"right of a gone window", kCloseRightTag, gone, {}, false},
      {"others than a gone window: all", kCloseOthersTag, gone, {d, c, b, a}, true},
      {"no clicked window", kCloseAllTag, WindowHandle(), {}, false},
  };
  for (const auto& t : cases) {
    // The strip order decides the result, so the same clicked handle yields different lists per
    // tag.
    const TCloseTargets got = CloseTargets(t.tag, strip, t.clicked);
    EXPECT_EQ(got.Windows, t.want) << t.name;
    EXPECT_EQ(got.Wait, t.wait) << t.name;
  }
  EXPECT_TRUE(CloseTargets(kCloseAllTag, {}, a).Windows.empty()) << "an empty strip";
}

}  // namespace
}  // namespace rilo
