// The main window's frame: creation, moving by the title strip, the resize band, the height
// that is remembered.
#include <gtest/gtest.h>

#include "common/EditorContract.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

// Creation alone sets all of these, with no other call on the fixture. All three file names are
// built from the executable's folder, and the caption reappears inside the close action's hint.
// The size limits and a timer that is already running are also set.
TEST(MainFrame, CreationDerivesPathsCaptionsAndLimits) {
  BarFixture bar;
  EXPECT_EQ(bar.form.IniFileName(), "C:\\Tools\\RiloTab\\RiloTab.ini");
  EXPECT_EQ(bar.form.BookmarkFileName(), "C:\\Tools\\RiloTab\\RiloQuend.rbm");
  EXPECT_EQ(bar.form.HelpFileName(), "C:\\Tools\\RiloTab\\Help.rla");
  EXPECT_EQ(bar.view.topCaption, "リロタブ(仮)");
  EXPECT_EQ(bar.view.minWidth, 92);
  EXPECT_EQ(bar.view.minHeight, 30);
  EXPECT_TRUE(bar.view.tabClientAligned);
  EXPECT_EQ(bar.form.FindAction("CloseAction")->Hint, "リロタブ(仮) の終了");
  EXPECT_EQ(bar.form.FindAction("CommandNewRiloAction")->Caption,
            "コマンドラインを指定して新規..\tShift+Click");
  // Interval is compared as an unsigned value, so the expected 1000 carries the u suffix.
  EXPECT_EQ(bar.view.timer.Interval(), 1000u);
  EXPECT_TRUE(bar.view.timer.Enabled());
}

// Checks the counts in the static layout tables, then checks that every name they hold resolves to
// a real entry.
TEST(MainFrame, LayoutTableHoldsEveryControlActionAndMenu) {
  const TFormDef& layout = MainFormDef();
  const auto& actions = MainFormActions();
  EXPECT_EQ(layout.ClientWidth, 497);
  EXPECT_EQ(layout.ClientHeight, 96);
  ASSERT_EQ(layout.Controls.size(), 8u);
  ASSERT_EQ(actions.size(), 14u);
  // Every action a control or menu names exists, and so does every menu a control names.
  auto hasAction = [&](const std::string& name) {
    for (const auto& a : actions)
      if (a.Name == name) return true;
    return false;
  };
  // An empty Action, PopupMenu or Parent name counts as none and is not checked. Each failure is
  // streamed with the control's name, so the report shows which entry points nowhere.
  for (const auto& c : layout.Controls) {
    if (!c.Action.empty()) EXPECT_TRUE(hasAction(c.Action)) << c.Name;
    if (!c.PopupMenu.empty()) EXPECT_NE(layout.FindMenu(c.PopupMenu), nullptr) << c.Name;
    if (!c.Parent.empty()) EXPECT_NE(layout.Find(c.Parent), nullptr) << c.Name;
  }
  // Menu items are checked for their actions only. A failure names the menu, not the item.
  for (const auto& m : layout.Menus)
    for (const auto& i : m.Items)
      if (!i.Action.empty()) EXPECT_TRUE(hasAction(i.Action)) << m.Name;
  // Shortcut values as stored: Ctrl+O, Ctrl+N, Ctrl+B.
  BarFixture bar;
  // Each value is the VCL Ctrl flag 16384 plus the letter's character code, for example 16384 + 79
  // ('O') = 16463.
  EXPECT_EQ(bar.form.FindAction("SetOptionsAction")->ShortCut, 16463);
  EXPECT_EQ(bar.form.FindAction("NewRiloAction")->ShortCut, 16462);
  EXPECT_EQ(bar.form.FindAction("BookMarksAction")->ShortCut, 16450);
}

TEST(MainFrame, TitleStripMovesTheWindowOnAPlainLeftPressOnly) {
  struct Case {
    const char* name;
    TMouseButton button;
    TShiftState shift;
    bool moves;
  } cases[] = {
      {"left", TMouseButton::mbLeft, {.Left = true}, true},
      {"left with ctrl", TMouseButton::mbLeft, {.Ctrl = true, .Left = true}, false},
      {"left with shift", TMouseButton::mbLeft, {.Shift = true, .Left = true}, false},
      {"left with alt", TMouseButton::mbLeft, {.Alt = true, .Left = true}, false},
      {"left and right", TMouseButton::mbLeft, {.Left = true, .Right = true}, false},
      {"double click", TMouseButton::mbLeft, {.Left = true, .Double = true}, false},
      {"right", TMouseButton::mbRight, {.Right = true}, false},
  };
  // A new fixture for each case, so a move recorded by one case cannot show up in the next.
  for (const auto& c : cases) {
    BarFixture bar;
    bar.form.TopPanelMouseDown(c.button, c.shift, {40, 12});
    // ASSERT means captionMoves[0] is read only when exactly one move was recorded. A mismatch
    // ends the whole test, so the remaining cases are not run.
    ASSERT_EQ(bar.view.captionMoves.size(), c.moves ? 1u : 0u) << c.name;
    // The recorded move carries the press point unchanged.
    if (c.moves) EXPECT_EQ(bar.view.captionMoves[0], (TPoint{40, 12}));
  }
}

