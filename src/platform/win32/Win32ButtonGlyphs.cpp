/*
 * Draws the button pictures with GDI. Two helpers draw the shapes: one strokes a polyline with a
 * round geometric pen, the other fills a rectangle. DrawButtonGlyph builds each picture from these
 * at an offset. DrawPictureButton paints an owner-drawn push button face, then centres the glyph
 * and caption together as one block and adds the focus rectangle. Each pen, brush and font
 * selected here is restored or deleted before the function returns.
 */
#include "platform/win32/Win32ButtonGlyphs.h"

#include <algorithm>
#include <string>

namespace rilo {
namespace {

// A thick line through the points, with round ends and joins.
void Stroke(HDC dc, const POINT* pts, int n, int width, COLORREF colour) {
  LOGBRUSH lb{BS_SOLID, colour, 0};
  HPEN pen = ::ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                            static_cast<DWORD>(width), &lb, 0, nullptr);
  // If the pen cannot be created, the line is skipped rather than drawn with whatever pen the DC
  // already holds.
  if (!pen) return;
  // The previous pen goes back in before the new pen is deleted, since a GDI object must not be
  // deleted while selected.
  HGDIOBJ old = ::SelectObject(dc, pen);
  ::Polyline(dc, pts, n);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

void Fill(HDC dc, int l, int t, int r, int b, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  // FillRect covers up to, but not including, r and b.
  const RECT rc{l, t, r, b};
  ::FillRect(dc, &rc, brush);
  ::DeleteObject(brush);
}

}  // namespace

bool IsButtonGlyph(TGlyph glyph) {
  return glyph == TGlyph::Ok || glyph == TGlyph::Cancel || glyph == TGlyph::Font;
}

// Glyphs for which IsButtonGlyph is false fall to default and draw nothing.
void DrawButtonGlyph(HDC dc, TGlyph glyph, int x, int y) {
  switch (glyph) {
    case TGlyph::Ok: {
      // A green check mark: a short stroke down, a long one up to the right.
      const POINT mark[] = {{x + 5, y + 12}, {x + 10, y + 17}, {x + 19, y + 6}};
      Stroke(dc, mark, 3, 4, RGB(0, 120, 0));
      break;
    }
    case TGlyph::Cancel: {
      // A red cross.
      const POINT a[] = {{x + 6, y + 6}, {x + 17, y + 17}};
      const POINT b[] = {{x + 17, y + 6}, {x + 6, y + 17}};
      Stroke(dc, a, 2, 4, RGB(200, 0, 0));
      Stroke(dc, b, 2, 4, RGB(200, 0, 0));
      break;
    }
    case TGlyph::Font: {
      // A navy "A" standing on a red bar, as font colour buttons show.
      const POINT legs[] = {{x + 5, y + 17}, {x + 11, y + 3}, {x + 12, y + 3}, {x + 18, y + 17}};
      const POINT bar[] = {{x + 8, y + 12}, {x + 15, y + 12}};
      Stroke(dc, legs, 4, 3, RGB(0, 0, 128));
      Stroke(dc, bar, 2, 2, RGB(0, 0, 128));
      // The bar fills rows 19 to 21 below the letter, inside the 24-pixel square.
      Fill(dc, x + 3, y + 19, x + 21, y + 22, RGB(220, 0, 0));
      break;
    }
    default:
      break;
  }
}

void DrawPictureButton(const DRAWITEMSTRUCT& item, TGlyph glyph, HFONT font, bool isDefault) {
  HDC dc = item.hDC;
  RECT rc = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  // The default or focused button gets a one-pixel black frame, and everything after it is drawn
  // one pixel further in.
  if (isDefault || focused) {
    ::FrameRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::InflateRect(&rc, -1, -1);
  }
  ::DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  // The buffer has room for the terminator and is then cut to the count actually copied, so a
  // caption shortened meanwhile stays correct.
  const int length = ::GetWindowTextLengthW(item.hwndItem);
  std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
  caption.resize(
      static_cast<std::size_t>(::GetWindowTextW(item.hwndItem, caption.data(), length + 1)));
  HGDIOBJ old = ::SelectObject(dc, font);
  RECT text{0, 0, 0, 0};
  ::DrawTextW(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
  constexpr int kGap = 4;
  const int shift = pushed ? 1 : 0;
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // The glyph, gap and caption are centred as one block. With w 100 and a 40-pixel caption,
  // (100-24-4-40)/2 gives x = left+16. A caption too wide for that still gets a 2-pixel margin,
  // and pressing shifts everything by 1.
  const int x = rc.left +
                std::max(2, (w - kButtonGlyphSize - kGap - static_cast<int>(text.right)) / 2) +
                shift;
  DrawButtonGlyph(dc, glyph, x, rc.top + (h - kButtonGlyphSize) / 2 + shift);
  // The caption starts after the glyph and gap and stops 2 pixels short of the right edge. With
  // ODS_NOACCEL, "&" still marks the letter but its underline is hidden.
  RECT place{x + kButtonGlyphSize + kGap, rc.top + shift, rc.right - 2, rc.bottom + shift};
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  ::DrawTextW(dc, caption.c_str(), -1, &place,
              DT_SINGLELINE | DT_VCENTER | ((item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0));
  ::SelectObject(dc, old);
  // The focus rectangle sits 3 pixels inside rc, which may already be inset by the default frame.
  if (focused) {
    RECT f = rc;
    ::InflateRect(&f, -3, -3);
    ::DrawFocusRect(dc, &f);
  }
}

}  // namespace rilo
