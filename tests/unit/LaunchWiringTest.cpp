// The main window's launch and bookmark handlers on the in-memory host: which user action asks,
// what reaches the shell, the command-line form with its history, the help flow, the bookmark
// menu's place, rebuild and choices, and the new editor window brought forward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/BookmarkMenu.h"
#include "launch/CommandLineDialogUnit.h"
#include "launch/LaunchWatch.h"
#include "support/BarFixture.h"

namespace rilo::test {
namespace {

const std::string kDir = "C:\\Tools\\RiloTab\\";
const std::string kIni = kDir + "RiloTab.ini";
const std::string kEditor = kDir + "RiloQuend.exe";
const std::string kBookmarks = kDir + "RiloQuend.rbm";
const std::string kHelp = kDir + "Help.rla";

using Lines = std::vector<std::string>;

// The bar with the editor beside it and a settings file read at start.
struct LaunchBar : BarFixture {
  explicit LaunchBar(const std::string& ini =
                         "[Execute]\r\nDefaultCommandLine=C:\\x\\plain.txt\r\nHistory0=older\r\n")
      : BarFixture({}, false) {
    files.Put(kEditor, "");
    files.Put(kIni, ini);
    form.FormCreate();
  }

  // The user's answer to the command-line form: types text and presses OK, or (nothing)
  // closes it with Esc or the close box. What the form showed is kept.
  void Answer(std::optional<std::string> typed) {
    view.modalForms.script = [this, typed](MemoryForm& f) {
      caption = f.Def().Caption;
      shownText = f.Text("CommandLineComboBox");
      shownItems = f.Items("CommandLineComboBox");
      if (!typed) return TModalResult::mrCancel;
      f.Type("CommandLineComboBox", *typed);
      f.Click("BitBtn1");
      return TModalResult::mrNone;
    };
  }
  void Run(const std::string& action) { form.Execute(*form.FindAction(action)); }
  Lines Parameters() const {
    Lines out;
    for (const auto& c : shell.calls) out.push_back(c.parameters);
    return out;
  }
  std::string Ini() const { return *files.Get(kIni); }

