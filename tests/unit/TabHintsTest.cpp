// Hints over the tab strip: the hint string for the tab under the pointer, one picture per
// tab window, the reshow time-out and where the balloon goes.
#include <gtest/gtest.h>

#include "app/TabHints.h"
#include "common/EditorContract.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

using Source = TThumbnailSource;

// Three editors; the strip's client area starts at (100, 230) on the screen, below the title
// strip of a bar at (100, 200).
struct HintBar : BarFixture {
  HintBar() {
    a = desktop.AddEditor("C:\\docs\\a.txt");
    b = desktop.AddEditor("C:\\docs\\b.txt");
    c = desktop.AddEditor("C:\\docs\\c.txt");
    Tick();  // tabs: c, b, a
    view.SetBounds(100, 200, 497, 96);
    view.tabs.origin = {100, 230};
    pointer.tabStrips = {{100, 230, 597, 296}};
  }
  // The pointer over a screen point, as the hint event sees it.
  void HoverScreen(TPoint p) {
    pointer.cursor = p;
    form.ApplicationEvents1Hint();
  }
  // The show-hint event of the strip's hint, as the balloon raises it before showing.
  void ShowHint() {
    std::string hint = SplitHint(view.tabs.Hint()).Title;
    bool canShow = true;
    THintInfo info{true, 0};
    form.ApplicationEvents1ShowHint(hint, canShow, info);
  }
  static TPoint Tab(int i) { return {100 + i * MemoryTabStrip::kTabWidth + 10, 230 + 5}; }
  WindowHandle a, b, c;
};

TEST(TabHints, HintStringNamesThePathAndPositionOfTheTabUnderThePointer) {
  HintBar bar;
  // A tab whose window the list does not know (dropped from the list, still on the strip).
  bar.view.tabs.Add("gone.txt", WindowHandle(0x7777));
  struct Case {
    const char* what;
    TPoint screen;
    std::string hint;
  };
  const Case cases[] = {
      {"third tab", HintBar::Tab(2), "C:\\docs\\a.txt|2|2"},
      {"first tab", HintBar::Tab(0), "C:\\docs\\c.txt|0|0"},
      {"a tab without a path", HintBar::Tab(3), "|3|3"},
      {"strip space beyond the last tab", {100 + 450, 235}, ""},
      {"below the tabs", {100 + 10, 230 + 40}, ""},
      {"title strip above", {100 + 10, 210}, ""},
  };
  for (const Case& c : cases) {
    bar.view.tabs.SetHint("stale|9|9");
    bar.HoverScreen(c.screen);
    EXPECT_EQ(bar.view.tabs.Hint(), c.hint) << c.what << " (hint event)";
    // The main window's own mouse move: client coordinates of the bar.
    bar.view.tabs.SetHint("stale|9|9");
    bar.form.FormMouseMove({}, {c.screen.X - 100, c.screen.Y - 200});
    EXPECT_EQ(bar.view.tabs.Hint(), c.hint) << c.what << " (mouse move)";
  }
}

TEST(TabHints, SplitHintReadsTitleTextAndImageIndex) {
  struct Case {
    std::string hint, title, text;
    int index;
  };
  const Case cases[] = {
      {"C:\\docs\\a.txt|2|2", "C:\\docs\\a.txt", "2", 2},
      {"|3|3", "", "3", 3},
      {"", "", "", -1},
      {"title only", "title only", "", -1},
      {"t|text", "t", "text", -1},
      {"t|x|y", "t", "x", -1},
      {"t|x|1|2", "t", "x", -1},
      {"t|x|99999999999", "t", "x", -1},
      {"t|x|1234567890", "t", "x", -1},
      {"t|x|123456789", "t", "x", 123456789},
      {"t|x|", "t", "x", -1},
      {"t|", "t", "", -1},
  };
  for (const Case& c : cases) {
    const THintParts p = SplitHint(c.hint);
    EXPECT_EQ(p.Title, c.title) << c.hint;
    EXPECT_EQ(p.Text, c.text) << c.hint;
    EXPECT_EQ(p.ImageIndex, c.index) << c.hint;
  }
  EXPECT_EQ(SplitHint(TabHintText(12, "C:\\x")).ImageIndex, 12);
}

