#include "launch/CommandLineDialogUnit.h"

#include <stdexcept>

#include "launch/CommandLineHistory.h"
#include "launch/Launcher.h"

namespace rilo {

TCommandLineDialog::TCommandLineDialog(std::string_view caption, const std::string& lastCommandLine,
                                       std::vector<std::string> history)
    : Text(lastCommandLine),
      FCaption(caption.empty() ? std::string(kNewWithCommandLineCaption) : std::string(caption)),
      FItems(std::move(history)) {
  if (FItems.empty() && !lastCommandLine.empty()) FItems.push_back(lastCommandLine);
}

std::string TCommandLineDialog::Confirm(const ITextCompare& compare) {
  PromoteHistoryEntry(FItems, Text, compare);
  return Text;
}

std::string ShowCommandLineDialog(TCommandLineDialogPorts ports, const std::string& iniPath,
                                  std::string_view caption, const std::string& lastCommandLine,
                                  const TShowModal& showModal) {
  TCommandLineDialog dialog(caption, lastCommandLine,
                            LoadCommandLineHistory(ports.Files, ports.Ansi, iniPath));
  if (showModal(dialog) != TModalResult::mrOk) return {};
  std::string result = dialog.Confirm(ports.Compare);
  const TIniStatus st = SaveCommandLineHistory(ports.Files, ports.Ansi, iniPath, dialog.Items());
  if (!st) throw std::runtime_error(st.error);
  return result;
}

}  // namespace rilo
