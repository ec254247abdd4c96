// The version resource read straight from a Windows executable's bytes, where version.dll is not
// at hand. It answers as version.dll does: in PE images (32- and 64-bit) the resource of type
// RT_VERSION and id 1, in the neutral language, else US English, else the first one listed; in
// 16-bit NE images the one version resource, whose texts are in the ANSI code page; the same
// buffer size and layout; the same lookup of block names. Any input is safe: every offset and
// size is checked against the bytes actually there, and a value that would begin past the end of
// its own block is empty.
#pragma once

#include "platform/VersionResource.h"

namespace rilo {

class IAnsiCodec;
class IFileSystem;

class PeVersionResource : public IVersionResource {
 public:
  PeVersionResource(IFileSystem& files, const IAnsiCodec& ansi) : files_(files), ansi_(ansi) {}

  std::uint32_t GetSize(const std::string& path) override;
  bool GetInfo(const std::string& path, std::string& data) override;
  std::optional<std::string> QueryBinary(const std::string& data,
                                         const std::string& subBlock) const override;
  std::optional<std::string> QueryText(const std::string& data,
                                       const std::string& subBlock) const override;

 private:
  IFileSystem& files_;
  const IAnsiCodec& ansi_;
};

}  // namespace rilo
