// A menu built at run time: a tree of entries that a back end shows at a screen point and
// that gives back the entry the user chose.
#pragma once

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

  static TMenuItem Line() {
    TMenuItem m;
    m.Separator = true;
    return m;
  }
};

}  // namespace rilo
