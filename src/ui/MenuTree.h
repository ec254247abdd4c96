// A menu built at run time: a tree of entries that a back end shows at a screen point and
// that gives back the entry the user chose.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rilo {

// Pictures a menu entry can carry; the back end draws them.
enum class TMenuImage { None, ClosedBook };

struct TMenuItem {
  std::string Caption;  // shown verbatim; "&" marks the accelerator
  int Tag = 0;
  TMenuImage Image = TMenuImage::None;
  bool Enabled = true;
  bool Checked = false;
  bool Separator = false;
  std::vector<TMenuItem> Items;  // not empty: the entry opens a submenu
  // Set: the entry opens a submenu whose entries this makes only when it opens, so that a large
  // tree costs only what the user looks at. Back ends call it through ExpandSubmenu.
  std::function<std::vector<TMenuItem>()> Lazy;

  bool HasSubmenu() const { return !Items.empty() || Lazy; }

  static TMenuItem Line() {
    TMenuItem m;
    m.Separator = true;
    return m;
  }
};

// Makes a lazy submenu's entries, once; gives the submenu's entries. Entries elsewhere in the
// tree stay where they are.
inline std::vector<TMenuItem>& ExpandSubmenu(TMenuItem& item) {
  if (item.Lazy) {
    auto make = std::move(item.Lazy);
    item.Lazy = nullptr;
    item.Items = make();
  }
  return item.Items;
}

}  // namespace rilo
