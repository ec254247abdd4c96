// Starting the managed editor: the parameter strings of each kind of launch, the editor's path,
// and the launch itself (one shell "open" of the executable, success above 32).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Dialogs.h"

namespace rilo {

class IDialogs;
class IFileSystem;
class IShell;

inline constexpr char kEditorExeFileName[] = "RiloQuend.exe";
inline constexpr char kHelpDocumentName[] = "Help.rla";
inline constexpr char kHelpLinkTarget[] = "多重起動を管理する『RiloTab』";
// Each part on a line of its own.
inline constexpr char kMissingEditorMessage[] =
    "RiloQuend.exe\rが見つかりません\r同じフォルダにおいてください";
inline constexpr char kNewWithCommandLineCaption[] = "コマンドラインを指定して新規";
inline constexpr char kOpenWithCommandLineCaption[] = "コマンドラインを指定して開く";

struct TLaunchPorts {
  IFileSystem& Files;
  IShell& Shell;
  IDialogs& Dialogs;
};

// The folder of exePath (with its trailing delimiter) followed by "RiloQuend.exe".
std::string GetEditorExeName(std::string_view exePath);
// The folder of exePath followed by "Help.rla".
std::string DefaultHelpFileName(std::string_view exePath);

// QuotePath(path), then " /RO" when readOnly, then " /L" + QuotePath(link) when link is given.
std::string DocumentParameters(std::string_view path, std::string_view link, bool readOnly);
// The help document: read-only, with the link to the tab bar's own chapter.
std::string HelpParameters(std::string_view helpFileName);
// A bookmark entry with a typed command line: the stored value as it is, a blank, the line.
std::string BookmarkCommandLineParameters(std::string_view value, std::string_view commandLine);

// Shift without Ctrl asks for more; Shift with Ctrl is a plain click.
constexpr bool AsksForCommandLine(bool shift, bool ctrl) { return shift && !ctrl; }
// A new instance asks for its command line when it comes from the command-line menu entry, or
// when Shift is held without Ctrl. "+", Ctrl+N and Shift+Ctrl+"+" launch plainly.
constexpr bool NewInstanceAsks(bool fromCommandAction, bool shift, bool ctrl) {
  return fromCommandAction || AsksForCommandLine(shift, ctrl);
}

constexpr bool LaunchSucceeded(std::uintptr_t shellResult) { return shellResult > 32; }

enum class TLaunchResult { Started, EditorMissing, Failed };

// Tests for the editor afresh; when it is missing, beeps with the missing-editor message and
// starts nothing. Otherwise one shell launch of it with parameters.
TLaunchResult LaunchEditor(TLaunchPorts ports, std::string_view exePath,
                           const std::string& parameters);

// Returns the command line to run with; empty when the user cancelled or confirmed nothing.
using TAskCommandLine = std::function<std::string()>;

// A new editor instance: asks (through ask) or takes defaultCommandLine, then launches. Gives the
// command line that was started, which becomes the last command line, or nothing when no launch
// succeeded. A failed launch shows nothing.
std::optional<std::string> NewInstance(TLaunchPorts ports, std::string_view exePath, bool asks,
                                       const std::string& defaultCommandLine,
                                       const TAskCommandLine& ask);

// The editor on one document. Neither success nor failure is reported, and no error escapes.
void OpenDocument(TLaunchPorts ports, std::string_view exePath, std::string_view path,
                  std::string_view link, bool readOnly);

// What the open-file dialog asks when the help document is missing.
TOpenFileRequest HelpFileRequest(std::string_view exePath);

// Gives the chosen path, or nothing when the user cancelled.
using TAskFile = std::function<std::optional<std::string>(const TOpenFileRequest&)>;

// Opens the help document read-only at the tab bar's chapter. An empty helpFileName becomes the
// default; when that file is missing the user is asked for it, and a choice replaces
// helpFileName. A cancelled question leaves the tested path, so the next press asks again.
void OpenHelp(TLaunchPorts ports, std::string_view exePath, std::string& helpFileName,
              const TAskFile& askFile);

}  // namespace rilo
