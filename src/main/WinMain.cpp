// Program entry of RiloTab.exe: the composition root, the one file that knows every layer. It
// builds the Win32 ports, the main window and the form in the order they depend on each other,
// and keeps the program to one running instance.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/RiloTabMainFormUnit.h"
#include "common/EditorContract.h"
#include "main/PortBundle.h"
#include "main/SingleInstance.h"
#include "main/Win32Ports.h"
#include "platform/win32/Win32MainWindow.h"

namespace {

// How long a start waits for a bar that is ending (its window gone, its mutex still held).
constexpr DWORD kEndingWaitMs = 5000;

std::string ExePath() {
  std::wstring buf(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
  buf.resize(n);
  return rilo::Narrow(buf);
}

std::vector<std::string> Arguments() {
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 1; argv && i < argc; ++i) args.push_back(rilo::Narrow(argv[i]));
  if (argv) ::LocalFree(argv);
  return args;
}

rilo::TStartupShow StartupShow() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoW(&startup);
  return {(startup.dwFlags & STARTF_USESHOWWINDOW) != 0, startup.wShowWindow};
}

// The running instance's main window: the only window of our class in another process.
HWND FindFirstInstance() {
  HWND found = nullptr;
  const DWORD self = ::GetCurrentProcessId();
  HWND w = nullptr;
  while ((w = ::FindWindowExW(nullptr, w, rilo::kMainWindowClassW, nullptr)) != nullptr) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(w, &pid);
    if (pid != self) {
      found = w;
      break;
    }
  }
  return found ? ::GetLastActivePopup(found) : nullptr;
}

int RunBar(HINSTANCE instance, rilo::SingleInstance& guard) {
  rilo::Win32Ports ports;
  rilo::Win32MainWindow window(instance);
  if (!window.Create(rilo::MainFormDef())) return 1;
  ports.shell.SetOwner(window.Hwnd());
  ports.dialogs.SetOwner(window.Hwnd());
  ports.dialogs.SetFront([&window] { return window.FrontModal(); });
  rilo::TRiloTabMainForm form(rilo::PortsOf(ports, StartupShow()), window, ExePath(), Arguments());
  window.Attach(form, ports.dialogs);
  window.AttachHints(ports.thumbnails);
  try {
    form.FormCreate();
  } catch (const std::exception& e) {
    ports.dialogs.ShowError(e.what());
  }
  window.Show();
  const int code = window.RunMessageLoop();
  form.FormDestroy();
  window.Destroy();
  // The window is gone: a start from now on is the next bar, not a second one.
  guard.Release();
  return code;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES |
                                           ICC_UPDOWN_CLASS | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);

  // A second start brings the running bar to the front and ends silently.
  rilo::SingleInstance guard(rilo::kInstanceMutexName, FindFirstInstance, kEndingWaitMs);
  if (!guard.Acquire()) return 0;
  return RunBar(instance, guard);
}
