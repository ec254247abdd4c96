// The discovery pass: editors found, reconciled into a stable tab order, captions, selection.
#include <gtest/gtest.h>

#include <string>

#include "common/EditorContract.h"
#include "common/TextEncoding.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

using Captions = std::vector<std::string>;

// Each Tick runs one discovery pass over the fake desktop. The first pass takes windows in
// enumeration order, newest first, and later windows are appended.
TEST(Discovery, FirstPassTakesEnumerationOrderAndLaterWindowsGoLast) {
  BarFixture bar;
  // Each new window stands on top of the z-order, so enumeration meets b before a.
  const auto a = bar.desktop.AddEditor("C:\\docs\\a.txt");
  const auto b = bar.desktop.AddEditor("C:\\docs\\b.txt");
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"b.txt", "a.txt"}));
  EXPECT_EQ(bar.TabObjects(), (std::vector<WindowHandle>{b, a}));

  // Started later and on top of everything: still the last tab.
  const auto c = bar.desktop.AddEditor("C:\\docs\\c.txt");
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"b.txt", "a.txt", "c.txt"}));
  EXPECT_EQ(bar.form.TabWindows().back().Window, c);
}

TEST(Discovery, RenameKeepsPositionAndGoneWindowLeavesOthersInOrder) {
  BarFixture bar;
  const auto a = bar.desktop.AddEditor("C:\\docs\\a.txt");
  const auto b = bar.desktop.AddEditor("C:\\docs\\b.txt");
  const auto c = bar.desktop.AddEditor("C:\\docs\\c.txt");
  bar.Tick();
  ASSERT_EQ(bar.Captions(), (Captions{"c.txt", "b.txt", "a.txt"}));

  // A new path for the same window updates its tab in place at index 1 rather than moving it.
  bar.desktop.SetPath(b, "D:\\new\\renamed.txt");
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"c.txt", "renamed.txt", "a.txt"}));
  EXPECT_EQ(bar.form.TabWindows()[1].Path, "D:\\new\\renamed.txt");

  bar.desktop.DestroyWindow(b);
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"c.txt", "a.txt"}));
  EXPECT_EQ(bar.TabObjects(), (std::vector<WindowHandle>{c, a}));

  bar.desktop.DestroyWindow(a);
  bar.desktop.DestroyWindow(c);
  bar.Tick();
  EXPECT_TRUE(bar.Captions().empty());
  EXPECT_TRUE(bar.form.TabWindows().empty());
}

// Tabs are keyed by window, not by path, so two windows with one document give two tabs.
TEST(Discovery, SameDocumentTwiceGivesTwoTabs) {
  BarFixture bar;
  bar.desktop.AddEditor("C:\\docs\\same.txt");
  bar.desktop.AddEditor("C:\\docs\\same.txt");
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"same.txt", "same.txt"}));
}

TEST(Discovery, WindowReportedTwiceInOnePassGivesOneTab) {
  // Whether or not tabs existed before the pass: one window is one tab.
  for (bool tabsBefore : {false, true}) {
    SCOPED_TRACE(tabsBefore);
    BarFixture bar;
    if (tabsBefore) {
      bar.desktop.AddEditor("C:\\docs\\first.txt");
      bar.Tick();
    }
    // reportTwice makes the editor answer the query twice in one pass. The extra Tick at 262
    // checks that no duplicate shows up on the next pass either.
    const auto twice = bar.desktop.AddEditor("C:\\docs\\twice.txt", {.reportTwice = true});
    bar.Tick();
    int count = 0;
    for (auto w : bar.TabObjects()) count += (w == twice);
    EXPECT_EQ(count, 1);
    bar.Tick();
    EXPECT_EQ(bar.view.tabs.Count(), tabsBefore ? 2 : 1);
  }
}

