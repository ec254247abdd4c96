// Documents whose windows went, opened again from a key or the tab menu, and the tab order a
// restart brings back; both kept in the settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ClosedTabs.h"
#include "app/TabKeys.h"
#include "common/WMUnit.h"
#include "settings/IniFile.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

// The bar's folder, holding both the editor and the settings file.
const std::string kDir = "C:\\Tools\\RiloTab\\";
const std::string kIni = kDir + "RiloTab.ini";
const std::string kEditor = kDir + "RiloQuend.exe";

using Lines = std::vector<std::string>;

// count paths under C:\d\: Numbered("n", 2) gives C:\d\n0.txt and C:\d\n1.txt.
Lines Numbered(const std::string& stem, int count) {
  Lines out;
  for (int i = 0; i < count; ++i) out.push_back("C:\\d\\" + stem + std::to_string(i) + ".txt");
  return out;
}

// Remember puts a path first and drops an earlier copy that differs only in letter case. A name
// without a folder, or an empty one, is refused.
TEST(ClosedTabs, NewestFirstEachOnceAtMostTen) {
  TClosedTabs list;
  for (const char* p : {"C:\\a.txt", "C:\\b.txt", "C:\\c.txt"}) list.Remember(p);
  EXPECT_EQ(list.Paths(), (Lines{"C:\\c.txt", "C:\\b.txt", "C:\\a.txt"}));
  list.Remember("c:\\A.TXT");
  EXPECT_EQ(list.Paths(), (Lines{"c:\\A.TXT", "C:\\c.txt", "C:\\b.txt"}))
      << "closed again: to the front, letter case aside, its earlier place gone";
  list.Remember("無題");
  list.Remember("");
  EXPECT_EQ(list.Paths().size(), 3u) << "no folder, no document";

  // Twelve more leave n11 first and n2 last: the ten newest.
  for (const auto& p : Numbered("n", 12)) list.Remember(p);
  ASSERT_EQ(list.Paths().size(), TClosedTabs::kCapacity);
  EXPECT_EQ(list.Paths().front(), "C:\\d\\n11.txt");
  EXPECT_EQ(list.Paths().back(), "C:\\d\\n2.txt");

  // As read from the file: the same rules, and no change to write back.
  Lines read = {"C:\\x.txt", "", "C:\\X.txt", "plain"};
  for (const auto& p : Numbered("r", 12)) read.push_back(p);
  // Read in file order: "" and "plain" are refused, "C:\X.txt" is a copy of the first entry, and
  // r0 onwards fill the list up to capacity.
  list.Load(read);
  EXPECT_FALSE(list.Changed());
  ASSERT_EQ(list.Paths().size(), TClosedTabs::kCapacity);
  EXPECT_EQ(list.Paths()[0], "C:\\x.txt");
  EXPECT_EQ(list.Paths()[1], "C:\\d\\r0.txt");
}

// Windows whose paths are in the saved list come first, in saved order; each saved entry takes at
// most one window, the first unused one in pass order, so windows on the same document keep their
// order. Everything else follows in pass order.
TEST(ClosedTabs, FirstPassOrderFollowsTheSavedPaths) {
  const WindowHandle a(4), b(8), c(12), d(16), e(20);
  const TWindowList pass = {
      {"C:\\c.txt", c}, {"C:\\b.txt", b}, {"C:\\dup.txt", d}, {"C:\\a.txt", a}, {"C:\\DUP.txt", e}};
  struct Case {
    const char* name;
    Lines saved;
    std::vector<WindowHandle> order;
  } cases[] = {
      {"nothing saved: pass order", {}, {c, b, d, a, e}},
      {"saved order, letter case aside",
       {"C:\\a.txt", "c:\\B.TXT", "C:\\c.txt", "C:\\dup.txt", "C:\\dup.txt"},
       {a, b, c, d, e}},
      {"unknown windows after the known, in pass order", {"C:\\a.txt"}, {a, c, b, d, e}},
      {"windows on one document keep their relative order",
       {"C:\\dup.txt", "C:\\b.txt", "C:\\dup.txt"},
       {d, b, e, c, a}},
      {"a saved path with no window, and one saved once too often, are passed over",
       {"C:\\gone.txt", "C:\\b.txt", "C:\\b.txt", "C:\\a.txt"},
       {b, a, c, d, e}},
  };
  for (const auto& k : cases) {
    std::vector<WindowHandle> got;
    for (const auto& entry : InSavedOrder(pass, k.saved)) got.push_back(entry.Window);
    EXPECT_EQ(got, k.order) << k.name;
  }
}

