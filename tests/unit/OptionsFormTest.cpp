// The options dialog on plain objects: what it shows when it opens, what OK gives back to the
// main window and what Cancel leaves alone, and the live preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "settings/OptionsFormUnit.h"
#include "support/BarFixture.h"
#include "unit/PeImageBuilder.h"

namespace rilo {
namespace {

using test::BarFixture;
using test::PeImage;
using test::StringTable;
using test::VersionResource;

// The settings file beside the executable. The out-of-range and Shift tests read it or expect it
// opened.
constexpr char kIni[] = "C:\\Tools\\RiloTab\\RiloTab.ini";

// Each test gets a new BarFixture, so settings and recorded calls never carry over between tests.
class OptionsFormTest : public ::testing::Test {
 protected:
  OptionsFormTest() {
    bar.files.Put(
        test::kExePath,
        PeImage(VersionResource(
            {StringTable(u"041103A4", {{u"ProductVersion", u"1.4"}, {u"FileVersion", u"1.4.1.0"}})},
            {{0x0411, 932}})));
  }

  // Runs the options command with the user's part played by script, which clicks OK or Cancel
  // itself (or returns a result).
  void Open(std::function<TModalResult(MemoryForm&)> script) {
    // The script must be stored before Execute, because the modal dialog is shown and driven
    // inside that call. modalForms.shown records each form shown.
    bar.view.modalForms.script = std::move(script);
    bar.form.Execute(*bar.form.FindAction("SetOptionsAction"));
  }
  // Counts dialogs shown across every Open in the current test.
  int Opened() const { return static_cast<int>(bar.view.modalForms.shown.size()); }
  TAction& Options() { return *bar.form.FindAction("SetOptionsAction"); }

  BarFixture bar;
};

// Returns mrNone so the dialog closes through the click on its OK button, not through the script's
// return value.
TModalResult ClickOk(MemoryForm& f) {
  f.Click("BitBtn1");
  return TModalResult::mrNone;
}

TModalResult ClickCancel(MemoryForm& f) {
  f.Click("BitBtn2");
  return TModalResult::mrNone;
}

// Returns the first list item with this colour, skipping the "other" entry, which is marked by
// kOtherColorData and may carry a colour too. Returns -1 when no item matches.
int ColorIndex(MemoryForm& f, TColor color) {
  const auto items = f.ListItems("TitleBarColorComboBox");
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].Color == color && items[i].Data != kOtherColorData) return static_cast<int>(i);
  }
  return -1;
}

// A window whose settings all differ from the designed ones.
void Customise(BarFixture& bar) {
  // Position code -4 shows as list index 3, and the margin is -30.
  bar.form.SetPlacement(-4, -30);
  bar.form.FindAction("TopMostAction")->Checked = true;
  // Checked is set before the handler runs, so the window goes on top. This produces the single
  // true in zorderCalls that the Cancel test expects.
  bar.form.TopMostActionExecute(*bar.form.FindAction("TopMostAction"));
  bar.view.SetTopPanelColor(0x0000FF);
  bar.form.SetDoubleSuicide(true);
  bar.form.SetTakeWithAllRilo(true);
  TFontDesc font;
  font.Name = "ＭＳ ゴシック";
  font.Size = 12;
  font.Style = fsBold | fsItalic;
  font.Color = 0x008000;
  bar.view.tabs.SetFont(font);
  bar.view.tabs.SetTabWidth(60);
  bar.view.tabs.SetMultiLine(false);
}