TEST(Discovery, TwoPathsInOnePassGiveOneTabWithTheLaterPath) {
  for (bool tabsBefore : {false, true}) {
    SCOPED_TRACE(tabsBefore);
    BarFixture bar;
    if (tabsBefore) {
      bar.desktop.AddEditor("C:\\docs\\first.txt");
      bar.Tick();
    }
    // secondPath makes the editor report two paths in one pass; the tab takes the one reported
    // later.
    const auto e = bar.desktop.AddEditor("C:\\docs\\old.txt", {.secondPath = "C:\\new.txt"});
    bar.Tick();
    EXPECT_EQ(bar.Captions(),
              tabsBefore ? (Captions{"first.txt", "new.txt"}) : (Captions{"new.txt"}));
    std::string path;
    bar.form.PathOfWindow(e, path);
    EXPECT_EQ(path, "C:\\new.txt");
  }
}

TEST(Discovery, NeighbouringWindowsGoneInOnePassLeaveNoStaleTab) {
  // Tabs d c b a (each new window stands on top of the z-order).
  struct Case {
    // Index 0 is a and 3 is d. For example, {1, 2} removes b and c together, leaving d then a.
    std::vector<int> gone;  // indices into {a, b, c, d}
    Captions left;
  } cases[] = {
      {{1, 2}, {"d.txt", "a.txt"}}, {{2, 3}, {"b.txt", "a.txt"}}, {{0, 1}, {"d.txt", "c.txt"}},
      {{0, 1, 2}, {"d.txt"}},       {{0, 2}, {"d.txt", "b.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.gone));
    BarFixture bar;
    WindowHandle w[4];
    for (int i = 0; i < 4; ++i) {
      w[i] = bar.desktop.AddEditor(std::string("C:\\") + char('a' + i) + ".txt");
    }
    bar.Tick();
    ASSERT_EQ(bar.Captions(), (Captions{"d.txt", "c.txt", "b.txt", "a.txt"}));
    for (int i : c.gone) bar.desktop.DestroyWindow(w[i]);
    bar.Tick();
    EXPECT_EQ(bar.Captions(), c.left);
    EXPECT_EQ(bar.form.TabWindows().size(), c.left.size());
  }
}

TEST(Discovery, SilentEditorLosesItsTabAndComesBackLast) {
  BarFixture bar;
  const auto a = bar.desktop.AddEditor("C:\\a.txt");
  const auto b = bar.desktop.AddEditor("C:\\b.txt");
  bar.Tick();
  ASSERT_EQ(bar.Captions(), (Captions{"b.txt", "a.txt"}));
  // A silent editor answers no query, so its tab is removed. When it answers again it counts as
  // new and is appended after a.
  bar.desktop.At(b).behaviour.silent = true;
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"a.txt"}));
  bar.desktop.At(b).behaviour.silent = false;
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"a.txt", "b.txt"}));
  (void)a;
}

TEST(Discovery, HungEditorKeepsItsTabPositionAndPathWhileOthersStayCurrent) {
  BarFixture bar;
  const auto a = bar.desktop.AddEditor("C:\\a.txt");
  const auto b = bar.desktop.AddEditor("C:\\b.txt");
  const auto c = bar.desktop.AddEditor("C:\\c.txt");
  bar.Tick();
  ASSERT_EQ(bar.Captions(), (Captions{"c.txt", "b.txt", "a.txt"}));

  bar.desktop.At(b).behaviour.hung = true;
  bar.desktop.SetPath(b, "C:\\unseen.txt");
  bar.desktop.SetPath(a, "C:\\a2.txt");
  // Unsigned subtraction of the tick counts stays correct even if the counter wraps between the
  // reads.
  const std::uint32_t before = bar.desktop.TickCount();
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"c.txt", "b.txt", "a2.txt"}));
  // The pass waited for the hung window no longer than its bound.
  EXPECT_LE(bar.desktop.TickCount() - before, kQueryTimeoutMs);

  // A hung window the bar has never seen gets no tab (there is no path to show).
  bar.desktop.AddEditor("C:\\new.txt", {.hung = true});
  bar.Tick();
  // Still three tabs: the hung newcomer gets none, while hung b keeps its tab and its old path.
  EXPECT_EQ(bar.view.tabs.Count(), 3);

  // Once it has gone for good, its tab goes.
  bar.desktop.DestroyWindow(b);
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"c.txt", "a2.txt"}));
  (void)c;
}

