/*
 * Wraps the system tab control, timers, fonts and colours for the main window. The tab strip sends
 * each change to its window by message and sets changed_ whenever the tabs' look may differ.
 * BeginUpdate and EndUpdate nest through a counter, turn redrawing off for the outermost batch and
 * repaint at its end only when changed_ is set. Insert and Delete keep the selection on the same
 * tab across index shifts, and Move keeps it on a moved tab that was selected. A timer takes its
 * id and callback slot from its owner window and pushes its interval and enabled state to that
 * window whenever one changes.
 */
#include "platform/win32/Win32Widgets.h"

#include <commctrl.h>

#include "platform/win32/Win32Text.h"

namespace rilo {

// Luminance in thousandths: below the middle grey, white text reads better.
COLORREF TextColorOn(COLORREF back) {
  // The weights 299, 587 and 114 sum to 1000, so the result runs from 0 to 255000 and 128000 is
  // the middle; pure red gives 76245, dark, so white text.
  const int luminance = GetRValue(back) * 299 + GetGValue(back) * 587 + GetBValue(back) * 114;
  return luminance < 128000 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

COLORREF ResolveColor(TColor color) {
  const auto u = static_cast<std::uint32_t>(color);
  // A top byte of 0xFF marks a system colour whose index is the low byte, e.g. 0xFF00000F reads
  // system colour 15; any other value is used as RGB from its low three bytes.
  if ((u & 0xFF000000u) == 0xFF000000u) return ::GetSysColor(static_cast<int>(u & 0xFF));
  return u & 0x00FFFFFFu;
}

HFONT CreateFontFor(const TFontDesc& d, int pixelHeight) {
  const WindowDc screen(nullptr);
  // A given pixel height is used as it is; otherwise d.Size in points is scaled by the screen's
  // dots per inch, e.g. 9 points at 96 dpi gives 12 pixels. The minus sign asks GDI to match
  // character height, not cell height.
  const int height = pixelHeight != 0
                         ? -pixelHeight
                         : -::MulDiv(d.Size, ::GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);
  const std::wstring face = Widen(d.Name);
  return ::CreateFontW(height, 0, 0, 0, (d.Style & fsBold) ? FW_BOLD : FW_NORMAL,
                       (d.Style & fsItalic) != 0, (d.Style & fsUnderline) != 0,
                       (d.Style & fsStrikeOut) != 0, d.Charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
}

// ---- Tab strip ----

int Win32TabStrip::Count() { return TabCtrl_GetItemCount(hwnd_); }

std::string Win32TabStrip::Caption(int index) {
  // cchTextMax is one less than buf, so the last element stays zero and buf is always terminated;
  // longer captions are cut, and a failed lookup returns an empty string.
  wchar_t buf[1024] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buf;
  item.cchTextMax = 1023;
  ::SendMessageW(hwnd_, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
  return Narrow(buf);
}

WindowHandle Win32TabStrip::Object(int index) {
  TCITEMW item{};
  item.mask = TCIF_PARAM;
  // item starts zeroed and a failed lookup, such as an index out of range, returns an empty handle
  // instead of reading it.
  if (!::SendMessageW(hwnd_, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) {
    return WindowHandle();
  }
  // The stored lParam is narrowed to 32 bits before it becomes a handle again.
  return WindowHandle(static_cast<std::uint32_t>(item.lParam));
}

void Win32TabStrip::BeginUpdate() {
  // Only the outermost BeginUpdate turns redrawing off and clears changed_; nested calls just
  // count.
  if (updating_++ == 0) {
    changed_ = false;
    ::SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  }
}

// Only a batch that changed something repaints: an owner-drawn strip flickers otherwise.
void Win32TabStrip::EndUpdate() {
  // Each EndUpdate must pair with a BeginUpdate; only the last one turns redrawing back on.
  if (--updating_ == 0) {
    ::SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    if (changed_) {
      ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    changed_ = false;
  }
}

void Win32TabStrip::Clear() {
  TabCtrl_DeleteAllItems(hwnd_);
  changed_ = true;
}

void Win32TabStrip::InsertItem(int index, const std::wstring& caption, LPARAM object) {
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  // The caption is copied because pszText needs a writable buffer, which a const string cannot
  // give.
  std::wstring text = caption;
  item.pszText = text.data();
  item.lParam = object;
  ::SendMessageW(hwnd_, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
  changed_ = true;
}

void Win32TabStrip::KeepSelection(int expected) {
  // The selection is only set when the control left it elsewhere, so nothing is sent when it
  // already sits right.
  if (TabIndex() != expected) TabCtrl_SetCurSel(hwnd_, expected);
}

void Win32TabStrip::Add(const std::string& caption, WindowHandle object) {
  InsertItem(Count(), Widen(caption), static_cast<LPARAM>(object.Value()));
}

void Win32TabStrip::Insert(int index, const std::string& caption, WindowHandle object) {
  const int selected = TabIndex();
  InsertItem(index, Widen(caption), static_cast<LPARAM>(object.Value()));
  // An insert at or before the selected tab pushes it one to the right, e.g. selection 2 and an
  // insert at 1 expect 3; with nothing selected (-1) the expectation stays -1.
  KeepSelection(selected >= 0 && index <= selected ? selected + 1 : selected);
}

void Win32TabStrip::Delete(int index) {
  const int selected = TabIndex();
  TabCtrl_DeleteItem(hwnd_, index);
  changed_ = true;
  // Deleting the selected tab leaves none selected (-1); deleting one before it shifts it left,
  // e.g. selection 3 and delete 1 expect 2.
  KeepSelection(index == selected ? -1 : index < selected ? selected - 1 : selected);
}

void Win32TabStrip::SetCaption(int index, const std::string& caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  std::wstring text = Widen(caption);
  item.pszText = text.data();
  ::SendMessageW(hwnd_, TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
  changed_ = true;
}

void Win32TabStrip::SetObject(int index, WindowHandle object) {
  TCITEMW item{};
  item.mask = TCIF_PARAM;
  item.lParam = static_cast<LPARAM>(object.Value());
  ::SendMessageW(hwnd_, TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
}

void Win32TabStrip::Move(int from, int to) {
  // Caption and object are read before the delete because from no longer names the tab afterwards;
  // to counts in the strip with the tab removed, and InsertItem sets changed_.
  const std::string caption = Caption(from);
  const WindowHandle object = Object(from);
  const bool selected = TabIndex() == from;
  TabCtrl_DeleteItem(hwnd_, from);
  InsertItem(to, Widen(caption), static_cast<LPARAM>(object.Value()));
  if (selected) TabCtrl_SetCurSel(hwnd_, to);
}

int Win32TabStrip::TabIndex() { return TabCtrl_GetCurSel(hwnd_); }

void Win32TabStrip::SetTabIndex(int index) {
  // TabCtrl_SetCurSel returns the previous selection, so changed_ is set only when the selection
  // really moves.
  if (TabCtrl_SetCurSel(hwnd_, index) != index) changed_ = true;
}

int Win32TabStrip::IndexOfTabAt(TPoint p) {
  RECT client;
  ::GetClientRect(hwnd_, &client);
  // Points outside the client area are refused before the hit test, which is then asked only about
  // points inside it.
  if (p.X < client.left || p.X >= client.right || p.Y < client.top || p.Y >= client.bottom) {
    return -1;
  }
  TCHITTESTINFO info{};
  info.pt = {p.X, p.Y};
  return TabCtrl_HitTest(hwnd_, &info);
}

TPoint Win32TabStrip::ClientToScreen(TPoint p) {
  POINT pt{p.X, p.Y};
  ::ClientToScreen(hwnd_, &pt);
  return {pt.x, pt.y};
}

TPoint Win32TabStrip::ScreenToClient(TPoint p) {
  POINT pt{p.X, p.Y};
  ::ScreenToClient(hwnd_, &pt);
  return {pt.x, pt.y};
}

bool Win32TabStrip::MultiLine() {
  return (::GetWindowLongW(hwnd_, GWL_STYLE) & TCS_MULTILINE) != 0;
}

void Win32TabStrip::SetStyleBit(DWORD bit, bool on) {
  const LONG style = ::GetWindowLongW(hwnd_, GWL_STYLE);
  // An unchanged style returns early so no frame change or repaint is forced; a changed one only
  // shows after SWP_FRAMECHANGED.
  const LONG next = on ? (style | bit) : (style & ~static_cast<LONG>(bit));
  if (next == style) return;
  ::SetWindowLongW(hwnd_, GWL_STYLE, next);
  ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32TabStrip::SetMultiLine(bool on) { SetStyleBit(TCS_MULTILINE, on); }

void Win32TabStrip::SetTabWidth(int width) {
  tabWidth_ = width;
  // A positive width turns fixed-width tabs on; zero or less turns the style off and leaves the
  // item size as it was.
  SetStyleBit(TCS_FIXEDWIDTH, width > 0);
  if (width > 0) {
    RECT r{};
    // The height comes from the first tab when one exists; with no tabs the height passed is 0.
    if (Count() > 0) TabCtrl_GetItemRect(hwnd_, 0, &r);
    TabCtrl_SetItemSize(hwnd_, width, r.bottom > r.top ? r.bottom - r.top : 0);
  }
}

void Win32TabStrip::SetFont(const TFontDesc& font) {
  font_ = font;
  // The font lives in gdiFont_ because the control only borrows the handle passed with WM_SETFONT;
  // TRUE redraws it at once.
  gdiFont_.Reset(CreateFontFor(font));
  ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(gdiFont_.Get()), TRUE);
}

void Win32TabStrip::SetOwnerDraw(bool on) {
  ownerDraw_ = on;
  SetStyleBit(TCS_OWNERDRAWFIXED, on);
}

// ---- Timer ----

void Win32Timer::Attach(Win32Window& owner, std::function<void()> onTimer) {
  owner_ = &owner;
  // The owner holds the callback under this id, and its WM_TIMER handling runs it for each tick
  // with that id.
  id_ = owner.AddTimer(std::move(onTimer));
  Apply();
}

void Win32Timer::Apply() {
  // Without an owner, or before the owner's window exists, the settings are only stored.
  if (!owner_ || !owner_->Hwnd()) return;
  if (enabled_) {
    ::SetTimer(owner_->Hwnd(), id_, interval_, nullptr);
  } else {
    ::KillTimer(owner_->Hwnd(), id_);
  }
}

void Win32Timer::SetInterval(std::uint32_t ms) {
  // An unchanged interval is skipped so a running timer is not restarted; SetEnabled has no such
  // check.
  if (ms == interval_) return;
  interval_ = ms;
  Apply();
}

void Win32Timer::SetEnabled(bool on) {
  enabled_ = on;
  Apply();
}

}  // namespace rilo