TEST_F(OptionsFormTest, OpensWithEverySettingOfTheWindowCopiedIn) {
  Customise(bar);
  std::vector<std::string> failures;
  // The checks run inside the script while the dialog is open. Failed rows are collected by name,
  // so one run reports every mismatch. mrCancel then closes without writing anything back.
  Open([&](MemoryForm& f) {
    const struct {
      const char* what;
      bool ok;
    } rows[] = {
        {"caption", f.Def().Caption == "設定"},
        {"first page", f.ItemIndex("PageControl") == 0},
        {"preview caption", f.Text("OptTopPanel") == "リロタブ(仮)"},
        {"position -4 is 右下内側", f.ItemIndex("PositionCaseComboBox") == 3},
        {"position item", f.Text("PositionCaseComboBox") == "右下内側"},
        {"margin", f.Position("RectMarginUpDown") == -30 && f.Text("RectMarginEdit") == "-30"},
        {"stay on top", f.Checked("TopMostCheckBox")},
        {"colour selected", f.ItemIndex("TitleBarColorComboBox") == ColorIndex(f, 0x0000FF)},
        {"colour named", f.Text("TitleBarColorComboBox") == "赤"},
        {"preview painted", f.Color("OptTopPanel") == 0x0000FF},
        {"bookmark path", f.Text("BookmarkFileNameEdit") == "C:\\Tools\\RiloTab\\RiloQuend.rbm"},
        {"quit with the editors", f.Checked("DoubleSuicideCheckBox")},
        {"close editors at exit", f.Checked("TakeWithAllRiloCheckBox")},
        {"preview font", f.Font("OptTabControl") == bar.view.tabs.Font()},
        {"tab width", f.Position("TabWidthUpDown") == 60 && f.Text("TabWidthEdit") == "60"},
        {"multi-line", !f.Checked("TabMultiLineCheckBox")},
        {"same colour", !f.Checked("TabControlSameColorCheckBox")},
        {"preview width", f.TabWidth("OptTabControl") == 60},
        {"preview rows", !f.MultiLine("OptTabControl")},
        {"colour list focused", f.Focused() == "TitleBarColorComboBox"},
        {"version on the first preview tab", f.Text("OptTabMemo") == "Version 1.4\r\n(1.4.1.0)"},
    };
    for (const auto& r : rows) {
      if (!r.ok) failures.push_back(r.what);
    }
    return TModalResult::mrCancel;
  });
  EXPECT_EQ(Opened(), 1);
  EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_F(OptionsFormTest, OkGivesEveryChangedSettingBackToTheWindow) {
  TFontDesc chosen;
  chosen.Name = "Tahoma";
  chosen.Size = 10;
  chosen.Style = fsUnderline;
  chosen.Color = 0x800000;
  // The font chooser and the open-file answer are set up in advance, because the dialog calls them
  // when BitBtn3 and SpeedButton1 are clicked.
  bar.form.SetChooseFont([&](TFontDesc& font) {
    font = chosen;
    return true;
  });
  bar.dialogs.openFileAnswer = "D:\\他\\RiloQuend.rbm";
  Open([&](MemoryForm& f) {
    // List index 5 maps to position code 1; see the table in PositionListMapsToPlacementCodes.
    f.Choose("PositionCaseComboBox", 5);
    f.Type("RectMarginEdit", "-45");
    f.Choose("TitleBarColorComboBox", ColorIndex(f, 0x008000));
    // The leading and trailing spaces must survive into DefaultCommandLine untrimmed.
    f.Type("DefaultCommandLineEdit", " /RO ");
    f.Click("SpeedButton1");
    f.Click("DoubleSuicideCheckBox");
    f.Click("TakeWithAllRiloCheckBox");
    // A fresh fixture is not on top, so one click turns stay-on-top on.
    f.Click("TopMostCheckBox");
    f.Click("BitBtn3");
    f.Type("TabWidthEdit", "80");
    // Multi-line starts on, so this click leaves the tabs in one row.
    f.Click("TabMultiLineCheckBox");
    f.Click("TabControlSameColorCheckBox");
    return ClickOk(f);
  });
  // The last two rows show that turning same-colour on also paints the window in the title colour
  // and makes the tabs owner-drawn.
  const struct {
    const char* what;
    bool ok;
  } rows[] = {
      {"position 左上外側 stores 1", bar.form.PositionCase() == 1},
      {"margin", bar.form.RectMargin() == -45},
      {"title colour", bar.view.topColor == 0x008000},
      {"command line as typed", bar.form.DefaultCommandLine() == " /RO "},
      {"bookmark path", bar.form.BookmarkFileName() == "D:\\他\\RiloQuend.rbm"},
      {"quit with the editors", bar.form.DoubleSuicide()},
      {"close editors at exit", bar.form.TakeWithAllRilo()},
      {"stay on top", bar.form.FindAction("TopMostAction")->Checked && bar.form.StayOnTop()},
      {"font", bar.view.tabs.Font() == chosen},
      {"tab width", bar.view.tabs.TabWidth() == 80},
      {"one row", !bar.view.tabs.MultiLine()},
      {"same colour", bar.form.TabControlSameColor()},
      {"window in the title colour", bar.view.color == 0x008000},
      {"tabs owner-drawn", bar.view.tabs.OwnerDraw()},
  };
  std::vector<std::string> failures;
  for (const auto& r : rows) {
    if (!r.ok) failures.push_back(r.what);
  }
  EXPECT_EQ(failures, std::vector<std::string>{});
}

// The two exit rules sit side by side; each must travel in its own box both ways.
TEST_F(OptionsFormTest, TheTwoExitRulesKeepTheirOwnBoxesInAndOut) {
  struct Case {
    bool quitWithEditors, closeEditorsAtExit;
  } cases[] = {{true, false}, {false, true}};
  // The two cases hold opposite pairs, so swapping the two boxes in either direction fails at
  // least one of them. Both cases share the test's fixture.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "DoubleSuicide " << c.quitWithEditors << ", TakeWithAllRilo "
                                    << c.closeEditorsAtExit);
    bar.form.SetDoubleSuicide(c.quitWithEditors);
    bar.form.SetTakeWithAllRilo(c.closeEditorsAtExit);
    // Starts each shown value as the opposite of the expected one, so the check fails if the
    // script never runs.
    bool shownQuit = !c.quitWithEditors, shownClose = !c.closeEditorsAtExit;
    Open([&](MemoryForm& f) {
      shownQuit = f.Checked("DoubleSuicideCheckBox");
      shownClose = f.Checked("TakeWithAllRiloCheckBox");
      return ClickOk(f);
    });
    EXPECT_EQ(shownQuit, c.quitWithEditors);
    EXPECT_EQ(shownClose, c.closeEditorsAtExit);
    EXPECT_EQ(bar.form.DoubleSuicide(), c.quitWithEditors);
    EXPECT_EQ(bar.form.TakeWithAllRilo(), c.closeEditorsAtExit);
  }
}