// The bar with the editor beside it and a settings file read at start.
struct ReopenBar : BarFixture {
  // The editor and the settings file are put in place before FormCreate, which reads them at
  // start; an empty ini means there is no settings file at all.
  explicit ReopenBar(const std::string& ini = "") : BarFixture({}, false) {
    files.Put(kEditor, "");
    if (!ini.empty()) files.Put(kIni, ini);
    form.FormCreate();
  }
  // A middle click on tab k, and the pass that follows the editor's close.
  void MiddleClick(int k) {
    // Aims at x = k * 100 + 10, y = 5 for tab k; the Tick lets the pass see that the editor's
    // window is gone.
    form.TabControlMouseDown(TMouseButton::mbMiddle, {}, {k * 100 + 10, 5});
    Tick();
  }
  Lines Parameters() const {
    Lines out;
    for (const auto& c : shell.calls) out.push_back(c.parameters);
    return out;
  }
  // Writes the settings, then reads the file back through the same codec to check what was stored.
  TIniFile Saved() {
    form.SaveSettings();
    TIniFile ini;
    ini.Load(files, ansi, kIni);
    return ini;
  }
};

TEST(ClosedTabs, AClosedDocumentComesBackWithTheKeyWhileAnEditorIsInFront) {
  ReopenBar bar;
  const auto a = bar.desktop.AddEditor("C:\\w\\a.txt");
  const auto b = bar.desktop.AddEditor("C:\\w\\b.txt");
  bar.desktop.SetForeground(a);
  // b was added last and a is in front, so the tab order is b, a.
  bar.Tick();  // tabs: b, a
  EXPECT_EQ(bar.view.hotKeys.held.count(kReopenTabKeyId), 0u)
      << "nothing to reopen: the editor keeps the combination";

  // Closing tab 0 closes b: it goes on the list and Ctrl+Shift+T is registered.
  bar.MiddleClick(0);
  ASSERT_FALSE(bar.desktop.Exists(b));
  EXPECT_EQ(bar.form.ClosedTabs().Paths(), (Lines{"C:\\w\\b.txt"}));
  ASSERT_EQ(bar.view.hotKeys.held.count(kReopenTabKeyId), 1u);
  EXPECT_EQ(bar.view.hotKeys.held.at(kReopenTabKeyId).modifiers, hkCtrl | hkShift);
  EXPECT_EQ(bar.view.hotKeys.held.at(kReopenTabKeyId).vk, 'T');

  // The key launches the editor with the path quoted, takes the entry off the list and, with the
  // list now empty, lets the combination go.
  bar.form.HotKeyPressed(kReopenTabKeyId);
  ASSERT_EQ(bar.shell.calls.size(), 1u);
  EXPECT_EQ(bar.shell.calls[0].file, kEditor);
  EXPECT_EQ(bar.shell.calls[0].parameters, "\"C:\\w\\b.txt\"") << "as a bookmark entry opens";
  EXPECT_TRUE(bar.form.ClosedTabs().Empty()) << "opened again: off the list";
  EXPECT_EQ(bar.view.hotKeys.held.count(kReopenTabKeyId), 0u);
  bar.form.HotKeyPressed(kReopenTabKeyId);
  EXPECT_EQ(bar.shell.calls.size(), 1u) << "nothing left to open";

  // Another program in front: no key of the bar's.
  bar.MiddleClick(0);
  bar.desktop.SetForeground(bar.desktop.AddWindow("Notepad"));
  bar.Tick();
  EXPECT_TRUE(bar.view.hotKeys.held.empty());
}

