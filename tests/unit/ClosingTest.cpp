// Closing editor windows from the tab menu and the exit sequence, with the re-entry of timer
// passes while the bar waits.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "common/EditorContract.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

using D = MemoryDesktop;

// Tabs t[0..n-1], each editor closing on the next pump (as a real one does, asynchronously).
struct Tabs : BarFixture {
  explicit Tabs(int n, std::vector<std::string> args = {}) : BarFixture(std::move(args)) {
    for (int i = n - 1; i >= 0; --i) {
      // Added in reverse: enumeration is topmost first, so the first pass keeps this order.
      t.insert(t.begin(),
               desktop.AddEditor("C:\\t" + std::to_string(i) + ".txt", {.closeLater = true}));
    }
    Tick();
    EXPECT_EQ(view.tabs.Count(), n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(view.tabs.Object(i), t[i]);
  }
  // The close requests and window deaths, in order, as "close 2", "gone 2".
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& s : desktop.Log()) {
      for (std::size_t i = 0; i < t.size(); ++i) {
        if (s.to != t[i]) continue;
        if (s.msg == kWM_CLOSE) out.push_back("close " + std::to_string(i));
        if (s.msg == D::kDestroyed) out.push_back("gone " + std::to_string(i));
      }
    }
    return out;
  }
  // The close requests alone, as "2".
  std::vector<std::string> Asked() {
    std::vector<std::string> out;
    for (const auto& e : Events()) {
      if (e.rfind("close ", 0) == 0) out.push_back(e.substr(6));
    }
    return out;
  }
  void Run(const char* action, int clicked) {
    desktop.ClearLog();
    form.SetClickedTab(clicked);
    form.Execute(*form.FindAction(action));
    form.SetClickedTab(-1);
  }
  std::vector<WindowHandle> t;
};

using Events = std::vector<std::string>;

