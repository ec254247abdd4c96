// The tab strip's mouse on Win32: the control's messages turned into the main window's events
// in the order they expect, the drag with its capture and cursor, the strip's context menu,
// and the hint balloon told about the pointer.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/MainWindowEvents.h"
#include "platform/TabStripInput.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32TabHints.h"
#include "platform/win32/Win32Widgets.h"

namespace rilo {

class Win32TabStripInput {
 public:
  // showMenu: shows a menu of the form at a screen point and returns when it has closed.
  using TShowMenu = std::function<void(const std::string& menu, TPoint screen)>;
  Win32TabStripInput(Win32TabStrip& strip, Win32TabHints& hints, IMainWindowEvents& events,
                     TShowMenu showMenu)
      : strip_(strip), hints_(hints), input_(strip, events), showMenu_(std::move(showMenu)) {}

  // A message of the strip's control; true when handled here, with its result.
  bool Message(Win32Control& c, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

 private:
  Win32TabStrip& strip_;
  Win32TabHints& hints_;
  TTabStripInput input_;
  TShowMenu showMenu_;
};

}  // namespace rilo
