// The Win32 port objects of the main form, for the program and the Win32 test bars. The bars
// swap in what must not reach the real system (held keys, the settings file, window events).
#pragma once

#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32TabHints.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Thumbnails.h"
#include "platform/win32/Win32VersionResource.h"
#include "platform/win32/Win32WindowEvents.h"

namespace rilo {

template <class Keyboard = Win32Keyboard, class Files = Win32FileSystem,
          class WindowEvents = Win32WindowEvents>
struct Win32PortsOf {
  Win32Desktop desktop;
  Win32Clock clock;
  Keyboard keyboard;
  Win32Shell shell;
  Files files;
  Win32Dialogs dialogs;
  Win32AnsiCodec ansi;
  Win32TextCompare compare;
  Win32VersionResource version;
  Win32HintPointer pointer;
  Win32Thumbnails thumbnails;
  Win32FontList fonts;
  Win32SystemColors colors;
  WindowEvents events;
};

using Win32Ports = Win32PortsOf<>;

}  // namespace rilo
