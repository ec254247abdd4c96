// Win32 widgets the main window is built from: the tab strip, the timer, fonts and colours,
// and the pictures of the title strip's buttons.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "common/Types.h"
#include "platform/Widgets.h"
#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Window.h"

namespace rilo {

COLORREF ResolveColor(TColor color);

// A font as GDI wants it, from a font description.
HFONT CreateFontFor(const TFontDesc& desc, int pixelHeight = 0);

class Win32TabStrip : public ITabStrip {
 public:
  void SetHwnd(HWND hwnd) { hwnd_ = hwnd; }
  HWND Hwnd() const { return hwnd_; }
  int Count() override;
  std::string Caption(int index) override;
  WindowHandle Object(int index) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void Clear() override;
  void Add(const std::string& caption, WindowHandle object) override;
  void Insert(int index, const std::string& caption, WindowHandle object) override;
  void Delete(int index) override;
  void SetCaption(int index, const std::string& caption) override;
  void SetObject(int index, WindowHandle object) override;
  void Move(int from, int to) override;
  int TabIndex() override;
  void SetTabIndex(int index) override;
  int IndexOfTabAt(TPoint client) override;
  TPoint ClientToScreen(TPoint client) override;
  TPoint ScreenToClient(TPoint screen) override;
  std::string Hint() override { return hint_; }
  void SetHint(const std::string& hint) override { hint_ = hint; }
  bool MultiLine() override;
  void SetMultiLine(bool on) override;
  int TabWidth() override { return tabWidth_; }
  void SetTabWidth(int width) override;
  TFontDesc Font() override { return font_; }
  void SetFont(const TFontDesc& font) override;
  void SetOwnerDraw(bool on) override;
  bool OwnerDraw() const { return ownerDraw_; }

 private:
  void SetStyleBit(DWORD bit, bool on);
  void InsertItem(int index, const std::wstring& caption, LPARAM object);
  // Puts the selection where the port says it goes when the control put it elsewhere.
  void KeepSelection(int expected);
  HWND hwnd_ = nullptr;
  int updating_ = 0;
  bool changed_ = false;  // something to show at the end of the batch
  int tabWidth_ = 0;
  TFontDesc font_;
  GdiFont gdiFont_;
  bool ownerDraw_ = false;
  std::string hint_;
};

// A timer of a window, with an id of its own among all the program's timers.
class Win32Timer : public ITimer {
 public:
  void Attach(Win32Window& owner, std::function<void()> onTimer);
  std::uint32_t Interval() override { return interval_; }
  void SetInterval(std::uint32_t ms) override;
  bool Enabled() override { return enabled_; }
  void SetEnabled(bool on) override;

 private:
  void Apply();
  Win32Window* owner_ = nullptr;
  UINT_PTR id_ = 0;
  std::uint32_t interval_ = 1000;
  bool enabled_ = true;
};

// Text colour that reads on a coloured strip: white on dark colours, black on light ones.
COLORREF TextColorOn(COLORREF back);
// 16 x 16 pictures with their top-left corner at (x, y).

}  // namespace rilo
