/*
 * Fills a TFileInfo's seven version strings from the version resource of the file it names, read
 * through the IVersionResource it was built with. SetFileName rereads only when the path changes.
 * ReadVersionInfo fetches the whole resource block, takes the first language and code-page pair
 * from its translation table, and queries each string under that pair's string table.
 */
#include "settings/VersionInfo.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/VersionResource.h"

namespace rilo {
namespace {

// Stored for each string the chosen table lacks; a file with no usable resource leaves the strings
// empty instead.
constexpr char kUnknown[] = "UnKnown";

}  // namespace

void TFileInfo::SetFileName(const std::string& path) {
  if (path == FFileName) return;
  FFileName = path;
  ReadVersionInfo();
}

void TFileInfo::ReadVersionInfo() {
  // An empty name returns before the clear below, so the previous strings stay.
  if (FFileName.empty()) return;
  const struct {
    const char* key;
    std::string* field;
  } keys[] = {
      {"ProductVersion", &FProductVersion},   {"ProductName", &FProductName},
      {"CompanyName", &FCompanyName},         {"OriginalFilename", &FOriginalFilename},
      {"FileDescription", &FFileDescription}, {"FileVersion", &FFileVersion},
      {"InternalName", &FInternalName},
  };
  for (const auto& k : keys) k.field->clear();

  const std::uint32_t size = FResource.GetSize(FFileName);
  if (size == 0) return;
  std::string data(size, '\0');
  if (!FResource.GetInfo(FFileName, data)) return;
  const std::optional<std::string> translation =
      FResource.QueryBinary(data, "\\VarFileInfo\\Translation");
  // A table too short for one entry counts as no table.
  if (!translation || translation->size() < 4) return;

  const auto byte = [&](int i) {
    return static_cast<unsigned>(static_cast<unsigned char>((*translation)[i]));
  };
  const unsigned language = byte(0) | byte(1) << 8;
  const unsigned codePage = byte(2) | byte(3) << 8;
  char table[32];
  std::snprintf(table, sizeof table, "\\StringFileInfo\\%4.4x%4.4x\\", language, codePage);
  for (const auto& k : keys) {
    const std::optional<std::string> value = FResource.QueryText(data, table + std::string(k.key));
    *k.field = value ? *value : kUnknown;
  }
}

std::string VersionText(const TFileInfo& info) {
  return "Version " + info.ProductVersion() + "\r\n(" + info.FileVersion() + ")";
}

}  // namespace rilo
