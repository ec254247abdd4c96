// What the main window's logic needs from its window: the port the Win32 back end implements
// with the real window and its controls, and tests with plain objects.
#pragma once

#include <optional>
#include <string>

#include "common/Types.h"
#include "platform/FormHost.h"
#include "platform/HotKeys.h"
#include "platform/Widgets.h"
#include "ui/MenuTree.h"

namespace rilo {

class IMainWindowView {
 public:
  virtual ~IMainWindowView() = default;
  virtual WindowHandle Handle() = 0;

  // Outer bounds in screen pixels. SetBounds applies the minimum size first.
  virtual TRect Bounds() = 0;
  // A point of the window's client area on the screen.
  virtual TPoint ClientToScreen(TPoint client) = 0;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void SetMinSize(int minWidth, int minHeight) = 0;
  virtual void SetWindowState(TWindowState state) = 0;
  virtual TWindowState WindowState() = 0;
  // Designed heights of the title strip and the spacer and width of a title button (pixels).
  virtual int TopPanelHeight() = 0;
  virtual int SpacerPanelHeight() = 0;
  virtual int NewSpeedButtonWidth() = 0;

  virtual void SetTopPanelCaption(const std::string& caption) = 0;
  virtual TColor TopPanelColor() = 0;
  virtual void SetTopPanelColor(TColor color) = 0;
  virtual void SetColor(TColor color) = 0;  // the window's own background
  virtual void SetTabControlClientAligned() = 0;

  // A point in the client area of one of the main form's controls, on the screen.
  virtual TPoint ControlToScreen(const std::string& control, TPoint client) = 0;

  virtual ITabStrip& TabControl() = 0;
  virtual ITimer& Timer() = 0;
  // A second timer, off until the logic arms it (window events); calls EventTimerTimer.
  virtual ITimer& EventTimer() = 0;

  // Window move by its caption, as if the title strip were one (press point in panel
  // coordinates): releases the capture and sends SC_DRAGMOVE.
  virtual void BeginCaptionMove(TPoint panelPoint) = 0;
  // Switches the window's z-order band (one SetWindowPos).
  virtual void SetTopMostZOrder(bool topMost) = 0;
  // Shows a popup menu of the form at a screen point; returns when it has closed.
  virtual void PopupMenu(const std::string& menuName, TPoint screen) = 0;
  // Shows a menu built at run time; a copy of the entry the user chose, if any.
  virtual std::optional<TMenuItem> PopupMenuTree(const TMenuItem& root, TPoint screen) = 0;
  // System hot keys delivered to this window.
  virtual IHotKeys& HotKeys() = 0;
  // Shows forms modally over this window.
  virtual IModalForms& ModalForms() = 0;
  // Lets pending messages run (timer ticks, input, replies).
  virtual void ProcessMessages() = 0;
  // Starts the close of the main window (close query, close handler, application end).
  virtual void Close() = 0;
};

}  // namespace rilo
