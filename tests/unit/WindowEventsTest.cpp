// Window events on top of the one-second pass: a burst of events that can change the strip
// gives one ordinary pass one coalescing interval later; everything else gives nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/WindowEventPasses.h"
#include "common/EditorContract.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

using Captions = std::vector<std::string>;
using Kind = TWindowEventKind;
constexpr std::uint32_t kInterval = TWindowEventPasses::kCoalesceMs;

// A shown bar beside editors a and b (b in front), its first pass done, the one-second timer
// off unless a test wants it: every pass counted here was started by an event.
struct EventBar : BarFixture {
  explicit EventBar(std::vector<std::string> args = {}) : BarFixture(std::move(args)) {
    a = desktop.AddEditor("C:\\docs\\a.txt");
    b = desktop.AddEditor("C:\\docs\\b.txt");
    desktop.SetForeground(b);
    view.timer.SetEnabled(false);
    form.FormShow();
    view.RunFor(1);
  }
  // Passes so far: each pass queries editor a once.
  int Passes() const { return static_cast<int>(desktop.SentTo(a, WM_EDITOR_QUERY).size()); }
  WindowHandle a, b;
};

TEST(WindowEvents, FirstPassRunsWhenTheWindowIsShown) {
  BarFixture bar;
  bar.desktop.AddEditor("C:\\docs\\a.txt");
  bar.form.FormShow();
  EXPECT_TRUE(bar.events.Started());
  bar.view.RunFor(1);
  EXPECT_EQ(bar.Captions(), (Captions{"a.txt"}));
  bar.form.FormDestroy();
  EXPECT_FALSE(bar.events.Started());
}

