// libFuzzer target for the bookmark reader: any file content reads without a crash, and every
// node of the tree has an entry to open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "launch/BookmarkReader.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryText.h"
#include "support/Cp932Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const rilo::test::Cp932Codec ansi;
  static const rilo::PortableTextCompare compare;
  rilo::MemoryFileSystem files;
  files.Put("RiloQuend.rbm", std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> tree, paths;
  rilo::LoadBookmarkFile(files, ansi, compare, "RiloQuend.rbm", tree, paths);
  if (paths.size() < tree.size()) std::abort();
  return 0;
}
