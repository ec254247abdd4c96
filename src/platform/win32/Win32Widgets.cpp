#include "platform/win32/Win32Widgets.h"

#include <commctrl.h>

#include "platform/win32/Win32Text.h"

namespace rilo {

// Luminance in thousandths: below the middle grey, white text reads better.
COLORREF TextColorOn(COLORREF back) {
  const int luminance = GetRValue(back) * 299 + GetGValue(back) * 587 + GetBValue(back) * 114;
  return luminance < 128000 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

void DrawBooks(HDC dc, int x, int y) {
  // Three standing books, the middle one taller.
  const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 130, 60), RGB(40, 70, 190)};
  const RECT books[] = {{x + 2, y + 4, x + 6, y + 15},
                        {x + 6, y + 1, x + 10, y + 15},
                        {x + 10, y + 3, x + 14, y + 15}};
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(30, 30, 30));
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  for (int i = 0; i < 3; ++i) {
    HBRUSH brush = ::CreateSolidBrush(colours[i]);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    ::Rectangle(dc, books[i].left, books[i].top, books[i].right, books[i].bottom);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(brush);
    // A band across each spine.
    ::MoveToEx(dc, books[i].left + 1, books[i].top + 3, nullptr);
    ::LineTo(dc, books[i].right - 1, books[i].top + 3);
  }
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

void DrawTools(HDC dc, int x, int y) {
  // A wrench from top-left to bottom-right and a hammer across it.
  HPEN steel = ::CreatePen(PS_SOLID, 3, RGB(110, 110, 120));
  HGDIOBJ old = ::SelectObject(dc, steel);
  ::MoveToEx(dc, x + 4, y + 4, nullptr);
  ::LineTo(dc, x + 13, y + 13);
  ::SelectObject(dc, old);
  ::DeleteObject(steel);
  HPEN jaw = ::CreatePen(PS_SOLID, 2, RGB(110, 110, 120));
  old = ::SelectObject(dc, jaw);
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Arc(dc, x + 1, y + 1, x + 8, y + 8, x + 7, y + 2, x + 2, y + 7);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, old);
  ::DeleteObject(jaw);
  HPEN wood = ::CreatePen(PS_SOLID, 2, RGB(150, 95, 40));
  old = ::SelectObject(dc, wood);
  ::MoveToEx(dc, x + 13, y + 4, nullptr);
  ::LineTo(dc, x + 4, y + 13);
  ::SelectObject(dc, old);
  ::DeleteObject(wood);
  HBRUSH head = ::CreateSolidBrush(RGB(60, 60, 70));
  const POINT pts[] = {{x + 10, y + 1}, {x + 15, y + 6}, {x + 13, y + 8}, {x + 8, y + 3}};
  HGDIOBJ ob = ::SelectObject(dc, head);
  HGDIOBJ op = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
  ::Polygon(dc, pts, 4);
  ::SelectObject(dc, op);
  ::SelectObject(dc, ob);
  ::DeleteObject(head);
}

COLORREF ResolveColor(TColor color) {
  const auto u = static_cast<std::uint32_t>(color);
  if ((u & 0xFF000000u) == 0xFF000000u) return ::GetSysColor(static_cast<int>(u & 0xFF));
  return u & 0x00FFFFFFu;
}

HFONT CreateFontFor(const TFontDesc& d, int pixelHeight) {
  HDC screen = ::GetDC(nullptr);
  const int height =
      pixelHeight != 0 ? -pixelHeight : -::MulDiv(d.Size, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  const std::wstring face = Widen(d.Name);
  return ::CreateFontW(height, 0, 0, 0, (d.Style & fsBold) ? FW_BOLD : FW_NORMAL,
                       (d.Style & fsItalic) != 0, (d.Style & fsUnderline) != 0,
                       (d.Style & fsStrikeOut) != 0, d.Charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
}

// ---- Tab strip ----

int Win32TabStrip::Count() { return TabCtrl_GetItemCount(hwnd_); }

std::string Win32TabStrip::Caption(int index) {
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
  if (!::SendMessageW(hwnd_, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) {
    return WindowHandle();
  }
  return WindowHandle(static_cast<std::uint32_t>(item.lParam));
}

void Win32TabStrip::BeginUpdate() {
  if (updating_++ == 0) ::SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
}

void Win32TabStrip::EndUpdate() {
  if (--updating_ == 0) {
    ::SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

void Win32TabStrip::Clear() { TabCtrl_DeleteAllItems(hwnd_); }

void Win32TabStrip::Insert(int index, const std::wstring& caption, LPARAM object) {
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  std::wstring text = caption;
  item.pszText = text.data();
  item.lParam = object;
  ::SendMessageW(hwnd_, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

void Win32TabStrip::Add(const std::string& caption, WindowHandle object) {
  Insert(Count(), Widen(caption), static_cast<LPARAM>(object.Value()));
}

void Win32TabStrip::Move(int from, int to) {
  const std::string caption = Caption(from);
  const WindowHandle object = Object(from);
  const bool selected = TabIndex() == from;
  TabCtrl_DeleteItem(hwnd_, from);
  Insert(to, Widen(caption), static_cast<LPARAM>(object.Value()));
  if (selected) TabCtrl_SetCurSel(hwnd_, to);
}

int Win32TabStrip::TabIndex() { return TabCtrl_GetCurSel(hwnd_); }

void Win32TabStrip::SetTabIndex(int index) { TabCtrl_SetCurSel(hwnd_, index); }

int Win32TabStrip::IndexOfTabAt(TPoint p) {
  RECT client;
  ::GetClientRect(hwnd_, &client);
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
  SetStyleBit(TCS_FIXEDWIDTH, width > 0);
  if (width > 0) {
    RECT r{};
    if (Count() > 0) TabCtrl_GetItemRect(hwnd_, 0, &r);
    TabCtrl_SetItemSize(hwnd_, width, r.bottom > r.top ? r.bottom - r.top : 0);
  }
}

void Win32TabStrip::SetFont(const TFontDesc& font) {
  font_ = font;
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
  id_ = owner.AddTimer(std::move(onTimer));
  Apply();
}

void Win32Timer::Apply() {
  if (!owner_ || !owner_->Hwnd()) return;
  if (enabled_) {
    ::SetTimer(owner_->Hwnd(), id_, interval_, nullptr);
  } else {
    ::KillTimer(owner_->Hwnd(), id_);
  }
}

void Win32Timer::SetInterval(std::uint32_t ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Apply();
}

void Win32Timer::SetEnabled(bool on) {
  enabled_ = on;
  Apply();
}

}  // namespace rilo
