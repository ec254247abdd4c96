// Hints over tab strips on Windows: the pointer port, the balloon (a popup of our own that
// shows a title, a text line and a picture) and the machinery that runs the hint events.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/Thumbnails.h"
#include "platform/win32/Win32Thumbnails.h"
#include "platform/win32/Win32Widgets.h"
#include "platform/win32/Win32Window.h"
#include "ui/TabHintMachine.h"

namespace rilo {

class Win32HintPointer : public IHintPointer {
 public:
  TPoint CursorPos() override;
  bool TabStripAt(TPoint screen) override;
};

// Top-most, unowned and never active: under Wine a window that owns a top-most popup cannot
// itself become top-most, and the bar must keep its own z-order band. The pointer passes
// through it. Its window text is "title|text", for whoever watches from outside.
class Win32HintBalloon : public Win32Window {
 public:
  // Shows the title, the text and picture `image` of images (none when out of range) beside
  // the pointer, kept on the pointer's monitor.
  void Show(const std::string& title, const std::string& text, Win32Thumbnails* images, int image,
            TPoint pointer);
  void Hide();
  bool Shown() const { return Hwnd() && ::IsWindowVisible(Hwnd()); }

 protected:
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnPaint() override;

 private:
  bool Ensure();
  SIZE Layout(HDC dc);

  std::wstring title_, text_;
  Win32Thumbnails* images_ = nullptr;
  int image_ = -1;
  GdiFont titleFont_, textFont_;
  int titleHeight_ = 0, textHeight_ = 0;
};

// Runs the hint events for one tab strip through the balloon's state machine: the
// application's hint event when the pointer enters the strip, moves to another tab or leaves;
// after a rest, the show-hint event and the balloon; while it is up, the reshow time-out the
// event set.
class Win32TabHints : private ITabHintHost {
 public:
  struct Events {
    std::function<void()> onHint;
    // (short hint in/out, can show in/out, reshow time-out in/out)
    std::function<void(std::string&, bool&, std::uint32_t&)> onShowHint;
  };
  // The pointer must rest this long on a tab before its balloon shows.
  static constexpr UINT kPauseMs = TTabHintMachine::kRestMs;

  void Attach(Win32Window& timers, Win32TabStrip& strip, Win32Thumbnails& pictures, Events events);
  // The strip's pointer messages.
  void MouseMove(TPoint client);
  void MouseLeave();
  // A press hides the balloon until the pointer moves to another tab.
  void MouseDown();
  Win32HintBalloon& Balloon() { return balloon_; }

 private:
  void StartTimer(TTimer timer, std::uint32_t ms) override;
  void StopTimer(TTimer timer) override;
  std::string StripHint() override;
  void ShowBalloon(const THintParts& parts) override;
  void HideBalloon() override;
  UINT_PTR TimerId(TTimer timer) const { return timer == TTimer::Rest ? restTimer_ : reshowTimer_; }

  Win32Window* timers_ = nullptr;
  Win32TabStrip* strip_ = nullptr;
  Win32Thumbnails* pictures_ = nullptr;
  std::optional<TTabHintMachine> machine_;
  Win32HintBalloon balloon_;
  UINT_PTR restTimer_ = 0, reshowTimer_ = 0;
  bool tracking_ = false;
};

}  // namespace rilo
