/*
 * Tests the launch helpers on the in-memory file system, shell and dialogs, with no form involved.
 * The parameter builders and the path helpers are pure functions of their arguments. LaunchEditor,
 * NewInstance, OpenDocument and OpenHelp reach the editor only through the ports that Ports()
 * bundles from the fixture's three members. Those ports let each test record shell calls, script
 * shell results and count beeps and messages. The tests cover the choice of asking for a command
 * line, a missing editor, a failing or throwing shell, and a missing help file.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "launch/Launcher.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryWidgets.h"

namespace rilo {
namespace {

using Lines = std::vector<std::string>;

// The bar's own path. The editor and the help file are looked for in its folder, so every launch
// below depends on it.
const std::string kExe = "C:\\Tools\\RiloTab\\RiloTab.exe";
const std::string kEditor = "C:\\Tools\\RiloTab\\RiloQuend.exe";
const std::string kHelp = "C:\\Tools\\RiloTab\\Help.rla";

// DocumentParameters quotes the path and adds /RO and then /L"link" when given. A value that
// starts with a quote, as a stored bookmark does, passes unchanged. BookmarkCommandLineParameters
// joins path and line with one space and adds no quotes.
TEST(LaunchParameters, EachKindOfLaunch) {
  const struct {
    const char* kind;
    std::string parameters;
    const char* expected;
  } cases[] = {
      {"document", DocumentParameters("C:\\my docs\\a.rla", "", false), "\"C:\\my docs\\a.rla\""},
      {"document, read-only", DocumentParameters("C:\\a.rla", "", true), "\"C:\\a.rla\" /RO"},
      {"document, link", DocumentParameters("C:\\a.rla", "Chapter 2", false),
       "\"C:\\a.rla\" /L\"Chapter 2\""},
      {"document, read-only, link", DocumentParameters("C:\\a.rla", "x", true),
       "\"C:\\a.rla\" /RO /L\"x\""},
      // A stored bookmark value with its own link switch reaches the editor unchanged.
      {"document, pre-quoted", DocumentParameters("\"C:\\a.rla\" \"/LChapter 2\"", "", false),
       "\"C:\\a.rla\" \"/LChapter 2\""},
      {"document, empty path", DocumentParameters("", "", false), "\"\""},
      {"help", HelpParameters(kHelp),
       "\"C:\\Tools\\RiloTab\\Help.rla\" /RO /L\"多重起動を管理する『RiloTab』\""},
      {"bookmark with a command line", BookmarkCommandLineParameters("C:\\my docs\\a.rla", "-x 1"),
       "C:\\my docs\\a.rla -x 1"},
      {"bookmark with link and command line",
       BookmarkCommandLineParameters("\"C:\\a.rla\" \"/Lz\"", "-x"), "\"C:\\a.rla\" \"/Lz\" -x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.parameters, c.expected) << c.kind;
}

// Only the file name is swapped, so a dot in a UNC folder name, a drive-relative "C:" path and a
// bare name each keep their prefix as it stands.
TEST(LaunchParameters, EditorAndHelpBesideTheBar) {
  const struct {
    const char* exe;
    const char* editor;
    const char* help;
  } cases[] = {
      {"C:\\Tools\\RiloTab\\RiloTab.exe", "C:\\Tools\\RiloTab\\RiloQuend.exe",
       "C:\\Tools\\RiloTab\\Help.rla"},
      {"\\\\server\\share\\x.y\\Bar.exe", "\\\\server\\share\\x.y\\RiloQuend.exe",
       "\\\\server\\share\\x.y\\Help.rla"},
      {"C:RiloTab.exe", "C:RiloQuend.exe", "C:Help.rla"},
      {"RiloTab.exe", "RiloQuend.exe", "Help.rla"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetEditorExeName(c.exe), c.editor);
    EXPECT_EQ(DefaultHelpFileName(c.exe), c.help);
  }
}

// The right-click menu entry always asks. The button and Ctrl+N ask only with Shift held and Ctrl
// released, so Shift+Ctrl behaves as a plain press.
TEST(LaunchDecision, ShiftWithoutCtrlOrTheMenuEntryAsks) {
  const struct {
    bool fromCommandAction, shift, ctrl, asks;
  } cases[] = {
      {false, false, false, false},  // "+"
      {false, false, true, false},   // Ctrl+N
      {false, true, false, true},    // Shift+"+"
      {false, true, true, false},    // Shift+Ctrl+"+"
      {true, false, false, true},    // the right-click menu's entry
      {true, true, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NewInstanceAsks(c.fromCommandAction, c.shift, c.ctrl), c.asks)
        << c.fromCommandAction << c.shift << c.ctrl;
  }
}

// A shell whose Execute throws, used to show that OpenDocument contains the exception instead of
// passing it to the caller.
class ThrowingShell : public IShell {
 public:
  std::uintptr_t Execute(const std::string&, const std::string&) override {
    throw std::runtime_error("no shell");
  }
};

class LauncherTest : public ::testing::Test {
 protected:
  TLaunchPorts Ports() { return {files_, shell_, dialogs_}; }
  void AddEditor() { files_.Put(kEditor, ""); }

  MemoryFileSystem files_;
  MemoryShell shell_;
  MemoryDialogs dialogs_;
};

// Five attempts with no editor on disk each produce one beep and one message, and none of them
// reaches the shell. The help file is put in place before OpenHelp so that only the editor is
// missing there.
TEST_F(LauncherTest, MissingEditorBeepsTheThreeLineMessageAndStartsNothing) {
  bool asked = false;
  auto ask = [&] {
    asked = true;
    return std::string("-x");
  };
  EXPECT_EQ(LaunchEditor(Ports(), kExe, "p"), TLaunchResult::EditorMissing);
  EXPECT_EQ(NewInstance(Ports(), kExe, false, "d", ask), std::nullopt);
  EXPECT_EQ(NewInstance(Ports(), kExe, true, "d", ask), std::nullopt);
  OpenDocument(Ports(), kExe, "C:\\a.rla", "", false);
  files_.Put(kHelp, "");
  std::string help;
  OpenHelp(Ports(), kExe, help, [](const TOpenFileRequest&) { return std::nullopt; });

  // NewInstance with asking on runs the question before it checks the editor, so the user can type
  // a line that is then never used.
  EXPECT_TRUE(asked);  // the question comes before the test for the editor
  EXPECT_TRUE(shell_.calls.empty());
  EXPECT_EQ(dialogs_.beeps, 5);
  ASSERT_EQ(dialogs_.messages.size(), 5u);
  for (const std::string& m : dialogs_.messages) {
    EXPECT_EQ(m, "RiloQuend.exe\rが見つかりません\r同じフォルダにおいてください");
  }
}

// Each row resets the recorded calls and the shell result. Results above 32 count as success,
// following ShellExecute: 32 fails and 33 succeeds. An empty typed line starts nothing, while an
// empty default line still launches with empty parameters. On failure the shell is called but no
// line is returned.
TEST_F(LauncherTest, NewInstanceLaunchesOnceAndGivesTheLineOnSuccessOnly) {
  AddEditor();
  const struct {
    bool asks;
    const char* defaultLine;
    const char* typed;
    std::uintptr_t shellResult;
    // nullopt means no new last line; the caller keeps its old one.
    std::optional<std::string> last;  // the new last command line
    std::optional<std::string> parameters;
  } cases[] = {
      {false, "-x a.rla", "ignored", 42, "-x a.rla", "-x a.rla"},
      {false, "", "ignored", 42, "", ""},
      {true, "-d", "-typed", 42, "-typed", "-typed"},
      {true, "-d", "", 42, std::nullopt, std::nullopt},
      {false, "-d", "", 32, std::nullopt, "-d"},
      {false, "-d", "", 33, "-d", "-d"},
      {true, "-d", "-t", 2, std::nullopt, "-t"},
  };
  for (const auto& c : cases) {
    shell_.calls.clear();
    shell_.result = c.shellResult;
    const auto last =
        NewInstance(Ports(), kExe, c.asks, c.defaultLine, [&] { return std::string(c.typed); });
    EXPECT_EQ(last, c.last) << c.defaultLine << "|" << c.typed << "|" << c.shellResult;
    if (c.parameters) {
      ASSERT_EQ(shell_.calls.size(), 1u);
      EXPECT_EQ(shell_.calls[0].file, kEditor);
      EXPECT_EQ(shell_.calls[0].parameters, *c.parameters);
    } else {
      EXPECT_TRUE(shell_.calls.empty());
    }
  }
  EXPECT_TRUE(dialogs_.messages.empty());  // a failed launch shows nothing
}

// Result 2 is a failure, yet OpenDocument shows nothing for it. The throwing shell is passed as a
// port of its own for that one call.
TEST_F(LauncherTest, OpenDocumentIsSilentWhateverHappens) {
  AddEditor();
  shell_.result = 2;
  OpenDocument(Ports(), kExe, "C:\\a.rla", "L", true);
  ASSERT_EQ(shell_.calls.size(), 1u);
  EXPECT_EQ(shell_.calls[0].parameters, "\"C:\\a.rla\" /RO /L\"L\"");

  ThrowingShell throwing;
  EXPECT_NO_THROW(OpenDocument({files_, throwing, dialogs_}, kExe, "C:\\a.rla", "", false));
  EXPECT_TRUE(dialogs_.messages.empty());
}

// The help file exists beside the bar, so the picker is never called. The empty setting is filled
// in with the default path through the reference.
TEST_F(LauncherTest, HelpOpensReadOnlyAtTheBarsChapter) {
  AddEditor();
  files_.Put(kHelp, "");
  std::string help;  // an empty setting falls back to the bar's folder
  int asked = 0;
  OpenHelp(Ports(), kExe, help, [&](const TOpenFileRequest&) {
    ++asked;
    return std::nullopt;
  });
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(help, kHelp);
  ASSERT_EQ(shell_.calls.size(), 1u);
  EXPECT_EQ(shell_.calls[0].parameters, HelpParameters(kHelp));
}

// A set but missing help path opens the picker, which starts in the bar's folder with the default
// name filled in.
TEST_F(LauncherTest, MissingHelpAsksForItsPlace) {
  AddEditor();
  std::string help = "D:\\gone\\Help.rla";
  std::optional<TOpenFileRequest> request;
  std::optional<std::string> answer;
  auto ask = [&](const TOpenFileRequest& r) {
    request = r;
    return answer;
  };

  OpenHelp(Ports(), kExe, help, ask);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Title, "RiloQuend ヘルプファイルの場所を指定してください");
  EXPECT_EQ(request->Filter,
            "RiloQuend ヘルプファイル|Help.rla|全ての Rilo ファイル|*.rla|全てのファイル|*.*");
  EXPECT_EQ(request->FileName, "Help.rla");
  EXPECT_EQ(request->InitialDir, "C:\\Tools\\RiloTab");
  EXPECT_TRUE(request->FileMustExist);
  EXPECT_TRUE(request->Resizable);
  EXPECT_TRUE(request->ShowReadOnly);
  EXPECT_FALSE(request->ReadOnlyChecked);
  // Cancelled: the tested path stays, so the next press asks again.
  EXPECT_EQ(help, "D:\\gone\\Help.rla");
  EXPECT_TRUE(shell_.calls.empty());

  // A chosen file replaces the setting and is opened at once with the help parameters.
  answer = "E:\\manuals\\Help.rla";
  OpenHelp(Ports(), kExe, help, ask);
  EXPECT_EQ(help, "E:\\manuals\\Help.rla");
  ASSERT_EQ(shell_.calls.size(), 1u);
  EXPECT_EQ(shell_.calls[0].parameters, HelpParameters("E:\\manuals\\Help.rla"));
}

// The folder loses its trailing separator except at a drive root, where "C:" alone would mean the
// drive's current folder. A UNC share keeps no trailing separator.
TEST(HelpFileRequest, StartsInTheBarsFolderEvenAtADrivesRoot) {
  const struct {
    const char* exe;
    const char* folder;
  } cases[] = {
      {"C:\\Tools\\RiloTab\\RiloTab.exe", "C:\\Tools\\RiloTab"},
      {"C:\\RiloTab.exe", "C:\\"},  // not "C:", the drive's current folder
      {"D:/RiloTab.exe", "D:/"},
      {"\\\\server\\share\\RiloTab.exe", "\\\\server\\share"},
  };
  for (const auto& c : cases) EXPECT_EQ(HelpFileRequest(c.exe).InitialDir, c.folder) << c.exe;
}

}  // namespace
}  // namespace rilo
