// The version resource read straight from a Windows executable's bytes, where version.dll is not
// at hand. It answers as version.dll does for PE images (32- and 64-bit): the resource of type
// RT_VERSION and id 1, in the neutral language, else US English, else the first one listed;
// the same buffer size and layout; the same lookup of block names. Older 16-bit (NE) files are
// taken as having no version resource. Any input is safe: every offset and size is checked
// against the bytes actually there.
#pragma once

#include "settings/VersionResource.h"

namespace rilo {

class IFileSystem;

class PeVersionResource : public IVersionResource {
 public:
  explicit PeVersionResource(IFileSystem& files) : files_(files) {}

  std::uint32_t GetSize(const std::string& path) override;
  bool GetInfo(const std::string& path, std::string& data) override;
  std::optional<std::string> QueryBinary(const std::string& data,
                                         const std::string& subBlock) const override;
  std::optional<std::string> QueryText(const std::string& data,
                                       const std::string& subBlock) const override;

 private:
  IFileSystem& files_;
};

}  // namespace rilo