TEST(Discovery, WindowThatReportsThenMissesItsBoundCountsWithWhatItReported) {
  // A tab whose editor reports a new path and then stalls takes that path, once; a window
  // the bar has never seen gets its tab the same way.
  BarFixture bar;
  const auto a = bar.desktop.AddEditor("C:\\a.txt");
  bar.Tick();
  bar.desktop.At(a).behaviour.hangAfterReport = true;
  bar.desktop.SetPath(a, "C:\\a2.txt");
  const auto fresh = bar.desktop.AddEditor("C:\\fresh.txt", {.hangAfterReport = true});
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"a2.txt", "fresh.txt"}));
  // CurrentWindows holds the reports in the order they arrived, newest window first. The tab strip
  // instead keeps a in place and appends fresh.
  EXPECT_EQ(bar.form.CurrentWindows(), (TWindowList{{"C:\\fresh.txt", fresh}, {"C:\\a2.txt", a}}));
  // Stalled before its report this time: the tab keeps the last path it had.
  bar.desktop.At(a).behaviour = {.hung = true};
  bar.desktop.SetPath(a, "C:\\unseen.txt");
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"a2.txt", "fresh.txt"}));
}

TEST(Discovery, QueriesOnlyEditorWindowsAndNeverItself) {
  BarFixture bar;
  bar.desktop.AddWindow("Notepad");
  bar.desktop.AddWindow("TRiloMainFormX");
  const auto e = bar.desktop.AddEditor("C:\\a.txt");
  bar.Tick();
  int queries = 0;
  for (const auto& s : bar.desktop.Log()) {
    // Only the editor gets a query; Notepad and the window with the bar's own class-like name get
    // none. wParam carries the bar's view handle and lParam is zero.
    if (s.msg == WM_EDITOR_QUERY) {
      ++queries;
      EXPECT_EQ(s.to, e);
      EXPECT_EQ(s.wParam, bar.view.Handle().Value());
      EXPECT_EQ(s.lParam, 0);
    }
  }
  EXPECT_EQ(queries, 1);
}

TEST(Discovery, CaptionIsTheFileNamePart) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\docs\\a.txt", "a.txt"},
      {"plain.txt", "plain.txt"},
      {"C:name.txt", "name.txt"},
      {"\\\\server\\share\\memo.rla", "memo.rla"},
      {"C:\\docs\\日本語\\メモ.txt", "メモ.txt"},
      {"C:\\folder\\", ""},
      {"/unix/style", "/unix/style"},
      {"", ""},
  };
  // The caption is the text after the last backslash or drive colon. A trailing backslash gives an
  // empty caption, and forward slashes are not separators.
  for (const auto& [path, caption] : cases) EXPECT_EQ(CaptionOfPath(path), caption) << path;
}

TEST(Discovery, StripIsRebuiltOnlyOnChange) {
  BarFixture bar;
  const auto a = bar.desktop.AddEditor("C:\\a.txt");
  bar.desktop.AddEditor("C:\\b.txt");
  bar.desktop.SetForeground(a);
  bar.Tick();
  const int rebuilds = bar.form.RebuildCount();
  const int repaints = bar.view.tabs.Repaints();
  // Thirty idle passes with nothing changed must neither rebuild the list nor repaint the strip.
  for (int i = 0; i < 30; ++i) bar.Tick();
  EXPECT_EQ(bar.form.RebuildCount(), rebuilds);
  EXPECT_EQ(bar.view.tabs.Repaints(), repaints);

  // A dragged order lasts until something changes.
  bar.view.tabs.Move(0, 1);
  bar.Tick();
  EXPECT_EQ(bar.Captions(), (Captions{"a.txt", "b.txt"}));
  bar.desktop.SetPath(a, "C:\\a-renamed.txt");
  bar.Tick();
  EXPECT_EQ(bar.form.RebuildCount(), rebuilds + 1);
  EXPECT_EQ(bar.Captions(), (Captions{"b.txt", "a-renamed.txt"}));
}