// Only the window its user closed is remembered: the silent editor still exists, and the untitled
// one has no folder.
TEST(ClosedTabs, OnlyWindowsThatWentAreRememberedAndNotThoseOfTheExitSequence) {
  ReopenBar bar;
  const auto silent = bar.desktop.AddEditor("C:\\w\\silent.txt");
  const auto user = bar.desktop.AddEditor("C:\\w\\user.txt");
  const auto untitled = bar.desktop.AddEditor("untitled");
  // Each takes a while to go, so that passes run inside the exit sequence.
  MemoryDesktop::EditorBehaviour slow;
  slow.closeLater = true;
  slow.closeDelayMs = 40;
  bar.desktop.AddEditor("C:\\w\\x.txt", slow);
  bar.desktop.AddEditor("C:\\w\\y.txt", slow);
  bar.Tick();
  // Closed by its user; one that went without a document; one that only stopped reporting.
  bar.desktop.At(silent).behaviour.silent = true;
  bar.desktop.DestroyWindow(user);
  bar.desktop.DestroyWindow(untitled);
  bar.Tick();
  EXPECT_TRUE(bar.desktop.Exists(silent));
  EXPECT_EQ(bar.form.ClosedTabs().Paths(), (Lines{"C:\\w\\user.txt"}));

  // The exit closes the slow editors 40 ms later, so passes run during the exit sequence; the list
  // must stay as it was.
  bar.form.SetTakeWithAllRilo(true);
  bar.view.Close();
  ASSERT_TRUE(bar.view.closed);
  const Lines left = bar.Captions();
  ASSERT_EQ(std::count(left.begin(), left.end(), "x.txt"), 0) << "a pass took x's tab";
  EXPECT_EQ(bar.form.ClosedTabs().Paths(), (Lines{"C:\\w\\user.txt"}))
      << "the bar's own exit closed x and y";
}

TEST(ClosedTabs, TheTabMenuOffersEveryDocumentAndAMissingEditorIsSaid) {
  ReopenBar bar;
  TAction& reopen = *bar.form.FindAction("ReopenTabAction");
  // With the list empty the action is hidden and has no items.
  bar.form.Update(reopen);
  EXPECT_FALSE(reopen.Visible) << "nothing to reopen: the menu as it always was";
  EXPECT_TRUE(reopen.Items.empty());

  const auto first = bar.desktop.AddEditor("C:\\w\\R&D.txt");
  const auto second = bar.desktop.AddEditor("D:\\gone\\readme.txt");
  bar.Tick();
  bar.desktop.DestroyWindow(first);
  bar.Tick();
  bar.desktop.DestroyWindow(second);
  bar.Tick();
  bar.form.Update(reopen);
  EXPECT_TRUE(reopen.Enabled && reopen.Visible);
  // Items are newest first, each "name\tpath", with & doubled so the caption shows no accelerator.
  EXPECT_EQ(reopen.Caption, "閉じたタブを開き直す");
  ASSERT_EQ(reopen.Items.size(), 2u);
  EXPECT_EQ(reopen.Items[0].Caption, "readme.txt\tD:\\gone\\readme.txt");
  EXPECT_EQ(reopen.Items[1].Caption, "R&&D.txt\tC:\\w\\R&D.txt") << "no accelerator";

  // A document that no longer exists is still offered: the editor decides.
  reopen.OnItem(reopen, reopen.Items[1].Tag);
  EXPECT_EQ(bar.Parameters(), (Lines{"\"C:\\w\\R&D.txt\""}));
  EXPECT_EQ(bar.form.ClosedTabs().Paths(), (Lines{"D:\\gone\\readme.txt"}));

  // With the editor gone, Execute shows the message, launches nothing and keeps the entry.
  bar.files.Remove(kEditor);
  bar.form.Execute(reopen);
  EXPECT_EQ(bar.shell.calls.size(), 1u);
  EXPECT_EQ(bar.dialogs.messages,
            (Lines{"RiloQuend.exe\rが見つかりません\r同じフォルダにおいてください"}));
  EXPECT_EQ(bar.form.ClosedTabs().Paths(), (Lines{"D:\\gone\\readme.txt"}))
      << "not opened: still there";
}

