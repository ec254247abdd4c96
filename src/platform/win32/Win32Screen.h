// The screen's typefaces (EnumFontFamiliesExW on the screen's device context) and the system's
// colours (GetSysColor).
#pragma once

#include "platform/Screen.h"

namespace rilo {

class Win32FontList : public IFontList {
 public:
  std::vector<TFontFace> ScreenFonts() override;
};

class Win32SystemColors : public ISystemColors {
 public:
  TColor ToRgb(TColor color) override;
};

}  // namespace rilo