TEST(WindowEvents, EachKindGivesOnePassPerBurstWithinOneInterval) {
  struct Case {
    const char* name;
    // The burst: what happens on the desktop, with the events it reports.
    std::function<void(EventBar&)> burst;
    std::function<void(EventBar&)> check;
  } cases[] = {
      {"a new editor window (created, shown, activated)",
       [](EventBar& bar) { bar.desktop.SetForeground(bar.desktop.AddEditor("C:\\n\\new.txt")); },
       [](EventBar& bar) {
         EXPECT_EQ(bar.Captions(), (Captions{"b.txt", "a.txt", "new.txt"}));
         EXPECT_EQ(bar.view.tabs.TabIndex(), 2);
       }},
      {"a window shown again",
       [](EventBar& bar) {
         bar.desktop.At(bar.a).path = "C:\\docs\\shown.txt";
         bar.events.Emit(Kind::Shown, bar.a);
         bar.events.Emit(Kind::Shown, bar.a);
       },
       [](EventBar& bar) {
         EXPECT_EQ(bar.Captions(), (Captions{"b.txt", "shown.txt"}));
       }},
      {"a rename",
       [](EventBar& bar) {
         bar.desktop.SetPath(bar.a, "C:\\docs\\one.txt");
         bar.desktop.SetPath(bar.a, "C:\\docs\\renamed.txt");
       },
       [](EventBar& bar) {
         EXPECT_EQ(bar.Captions(), (Captions{"b.txt", "renamed.txt"}));
       }},
      {"a close (its class is gone with it)",
       [](EventBar& bar) { bar.desktop.DestroyWindow(bar.b); },
       [](EventBar& bar) { EXPECT_EQ(bar.Captions(), (Captions{"a.txt"})); }},
      {"a foreground change", [](EventBar& bar) { bar.desktop.SetForeground(bar.a); },
       [](EventBar& bar) { EXPECT_EQ(bar.form.SelectedWindow(), bar.a); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EventBar bar;
    ASSERT_EQ(bar.Captions(), (Captions{"b.txt", "a.txt"}));
    const int passes = bar.Passes();
    const std::vector<std::string> before = bar.Captions();
    const int selected = bar.view.tabs.TabIndex();
    c.burst(bar);
    bar.view.RunFor(kInterval - 1);
    EXPECT_EQ(bar.Passes(), passes) << "a pass before the interval was over";
    EXPECT_EQ(bar.Captions(), before);
    EXPECT_EQ(bar.view.tabs.TabIndex(), selected);
    bar.view.RunFor(1);
    EXPECT_EQ(bar.Passes(), passes + (bar.desktop.Exists(bar.a) ? 1 : 0));
    c.check(bar);
    // And nothing more: the burst is spent.
    const int after = bar.Passes();
    bar.view.RunFor(5 * kInterval);
    EXPECT_EQ(bar.Passes(), after);
    EXPECT_FALSE(bar.form.EventPasses().Pending());
  }
}

TEST(WindowEvents, ForegroundEventDocksTheBarBesideTheEditor) {
  EventBar bar;
  bar.form.SetPlacement(1, 0);  // above the top-left corner
  bar.desktop.At(bar.a).rect = {300, 400, 900, 800};
  bar.desktop.At(bar.a).frame = bar.desktop.At(bar.a).rect;
  bar.desktop.SetForeground(bar.a);
  bar.view.RunFor(kInterval);
  EXPECT_EQ(bar.view.Bounds().Left, 300);
  EXPECT_EQ(bar.view.Bounds().Bottom, 400);
}

TEST(WindowEvents, EventsOfOtherWindowsCauseNoQueryAndArmNothing) {
  EventBar bar;
  bar.desktop.ClearLog();
  const auto notepad = bar.desktop.AddWindow("Notepad");  // created, shown
  bar.events.Emit(Kind::NameChanged, notepad);
  bar.desktop.DestroyWindow(notepad);                     // no tab: dropped
  bar.events.Emit(Kind::Destroyed, WindowHandle(0x777));  // gone, never a tab
  // An editor's owner window is no editor window either.
  bar.events.Emit(Kind::NameChanged, bar.desktop.GetOwner(bar.a));
  EXPECT_GE(bar.events.emitted, 5);
  EXPECT_FALSE(bar.form.EventPasses().Pending());
  EXPECT_FALSE(bar.view.eventTimer.Enabled());
  bar.view.RunFor(10 * kInterval);
  EXPECT_TRUE(bar.desktop.Log().empty());
}

TEST(WindowEvents, RelevantEvents) {
  const TWindowList tabs{{"C:\\a.txt", WindowHandle(8)}};
  struct Case {
    TWindowEvent event;
    bool want;
  } cases[] = {
      {{Kind::Created, WindowHandle(12), kEditorWindowClass}, true},
      {{Kind::Created, WindowHandle(12), "Notepad"}, false},
      {{Kind::Created, WindowHandle(12), "TRiloMainform"}, false},  // exact, case-sensitive
      {{Kind::Shown, WindowHandle(12), kEditorWindowClass}, true},
      {{Kind::NameChanged, WindowHandle(8), kEditorWindowClass}, true},
      {{Kind::NameChanged, WindowHandle(12), "Edit"}, false},
      {{Kind::Destroyed, WindowHandle(8), ""}, true},
      {{Kind::Destroyed, WindowHandle(12), ""}, false},
      {{Kind::Destroyed, WindowHandle(12), kEditorWindowClass}, true},
      {{Kind::Foreground, WindowHandle(12), "Notepad"}, true},
      {{Kind::Foreground, WindowHandle(12), ""}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EventNeedsPass(c.event, tabs), c.want)
        << static_cast<int>(c.event.Kind) << " " << c.event.Window.Value() << " "
        << c.event.ClassName;
  }
}

TEST(WindowEvents, APassThatStartsCoversEarlierEventsAndLaterOnesArmTheNext) {
  MemoryDesktop desktop;
  MemoryTimer timer(desktop);
  timer.SetEnabled(false);
  TWindowList tabs;
  TWindowEventPasses passes(timer, tabs);
  const TWindowEvent editor{Kind::Created, WindowHandle(4), kEditorWindowClass};

  passes.WindowEvent(editor);
  EXPECT_TRUE(passes.Pending());
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), kInterval);
  const std::uint32_t due = timer.due;
  desktop.Advance(10);
  passes.WindowEvent(editor);  // rides along: the time stays
  EXPECT_EQ(timer.due, due);

  // The one-second pass comes first: the armed pass is not needed any more.
  passes.PassStarting();
  EXPECT_FALSE(passes.Pending());
  EXPECT_FALSE(timer.Enabled());
  EXPECT_FALSE(passes.TimerFired());

  // An event while a pass runs asks for the next one.
  passes.PassStarting();
  passes.WindowEvent(editor);
  EXPECT_TRUE(passes.Pending());
  EXPECT_TRUE(passes.TimerFired());
  EXPECT_FALSE(timer.Enabled());
}

