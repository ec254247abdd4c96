// What the screen offers the dialogs: its typefaces and the current system colours.
#pragma once

#include <string>
#include <vector>

#include "common/Types.h"

namespace rilo {

enum class TFontType { TrueType, Device, Raster };

struct TFontFace {
  std::string Name;
  TFontType Type = TFontType::TrueType;
  friend bool operator==(const TFontFace& a, const TFontFace& b) {
    return a.Name == b.Name && a.Type == b.Type;
  }
};

class IFontList {
 public:
  virtual ~IFontList() = default;
  // Every typeface name the screen device reports, each once, in the order reported; names of
  // vertical-writing faces ("@...") included.
  virtual std::vector<TFontFace> ScreenFonts() = 0;
};

class ISystemColors {
 public:
  virtual ~ISystemColors() = default;
  // A colour value as a plain 0x00BBGGRR: a system colour becomes its current value; other
  // values come back as they are.
  virtual TColor ToRgb(TColor color) = 0;
};

}  // namespace rilo
