// Keeps the Wine prefix's session alive between test programs: one hidden window, so that the
// wineserver and the desktop process stay up and each test starts in milliseconds. Given a file
// name, it creates that file once its window exists.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int) {
  HWND w = ::CreateWindowExW(0, L"STATIC", L"RiloWineKeeper", WS_POPUP, 0, 0, 1, 1, nullptr,
                             nullptr, nullptr, nullptr);
  if (cmdLine && *cmdLine) {
    HANDLE f = ::CreateFileA(cmdLine, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f != INVALID_HANDLE_VALUE) ::CloseHandle(f);
  }
  MSG m;
  while (w && ::GetMessageW(&m, nullptr, 0, 0) > 0) ::DispatchMessageW(&m);
  return 0;
}
