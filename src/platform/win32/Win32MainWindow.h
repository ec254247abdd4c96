// The main window realised with real Win32 windows from the form's layout table.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/MainWindowView.h"
#include "app/RiloTabMainFormUnit.h"
#include "platform/Widgets.h"
#include "platform/win32/Win32Widgets.h"

namespace rilo {

class Win32MainWindow : public IMainWindowView {
 public:
  explicit Win32MainWindow(HINSTANCE instance);
  ~Win32MainWindow() override;
  Win32MainWindow(const Win32MainWindow&) = delete;
  Win32MainWindow& operator=(const Win32MainWindow&) = delete;

  // Creates the window and its controls, hidden.
  bool Create();
  void Attach(TRiloTabMainForm& form, IDialogs& dialogs) {
    form_ = &form;
    dialogs_ = &dialogs;
  }
  void Show();
  // Runs until the application is told to end; returns the exit code.
  int RunMessageLoop();
  void Destroy();
  HWND Hwnd() const { return hwnd_; }

  // IMainWindowView
  WindowHandle Handle() override;
  TRect Bounds() override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetMinSize(int minWidth, int minHeight) override;
  void SetWindowState(TWindowState state) override;
  TWindowState WindowState() override;
  int TopPanelHeight() override { return 25; }
  int SpacerPanelHeight() override { return 5; }
  int NewSpeedButtonWidth() override { return 23; }
  void SetTopPanelCaption(const std::string& caption) override;
  TColor TopPanelColor() override { return topColor_; }
  void SetTopPanelColor(TColor color) override;
  void SetColor(TColor color) override;
  void SetTabControlClientAligned() override;
  ITabStrip& TabControl() override { return tabs_; }
  ITimer& Timer() override { return timer_; }
  void BeginCaptionMove(TPoint panelPoint) override;
  void SetTopMostZOrder(bool topMost) override;
  void PopupMenu(const std::string& menuName, TPoint screen) override;
  void ProcessMessages() override;
  void Close() override;

 private:
  struct Button {
    HWND hwnd = nullptr;
    const TControlSpec* layout = nullptr;
    bool hover = false, pressed = false;
  };

  static LRESULT CALLBACK MainProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK PanelProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK TabProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  static Win32MainWindow* FromChild(HWND hwnd);

  LRESULT HandleMain(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandlePanel(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleButton(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleTab(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void PaintPanel(HWND hwnd);
  void PaintButton(Button& b);
  void DrawTab(const DRAWITEMSTRUCT& item);
  void Layout();
  Button* FindButton(HWND hwnd);
  bool HandleShortcut(const MSG& msg);
  // The pointer (screen coordinates in lParam) is in the window's resize band.
  bool InResizeBand(LPARAM lParam);
  // Runs a handler; an error it raises is shown in the error box, never crossing into
  // the window procedure.
  template <typename Fn>
  void Guard(Fn&& fn);

  HINSTANCE instance_;
  HWND hwnd_ = nullptr, topPanel_ = nullptr, spacer_ = nullptr, tooltip_ = nullptr;
  std::vector<Button> buttons_;
  Win32TabStrip tabs_;
  Win32Timer timer_;
  GdiFont formFont_;
  std::wstring topCaption_;
  TColor topColor_ = clActiveCaption;
  TColor color_ = clBtnFace;
  HBRUSH backBrush_ = nullptr;
  int minWidth_ = 0, minHeight_ = 0;
  bool closed_ = false;
  bool tabMenuShown_ = false;
  int popups_ = 0;
  bool dragPending_ = false, dragging_ = false;
  int dragThreshold_ = 5;
  TPoint dragStart_;
  TRiloTabMainForm* form_ = nullptr;
  IDialogs* dialogs_ = nullptr;
};

}  // namespace rilo
