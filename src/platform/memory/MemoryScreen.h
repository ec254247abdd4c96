// The screen's typefaces and system colours as plain data for tests.
#pragma once

#include <map>
#include <stdexcept>
#include <vector>

#include "platform/Screen.h"

namespace rilo {

class MemoryFontList : public IFontList {
 public:
  std::vector<TFontFace> ScreenFonts() override { return fonts; }
  std::vector<TFontFace> fonts;
};

// System colours with the values of a classic Windows scheme; tests may change them or make
// every request fail.
class MemorySystemColors : public ISystemColors {
 public:
  TColor ToRgb(TColor color) override {
    if (fail) throw std::runtime_error("no system colours");
    const auto u = static_cast<std::uint32_t>(color);
    if ((u & 0xFF000000u) != 0xFF000000u) return color;
    auto it = colors.find(static_cast<int>(u & 0xFF));
    return it == colors.end() ? 0 : it->second;
  }
  std::map<int, TColor> colors{{2, 0x6A240A},  {5, 0xFFFFFF},  {8, 0x000000},
                               {13, 0x6A240A}, {14, 0xFFFFFF}, {15, 0xC8D0D4}};
  bool fail = false;
};

}  // namespace rilo
