// Switching tabs from the keyboard: the bindings, which tab a key selects, hot keys held only
// while an editor is in front, and the [Keyboard] section of the settings file.
#include <gtest/gtest.h>

#include "app/TabKeys.h"
#include "settings/IniFile.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

// Parsing ignores case, as well as spaces and tabs around each part, and accepts Control as a
// synonym for Ctrl. F1–F24 map to consecutive codes (F5 0x74, F12 0x7B, F24 0x87), and letters map
// to their upper-case code. A binding with no Ctrl, Alt or Win, or with an empty, doubled, unknown
// or out-of-range part, or with full-width letters, is rejected.
TEST(TabKeys, KeyNamesParseInAnyCaseAndUnknownOnesTurnTheBindingOff) {
  struct Case {
    const char* text;
    std::optional<THotKey> want;
  } cases[] = {
      {"Ctrl+Tab", THotKey{hkCtrl, 0x09}},
      {"ctrl+shift+tab", THotKey{hkCtrl | hkShift, 0x09}},
      {" Shift + Control + TAB ", THotKey{hkCtrl | hkShift, 0x09}},
      {"Alt+F5", THotKey{hkAlt, 0x74}},
      {"Alt+F12", THotKey{hkAlt, 0x7B}},
      {"Ctrl+F24", THotKey{hkCtrl, 0x87}},
      {"\tCtrl\t+ Tab\t", THotKey{hkCtrl, 0x09}},
      {"ctrl+pagedown", THotKey{hkCtrl, 0x22}},
      {"Ctrl+q", THotKey{hkCtrl, 'Q'}},
      {"Alt+7", THotKey{hkAlt, '7'}},
      {"Win+Tab", THotKey{hkWin, 0x09}},
      {"shift+win+F3", THotKey{hkShift | hkWin, 0x72}},
      {"Shift+Alt+Home", THotKey{hkShift | hkAlt, 0x24}},
      // Keys of plain or shifted typing stay the editor's.
      {"Tab", std::nullopt},
      {"Shift+Tab", std::nullopt},
      {"A", std::nullopt},
      {"Shift+1", std::nullopt},
      {"F5", std::nullopt},
      {"", std::nullopt},
      {"Ctrl+", std::nullopt},
      {"Ctrl", std::nullopt},
      {"Ctrl+Tab+Q", std::nullopt},
      {"Hyper+Tab", std::nullopt},
      {"Ctrl+F25", std::nullopt},
      {"Ctrl+F0", std::nullopt},
      {"Ctrl+Ｔａｂ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHotKey(c.text), c.want) << c.text;

  // A modifier set stands alone, without a key. Empty text, text that includes a key, an unknown
  // name, and Shift on its own are all rejected.
  EXPECT_EQ(ParseModifiers("Alt"), hkAlt);
  EXPECT_EQ(ParseModifiers("ctrl+ALT"), hkCtrl | hkAlt);
  EXPECT_EQ(ParseModifiers(""), std::nullopt);
  EXPECT_EQ(ParseModifiers("Alt+1"), std::nullopt);
  EXPECT_EQ(ParseModifiers("Meta"), std::nullopt);
  EXPECT_EQ(ParseModifiers("Win"), hkWin);
  EXPECT_EQ(ParseModifiers("Shift+Alt"), hkShift | hkAlt);
  EXPECT_EQ(ParseModifiers("Shift"), std::nullopt) << "Shift+1 .. Shift+9 are typing";
}

// Next and previous wrap modulo count, and from -1 they give the first and the last tab. Jump ids
// select id − kJumpKeyId1, or -1 past the end. kJumpKeyId9 always selects the last tab (12 tabs
// give 11). An empty strip or an unknown id gives -1.
TEST(TabKeys, EachKeySelectsItsTab) {
  struct Case {
    const char* name;
    int id, count, current, want;
  } cases[] = {
      {"next", kNextTabKeyId, 3, 0, 1},
      {"next wraps", kNextTabKeyId, 3, 2, 0},
      {"previous", kPrevTabKeyId, 3, 2, 1},
      {"previous wraps", kPrevTabKeyId, 3, 0, 2},
      {"next with nothing selected", kNextTabKeyId, 3, -1, 0},
      {"previous with nothing selected", kPrevTabKeyId, 3, -1, 2},
      {"next of one", kNextTabKeyId, 1, 0, 0},
      {"Alt+1", kJumpKeyId1, 3, 2, 0},
      {"Alt+3", kJumpKeyId1 + 2, 3, 0, 2},
      {"Alt+4 with three tabs", kJumpKeyId1 + 3, 3, 0, -1},
      {"Alt+8 with eight", kJumpKeyId1 + 7, 8, 0, 7},
      {"Alt+9 is the last", kJumpKeyId9, 12, 0, 11},
      {"Alt+9 of one", kJumpKeyId9, 1, 0, 0},
      {"no tabs", kNextTabKeyId, 0, -1, -1},
      {"Alt+9 and no tabs", kJumpKeyId9, 0, -1, -1},
      {"unknown id", 99, 3, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TabForHotKey(c.id, c.count, c.current), c.want) << c.name;
  }
}

// Same three editors as a click would reach, plus one window that is not an editor, used to take
// the foreground away from every editor.
struct ThreeEditors : BarFixture {
  ThreeEditors() {
    a = desktop.AddEditor("C:\\a.txt");
    b = desktop.AddEditor("C:\\b.txt");
    c = desktop.AddEditor("C:\\c.txt");
    other = desktop.AddWindow("Notepad");
    desktop.SetForeground(a);
    Tick();  // tabs: c, b, a; a selected
  }
  WindowHandle a, b, c, other;
};

// With an editor in front, 11 keys are held: next, previous and nine jumps. Moving from one editor
// to another makes no calls. Each change between held and not held makes exactly 11 calls, and a
// second pass makes none.
TEST(TabKeys, HeldExactlyWhileAnEditorIsInFrontAndNoCallWhenNothingChanged) {
  ThreeEditors bar;
  MemoryHotKeys& keys = bar.view.hotKeys;
  EXPECT_EQ(keys.held.size(), 11u) << "next, previous and Alt+1..9 with an editor in front";
  const int calls = keys.calls;
  bar.desktop.SetForeground(bar.b);
  bar.Tick();
  EXPECT_EQ(keys.calls, calls) << "editor to editor: nothing to do";

  struct Step {
    const char* name;
    WindowHandle front;
    bool held;
  } steps[] = {
      {"another program", bar.other, false},        {"back to an editor", bar.a, true},
      {"the bar itself", bar.view.Handle(), false}, {"an editor again", bar.c, true},
      {"no window", WindowHandle(), false},
  };
  for (const auto& s : steps) {
    const int before = keys.calls;
    bar.desktop.SetForeground(s.front);
    bar.Tick();
    EXPECT_EQ(keys.held.empty(), !s.held) << s.name;
    EXPECT_EQ(keys.calls - before, 11)
        << s.name << ": each of the eleven keys taken or let go once";
    const int after = keys.calls;
    bar.Tick();
    EXPECT_EQ(keys.calls, after) << s.name << ": a second pass changes nothing";
  }
}

// Ctrl+Tab, the default next binding, is already registered elsewhere. Only that binding is
// skipped: previous is still held, and no message or error dialog appears.
TEST(TabKeys, ACombinationAnotherProgramHoldsIsSkippedQuietly) {
  BarFixture bar;
  bar.view.hotKeys.taken.push_back({hkCtrl, 0x09});
  const WindowHandle a = bar.desktop.AddEditor("C:\\a.txt");
  bar.desktop.SetForeground(a);
  bar.Tick();
  EXPECT_EQ(bar.view.hotKeys.held.count(kNextTabKeyId), 0u);
  EXPECT_EQ(bar.view.hotKeys.held.count(kPrevTabKeyId), 1u);
  EXPECT_TRUE(bar.dialogs.messages.empty() && bar.dialogs.errors.empty());
}

// Next from tab 2 wraps to tab 0 and raises c's owner once. Previous returns to a, and a click
// afterwards raises a again, for two raises in total. Jumping to tab 1 restores b's minimised
// owner, and Alt+6 with three tabs leaves the selection on tab 1.
TEST(TabKeys, AKeyActivatesItsTabAsAClickWould) {
  ThreeEditors bar;
  ASSERT_EQ(bar.view.tabs.TabIndex(), 2);
  bar.form.HotKeyPressed(kNextTabKeyId);  // wraps to c
  EXPECT_EQ(bar.view.tabs.TabIndex(), 0);
  EXPECT_EQ(bar.desktop.SentTo(bar.desktop.GetOwner(bar.c), MemoryDesktop::kBroughtToTop).size(),
            1u)
      << "raised as a click raises it";
  bar.form.HotKeyPressed(kPrevTabKeyId);  // back to a; a click right after still activates
  bar.form.TabControlMouseDown(TMouseButton::mbLeft, {.Left = true}, {2 * 100 + 10, 5});
  bar.form.TabControlMouseUp(TMouseButton::mbLeft, {}, {2 * 100 + 10, 5});
  EXPECT_EQ(bar.desktop.SentTo(bar.desktop.GetOwner(bar.a), MemoryDesktop::kBroughtToTop).size(),
            2u);
  // A minimised editor is restored, as a click restores it.
  const WindowHandle owner = bar.desktop.GetOwner(bar.b);
  bar.desktop.SetIconic(owner, true);
  bar.form.HotKeyPressed(kJumpKeyId1 + 1);
  EXPECT_EQ(bar.view.tabs.TabIndex(), 1);
  EXPECT_FALSE(bar.desktop.IsIconic(owner));
  bar.form.HotKeyPressed(kJumpKeyId1 + 5);  // Alt+6 with three tabs
  EXPECT_EQ(bar.view.tabs.TabIndex(), 1);
}

// [Keyboard] has no dialog: the user edits the file, also while the bar runs. A save writes only
// the keys the file lacks, so an edit made meanwhile stays.
TEST(TabKeys, KeysEditedWhileTheBarRunsAreKept) {
  // The file starts with NextTab and PrevTab set. While the bar runs it is replaced by a version
  // with a new NextTab, an added JumpModifier and no PrevTab. Saving keeps both of those edits and
  // writes back only PrevTab.
  BarFixture bar({}, false);
  const std::string ini = "C:\\Tools\\RiloTab\\RiloTab.ini";
  bar.files.Put(ini, "[Keyboard]\r\nNextTab=Ctrl+Tab\r\nPrevTab=Ctrl+Shift+Tab\r\n");
  bar.form.FormCreate();
  bar.files.Put(ini, "[Keyboard]\r\nNextTab=Ctrl+PageDown\r\nJumpModifier=Ctrl+Alt\r\n");
  bar.form.SaveSettings();
  TIniFile written;
  ASSERT_TRUE(written.Load(bar.files, bar.ansi, ini));
  EXPECT_EQ(written.ReadString("Keyboard", "NextTab", "?"), "Ctrl+PageDown");
  EXPECT_EQ(written.ReadString("Keyboard", "JumpModifier", "?"), "Ctrl+Alt");
  EXPECT_EQ(written.ReadString("Keyboard", "PrevTab", "?"), "Ctrl+Shift+Tab") << "a missing key";
}

// An empty NextTab and a Bogus JumpModifier turn next and the jumps off, which leaves only
// previous held. Saving writes all three values back exactly as read. A fixture with no file
// writes the defaults Ctrl+Tab, Ctrl+Shift+Tab and Alt.
TEST(TabKeys, SettingsSectionReadWrittenAndTurnsBindingsOff) {
  BarFixture bar({}, false);
  bar.files.Put("C:\\Tools\\RiloTab\\RiloTab.ini",
                "[Keyboard]\r\nNextTab=\r\nPrevTab=ctrl+pageup\r\nJumpModifier=Bogus\r\n");
  bar.form.FormCreate();
  const WindowHandle a = bar.desktop.AddEditor("C:\\a.txt");
  bar.desktop.SetForeground(a);
  bar.Tick();
  ASSERT_EQ(bar.view.hotKeys.held.size(), 1u) << "next off, jumps off, previous on";
  // held is keyed by key id, so its single entry is the previous binding; ctrl+pageup parses to
  // code 0x21.
  EXPECT_EQ(bar.view.hotKeys.held.begin()->second.vk, 0x21);
  bar.form.SaveSettings();
  TIniFile ini;
  ASSERT_TRUE(ini.Load(bar.files, bar.ansi, "C:\\Tools\\RiloTab\\RiloTab.ini"));
  EXPECT_EQ(ini.ReadString("Keyboard", "NextTab", "?"), "");
  EXPECT_EQ(ini.ReadString("Keyboard", "PrevTab", "?"), "ctrl+pageup");
  EXPECT_EQ(ini.ReadString("Keyboard", "JumpModifier", "?"), "Bogus")
      << "kept as the user wrote it";

  BarFixture fresh;
  fresh.form.SaveSettings();
  TIniFile written;
  ASSERT_TRUE(written.Load(fresh.files, fresh.ansi, "C:\\Tools\\RiloTab\\RiloTab.ini"));
  EXPECT_EQ(written.ReadString("Keyboard", "NextTab", "?"), "Ctrl+Tab") << "defaults on";
  EXPECT_EQ(written.ReadString("Keyboard", "PrevTab", "?"), "Ctrl+Shift+Tab");
  EXPECT_EQ(written.ReadString("Keyboard", "JumpModifier", "?"), "Alt");
}

}  // namespace
}  // namespace rilo::test
