// Forms shown modally: the loop that runs one over its owner, and the forms of the program's
// dialogs, each created for one showing.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/FormHost.h"
#include "ui/FormDef.h"

namespace rilo {

class Win32Form;

// Shows form over its owner, disabled meanwhile (its timers keep running), and runs the
// messages until done() or the form is gone; the owner comes back to the front. false when
// the application was told to end meanwhile (the request is left for the outer loop).
// keys: sees each message before the dialog manager; true when it took it.
bool RunModalLoop(HWND form, const std::function<bool()>& done,
                  const std::function<bool(const MSG&)>& keys = {});

// Modal forms over one owner window, each created for one showing and released after it.
// A form shown while another is up belongs to that one (a dialog opened from a dialog).
class Win32ModalForms : public IModalForms {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  TModalResult ShowModal(const TFormDef& form, IFormLogic& logic) override;
  void CancelAll() override;
  // The modal form in front, or nullptr.
  HWND Front() const { return shown_.empty() ? nullptr : shown_.back(); }

 private:
  HWND owner_ = nullptr;
  std::vector<HWND> shown_;
  std::vector<Win32Form*> forms_;  // the same, as forms
};

}  // namespace rilo
