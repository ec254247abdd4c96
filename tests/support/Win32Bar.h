// The tab bar's main window on the real Win32 ports (settings kept in memory), for the Win32
// tests and the Wine benchmark. Windows builds only.
#pragma once

#include <windows.h>

#include "app/RiloTabMainFormUnit.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32MainWindow.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32TabHints.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Thumbnails.h"
#include "platform/win32/Win32VersionResource.h"
#include "platform/win32/Win32WindowEvents.h"

namespace rilo::test {

class NoKeysHeld : public IKeyboard {
 public:
  bool ShiftDown() override { return false; }
  bool CtrlDown() override { return false; }
};

// A system that reports no window events.
class NoWindowEvents : public IWindowEvents {
 public:
  bool Start(IWindowEventSink&) override { return false; }
  void Stop() override {}
};

struct Win32Bar {
  // windowEvents false: the system's window events are not listened to (the one-second pass
  // alone, for benchmarks that compare).
  explicit Win32Bar(const char* exePath = "C:\\rilo\\RiloTab.exe", bool windowEvents = true)
      : window(::GetModuleHandleW(nullptr)),
        form({desktop, clock, keyboard, shell, files, dialogs, ansi, compare, version, pointer,
              thumbnails, fonts, colors,
              windowEvents ? static_cast<IWindowEvents&>(events) : noEvents},
             window, exePath, {}) {
    created = window.Create();
    window.Attach(form, dialogs);
    window.AttachHints(thumbnails);
    form.FormCreate();
  }
  Win32Desktop desktop;
  Win32Clock clock;
  NoKeysHeld keyboard;
  Win32Shell shell;
  MemoryFileSystem files;
  Win32Dialogs dialogs;
  Win32AnsiCodec ansi;
  Win32TextCompare compare;
  Win32VersionResource version;
  Win32HintPointer pointer;
  Win32Thumbnails thumbnails;
  Win32FontList fonts;
  Win32SystemColors colors;
  Win32WindowEvents events;
  NoWindowEvents noEvents;
  Win32MainWindow window;
  TRiloTabMainForm form;
  bool created = false;
};

}  // namespace rilo::test
