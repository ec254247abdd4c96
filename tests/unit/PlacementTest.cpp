// Docking beside the foreground editor, the display-scale test and the stay-on-top switches.
#include <gtest/gtest.h>

#include "support/BarFixture.h"

namespace rilo::test {
namespace {

TEST(Placement, TableOfCodes) {
  // Editor rectangle R = (100, 200)-(900, 800); bar 400 x 60; margin 10.
  //
  //   1 ┌bar┐        ┌bar┐ 2        outside-top: the bar's bottom on R.Top
  //     └───┘────────└───┘
  //    -1 ┌bar┐    ┌bar┐ -2        inside-top: the bar's top on R.Top
  //       │              │
  //    -3 └bar┘    └bar┘ -4        inside-bottom: 10 above R.Bottom
  //     3 ┌bar┐────┌bar┐ 4         outside-bottom: 10 above R.Bottom, overlapping
  const TRect r{100, 200, 900, 800};
  struct Case {
    int code;
    std::optional<TPoint> at;
  } cases[] = {
      {-1, TPoint{110, 200}}, {-2, TPoint{490, 200}}, {-3, TPoint{110, 730}},
      {-4, TPoint{490, 730}}, {1, TPoint{110, 140}},  {2, TPoint{490, 140}},
      {3, TPoint{110, 790}},  {4, TPoint{490, 790}},  {0, std::nullopt},
      {5, std::nullopt},      {-5, std::nullopt},     {127, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PlacementFor(c.code, r, 400, 60, 10), c.at) << c.code;
  EXPECT_EQ(PlacementFor(-1, r, 400, 60, -20), (TPoint{80, 200})) << "negative margin";
  EXPECT_EQ(PlacementFor(3, r, 400, 60, 0), (TPoint{110 - 10, 800})) << "hangs below";
}

TEST(Placement, ExtremeMarginsAreComputedWideAndClampedToWindowCoordinates) {
  // A hand-edited margin may be anything; window positions are 16-bit on the window system.
  const TRect r{300, 200, 1100, 800};
  constexpr int kMax = INT32_MAX, kMin = INT32_MIN;
  struct Case {
    int code, margin;
    TPoint at;
  } cases[] = {
      {-1, kMax, {32767, 200}},    {-2, kMax, {-32768, 200}},   {-3, kMin, {-32768, 32767}},
      {-4, kMin, {32767, 32767}},  {3, kMax, {32767, -32768}},  {4, kMax, {-32768, -32768}},
      {-1, 100000, {32767, 200}},  {-1, 32467, {32767, 200}},   {-1, 32468, {32767, 200}},
      {-1, -33068, {-32768, 200}}, {-1, -33069, {-32768, 200}}, {2, 0, {1100 - 400, 200 - 60}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlacementFor(c.code, r, 400, 60, c.margin), c.at) << c.code << " " << c.margin;
  }
  // A window rectangle far out gives a clamped position too.
  EXPECT_EQ(PlacementFor(4, {kMin, kMin, kMax, kMax}, 400, 60, 0), (TPoint{32767, 32767}));
}

TEST(Placement, PositionListIndexAndCodeMapBothWays) {
  const int codes[] = {-1, -2, -3, -4, 0, 1, 2, 3, 4};
  for (int index = 0; index < 9; ++index) {
    EXPECT_EQ(PositionIndexToCode(index), codes[index]);
    EXPECT_EQ(PositionCodeToIndex(codes[index]), index);
  }
}

TEST(Placement, DisplayScaleFromTheFrameWidth) {
  const std::pair<int, int> cases[] = {{500, 125}, {499, 125}, {501, 125}, {482, 125},  {400, 100},
                                       {401, 100}, {386, 100}, {450, -1},  {1000, 250}, {600, 150}};
  for (const auto& [frame, scale] : cases) EXPECT_EQ(DisplayScaleFor(400, frame), scale) << frame;
  // Halves round to even: 1.25 * 402 = 502.5 gives 502, so 503 still fits and 504 does not
  // (nor does any other step).
  EXPECT_EQ(DisplayScaleFor(402, 503), 125);
  EXPECT_EQ(DisplayScaleFor(402, 504), -1);
}

struct Docked : BarFixture {
  Docked() {
    editor = desktop.AddEditor("C:\\a.txt", {}, {100, 200, 900, 800});
    desktop.At(editor).frame = TRect{107, 200, 893, 793};  // without invisible borders
    desktop.SetForeground(editor);
  }
  WindowHandle editor;
};

TEST(Placement, DocksAtTheFrameOfTheForegroundEditor) {
  Docked bar;
  bar.form.SetPlacement(-1, 10);
  bar.Tick();
  EXPECT_EQ(bar.view.Bounds(), (TRect{117, 200, 117 + 497, 200 + 96}));

  // Scaled display: the window rectangle is used instead.
  bar.desktop.At(bar.view.Handle()).frame = TRect{0, 0, 621, 120};  // 1.25 x 497
  bar.Tick();
  EXPECT_EQ(bar.view.Bounds().Left, 110);
}

TEST(Placement, FixedPositionMinimisedEditorAndOtherProgramsLeaveTheBarAlone) {
  Docked bar;
  bar.view.SetBounds(30, 40, 497, 96);
  bar.Tick();  // code 0
  EXPECT_EQ(bar.view.Bounds().Left, 30);

  bar.form.SetPlacement(-1, 0);
  bar.desktop.SetIconic(bar.desktop.GetOwner(bar.editor), true);
  bar.Tick();
  EXPECT_EQ(bar.view.Bounds().Left, 30) << "never beside a minimised window";

  bar.desktop.SetIconic(bar.desktop.GetOwner(bar.editor), false);
  bar.desktop.SetForeground(bar.desktop.AddWindow("Notepad"));
  bar.Tick();
  EXPECT_EQ(bar.view.Bounds().Left, 30);
  bar.desktop.SetForeground(bar.editor);
  bar.Tick();
  EXPECT_EQ(bar.view.Bounds().Left, 107);
}

TEST(Placement, TheBarIsMovedOnlyWhenItsPlaceChanges) {
  // Margin 10 is reachable; 100000 puts the bar where the window system clamps it, and the
  // next passes must see it is there already.
  for (int margin : {10, 100000}) {
    SCOPED_TRACE(margin);
    Docked bar;
    bar.form.SetPlacement(-1, margin);
    const int before = bar.view.moves;
    for (int i = 0; i < 3; ++i) bar.Tick();
    EXPECT_EQ(bar.view.moves - before, 1);
    EXPECT_EQ(bar.view.Bounds().Left, margin == 10 ? 117 : 32767);
    bar.desktop.At(bar.editor).frame = TRect{207, 300, 993, 893};
    bar.Tick();
    bar.Tick();
    EXPECT_EQ(bar.view.moves - before, 2) << "the editor moved";
    EXPECT_EQ(bar.view.Bounds().Top, 300);
  }
}

TEST(StayOnTop, OneZOrderCallPerChange) {
  BarFixture bar;
  bar.form.SetStayOnTop(true);
  bar.form.SetStayOnTop(true);
  bar.form.SetStayOnTop(false);
  bar.form.SetStayOnTop(false);
  EXPECT_EQ(bar.view.zorderCalls, (std::vector<bool>{true, false}));
}

TEST(StayOnTop, ActionsSwitchByTheirCheckedState) {
  BarFixture bar;
  TAction& always = *bar.form.FindAction("TopMostAction");
  TAction& rilo = *bar.form.FindAction("RiloTopMostAction");
  bar.form.Execute(always);
  EXPECT_TRUE(always.Checked);
  EXPECT_TRUE(bar.form.StayOnTop());
  bar.form.Execute(rilo);
  bar.form.Execute(rilo);  // unchecking it turns stay-on-top off although "always" is checked
  EXPECT_FALSE(rilo.Checked);
  EXPECT_FALSE(bar.form.StayOnTop());
}

TEST(StayOnTop, OnlyTheEditorOnlyModeFollowsTheForegroundWindow) {
  // "常に手前に表示" alone: no pass changes the z-order band, whatever is in front.
  Docked bar;
  bar.form.Execute(*bar.form.FindAction("TopMostAction"));
  ASSERT_TRUE(bar.form.StayOnTop());
  bar.desktop.SetForeground(bar.desktop.AddWindow("Notepad"));
  bar.Tick();
  bar.desktop.SetForeground(bar.editor);
  bar.Tick();
  EXPECT_TRUE(bar.form.StayOnTop());
  EXPECT_EQ(bar.view.zorderCalls, (std::vector<bool>{true}));
}

TEST(StayOnTop, EditorOnlyModeFollowsTheForegroundWindow) {
  Docked bar;
  bar.form.Execute(*bar.form.FindAction("RiloTopMostAction"));
  bar.Tick();
  EXPECT_TRUE(bar.form.StayOnTop());
  bar.desktop.SetForeground(bar.desktop.AddWindow("Notepad"));
  bar.Tick();
  EXPECT_FALSE(bar.form.StayOnTop());
  bar.desktop.SetForeground(bar.view.Handle());
  bar.Tick();
  EXPECT_TRUE(bar.form.StayOnTop()) << "the bar itself in front keeps it on top";
  bar.Tick();
  EXPECT_EQ(bar.view.zorderCalls, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace rilo::test
