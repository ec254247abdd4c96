// Text services whose answer depends on the system: the ANSI code page and the
// locale-aware case-insensitive comparison.
#pragma once

#include <string>
#include <string_view>

namespace rilo {

// The system's ANSI code page (CP_ACP on Windows; CP932 in native tests).
class IAnsiCodec {
 public:
  virtual ~IAnsiCodec() = default;
  // Bytes in the code page to UTF-8. Bytes that do not decode become U+FFFD; never fails.
  virtual std::string ToUtf8(std::string_view ansi) const = 0;
  // UTF-8 to the code page. Characters the code page lacks become '?'; never fails.
  virtual std::string FromUtf8(std::string_view utf8) const = 0;
};

// Case-insensitive comparison under the user's locale (CompareStringW with NORM_IGNORECASE on
// Windows). Arguments and results are UTF-8.
class ITextCompare {
 public:
  virtual ~ITextCompare() = default;
  // <0, 0, >0 like strcmp, ignoring case.
  virtual int CompareIgnoreCase(std::string_view a, std::string_view b) const = 0;
  bool EqualIgnoreCase(std::string_view a, std::string_view b) const {
    return CompareIgnoreCase(a, b) == 0;
  }
  // True when text begins with prefix, ignoring case.
  virtual bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) const = 0;
};

}  // namespace rilo
