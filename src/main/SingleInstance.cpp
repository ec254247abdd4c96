#include "main/SingleInstance.h"

#include <algorithm>

namespace rilo {

namespace {

// How often a waiting start looks for the running bar's window.
constexpr DWORD kLookEveryMs = 50;

void BringForward(HWND w) {
  if (::IsIconic(w)) ::ShowWindow(w, SW_RESTORE);
  ::SetForegroundWindow(w);
}

}  // namespace

SingleInstance::SingleInstance(const wchar_t* name, std::function<HWND()> runningWindow,
                               DWORD waitMs)
    : name_(name), runningWindow_(std::move(runningWindow)), waitMs_(waitMs) {}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Acquire() {
  // Created and owned in one call: two starts at the same moment cannot both see no mutex.
  mutex_ = ::CreateMutexW(nullptr, TRUE, name_);
  // Without a mutex there is no guard to keep; running beats never starting.
  if (!mutex_) return true;
  if (::GetLastError() != ERROR_ALREADY_EXISTS) {
    owned_ = true;
    return true;
  }
  // Another bar holds it. With a window it runs; without one it is starting (its window comes
  // soon) or ending (the mutex comes free soon).
  const DWORD start = ::GetTickCount();
  while (true) {
    if (HWND w = runningWindow_()) {
      BringForward(w);
      break;
    }
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= waitMs_) break;
    const DWORD got = ::WaitForSingleObject(mutex_, std::min(kLookEveryMs, waitMs_ - spent));
    if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED) {
      owned_ = true;
      return true;
    }
    if (got == WAIT_FAILED) break;
  }
  ::CloseHandle(mutex_);
  mutex_ = nullptr;
  return false;
}

void SingleInstance::Release() {
  if (!mutex_) return;
  if (owned_) ::ReleaseMutex(mutex_);
  owned_ = false;
  ::CloseHandle(mutex_);
  mutex_ = nullptr;
}

}  // namespace rilo
