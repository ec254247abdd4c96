// Modal user-facing messages and the system's common dialogs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Types.h"

namespace rilo {

// The system's open-file dialog, as one request.
struct TOpenFileRequest {
  std::string Title;
  std::string Filter;  // shown name|pattern pairs
  std::string FileName;
  std::string InitialDir;
  bool FileMustExist = true;
  bool Resizable = true;
  // The read-only check box: shown, and ticked at the start.
  bool ShowReadOnly = false;
  bool ReadOnlyChecked = false;
};

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  virtual void MessageBeepExclamation() = 0;
  // Modal box with the application title as caption and one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // The application's standard error box (an error no handler caught).
  virtual void ShowError(const std::string& text) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> OpenFile(const TOpenFileRequest& request) = 0;
  // The system's colour dialog opened on initial; custom holds its 16 custom colours and keeps
  // what the user changed there. The chosen colour, or nothing on cancel.
  virtual std::optional<TColor> PickColor(TColor initial, std::vector<TColor>& custom) = 0;
  // Modal Yes/No question with the application title as caption; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
};

}  // namespace rilo
