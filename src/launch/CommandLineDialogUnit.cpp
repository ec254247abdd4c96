/*
 * Builds the command-line form once and shows it over a TCommandLineDialog, which holds the
 * caption, typed text and history list between the form and the history file. FormShow fills the
 * combo box from the dialog, and FormCloseQuery copies the typed text back only on OK.
 * ShowCommandLineDialog loads the history, runs the form through the given TShowModal, then calls
 * Confirm before SaveCommandLineHistory, so the saved list already has the confirmed text at its
 * front.
 */
#include "launch/CommandLineDialogUnit.h"

#include <stdexcept>

#include "launch/CommandLineHistory.h"
#include "launch/Launcher.h"

namespace rilo {

// Built once, on the first call, into a function-local static; callers that need another caption
// copy it instead of changing it.
const TFormDef& CommandLineDialogDef() {
  static const TFormDef form = [] {
    TFormDef f;
    f.Name = "CommandLineDialog";
    f.Caption = kNewWithCommandLineCaption;
    f.ClientWidth = 480;
    f.ClientHeight = 93;
    f.FontName = "Tahoma";
    f.FontHeight = 11;
    f.Position = TPosition::poScreenCenter;
    // In tab order: the list, OK, Cancel.
    f.Controls = {
        Label("Label1", "コマンドライン").At(16, 8, 120, 13),
        ComboBox("CommandLineComboBox").At(8, 33, 464, 21).Anchored(akLeft | akTop | akRight),
        OkButton("BitBtn1").At(323, 63, 75, 25).Anchored(akRight | akBottom),
        CancelButton("BitBtn2", "Cancel").At(401, 63, 75, 25).Anchored(akRight | akBottom),
    };
    return f;
  }();
  return form;
}

void TCommandLineDialogLogic::FormShow(IFormControls& f) {
  f.SetItems("CommandLineComboBox", FDialog.Items());
  f.SetText("CommandLineComboBox", FDialog.Text);
  f.SetFocus("CommandLineComboBox");
}

// Returning true lets the form close on every result; Cancel leaves Text as it was.
bool TCommandLineDialogLogic::FormCloseQuery(IFormControls& f, TModalResult result) {
  if (result == TModalResult::mrOk) FDialog.Text = f.Text("CommandLineComboBox");
  return true;
}

TShowModal ShowCommandLineForm(IModalForms& forms) {
  // forms is captured by reference, so it must outlive the returned TShowModal.
  return [&forms](TCommandLineDialog& dialog) {
    // A copy, so the per-dialog caption never reaches the shared definition.
    TFormDef def = CommandLineDialogDef();
    def.Caption = dialog.Caption();
    TCommandLineDialogLogic logic(dialog);
    return forms.ShowModal(def, logic);
  };
}

TCommandLineDialog::TCommandLineDialog(std::string_view caption, const std::string& lastCommandLine,
                                       std::vector<std::string> history)
    : Text(lastCommandLine),
      FCaption(caption.empty() ? std::string(kNewWithCommandLineCaption) : std::string(caption)),
      FItems(std::move(history)) {
  // Example: no history and last line "a.rla" gives the list ["a.rla"]; no history and an empty
  // last line leaves the list empty.
  if (FItems.empty() && !lastCommandLine.empty()) FItems.push_back(lastCommandLine);
}

std::string TCommandLineDialog::Confirm(const ITextCompare& compare) {
  // Confirm changes FItems, so Items() read after it, as the save does, is the promoted list.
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
  // An empty confirmed text is still promoted: ["a","b","c","d","e"] becomes
  // ["","a","b","c","d","e"], so History0 is skipped, History1..History4 get a..d, and "e" falls
  // off.
  const TIniStatus st = SaveCommandLineHistory(ports.Files, ports.Ansi, iniPath, dialog.Items());
  // The throw comes before the return, so a caller that launches with the result gets nothing to
  // launch.
  if (!st) throw std::runtime_error(st.error);
  return result;
}

}  // namespace rilo