// Values the controls cannot show (from a hand-edited file) go back as they were read when the
// user leaves their controls alone, and a control the user changes stores its new value.
TEST_F(OptionsFormTest, OutOfRangeValuesTheUserLeavesAloneComeBackAsTheyWere) {
  const struct {
    const char* name;
    std::function<void(MemoryForm&)> user;
    int positionCase, margin, tabWidth;
  } cases[] = {
      {"untouched", [](MemoryForm&) {}, 44, 500, 2000},
      {"margin typed", [](MemoryForm& f) { f.Type("RectMarginEdit", "-30"); }, 44, -30, 2000},
      {"position chosen", [](MemoryForm& f) { f.Choose("PositionCaseComboBox", 1); },
       PositionIndexToCode(1), 500, 2000},
      {"tab width typed", [](MemoryForm& f) { f.Type("TabWidthEdit", "120"); }, 44, 500, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BarFixture b({}, false);
    // The file holds values the controls cannot show. The ini is put in place before FormCreate
    // runs, so creation reads these values.
    b.files.Put(kIni,
                "[TabsOptions]\r\nTabWidth=2000\r\n[Other]\r\nPositionCase=300\r\n"
                "RectMargin=500\r\n");
    b.form.FormCreate();
    // PositionCase is an 8-bit signed value, so the stored 300 wraps to 300 - 256 = 44.
    ASSERT_EQ(b.form.PositionCase(), 44);
    // Each case plays its own user action and then clicks OK. Only the value the user touched
    // changes; the others keep their out-of-range readings.
    b.view.modalForms.script = [&](MemoryForm& f) {
      c.user(f);
      return ClickOk(f);
    };
    b.form.Execute(*b.form.FindAction("SetOptionsAction"));
    ASSERT_EQ(b.view.modalForms.shown.size(), 1u);
    EXPECT_EQ(b.form.PositionCase(), c.positionCase);
    EXPECT_EQ(b.form.RectMargin(), c.margin);
    EXPECT_EQ(b.view.tabs.TabWidth(), c.tabWidth);
  }
}

// Two passes: one clicks Cancel, the other returns mrCancel without clicking. Every setting, the
// bookmark path and the remembered page must survive both.
TEST_F(OptionsFormTest, CancelChangesNothingFontAndPageIncluded) {
  Customise(bar);
  const TSettingsValues before = bar.form.CurrentSettings();
  const std::string bookmarks = bar.form.BookmarkFileName();
  bar.form.SetChooseFont([](TFontDesc& font) {
    font.Name = "Tahoma";
    font.Size = 20;
    return true;
  });
  bar.dialogs.openFileAnswer = "D:\\x.rbm";
  bar.dialogs.colorAnswer = 0x123456;
  // The unary plus turns the captureless lambda into a function pointer, so both elements share
  // ClickCancel's type.
  for (auto close : {ClickCancel, +[](MemoryForm&) { return TModalResult::mrCancel; }}) {
    Open([&](MemoryForm& f) {
      f.Choose("PositionCaseComboBox", 0);
      f.Type("RectMarginEdit", "7");
      // The last item is "その他...". With colorAnswer set, the colour dialog would return 0x123456.
      f.Choose("TitleBarColorComboBox",
               static_cast<int>(f.Items("TitleBarColorComboBox").size()) - 1);
      f.Type("DefaultCommandLineEdit", "/L");
      f.Click("SpeedButton1");
      f.Click("DoubleSuicideCheckBox");
      f.Click("TopMostCheckBox");
      f.Click("BitBtn3");
      f.Type("TabWidthEdit", "0");
      f.Click("TabMultiLineCheckBox");
      f.Click("TabControlSameColorCheckBox");
      f.SetItemIndex("PageControl", 1);
      return close(f);
    });
  }
  EXPECT_EQ(Opened(), 2);
  const TSettingsValues after = bar.form.CurrentSettings();
  EXPECT_EQ(after.PositionCase, before.PositionCase);
  EXPECT_EQ(after.RectMargin, before.RectMargin);
  EXPECT_EQ(after.TitleBarColor, before.TitleBarColor);
  EXPECT_EQ(after.DefaultCommandLine, before.DefaultCommandLine);
  EXPECT_EQ(after.DoubleSuicide, before.DoubleSuicide);
  EXPECT_EQ(after.TopMost, before.TopMost);
  EXPECT_EQ(after.Font, before.Font);
  EXPECT_EQ(after.TabWidth, before.TabWidth);
  EXPECT_EQ(after.MultiLine, before.MultiLine);
  EXPECT_EQ(after.TabControlSameColor, before.TabControlSameColor);
  EXPECT_EQ(bar.form.BookmarkFileName(), bookmarks);
  // Neither Cancel pass switched stay-on-top, so only Customise's call is recorded.
  EXPECT_EQ(bar.view.zorderCalls, std::vector<bool>{true});  // the one from Customise
  // The page moved to 1 under Cancel only, so Tag stays 0.
  EXPECT_EQ(Options().Tag, 0);
}

TEST_F(OptionsFormTest, TheNextOpeningStartsOnThePageOkLeft) {
  std::vector<int> pages;
  // Records the page each opening starts on, moves to the given page, then leaves with OK or
  // Cancel.
  const auto onPage = [&](int page, bool ok) {
    Open([&, page, ok](MemoryForm& f) {
      pages.push_back(f.ItemIndex("PageControl"));
      f.SetItemIndex("PageControl", page);
      return ok ? ClickOk(f) : ClickCancel(f);
    });
  };
  onPage(1, true);   // leaves on "タブ" with OK
  onPage(0, false);  // opens on "タブ", leaves on "全般" with Cancel
  onPage(0, true);   // still opens on "タブ"; OK on "全般"
  onPage(1, false);
  // Trace: the first opening starts on 0, and OK leaves 1. Cancel does not store its page, so the
  // next two openings start on 1. The OK on 0 makes the last opening start on 0.
  EXPECT_EQ(pages, (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(Options().Tag, 0);
}

TEST_F(OptionsFormTest, PositionListMapsToPlacementCodes) {
  // List indexes 0 to 3 are codes -1 to -4, index 4 is code 0, and indexes 5 to 8 are codes 1 to
  // 4.
  const int codes[] = {-1, -2, -3, -4, 0, 1, 2, 3, 4};
  for (int index = 0; index < 9; ++index) {
    EXPECT_EQ(PositionIndexToCode(index), codes[index]) << index;
    EXPECT_EQ(PositionCodeToIndex(codes[index]), index) << index;
  }
  // Each round starts the dialog four items away from the one chosen. For example, index 0 opens
  // on index 4 (code 0) and stores code -1. So the choice, not the opening value, is what OK
  // stores.
  for (int index = 0; index < 9; ++index) {
    bar.form.SetPlacement(static_cast<std::int8_t>(codes[(index + 4) % 9]), 0);
    int shown = -1;
    Open([&](MemoryForm& f) {
      shown = f.ItemIndex("PositionCaseComboBox");
      f.Choose("PositionCaseComboBox", index);
      return ClickOk(f);
    });
    EXPECT_EQ(shown, (index + 4) % 9);
    EXPECT_EQ(bar.form.PositionCase(), codes[index]) << index;
  }
}

TEST_F(OptionsFormTest, FixedPositionHidesTheActiveEditorLabel) {
  bar.form.SetPlacement(0, 0);
  std::vector<bool> visible;
  // Code 0 opens on index 4 with the label hidden. Indexes 1 (code -2) and 8 (code 4) show it, and
  // choosing index 4 again hides it.
  Open([&](MemoryForm& f) {
    visible.push_back(f.Visible("ActiveRiloLabel"));
    for (int index : {1, 4, 8}) {
      f.Choose("PositionCaseComboBox", index);
      visible.push_back(f.Visible("ActiveRiloLabel"));
    }
    return TModalResult::mrCancel;
  });
  EXPECT_EQ(visible, (std::vector<bool>{false, true, false, true}));
}

TEST_F(OptionsFormTest, PreviewTabsAndTheMemoTextOfEach) {
  std::vector<std::string> tabs, memo;
  Open([&](MemoryForm& f) {
    tabs = f.Items("OptTabControl");
    memo.push_back(f.Text("OptTabMemo"));
    // Tab 1 shows the help hint, and tab 2 shows the heading, a blank line and the long title. Tab
    // 6 leaves the memo as it was, and tab 0 brings back the version text.
    for (int tab : {1, 2, 6, 0}) {
      f.Choose("OptTabControl", tab);
      memo.push_back(f.Text("OptTabMemo"));
    }
    return TModalResult::mrCancel;
  });
  EXPECT_EQ(tabs, (std::vector<std::string>{"新規文書", "Help.rla", LongSampleTitle(),
                                            "多段サンプル0", "多段サンプル1", "多段サンプル2",
                                            "多段サンプル3", "多段サンプル4", "多段サンプル5"}));
  const std::string heading =
      "タブ幅の設定に対して表示されるタイトル文字数のチェック（ルモカの本名）";
  ASSERT_EQ(memo.size(), 5u);
  EXPECT_EQ(memo[0], "Version 1.4\r\n(1.4.1.0)");
  EXPECT_EQ(memo[1], "「？」ボタンを押すと「Help.rla」リロタブ解説ページを開きます");
  EXPECT_EQ(memo[2], heading + "\r\n\r\n" + LongSampleTitle());
  EXPECT_EQ(memo[3], memo[2]) << "preview tab 6 leaves the memo as it was";
  EXPECT_EQ(memo[4], memo[0]);
}

TEST_F(OptionsFormTest, VersionOfAnExecutableWithoutResourceIsAnEmptyPair) {
  // Bare "MZ" bytes hold no version resource. Both fields come out empty but the surrounding text
  // stays.
  bar.files.Put(test::kExePath, "MZ");
  std::string memo;
  Open([&](MemoryForm& f) {
    memo = f.Text("OptTabMemo");
    return TModalResult::mrCancel;
  });
  EXPECT_EQ(memo, "Version \r\n()");
}

TEST_F(OptionsFormTest, MultiLineAndTabWidthChangeThePreviewAtOnce) {
  std::vector<std::pair<bool, int>> seen;
  // Trace: the preview starts multi-line with width 0, and the first click turns multi-line off.
  // SetPosition alone changes nothing until the up-down is clicked, which gives 60. Typing 0
  // applies at once, and the second click turns multi-line back on.
  Open([&](MemoryForm& f) {
    const auto look = [&] {
      seen.push_back({f.MultiLine("OptTabControl"), f.TabWidth("OptTabControl")});
    };
    look();
    f.Click("TabMultiLineCheckBox");
    look();
    f.SetPosition("TabWidthUpDown", 60);
    f.Click("TabWidthUpDown");
    look();
    f.Type("TabWidthEdit", "0");
    look();
    f.Click("TabMultiLineCheckBox");
    look();
    return TModalResult::mrCancel;
  });
  EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{
                      {true, 0}, {false, 0}, {false, 60}, {false, 0}, {true, 0}}));
}

// OK switches the window's z-order only when the box differs from the current state. An unchanged
// OK records nothing, and turning the box off records false and unchecks the action.
TEST_F(OptionsFormTest, StayOnTopIsSwitchedOnlyWhenItChanged) {
  Open(ClickOk);
  EXPECT_EQ(bar.view.zorderCalls, std::vector<bool>{});
  Open([](MemoryForm& f) {
    f.Click("TopMostCheckBox");
    return ClickOk(f);
  });
  EXPECT_EQ(bar.view.zorderCalls, std::vector<bool>{true});
  Open(ClickOk);
  EXPECT_EQ(bar.view.zorderCalls, std::vector<bool>{true});
  Open([](MemoryForm& f) {
    f.Click("TopMostCheckBox");
    return ClickOk(f);
  });
  EXPECT_EQ(bar.view.zorderCalls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(bar.form.FindAction("TopMostAction")->Checked);
}

// Only Shift without Ctrl opens the ini through the shell, with the path quoted and no parameters.
// Ctrl, with or without Shift, falls through to the dialog.
TEST_F(OptionsFormTest, ShiftOpensTheSettingsFileInsteadOfTheDialog) {
  const struct {
    bool shift, ctrl, dialog;
  } cases[] = {{true, false, false}, {true, true, true}, {false, true, true}, {false, false, true}};
  for (const auto& c : cases) {
    bar.keyboard.shift = c.shift;
    bar.keyboard.ctrl = c.ctrl;
    // The fixture is shared across cases, so both recorders are cleared before each one.
    bar.shell.calls.clear();
    bar.view.modalForms.shown.clear();
    bar.shell.result = 2;  // a failure is ignored
    Open([](MemoryForm&) { return TModalResult::mrCancel; });
    EXPECT_EQ(Opened(), c.dialog ? 1 : 0) << c.shift << c.ctrl;
    ASSERT_EQ(bar.shell.calls.size(), c.dialog ? 0u : 1u) << c.shift << c.ctrl;
    if (!c.dialog) {
      EXPECT_EQ(bar.shell.calls[0].file, std::string("\"") + kIni + "\"");
      EXPECT_EQ(bar.shell.calls[0].parameters, "");
    }
  }
}

TEST_F(OptionsFormTest, ColourListTakesAnyColourAndOtherOpensTheColourDialog) {
  const auto& names = ColorNames();
  ASSERT_EQ(names.size(), 46u);
  EXPECT_EQ(std::string(names.front().Ident), "clNone");
  // clActiveCaption is one of the named colours. The other two starts are colours the list lacks,
  // so the list gains a "ｶｽﾀﾑ" item just before "その他...".
  for (TColor start : {clActiveCaption, static_cast<TColor>(0xFF000019), TColor{0x123456}}) {
    bar.view.SetTopPanelColor(start);
    std::vector<TListItem> items;
    int index = -1;
    Open([&](MemoryForm& f) {
      items = f.ListItems("TitleBarColorComboBox");
      index = f.ItemIndex("TitleBarColorComboBox");
      return ClickOk(f);
    });
    ASSERT_GE(index, 0);
    EXPECT_EQ(items[index].Color, start);
    EXPECT_EQ(items.back().Text, "その他...");
    // The 45 named colours, then the one the list lacked, then "その他...".
    const bool named = start == clActiveCaption;
    EXPECT_EQ(items.size(), named ? 46u : 47u);
    EXPECT_EQ(items[index].Text, named ? "ｱｸﾃｨﾌﾞﾀｲﾄﾙﾊﾞｰ" : "ｶｽﾀﾑ");
    // The added item keeps the start colour through OK, so the bar's colour is unchanged.
    EXPECT_EQ(bar.view.topColor, start) << "OK keeps a colour the list lacked";
  }

  // "その他...": the colour dialog opens on the current colour; what it gives is added and
  // painted; cancelling it goes back to the colour before.
  bar.view.SetTopPanelColor(0x0000FF);
  // Trace: choosing "その他..." asks the colour dialog with the current 0x0000FF. The answer 0x00A5FF
  // is added and painted. With the answer reset, the second request carries 0x00A5FF, and the
  // cancelled dialog leaves that colour painted. Choosing white then paints white, and OK stores
  // it.
  std::vector<TColor> painted;
  bar.dialogs.colorAnswer = 0x00A5FF;
  Open([&](MemoryForm& f) {
    const int other = static_cast<int>(f.ListItems("TitleBarColorComboBox").size()) - 1;
    f.Choose("TitleBarColorComboBox", other);
    painted.push_back(f.Color("OptTopPanel"));
    EXPECT_EQ(f.Text("TitleBarColorComboBox"), "ｶｽﾀﾑ");
    // Without an answer, the colour dialog reports that it was cancelled.
    bar.dialogs.colorAnswer.reset();
    // Adding the custom item pushed "その他..." down one place.
    f.Choose("TitleBarColorComboBox", other + 1);  // "その他..." has moved down one
    painted.push_back(f.Color("OptTopPanel"));
    f.Choose("TitleBarColorComboBox", ColorIndex(f, 0xFFFFFF));
    painted.push_back(f.Color("OptTopPanel"));
    return ClickOk(f);
  });
  EXPECT_EQ(bar.dialogs.colorRequests, (std::vector<TColor>{0x0000FF, 0x00A5FF}));
  EXPECT_EQ(painted, (std::vector<TColor>{0x00A5FF, 0x00A5FF, 0xFFFFFF}));
  EXPECT_EQ(bar.view.topColor, 0xFFFFFF);
}

TEST_F(OptionsFormTest, BookmarkPathChooserAsksForTheBookmarkFile) {
  const std::string before = bar.form.BookmarkFileName();
  std::string shown;
  Open([&](MemoryForm& f) {
    // No openFileAnswer is set, so the chooser is cancelled and the edit keeps the old path.
    f.Click("SpeedButton1");  // cancelled
    shown = f.Text("BookmarkFileNameEdit");
    return ClickOk(f);
  });
  EXPECT_EQ(shown, before);
  ASSERT_EQ(bar.dialogs.openFileRequests.size(), 1u);
  const TOpenFileRequest& r = bar.dialogs.openFileRequests[0];
  EXPECT_EQ(r.Title, "Rilo ブックマークパスの設定");
  EXPECT_EQ(r.Filter, "Rilo ブックマーク|RiloQuend.rbm|全てのファイル|*.*");
  // The chooser asks with read-only shown and ticked, an existing file required, and no starting
  // file name or folder.
  EXPECT_TRUE(r.FileMustExist && r.Resizable && r.ShowReadOnly && r.ReadOnlyChecked);
  EXPECT_EQ(r.FileName, "");
  EXPECT_EQ(r.InitialDir, "");
}

TEST_F(OptionsFormTest, FontButtonEditsOnlyThePreviewUntilOk) {
  std::vector<TFontDesc> offered;
  bool answer = false;
  // The chooser edits its argument even when it returns false. That the second call is offered the
  // original font shows the cancelled edit was discarded.
  bar.form.SetChooseFont([&](TFontDesc& font) {
    offered.push_back(font);
    font.Size = 14;
    return answer;
  });
  const TFontDesc original = bar.view.tabs.Font();
  TFontDesc preview;
  Open([&](MemoryForm& f) {
    f.Click("BitBtn3");  // the font dialog cancelled
    answer = true;
    f.Click("BitBtn3");
    preview = f.Font("OptTabControl");
    // The preview already has size 14, but the bar's tabs still hold the original font.
    EXPECT_EQ(bar.view.tabs.Font(), original) << "the bar waits for OK";
    return ClickOk(f);
  });
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0], original);
  EXPECT_EQ(offered[1], original) << "a cancelled font dialog changes nothing";
  EXPECT_EQ(preview.Size, 14);
  EXPECT_EQ(bar.view.tabs.Font(), preview);
}

