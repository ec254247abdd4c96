/*
 * Compares UTF-8 strings without regard to case. Each string is converted to UTF-16 and every code
 * unit is passed through Fold, then the folded strings are compared code unit by code unit, so
 * characters Fold leaves alone compare by their value.
 */
#include "platform/memory/MemoryText.h"

#include <string>

#include "common/TextEncoding.h"

namespace rilo {
namespace {

char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c + 32;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;  // full-width Latin
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  // Ѐ–Џ (0x400–0x40F) sit 80 below their small forms, so 0x401 becomes 0x451.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::u16string Folded(std::string_view s) {
  std::u16string u = Utf8ToUtf16(s);
  for (auto& c : u) c = Fold(c);
  return u;
}

}  // namespace

int PortableTextCompare::CompareIgnoreCase(std::string_view a, std::string_view b) const {
  const std::u16string fa = Folded(a), fb = Folded(b);
  // Only the sign of compare is kept, so callers get -1, 0 or 1.
  return fa.compare(fb) < 0 ? -1 : (fa == fb ? 0 : 1);
}

bool PortableTextCompare::StartsWithIgnoreCase(std::string_view text,
                                               std::string_view prefix) const {
  const std::u16string ft = Folded(text), fp = Folded(prefix);
  return ft.size() >= fp.size() && ft.compare(0, fp.size(), fp) == 0;
}

}  // namespace rilo
