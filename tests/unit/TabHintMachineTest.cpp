// The balloon's rest, reshow and hide over the bar's tab strip, with the main form's hint
// handlers behind it: what each pointer step shows and which windows it captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/TabHints.h"
#include "support/BarFixture.h"
#include "ui/TabHintMachine.h"

namespace rilo::test {
namespace {

using TTimer = ITabHintHost::TTimer;

// Timers that run only when a test says so, and the balloon as the last thing shown.
struct ManualHost : ITabHintHost {
  void StartTimer(TTimer t, std::uint32_t ms) override {
    if (t == TTimer::Rest) rest = ms;
    if (t == TTimer::Reshow) reshow = ms;
  }
  void StopTimer(TTimer t) override { (t == TTimer::Rest ? rest : reshow) = 0; }
  std::string StripHint() override { return strip->Hint(); }
  void ShowBalloon(const THintParts& parts) override { balloon = parts; }
  void HideBalloon() override { balloon.reset(); }
  std::set<TTimer> Running() const {
    std::set<TTimer> out;
    if (rest) out.insert(TTimer::Rest);
    if (reshow) out.insert(TTimer::Reshow);
    return out;
  }

  MemoryTabStrip* strip = nullptr;
  std::uint32_t rest = 0, reshow = 0;  // ms of a running timer, 0: stopped
  std::optional<THintParts> balloon;
};

// Editors of 1200 x 800 named doc0.txt ... (the last added is tab 0); the strip's client area
// starts at (100, 230) on the screen and holds every tab.
struct BalloonBar : BarFixture {
  explicit BalloonBar(int editors) {
    for (int i = 0; i < editors; ++i) {
      windows.insert(
          windows.begin(),
          desktop.AddEditor("C:\\docs\\doc" + std::to_string(i) + ".txt", {}, {0, 0, 1200, 800}));
    }
    Tick();
    view.tabs.origin = {100, 230};
    pointer.tabStrips = {{100, 230, 100 + 100 * MemoryTabStrip::kTabWidth, 250}};
    host.strip = &view.tabs;
  }
  // The pointer over tab i (-1: the strip's space beyond the last tab), as the strip reports it.
  void Over(int i) {
    const int x = i >= 0 ? i * MemoryTabStrip::kTabWidth + 10 : view.tabs.Count() * 100 + 30;
    pointer.cursor = {100 + x, 235};
    machine.PointerOver(view.tabs.IndexOfTabAt(view.tabs.ScreenToClient(pointer.cursor)));
  }
  void Leave() {
    pointer.cursor = {100, 100};
    machine.PointerLeft();
  }
  // A timer that runs now; false when it was not running.
  bool Elapse(TTimer t) {
    if (!host.Running().count(t)) return false;
    machine.Elapsed(t);
    return true;
  }