TEST_F(OptionsFormTest, MarginIsSixteenBitsAndKeptInItsRange) {
  const struct {
    std::int32_t stored;
    int shown;
  } cases[] = {{-30, -30}, {100, 100}, {250, 100}, {-250, -100}, {65536 + 5, 5}, {65535, -1}};
  for (const auto& c : cases) {
    bar.form.SetPlacement(0, c.stored);
    int shown = 0;
    Open([&](MemoryForm& f) {
      shown = f.Position("RectMarginUpDown");
      return ClickOk(f);
    });
    EXPECT_EQ(shown, c.shown) << c.stored;
    // The user left the margin alone: it goes back as it was, not as the up-down shows it.
    EXPECT_EQ(bar.form.RectMargin(), c.stored) << c.stored;
  }
}

TEST(LongSampleTitle, HasTheShapeOfALongKatakanaName) {
  // Decodes UTF-8 by the lead byte: below 0x80 means one byte, below 0xE0 two, below 0xF0 three,
  // otherwise four. The lead keeps its low bits (mask 0xFF >> (n + 1), e.g. 0x1F for two bytes),
  // and each continuation byte adds six bits.
  const std::u32string title = [] {
    std::u32string out;
    const std::string& s = LongSampleTitle();
    for (std::size_t i = 0; i < s.size();) {
      const unsigned char b = static_cast<unsigned char>(s[i]);
      const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
      for (int k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      out.push_back(c);
      i += static_cast<std::size_t>(n);
    }
    return out;
  }();
  // There are 94 code points. Twenty dots split them into 21 parts, and the 8th and 18th dots are
  // the halfwidth form.
  EXPECT_EQ(title.size(), 94u);
  std::vector<std::u32string> parts(1);
  std::vector<char32_t> dots;
  for (char32_t c : title) {
    if (c == U'・' || c == U'･') {
      dots.push_back(c);
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  ASSERT_EQ(parts.size(), 21u);
  ASSERT_EQ(dots.size(), 20u);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    EXPECT_EQ(dots[i], i == 7 || i == 17 ? U'･' : U'・') << "dot " << i + 1;
  }
  for (const auto& part : parts) {
    ASSERT_FALSE(part.empty());
    // Every character of each part must lie between ァ and ー in code point order.
    for (char32_t c : part) EXPECT_TRUE(c >= U'ァ' && c <= U'ー') << static_cast<unsigned>(c);
  }
}

TEST(OptionsFormLayout, PagesAndTheSampleFillTheDialogAt96Dpi) {
  MemoryForm f(OptionsFormDef());
  // Panel1 is the 41-pixel button strip at the bottom, holding OK. The page control fills the 346
  // pixels above it.
  EXPECT_EQ(f.BoundsOf("Panel1"), (TRect{0, 346, 477, 387}));
  EXPECT_EQ(f.BoundsOf("BitBtn1"), (TRect{323, 8, 398, 33}));
  EXPECT_EQ(f.BoundsOf("PageControl"), (TRect{0, 0, 477, 346}));
  // A page: 469 x 318 inside the default insets.
  const TRect page = f.BoundsOf("TabsTabSheet");
  EXPECT_EQ(page.Width(), 469);
  EXPECT_EQ(f.BoundsOf("Panel2"), (TRect{0, 0, 469, 75}));
  // From the bottom of the page up: the memo is 92 high, then a 3-pixel splitter. The group box
  // takes what remains below Panel2's 75 pixels.
  EXPECT_EQ(f.BoundsOf("OptTabMemo"), (TRect{0, page.Height() - 92, 469, page.Height()}));
  EXPECT_EQ(f.BoundsOf("Splitter1"), (TRect{0, page.Height() - 95, 469, page.Height() - 92}));
  EXPECT_EQ(f.BoundsOf("GroupBox1"), (TRect{0, 75, 469, page.Height() - 95}));
  // Inside the group, below its caption: the title strip, the spacer, the tabs.
  const TLayoutMetrics m;
  EXPECT_EQ(f.BoundsOf("OptTopPanel"), (TRect{m.GroupInsetLeft, m.GroupInsetTop,
                                              469 - m.GroupInsetRight, m.GroupInsetTop + 18}));
  // The tabs start 5 pixels below the 18-pixel title strip.
  EXPECT_EQ(f.BoundsOf("OptTabControl").Top, m.GroupInsetTop + 23);
  EXPECT_EQ(f.BoundsOf("DefaultCommandLineEdit"), (TRect{170, 37, 459, 62}));

  // The splitter gives the memo room from the sample, within limits.
  f.DragSplitter("Splitter1", -40);
  // Dragging up 40 grows the memo from 92 to 132, and the group box shrinks to meet the splitter.
  EXPECT_EQ(f.BoundsOf("OptTabMemo").Height(), 132);
  EXPECT_EQ(f.BoundsOf("GroupBox1").Bottom, f.BoundsOf("Splitter1").Top);
  // Drags far past either end stop at kMinSplitSize, for the memo when dragging down and for the
  // group box when dragging up.
  f.DragSplitter("Splitter1", 500);
  EXPECT_EQ(f.BoundsOf("OptTabMemo").Height(), kMinSplitSize);
  f.DragSplitter("Splitter1", -500);
  EXPECT_EQ(f.BoundsOf("GroupBox1").Height(), kMinSplitSize);
}

}  // namespace
}  // namespace rilo

