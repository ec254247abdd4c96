// Program entry of RiloTab.exe: the composition root. It owns every subsystem, in the order
// they depend on each other, and keeps the program to one running instance.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/RiloTabMainFormUnit.h"
#include "common/EditorContract.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32MainWindow.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32TabHints.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Thumbnails.h"
#include "platform/win32/Win32VersionResource.h"
#include "platform/win32/Win32WindowEvents.h"

namespace {

// Asks for up to 32768 UTF-16 units, the longest extended-length Windows path, then cuts the
// buffer to the count returned. A failed call returns 0 and so gives an empty path.
std::string ExePath() {
  std::wstring buf(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
  buf.resize(n);
  return rilo::Narrow(buf);
}

// The loop starts at 1 to skip the program's own name. A failed split (null argv) gives an empty
// list, and the array is freed with LocalFree as CommandLineToArgvW requires.
std::vector<std::string> Arguments() {
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 1; argv && i < argc; ++i) args.push_back(rilo::Narrow(argv[i]));
  if (argv) ::LocalFree(argv);
  return args;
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
  // GetLastActivePopup gives the owned popup that was last active, such as an open modal dialog,
  // or else the window itself. The window raised is therefore the one the user can work with.
  return found ? ::GetLastActivePopup(found) : nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES |
                                           ICC_UPDOWN_CLASS | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);

  // One instance: a second start brings the first to the front and ends silently.
  HANDLE existing = ::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, rilo::kInstanceMutexName);
  if (existing) {
    ::CloseHandle(existing);
    if (HWND first = FindFirstInstance()) {
      if (::IsIconic(first)) ::ShowWindow(first, SW_RESTORE);
      ::SetForegroundWindow(first);
    }
    return 0;
  }
  // This instance's mutex is held while the program runs and released at the end; a null handle is
  // tolerated there.
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, rilo::kInstanceMutexName);

  // The platform services are declared here so that they outlive the form. The form is created
  // inside the block below and is therefore destroyed first.
  rilo::Win32Desktop desktop;
  rilo::Win32Clock clock;
  rilo::Win32Keyboard keyboard;
  rilo::Win32Shell shell;
  rilo::Win32FileSystem files;
  rilo::Win32Dialogs dialogs;
  rilo::Win32AnsiCodec ansi;
  rilo::Win32TextCompare compare;
  rilo::Win32VersionResource version;
  rilo::Win32HintPointer pointer;
  rilo::Win32Thumbnails thumbnails;
  rilo::Win32FontList fonts;
  rilo::Win32SystemColors colors;
  rilo::Win32WindowEvents windowEvents;
  rilo::Win32MainWindow window(instance);
  // The exit code stays 1 when the main window cannot be created.
  int code = 1;
  if (window.Create()) {
    shell.SetOwner(window.Hwnd());
    dialogs.SetOwner(window.Hwnd());
    dialogs.SetFront([&window] { return window.FrontModal(); });
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    // Records whether the launcher asked for a show state, and which one, to pass to the form.
    const rilo::TStartupShow show{(startup.dwFlags & STARTF_USESHOWWINDOW) != 0,
                                  startup.wShowWindow};
    rilo::TRiloTabMainForm form({desktop, clock, keyboard, shell, files, dialogs, ansi, compare,
                                 version, pointer, thumbnails, fonts, colors, windowEvents, show},
                                window, ExePath(), Arguments());
    window.Attach(form, dialogs);
    window.AttachHints(thumbnails);
    // A failure in FormCreate is reported, yet the window still opens and the message loop runs.
    try {
      form.FormCreate();
    } catch (const std::exception& e) {
      dialogs.ShowError(e.what());
    }
    window.Show();
    code = window.RunMessageLoop();
    // FormDestroy runs after the message loop ends and before the window is destroyed.
    form.FormDestroy();
    window.Destroy();
  }
  if (mutex) {
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
  }
  return code;
}
