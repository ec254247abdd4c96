// The command-line dialog without its window: what the form shows (caption, text, list) and what
// its OK does to the history. The form copies Text in and out and reports how it closed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/FormSpec.h"

namespace rilo {

class IAnsiCodec;
class IFileSystem;
class ITextCompare;

struct TCommandLineDialogLayout {
  enum Anchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
  struct Box {
    int Left, Top, Width, Height;
    unsigned Anchors;
    int TabOrder;
  };
  int ClientWidth = 480;
  int ClientHeight = 93;
  const char* FontName = "Tahoma";
  int FontHeight = -11;
  const char* LabelCaption = "コマンドライン";
  Box Label1{16, 8, 0, 0, akLeft | akTop, -1};
  Box CommandLineComboBox{8, 33, 464, 21, akLeft | akTop | akRight, 0};
  Box BitBtn1{323, 63, 75, 25, akRight | akBottom, 1};
  Box BitBtn2{401, 63, 75, 25, akRight | akBottom, 2};
  const char* CancelCaption = "Cancel";
};
inline constexpr TCommandLineDialogLayout kCommandLineDialogLayout{};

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

struct TCommandLineDialogPorts {
  IFileSystem& Files;
  const IAnsiCodec& Ansi;
  const ITextCompare& Compare;
};

// Runs the form over the dialog and gives how it closed.
using TShowModal = std::function<TModalResult(TCommandLineDialog&)>;

// The whole dialog: reads the history from iniPath, lets showModal run the form, and on OK
// rewrites the history at once (before anything is launched) and returns the typed text. Cancel
// returns "" and touches nothing; an empty confirmed text rewrites the history and returns "".
// Throws std::runtime_error with the platform's text when the history cannot be written, so that
// nothing is launched.
std::string ShowCommandLineDialog(TCommandLineDialogPorts ports, const std::string& iniPath,
                                  std::string_view caption, const std::string& lastCommandLine,
                                  const TShowModal& showModal);

}  // namespace rilo
