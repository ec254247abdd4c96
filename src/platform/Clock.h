#pragma once

#include <cstdint>

namespace rilo {

class IClock {
 public:
  virtual ~IClock() = default;
  virtual std::uint32_t TickCount() = 0;  // milliseconds, wraps at 2^32
  virtual void Sleep(std::uint32_t ms) = 0;
};

}  // namespace rilo