TEST(WindowEvents, OneSecondPassCancelsTheArmedOne) {
  EventBar bar;
  bar.view.timer.SetEnabled(true);
  bar.view.timer.due = bar.desktop.TickCount() + 10;
  const int passes = bar.Passes();
  bar.desktop.SetPath(bar.a, "C:\\docs\\x.txt");
  bar.view.RunFor(5 * kInterval);
  EXPECT_EQ(bar.Passes(), passes + 1);
  EXPECT_EQ(bar.Captions(), (Captions{"b.txt", "x.txt"}));
}

TEST(WindowEvents, TimerPassStillFindsWhatNoEventReported) {
  // As under Wine: only the creation of another program's window is reported.
  EventBar bar;
  bar.events.reported = {Kind::Created};
  bar.view.timer.SetEnabled(true);
  const int passes = bar.Passes();

  bar.desktop.SetPath(bar.a, "C:\\docs\\quiet.txt");
  bar.desktop.SetForeground(bar.a);
  bar.view.RunFor(500);
  EXPECT_EQ(bar.Passes(), passes);
  EXPECT_EQ(bar.Captions(), (Captions{"b.txt", "a.txt"}));
  bar.view.RunFor(1000);
  EXPECT_EQ(bar.Passes(), passes + 1);
  EXPECT_EQ(bar.Captions(), (Captions{"b.txt", "quiet.txt"}));
  EXPECT_EQ(bar.form.SelectedWindow(), bar.a);

  // A new window is reported, and gets its tab at once.
  bar.desktop.AddEditor("C:\\docs\\c.txt");
  bar.view.RunFor(kInterval);
  EXPECT_EQ(bar.Captions(), (Captions{"b.txt", "quiet.txt", "c.txt"}));
}

TEST(WindowEvents, NothingHappensAtRest) {
  EventBar bar;
  bar.view.timer.SetEnabled(true);
  const int rebuilds = bar.form.RebuildCount();
  const int repaints = bar.view.tabs.Repaints();
  const int passes = bar.Passes();
  const int moves = bar.view.moves;
  bar.view.RunFor(10000);
  EXPECT_EQ(bar.Passes(), passes + 10);  // the one-second passes only
  EXPECT_EQ(bar.events.emitted, 0);
  EXPECT_EQ(bar.form.RebuildCount(), rebuilds);
  EXPECT_EQ(bar.view.tabs.Repaints(), repaints);
  EXPECT_EQ(bar.view.moves, moves);

  // A pass for an event that changes nothing leaves the strip alone too.
  bar.desktop.SetForeground(bar.desktop.AddWindow("Notepad"));
  bar.desktop.SetForeground(bar.b);
  bar.view.RunFor(kInterval);
  EXPECT_EQ(bar.form.RebuildCount(), rebuilds);
  EXPECT_EQ(bar.view.tabs.Repaints(), repaints);
}

TEST(WindowEvents, StartActionRunsOnceOnTheFirstPass) {
  EventBar bar({"/rilo"});
  const auto raised = [&] {
    return bar.desktop.SentTo(bar.desktop.GetOwner(bar.b), MemoryDesktop::kBroughtToTop).size();
  };
  EXPECT_EQ(raised(), 1u);
  bar.desktop.SetForeground(bar.a);
  bar.desktop.SetForeground(bar.b);
  bar.view.RunFor(kInterval);
  EXPECT_EQ(raised(), 1u);
}

TEST(WindowEvents, TabKeysFollowTheForegroundAtOnce) {
  EventBar bar;
  EXPECT_FALSE(bar.view.hotKeys.held.empty()) << "an editor is in front after the first pass";
  bar.desktop.SetForeground(bar.desktop.AddWindow("Notepad"));
  bar.view.RunFor(kInterval);
  EXPECT_TRUE(bar.view.hotKeys.held.empty());
  bar.desktop.SetForeground(bar.a);
  bar.view.RunFor(kInterval);
  EXPECT_FALSE(bar.view.hotKeys.held.empty());
  // And the keys still switch tabs.
  bar.form.HotKeyPressed(kNextTabKeyId);
  EXPECT_EQ(bar.form.SelectedWindow(), bar.b);
}

}  // namespace
}  // namespace rilo::test
