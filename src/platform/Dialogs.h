// Modal user-facing messages.
#pragma once

#include <string>

namespace rilo {

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  virtual void MessageBeepExclamation() = 0;
  // Modal box with the application title as caption and one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // The application's standard error box (an error no handler caught).
  virtual void ShowError(const std::string& text) = 0;
  // Modal Yes/No question with the application title as caption; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
};

}  // namespace rilo
