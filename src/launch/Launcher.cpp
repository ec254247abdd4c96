/*
 * Derives the editor's and the help file's paths from the executable's folder and builds each kind
 * of parameter string. LaunchEditor checks for the editor and then calls the shell once.
 * NewInstance, OpenDocument and OpenHelp all launch through it. OpenDocument swallows every
 * exception, so nothing escapes from OpenHelp's launch either.
 */
#include "launch/Launcher.h"

#include "common/WMUnit.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"

namespace rilo {
namespace {

std::string FolderOf(std::string_view path) {
  // The last backslash, slash or colon ends the folder, and it is kept: "C:\x\tab.exe" gives
  // "C:\x\", "C:tab.exe" gives "C:", and a bare "tab.exe" gives "", so the editor name becomes
  // relative.
  const auto slash = path.find_last_of("\\/:");
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace

std::string GetEditorExeName(std::string_view exePath) {
  return FolderOf(exePath) + kEditorExeFileName;
}

std::string DefaultHelpFileName(std::string_view exePath) {
  return FolderOf(exePath) + kHelpDocumentName;
}

// Example: readOnly and a link give the quoted path, " /RO", then " /L" with the quoted link, in
// that order.
std::string DocumentParameters(std::string_view path, std::string_view link, bool readOnly) {
  std::string p = QuotePath(path);
  if (readOnly) p += " /RO";
  if (!link.empty()) p += " /L" + QuotePath(link);
  return p;
}

std::string HelpParameters(std::string_view helpFileName) {
  return DocumentParameters(helpFileName, kHelpLinkTarget, true);
}

std::string BookmarkCommandLineParameters(std::string_view value, std::string_view commandLine) {
  // The stored value is already a parameter string, so it is neither quoted nor parsed again.
  std::string p(value);
  p += ' ';
  p.append(commandLine);
  return p;
}

TLaunchResult LaunchEditor(TLaunchPorts ports, std::string_view exePath,
                           const std::string& parameters) {
  const std::string exe = GetEditorExeName(exePath);
  // When the editor is missing, the shell is not called at all.
  if (!ports.Files.FileExists(exe)) {
    BeepMessage(ports.Dialogs, kMissingEditorMessage);
    return TLaunchResult::EditorMissing;
  }
  // A failed shell call shows nothing here; only the missing editor is reported.
  return LaunchSucceeded(ports.Shell.Execute(exe, parameters)) ? TLaunchResult::Started
                                                               : TLaunchResult::Failed;
}

std::optional<std::string> NewInstance(TLaunchPorts ports, std::string_view exePath, bool asks,
                                       const std::string& defaultCommandLine,
                                       const TAskCommandLine& ask) {
  std::string commandLine = defaultCommandLine;
  if (asks) {
    commandLine = ask();
    // When asking, an empty answer counts as a cancel. Without asking, an empty defaultCommandLine
    // is launched as it is.
    if (commandLine.empty()) return std::nullopt;
  }
  // EditorMissing and Failed both give nothing, so the caller keeps its previous last command
  // line.
  if (LaunchEditor(ports, exePath, commandLine) != TLaunchResult::Started) return std::nullopt;
  return commandLine;
}

void OpenDocument(TLaunchPorts ports, std::string_view exePath, std::string_view path,
                  std::string_view link, bool readOnly) {
  try {
    // The launch result is discarded; OpenDocument reports nothing either way.
    LaunchEditor(ports, exePath, DocumentParameters(path, link, readOnly));
  } catch (...) {
    // A launch on a document is silent, whatever goes wrong.
  }
}

TOpenFileRequest HelpFileRequest(std::string_view exePath) {
  std::string folder = FolderOf(exePath);
  // A drive's root keeps its delimiter: "C:" alone is drive C's current folder.
  const bool driveRoot = folder.size() == 3 && folder[1] == ':';
  if (!driveRoot && !folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
    folder.pop_back();
  }
  TOpenFileRequest r;
  r.Title = "RiloQuend ヘルプファイルの場所を指定してください";
  r.Filter = "RiloQuend ヘルプファイル|Help.rla|全ての Rilo ファイル|*.rla|全てのファイル|*.*";
  r.FileName = kHelpDocumentName;
  r.InitialDir = std::move(folder);
  r.FileMustExist = true;
  r.Resizable = true;
  r.ShowReadOnly = true;  // the dialog's plain default: the box shown, not ticked
  return r;
}

void OpenHelp(TLaunchPorts ports, std::string_view exePath, std::string& helpFileName,
              const TAskFile& askFile) {
  // helpFileName belongs to the caller and is updated in place, so the default or chosen path is
  // reused on the next press.
  if (helpFileName.empty()) helpFileName = DefaultHelpFileName(exePath);
  if (!ports.Files.FileExists(helpFileName)) {
    // The dialog is shown only when the tested file is absent, and the chosen path is not tested
    // again before launching.
    std::optional<std::string> chosen = askFile(HelpFileRequest(exePath));
    if (!chosen) return;
    helpFileName = std::move(*chosen);
  }
  // Going through OpenDocument means a failed help launch is as silent as any other document
  // launch.
  OpenDocument(ports, exePath, helpFileName, kHelpLinkTarget, true);
}

}  // namespace rilo
