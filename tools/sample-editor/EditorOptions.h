// What the stand-in editor was told on its command line.
#pragma once

#include <string>
#include <vector>

namespace rilotools {

struct EditorOptions {
  // The editor's own arguments.
  std::vector<std::wstring> documents;
  bool readOnly = false;  // " /RO"
  bool hasLink = false;   // " /L<link>"
  std::wstring link;

  // Test switches.
  std::wstring logFile;  // --log=FILE
  std::wstring pidFile;  // --pidfile=FILE
  bool declineClose = false;
  bool silent = false;
  bool notice = false;       // a CD_EDITOR_NOTICE before every report
  bool reportTwice = false;  // the same report twice per query
  bool hasReportTail = false;
  std::wstring reportTail;  // more text after the path's terminator, inside cbData
  int replyDelayMs = 0;
  int closeDelayMs = 0;  // spent inside WM_CLOSE before acting on it
  int hangAfterMs = -1;
  int renameAfterMs = -1;
  std::wstring renamePath;
  bool hasFill = false;
  unsigned fill = 0;     // --fill=RRGGBB: the document's background instead of white
  int openEveryMs = -1;  // --open-every=MS:N: N more documents, one every MS ms
  int openCount = 0;
  bool hasPos = false;
  int x = 0, y = 0, width = 0, height = 0;

  std::wstring rawArgs;  // everything after the program's name, as given
  std::vector<std::wstring> unknown;
};

// extra: more arguments, read after the command line's (from the environment, so that editors
// another program starts can be given test switches too).
EditorOptions ParseEditorOptions(const std::wstring& commandLine, const std::wstring& extra);

}  // namespace rilotools
