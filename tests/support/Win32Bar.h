// The tab bar's main window on the real Win32 ports (settings kept in memory), for the Win32
// tests and the Wine benchmark. Windows builds only.
#pragma once

#include <windows.h>

#include "app/RiloTabMainFormUnit.h"
#include "main/PortBundle.h"
#include "main/Win32Ports.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/win32/Win32MainWindow.h"

namespace rilo::test {

class NoKeysHeld : public IKeyboard {
 public:
  bool ShiftDown() override { return false; }
  bool CtrlDown() override { return false; }
};

// The system's window events, or none when switched off (the one-second pass alone).
class SwitchableWindowEvents : public IWindowEvents {
 public:
  bool Start(IWindowEventSink& sink) override { return on && system.Start(sink); }
  void Stop() override { system.Stop(); }
  bool on = true;
  Win32WindowEvents system;
};

struct Win32Bar : Win32PortsOf<NoKeysHeld, MemoryFileSystem, SwitchableWindowEvents> {
  // windowEvents false: the system's window events are not listened to (the one-second pass
  // alone, for benchmarks that compare).
  explicit Win32Bar(const char* exePath = "C:\\rilo\\RiloTab.exe", bool windowEvents = true)
      : window(::GetModuleHandleW(nullptr)), form(PortsOf(*this), window, exePath, {}) {
    events.on = windowEvents;
    created = window.Create(MainFormDef());
    window.Attach(form, dialogs);
    window.AttachHints(thumbnails);
    form.FormCreate();
  }
  Win32MainWindow window;
  TRiloTabMainForm form;
  bool created = false;
};

}  // namespace rilo::test
