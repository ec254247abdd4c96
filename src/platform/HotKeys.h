// System-wide hot keys of the main window: while one is registered the system hands its key
// combination to us, whichever program is in front.
#pragma once

#include <cstdint>

namespace rilo {

class IHotKeys {
 public:
  virtual ~IHotKeys() = default;
  // False when the combination cannot be had (another program holds it).
  virtual bool Register(int id, std::uint8_t modifiers, std::uint8_t virtualKey) = 0;
  virtual void Unregister(int id) = 0;
};

}  // namespace rilo
