// The ANSI code page of a Japanese Windows (CP932), through iconv, for native tests.
#pragma once

#include "platform/TextPorts.h"

namespace rilo::test {

class Cp932Codec : public IAnsiCodec {
 public:
  std::string ToUtf8(std::string_view ansi) const override;
  std::string FromUtf8(std::string_view utf8) const override;
};

}  // namespace rilo::test