  std::vector<WindowHandle> windows;  // in tab order
  ManualHost host;
  TTabHintMachine machine{host,
                          {[this] { form.ApplicationEvents1Hint(); },
                           [this](std::string& hint, bool& canShow, std::uint32_t& reshow) {
                             THintInfo info{true, reshow};
                             form.ApplicationEvents1ShowHint(hint, canShow, info);
                             reshow = info.ReshowTimeout;
                           }}};
};

TEST(TabHintMachine, RestReshowAndHideCaptureOnlyTheHoveredWindow) {
  BalloonBar bar(12);
  using S = std::set<TTimer>;
  const S none, rest{TTimer::Rest}, reshow{TTimer::Reshow};
  struct Step {
    const char* what;
    std::function<bool(BalloonBar&)> act;  // false: a timer it needs was not running
    int balloonTab;                        // -1: no balloon
    S timers;
    std::vector<int> captured;  // tabs whose windows the step captured
  };
  const auto over = [](int i) {
    return [i](BalloonBar& b) {
      b.Over(i);
      return true;
    };
  };
  const auto elapse = [](TTimer t) { return [t](BalloonBar& b) { return b.Elapse(t); }; };
  const Step steps[] = {
      {"onto tab 0", over(0), -1, rest, {}},
      {"across tab 1", over(1), -1, rest, {}},
      {"across tab 7", over(7), -1, rest, {}},
      {"rest ends on tab 7", elapse(TTimer::Rest), 7, reshow, {7}},
      {"reshow", elapse(TTimer::Reshow), 7, reshow, {7}},
      {"moving inside tab 7", over(7), 7, reshow, {}},
      {"press", [](BalloonBar& b) { return b.machine.Pressed(), true; }, -1, none, {}},
      {"moving inside the pressed tab", over(7), -1, none, {}},
      {"onto tab 3", over(3), -1, rest, {}},
      {"rest ends on tab 3", elapse(TTimer::Rest), 3, reshow, {3}},
      {"the strip's empty space", over(-1), -1, none, {}},
      {"back onto tab 3", over(3), -1, rest, {}},
      {"leaving before the rest ends", [](BalloonBar& b) { return b.Leave(), true; }, -1, none, {}},
      {"onto tab 11", over(11), -1, rest, {}},
      {"rest ends on tab 11", elapse(TTimer::Rest), 11, reshow, {11}},
      {"leaving the strip", [](BalloonBar& b) { return b.Leave(), true; }, -1, none, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const std::size_t before = bar.thumbnails.captured.size();
    ASSERT_TRUE(s.act(bar)) << "the timer was not running";
    std::vector<int> captured;
    for (std::size_t k = before; k < bar.thumbnails.captured.size(); ++k) {
      const WindowHandle w = bar.thumbnails.captured[k];
      captured.push_back(static_cast<int>(std::find(bar.windows.begin(), bar.windows.end(), w) -
                                          bar.windows.begin()));
    }
    EXPECT_EQ(captured, s.captured);
    EXPECT_EQ(bar.host.Running(), s.timers);
    ASSERT_EQ(bar.host.balloon.has_value(), s.balloonTab >= 0);
    EXPECT_EQ(bar.machine.Shown(), s.balloonTab >= 0);
    if (s.balloonTab < 0) continue;
    const int i = s.balloonTab;
    EXPECT_EQ(bar.host.balloon->Title, "C:\\docs\\doc" + std::to_string(11 - i) + ".txt");
    EXPECT_EQ(bar.host.balloon->Text, std::to_string(i));
    ASSERT_EQ(bar.host.balloon->ImageIndex, i);
    // The picture it shows is the one just taken, of its own window.
    const auto& picture = bar.thumbnails.pictures.at(i);
    EXPECT_EQ(picture.window, bar.windows[i]);
    EXPECT_EQ(picture.source, TThumbnailSource::Printed);
    EXPECT_EQ(picture.frame, (TRect{0, 0, 1200, 800}));
  }
  EXPECT_EQ(bar.host.rest, 0u);
}

TEST(TabHintMachine, ASweepOverFiftyTabsCapturesNothingAndTheRestOneWindow) {
  BalloonBar bar(50);
  for (int i = 0; i < 50; ++i) bar.Over(i);
  for (int i = 49; i >= 20; --i) bar.Over(i);
  EXPECT_TRUE(bar.thumbnails.captured.empty());
  EXPECT_EQ(bar.thumbnails.Count(), 50) << "one picture per tab, none of them taken";
  EXPECT_EQ(bar.host.rest, TTabHintMachine::kRestMs);
  ASSERT_TRUE(bar.Elapse(TTimer::Rest));
  EXPECT_EQ(bar.thumbnails.captured, std::vector<WindowHandle>{bar.windows[20]});
  // Every other tab keeps the placeholder it was given: nobody paid for them.
  EXPECT_EQ(bar.thumbnails.pictures[21].source, TThumbnailSource::Placeholder);
}

TEST(TabHintMachine, TheBalloonFollowsTheTabsBetweenReshows) {
  BalloonBar bar(3);
  bar.Over(2);
  ASSERT_TRUE(bar.Elapse(TTimer::Rest));
  ASSERT_EQ(bar.host.balloon->ImageIndex, 2);

  // A tab of a window gone and unknown: the balloon shows untitled, and is not shown again.
  bar.view.tabs.Add("gone.txt", WindowHandle(0x4321));
  bar.Over(3);
  ASSERT_TRUE(bar.Elapse(TTimer::Rest));
  ASSERT_TRUE(bar.host.balloon);
  EXPECT_EQ(bar.host.balloon->Title, "");
  EXPECT_EQ(bar.host.balloon->Text, "3");
  EXPECT_EQ(bar.host.Running(), std::set<TTimer>{}) << "no reshow without a title";
  EXPECT_EQ(bar.thumbnails.pictures.at(3).label, "") << "its window has gone: a blank picture";

  // The hovered tab's editor closes while its balloon is up: the reshow finds no tab there.
  bar.Over(2);
  ASSERT_TRUE(bar.Elapse(TTimer::Rest));
  bar.desktop.DestroyWindow(bar.windows[2]);
  bar.Tick();
  const std::size_t captures = bar.thumbnails.captured.size();
  ASSERT_TRUE(bar.Elapse(TTimer::Reshow));
  EXPECT_FALSE(bar.host.balloon);
  EXPECT_FALSE(bar.machine.Shown());
  EXPECT_EQ(bar.thumbnails.captured.size(), captures);
  EXPECT_FALSE(bar.Elapse(TTimer::Reshow)) << "nothing more comes";
}

TEST(TabHintMachine, AHungOrMinimisedEditorShowsItsLastPicture) {
  BalloonBar bar(2);
  bar.Over(0);
  ASSERT_TRUE(bar.Elapse(TTimer::Rest));
  const TRect before{0, 0, 1200, 800};
  ASSERT_EQ(bar.thumbnails.pictures[0].source, TThumbnailSource::Printed);
  bar.desktop.At(bar.windows[0]).rect = TRect{0, 0, 640, 480};

  bar.thumbnails.minimised.insert(bar.windows[0].Value());
  ASSERT_TRUE(bar.Elapse(TTimer::Reshow));
  EXPECT_EQ(bar.thumbnails.pictures[0].source, TThumbnailSource::Kept);
  EXPECT_EQ(bar.thumbnails.pictures[0].frame, before);
  bar.thumbnails.minimised.clear();

  bar.desktop.At(bar.windows[0]).behaviour.hung = true;
  const std::uint32_t t = bar.desktop.TickCount();
  ASSERT_TRUE(bar.Elapse(TTimer::Reshow));
  EXPECT_EQ(bar.thumbnails.pictures[0].source, TThumbnailSource::Kept);
  EXPECT_EQ(bar.thumbnails.pictures[0].frame, before) << "not asked to paint";
  EXPECT_LE(bar.desktop.TickCount() - t, kCaptureAnswerTimeoutMs);

  // Never a picture while it was shown: the placeholder with its caption.
  bar.thumbnails.minimised.insert(bar.windows[1].Value());
  bar.Over(1);
  ASSERT_TRUE(bar.Elapse(TTimer::Rest));
  EXPECT_EQ(bar.thumbnails.pictures[1].source, TThumbnailSource::Placeholder);
  EXPECT_EQ(bar.thumbnails.pictures[1].label, "doc0.txt");
}

}  // namespace
}  // namespace rilo::test