TEST(TabHints, OnePicturePerTabWindowInTabOrderWhateverTheListHeld) {
  HintBar bar;
  WindowHandle hung = bar.desktop.AddEditor("C:\\docs\\hung.txt", {.hung = false});
  bar.Tick();  // tabs: c, b, a, hung
  bar.desktop.At(hung).behaviour.hung = true;
  bar.desktop.At(bar.b).frame = TRect{10, 20, 1210, 820};
  bar.desktop.At(bar.c).rect = TRect{0, 0, 500, 900};
  bar.desktop.At(bar.c).frame.reset();
  // A tab with no window and one whose window has gone since the last pass.
  bar.view.tabs.Add("none", WindowHandle());
  bar.view.tabs.Add("late.txt", WindowHandle(0x4242));
  bar.thumbnails.Assign(std::vector<TTabPicture>(7, {WindowHandle(0x5555), "old"}));

  // Each tab's balloon in turn: the picture it shows is taken as it comes up.
  std::vector<MemoryThumbnails::Picture> pics;
  std::uint32_t hungTicks = 0;
  for (int i = 0; i < 6; ++i) {
    bar.HoverScreen(HintBar::Tab(i));
    const std::uint32_t before = bar.desktop.TickCount();
    bar.ShowHint();
    if (i == 3) hungTicks = bar.desktop.TickCount() - before;
    ASSERT_EQ(bar.thumbnails.Count(), 5) << "tabs with a window, the zero handle skipped";
    if (i < 5) pics.push_back(bar.thumbnails.pictures[i]);
  }

  EXPECT_EQ(pics[0].window, bar.c);
  EXPECT_EQ(pics[0].frame, (TRect{0, 0, 500, 900})) << "window rectangle without a compositor";
  EXPECT_EQ(pics[0].source, Source::Printed);
  EXPECT_EQ(pics[1].window, bar.b);
  EXPECT_EQ(pics[1].frame, (TRect{10, 20, 1210, 820})) << "the compositor's frame when known";
  EXPECT_EQ(pics[2].window, bar.a);
  EXPECT_EQ(pics[3].source, Source::Placeholder) << "a hung window is not asked to paint";
  EXPECT_EQ(pics[3].label, "hung.txt");
  // Picture 4 is the balloon's of tab 4, which has no window: the next one's, gone.
  EXPECT_EQ(pics[4].window, WindowHandle()) << "a gone window gets a blank picture";
  EXPECT_EQ(pics[4].label, "");
  EXPECT_EQ(bar.thumbnails.captured, (std::vector<WindowHandle>{bar.c, bar.b, bar.a}));
  // The hung window cost one bounded no-op, nothing more.
  EXPECT_LE(hungTicks, kCaptureAnswerTimeoutMs);
  EXPECT_EQ(bar.desktop.SentTo(hung, kWM_NULL).size(), 1u);
}

TEST(TabHints, PicturesComeOnlyFromTheHintEventOverATabStrip) {
  HintBar bar;
  bar.thumbnails.Assign({{WindowHandle(), "kept"}});
  bar.form.FormMouseMove({}, {20, 35});
  bar.HoverScreen({110, 210});  // the title strip
  ASSERT_EQ(bar.thumbnails.Count(), 1) << "no capture away from the strip";
  EXPECT_EQ(bar.thumbnails.pictures[0].label, "kept");

  bar.HoverScreen({550, 235});  // the strip's empty space
  EXPECT_EQ(bar.view.tabs.Hint(), "");
  EXPECT_EQ(bar.thumbnails.Count(), 3) << "any point of a tab strip refreshes the pictures";
  bar.HoverScreen(HintBar::Tab(1));
  EXPECT_TRUE(bar.thumbnails.captured.empty()) << "the hint event itself captures nothing";

  bar.desktop.DestroyWindow(bar.a);
  bar.desktop.DestroyWindow(bar.b);
  bar.desktop.DestroyWindow(bar.c);
  bar.Tick();
  bar.HoverScreen(HintBar::Tab(0));
  EXPECT_EQ(bar.view.tabs.Hint(), "");
  EXPECT_EQ(bar.thumbnails.Count(), 0) << "no tabs, no pictures";
}

TEST(TabHints, ReshowTimeOutFollowsTheTitleOnTabStripsOnly) {
  HintBar bar;
  struct Case {
    bool tabStrip;
    std::string shortHint;
    std::uint32_t before, after;
  };
  const Case cases[] = {
      {true, "C:\\docs\\a.txt", 2500, 500},   {true, "", 2500, 0}, {true, "", 0, 0},
      {false, "C:\\docs\\a.txt", 2500, 2500}, {false, "", 0, 0},
  };
  for (const Case& c : cases) {
    std::string hint = c.shortHint;
    bool canShow = true;
    THintInfo info{c.tabStrip, c.before};
    bar.form.ApplicationEvents1ShowHint(hint, canShow, info);
    EXPECT_EQ(info.ReshowTimeout, c.after) << c.tabStrip << " '" << c.shortHint << "'";
    EXPECT_EQ(hint, c.shortHint);
    EXPECT_TRUE(canShow);
  }
}

TEST(TabHints, BalloonGoesBesideThePointerAndStaysInTheWorkArea) {
  const TRect wa{0, 0, 1280, 770};
  const TPoint size{312, 250};
  struct Case {
    const char* what;
    TPoint pointer;
    TRect area;
    TPoint at;
  };
  const Case cases[] = {
      {"room below and right", {100, 100}, wa, {104, 120}},
      {"near the bottom: above", {100, 700}, wa, {104, 700 - 4 - 250}},
      {"near the right edge: moved left", {1200, 100}, wa, {1280 - 312, 120}},
      {"bottom-right corner", {1279, 769}, wa, {1280 - 312, 769 - 4 - 250}},
      {"monitor left of the primary", {-1900, 5}, {-1920, 0, 0, 1040}, {-1896, 25}},
      {"work area lower than the balloon: top edge", {100, 100}, {0, 0, 1280, 200}, {104, 0}},
      {"fits exactly above the bottom: below", {100, 500}, wa, {104, 520}},
      {"one pixel more: above", {100, 501}, wa, {104, 501 - 4 - 250}},
      {"work area narrower than the balloon: left edge", {100, 100}, {50, 0, 300, 770}, {50, 120}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BalloonPlace(c.pointer, size, c.area), c.at) << c.what;
  }
}

}  // namespace
}  // namespace rilo::test