namespace rilo::test {
namespace {

// The font button opens the program's own font dialog over the options dialog; its OK puts
// the chosen font on the bar's tabs once the options dialog's OK follows.
TEST(OptionsFontDialog, FontButtonOpensTheFontDialogAndItsChoiceReachesTheTabs) {
  BarFixture bar;
  // The fixture's font list supplies the names the font dialog's combo box offers.
  bar.fonts.fonts = {{"メイリオ"}, {"IPAPGothic"}, {"Tahoma"}};
  std::vector<std::string> shown;
  // One script handles both forms, told apart by name. The options form clicks BitBtn3, which
  // shows the font dialog nested inside that click, and then clicks its own OK. The font dialog
  // picks IPAPGothic at size 14 and clicks its own OK.
  bar.view.modalForms.script = [&](MemoryForm& f) {
    shown.push_back(f.Def().Name);
    if (f.Def().Name == "RiloFontDialog") {
      const auto names = f.Items("JvFontComboBox");
      const auto at = std::find(names.begin(), names.end(), "IPAPGothic");
      EXPECT_NE(at, names.end());
      f.Choose("JvFontComboBox", static_cast<int>(at - names.begin()));
      f.Type("FontSizeComboBox", "14");
      f.Click("BitBtn1");
      return TModalResult::mrNone;
    }
    f.Click("BitBtn3");
    f.Click("BitBtn1");
    return TModalResult::mrNone;
  };
  // Calls the options handler directly rather than through Execute.
  bar.form.SetOptionsActionExecute(*bar.form.FindAction("SetOptionsAction"));
  // The nested font dialog is recorded after the options form that opened it.
  EXPECT_EQ(shown, (std::vector<std::string>{"OptionsForm", "RiloFontDialog"}));
  EXPECT_EQ(bar.view.tabs.Font().Name, "IPAPGothic");
  EXPECT_EQ(bar.view.tabs.Font().Size, 14);
}

}  // namespace
}  // namespace rilo::test
