// The command-line dialog without its window: what the form shows (caption, text, list) and what
// its OK does to the history. The form copies Text in and out and reports how it closed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FormHost.h"
#include "ui/FormDef.h"

namespace rilo {

class IAnsiCodec;
class IFileSystem;
class ITextCompare;

// The form: a fixed dialog, 480 x 93 client pixels, centred on the screen, Tahoma 8 pt; a label,
// the editable, unsorted history list, OK (default, Enter) and Cancel (Esc, the close box).
const TFormDef& CommandLineDialogDef();

class TCommandLineDialog {
 public:
  // An empty caption gives "コマンドラインを指定して新規". The text starts as lastCommandLine;
  // the list is the history, or lastCommandLine alone when there is no history.
  TCommandLineDialog(std::string_view caption, const std::string& lastCommandLine,
                     std::vector<std::string> history);

  const std::string& Caption() const { return FCaption; }
  const std::vector<std::string>& Items() const { return FItems; }
  // The combo box's text, as typed.
  std::string Text;

  // The OK result: the typed text goes to the top of the list (an entry equal but for letter
  // case moves up with its stored spelling). Returns the text as typed.
  std::string Confirm(const ITextCompare& compare);

 private:
  std::string FCaption;
  std::vector<std::string> FItems;
};

// The form's logic: shows the dialog's caption, text and list, and copies the typed text back on
// OK only.
class TCommandLineDialogLogic : public IFormLogic {
 public:
  explicit TCommandLineDialogLogic(TCommandLineDialog& dialog) : FDialog(dialog) {}
  void FormShow(IFormControls& f) override;
  bool FormCloseQuery(IFormControls& f, TModalResult result) override;

 private:
  TCommandLineDialog& FDialog;
};

struct TCommandLineDialogPorts {
  IFileSystem& Files;
  const IAnsiCodec& Ansi;
  const ITextCompare& Compare;
};

// Runs the form over the dialog and gives how it closed.
using TShowModal = std::function<TModalResult(TCommandLineDialog&)>;

// Shows the form through forms, with the dialog's caption.
TShowModal ShowCommandLineForm(IModalForms& forms);

// The whole dialog: reads the history from iniPath, lets showModal run the form, and on OK
// rewrites the history at once (before anything is launched) and returns the typed text. Cancel
// returns "" and touches nothing; an empty confirmed text rewrites the history and returns "".
// Throws std::runtime_error with the platform's text when the history cannot be written, so that
// nothing is launched.
std::string ShowCommandLineDialog(TCommandLineDialogPorts ports, const std::string& iniPath,
                                  std::string_view caption, const std::string& lastCommandLine,
                                  const TShowModal& showModal);

}  // namespace rilo
