// The version resource through version.dll.
#pragma once

#include "platform/VersionResource.h"

namespace rilo {

// Each method is one call into the system's version API. The class keeps no state of its own, so
// one object can serve every file and every query.
class Win32VersionResource : public IVersionResource {
 public:
  std::uint32_t GetSize(const std::string& path) override;
  bool GetInfo(const std::string& path, std::string& data) override;
  std::optional<std::string> QueryBinary(const std::string& data,
                                         const std::string& subBlock) const override;
  std::optional<std::string> QueryText(const std::string& data,
                                       const std::string& subBlock) const override;
};

}  // namespace rilo
