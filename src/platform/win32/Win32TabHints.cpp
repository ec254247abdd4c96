/*
 * Tab-strip hints on Windows. Win32HintPointer finds whether a screen point lies on a tab control
 * of this process. Win32HintBalloon is a popup that measures and paints a title, a text line and a
 * thumbnail. Win32TabHints is the ITabHintHost that a TTabHintMachine drives. The strip's mouse
 * messages come in through MouseMove, MouseLeave and MouseDown and reach the machine, which
 * answers through StartTimer, StopTimer, ShowBalloon and HideBalloon. Attach must run first: until
 * it has built the machine, every mouse call returns at once.
 */
#include "platform/win32/Win32TabHints.h"

#include <algorithm>

#include "platform/win32/Win32Text.h"
#include "ui/HintBalloon.h"

namespace rilo {
namespace {

constexpr wchar_t kBalloonClass[] = L"TRiloTabHint";
// kPad is the margin inside the frame on every side; kGap is the space between the title, the text
// line and the picture.
constexpr int kPad = 6, kGap = 4;
// A long path is shortened in its middle beyond this width.
constexpr int kMaxTitleWidth = 640;

}  // namespace

// ---- Pointer ----

TPoint Win32HintPointer::CursorPos() {
  POINT p{};
  ::GetCursorPos(&p);
  return {p.x, p.y};
}

// True only when the deepest visible window under the point belongs to this process and has the
// tab control's class.
bool Win32HintPointer::TabStripAt(TPoint screen) {
  const POINT p{screen.X, screen.Y};
  HWND w = ::WindowFromPoint(p);
  if (!w) return false;
  // WindowFromPoint passes over disabled controls: walk down from the top-level window.
  HWND current = ::GetAncestor(w, GA_ROOT);
  // The walk goes at most 32 levels deep and stops when no child, or the window itself, lies under
  // the point, leaving current at the deepest one.
  for (int depth = 0; current && depth < 32; ++depth) {
    POINT c = p;
    ::ScreenToClient(current, &c);
    HWND child = ::ChildWindowFromPointEx(current, c, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == current) break;
    current = child;
  }
  if (!current) return false;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(current, &pid);
  if (pid != ::GetCurrentProcessId()) return false;
  wchar_t cls[64] = {};
  ::GetClassNameW(current, cls, 64);
  // The class name is compared without regard to case.
  return ::lstrcmpiW(cls, WC_TABCONTROLW) == 0;
}

// ---- Balloon ----

bool Win32HintBalloon::Ensure() {
  // The window and both 9-point fonts, the title's bold, are made on the first call only; later
  // calls return at once.
  if (Hwnd()) return true;
  TFontDesc font;
  font.Size = 9;
  textFont_.Reset(CreateFontFor(font));
  font.Style = fsBold;
  titleFont_.Reset(CreateFontFor(font));
  return CreateOwn(kBalloonClass, CS_DROPSHADOW | CS_SAVEBITS,
                   WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"", WS_POPUP, 0, 0, 0, 0,
                   nullptr);
}

// Measures the balloon and stores titleHeight_ and textHeight_, which OnPaint reuses. An empty
// title takes no line and no gap. For a font height of 15 and no picture, the height is 6 + 15 + 4
// + 15 + 6 = 46.
SIZE Win32HintBalloon::Layout(HDC dc) {
  SIZE title{}, text{};
  {
    GdiSelection font(dc, titleFont_.Get());
    ::GetTextExtentPoint32W(dc, title_.c_str(), static_cast<int>(title_.size()), &title);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    titleHeight_ = title_.empty() ? 0 : tm.tmHeight;
    font.Select(textFont_.Get());
    ::GetTextExtentPoint32W(dc, text_.c_str(), static_cast<int>(text_.size()), &text);
    ::GetTextMetricsW(dc, &tm);
    textHeight_ = tm.tmHeight;
  }
  // A picture is laid out only for an index the list holds. The width is the widest of the
  // thumbnail, the title capped at kMaxTitleWidth (painting shortens it with a path ellipsis) and
  // the text.
  const bool picture = images_ && image_ >= 0 && image_ < images_->Count();
  const int inner = std::max({picture ? kThumbnailWidth : 0,
                              std::min<int>(title.cx, kMaxTitleWidth), static_cast<int>(text.cx)});
  int height = kPad + titleHeight_ + (titleHeight_ ? kGap : 0) + textHeight_ + kPad;
  if (picture) height += kThumbnailHeight + kGap;
  return {inner + 2 * kPad, height};
}

void Win32HintBalloon::Show(const std::string& title, const std::string& text,
                            Win32Thumbnails* images, int image, TPoint pointer) {
  if (!Ensure()) return;
  title_ = Widen(title);
  text_ = Widen(text);
  images_ = images;
  image_ = image;
  // Measured in the balloon's own DC so that the fonts can be selected for measuring.
  const SIZE size = Layout(WindowDc(Hwnd()).Get());
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromPoint({pointer.X, pointer.Y}, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& wa = monitor.rcWork;
  const TPoint at =
      BalloonPlace(pointer, {size.cx, size.cy}, {wa.left, wa.top, wa.right, wa.bottom});
  ::SetWindowTextW(Hwnd(), (title_ + L"|" + text_).c_str());
  ::SetWindowPos(Hwnd(), HWND_TOPMOST, at.X, at.Y, size.cx, size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::InvalidateRect(Hwnd(), nullptr, TRUE);
  ::UpdateWindow(Hwnd());
}

void Win32HintBalloon::Hide() {
  if (Hwnd()) ::ShowWindow(Hwnd(), SW_HIDE);
}

LRESULT Win32HintBalloon::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // MA_NOACTIVATE keeps a click from activating the balloon, and HTTRANSPARENT passes the
    // pointer to the window beneath.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    // OnPaint fills the whole client area, so the background erase is skipped.
    case WM_ERASEBKGND:
      return 1;
    default:
      return Win32Window::Handle(msg, wParam, lParam);
  }
}

bool Win32HintBalloon::OnPaint() {
  const PaintDc paint(Hwnd());
  const HDC dc = paint.Get();
  RECT rc;
  ::GetClientRect(Hwnd(), &rc);
  ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_INFOBK));
  ::FrameRect(dc, &rc, ::GetSysColorBrush(COLOR_WINDOWFRAME));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
  GdiSelection font(dc, titleFont_.Get());
  int y = kPad;
  // This follows Layout's order: the title line only when it has a height, then the text line,
  // then the picture below both.
  if (titleHeight_) {
    RECT line{kPad, y, rc.right - kPad, y + titleHeight_};
    ::DrawTextW(dc, title_.c_str(), static_cast<int>(title_.size()), &line,
                DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
    y += titleHeight_ + kGap;
  }
  font.Select(textFont_.Get());
  RECT line{kPad, y, rc.right - kPad, y + textHeight_};
  ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &line,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  y += textHeight_ + kGap;
  font.Restore();
  // Draw ignores an index out of range, just as Layout left room only for a valid one.
  if (images_) images_->Draw(image_, dc, kPad, y);
  return true;
}

