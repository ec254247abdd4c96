// Portable text services for builds and tests without Windows.
#pragma once

#include "platform/TextPorts.h"

namespace rilo {

// Case fold used where CompareStringW is not available: ASCII A–Z, full-width Ａ–Ｚ and the
// Latin-1, Greek and Cyrillic capitals are folded to lower case; everything else compares by
// code point. Enough for the names this program compares (tags, INI names, history lines).
class PortableTextCompare : public ITextCompare {
 public:
  int CompareIgnoreCase(std::string_view a, std::string_view b) const override;
  bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) const override;
};

}  // namespace rilo
