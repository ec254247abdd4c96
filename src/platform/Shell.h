#pragma once

#include <cstdint>
#include <string>

namespace rilo {

class IShell {
 public:
  virtual ~IShell() = default;
  // ShellExecuteW "open" of file with parameters; returns the raw result (success when > 32).
  virtual std::uintptr_t Execute(const std::string& file, const std::string& parameters) = 0;
};

}  // namespace rilo
