// Windows text services: the ANSI code page and CompareStringW.
#pragma once

#include <string>

#include "platform/TextPorts.h"

namespace rilo {

// UTF-8 to and from the UTF-16 wide strings that Win32 calls take.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// Converts through the system's active ANSI code page (CP_ACP).
class Win32AnsiCodec : public IAnsiCodec {
 public:
  std::string ToUtf8(std::string_view ansi) const override;
  std::string FromUtf8(std::string_view utf8) const override;
};

// Compares without case in the user's default locale.
class Win32TextCompare : public ITextCompare {
 public:
  int CompareIgnoreCase(std::string_view a, std::string_view b) const override;
  bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) const override;
};

}  // namespace rilo
