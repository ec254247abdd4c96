// The one window base of the program: every window, top-level or child, of our own classes or
// the system's, is bound to its object when it is created, and one static procedure decodes
// its messages, reflects notifications to the control that raised them, runs its timers and
// keeps errors from crossing into the system.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "common/Types.h"
#include "platform/Widgets.h"

namespace rilo {

TShiftState ShiftFromKeys(WPARAM keys, bool isDouble);
TPoint PointOf(LPARAM lParam);

class Win32Window {
 public:
  Win32Window() = default;
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND Hwnd() const { return hwnd_; }
  static Win32Window* ObjectOf(HWND hwnd);

  // A window of one of our own classes (registered on first use with the given class style).
  bool CreateOwn(const wchar_t* className, UINT classStyle, DWORD exStyle, const wchar_t* title,
                 DWORD style, int x, int y, int w, int h, HWND parent, UINT id = 0);
  // A system control (edit, button, combo box, ...), bound through a subclass.
  bool CreateSystem(const wchar_t* className, DWORD exStyle, const wchar_t* title, DWORD style,
                    int x, int y, int w, int h, HWND parent, UINT id = 0);
  void Destroy();

  // Where an error raised by a handler goes (the application's error box, which never stacks
  // a second box on the first).
  static void SetErrorSink(std::function<void(const std::string&)> sink);
  // Runs fn; an error it raises goes to the error sink.
  static void Guard(const std::function<void()>& fn);

  // Timers of this window, each with an id of its own.
  UINT_PTR AddTimer(std::function<void()> onTimer);
  void RemoveTimer(UINT_PTR id);

 protected:
  // Every message of the window comes here first. The default decodes the common ones into the
  // typed calls below and passes the rest on.
  virtual LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  // The system's own handling (DefWindowProc, or the control's procedure for a subclass).
  LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);

  // Typed calls; return true when handled.
  virtual bool OnPaint() { return false; }
  virtual bool OnEraseBackground(HDC) { return false; }
  virtual bool OnMouseDown(TMouseButton, TShiftState, TPoint, bool /*dbl*/) { return false; }
  virtual bool OnMouseUp(TMouseButton, TShiftState, TPoint) { return false; }
  virtual bool OnMouseMove(TShiftState, TPoint) { return false; }
  virtual bool OnMouseLeave() { return false; }
  virtual bool OnContextMenu(TPoint /*screen*/, bool /*fromKeyboard*/) { return false; }
  virtual void OnSize(int /*w*/, int /*h*/) {}
  // Notifications reflected from the parent to the control that raised them.
  virtual bool OnCommand(WORD /*code*/) { return false; }
  virtual bool OnScroll(WORD /*code*/) { return false; }
  virtual bool OnNotify(NMHDR*, LRESULT&) { return false; }
  virtual bool OnDrawItem(const DRAWITEMSTRUCT&) { return false; }
  virtual bool OnCtlColor(HDC, HBRUSH&) { return false; }
  // The window has been destroyed; the object stays.
  virtual void OnDestroyed() {}

 private:
  static LRESULT CALLBACK OwnProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT Dispatch(Win32Window* self, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool Reflect(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void Bind(HWND hwnd);

  HWND hwnd_ = nullptr;
  bool subclassed_ = false;
  WNDPROC prevProc_ = nullptr;  // a system control's own procedure
  std::map<UINT_PTR, std::function<void()>> timers_;
};

}  // namespace rilo
