// The dialogs' keyboard on plain objects: every underlined letter of the three dialogs and what
// it reaches, the order Tab walks, and the rules behind them (hidden pages and controls,
// shared letters, a label naming its control).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "launch/CommandLineDialogUnit.h"
#include "platform/memory/MemoryForm.h"
#include "settings/OptionsFormUnit.h"
#include "settings/RiloFontDialogUnit.h"
#include "ui/DialogKeys.h"

namespace rilo {
namespace {

enum class Want { Focus, Press, Nothing };

struct LetterCase {
  const TFormDef& (*form)();
  int page;  // the options dialog's selected page; -1 for forms without pages
  char32_t key;
  Want want;
  const char* control;
};

const LetterCase kLetters[] = {
    {OptionsFormDef, 0, U'C', Want::Focus, "TitleBarColorComboBox"},
    {OptionsFormDef, 0, U'd', Want::Focus, "DefaultCommandLineEdit"},
    {OptionsFormDef, 0, U'B', Want::Focus, "BookmarkFileNameEdit"},
    {OptionsFormDef, 0, U'.', Want::Press, "SpeedButton1"},
    {OptionsFormDef, 0, U'Q', Want::Press, "DoubleSuicideCheckBox"},
    {OptionsFormDef, 0, U'T', Want::Press, "TakeWithAllRiloCheckBox"},
    {OptionsFormDef, 0, U'S', Want::Press, "TabControlSameColorCheckBox"},
    {OptionsFormDef, 0, U'P', Want::Focus, "PositionCaseComboBox"},
    {OptionsFormDef, 0, U'A', Want::Press, "TopMostCheckBox"},
    {OptionsFormDef, 0, U'W', Want::Nothing, "the other page's label"},
    {OptionsFormDef, 1, U'M', Want::Press, "TabMultiLineCheckBox"},
    {OptionsFormDef, 1, U'W', Want::Focus, "TabWidthEdit"},
    {OptionsFormDef, 1, U'F', Want::Press, "BitBtn3"},
    {OptionsFormDef, 1, U'D', Want::Nothing, "the other page's label"},
    {RiloFontDialogDef, -1, U'F', Want::Focus, "JvFontComboBox"},
    {RiloFontDialogDef, -1, U'Y', Want::Focus, "FontStyleComboBox"},
    {RiloFontDialogDef, -1, U'S', Want::Focus, "FontSizeComboBox"},
    {RiloFontDialogDef, -1, U'K', Want::Press, "StrikeOutCheckBox"},
    {RiloFontDialogDef, -1, U'U', Want::Press, "UnderLineCheckBox"},
    {RiloFontDialogDef, -1, U'R', Want::Focus, "Edit1"},
    {RiloFontDialogDef, -1, U'G', Want::Focus, "Edit2"},
    {RiloFontDialogDef, -1, U'B', Want::Focus, "Edit3"},
    {RiloFontDialogDef, -1, U'C', Want::Nothing, "the hidden marker label"},
    {CommandLineDialogDef, -1, U'C', Want::Nothing, "no letter in this dialog"},
};

// Each row gets a fresh MemoryForm, so no row sees a page choice or enabled state left over from
// an earlier row.
TEST(DialogKeys, EveryUnderlinedLetterOfTheDialogsReachesItsControl) {
  for (const LetterCase& c : kLetters) {
    const TFormDef& def = c.form();
    MemoryForm form(def);
    if (c.page >= 0) form.SetItemIndex("PageControl", c.page);
    // Label for failure messages; every key in the table is ASCII, so narrowing it to char prints
    // it as typed.
    const std::string at = def.Name + " page " + std::to_string(c.page) + " key " +
                           std::string(1, static_cast<char>(c.key));
    const auto hit = FindMnemonic(def, form, c.key);
    if (c.want == Want::Nothing) {
      // Google Test evaluates the streamed message only when the expectation fails, which here
      // means hit is set, so dereferencing it is reached only then.
      EXPECT_FALSE(hit) << at << " (" << c.control << ") reached " << hit->Control;
      continue;
    }
    // ASSERT ends the test on a missing hit, because the next two lines dereference it.
    ASSERT_TRUE(hit) << at;
    EXPECT_EQ(hit->Control, c.control) << at;
    EXPECT_EQ(hit->Press, c.want == Want::Press) << at;
  }
}

// Every letter a user can see underlined has its row above, so none goes untested.
TEST(DialogKeys, TheTableCoversEveryLetterShown) {
  // Each form and page whose letters are gathered, with -1 for forms that have no PageControl.
  struct Page {
    const TFormDef& (*form)();
    int page;
  } pages[] = {{OptionsFormDef, 0},
               {OptionsFormDef, 1},
               {RiloFontDialogDef, -1},
               {CommandLineDialogDef, -1}};
  for (const Page& p : pages) {
    const TFormDef& def = p.form();
    MemoryForm form(def);
    if (p.page >= 0) form.SetItemIndex("PageControl", p.page);
    std::set<char32_t> shown, tested;
    for (const auto& c : def.Controls) {
      const char32_t key = MnemonicOf(c.Caption);
      if (key && Reachable(def, form, c.Name)) shown.insert(key >= U'a' ? key - 32 : key);
    }
    for (const LetterCase& c : kLetters) {
      // Rows that expect nothing are left out, since they name a letter that must not be reached
      // on this page.
      if (c.form == p.form && c.page == p.page && c.want != Want::Nothing) {
        tested.insert(c.key >= U'a' ? c.key - 32 : c.key);
      }
    }
    // Set equality checks both directions: no shown letter lacks a row, and no row tests a letter
    // that is not shown.
    EXPECT_EQ(shown, tested) << def.Name << " page " << p.page;
  }
}

TEST(DialogKeys, TheLetterAfterTheMarkIsTheAccelerator) {
  const struct {
    const char* caption;
    char32_t key;
  } cases[] = {
      {"&OK", U'O'}, {"タブ幅(&W)", U'W'}, {"&..", U'.'}, {"a&&b", 0},           {"a&&&b", U'b'},
      {"末尾&", 0},  {"&日本", U'日'},     {"", 0},       {"コマンドライン", 0}, {"&&&&", 0},
  };
  // The cases cover a doubled "&&", which is a literal ampersand and gives 0. In "a&&&b" the pair
  // is skipped and the third mark picks 'b'. A trailing mark gives 0. A non-ASCII character after
  // the mark comes back as its whole code point.
  for (const auto& c : cases) EXPECT_EQ(MnemonicOf(c.caption), c.key) << c.caption;
}

// Tab stops in keyboard order, keeping only those reachable in the form's current state, so a
// switch of page changes the list.
std::vector<std::string> TabStops(const TFormDef& def, MemoryForm& form) {
  std::vector<std::string> out;
  for (const std::string& name : KeyboardOrder(def)) {
    if (IsTabStop(*def.Find(name)) && Reachable(def, form, name)) out.push_back(name);
  }
  return out;
}

TEST(DialogKeys, TabWalksEachOptionsPageInTheDesignedOrder) {
  const TFormDef& def = OptionsFormDef();
  MemoryForm form(def);
  // No page was chosen yet, so this is page 0. BitBtn1 and BitBtn2 lead on both pages.
  EXPECT_EQ(TabStops(def, form),
            (std::vector<std::string>{"BitBtn1", "BitBtn2", "TitleBarColorComboBox",
                                      "DefaultCommandLineEdit", "BookmarkFileNameEdit",
                                      "DoubleSuicideCheckBox", "TakeWithAllRiloCheckBox",
                                      "TabControlSameColorCheckBox", "PositionCaseComboBox",
                                      "RectMarginEdit", "TopMostCheckBox"}));
  form.SetItemIndex("PageControl", 1);
  // The preview strip is reached; the memo is the last stop of the page.
  EXPECT_EQ(TabStops(def, form),
            (std::vector<std::string>{"BitBtn1", "BitBtn2", "OptTabControl", "BitBtn3",
                                      "TabWidthEdit", "TabMultiLineCheckBox", "OptTabMemo"}));
  // The memo is read-only yet is still listed as a tab stop above.
  EXPECT_TRUE(def.Find("OptTabMemo")->ReadOnly);
}

// One form carries its changes from step to step, so each check sees every earlier disable or
// hide.
TEST(DialogKeys, LettersSkipWhatCannotTakeTheFocus) {
  const TFormDef& def = OptionsFormDef();
  MemoryForm form(def);
  // The group's first control disabled: its letter goes to the next one inside the group.
  form.SetEnabled("PositionCaseComboBox", false);
  EXPECT_EQ(FindMnemonic(def, form, U'P')->Control, "RectMarginEdit");
  form.SetEnabled("RectMarginEdit", false);
  EXPECT_FALSE(FindMnemonic(def, form, U'P')) << "nothing left inside the group";
  // A label's named control hidden: the letter does nothing rather than land elsewhere.
  form.SetVisible("DefaultCommandLineEdit", false);
  EXPECT_FALSE(FindMnemonic(def, form, U'D'));
  // A label without a named control skips a disabled neighbour.
  const TFormDef& font = RiloFontDialogDef();
  MemoryForm fontForm(font);
  fontForm.SetEnabled("Edit1", false);
  EXPECT_EQ(FindMnemonic(font, fontForm, U'R')->Control, "Edit2");
  // A disabled check box keeps its letter to itself.
  form.SetEnabled("TopMostCheckBox", false);
  EXPECT_FALSE(FindMnemonic(def, form, U'A'));
}

TEST(DialogKeys, ALetterSharedByTwoControlsGoesToEachInTurn) {
  TFormDef def;
  def.Name = "Shared";
  // A form built in place: the first label names its edit, the check box shares the letter N, and
  // the last label has no named control.
  def.Controls = {
      Label("First", "&Name").Focuses("FirstEdit"),
      Edit("FirstEdit"),
      CheckBox("Second", "&New"),
      Edit("Other"),
      Label("Third", "N&ote"),  // another letter
  };
  MemoryForm form(def);
  auto first = FindMnemonic(def, form, U'n');
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Control, "FirstEdit");
  auto second = FindMnemonic(def, form, U'n', first->Control);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Control, "Second");
  EXPECT_TRUE(second->Press);
  EXPECT_EQ(FindMnemonic(def, form, U'n', "Second")->Control, "FirstEdit") << "round again";
  // The last label names no control and has no tab stop after it, so its letter wraps to the
  // form's first tab stop.
  EXPECT_EQ(FindMnemonic(def, form, U'o')->Control, "FirstEdit")
      << "a last label's next tab stop is the form's first";
}

}  // namespace
}  // namespace rilo