TEST(Discovery, ForegroundEditorsTabIsSelected) {
  BarFixture bar;
  const auto a = bar.desktop.AddEditor("C:\\a.txt");
  const auto b = bar.desktop.AddEditor("C:\\b.txt");
  bar.desktop.SetForeground(a);
  bar.Tick();
  // The tabs are b, a, so the foreground editor a sits at index 1.
  EXPECT_EQ(bar.view.tabs.TabIndex(), 1);
  EXPECT_EQ(bar.form.SelectedWindow(), a);
  bar.desktop.SetForeground(b);
  bar.Tick();
  EXPECT_EQ(bar.form.SelectedWindow(), b);
  // Another program in front: the selection stays.
  bar.desktop.SetForeground(bar.desktop.AddWindow("Notepad"));
  bar.Tick();
  EXPECT_EQ(bar.form.SelectedWindow(), b);
}

TEST(Discovery, SelectedWindowKeepsItsSelectionAcrossARebuild) {
  BarFixture bar;
  const auto a = bar.desktop.AddEditor("C:\\a.txt");
  const auto b = bar.desktop.AddEditor("C:\\b.txt");
  const auto c = bar.desktop.AddEditor("C:\\c.txt");
  bar.desktop.SetForeground(b);
  bar.Tick();  // tabs c b a, b selected
  // Another program in front, so no pass selects by the foreground window.
  bar.desktop.SetForeground(bar.desktop.AddWindow("Notepad"));
  // With c gone, b moves from index 1 to 0, yet the selection follows the window rather than the
  // index.
  bar.desktop.DestroyWindow(c);  // b's index moves from 1 to 0
  bar.Tick();
  EXPECT_EQ(bar.form.SelectedWindow(), b);
  bar.view.tabs.SetTabIndex(1);  // a, by a click
  bar.desktop.AddEditor("C:\\d.txt");
  bar.desktop.SetPath(b, "C:\\b2.txt");
  bar.Tick();
  ASSERT_EQ(bar.Captions(), (Captions{"b2.txt", "a.txt", "d.txt"}));
  EXPECT_EQ(bar.form.SelectedWindow(), a);
  // The selected window gone: the first tab is selected.
  bar.desktop.DestroyWindow(a);
  bar.Tick();
  // With a gone, selection falls to the first tab, which is b2's window.
  EXPECT_EQ(bar.form.SelectedWindow(), b);
}

TEST(Discovery, LookupsByWindow) {
  BarFixture bar;
  EXPECT_EQ(bar.form.SelectedWindow(), WindowHandle());
  const auto a = bar.desktop.AddEditor("C:\\a.txt");
  bar.Tick();
  std::string path;
  bar.form.PathOfWindow(a, path);
  EXPECT_EQ(path, "C:\\a.txt");
  std::string untouched = "keep";
  // For an unknown window the out string is left as it was rather than cleared.
  bar.form.PathOfWindow(WindowHandle(12345), untouched);
  EXPECT_EQ(untouched, "keep");
  EXPECT_EQ(IndexOfWindow(a, bar.form.TabWindows()), 0);
  EXPECT_EQ(IndexOfWindow(WindowHandle(1), bar.form.TabWindows()), -1);
}

TEST(Discovery, AutoCloseOnlyAfterTabsWereSeen) {
  BarFixture bar;
  // Auto-close needs the option and a pass that has seen tabs. Closing on an empty desktop before
  // any editor appears would end the bar at once.
  bar.form.SetDoubleSuicide(true);
  bar.Tick();
  bar.Tick();
  EXPECT_EQ(bar.view.closes, 0) << "no editor ever seen: keeps running";
  const auto a = bar.desktop.AddEditor("C:\\a.txt");
  bar.Tick();
  EXPECT_TRUE(bar.form.HadTabs());
  bar.desktop.DestroyWindow(a);
  bar.Tick();
  EXPECT_EQ(bar.view.closes, 1);
  EXPECT_TRUE(bar.view.closed);
}

TEST(Discovery, NoAutoCloseWithoutTheOption) {
  BarFixture bar;
  const auto a = bar.desktop.AddEditor("C:\\a.txt");
  bar.Tick();
  bar.desktop.DestroyWindow(a);
  bar.Tick();
  EXPECT_EQ(bar.view.closes, 0);
}

// ---- Reports ----

