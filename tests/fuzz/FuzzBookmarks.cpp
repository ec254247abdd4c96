// libFuzzer target for the bookmark reader and menu: any file content reads without a crash,
// every node of the tree has an entry to open, and the menu, opened all the way, shows every
// node exactly once, nests no deeper than its bound and no menu holds more than its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "launch/BookmarkMenu.h"
#include "launch/BookmarkReader.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryText.h"
#include "support/Cp932Codec.h"

namespace {

// owner: the node whose submenu items is (its copy comes first), -1 for the top level and for
// a level's continuation; depth: submenus of nodes above items.
void Walk(std::vector<rilo::TMenuItem>& items, int owner, std::size_t depth,
          std::vector<int>& seen) {
  std::size_t nodes = 0;
  for (std::size_t k = 0; k < items.size(); ++k) {
    rilo::TMenuItem& m = items[k];
    if (owner >= 0 && k < 2) {
      // The node itself, then a separator.
      if (k == 0 && (m.Tag != owner || m.HasSubmenu())) std::abort();
      if (k == 1 && !m.Separator) std::abort();
      continue;
    }
    if (m.Tag == -1) {
      if (k + 1 != items.size() || !m.HasSubmenu()) std::abort();
      Walk(rilo::ExpandSubmenu(m), -1, depth, seen);
      continue;
    }
    if (m.Tag < 0 || static_cast<std::size_t>(m.Tag) >= seen.size()) std::abort();
    ++seen[static_cast<std::size_t>(m.Tag)];
    ++nodes;
    if (m.HasSubmenu()) {
      if (depth + 1 >= rilo::kMaxBookmarkMenuDepth) std::abort();
      Walk(rilo::ExpandSubmenu(m), m.Tag, depth + 1, seen);
    }
  }
  if (nodes > rilo::kBookmarkMenuCap) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const rilo::test::Cp932Codec ansi;
  static const rilo::PortableTextCompare compare;
  rilo::MemoryFileSystem files;
  files.Put("RiloQuend.rbm", std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> tree, paths;
  rilo::LoadBookmarkFile(files, ansi, compare, "RiloQuend.rbm", tree, paths);
  if (paths.size() < tree.size()) std::abort();

  std::vector<rilo::TMenuItem> menu = rilo::BuildBookmarkMenu(tree, paths);
  std::vector<int> seen(tree.size());
  Walk(menu, -1, 0, seen);
  for (int n : seen) {
    if (n != 1) std::abort();
  }
  return 0;
}
