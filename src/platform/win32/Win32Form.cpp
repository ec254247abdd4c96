#include "platform/win32/Win32Form.h"

#include <commctrl.h>

#include <richedit.h>

#include <algorithm>
#include <stdexcept>

#include "platform/win32/Win32Text.h"
#include "ui/ColorButton.h"

namespace rilo {
namespace {

constexpr wchar_t kPanelClass[] = L"RiloTabPanel";
constexpr wchar_t kButtonClass[] = L"RiloTabSpeedButton";
constexpr UINT kFirstControlId = 1000;
// A combo box's window includes its drop-down list.
constexpr int kDropDownHeight = 200;

bool IsCombo(TControlKind k) {
  return k == TControlKind::ComboBox || k == TControlKind::DropDownList ||
         k == TControlKind::ColorComboBox;
}

bool IsTabs(TControlKind k) {
  return k == TControlKind::PageControl || k == TControlKind::TabControl;
}

const wchar_t* RichEditClass() {
  // The newest rich edit the system has; a plain multi-line edit where there is none.
  static const wchar_t* cls = [] {
    if (::LoadLibraryW(L"msftedit.dll")) return L"RICHEDIT50W";
    if (::LoadLibraryW(L"riched20.dll")) return L"RichEdit20W";
    return L"EDIT";
  }();
  return cls;
}

std::wstring WindowText(HWND h) {
  const int n = ::GetWindowTextLengthW(h);
  std::wstring s(static_cast<std::size_t>(n) + 1, L'\0');
  s.resize(static_cast<std::size_t>(::GetWindowTextW(h, s.data(), n + 1)));
  return s;
}

void DrawClosedBook(HDC dc, int x, int y) {
  // A closed blue book standing up: the pages' edge below the cover, a darker spine on the
  // left, a light title label on the cover.
  auto fill = [dc](int l, int t, int r, int b, COLORREF c) {
    HBRUSH brush = ::CreateSolidBrush(c);
    RECT rc{l, t, r, b};
    ::FillRect(dc, &rc, brush);
    ::DeleteObject(brush);
  };
  const COLORREF outline = RGB(10, 30, 90);
  fill(x + 4, y + 12, x + 15, y + 16, outline);             // pages' frame
  fill(x + 5, y + 12, x + 14, y + 15, RGB(250, 250, 250));  // pages
  fill(x + 5, y + 13, x + 14, y + 14, RGB(190, 190, 190));  // a line between them
  fill(x + 2, y + 0, x + 14, y + 14, outline);              // cover's frame
  fill(x + 3, y + 1, x + 13, y + 13, RGB(40, 90, 210));     // cover
  fill(x + 3, y + 1, x + 5, y + 13, RGB(20, 50, 140));      // spine
  fill(x + 7, y + 3, x + 12, y + 6, RGB(220, 230, 255));    // title label
}

// 12 x 12 marks of a font's kind: "TT" for TrueType, a printer for device fonts, a dotted
// "a" for raster fonts.
void DrawItemImage(HDC dc, TItemImage image, int x, int y) {
  switch (image) {
    case TItemImage::TrueTypeFont: {
      HPEN back = ::CreatePen(PS_SOLID, 2, RGB(128, 128, 128));
      HPEN front = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 160));
      HGDIOBJ old = ::SelectObject(dc, back);
      ::MoveToEx(dc, x, y + 1, nullptr), ::LineTo(dc, x + 7, y + 1);
      ::MoveToEx(dc, x + 3, y + 1, nullptr), ::LineTo(dc, x + 3, y + 9);
      ::SelectObject(dc, front);
      ::MoveToEx(dc, x + 4, y + 4, nullptr), ::LineTo(dc, x + 12, y + 4);
      ::MoveToEx(dc, x + 8, y + 4, nullptr), ::LineTo(dc, x + 8, y + 12);
      ::SelectObject(dc, old);
      ::DeleteObject(back);
      ::DeleteObject(front);
      break;
    }
    case TItemImage::DeviceFont: {
      RECT body{x, y + 4, x + 12, y + 10}, paper{x + 3, y, x + 9, y + 5};
      ::FillRect(dc, &body, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
      ::FrameRect(dc, &paper, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
      break;
    }
    case TItemImage::RasterFont:
      for (int i = 0; i < 12; i += 2) {
        ::SetPixel(dc, x + i, y + 11, RGB(0, 0, 0));
        ::SetPixel(dc, x + 11, y + i, RGB(0, 0, 0));
        ::SetPixel(dc, x + i / 2 + 3, y + 10 - i, RGB(0, 0, 0));
      }
      break;
    case TItemImage::None:
      break;
  }
}

RECT ToRect(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

void FillSwatch(HDC dc, const TSwatchPaint& p) {
  const RECT swatch = ToRect(p.Swatch);
  HBRUSH brush = ::CreateSolidBrush(ResolveColor(p.Fill));
  ::FillRect(dc, &swatch, brush);
  ::DeleteObject(brush);
  if (!p.Crossed) return;
  HPEN pen = ::CreatePen(PS_SOLID, 1, static_cast<COLORREF>(kCrossColor));
  HGDIOBJ old = ::SelectObject(dc, pen);
  ::MoveToEx(dc, p.LineFrom.X, p.LineFrom.Y, nullptr);
  ::LineTo(dc, p.LineTo.X, p.LineTo.Y);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

bool IsColorButton(TControlKind k) {
  return k == TControlKind::ColorButton || k == TControlKind::ColorPicker;
}

// A 16 x 16 glyph; a disabled one in greys of its own lightness, as a disabled button shows.
void DrawGlyph(HDC dc, TGlyph glyph, int x, int y, bool enabled) {
  auto draw = [glyph](HDC target, int gx, int gy) {
    if (glyph == TGlyph::Books) DrawBooks(target, gx, gy);
    if (glyph == TGlyph::Tools) DrawTools(target, gx, gy);
  };
  if (enabled) {
    draw(dc, x, y);
    return;
  }
  // Drawn on a key colour in a memory bitmap, then copied pixel by pixel as grey.
  constexpr COLORREF kKey = RGB(255, 0, 255);
  HDC mem = ::CreateCompatibleDC(dc);
  HBITMAP bmp = ::CreateCompatibleBitmap(dc, 16, 16);
  if (!mem || !bmp) {
    if (mem) ::DeleteDC(mem);
    if (bmp) ::DeleteObject(bmp);
    return;
  }
  HGDIOBJ old = ::SelectObject(mem, bmp);
  HBRUSH key = ::CreateSolidBrush(kKey);
  RECT all{0, 0, 16, 16};
  ::FillRect(mem, &all, key);
  ::DeleteObject(key);
  draw(mem, 0, 0);
  for (int py = 0; py < 16; ++py) {
    for (int px = 0; px < 16; ++px) {
      const COLORREF c = ::GetPixel(mem, px, py);
      if (c == kKey || c == CLR_INVALID) continue;
      const int lum = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
      const int grey = 128 + lum / 3;
      ::SetPixel(dc, x + px, y + py, RGB(grey, grey, grey));
    }
  }
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
}

}  // namespace

// ---- Controls ----

bool Win32Control::OwnClass() const {
  switch (def_.Kind) {
    case TControlKind::Panel:
    case TControlKind::GroupBox:
    case TControlKind::TabSheet:
    case TControlKind::Splitter:
    case TControlKind::SpeedButton:
      return true;
    default:
      return false;
  }
}

bool Win32Control::Create(HWND parent, UINT id) {
  const std::wstring caption = Widen(def_.Caption);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (def_.Visible ? WS_VISIBLE : 0) |
                (def_.Enabled ? 0 : WS_DISABLED);
  const int x = def_.Left, y = def_.Top, w = def_.Width, h = def_.Height;
  switch (def_.Kind) {
    case TControlKind::Panel:
    case TControlKind::GroupBox:
    case TControlKind::TabSheet:
    case TControlKind::Splitter:
      return CreateOwn(kPanelClass, CS_DBLCLKS, WS_EX_CONTROLPARENT, caption.c_str(),
                       style | WS_CLIPCHILDREN, x, y, w, h, parent, id);
    case TControlKind::SpeedButton:
      return CreateOwn(kButtonClass, CS_DBLCLKS, 0, caption.c_str(), style, x, y, w, h, parent, id);
    case TControlKind::Label:
      return CreateSystem(L"STATIC", 0, caption.c_str(), style | SS_LEFT | SS_NOTIFY, x, y, w, h,
                          parent, id);
    case TControlKind::CheckBox:
      return CreateSystem(L"BUTTON", 0, caption.c_str(), style | WS_TABSTOP | BS_AUTOCHECKBOX, x, y,
                          w, h, parent, id);
    case TControlKind::Button:
    case TControlKind::ColorButton:
    case TControlKind::ColorPicker:
      return CreateSystem(L"BUTTON", 0, caption.c_str(),
                          style | WS_TABSTOP | (def_.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
                          y, w, h, parent, id);
    case TControlKind::Edit:
      return CreateSystem(L"EDIT", WS_EX_CLIENTEDGE, caption.c_str(),
                          style | WS_TABSTOP | ES_AUTOHSCROLL, x, y, w, h, parent, id);
    case TControlKind::Memo:
      return CreateSystem(
          L"EDIT", WS_EX_CLIENTEDGE, caption.c_str(),
          style | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, x, y, w,
          h, parent, id);
    case TControlKind::RichEdit:
      return CreateSystem(RichEditClass(), WS_EX_CLIENTEDGE, caption.c_str(),
                          style | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, x, y, w, h, parent,
                          id);
    case TControlKind::UpDown:
      return CreateSystem(UPDOWN_CLASSW, 0, nullptr,
                          style | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, x, y, w, h,
                          parent, id);
    case TControlKind::ComboBox:
    case TControlKind::DropDownList:
    case TControlKind::ColorComboBox: {
      const bool ownerDraw = def_.OwnerDraw || def_.Kind == TControlKind::ColorComboBox;
      const DWORD kind =
          def_.Kind == TControlKind::ComboBox ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST;
      return CreateSystem(L"COMBOBOX", 0, caption.c_str(),
                          style | WS_TABSTOP | WS_VSCROLL | kind |
                              (ownerDraw ? CBS_OWNERDRAWFIXED | CBS_HASSTRINGS : 0),
                          x, y, w, h + kDropDownHeight, parent, id);
    }
    case TControlKind::PageControl:
      return CreateSystem(WC_TABCONTROLW, WS_EX_CONTROLPARENT, nullptr,
                          style | WS_TABSTOP | WS_CLIPCHILDREN, x, y, w, h, parent, id);
    case TControlKind::TabControl:
      return CreateSystem(WC_TABCONTROLW, 0, nullptr,
                          style | (def_.MultiLine ? TCS_MULTILINE : 0) |
                              (def_.Buttons ? TCS_BUTTONS | TCS_FLATBUTTONS | TCS_FOCUSNEVER : 0),
                          x, y, w, h, parent, id);
    case TControlKind::ImageList:
      return false;
  }
  return false;
}

void Win32Control::SetColor(TColor color) {
  color_ = color;
  if (brush_) ::DeleteObject(brush_);
  brush_ = nullptr;
  if (Hwnd()) ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

LRESULT Win32Control::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (form_.ControlMessage(*this, msg, wParam, lParam, result)) return result;
  if (msg == WM_SETCURSOR && def_.Kind == TControlKind::Splitter &&
      SplitterTarget(form_.Def(), def_.Name)) {
    const bool vertical = def_.Align == TAlign::alTop || def_.Align == TAlign::alBottom;
    ::SetCursor(::LoadCursorW(nullptr, vertical ? IDC_SIZENS : IDC_SIZEWE));
    return TRUE;
  }
  if (msg == WM_DESTROY && brush_) {
    ::DeleteObject(brush_);
    brush_ = nullptr;
  }
  if (IsColorButton(def_.Kind)) {
    switch (msg) {
      // The system paints the push button, here or in these messages; the swatch goes over it.
      case WM_PAINT:
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_ENABLE:
      case BM_SETSTATE:
      case BM_SETSTYLE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_MOUSEMOVE:
        result = Win32Window::Handle(msg, wParam, lParam);
        if (Hwnd()) PaintSwatch();
        return result;
      default:
        break;
    }
  }
  return Win32Window::Handle(msg, wParam, lParam);
}

void Win32Control::PaintSwatch() {
  RECT rc;
  ::GetClientRect(Hwnd(), &rc);
  const TRect client{rc.left, rc.top, rc.right, rc.bottom};
  // On the button's own device context, after the system drew the button.
  HDC dc = ::GetDC(Hwnd());
  if (def_.Kind == TControlKind::ColorButton) {
    FillSwatch(dc, ColorButtonPaint(client, color_));
  } else {
    TRect arrow;
    FillSwatch(dc, ColorPickerPaint(client, color_, arrow));
    const COLORREF ink = ::GetSysColor(::IsWindowEnabled(Hwnd()) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const POINT tri[] = {{arrow.Left, arrow.Top},
                         {arrow.Right, arrow.Top},
                         {(arrow.Left + arrow.Right) / 2, arrow.Bottom}};
    HBRUSH brush = ::CreateSolidBrush(ink);
    HPEN pen = ::CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ ob = ::SelectObject(dc, brush), op = ::SelectObject(dc, pen);
    ::Polygon(dc, tri, 3);
    ::SelectObject(dc, ob);
    ::SelectObject(dc, op);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
  }
  ::ReleaseDC(Hwnd(), dc);
}

bool Win32Control::OnPaint() {
  if (def_.Kind == TControlKind::SpeedButton) {
    PaintSpeedButton();
    return true;
  }
  if (OwnClass()) {
    PaintPanel();
    return true;
  }
  return false;
}

bool Win32Control::OnEraseBackground(HDC) { return OwnClass(); }

COLORREF Win32Control::FillBackground(HDC dc, const RECT& rc) {
  const COLORREF back = ResolveColor(form_.BackgroundOf(*this));
  HBRUSH brush = ::CreateSolidBrush(back);
  ::FillRect(dc, &rc, brush);
  ::DeleteObject(brush);
  return back;
}

void Win32Control::PaintPanel() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(Hwnd(), &ps);
  RECT rc;
  ::GetClientRect(Hwnd(), &rc);
  const COLORREF back = FillBackground(dc, rc);
  const std::wstring caption = WindowText(Hwnd());
  HGDIOBJ old = ::SelectObject(dc, form_.FormFont());
  ::SetBkMode(dc, TRANSPARENT);
  if (def_.Kind == TControlKind::GroupBox) {
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    RECT frame = rc;
    frame.top += tm.tmHeight / 2;
    ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!caption.empty()) {
      SIZE size{};
      ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
      RECT label{8, 0, 8 + size.cx + 4, tm.tmHeight};
      ::SetBkMode(dc, OPAQUE);
      ::SetBkColor(dc, back);
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
      // "&" marks the accelerator, as on labels.
      ::DrawTextW(dc, caption.c_str(), -1, &label, DT_CENTER | DT_SINGLELINE);
    }
  } else if (def_.Kind == TControlKind::Panel && !caption.empty()) {
    ::SetTextColor(dc, TextColorOn(back));
    ::DrawTextW(dc, caption.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  ::SelectObject(dc, old);
  ::EndPaint(Hwnd(), &ps);
}

void Win32Control::PaintSpeedButton() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(Hwnd(), &ps);
  RECT rc;
  ::GetClientRect(Hwnd(), &rc);
  const COLORREF back = FillBackground(dc, rc);
  if (pressed) {
    ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
  } else if (hover) {
    ::DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
  }
  const int shift = pressed ? 1 : 0;
  const int gx = (rc.right - 16) / 2 + shift, gy = (rc.bottom - 16) / 2 + shift;
  const bool enabled = ::IsWindowEnabled(Hwnd()) != FALSE;
  if (def_.Glyph != TGlyph::None) {
    DrawGlyph(dc, def_.Glyph, gx, gy, enabled);
  } else {
    const std::wstring text = Widen(form_.CaptionOf(def_));
    HGDIOBJ old = ::SelectObject(dc, form_.FormFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, enabled ? TextColorOn(back) : ::GetSysColor(COLOR_GRAYTEXT));
    RECT tr = rc;
    ::OffsetRect(&tr, shift, shift);
    // "&" marks the accelerator, as on other buttons.
    ::DrawTextW(dc, text.c_str(), -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
  }
  ::EndPaint(Hwnd(), &ps);
}

bool Win32Control::OnMouseDown(TMouseButton b, TShiftState s, TPoint p, bool dbl) {
  if (form_.ControlMouseDown(*this, b, s, p, dbl)) return true;
  if (def_.Kind == TControlKind::Splitter && b == TMouseButton::mbLeft) {
    POINT pt{p.X, p.Y};
    ::ClientToScreen(Hwnd(), &pt);
    splitting_ = true;
    splitFrom_ = {pt.x, pt.y};
    ::SetCapture(Hwnd());
    return true;
  }
  if (def_.Kind == TControlKind::SpeedButton && b == TMouseButton::mbLeft) {
    pressed = true;
    ::SetCapture(Hwnd());
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    return true;
  }
  return OwnClass();
}

bool Win32Control::OnMouseUp(TMouseButton b, TShiftState, TPoint p) {
  if (def_.Kind == TControlKind::Splitter && splitting_) {
    splitting_ = false;
    ::ReleaseCapture();
    return true;
  }
  if (def_.Kind != TControlKind::SpeedButton || b != TMouseButton::mbLeft) return false;
  const bool wasPressed = pressed;
  pressed = false;
  ::ReleaseCapture();
  ::InvalidateRect(Hwnd(), nullptr, FALSE);
  RECT rc;
  ::GetClientRect(Hwnd(), &rc);
  const POINT pt{p.X, p.Y};
  if (wasPressed && ::PtInRect(&rc, pt)) form_.ControlClick(*this);
  return true;
}

bool Win32Control::OnMouseMove(TShiftState, TPoint p) {
  if (def_.Kind == TControlKind::Splitter) {
    if (!splitting_) return true;
    POINT pt{p.X, p.Y};
    ::ClientToScreen(Hwnd(), &pt);
    const bool vertical = def_.Align == TAlign::alTop || def_.Align == TAlign::alBottom;
    const int delta = vertical ? pt.y - splitFrom_.Y : pt.x - splitFrom_.X;
    // The splitter follows the pointer only as far as its target may change.
    const TControlDef* target = SplitterTarget(form_.Def(), def_.Name);
    const int before = target ? (vertical ? target->Height : target->Width) : 0;
    form_.DragSplitter(def_.Name, delta);
    target = SplitterTarget(form_.Def(), def_.Name);
    const int after = target ? (vertical ? target->Height : target->Width) : 0;
    const bool farEdge = def_.Align == TAlign::alBottom || def_.Align == TAlign::alRight;
    const int moved = farEdge ? before - after : after - before;
    (vertical ? splitFrom_.Y : splitFrom_.X) += moved;
    return true;
  }
  if (def_.Kind != TControlKind::SpeedButton) return false;
  if (!hover) {
    hover = true;
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Hwnd(), 0};
    ::TrackMouseEvent(&tme);
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
  }
  return true;
}

bool Win32Control::OnMouseLeave() {
  if (def_.Kind != TControlKind::SpeedButton) return false;
  hover = false;
  ::InvalidateRect(Hwnd(), nullptr, FALSE);
  return true;
}

bool Win32Control::OnContextMenu(TPoint screen, bool) {
  return form_.ControlContextMenu(*this, screen);
}

bool Win32Control::OnCommand(WORD code) {
  switch (def_.Kind) {
    case TControlKind::Button:
    case TControlKind::CheckBox:
    case TControlKind::ColorButton:
    case TControlKind::ColorPicker:
      if (code != BN_CLICKED) return false;
      form_.ControlClick(*this);
      return true;
    case TControlKind::Edit:
    case TControlKind::Memo:
    case TControlKind::RichEdit:
      if (code != EN_CHANGE) return false;
      form_.ControlChange(*this);
      return true;
    case TControlKind::ComboBox:
    case TControlKind::DropDownList:
    case TControlKind::ColorComboBox:
      if (code != CBN_SELCHANGE && code != CBN_EDITCHANGE) return false;
      if (code == CBN_SELCHANGE && def_.Kind == TControlKind::ComboBox) {
        // The edit takes the chosen entry only after this notification: give it now, so the
        // form reads what was chosen.
        const auto index = ::SendMessageW(Hwnd(), CB_GETCURSEL, 0, 0);
        const auto len = ::SendMessageW(Hwnd(), CB_GETLBTEXTLEN, index, 0);
        if (index >= 0 && len >= 0) {
          std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
          ::SendMessageW(Hwnd(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
          ::SetWindowTextW(Hwnd(), text.c_str());
        }
      }
      form_.ControlChange(*this);
      return true;
    default:
      return false;
  }
}

bool Win32Control::OnScroll(WORD code) {
  // An up-down's arrow has changed its position: a click, as the user sees it.
  if (def_.Kind != TControlKind::UpDown || code != SB_THUMBPOSITION) return false;
  form_.ControlClick(*this);
  return true;
}

bool Win32Control::OnNotify(NMHDR* nm, LRESULT& result) {
  if (IsTabs(def_.Kind) && nm->code == TCN_SELCHANGE) {
    form_.ControlChange(*this);
    result = 0;
    return true;
  }
  return false;
}

bool Win32Control::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (form_.ControlDrawItem(*this, item)) return true;
  if (!IsCombo(def_.Kind) || item.itemID == static_cast<UINT>(-1) || item.itemID >= items.size()) {
    return false;
  }
  // The entry's swatch, its picture and its text, in the colours and style the form wants.
  const TListItem& entry = items[item.itemID];
  TItemDraw look;
  look.Index = static_cast<int>(item.itemID);
  look.Selected = (item.itemState & ODS_SELECTED) != 0;
  look.TextColor = look.Selected ? clHighlightText : clWindowText;
  look.Background = look.Selected ? clHighlight : clWindow;
  look.FontStyle = entry.FontStyle;
  form_.ItemDraw(*this, look);
  HBRUSH back = ::CreateSolidBrush(ResolveColor(look.Background));
  ::FillRect(item.hDC, &item.rcItem, back);
  ::DeleteObject(back);
  RECT tr = item.rcItem;
  tr.left += 2;
  if (entry.Color != clNone) {
    RECT swatch{tr.left, item.rcItem.top + 2, tr.left + 20, item.rcItem.bottom - 2};
    HBRUSH brush = ::CreateSolidBrush(ResolveColor(entry.Color));
    ::FillRect(item.hDC, &swatch, brush);
    ::DeleteObject(brush);
    ::FrameRect(item.hDC, &swatch, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    tr.left = swatch.right + 4;
  }
  if (entry.Image != TItemImage::None) {
    DrawItemImage(item.hDC, entry.Image, tr.left, (item.rcItem.top + item.rcItem.bottom - 12) / 2);
    tr.left += 16;
  }
  const std::wstring text = Widen(entry.Text);
  HFONT styled = nullptr;
  HGDIOBJ oldFont = nullptr;
  if (look.FontStyle != 0) {
    LOGFONTW lf{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Hwnd(), WM_GETFONT, 0, 0)), sizeof lf, &lf);
    lf.lfWeight = (look.FontStyle & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (look.FontStyle & fsItalic) ? TRUE : FALSE;
    lf.lfUnderline = (look.FontStyle & fsUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (look.FontStyle & fsStrikeOut) ? TRUE : FALSE;
    styled = ::CreateFontIndirectW(&lf);
    if (styled) oldFont = ::SelectObject(item.hDC, styled);
  }
  ::SetBkMode(item.hDC, TRANSPARENT);
  ::SetTextColor(item.hDC, ResolveColor(look.TextColor));
  ::DrawTextW(item.hDC, text.c_str(), -1, &tr, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (styled) {
    ::SelectObject(item.hDC, oldFont);
    ::DeleteObject(styled);
  }
  return true;
}

bool Win32Control::OnCtlColor(HDC dc, HBRUSH& brush) {
  // Labels and check boxes show the colour of what they sit on.
  if (def_.Kind != TControlKind::Label && def_.Kind != TControlKind::CheckBox) return false;
  Win32Window* parent = ObjectOf(::GetParent(Hwnd()));
  auto* owner = dynamic_cast<Win32Control*>(parent);
  const TColor back = owner ? form_.BackgroundOf(*owner) : form_.Def().Color;
  if (!brush_) brush_ = ::CreateSolidBrush(ResolveColor(back));
  ::SetBkColor(dc, ResolveColor(back));
  // A font of the control's own brings its colour.
  if (font.Get()) ::SetTextColor(dc, ResolveColor(fontDesc.Color));
  brush = brush_;
  return true;
}

// ---- Form ----

Win32Form::Win32Form() = default;

Win32Form::~Win32Form() {
  if (tooltip_) ::DestroyWindow(tooltip_);
  Destroy();
}

bool Win32Form::Create(const TFormDef& def, HWND owner, const wchar_t* className, DWORD style,
                       DWORD exStyle) {
  def_ = def;
  TFontDesc formFont;
  formFont.Name = def_.FontName;
  formFont.Size = def_.FontSize;
  font_.Reset(CreateFontFor(formFont, def_.FontHeight));

  RECT frame{0, 0, def_.ClientWidth, def_.ClientHeight};
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  int x = def_.Left, y = def_.Top;
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  if (def_.Position != TPosition::poDesigned) {
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    if (def_.Position == TPosition::poOwnerFormCenter && owner) ::GetWindowRect(owner, &area);
    x = area.left + ((area.right - area.left) - w) / 2;
    y = area.top + ((area.bottom - area.top) - h) / 2;
  }
  if (def_.Position != TPosition::poDesigned || x != 0 || y != 0) {
    // Centred over a small owner near the screen's edge, or dropped down from a control: the
    // form stays on the work area of its monitor.
    const RECT wanted{x, y, x + w, y + h};
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (::GetMonitorInfoW(::MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &mi)) {
      x = std::max<int>(mi.rcWork.left, std::min<int>(x, mi.rcWork.right - w));
      y = std::max<int>(mi.rcWork.top, std::min<int>(y, mi.rcWork.bottom - h));
    }
  }
  const std::wstring caption = Widen(def_.Caption);
  if (!CreateOwn(className, CS_DBLCLKS, exStyle, caption.c_str(), style, x, y, w, h, owner)) {
    return false;
  }

  // Unowned: under Wine a window that owns a top-most popup cannot itself become top-most.
  tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);

  UINT nextId = kFirstControlId;
  for (const auto& c : def_.Controls) {
    if (c.Kind == TControlKind::ImageList) continue;
    HWND parent = Hwnd();
    if (!c.Parent.empty()) {
      Win32Control* p = Control(c.Parent);
      if (!p) throw std::logic_error("form " + def_.Name + ": no parent " + c.Parent);
      parent = p->Hwnd();
    }
    const UINT id = c.ModalResult == TModalResult::mrOk       ? IDOK
                    : c.ModalResult == TModalResult::mrCancel ? IDCANCEL
                                                              : nextId++;
    auto control = std::make_unique<Win32Control>(*this, c);
    if (!control->Create(parent, id)) return false;
    HWND h = control->Hwnd();
    ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    control->SetColor(c.Color ? *c.Color : c.Kind == TControlKind::Panel ? def_.Color : clBtnFace);
    if (c.Kind == TControlKind::TabSheet) {
      if (Win32Control* pages = Control(c.Parent)) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        std::wstring text = Widen(c.Caption);
        item.pszText = text.data();
        const int index = TabCtrl_GetItemCount(pages->Hwnd());
        TabCtrl_InsertItem(pages->Hwnd(), index, &item);
        if (index > 0) ::ShowWindow(h, SW_HIDE);
      }
    }
    if (IsCombo(c.Kind) && c.ItemHeight > 0 &&
        (c.OwnerDraw || c.Kind == TControlKind::ColorComboBox)) {
      ::SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), c.ItemHeight);
      ::SendMessageW(h, CB_SETITEMHEIGHT, 0, c.ItemHeight);
    }
    if (IsCombo(c.Kind)) {
      for (const auto& text : c.Items) {
        control->items.push_back({text});
        ::SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
      }
      if (c.DropDownWidth > 0) ::SendMessageW(h, CB_SETDROPPEDWIDTH, c.DropDownWidth, 0);
    }
    if (c.Kind == TControlKind::TabControl) {
      control->strip = std::make_unique<Win32TabStrip>();
      control->strip->SetHwnd(h);
      for (const auto& text : c.Items) {
        control->items.push_back({text});
        control->strip->Add(text, WindowHandle());
      }
      if (!c.Items.empty()) TabCtrl_SetCurSel(h, 0);
    }
    if (c.Kind == TControlKind::CheckBox && c.Checked) {
      ::SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
    }
    if (!c.Hint.empty() || !c.Action.empty()) {
      TTTOOLINFOW ti{};
      ti.cbSize = sizeof ti;
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = Hwnd();
      ti.uId = reinterpret_cast<UINT_PTR>(h);
      ti.lpszText = LPSTR_TEXTCALLBACKW;
      ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    controls_.push_back(std::move(control));
  }
  // Up-downs join their edits once both exist.
  for (auto& c : controls_) {
    if (c->Def().Kind != TControlKind::UpDown) continue;
    if (Win32Control* buddy = Control(c->Def().Associate)) {
      ::SendMessageW(c->Hwnd(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy->Hwnd()), 0);
    }
    ::SendMessageW(c->Hwnd(), UDM_SETRANGE32, c->Def().Min, c->Def().Max);
    ::SendMessageW(c->Hwnd(), UDM_SETPOS32, 0, c->Def().Position);
  }
  Layout();
  return true;
}

Win32Control* Win32Form::Control(const std::string& name) {
  for (auto& c : controls_) {
    if (c->Def().Name == name) return c.get();
  }
  return nullptr;
}

Win32Control& Win32Form::Need(const std::string& name) {
  if (Win32Control* c = Control(name)) return *c;
  throw std::out_of_range("form " + def_.Name + " has no control " + name);
}

TLayoutMetrics Win32Form::Metrics() {
  TLayoutMetrics m;
  // The pages' area as the system's tab control draws it, for the first page control.
  for (auto& c : controls_) {
    if (c->Def().Kind != TControlKind::PageControl || !c->Hwnd()) continue;
    RECT r{0, 0, 400, 300};
    TabCtrl_AdjustRect(c->Hwnd(), FALSE, &r);
    m.PageInsetLeft = r.left;
    m.PageInsetTop = r.top;
    m.PageInsetRight = 400 - r.right;
    m.PageInsetBottom = 300 - r.bottom;
    break;
  }
  // A group box's caption is one line of the form's font.
  HDC dc = ::GetDC(Hwnd());
  HGDIOBJ old = ::SelectObject(dc, font_.Get());
  TEXTMETRICW tm{};
  if (::GetTextMetricsW(dc, &tm)) m.GroupInsetTop = tm.tmHeight + 2;
  ::SelectObject(dc, old);
  ::ReleaseDC(Hwnd(), dc);
  return m;
}

int Win32Form::LabelWidth(Win32Control& c, int width) {
  const std::wstring text = WindowText(c.Hwnd());
  HDC dc = ::GetDC(c.Hwnd());
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(c.Hwnd(), WM_GETFONT, 0, 0));
  HGDIOBJ old = ::SelectObject(dc, font ? font : font_.Get());
  RECT r{0, 0, width, 0};
  ::DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
  ::SelectObject(dc, old);
  ::ReleaseDC(c.Hwnd(), dc);
  return std::min(width, static_cast<int>(r.right) + 1);
}

TLayoutResult Win32Form::CurrentLayout() {
  RECT rc{};
  ::GetClientRect(Hwnd(), &rc);
  return LayoutForm(def_, rc.right, rc.bottom, Metrics());
}

void Win32Form::Layout() {
  if (!Hwnd()) return;
  const TLayoutResult rects = CurrentLayout();
  for (auto& c : controls_) {
    auto it = rects.find(c->Def().Name);
    if (it == rects.end() || !c->Hwnd()) continue;
    TRect r = it->second;
    const int extra = IsCombo(c->Def().Kind) ? kDropDownHeight : 0;
    // A label is as wide as its text, within its place, so it never covers the control
    // beside it.
    if (c->Def().Kind == TControlKind::Label) r.Right = r.Left + LabelWidth(*c, r.Width());
    RECT now;
    ::GetWindowRect(c->Hwnd(), &now);
    ::MapWindowPoints(nullptr, ::GetParent(c->Hwnd()), reinterpret_cast<POINT*>(&now), 2);
    // A combo box reports its closed height, whatever height it was given.
    if (now.left == r.Left && now.top == r.Top && now.right - now.left == r.Width() &&
        (extra > 0 || now.bottom - now.top == r.Height())) {
      continue;
    }
    ::MoveWindow(c->Hwnd(), r.Left, r.Top, r.Width(), r.Height() + extra, TRUE);
  }
}

void Win32Form::DragSplitter(const std::string& name, int delta) {
  if (MoveSplitter(def_, name, delta, CurrentLayout())) Layout();
}

void Win32Form::SetAlign(const std::string& name, TAlign align) {
  for (auto& c : def_.Controls) {
    if (c.Name == name) c.Align = align;
  }
  Layout();
}

std::string Win32Form::CaptionOf(const TControlDef& c) {
  if (actions_ && !c.Action.empty()) {
    if (TAction* a = actions_->Find(c.Action)) return a->Caption;
  }
  return c.Caption;
}

std::string Win32Form::HintOf(const TControlDef& c) {
  if (actions_ && !c.Action.empty()) {
    if (TAction* a = actions_->Find(c.Action)) return a->Hint;
  }
  return c.Hint;
}

TColor Win32Form::BackgroundOf(Win32Control& c) { return c.Color(); }

void Win32Form::ControlClick(Win32Control& c) {
  const TControlDef& s = c.Def();
  if (actions_ && !s.Action.empty()) {
    if (TAction* a = actions_->Find(s.Action)) {
      TActionList::Update(*a);
      TActionList::Execute(*a);
    }
  }
  if (logic_) logic_->ControlEvent(*this, {TControlEventKind::Click, s.Name});
  if (s.ModalResult != TModalResult::mrNone && modal_) {
    if (!logic_ || logic_->FormCloseQuery(*this, s.ModalResult)) modalResult_ = s.ModalResult;
  }
}

void Win32Form::ControlChange(Win32Control& c) {
  if (c.Def().Kind == TControlKind::PageControl) ShowPage(c);
  if (logic_) logic_->ControlEvent(*this, {TControlEventKind::Change, c.Def().Name});
}

bool Win32Form::ControlContextMenu(Win32Control& c, TPoint screen) {
  if (c.Def().PopupMenu.empty()) return false;
  ShowActionMenu(c.Def().PopupMenu, screen, c.Def().Name);
  return true;
}

void Win32Form::ItemDraw(Win32Control& c, TItemDraw& look) {
  if (logic_) logic_->DrawItem(*this, c.Def().Name, look);
}

void Win32Form::ShowPage(Win32Control& pageControl) {
  const int selected = TabCtrl_GetCurSel(pageControl.Hwnd());
  int index = 0;
  for (auto& c : controls_) {
    if (c->Def().Kind != TControlKind::TabSheet || c->Def().Parent != pageControl.Def().Name) {
      continue;
    }
    ::ShowWindow(c->Hwnd(), index == selected ? SW_SHOW : SW_HIDE);
    ++index;
  }
}

void Win32Form::UpdateActions() {
  if (!actions_) return;
  for (auto& c : controls_) {
    if (c->Def().Action.empty() || !c->Hwnd()) continue;
    TAction* a = actions_->Find(c->Def().Action);
    if (!a) continue;
    Guard([&] { TActionList::Update(*a); });
    if ((::IsWindowEnabled(c->Hwnd()) != FALSE) != a->Enabled) {
      ::EnableWindow(c->Hwnd(), a->Enabled ? TRUE : FALSE);
      ::InvalidateRect(c->Hwnd(), nullptr, FALSE);
    }
  }
}

void Win32Form::ShowActionMenu(const std::string& menuName, TPoint screen,
                               const std::string& source) {
  const TMenuDef* menuDef = def_.FindMenu(menuName);
  if (!menuDef) return;
  HMENU menu = ::CreatePopupMenu();
  // An entry runs its action, or, when the form has no such action, tells the form's logic.
  std::vector<const TMenuItemDef*> entries;
  std::vector<TAction*> commands;
  for (const auto& item : menuDef->Items) {
    if (item.Action.empty()) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    TAction* a = actions_ ? actions_->Find(item.Action) : nullptr;
    if (!a && !logic_) continue;
    if (a) Guard([&] { TActionList::Update(*a); });
    entries.push_back(&item);
    commands.push_back(a);
    const std::wstring caption = Widen(item.Caption.empty() && a ? a->Caption : item.Caption);
    UINT flags = MF_STRING;
    if (a && a->Checked) flags |= MF_CHECKED;
    if (a && !a->Enabled) flags |= MF_GRAYED;
    ::AppendMenuW(menu, flags, commands.size(), caption.c_str());
  }
  // Our window must be in front for the menu to close when the user clicks elsewhere.
  ::SetForegroundWindow(Hwnd());
  const UINT chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.X, screen.Y, 0,
                                       Hwnd(), nullptr);
  ::DestroyMenu(menu);
  if (chosen > 0 && chosen <= commands.size()) {
    Guard([&] {
      if (TAction* a = commands[chosen - 1]) {
        TActionList::Execute(*a);
      } else if (logic_) {
        logic_->ControlEvent(*this,
                             {TControlEventKind::Click, entries[chosen - 1]->Action, source});
      }
    });
  }
}

const TMenuItem* Win32Form::ShowMenuTree(const TMenuItem& root, TPoint screen) {
  std::vector<const TMenuItem*> commands;
  struct Builder {
    std::vector<const TMenuItem*>& commands;
    HMENU Build(const TMenuItem& parent) {
      HMENU menu = ::CreatePopupMenu();
      for (const auto& item : parent.Items) {
        if (item.Separator) {
          ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
          continue;
        }
        std::wstring text = Widen(item.Caption);
        MENUITEMINFOW mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_STRING | MIIM_STATE | MIIM_ID;
        mi.dwTypeData = text.data();
        mi.fState = (item.Enabled ? 0 : MFS_GRAYED) | (item.Checked ? MFS_CHECKED : 0);
        if (!item.Items.empty()) {
          mi.fMask |= MIIM_SUBMENU;
          mi.hSubMenu = Build(item);
        } else {
          commands.push_back(&item);
          mi.wID = static_cast<UINT>(commands.size());
        }
        if (item.Image != TMenuImage::None) {
          // Drawn by the menu's owner window when the menu paints (WM_MEASUREITEM and
          // WM_DRAWITEM): a bitmap would be inverted when highlighted (Wine) or taken as
          // transparent for its empty alpha channel (Windows).
          mi.fMask |= MIIM_BITMAP | MIIM_DATA;
          mi.hbmpItem = HBMMENU_CALLBACK;
          mi.dwItemData = static_cast<ULONG_PTR>(item.Image);
        }
        ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &mi);
      }
      return menu;
    }
  } builder{commands};
  HMENU menu = builder.Build(root);
  ::SetForegroundWindow(Hwnd());
  const UINT chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.X, screen.Y, 0,
                                       Hwnd(), nullptr);
  ::DestroyMenu(menu);
  return chosen > 0 && chosen <= commands.size() ? commands[chosen - 1] : nullptr;
}

