// One tab bar per session, held as a named mutex that the running bar owns.
#pragma once

#include <windows.h>

#include <functional>

namespace rilo {

class SingleInstance {
 public:
  // runningWindow: the running bar's window, or null while it has none (it is starting or
  // ending). waitMs: how long a start that finds the mutex but no window waits for it.
  SingleInstance(const wchar_t* name, std::function<HWND()> runningWindow, DWORD waitMs);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True: this start is the one bar and holds the mutex until Release. False: another bar
  // runs; its window, when it has one, has been brought to the front.
  bool Acquire();
  // Lets the next start run at once, however long this process then takes to end. Only the
  // thread that acquired may release.
  void Release();

 private:
  const wchar_t* name_;
  std::function<HWND()> runningWindow_;
  DWORD waitMs_;
  HANDLE mutex_ = nullptr;
  bool owned_ = false;
};

}  // namespace rilo
