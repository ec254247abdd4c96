// Access to a file's version resource, shaped after the three calls of version.dll so that the
// reader follows them step by step on any back end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rilo {

class IVersionResource {
 public:
  virtual ~IVersionResource() = default;

  // Bytes needed to hold the file's version information; 0 when it has none or cannot be read
  // (GetFileVersionInfoSizeW).
  virtual std::uint32_t GetSize(const std::string& path) = 0;

  // Reads the version information into data, which the caller has sized from GetSize
  // (GetFileVersionInfoW). False when it cannot be read.
  virtual bool GetInfo(const std::string& path, std::string& data) = 0;

  // Looks up a value in data by its backslash-separated path of block names, such as
  // "\VarFileInfo\Translation"; names match regardless of letter case (VerQueryValueW).
  // Binary values come back as the bytes the block declares, as far as data holds them;
  // text values as UTF-8, up to their terminating zero.
  virtual std::optional<std::string> QueryBinary(const std::string& data,
                                                 const std::string& subBlock) const = 0;
  virtual std::optional<std::string> QueryText(const std::string& data,
                                               const std::string& subBlock) const = 0;
};

}  // namespace rilo