TEST(ClosedTabs, TheListIsKeptAcrossALoadAndASave) {
  const std::string hand =
      "[ClosedTabs]\r\nPath7=C:\\h\\later.txt\r\nPath2=C:\\h\\first.txt\r\n"
      "path9=\r\nOther=kept\r\n";
  {
    // Nothing closed: the section stays as the user wrote it, numbers and all.
    ReopenBar bar(hand);
    // Paths are read in order of their key numbers, so Path2 comes before Path7, and the empty
    // path9 is dropped.
    EXPECT_EQ(bar.form.ClosedTabs().Paths(), (Lines{"C:\\h\\first.txt", "C:\\h\\later.txt"}));
    TIniFile saved = bar.Saved();
    // Nothing changed, so the section is written back with its keys as they were, unknown and
    // empty ones included.
    EXPECT_EQ(saved.KeyNames("ClosedTabs"), (Lines{"Path7", "Path2", "path9", "Other"}));
  }
  {
    ReopenBar bar(hand);
    bar.desktop.AddEditor("C:\\h\\new.txt");
    bar.Tick();
    bar.MiddleClick(0);
    TIniFile saved = bar.Saved();
    // After a change the Path keys are written again from 0, newest first, after the keys that are
    // kept; the empty path9 is dropped.
    EXPECT_EQ(saved.KeyNames("ClosedTabs"), (Lines{"Other", "Path0", "Path1", "Path2"}));
    EXPECT_EQ(ReadPathList(saved, "ClosedTabs"),
              (Lines{"C:\\h\\new.txt", "C:\\h\\first.txt", "C:\\h\\later.txt"}));

    ReopenBar next(*bar.files.Get(kIni));
    EXPECT_EQ(next.form.ClosedTabs().Paths(),
              (Lines{"C:\\h\\new.txt", "C:\\h\\first.txt", "C:\\h\\later.txt"}));
  }
  {
    // Every document opened again: the section goes.
    ReopenBar bar("[ClosedTabs]\r\nPath0=C:\\h\\only.txt\r\n");
    // Reopening the only entry empties the list, and the whole section is removed.
    bar.form.HotKeyPressed(kReopenTabKeyId);
    EXPECT_FALSE(bar.Saved().SectionExists("ClosedTabs"));
  }
}

TEST(ClosedTabs, TabOrderSavedAtExitOrdersOnlyTheFirstPass) {
  ReopenBar bar;
  const Lines paths = {"C:\\o\\a.txt", "C:\\o\\b.txt", "C:\\o\\c.txt"};
  for (const auto& p : paths) bar.desktop.AddEditor(p);
  bar.desktop.AddEditor("");
  bar.Tick();
  // The untitled editor, added last, has the first tab but no path, so it is left out of the saved
  // order.
  ASSERT_EQ(bar.Captions(), (Lines{"", "c.txt", "b.txt", "a.txt"}));
  EXPECT_EQ(ReadPathList(bar.Saved(), "TabOrder"),
            (Lines{"C:\\o\\c.txt", "C:\\o\\b.txt", "C:\\o\\a.txt"}))
      << "a tab without a document has no place to keep";

  // The bar restarts after a was used last: the z-order alone would give a first.
  ReopenBar next(*bar.files.Get(kIni));
  // Added as b, c, a, the order the z-order alone would use (a first); the saved order puts them
  // back as c, b, a.
  for (int i : {1, 2, 0}) next.desktop.AddEditor(paths[i]);
  next.Tick();
  EXPECT_EQ(next.Captions(), (Lines{"c.txt", "b.txt", "a.txt"}));
  // A later pass appends as ever, and a saved order is not applied twice.
  next.desktop.AddEditor("C:\\o\\0.txt");
  next.Tick();
  EXPECT_EQ(next.Captions(), (Lines{"c.txt", "b.txt", "a.txt", "0.txt"}));

  // No tabs at exit: no order kept.
  ReopenBar empty(*bar.files.Get(kIni));
  EXPECT_FALSE(empty.Saved().SectionExists("TabOrder"));
}

}  // namespace
}  // namespace rilo::test
