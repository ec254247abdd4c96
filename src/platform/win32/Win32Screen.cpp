/*
 * Lists the screen's font families, one entry per face name with its kind, and maps colours
 * through the system's colours. EnumFontFamiliesExW calls OnFamily once per family and character
 * set, and OnFamily gathers the faces into a Collected passed through the LPARAM.
 */
#include "platform/win32/Win32Screen.h"

#include <windows.h>

#include <set>

#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Widgets.h"

namespace rilo {
namespace {

// seen holds the face names already taken; faces keeps them in enumeration order.
struct Collected {
  std::vector<TFontFace> faces;
  std::set<std::wstring> seen;
};

int CALLBACK OnFamily(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM data) {
  auto& c = *reinterpret_cast<Collected*>(data);
  // A family comes once per character set it supports.
  if (!c.seen.insert(lf->lfFaceName).second) return 1;
  // A font with the TrueType bit counts as TrueType even if the device bit is also set; a font
  // with neither bit counts as raster.
  const TFontType kind = (type & TRUETYPE_FONTTYPE) ? TFontType::TrueType
                         : (type & DEVICE_FONTTYPE) ? TFontType::Device
                                                    : TFontType::Raster;
  c.faces.push_back({Narrow(lf->lfFaceName), kind});
  return 1;
}

}  // namespace

std::vector<TFontFace> Win32FontList::ScreenFonts() {
  Collected c;
  const WindowDc screen(nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;  // every family in every character set
  ::EnumFontFamiliesExW(screen.Get(), &lf, OnFamily, reinterpret_cast<LPARAM>(&c), 0);
  return c.faces;
}

TColor Win32SystemColors::ToRgb(TColor color) {
  const auto u = static_cast<std::uint32_t>(color);
  // Only values whose whole top byte is set go to ResolveColor; any other value comes back
  // unchanged.
  if ((u & 0xFF000000u) != 0xFF000000u) return color;
  return static_cast<TColor>(ResolveColor(color));
}

}  // namespace rilo
