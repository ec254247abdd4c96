/*
 * Runs forms modally. RunModalLoop disables the owner and pumps messages until the form is done or
 * gone. Win32ModalForms creates a form for each showing, owned by the modal form in front or else
 * by the main owner, and keeps matching stacks of windows and forms so that CancelAll reaches
 * every form still up.
 */
#include "platform/win32/Win32ModalForms.h"

#include "platform/win32/Win32Form.h"

namespace rilo {

bool RunModalLoop(HWND form, const std::function<bool()>& done,
                  const std::function<bool(const MSG&)>& keys) {
  HWND owner = ::GetWindow(form, GW_OWNER);
  if (owner) ::EnableWindow(owner, FALSE);
  ::ShowWindow(form, SW_SHOW);
  ::SetForegroundWindow(form);
  bool ending = false;
  MSG msg;
  while (!done() && ::IsWindow(form)) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // A GetMessage error returns -1, which also ends the loop but reposts nothing.
    if (got <= 0) {
      // The application is ending: leave the request for the outer loop.
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      ending = true;
      break;
    }
    if (keys && keys(msg)) continue;
    if (::IsDialogMessageW(form, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (owner) ::EnableWindow(owner, TRUE);
  if (::IsWindow(form)) ::ShowWindow(form, SW_HIDE);
  if (owner) ::SetForegroundWindow(owner);
  return !ending;
}

TModalResult Win32ModalForms::ShowModal(const TFormDef& def, IFormLogic& logic) {
  Win32Form form;
  HWND owner = shown_.empty() ? owner_ : shown_.back();
  if (!form.Create(def, owner, L"RiloTabDialog",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                   WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT)) {
    return TModalResult::mrCancel;
  }
  form.SetLogic(&logic);
  logic.FormCreate(form);
  logic.FormShow(form);
  shown_.push_back(form.Hwnd());
  forms_.push_back(&form);
  // Pops both stacks when form.ShowModal returns or throws, so they always match the forms still
  // showing.
  struct Pop {
    std::vector<HWND>& shown;
    std::vector<Win32Form*>& forms;
    ~Pop() { shown.pop_back(), forms.pop_back(); }
  } pop{shown_, forms_};
  return form.ShowModal();
}

void Win32ModalForms::CancelAll() {
  for (Win32Form* form : forms_) form->SetModalResult(TModalResult::mrCancel);
}

}  // namespace rilo