// ---- Machinery ----

void Win32TabHints::Attach(Win32Window& timers, Win32TabStrip& strip, Win32Thumbnails& pictures,
                           Events events) {
  timers_ = &timers;
  strip_ = &strip;
  pictures_ = &pictures;
  // Each application event that is present is wrapped to run through Win32Window::Guard; absent
  // ones stay empty.
  TTabHintEvents guarded;
  if (events.onHint) {
    guarded.onHint = [onHint = std::move(events.onHint)] { Win32Window::Guard(onHint); };
  }
  if (events.onShowHint) {
    guarded.onShowHint = [onShowHint = std::move(events.onShowHint)](
                             std::string& hint, bool& canShow, std::uint32_t& reshow) {
      Win32Window::Guard([&] { onShowHint(hint, canShow, reshow); });
    };
  }
  // The machine exists before the timers are added, so their callbacks always find it.
  machine_.emplace(static_cast<ITabHintHost&>(*this), std::move(guarded));
  restTimer_ = timers.AddTimer([this] { machine_->Elapsed(TTimer::Rest); });
  reshowTimer_ = timers.AddTimer([this] { machine_->Elapsed(TTimer::Reshow); });
}

void Win32TabHints::StartTimer(TTimer timer, std::uint32_t ms) {
  // The timer ids come from AddTimer. Without a window handle the call does nothing, and SetTimer
  // on a running id restarts it.
  if (timers_->Hwnd()) ::SetTimer(timers_->Hwnd(), TimerId(timer), ms, nullptr);
}

void Win32TabHints::StopTimer(TTimer timer) {
  if (timers_->Hwnd()) ::KillTimer(timers_->Hwnd(), TimerId(timer));
}

std::string Win32TabHints::StripHint() { return strip_->Hint(); }

void Win32TabHints::ShowBalloon(const THintParts& parts) {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  // The balloon is placed by the cursor as it is when showing, not where the rest began.
  balloon_.Show(parts.Title, parts.Text, pictures_, parts.ImageIndex, {cursor.x, cursor.y});
}

void Win32TabHints::HideBalloon() { balloon_.Hide(); }

void Win32TabHints::MouseMove(TPoint client) {
  if (!machine_) return;
  // TME_LEAVE is one-shot, so tracking is asked for again only after MouseLeave clears tracking_.
  // It also stays false if the request failed, so the next move tries again.
  if (!tracking_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, strip_->Hwnd(), 0};
    tracking_ = ::TrackMouseEvent(&track) != FALSE;
  }
  machine_->PointerOver(strip_->IndexOfTabAt(client));
}

void Win32TabHints::MouseLeave() {
  if (!machine_) return;
  // Cleared before the machine hears of the leave, so the next move arms tracking again.
  tracking_ = false;
  machine_->PointerLeft();
}

void Win32TabHints::MouseDown() {
  if (machine_) machine_->Pressed();
}

}  // namespace rilo
