// 24 x 24 pictures beside a push button's caption, drawn in code: a check mark for OK, a cross
// for Cancel, a letter "A" over a colour bar for the font button.
#pragma once

#include <windows.h>

#include "ui/FormDef.h"

namespace rilo {

inline constexpr int kButtonGlyphSize = 24;

// Whether the glyph is one of these button pictures.
bool IsButtonGlyph(TGlyph glyph);
// Draws the picture with its top-left corner at x, y; what it does not cover stays as it was.
void DrawButtonGlyph(HDC dc, TGlyph glyph, int x, int y);
// An owner-drawn push button with its picture left of its caption, the two centred together,
// as buttons with a glyph are: its face pressed or not, its caption's underlined letter, a
// dark frame round the default button and the focus rectangle.
void DrawPictureButton(const DRAWITEMSTRUCT& item, TGlyph glyph, HFONT font, bool isDefault);

}  // namespace rilo
