// The main window: the main form's description realised by the form framework, plus what only
// this window does (the borderless frame, the editors' reports, the tab strip's drag and menus).
#pragma once

#include <windows.h>

#include <string>

#include "platform/Dialogs.h"
#include "platform/MainWindowEvents.h"
#include "platform/MainWindowView.h"
#include "platform/Widgets.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32TabHints.h"
#include "platform/win32/Win32TabStripInput.h"
#include "platform/win32/Win32Thumbnails.h"
#include "platform/win32/Win32Widgets.h"

namespace rilo {

// Hot keys registered for one window; WM_HOTKEY arrives there.
class Win32HotKeys : public IHotKeys {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  bool Register(int id, std::uint8_t modifiers, std::uint8_t virtualKey) override;
  void Unregister(int id) override;

 private:
  HWND owner_ = nullptr;
};

class Win32MainWindow : public Win32Form, public IMainWindowView {
 public:
  explicit Win32MainWindow(HINSTANCE instance);
  ~Win32MainWindow() override;

  // Creates the window and its controls from the form's description, hidden.
  bool Create(const TFormDef& def);
  // From now on the window's events go to the logic, and its errors to the dialogs.
  void Attach(IMainWindowEvents& events, IDialogs& dialogs);
  // Balloon hints over the tab strip with pictures from this list (after Attach).
  void AttachHints(Win32Thumbnails& pictures);
  Win32TabHints& Hints() { return hints_; }
  // Shows the window; the form then starts discovery (FormShow).
  void Show();
  // Runs until the application is told to end; returns the exit code.
  int RunMessageLoop();
  void Destroy() { Win32Window::Destroy(); }

  // IMainWindowView
  WindowHandle Handle() override;
  TRect Bounds() override;
  TPoint ClientToScreen(TPoint client) override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetMinSize(int minWidth, int minHeight) override;
  void SetWindowState(TWindowState state) override;
  TWindowState WindowState() override;
  int TopPanelHeight() override;
  int SpacerPanelHeight() override;
  int NewSpeedButtonWidth() override;
  void SetTopPanelCaption(const std::string& caption) override;
  TColor TopPanelColor() override { return topColor_; }
  void SetTopPanelColor(TColor color) override;
  void SetColor(TColor color) override;
  void SetTabControlClientAligned() override;
  TPoint ControlToScreen(const std::string& control, TPoint client) override;
  ITabStrip& TabControl() override { return tabs_; }
  ITimer& Timer() override { return timer_; }
  ITimer& EventTimer() override { return eventTimer_; }
  void BeginCaptionMove(TPoint panelPoint) override;
  void SetTopMostZOrder(bool topMost) override;
  void PopupMenu(const std::string& menuName, TPoint screen) override;
  std::optional<TMenuItem> PopupMenuTree(const TMenuItem& root, TPoint screen) override;
  IModalForms& ModalForms() override { return modalForms_; }
  IHotKeys& HotKeys() override { return hotKeys_; }
  // The modal form in front, or nullptr.
  HWND FrontModal() const { return modalForms_.Front(); }
  void ProcessMessages() override;
  void Close() override;

  using Win32Form::SetColor;

 protected:
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool ControlMouseDown(Win32Control& c, TMouseButton b, TShiftState s, TPoint p,
                        bool dbl) override;
  bool ControlContextMenu(Win32Control& c, TPoint screen) override;
  bool ControlDrawItem(Win32Control& c, const DRAWITEMSTRUCT& item) override;
  bool ControlMessage(Win32Control& c, UINT msg, WPARAM wParam, LPARAM lParam,
                      LRESULT& result) override;
  void ControlChange(Win32Control& c) override;
  TColor BackgroundOf(Win32Control& c) override;

 private:
  bool TabMessage(Win32Control& c, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  bool HandleShortcut(const MSG& msg);
  // The screen point (in lParam) is in the window's resize band, and the window can be
  // resized.
  bool InResizeBand(LPARAM lParam);
  int DesignedHeight(const char* name);

  TGuardedMainWindowEvents events_;
  Win32TabStrip tabs_;
  Win32Timer timer_;
  Win32TabHints hints_;
  Win32TabStripInput tabInput_;
  Win32Timer eventTimer_;
  Win32ModalForms modalForms_;
  Win32HotKeys hotKeys_;
  TColor topColor_ = clActiveCaption;
  TColor color_ = clBtnFace;
  HBRUSH backBrush_ = nullptr;
  int minWidth_ = 0, minHeight_ = 0;
  bool closed_ = false;
};

}  // namespace rilo