TModalResult Win32Form::ShowModal() {
  HWND owner = ::GetWindow(Hwnd(), GW_OWNER);
  modal_ = true;
  modalResult_ = TModalResult::mrNone;
  if (owner) ::EnableWindow(owner, FALSE);
  ::ShowWindow(Hwnd(), SW_SHOW);
  ::SetForegroundWindow(Hwnd());
  MSG msg;
  while (modalResult_ == TModalResult::mrNone && Hwnd()) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // The application is ending: leave the request for the outer loop.
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      modalResult_ = TModalResult::mrCancel;
      break;
    }
    if (::IsDialogMessageW(Hwnd(), &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (owner) ::EnableWindow(owner, TRUE);
  if (Hwnd()) ::ShowWindow(Hwnd(), SW_HIDE);
  if (owner) ::SetForegroundWindow(owner);
  modal_ = false;
  return modalResult_ == TModalResult::mrNone ? TModalResult::mrCancel : modalResult_;
}

bool Win32Form::OnEraseBackground(HDC dc) {
  RECT rc;
  ::GetClientRect(Hwnd(), &rc);
  HBRUSH brush = ::CreateSolidBrush(ResolveColor(def_.Color));
  ::FillRect(dc, &rc, brush);
  ::DeleteObject(brush);
  return true;
}

LRESULT Win32Form::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      Layout();
      break;
    case WM_LBUTTONDBLCLK:
      if (logic_) logic_->ControlEvent(*this, {TControlEventKind::DblClick, ""});
      break;
    case DM_GETDEFID:
      for (auto& c : controls_) {
        if (c->Def().Default) return MAKELRESULT(IDOK, DC_HASDEFID);
      }
      break;
    case WM_COMMAND:
      // Enter and Esc through the dialog manager, which finds only direct children: the
      // button with that result wherever it sits, or a plain cancel.
      if (lParam == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && modal_) {
        const TModalResult wanted =
            LOWORD(wParam) == IDOK ? TModalResult::mrOk : TModalResult::mrCancel;
        for (auto& c : controls_) {
          if (c->Def().ModalResult != wanted) continue;
          if (::IsWindowEnabled(c->Hwnd()) && ::IsWindowVisible(c->Hwnd())) ControlClick(*c);
          return 0;
        }
        if (wanted == TModalResult::mrCancel &&
            (!logic_ || logic_->FormCloseQuery(*this, TModalResult::mrCancel))) {
          modalResult_ = TModalResult::mrCancel;
        }
        return 0;
      }
      break;
    case WM_ERASEBKGND: {
      RECT rc;
      ::GetClientRect(Hwnd(), &rc);
      HBRUSH brush = ::CreateSolidBrush(ResolveColor(def_.Color));
      ::FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
      ::DeleteObject(brush);
      return 1;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (mis->CtlType != ODT_MENU || mis->itemData == 0) break;
      mis->itemWidth = 16;
      mis->itemHeight = 16;
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (dis->CtlType != ODT_MENU || dis->itemData == 0) break;
      const RECT& r = dis->rcItem;
      if (static_cast<TMenuImage>(dis->itemData) == TMenuImage::ClosedBook) {
        DrawClosedBook(dis->hDC, r.left + (r.right - r.left - 16) / 2,
                       r.top + (r.bottom - r.top - 16) / 2);
      }
      return TRUE;
    }
    case WM_ACTIVATE:
      // Like a dialog: the control that had the focus gets it back, or the first that takes
      // it; the window itself never holds it while a control could.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND f = ::GetFocus();
        if (f && ::IsChild(Hwnd(), f)) focus_ = f;
        return 0;
      }
      if (!focus_ || !::IsWindow(focus_) || !::IsWindowEnabled(focus_) ||
          !::IsWindowVisible(focus_)) {
        focus_ = nullptr;
        for (auto& c : controls_) {
          const LONG style = ::GetWindowLongW(c->Hwnd(), GWL_STYLE);
          if ((style & WS_TABSTOP) && ::IsWindowEnabled(c->Hwnd()) &&
              ::IsWindowVisible(c->Hwnd())) {
            focus_ = c->Hwnd();
            break;
          }
        }
      }
      if (!focus_) break;
      ::SetFocus(focus_);
      return 0;
    case WM_CLOSE:
      if (modal_) {
        if (!logic_ || logic_->FormCloseQuery(*this, TModalResult::mrCancel)) {
          modalResult_ = TModalResult::mrCancel;
        }
        return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (nm->code == TTN_GETDISPINFOW && nm->hwndFrom == tooltip_) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        static std::wstring text;  // must outlive this call
        text.clear();
        if (auto* c = dynamic_cast<Win32Control*>(ObjectOf(reinterpret_cast<HWND>(nm->idFrom)))) {
          text = Widen(HintOf(c->Def()));
        }
        info->lpszText = text.data();
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return Win32Window::Handle(msg, wParam, lParam);
}

