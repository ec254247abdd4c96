// Pictures the program draws itself: the speed buttons' glyphs, the bookmark menu's book, the
// marks of a font's kind in font lists, and the colour buttons' swatches.
#pragma once

#include <windows.h>

#include "platform/FormHost.h"
#include "ui/ColorButton.h"
#include "ui/FormDef.h"

namespace rilo {

// A 16 x 16 glyph; a disabled one in greys of its own lightness, as a disabled button shows.
void DrawGlyph(HDC dc, TGlyph glyph, int x, int y, bool enabled);
// A 16 x 16 closed book.
void DrawClosedBook(HDC dc, int x, int y);
// 12 x 12 marks of a font's kind.
void DrawItemImage(HDC dc, TItemImage image, int x, int y);
// A colour button's swatch, crossed out for no colour.
void FillSwatch(HDC dc, const TSwatchPaint& p);

}  // namespace rilo
