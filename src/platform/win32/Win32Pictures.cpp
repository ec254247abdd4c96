#include "platform/win32/Win32Pictures.h"

#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Widgets.h"

namespace rilo {
namespace {

RECT ToRect(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

void DrawBooks(HDC dc, int x, int y) {
  // Three standing books, the middle one taller.
  const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 130, 60), RGB(40, 70, 190)};
  const RECT books[] = {{x + 2, y + 4, x + 6, y + 15},
                        {x + 6, y + 1, x + 10, y + 15},
                        {x + 10, y + 3, x + 14, y + 15}};
  const GdiPen pen = SolidPen(1, RGB(30, 30, 30));
  GdiSelection outline(dc, pen.Get());
  for (int i = 0; i < 3; ++i) {
    {
      const GdiBrush brush = SolidBrush(colours[i]);
      GdiSelection fill(dc, brush.Get());
      ::Rectangle(dc, books[i].left, books[i].top, books[i].right, books[i].bottom);
    }
    // A band across each spine.
    ::MoveToEx(dc, books[i].left + 1, books[i].top + 3, nullptr);
    ::LineTo(dc, books[i].right - 1, books[i].top + 3);
  }
}

void DrawTools(HDC dc, int x, int y) {
  // A wrench from top-left to bottom-right and a hammer across it.
  const GdiPen steel = SolidPen(3, RGB(110, 110, 120));
  const GdiPen jaw = SolidPen(2, RGB(110, 110, 120));
  const GdiPen wood = SolidPen(2, RGB(150, 95, 40));
  const GdiBrush head = SolidBrush(RGB(60, 60, 70));
  GdiSelection pen(dc, steel.Get());
  ::MoveToEx(dc, x + 4, y + 4, nullptr);
  ::LineTo(dc, x + 13, y + 13);
  pen.Select(jaw.Get());
  {
    GdiSelection hollow(dc, ::GetStockObject(NULL_BRUSH));
    ::Arc(dc, x + 1, y + 1, x + 8, y + 8, x + 7, y + 2, x + 2, y + 7);
  }
  pen.Select(wood.Get());
  ::MoveToEx(dc, x + 13, y + 4, nullptr);
  ::LineTo(dc, x + 4, y + 13);
  const POINT pts[] = {{x + 10, y + 1}, {x + 15, y + 6}, {x + 13, y + 8}, {x + 8, y + 3}};
  GdiSelection fill(dc, head.Get());
  pen.Select(::GetStockObject(NULL_PEN));
  ::Polygon(dc, pts, 4);
}

}  // namespace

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
  const GdiBitmap bmp(::CreateCompatibleBitmap(dc, 16, 16));
  MemoryDc memory(dc);
  const HDC mem = memory.Get();
  if (!mem || !bmp) return;
  memory.Select(bmp.Get());
  FillSolid(mem, {0, 0, 16, 16}, kKey);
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
}

void DrawClosedBook(HDC dc, int x, int y) {
  // A closed blue book standing up: the pages' edge below the cover, a darker spine on the
  // left, a light title label on the cover.
  auto fill = [dc](int l, int t, int r, int b, COLORREF c) { FillSolid(dc, {l, t, r, b}, c); };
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
      const GdiPen back = SolidPen(2, RGB(128, 128, 128));
      const GdiPen front = SolidPen(2, RGB(0, 0, 160));
      GdiSelection pen(dc, back.Get());
      ::MoveToEx(dc, x, y + 1, nullptr), ::LineTo(dc, x + 7, y + 1);
      ::MoveToEx(dc, x + 3, y + 1, nullptr), ::LineTo(dc, x + 3, y + 9);
      pen.Select(front.Get());
      ::MoveToEx(dc, x + 4, y + 4, nullptr), ::LineTo(dc, x + 12, y + 4);
      ::MoveToEx(dc, x + 8, y + 4, nullptr), ::LineTo(dc, x + 8, y + 12);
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

void FillSwatch(HDC dc, const TSwatchPaint& p) {
  const RECT swatch = ToRect(p.Swatch);
  FillSolid(dc, swatch, ResolveColor(p.Fill));
  if (!p.Crossed) return;
  const GdiPen pen = SolidPen(1, static_cast<COLORREF>(kCrossColor));
  GdiSelection line(dc, pen.Get());
  ::MoveToEx(dc, p.LineFrom.X, p.LineFrom.Y, nullptr);
  ::LineTo(dc, p.LineTo.X, p.LineTo.Y);
}

}  // namespace rilo