  std::string caption, shownText;
  Lines shownItems;
};

struct NewCase {
  const char* name;
  const char* action;
  bool shift, ctrl;
  bool asks;
};

const NewCase kNewCases[] = {
    {"PlusClick", "NewRiloAction", false, false, false},
    {"CtrlN", "NewRiloAction", false, true, false},
    {"ShiftCtrlClick", "NewRiloAction", true, true, false},
    {"ShiftClick", "NewRiloAction", true, false, true},
    {"MenuEntry", "CommandNewRiloAction", false, false, true},
    {"MenuEntryWithCtrl", "CommandNewRiloAction", false, true, true},
};

class NewInstanceWiring : public ::testing::TestWithParam<NewCase> {};

TEST_P(NewInstanceWiring, AsksOrLaunchesPlainly) {
  const NewCase& c = GetParam();
  LaunchBar bar;
  bar.keyboard.shift = c.shift;
  bar.keyboard.ctrl = c.ctrl;
  bar.Answer("C:\\x\\Typed.txt");
  bar.Run(c.action);

  const std::string expected = c.asks ? "C:\\x\\Typed.txt" : "C:\\x\\plain.txt";
  ASSERT_EQ(bar.shell.calls.size(), 1u);
  EXPECT_EQ(bar.shell.calls[0].file, kEditor);
  EXPECT_EQ(bar.shell.calls[0].parameters, expected);
  EXPECT_EQ(bar.form.LastCommandLine(), expected);
  EXPECT_EQ(bar.view.modalForms.shown, c.asks ? Lines{"CommandLineDialog"} : Lines{});
  if (c.asks) {
    EXPECT_EQ(bar.caption, "コマンドラインを指定して新規");
    // The history is in the file at once, newest first.
    EXPECT_NE(bar.Ini().find("History0=C:\\x\\Typed.txt\r\nHistory1=older\r\n"), std::string::npos)
        << bar.Ini();
  } else {
    EXPECT_EQ(bar.Ini().find("Typed"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Launch, NewInstanceWiring, ::testing::ValuesIn(kNewCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchWiring, TheFormShowsTheLastLineAndTheHistoryAndCancelTouchesNothing) {
  LaunchBar bar;
  bar.Run("NewRiloAction");  // the plain launch makes its line the dialog's next text
  ASSERT_EQ(bar.form.LastCommandLine(), "C:\\x\\plain.txt");
  const std::string before = bar.Ini();

  bar.keyboard.shift = true;
  bar.Answer(std::nullopt);
  bar.Run("NewRiloAction");
  EXPECT_EQ(bar.shownText, "C:\\x\\plain.txt");
  EXPECT_EQ(bar.shownItems, Lines{"older"});
  EXPECT_EQ(bar.Ini(), before);
  EXPECT_EQ(bar.shell.calls.size(), 1u);
  EXPECT_EQ(bar.form.LastCommandLine(), "C:\\x\\plain.txt");

  // An empty confirmed text rewrites the history but starts nothing.
  bar.Answer("");
  bar.Run("NewRiloAction");
  EXPECT_EQ(bar.shell.calls.size(), 1u);
  EXPECT_NE(bar.Ini().find("History1=older"), std::string::npos) << bar.Ini();
}

TEST(LaunchWiring, FailuresLeaveTheLastLineAndTheMissingEditorIsSaid) {
  LaunchBar bar;
  bar.shell.result = 2;  // ShellExecute's "file not found"
  bar.Run("NewRiloAction");
  EXPECT_EQ(bar.shell.calls.size(), 1u);
  EXPECT_EQ(bar.form.LastCommandLine(), "");
  EXPECT_TRUE(bar.dialogs.messages.empty());

  bar.shell.result = 42;
  bar.files.Remove(kEditor);
  bar.keyboard.shift = true;
  bar.Answer("C:\\x\\new.txt");
  bar.Run("NewRiloAction");
  EXPECT_EQ(bar.shell.calls.size(), 1u);
  EXPECT_EQ(bar.dialogs.beeps, 1);
  EXPECT_EQ(bar.dialogs.messages,
            Lines{"RiloQuend.exe\rが見つかりません\r同じフォルダにおいてください"});
  // Written before the launch was tried.
  EXPECT_NE(bar.Ini().find("History0=C:\\x\\new.txt"), std::string::npos);
}

TEST(CommandLineForm, TheTableAndItsAnchors) {
  const TFormDef& f = CommandLineDialogDef();
  EXPECT_EQ(f.ClientWidth, 480);
  EXPECT_EQ(f.ClientHeight, 93);
  EXPECT_EQ(f.FontName, "Tahoma");
  EXPECT_EQ(f.FontHeight, 11);
  EXPECT_EQ(f.Position, TPosition::poScreenCenter);
  const TControlDef* ok = f.Find("BitBtn1");
  const TControlDef* cancel = f.Find("BitBtn2");
  ASSERT_TRUE(ok && cancel && f.Find("CommandLineComboBox") && f.Find("Label1"));
  EXPECT_TRUE(ok->Default);
  EXPECT_EQ(ok->ModalResult, TModalResult::mrOk);
  EXPECT_TRUE(cancel->Cancel);
  EXPECT_EQ(cancel->Caption, "Cancel");
  EXPECT_EQ(f.Find("Label1")->Caption, "コマンドライン");
  EXPECT_EQ(f.Find("CommandLineComboBox")->Kind, TControlKind::ComboBox);

  // Wider: the list stretches, the buttons keep their distance to the right and bottom.
  MemoryForm form(f);
  form.Resize(600, 120);
  EXPECT_EQ(form.BoundsOf("CommandLineComboBox"), (TRect{8, 33, 592, 54}));
  EXPECT_EQ(form.BoundsOf("BitBtn1"), (TRect{443, 90, 518, 115}));
  EXPECT_EQ(form.BoundsOf("BitBtn2"), (TRect{521, 90, 596, 115}));
  EXPECT_EQ(form.BoundsOf("Label1").Left, 16);
}

TEST(LaunchWiring, HelpOpensTheDocumentOrAsksForIt) {
  LaunchBar bar;
  bar.files.Put(kHelp, "");
  bar.Run("HelpAction");
  EXPECT_EQ(bar.Parameters(),
            Lines{"\"C:\\Tools\\RiloTab\\Help.rla\" /RO /L\"多重起動を管理する『RiloTab』\""});
  EXPECT_TRUE(bar.dialogs.openFileRequests.empty());

  bar.files.Remove(kHelp);
  bar.Run("HelpAction");  // cancelled
  ASSERT_EQ(bar.dialogs.openFileRequests.size(), 1u);
  EXPECT_EQ(bar.dialogs.openFileRequests[0].FileName, "Help.rla");
  EXPECT_EQ(bar.dialogs.openFileRequests[0].InitialDir, "C:\\Tools\\RiloTab");
  EXPECT_EQ(bar.shell.calls.size(), 1u);
  EXPECT_EQ(bar.form.HelpFileName(), kHelp);

  bar.dialogs.openFileAnswer = "D:\\manuals\\Help.rla";
  bar.Run("HelpAction");
  EXPECT_EQ(bar.shell.calls.size(), 2u);
  EXPECT_EQ(bar.shell.calls.back().parameters.rfind("\"D:\\manuals\\Help.rla\" /RO /L", 0), 0u);
  EXPECT_EQ(bar.form.HelpFileName(), "D:\\manuals\\Help.rla");
}

// A folder with a document and a linked document under it, then a plain document.
const char kBookmarkFile[] =
    "\t<Version>2\r\n\t<Tree>\r\nManuals\t\r\n\tSetup\r\n\tUsage\r\nMy Notes\r\n\t</Tree>\r\n"
    "\t<Path>/\r\n\t<Path>C:\\docs\\setup.rla\r\n\t<Path>C:\\docs\\usage.rla\r\n"
    "\t<Link>Chapter 2\r\n\t<Path>C:\\docs\\my notes.rla\r\n";

struct BookmarkBar : LaunchBar {
  BookmarkBar() {
    files.Put(kBookmarks, kBookmarkFile);
    view.onPopupTree = [this](TMenuItem& root, TPoint screen) -> const TMenuItem* {
      where.push_back(screen);
      return Find(root, choose);
    };
  }
  static const TMenuItem* Find(TMenuItem& m, int tag) {
    for (auto& item : ExpandSubmenu(m)) {
      if (!item.Separator && !item.HasSubmenu() && item.Tag == tag) return &item;
      if (const TMenuItem* inner = Find(item, tag)) return inner;
    }
    return nullptr;
  }
  int choose = -1;  // the tag the user picks; -1: the menu is dismissed
  std::vector<TPoint> where;
};

TEST(BookmarkWiring, TheButtonFollowsTheFileAndCtrlBIsTheButton) {
  BookmarkBar bar;
  TAction& action = *bar.form.FindAction("BookMarksAction");
  bar.form.Update(action);
  EXPECT_TRUE(action.Enabled);
  EXPECT_EQ(bar.form.ActionList().FindShortCut(0x4000 + 'B'), &action);

  bar.files.Remove(kBookmarks);
  EXPECT_EQ(bar.form.ActionList().FindShortCut(0x4000 + 'B'), nullptr);
  EXPECT_FALSE(action.Enabled);
  bar.form.Execute(action);  // a disabled action does nothing
  EXPECT_TRUE(bar.view.trees.empty());
}

TEST(BookmarkWiring, TheMenuOpensAtTheButtonAndIsReadAfreshEachTime) {
  BookmarkBar bar;
  bar.view.SetBounds(100, 200, 497, 96);
  bar.Run("BookMarksAction");
  ASSERT_EQ(bar.where.size(), 1u);
  // The button at (31, 1), and the menu that far again from the button's corner.
  EXPECT_EQ(bar.where[0], (TPoint{100 + 62, 200 + 2}));
  EXPECT_EQ(DumpMenu(bar.view.trees[0].Items),
            "Manuals #0 [book]\n"
            "  Manuals #0\n"
            "  ----\n"
            "  Setup #1\n"
            "  Usage #2\n"
            "My Notes #3\n");
  EXPECT_TRUE(bar.shell.calls.empty());

  bar.files.Put(kBookmarks,
                "\t<Version>2\r\n\t<Tree>\r\nOnly\r\n\t</Tree>\r\n\t<Path>C:\\o.rla\r\n");
  bar.Run("BookMarksAction");
  EXPECT_EQ(DumpMenu(bar.view.trees[1].Items), "Only #0\n");
  EXPECT_EQ(bar.form.BookmarkPaths(), Lines{"C:\\o.rla"});

  // A file that has gone by the time the menu is built (Ctrl+B raced it): an empty menu.
  bar.files.Remove(kBookmarks);
  bar.form.BookMarksPopupMenuPopup();
  EXPECT_TRUE(bar.form.BookMarksPopupMenu().Items.empty());
}

TEST(BookmarkWiring, ChoosingEntriesOpensThemPlainOrWithACommandLine) {
  BookmarkBar bar;
  for (int tag : {1, 2, 0}) {
    bar.choose = tag;
    bar.Run("BookMarksAction");
  }
  // The folder's own entry opened nothing.
  EXPECT_EQ(bar.Parameters(),
            (Lines{"\"C:\\docs\\setup.rla\"", "\"C:\\docs\\usage.rla\" \"/LChapter 2\""}));
  EXPECT_EQ(bar.form.LastCommandLine(), "");

  // Shift: a command line first; the stored path goes unquoted, the line becomes the last one.
  bar.keyboard.shift = true;
  bar.Answer("/RO");
  bar.choose = 3;
  bar.Run("BookMarksAction");
  EXPECT_EQ(bar.caption, "コマンドラインを指定して開く");
  EXPECT_EQ(bar.Parameters().back(), "C:\\docs\\my notes.rla /RO");
  EXPECT_EQ(bar.form.LastCommandLine(), "/RO");
  EXPECT_NE(bar.Ini().find("History0=/RO"), std::string::npos);

  // Shift+Ctrl: as a plain click.
  bar.keyboard.ctrl = true;
  bar.Run("BookMarksAction");
  EXPECT_EQ(bar.Parameters().back(), "\"C:\\docs\\my notes.rla\"");
  EXPECT_EQ(bar.view.modalForms.shown.size(), 1u);

  // A failed launch with a command line says so, with the parameters on a line of their own.
  bar.keyboard.ctrl = false;
  bar.shell.result = 0;
  bar.Answer("-x");
  bar.Run("BookMarksAction");
  EXPECT_EQ(bar.dialogs.messages, Lines{"起動に失敗しました\rC:\\docs\\my notes.rla -x"});
  EXPECT_EQ(bar.dialogs.beeps, 1);
  EXPECT_EQ(bar.form.LastCommandLine(), "/RO");
}

TEST(LaunchFollowUp, TheNewWindowComesForwardOnceWhenAPassFindsIt) {
  LaunchBar bar;
  const WindowHandle old = bar.desktop.AddEditor("C:\\x\\old.txt");
  bar.Tick();
  bar.Run("NewRiloAction");
  bar.Tick();  // the editor is still starting: nothing new yet
  bar.desktop.Advance(1500);
  const WindowHandle fresh = bar.desktop.AddEditor("C:\\x\\plain.txt");
  bar.desktop.SetForeground(old);
  bar.desktop.ClearLog();
  bar.Tick();
  const WindowHandle owner = bar.desktop.GetOwner(fresh);
  EXPECT_EQ(bar.desktop.SentTo(owner, MemoryDesktop::kBroughtToTop).size(), 1u);
  EXPECT_TRUE(bar.desktop.SentTo(bar.desktop.GetOwner(old), MemoryDesktop::kBroughtToTop).empty());

  // Once only: a later window is the user's business.
  bar.desktop.AddEditor("C:\\x\\later.txt");
  bar.desktop.ClearLog();
  bar.Tick();
  bar.Tick();
  for (const auto& sent : bar.desktop.Log()) EXPECT_NE(sent.msg, MemoryDesktop::kBroughtToTop);
}

TEST(LaunchFollowUp, NothingComesForwardAfterAFailedOrLongAgoLaunch) {
  LaunchBar bar;
  bar.shell.result = 5;
  bar.Run("NewRiloAction");
  bar.desktop.AddEditor("C:\\x\\a.txt");
  bar.Tick();
  bar.shell.result = 42;
  bar.Run("NewRiloAction");
  bar.desktop.Advance(kLaunchWatchMs + 1);
  bar.Tick();  // the watch ends here
  bar.desktop.AddEditor("C:\\x\\b.txt");
  bar.Tick();
  for (const auto& sent : bar.desktop.Log()) EXPECT_NE(sent.msg, MemoryDesktop::kBroughtToTop);
}

TEST(LaunchFollowUp, TheWatchSurvivesTheTickCountWrapping) {
  TLaunchWatch watch;
  const WindowHandle a(0x100), b(0x104);
  watch.Launched(0xFFFFFF00u, {a});
  EXPECT_EQ(watch.Pass(0x00000100u, {a}), std::nullopt);  // 512 ms later
  EXPECT_EQ(watch.Pass(0x00000200u, {a, b}), b);
  EXPECT_FALSE(watch.Watching());
}

// Launched shortly before the counter wraps: the watch holds on both sides of the wrap for the
// whole time, and only for it.
TEST(LaunchFollowUp, ALaunchJustBeforeTheWrapIsWatchedOnBothSides) {
  const WindowHandle a(0x100), b(0x104);
  struct Case {
    const char* name;
    std::uint32_t launched, quiet, found;  // a pass with nothing new, then one with b
    std::optional<WindowHandle> want;
  } cases[] = {
      {"both passes before the wrap", 0xFFFFFF00u, 0xFFFFFF80u, 0xFFFFFFF0u, b},
      {"one pass each side", 0xFFFFF000u, 0xFFFFFF00u, 0x00000100u, b},
      {"1 ms before, found after exactly 5 s", 0xFFFFFFFFu, 0x00000000u, 0x00001387u, b},
      {"4 s before, found 5001 ms later", 0xFFFFF060u, 0xFFFFFFFFu, 0x000003E9u, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLaunchWatch watch;
    watch.Launched(c.launched, {a});
    EXPECT_EQ(watch.Pass(c.quiet, {a}), std::nullopt);
    EXPECT_TRUE(watch.Watching()) << "the quiet pass ended the watch";
    EXPECT_EQ(watch.Pass(c.found, {a, b}), c.want);
    EXPECT_FALSE(watch.Watching());
  }
}

}  // namespace
}  // namespace rilo::test
