// The layout function: where align, anchors, nesting and minimum sizes put each control when a
// form is shown at a size other than the one it was drawn at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Layout.h"

namespace rilo {
namespace {

TFormDef Form(int w, int h, std::vector<TControlDef> controls) {
  TFormDef f;
  f.Name = "F";
  f.ClientWidth = w;
  f.ClientHeight = h;
  f.Controls = std::move(controls);
  return f;
}

::testing::AssertionResult At(const TLayoutResult& r, const std::string& name, TRect want) {
  auto it = r.find(name);
  if (it == r.end()) return ::testing::AssertionFailure() << name << " was not laid out";
  const TRect got = it->second;
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << name << " at (" << got.Left << "," << got.Top << ")-(" << got.Right << "," << got.Bottom
         << "), want (" << want.Left << "," << want.Top << ")-(" << want.Right << "," << want.Bottom
         << ")";
}

// Drawn at 200 x 100, shown at 300 x 160:
//   +------ Top (h 20) ------+
//   | Left |  Client  |Right |
//   +----- Bottom (h 10) ----+
// Tops and bottoms take the full width first, then lefts and rights, then the client the rest.
TEST(Layout, AlignedControlsShareTheClientAreaInAlignOrder) {
  const TFormDef f = Form(200, 100,
                          {
                              Panel("Client").Aligned(TAlign::alClient),
                              Panel("Left").At(0, 0, 30, 0).Aligned(TAlign::alLeft),
                              Panel("Bottom").At(0, 0, 0, 10).Aligned(TAlign::alBottom),
                              Panel("Top").At(0, 0, 0, 20).Aligned(TAlign::alTop),
                              Panel("Right").At(0, 0, 40, 0).Aligned(TAlign::alRight),
                              Panel("Top2").At(0, 0, 0, 5).Aligned(TAlign::alTop),
                          });
  const TLayoutResult r = LayoutForm(f, 300, 160);
  EXPECT_TRUE(At(r, "Top", {0, 0, 300, 20}));
  EXPECT_TRUE(At(r, "Top2", {0, 20, 300, 25})) << "a second top goes below the first";
  EXPECT_TRUE(At(r, "Bottom", {0, 150, 300, 160}));
  EXPECT_TRUE(At(r, "Left", {0, 25, 30, 150}));
  EXPECT_TRUE(At(r, "Right", {260, 25, 300, 150}));
  EXPECT_TRUE(At(r, "Client", {30, 25, 260, 150}));
}

// Unaligned controls drawn at 200 x 100 and shown 50 wider and 20 taller.
TEST(Layout, AnchorsKeepEdgesWhereTheyWereDrawn) {
  struct Case {
    const char* name;
    std::uint8_t anchors;
    TRect want;
  } cases[] = {
      {"left top stays", akLeft | akTop, {10, 10, 40, 30}},
      {"right follows the right edge", akRight | akTop, {60, 10, 90, 30}},
      {"left and right stretch", akLeft | akRight | akTop, {10, 10, 90, 30}},
      {"bottom follows the bottom edge", akLeft | akBottom, {10, 30, 40, 50}},
      {"all four stretch both ways", akLeft | akTop | akRight | akBottom, {10, 10, 90, 50}},
      {"none keeps its place", 0, {10, 10, 40, 30}},
  };
  for (const auto& c : cases) {
    const TFormDef f = Form(200, 100, {Button("B", "").At(10, 10, 30, 20).Anchored(c.anchors)});
    EXPECT_TRUE(At(LayoutForm(f, 250, 120), "B", c.want)) << c.name;
  }
}

// A title strip aligned to the top holds a button anchored right; the strip's own designed
// width is the one the button was drawn against.
//   +--------------- Strip ---------[X]+
TEST(Layout, NestedParentsUseTheirOwnDesignedSize) {
  const TFormDef f =
      Form(497, 96,
           {
               Panel("Strip").At(0, 0, 497, 25).Aligned(TAlign::alTop),
               SpeedButton("Close").In("Strip").At(471, 1, 23, 22).Anchored(akTop | akRight),
               SpeedButton("New").In("Strip").At(2, 1, 23, 22),
               Panel("Body").At(0, 25, 497, 71).Aligned(TAlign::alClient),
               Panel("Inner")
                   .In("Body")
                   .At(10, 10, 477, 51)
                   .Anchored(akLeft | akTop | akRight | akBottom),
           });
  const TLayoutResult r = LayoutForm(f, 600, 120);
  EXPECT_TRUE(At(r, "Strip", {0, 0, 600, 25}));
  EXPECT_TRUE(At(r, "Close", {574, 1, 597, 23})) << "3 pixels from the right edge";
  EXPECT_TRUE(At(r, "New", {2, 1, 25, 23}));
  EXPECT_TRUE(At(r, "Body", {0, 25, 600, 120}));
  EXPECT_TRUE(At(r, "Inner", {10, 10, 590, 85})) << "relative to Body, 10 pixels inside";
}

TEST(Layout, PagesFillTheirPageControlLessItsTabsAndChildrenFollowThePage) {
  TLayoutMetrics m;
  m.PageInsetLeft = 4, m.PageInsetTop = 24, m.PageInsetRight = 4, m.PageInsetBottom = 4;
  const TFormDef f =
      Form(300, 200,
           {
               PageControl("Pages").At(0, 0, 300, 200).Aligned(TAlign::alClient),
               TabSheet("One", "1").In("Pages"),
               Edit("Wide").In("One").At(8, 8, 276, 21).Anchored(akLeft | akTop | akRight),
               TabSheet("Two", "2").In("Pages"),
           });
  const TLayoutResult r = LayoutForm(f, 400, 250, m);
  EXPECT_TRUE(At(r, "One", {4, 24, 396, 246}));
  EXPECT_TRUE(At(r, "Two", {4, 24, 396, 246}));
  // The page was 292 wide when drawn and is 392 now: the edit keeps 8 pixels on each side.
  EXPECT_TRUE(At(r, "Wide", {8, 8, 384, 29}));
}

// Each of the four page insets counts on its own side.
TEST(Layout, PagesTakeEachInsetOnItsOwnSide) {
  TLayoutMetrics m;
  m.PageInsetLeft = 2, m.PageInsetTop = 20, m.PageInsetRight = 6, m.PageInsetBottom = 3;
  const TFormDef f = Form(300, 200,
                          {
                              PageControl("Pages").At(0, 0, 300, 200).Aligned(TAlign::alClient),
                              TabSheet("One", "1").In("Pages"),
                          });
  EXPECT_TRUE(At(LayoutForm(f, 400, 250, m), "One", {2, 20, 394, 247}));
}

TEST(Layout, MinimumSizesHoldAndNothingGetsANegativeSize) {
  const TFormDef f = Form(200, 100,
                          {
                              Panel("Top").At(0, 0, 0, 30).Aligned(TAlign::alTop),
                              Memo("Memo")
                                  .At(10, 40, 180, 50)
                                  .AtLeast(60, 20)
                                  .Anchored(akLeft | akTop | akRight | akBottom),
                              Panel("Client").Aligned(TAlign::alClient),
                              ImageList("Pictures"),
                          });
  const TLayoutResult r = LayoutForm(f, 40, 20);
  EXPECT_TRUE(At(r, "Top", {0, 0, 40, 20})) << "cut at the client's bottom";
  EXPECT_TRUE(At(r, "Memo", {10, 40, 70, 60})) << "shrunk to its minimum";
  EXPECT_TRUE(At(r, "Client", {0, 20, 40, 20})) << "empty, never negative";
  EXPECT_EQ(r.count("Pictures"), 0u) << "no window, no place";
}

}  // namespace
}  // namespace rilo