TEST(CloseTabs, OrdersAndWaits) {
  struct Case {
    const char* action;
    int tabs, clicked;
    Events events;  // requests, and the windows awaited between them
  } cases[] = {
      {"CloseTabAllAction", 3, 0, {"close 2", "gone 2", "close 1", "gone 1", "close 0", "gone 0"}},
      {"CloseTabOtherAction", 3, 1, {"close 2", "gone 2", "close 0", "gone 0"}},
      {"CloseTabLeftAction", 4, 2, {"close 1", "close 0"}},
      {"CloseTabRightAction", 4, 1, {"close 3", "close 2"}},
      {"CloseTabAction", 3, 1, {"close 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Tabs bar(c.tabs);
    bar.Run(c.action, c.clicked);
    EXPECT_EQ(bar.Events(), c.events);
    EXPECT_EQ(bar.view.timer.Interval(), 1000u) << "interval restored";
  }
}

TEST(CloseTabs, NothingClosedWithoutAClickedTab) {
  Tabs bar(3);
  bar.Run("CloseTabAllAction", -1);
  EXPECT_TRUE(bar.Events().empty());
  EXPECT_EQ(bar.view.timer.Interval(), 1000u);
}

TEST(CloseTabs, DecliningEditorEndsTheWaitByItsBound) {
  Tabs bar(3);
  bar.desktop.At(bar.t[2]).behaviour.declineClose = true;
  const std::uint32_t start = bar.desktop.TickCount();
  bar.Run("CloseTabAllAction", 0);
  const std::uint32_t waited = bar.desktop.TickCount() - start;
  EXPECT_GE(waited, 5000u);
  EXPECT_LT(waited, 5100u);
  EXPECT_EQ(bar.Events(), (Events{"close 2", "close 1", "gone 1", "close 0", "gone 0"}));
  EXPECT_TRUE(bar.desktop.Exists(bar.t[2]));
  bar.view.RunFor(1100);
  EXPECT_EQ(bar.Captions(), (std::vector<std::string>{"t2.txt"}));
}

TEST(CloseTabs, WithDoubleSuicideClosingAllEndsTheBar) {
  Tabs bar(2);
  bar.form.SetDoubleSuicide(true);
  bar.Run("CloseTabAllAction", 0);
  bar.view.RunFor(1100);
  EXPECT_TRUE(bar.view.closed);
  EXPECT_EQ(bar.view.closes, 1);
}

// The strip changes under a close action: while the tab menu is up (its modal loop runs a
// pass) or while the action waits for a window. The action acts on the windows it found when
// it started, relative to the tab that was clicked; a window that has gone is skipped, one that
// came later is left alone.
TEST(CloseTabs, StripChangingUnderTheActionNeverShiftsItsTargets) {
  using Change = std::function<void(Tabs&)>;
  const Change firstGoes = [](Tabs& b) { b.desktop.DestroyWindow(b.t[0]); };
  struct Case {
    const char* name;
    const char* action;
    int tabs, clicked;
    Change whileMenuUp;   // then a pass runs, before the entry is chosen
    Change whileWaiting;  // the third tab's editor goes 100 ms after it is asked; this at 50 ms
    std::vector<std::string> asked;
  } cases[] = {
      {"this tab, a tab to its left goes", "CloseTabAction", 3, 2, firstGoes, nullptr, {"2"}},
      {"this tab, the clicked tab itself goes",
       "CloseTabAction",
       3,
       1,
       [](Tabs& b) { b.desktop.DestroyWindow(b.t[1]); },
       nullptr,
       {}},
      {"left of the third, the first goes", "CloseTabLeftAction", 3, 2, firstGoes, nullptr, {"1"}},
      {"right of the second of four, the first goes",
       "CloseTabRightAction",
       4,
       1,
       firstGoes,
       nullptr,
       {"3", "2"}},
      {"others from the second, the first goes by hand",
       "CloseTabOtherAction",
       3,
       1,
       nullptr,
       firstGoes,
       {"2"}},
      {"all, the first goes and a new editor comes",
       "CloseTabAllAction",
       3,
       0,
       nullptr,
       [](Tabs& b) {
         b.desktop.DestroyWindow(b.t[0]);
         b.t.push_back(b.desktop.AddEditor("C:\\new.txt", {.closeLater = true}));
       },
       {"2", "1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tabs bar(c.tabs);
    bar.desktop.At(bar.t[2]).behaviour.closeDelayMs = 100;
    bar.desktop.ClearLog();
    bar.view.onPopup = [&](const std::string&, TPoint) {
      TAction& a = *bar.form.FindAction(c.action);
      bar.form.Update(a);
      if (c.whileMenuUp) {
        c.whileMenuUp(bar);
        bar.Tick();
      }
      if (c.whileWaiting) bar.desktop.Schedule(50, [&] { c.whileWaiting(bar); });
      bar.form.Execute(a);
    };
    bar.form.TabControlMouseDown(TMouseButton::mbRight, {.Right = true},
                                 {c.clicked * MemoryTabStrip::kTabWidth + 50, 10});
    EXPECT_EQ(bar.Asked(), c.asked);
  }
}

TEST(CloseTabs, ClosingTheBarStopsARunningCloseLoop) {
  for (const char* action : {"CloseTabAllAction", "CloseTabOtherAction"}) {
    SCOPED_TRACE(action);
    Tabs bar(3);
    for (auto w : bar.t) bar.desktop.At(w).behaviour.declineClose = true;
    bar.desktop.Schedule(1000, [&] { bar.view.Close(); });
    const std::uint32_t start = bar.desktop.TickCount();
    bar.Run(action, 1);
    EXPECT_TRUE(bar.view.closed);
    EXPECT_EQ(bar.Asked(), (std::vector<std::string>{"2"}));
    EXPECT_LT(bar.desktop.TickCount() - start, 1100u);
  }
}

TEST(ExitSequence, WithoutTakeWithAllNoEditorIsTouched) {
  Tabs bar(2);
  bar.desktop.ClearLog();
  bar.view.Close();
  EXPECT_TRUE(bar.view.closed);
  EXPECT_TRUE(bar.Events().empty());
}

TEST(ExitSequence, ClosesFromTheLastTabDown) {
  Tabs bar(3);
  bar.form.SetTakeWithAllRilo(true);
  bar.desktop.ClearLog();
  bar.view.Close();
  EXPECT_EQ(bar.Events(), (Events{"close 2", "gone 2", "close 1", "gone 1", "close 0", "gone 0"}));
  EXPECT_TRUE(bar.view.closed);
}

TEST(ExitSequence, PassThatFindsTheStripEmptyClosesOnceMoreInside) {
  // The first tab's editor has gone already (its tab waits for the next pass); the second
  // goes just as a pass runs, 10 ms after it was asked.
  Tabs bar(2);
  bar.form.SetTakeWithAllRilo(true);
  bar.desktop.DestroyWindow(bar.t[0]);
  bar.desktop.At(bar.t[1]).behaviour.closeDelayMs = 10;
  bar.view.Close();
  EXPECT_TRUE(bar.view.closed);
  EXPECT_EQ(bar.view.closes, 2);
}

TEST(ExitSequence, DecliningLastEditorEndsItAfterFiveSecondsLeavingTheRest) {
  Tabs bar(3);
  bar.form.SetTakeWithAllRilo(true);
  bar.desktop.At(bar.t[2]).behaviour.declineClose = true;
  bar.desktop.ClearLog();
  const std::uint32_t start = bar.desktop.TickCount();
  bar.view.Close();
  const std::uint32_t took = bar.desktop.TickCount() - start;
  EXPECT_GE(took, 5000u);
  EXPECT_LT(took, 5100u);
  EXPECT_EQ(bar.Events(), (Events{"close 2"}));
  for (auto w : bar.t) EXPECT_TRUE(bar.desktop.Exists(w));
  EXPECT_TRUE(bar.view.closed);
  EXPECT_EQ(bar.view.timer.Interval(), 10u) << "not restored: the bar is ending";
}

// Once the exit has begun the bar's own commands do nothing: its waits let the bar's messages
// run, and an editor started then would never be closed, a dialog would hold the exit.
TEST(ExitSequence, TheBarsCommandsDoNothingOnceItHasBegun) {
  Tabs bar(1);
  bar.files.Put("C:\\Tools\\RiloTab\\RiloQuend.exe", "");
  bar.files.Put("C:\\Tools\\RiloTab\\RiloQuend.rbm", "");
  bar.form.SetTakeWithAllRilo(true);
  bar.desktop.At(bar.t[0]).behaviour.declineClose = true;  // the exit waits its five seconds
  std::vector<std::string> ran;
  bar.desktop.Schedule(10, [&] {
    for (const char* name : {"NewRiloAction", "CommandNewRiloAction", "SetOptionsAction",
                             "BookMarksAction", "HelpAction", "TopMostAction"}) {
      TAction& a = *bar.form.FindAction(name);
      const bool checked = a.Checked;
      bar.form.Update(a);
      bar.form.Execute(a);
      if (a.Checked != checked) ran.push_back(name);
    }
    if (bar.form.ActionList().FindShortCut(16462) != nullptr) ran.push_back("Ctrl+N");
  });
  bar.view.Close();
  EXPECT_TRUE(bar.view.closed);
  EXPECT_TRUE(ran.empty()) << ran.front();
  EXPECT_TRUE(bar.shell.calls.empty()) << bar.shell.calls.front().parameters;
  EXPECT_TRUE(bar.view.modalForms.shown.empty()) << bar.view.modalForms.shown.front();
  EXPECT_TRUE(bar.dialogs.messages.empty());
}

// The bar closes itself (the last editor went) while the options dialog is up: the settings are
// saved then, and the dialog ends as Cancel, so an OK clicked during the exit's waits is not
// applied after the save, where it would be lost.
TEST(ExitSequence, AnOptionsDialogUpWhenTheBarClosesEndsAsCancel) {
  Tabs bar(1);
  bar.form.SetTakeWithAllRilo(true);
  const std::int32_t margin = bar.form.RectMargin();
  bar.view.modalForms.script = [&](MemoryForm& f) {
    f.Type("RectMarginEdit", "9");
    bar.view.Close();
    f.Click("BitBtn1");
    return TModalResult::mrNone;
  };
  bar.form.Execute(*bar.form.FindAction("SetOptionsAction"));
  EXPECT_TRUE(bar.view.closed);
  EXPECT_EQ(bar.form.RectMargin(), margin);
  EXPECT_NE(bar.files.Get("C:\\Tools\\RiloTab\\RiloTab.ini")
                ->find("RectMargin=" + std::to_string(margin) + "\r\n"),
            std::string::npos);
}

// A tab whose editor has gone stays until the next pass; the sequence skips its window rather
// than send a close to a handle the system may have given to another window.
TEST(ExitSequence, NeverAsksAWindowThatHasGone) {
  struct Case {
    const char* name;
    int goneAtMs;  // -1: before the close; else while the sequence waits for the third tab
    std::uint32_t thirdGoesAfterMs;
    std::vector<std::string> asked;
  } cases[] = {
      // Reached before a pass has taken its tab away.
      {"the second editor went before the close", -1, 0, {"2", "0"}},
      {"the second editor goes while the third is awaited", 50, 100, {"2", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tabs bar(3);
    bar.form.SetTakeWithAllRilo(true);
    bar.desktop.At(bar.t[2]).behaviour.closeDelayMs = c.thirdGoesAfterMs;
    if (c.goneAtMs < 0) {
      bar.desktop.DestroyWindow(bar.t[1]);
    } else {
      bar.desktop.Schedule(c.goneAtMs, [&] { bar.desktop.DestroyWindow(bar.t[1]); });
    }
    bar.desktop.ClearLog();
    bar.view.Close();
    EXPECT_EQ(bar.Asked(), c.asked);
    EXPECT_TRUE(bar.view.closed);
  }
}

TEST(ExitSequence, TickCounterWrapDoesNotEndItEarly) {
  Tabs bar(1);
  bar.form.SetTakeWithAllRilo(true);
  bar.desktop.At(bar.t[0]).behaviour.declineClose = true;
  bar.desktop.SetTick(0xFFFFFFFFu - 1000);
  bar.view.Close();
  EXPECT_EQ(bar.desktop.TickCount() - (0xFFFFFFFFu - 1000), 5000u);
}

// The whole sequence ends 5 s after the first close, whatever the editors do: each request is
// bounded by the time left, and a second close joins the running sequence.
TEST(ExitSequence, EndsFiveSecondsAfterTheFirstCloseWhateverTheEditorsDo) {
  struct Case {
    const char* name;
    SimulatedEditorBehaviour each;
    int secondCloseAtMs;  // -1: none
    std::vector<std::string> asked;
  } cases[] = {
      {"each editor 4.9 s inside WM_CLOSE", {.closeTakesMs = 4900}, -1, {"2", "1"}},
      {"hung editors", {.hung = true}, -1, {"2"}},
      {"declining editors, a second close after 4.5 s", {.declineClose = true}, 4500, {"2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tabs bar(3);
    bar.form.SetTakeWithAllRilo(true);
    for (auto w : bar.t) bar.desktop.At(w).behaviour = c.each;
    if (c.secondCloseAtMs >= 0) {
      bar.desktop.Schedule(c.secondCloseAtMs, [&] { bar.view.Close(); });
    }
    bar.desktop.ClearLog();
    const std::uint32_t start = bar.desktop.TickCount();
    bar.view.Close();
    const std::uint32_t took = bar.desktop.TickCount() - start;
    EXPECT_GE(took, 4900u);
    EXPECT_LE(took, 5010u);
    EXPECT_EQ(bar.Asked(), c.asked);
    EXPECT_TRUE(bar.view.closed);
  }
}

// A settings file that cannot be written: a folder or a file held open by another program
// (the read fails), a read-only file (the replace fails), a full disk.
struct UnwritableCase {
  const char* name;
  std::function<void(MemoryFileSystem&, const std::string&)> fail;
  const char* reason;
};
std::vector<UnwritableCase> UnwritableCases() {
  return {
      {"unreadable",
       [](MemoryFileSystem& fs, const std::string& ini) { fs.FailReads(ini, "Access is denied."); },
       "Access is denied."},
      {"read-only",
       [](MemoryFileSystem& fs, const std::string&) {
         fs.FailWritesAt(MemoryFileSystem::WriteStep::Replace);
       },
       "Access is denied."},
      {"disk full",
       [](MemoryFileSystem& fs, const std::string&) {
         fs.FailWritesAt(MemoryFileSystem::WriteStep::WriteTemp);
       },
       "There is not enough space on the disk."},
  };
}

constexpr char kOldSettings[] = "[Window]\r\nLeft=5\r\n\r\n";

TEST(UnwritableSettings, CloseTellsOnceWhyAndTheUserMayQuitAnyway) {
  for (const auto& c : UnwritableCases()) {
    for (bool quit : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (quit ? ", quit" : ", stay"));
      BarFixture bar;
      const std::string ini = bar.form.IniFileName();
      bar.files.Put(ini, kOldSettings);
      c.fail(bar.files, ini);
      bar.dialogs.confirmAnswer = quit;
      bar.form.Execute(*bar.form.FindAction("CloseAction"));
      ASSERT_EQ(bar.dialogs.confirms.size(), 1u);
      const std::string& text = bar.dialogs.confirms[0];
      EXPECT_NE(text.find(ini), std::string::npos) << text;
      EXPECT_NE(text.find(c.reason), std::string::npos) << text;
      EXPECT_NE(text.find("保存せずに終了しますか?"), std::string::npos) << text;
      EXPECT_TRUE(bar.dialogs.errors.empty());
      EXPECT_EQ(bar.view.closed, quit);
      ASSERT_NE(bar.files.Get(ini), nullptr) << "the old file is never deleted";
      EXPECT_EQ(*bar.files.Get(ini), kOldSettings);
    }
  }
}

TEST(UnwritableSettings, EndOfSessionTriesToSaveAndNeverRefuses) {
  for (const auto& c : UnwritableCases()) {
    SCOPED_TRACE(c.name);
    BarFixture bar;
    const std::string ini = bar.form.IniFileName();
    bar.files.Put(ini, kOldSettings);
    c.fail(bar.files, ini);
    EXPECT_TRUE(bar.form.FormQueryEndSession());
    EXPECT_TRUE(bar.dialogs.confirms.empty());
    EXPECT_TRUE(bar.dialogs.errors.empty());
    EXPECT_EQ(*bar.files.Get(ini), kOldSettings);
  }
  BarFixture writable;
  EXPECT_TRUE(writable.form.FormQueryEndSession());
  ASSERT_NE(writable.files.Get(writable.form.IniFileName()), nullptr) << "saved";
}

// The user clicks the close button again while the question is up: that close neither closes
// the bar behind the question nor asks a second time.
TEST(UnwritableSettings, ACloseWhileTheQuestionIsUpWaitsForTheAnswer) {
  for (bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit" : "stay");
    BarFixture bar;
    bar.files.FailWritesAt(MemoryFileSystem::WriteStep::Replace);
    bar.dialogs.confirmAnswer = quit;
    bar.dialogs.whileUp = [&] {
      bar.form.Execute(*bar.form.FindAction("CloseAction"));
      EXPECT_FALSE(bar.view.closed) << "closed behind the question";
    };
    bar.form.Execute(*bar.form.FindAction("CloseAction"));
    EXPECT_EQ(bar.dialogs.confirms.size(), 1u);
    EXPECT_EQ(bar.dialogs.maxOpen, 1);
    EXPECT_EQ(bar.view.closed, quit);
  }
}

// Staying is no half-closed state: the tab menu still closes editors, and the next close saves.
TEST(UnwritableSettings, AfterTheUserStaysTheTabMenuClosesAndTheNextCloseSaves) {
  Tabs bar(2);
  const std::string ini = bar.form.IniFileName();
  bar.files.Put(ini, kOldSettings);
  bar.files.FailWritesAt(MemoryFileSystem::WriteStep::Replace);
  bar.dialogs.confirmAnswer = false;
  bar.view.Close();
  ASSERT_FALSE(bar.view.closed);

  bar.Run("CloseTabAction", 1);
  EXPECT_EQ(bar.Asked(), (std::vector<std::string>{"1"}));

  bar.view.Close();
  EXPECT_EQ(bar.dialogs.confirms.size(), 2u) << "the save was tried again";
  EXPECT_FALSE(bar.view.closed);

  bar.files.StopFailingWrites();
  bar.view.Close();
  EXPECT_TRUE(bar.view.closed);
  EXPECT_EQ(bar.dialogs.confirms.size(), 2u);
  EXPECT_NE(*bar.files.Get(ini), kOldSettings) << "saved";
}

// A failure inside the close (here the question's box cannot be made) is shown, and the bar can
// still be closed afterwards.
TEST(UnwritableSettings, AnErrorDuringTheCloseLeavesTheBarAbleToCloseLater) {
  BarFixture bar;
  const std::string ini = bar.form.IniFileName();
  bar.files.FailWritesAt(MemoryFileSystem::WriteStep::Replace);
  bool failed = false;
  bar.dialogs.whileUp = [&] {
    if (failed) return;
    failed = true;
    throw std::runtime_error("Not enough memory resources are available.");
  };
  bar.view.Close();
  EXPECT_FALSE(bar.view.closed);
  EXPECT_EQ(bar.dialogs.errors,
            (std::vector<std::string>{"Not enough memory resources are available."}));

  bar.files.StopFailingWrites();
  bar.view.Close();
  EXPECT_TRUE(bar.view.closed);
  EXPECT_NE(bar.files.Get(ini), nullptr) << "saved";
}

// DoubleSuicide: the last editor goes and the bar closes by itself. The timer keeps ticking
// inside the question's modal loop; it must neither stack boxes nor re-enter the close, and a
// declined close is not asked again at every tick.
TEST(UnwritableSettings, AutoCloseAsksOnceWithOneBoxAtATime) {
  for (bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit" : "stay");
    Tabs bar(1);
    bar.form.SetDoubleSuicide(true);
    bar.files.FailReads(bar.form.IniFileName(), "Access is denied.");
    bar.dialogs.confirmAnswer = quit;
    bar.dialogs.whileUp = [&] { bar.view.RunFor(3000); };
    bar.desktop.DestroyWindow(bar.t[0]);
    bar.view.RunFor(5000);
    EXPECT_EQ(bar.dialogs.maxOpen, 1);
    EXPECT_EQ(bar.dialogs.confirms.size(), 1u);
    EXPECT_TRUE(bar.dialogs.errors.empty());
    EXPECT_EQ(bar.view.closed, quit);
    EXPECT_EQ(bar.view.closes, 1) << "no close ran inside the running one";
  }
}

}  // namespace
}  // namespace rilo::test