// ---- IFormControls ----

std::string Win32Form::Text(const std::string& name) {
  return Narrow(WindowText(Need(name).Hwnd()));
}

void Win32Form::SetText(const std::string& name, const std::string& text) {
  Win32Control& c = Need(name);
  ::SetWindowTextW(c.Hwnd(), Widen(text).c_str());
  if (c.Def().Kind == TControlKind::Panel || c.Def().Kind == TControlKind::GroupBox) {
    ::InvalidateRect(c.Hwnd(), nullptr, FALSE);
  }
  if (c.Def().Kind == TControlKind::Label) Layout();
}

bool Win32Form::Checked(const std::string& name) {
  return ::SendMessageW(Need(name).Hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Form::SetChecked(const std::string& name, bool on) {
  Win32Control& c = Need(name);
  if (Checked(name) == on) return;
  ::SendMessageW(c.Hwnd(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  // As a click would: the form hears of it.
  if (logic_) logic_->ControlEvent(*this, {TControlEventKind::Click, name});
}

int Win32Form::ItemIndex(const std::string& name) {
  Win32Control& c = Need(name);
  if (IsTabs(c.Def().Kind)) return TabCtrl_GetCurSel(c.Hwnd());
  return static_cast<int>(::SendMessageW(c.Hwnd(), CB_GETCURSEL, 0, 0));
}

void Win32Form::SetItemIndex(const std::string& name, int index) {
  Win32Control& c = Need(name);
  if (IsTabs(c.Def().Kind)) {
    TabCtrl_SetCurSel(c.Hwnd(), index);
    if (c.Def().Kind == TControlKind::PageControl) ShowPage(c);
    return;
  }
  ::SendMessageW(c.Hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::vector<std::string> Win32Form::Items(const std::string& name) {
  Win32Control& c = Need(name);
  std::vector<std::string> out;
  if (c.strip) {
    for (int i = 0; i < c.strip->Count(); ++i) out.push_back(c.strip->Caption(i));
    return out;
  }
  const int n = static_cast<int>(::SendMessageW(c.Hwnd(), CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    const int len = static_cast<int>(::SendMessageW(c.Hwnd(), CB_GETLBTEXTLEN, i, 0));
    std::wstring text(static_cast<std::size_t>(std::max(0, len)) + 1, L'\0');
    ::SendMessageW(c.Hwnd(), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max(0, len)));
    out.push_back(Narrow(text));
  }
  return out;
}

void Win32Form::SetItems(const std::string& name, const std::vector<std::string>& items) {
  std::vector<TListItem> list;
  for (const auto& text : items) list.push_back({text});
  SetListItems(name, list);
}

std::vector<TListItem> Win32Form::ListItems(const std::string& name) { return Need(name).items; }

void Win32Form::SetListItems(const std::string& name, const std::vector<TListItem>& items) {
  Win32Control& c = Need(name);
  c.items = items;
  if (c.strip) {
    const int selected = c.strip->TabIndex();
    c.strip->BeginUpdate();
    c.strip->Clear();
    for (const auto& item : items) c.strip->Add(item.Text, WindowHandle());
    const int count = static_cast<int>(items.size());
    c.strip->SetTabIndex(selected >= 0 && selected < count ? selected : count > 0 ? 0 : -1);
    c.strip->EndUpdate();
    return;
  }
  ::SendMessageW(c.Hwnd(), WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(c.Hwnd(), CB_RESETCONTENT, 0, 0);
  for (const auto& item : items) {
    ::SendMessageW(c.Hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item.Text).c_str()));
  }
  ::SendMessageW(c.Hwnd(), WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(c.Hwnd(), nullptr, TRUE);
}

int Win32Form::Position(const std::string& name) {
  return static_cast<int>(::SendMessageW(Need(name).Hwnd(), UDM_GETPOS32, 0, 0));
}

void Win32Form::SetPosition(const std::string& name, int position) {
  Win32Control& c = Need(name);
  position = std::clamp(position, c.Def().Min, c.Def().Max);
  ::SendMessageW(c.Hwnd(), UDM_SETPOS32, 0, position);
}

bool Win32Form::Enabled(const std::string& name) { return ::IsWindowEnabled(Need(name).Hwnd()); }

void Win32Form::SetEnabled(const std::string& name, bool on) {
  ::EnableWindow(Need(name).Hwnd(), on ? TRUE : FALSE);
}

bool Win32Form::Visible(const std::string& name) {
  return (::GetWindowLongW(Need(name).Hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32Form::SetVisible(const std::string& name, bool on) {
  ::ShowWindow(Need(name).Hwnd(), on ? SW_SHOWNA : SW_HIDE);
}

TColor Win32Form::Color(const std::string& name) { return Need(name).Color(); }

void Win32Form::SetColor(const std::string& name, TColor color) {
  Win32Control& c = Need(name);
  const bool changed = c.Color() != color;
  c.SetColor(color);
  if (c.Def().Kind == TControlKind::RichEdit) {
    // The background behind the text; the window colour is the edit's automatic one.
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_BACKCOLOR;
    if (color == clWindow || color == clNone || color == clDefault) {
      cf.dwEffects = CFE_AUTOBACKCOLOR;
    } else {
      cf.crBackColor = ResolveColor(color);
    }
    ::SendMessageW(c.Hwnd(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    ::SendMessageW(c.Hwnd(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  }
  if (changed && c.Def().Kind == TControlKind::ColorPicker) ControlChange(c);
}

void Win32Form::SetFocus(const std::string& name) {
  focus_ = Need(name).Hwnd();
  // Before the form shows, the focus waits for its activation.
  if (::IsWindowVisible(Hwnd())) ::SetFocus(focus_);
}

TRect Win32Form::ScreenBoundsOf(const std::string& name) {
  RECT r;
  ::GetWindowRect(Need(name).Hwnd(), &r);
  return {r.left, r.top, r.right, r.bottom};
}

TRect Win32Form::BoundsOf(const std::string& name) {
  HWND h = Need(name).Hwnd();
  RECT r;
  ::GetWindowRect(h, &r);
  ::MapWindowPoints(nullptr, ::GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

Win32TabStrip& Win32Form::Strip(const std::string& name) {
  Win32Control& c = Need(name);
  if (!c.strip) throw std::out_of_range("form " + def_.Name + ": " + name + " is no tab strip");
  return *c.strip;
}

TFontDesc Win32Form::Font(const std::string& name) {
  Win32Control& c = Need(name);
  if (c.strip) return c.strip->Font();
  if (c.font.Get()) return c.fontDesc;
  TFontDesc d;
  d.Name = def_.FontName;
  d.Size = def_.FontSize;
  return d;
}

void Win32Form::SetFont(const std::string& name, const TFontDesc& font) {
  Win32Control& c = Need(name);
  if (c.Def().Kind == TControlKind::RichEdit) {
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                CFM_COLOR | CFM_CHARSET;
    const std::wstring face = Widen(font.Name);
    face.copy(cf.szFaceName, LF_FACESIZE - 1);
    cf.yHeight = font.Size * 20;  // twips
    cf.dwEffects = ((font.Style & fsBold) ? CFE_BOLD : 0) |
                   ((font.Style & fsItalic) ? CFE_ITALIC : 0) |
                   ((font.Style & fsUnderline) ? CFE_UNDERLINE : 0) |
                   ((font.Style & fsStrikeOut) ? CFE_STRIKEOUT : 0);
    if (font.Color == clDefault || font.Color == clNone) {
      cf.dwEffects |= CFE_AUTOCOLOR;
    } else {
      cf.crTextColor = ResolveColor(font.Color);
    }
    cf.bCharSet = font.Charset;
    ::SendMessageW(c.Hwnd(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    ::SendMessageW(c.Hwnd(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    c.fontDesc = font;
    return;
  }
  if (c.strip) {
    c.strip->SetFont(font);
    // A fixed tab width follows the new text height.
    if (c.strip->TabWidth() > 0) c.strip->SetTabWidth(c.strip->TabWidth());
    return;
  }
  c.fontDesc = font;
  c.font.Reset(CreateFontFor(font));
  ::SendMessageW(c.Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(c.font.Get()), TRUE);
  if (c.Def().Kind == TControlKind::Label) Layout();
}

bool Win32Form::MultiLine(const std::string& name) { return Strip(name).MultiLine(); }

void Win32Form::SetMultiLine(const std::string& name, bool on) { Strip(name).SetMultiLine(on); }

int Win32Form::TabWidth(const std::string& name) { return Strip(name).TabWidth(); }

void Win32Form::SetTabWidth(const std::string& name, int width) { Strip(name).SetTabWidth(width); }

// ---- Modal forms ----

TModalResult Win32ModalForms::ShowModal(const TFormDef& def, IFormLogic& logic) {
  Win32Form form;
  HWND owner = shown_.empty() ? owner_ : shown_.back();
  if (!form.Create(def, owner, L"RiloTabDialog",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                   WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT)) {
    return TModalResult::mrCancel;
  }
  form.SetLogic(&logic);
  logic.FormCreate(form);
  logic.FormShow(form);
  shown_.push_back(form.Hwnd());
  struct Pop {
    std::vector<HWND>& shown;
    ~Pop() { shown.pop_back(); }
  } pop{shown_};
  return form.ShowModal();
}

}  // namespace rilo
