// The version strings of a file, read from its version resource. The options dialog reads them
// through the one TFileInfo that its TSysInfo owns.
#pragma once

#include <string>

namespace rilo {

class IVersionResource;

class TFileInfo {
 public:
  explicit TFileInfo(IVersionResource& resource) : FResource(resource) {}

  // Reads the file's version strings when path differs (exactly) from FileName; the same path
  // again reads nothing.
  void SetFileName(const std::string& path);

  // Rereads the seven strings from FileName. Each is the resource's string, "UnKnown" when the
  // string table of the first translation lacks it, or empty when the file has no usable
  // version resource (none, unreadable, or without a translation table).
  void ReadVersionInfo();

  const std::string& FileName() const { return FFileName; }
  const std::string& ProductVersion() const { return FProductVersion; }
  const std::string& ProductName() const { return FProductName; }
  const std::string& CompanyName() const { return FCompanyName; }
  const std::string& OriginalFilename() const { return FOriginalFilename; }
  const std::string& FileDescription() const { return FFileDescription; }
  const std::string& FileVersion() const { return FFileVersion; }
  const std::string& InternalName() const { return FInternalName; }

 private:
  IVersionResource& FResource;
  std::string FFileName;
  std::string FProductVersion;
  std::string FProductName;
  std::string FCompanyName;
  std::string FOriginalFilename;
  std::string FFileDescription;
  std::string FFileVersion;
  std::string FInternalName;
};

class TSysInfo {
 public:
  explicit TSysInfo(IVersionResource& resource) : FFileInfo(resource) {}
  TFileInfo& FileInfo() { return FFileInfo; }
  const TFileInfo& FileInfo() const { return FFileInfo; }

 private:
  TFileInfo FFileInfo;
};

// The options dialog's version text: "Version " + product version, CR LF, "(" + file version + ")".
std::string VersionText(const TFileInfo& info);

}  // namespace rilo