std::string Utf16Bytes(const std::u16string& s) { return Utf16ToBytes(s, false); }

TEST(Reports, MalformedReportsGiveBoundedResults) {
  const std::string ok = Utf16Bytes(u"C:\\a.txt") + std::string(2, '\0');
  const std::string noTerminator = Utf16Bytes(u"C:\\b.txt");
  const std::string odd = Utf16Bytes(u"C:\\c") + "x";
  // early has a UTF-16 zero after "C:\d" followed by more text.
  const std::string early = Utf16Bytes(u"C:\\d") + std::string(2, '\0') + Utf16Bytes(u"tail");
  struct Case {
    const char* name;
    const void* data;
    std::uint32_t size;
    const char* path;
  } cases[] = {
      {"well formed", ok.data(), static_cast<std::uint32_t>(ok.size()), "C:\\a.txt"},
      {"no terminator", noTerminator.data(), static_cast<std::uint32_t>(noTerminator.size()),
       "C:\\b.txt"},
      {"odd size", odd.data(), static_cast<std::uint32_t>(odd.size()), "C:\\c"},
      {"text after the zero", early.data(), static_cast<std::uint32_t>(early.size()), "C:\\d"},
      {"size cuts the text", ok.data(), 6, "C:\\"},
      {"size zero", ok.data(), 0, ""},
      {"no data", nullptr, 100, ""},
  };
  for (const auto& c : cases) {
    // The cases cover a path ending at the first UTF-16 zero or at the size, whichever comes
    // first. A dangling odd byte is dropped, and null data gives an empty path. For example, size
    // 6 is three UTF-16 units, "C:\".
    EXPECT_EQ(ReportedPath({CD_DOCUMENT_REPORT, c.data, c.size}), c.path) << c.name;
  }
}

TEST(Reports, HugeReportIsCutAtTheLongestPath) {
  // 1<<20 bytes make 524288 UTF-16 units with no zero in them. The result is cut to 32768 units,
  // and it is converted back from UTF-8 to count them.
  std::string huge(1 << 20, 'A');  // 'AA' pairs: U+4141, no zero anywhere
  const std::string path =
      ReportedPath({CD_DOCUMENT_REPORT, huge.data(), static_cast<std::uint32_t>(huge.size())});
  EXPECT_EQ(Utf8ToUtf16(path).size(), 32768u);
}

TEST(Reports, OnlyDocumentReportsWithAWindowCount) {
  BarFixture bar;
  const std::string bytes = Utf16Bytes(u"C:\\x.txt") + std::string(2, '\0');
  const auto size = static_cast<std::uint32_t>(bytes.size());
  TCopyData report{CD_DOCUMENT_REPORT, bytes.data(), size};
  TCopyData notice{CD_EDITOR_NOTICE, bytes.data(), size};
  TCopyData other{0x1234, bytes.data(), size};
  // A notice, an unknown code, null data and a default window handle are all ignored. Only the
  // report from window 7 is recorded.
  bar.form.FormCopyData(WindowHandle(7), &notice);
  bar.form.FormCopyData(WindowHandle(7), &other);
  bar.form.FormCopyData(WindowHandle(7), nullptr);
  bar.form.FormCopyData(WindowHandle(), &report);
  EXPECT_TRUE(bar.form.CurrentWindows().empty());
  bar.form.FormCopyData(WindowHandle(7), &report);
  ASSERT_EQ(bar.form.CurrentWindows().size(), 1u);
  EXPECT_EQ(bar.form.CurrentWindows()[0], (TWindowEntry{"C:\\x.txt", WindowHandle(7)}));
}

TEST(Reports, ReportsBetweenPassesAreDropped) {
  BarFixture bar;
  const std::string bytes = Utf16Bytes(u"C:\\stray.txt");
  TCopyData report{CD_DOCUMENT_REPORT, bytes.data(), static_cast<std::uint32_t>(bytes.size())};
  // The report arrives with no pass running, and the next Tick does not pick it up.
  bar.form.FormCopyData(WindowHandle(99), &report);
  bar.Tick();
  EXPECT_TRUE(bar.Captions().empty());
}

}  // namespace
}  // namespace rilo::test