// Worked against this rectangle: the left band runs to x = 106 (100 + 6), and 107 is already
// client. The right band starts at 594 (600 - 6), and 593 is client. The top and bottom follow the
// same pattern. A corner code comes back only where two bands overlap, as at (106, 206).
TEST(MainFrame, ResizeBandIsSevenPixelsAtEachEdge) {
  const TRect b{100, 200, 600, 300};  // 500 x 100
  // NCHitTestBand receives this as the result the default handling produced, and returns it
  // unchanged for points outside the band.
  constexpr int kDefault = 1;         // HTCLIENT
  struct Case {
    TPoint p;
    int result;
  } cases[] = {
      {{106, 206}, kHTTOPLEFT},    {{107, 207}, kDefault},       {{594, 206}, kHTTOPRIGHT},
      {{106, 294}, kHTBOTTOMLEFT}, {{594, 294}, kHTBOTTOMRIGHT}, {{300, 200}, kHTTOP},
      {{300, 206}, kHTTOP},        {{300, 207}, kDefault},       {{100, 250}, kHTLEFT},
      {{106, 250}, kHTLEFT},       {{107, 250}, kDefault},       {{300, 294}, kHTBOTTOM},
      {{300, 293}, kDefault},      {{594, 250}, kHTRIGHT},       {{593, 250}, kDefault},
      {{300, 250}, kDefault},
  };
  for (const auto& c : cases) {
    // The point is printed with each failure, because the cases have no names.
    EXPECT_EQ(NCHitTestBand(kDefault, c.p, b), c.result) << c.p.X << "," << c.p.Y;
  }
}

// The base height starts at the designed client height of 96. SetBounds alone does not update it;
// FormResize must follow, as the window's resize handler would. A height of 31 is kept. A height
// of 30, the minimum set at creation, leaves the earlier 150 in place.
TEST(MainFrame, BaseHeightKeepsTheLastHeightAboveTheMinimum) {
  BarFixture bar;
  EXPECT_EQ(bar.form.BaseHeight(), 96);
  bar.view.SetBounds(0, 0, 497, 31);  // one pixel above the minimum
  bar.form.FormResize();
  EXPECT_EQ(bar.form.BaseHeight(), 31);
  bar.view.SetBounds(0, 0, 497, 150);
  bar.form.FormResize();
  bar.view.SetBounds(0, 0, 497, 30);  // collapsed to the title strip
  bar.form.FormResize();
  EXPECT_EQ(bar.form.BaseHeight(), 150);
}

TEST(MainFrame, DoubleClickOnTitleReportsMultiLine) {
  BarFixture bar;
  // Each double click beeps and shows the tab control's MultiLine flag as "True" or "False". The
  // fixture starts multi-line.
  bar.form.TopPanelDblClick();
  EXPECT_EQ(bar.dialogs.beeps, 1);
  ASSERT_EQ(bar.dialogs.messages.size(), 1u);
  EXPECT_EQ(bar.dialogs.messages[0], "True");
  bar.view.tabs.SetMultiLine(false);
  bar.form.TopPanelDblClick();
  EXPECT_EQ(bar.dialogs.messages.back(), "False");
}

TEST(MainFrame, CloseButtonClosesTheWindow) {
  BarFixture bar;
  // Goes through Execute on the action rather than calling a handler, so the action's binding is
  // what gets tested.
  bar.form.Execute(*bar.form.FindAction("CloseAction"));
  EXPECT_TRUE(bar.view.closed);
}

}  // namespace
}  // namespace rilo::test

namespace rilo::test {
namespace {

TEST(MainFrame, BookmarksComeFromTheFileBesideTheExecutable) {
  BarFixture bar;
  // As the editor writes it on a Japanese system: the ANSI code page, no mark.
  bar.files.Put("C:\\Tools\\RiloTab\\RiloQuend.rbm",
                bar.ansi.FromUtf8("\t<Version>1\r\n\t<Tree>\r\nメモ\t\r\n\t</Tree>\r\n"
                                  "\t<Path>C:\\memo.txt\r\n"));
  bar.form.LoadBookmarks();
  EXPECT_EQ(bar.form.BookmarkTree(), (std::vector<std::string>{"メモ"}));
  EXPECT_EQ(bar.form.BookmarkPaths(), (std::vector<std::string>{"C:\\memo.txt"}));
  // Once the file is gone, a second load leaves the tree empty rather than keeping the earlier
  // entries.
  bar.files.Remove("C:\\Tools\\RiloTab\\RiloQuend.rbm");
  bar.form.LoadBookmarks();
  EXPECT_TRUE(bar.form.BookmarkTree().empty());
}

}  // namespace
}  // namespace rilo::test
