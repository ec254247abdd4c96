// libFuzzer target for the portable version reader: any file reads without a crash or a read
// out of bounds, both as a whole image and, to reach the block lookup directly, as the version
// information itself.
//
// The seeds in corpus/PeVersion are made by this target from tests/unit/PeImageBuilder.h:
//   fuzz_PeVersion --write-seeds tests/fuzz/corpus/PeVersion
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/memory/MemoryFileSystem.h"
#include "settings/PeVersionResource.h"
#include "settings/VersionInfo.h"
#include "support/Cp932Codec.h"
#include "unit/PeImageBuilder.h"

namespace {

void WriteSeeds(const std::string& folder) {
  using namespace rilo::test;
  const Strings strings = {{u"FileVersion", u"1.4.1.0"},
                           {u"ProductVersion", u"1.4"},
                           {u"ProductName", u"リロタブ(仮)"},
                           {u"OriginalFilename", u"RiloTab.exe"}};
  const struct {
    const char* name;
    std::string bytes;
  } seeds[] = {
      {"pe-one-table.exe",
       PeImage(VersionResource({StringTable(u"041103A4", strings)}, {{0x0411, 932}}))},
      {"pe-two-tables.exe",
       PeImage(VersionResource({StringTable(u"040904B0", {{u"ProductVersion", u"en"}}),
                                StringTable(u"041103A4", {{u"ProductVersion", u"ja"}})},
                               {{0x0409, 1200}, {0x0411, 932}}),
               0x0409)},
      {"pe-no-resources.exe", PeImage("")},
      {"ne-one-table.exe",
       NeImage(AnsiVersionResource("041103A4", {{"ProductVersion", "1.2"}}, 0x0411, 932))},
      {"version-data.bin", VersionResource({StringTable(u"041103a4", strings)}, {{0x0411, 932}})},
      {"version-long-names.bin", LongNamesVersionData()},
  };
  for (const auto& s : seeds) {
    std::ofstream(folder + "/" + s.name, std::ios::binary) << s.bytes;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i + 1 < *argc; ++i) {
    if (std::string((*argv)[i]) == "--write-seeds") {
      WriteSeeds((*argv)[i + 1]);
      std::exit(0);
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const rilo::test::Cp932Codec ansi;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  rilo::MemoryFileSystem files;
  files.Put("a.exe", bytes);
  rilo::PeVersionResource resource(files, ansi);

  rilo::TFileInfo info(resource);
  info.SetFileName("a.exe");

  resource.QueryBinary(bytes, "\\VarFileInfo\\Translation");
  resource.QueryText(bytes, "\\StringFileInfo\\041103a4\\ProductVersion");
  resource.QueryText(bytes, "");
  return 0;
}
