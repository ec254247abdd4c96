/*
 * Tests the command-line dialog's history and its launch. Each test seeds an in-memory settings
 * file, then runs ShowCommandLineDialog through CommandLineDialogTest::Run, whose script stands in
 * for the user. It checks three things: what the dialog returns, what the form showed on opening,
 * and the file's exact bytes afterwards. HistoryTable drives one check over a table of HistoryCase
 * rows. NewInstanceWithHistory runs the dialog inside NewInstance to check when the history is
 * written compared with the launch. files_ keeps its contents across calls within one test, so
 * later steps see what earlier ones wrote.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "launch/CommandLineDialogUnit.h"
#include "launch/CommandLineHistory.h"
#include "launch/Launcher.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryText.h"
#include "platform/memory/MemoryWidgets.h"
#include "settings/SettingsRules.h"
#include "support/Cp932Codec.h"

namespace rilo {
namespace {

using Lines = std::vector<std::string>;

const std::string kExe = "C:\\Tools\\RiloTab\\RiloTab.exe";
const std::string kIni = "C:\\Tools\\RiloTab\\RiloTab.ini";

// What the form showed when it opened.
struct Shown {
  std::string caption, text;
  Lines items;
};

class CommandLineDialogTest : public ::testing::Test {
 protected:
  // Opens the dialog; the user types `typed` and presses OK, or cancels when it is nothing.
  std::string Run(std::optional<std::string> typed, const std::string& last = "",
                  const std::string& caption = "") {
    // The script records the form's caption, text and items before it overwrites Text, so shown_
    // is the opening state. A null `typed` cancels, and the tests expect an empty string back in
    // that case.
    return ShowCommandLineDialog({files_, ansi_, compare_}, kIni, caption, last,
                                 [&](TCommandLineDialog& d) {
                                   shown_ = {d.Caption(), d.Text, d.Items()};
                                   if (!typed) return TModalResult::mrCancel;
                                   d.Text = *typed;
                                   return TModalResult::mrOk;
                                 });
  }
  std::string File() const {
    const std::string* f = files_.Get(kIni);
    return f ? *f : "<none>";
  }

  MemoryFileSystem files_;
  test::Cp932Codec ansi_;
  PortableTextCompare compare_;
  Shown shown_;
};

struct HistoryCase {
  const char* name;
  // A null file leaves the settings file absent, which is different from an empty file.
  const char* file;  // nullptr: no settings file
  const char* typed;
  const char* result;    // what the launch gets
  const char* expected;  // the file afterwards
};

// Lets gtest print the case name on failure instead of the struct's raw bytes.
void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

class HistoryTable : public CommandLineDialogTest,
                     public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryTable, ConfirmRewritesTheHistory) {
  const HistoryCase& c = GetParam();
  if (c.file) files_.Put(kIni, c.file);
  EXPECT_EQ(Run(c.typed), c.result);
  EXPECT_EQ(File(), c.expected);
}

const HistoryCase kHistoryCases[] = {
    {"NewTextOnTop", "[Execute]\r\nHistory0=b\r\nHistory1=c\r\n", "a", "a",
     "[Execute]\r\nHistory0=a\r\nHistory1=b\r\nHistory2=c\r\n\r\n"},
    {"FiveKeptSixthDropped",
     "[Execute]\r\nHistory0=e0\r\nHistory1=e1\r\nHistory2=e2\r\nHistory3=e3\r\nHistory4=e4\r\n",
     "new", "new",
     "[Execute]\r\nHistory0=new\r\nHistory1=e0\r\nHistory2=e1\r\nHistory3=e2\r\nHistory4=e3\r\n"
     "\r\n"},
    {"KnownTextMovesUpOnce",
     "[Execute]\r\nHistory0=e0\r\nHistory1=e1\r\nHistory2=e2\r\nHistory3=e3\r\nHistory4=e4\r\n",
     "e3", "e3",
     "[Execute]\r\nHistory0=e3\r\nHistory1=e0\r\nHistory2=e1\r\nHistory3=e2\r\nHistory4=e4\r\n"
     "\r\n"},
    // The stored spelling moves up; the editor gets the typed one.
    {"CaseDifferentKeepsStoredSpelling", "[Execute]\r\nHistory0=a\r\nHistory1=Notepad X.txt\r\n",
     "NOTEPAD x.TXT", "NOTEPAD x.TXT", "[Execute]\r\nHistory0=Notepad X.txt\r\nHistory1=a\r\n\r\n"},
    // Full-width letters (in the ANSI code page: "ＲＯ" is 82 71 82 6E) fold too.
    {"FullWidthLettersCompareThroughThePort", "[Execute]\r\nHistory0=a\r\nHistory1=\x82q\x82n\r\n",
     "ｒｏ", "ｒｏ", "[Execute]\r\nHistory0=\x82q\x82n\r\nHistory1=a\r\n\r\n"},
    // The empty entry keeps index 0 to itself: History0 is missing and the fifth drops out.
    {"EmptyConfirmLeavesAGap",
     "[Execute]\r\nHistory0=e0\r\nHistory1=e1\r\nHistory2=e2\r\nHistory3=e3\r\nHistory4=e4\r\n", "",
     "", "[Execute]\r\nHistory1=e0\r\nHistory2=e1\r\nHistory3=e2\r\nHistory4=e3\r\n\r\n"},
    // Missing keys are skipped on reading, so the gaps close at the next write.
    {"GapsReadAsOneList", "[Execute]\r\nHistory1=b\r\nHistory3=d\r\nHistory4=\r\n", "a", "a",
     "[Execute]\r\nHistory0=a\r\nHistory1=b\r\nHistory2=d\r\n\r\n"},
    {"NoFileThenCreated", nullptr, "x.rla /RO", "x.rla /RO",
     "[Execute]\r\nHistory0=x.rla /RO\r\n\r\n"},
    // Only the History keys change; they are written afresh at the end of their section.
    {"NoOtherKeyTouched",
     "[Window]\r\nTop=5\r\n\r\n[Execute]\r\nDefaultCommandLine=d\r\nhistory0=a\r\n"
     "LastCommandLine=l\r\nHistory7=x\r\n\r\n[Other]\r\nRectMargin=3\r\n",
     "b", "b",
     "[Window]\r\nTop=5\r\n\r\n[Execute]\r\nDefaultCommandLine=d\r\nLastCommandLine=l\r\n"
     "History7=x\r\nHistory0=b\r\nHistory1=a\r\n\r\n[Other]\r\nRectMargin=3\r\n\r\n"},
    // A line break cannot start a key of its own.
    {"LineBreaksCannotInjectKeys", "[Execute]\r\nHistory0=a\r\n", "x\r\n[Window]\r\nTop=9",
     "x\r\n[Window]\r\nTop=9", "[Execute]\r\nHistory0=x  [Window]  Top=9\r\nHistory1=a\r\n\r\n"},
};

// Each row's name becomes the test's suffix, so the names must be unique and valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(CommandLine, HistoryTable, ::testing::ValuesIn(kHistoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineDialogTest, CancelTouchesNothing) {
  // The odd spacing, the lowercase key and the comment line show that a cancel does not even
  // normalise the file.
  const std::string before = "[Execute]\r\nhistory0 = a \r\n; comment\r\n";
  files_.Put(kIni, before);
  EXPECT_EQ(Run(std::nullopt, "last"), "");
  EXPECT_EQ(File(), before);
  // A zero write count proves the file was never rewritten, not merely rewritten with the same
  // bytes.
  EXPECT_EQ(files_.WriteCount(), 0);

  files_.Remove(kIni);
  EXPECT_EQ(Run(std::nullopt), "");
  // With no file to begin with, a cancel does not create one.
  EXPECT_EQ(files_.Get(kIni), nullptr);
}

TEST_F(CommandLineDialogTest, OpensWithTheLastLineAndTheHistory) {
  const struct {
    const char* file;
    const char* last;
    const char* caption;
    Shown shown;
  } cases[] = {
      {nullptr, "", "", {"コマンドラインを指定して新規", "", {}}},
      {nullptr, "-x", "", {"コマンドラインを指定して新規", "-x", {"-x"}}},
      {"[Execute]\r\nHistory0=\r\nHistory2=b\r\nHistory4=a\r\nHistory5=z\r\n",
       "-x",
       "コマンドラインを指定して開く",
       {"コマンドラインを指定して開く", "-x", {"b", "a"}}},
  };
  for (const auto& c : cases) {
    files_.Remove(kIni);
    if (c.file) files_.Put(kIni, c.file);
    Run(std::nullopt, c.last, c.caption);
    EXPECT_EQ(shown_.caption, c.shown.caption);
    EXPECT_EQ(shown_.text, c.shown.text);
    EXPECT_EQ(shown_.items, c.shown.items) << (c.file ? c.file : "no file");
  }
}

TEST_F(CommandLineDialogTest, TheLastLineAloneBecomesTheFirstHistoryEntry) {
  // With no file, the last line alone makes up the history, so confirming puts the typed text
  // above it.
  EXPECT_EQ(Run(std::string("typed"), "last"), "typed");
  EXPECT_EQ(File(), "[Execute]\r\nHistory0=typed\r\nHistory1=last\r\n\r\n");
  Run(std::nullopt, "other");
  // The next opening lists both entries, and "other" is not added to them.
  EXPECT_EQ(shown_.items, (Lines{"typed", "last"}));
}

TEST_F(CommandLineDialogTest, UnwritableHistoryStopsTheLaunchAndKeepsTheFile) {
  const std::string before = "[Execute]\r\nHistory0=a\r\n";
  files_.Put(kIni, before);
  files_.FailWritesAt(MemoryFileSystem::WriteStep::Replace);
  // A failure at the replace step throws out of Run, and the old file survives intact.
  EXPECT_THROW(Run(std::string("b")), std::runtime_error);
  EXPECT_EQ(File(), before);

  // Writes are restored first so that this second check covers only the read failure.
  files_.StopFailingWrites();
  files_.FailReads(kIni, "locked");
  EXPECT_THROW(Run(std::string("b")), std::runtime_error);
  EXPECT_EQ(File(), before);
}

TEST(CommandLineHistory, SettingsSaveLeavesTheHistoryAlone) {
  TIniFile ini;
  ini.Parse("[Execute]\r\nHistory0=a\r\nHistory2=c\r\n");
  TSettingsValues v;
  v.DefaultCommandLine = "d";
  WriteSettingsValues(ini, v);
  // WriteSettingsValues rewrites DefaultCommandLine but keeps the History keys as they were,
  // including the gap at History1. Only the dialog's own write closes gaps.
  EXPECT_EQ(ReadSettingsValues(ini, {}).DefaultCommandLine, "d");
  EXPECT_EQ(ReadHistory(ini), (Lines{"a", "c"}));
  EXPECT_EQ(ini.ReadString(ini::kExecute, "History2", ""), "c");
}

// The dialog and the launch together, as the "+" button's Shift-click runs them.
class NewInstanceWithHistory : public CommandLineDialogTest {
 protected:
  // Runs the dialog as NewInstance's callback, with "last" as the last line. It returns what was
  // launched, or nullopt when nothing was launched.
  std::optional<std::string> ShiftClick(std::optional<std::string> typed) {
    return NewInstance({files_, shell_, dialogs_}, kExe, NewInstanceAsks(false, true, false),
                       "default", [&] { return Run(typed, "last"); });
  }
  MemoryShell shell_;
  MemoryDialogs dialogs_;
};

TEST_F(NewInstanceWithHistory, HistoryIsWrittenBeforeTheLaunch) {
  // No editor: the typed line is in the history all the same.
  EXPECT_EQ(ShiftClick(std::string("-a")), std::nullopt);
  EXPECT_EQ(File(), "[Execute]\r\nHistory0=-a\r\nHistory1=last\r\n\r\n");
  EXPECT_EQ(dialogs_.messages, Lines{kMissingEditorMessage});
  EXPECT_TRUE(shell_.calls.empty());

  // Once the editor's executable exists, the confirmed text reaches the shell as the parameters.
  files_.Put(GetEditorExeName(kExe), "");
  EXPECT_EQ(ShiftClick(std::string("-b")), std::string("-b"));
  ASSERT_EQ(shell_.calls.size(), 1u);
  EXPECT_EQ(shell_.calls[0].parameters, "-b");
}

TEST_F(NewInstanceWithHistory, EmptyConfirmRewritesButLaunchesNothing) {
  files_.Put(GetEditorExeName(kExe), "");
  files_.Put(kIni, "[Execute]\r\nHistory0=a\r\n");
  EXPECT_EQ(ShiftClick(std::string("")), std::nullopt);
  // As in EmptyConfirmLeavesAGap, the empty entry takes index 0 and leaves History0 missing.
  // Nothing is launched, and no message is shown.
  EXPECT_EQ(File(), "[Execute]\r\nHistory1=a\r\n\r\n");
  EXPECT_TRUE(shell_.calls.empty());
  EXPECT_TRUE(dialogs_.messages.empty());

  // A cancel afterwards leaves the file as the empty confirm wrote it.
  EXPECT_EQ(ShiftClick(std::nullopt), std::nullopt);
  EXPECT_EQ(File(), "[Execute]\r\nHistory1=a\r\n\r\n");
  EXPECT_TRUE(shell_.calls.empty());
}

}  // namespace
}  // namespace rilo
