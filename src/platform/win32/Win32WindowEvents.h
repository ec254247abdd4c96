// The system's window events through SetWinEventHook, out of context: the callback runs on the
// thread that started listening, from its message loop (or while it waits inside a send).
#pragma once

#include <windows.h>

#include <vector>

#include "platform/WindowEvents.h"

namespace rilo {

class Win32WindowEvents : public IWindowEvents {
 public:
  Win32WindowEvents() = default;
  ~Win32WindowEvents() override { Stop(); }
  Win32WindowEvents(const Win32WindowEvents&) = delete;
  Win32WindowEvents& operator=(const Win32WindowEvents&) = delete;

  bool Start(IWindowEventSink& sink) override;
  void Stop() override;

 private:
  static void CALLBACK Callback(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG idObject,
                                LONG idChild, DWORD thread, DWORD time);
  void Deliver(DWORD event, HWND hwnd);

  IWindowEventSink* sink_ = nullptr;
  std::vector<HWINEVENTHOOK> hooks_;
};

}  // namespace rilo
