// Popup menus: a form's declared menus of actions and menus built at run time as trees of
// entries, each shown at a screen point for an owner window, and the pictures their entries
// carry (drawn by the owner window when the menu paints).
#pragma once

#include <windows.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include "common/Types.h"
#include "ui/FormDef.h"
#include "ui/MenuTree.h"

namespace rilo {

// A popup menu and its submenus, destroyed with the holder.
class OwnedPopupMenu {
 public:
  OwnedPopupMenu() : menu_(::CreatePopupMenu()) {}
  ~OwnedPopupMenu() {
    if (menu_) ::DestroyMenu(menu_);
  }
  OwnedPopupMenu(const OwnedPopupMenu&) = delete;
  OwnedPopupMenu& operator=(const OwnedPopupMenu&) = delete;
  HMENU Get() const { return menu_; }

 private:
  HMENU menu_;
};

// Shows a menu at a screen point for owner and returns the chosen entry's id, 0 for none. The
// owner comes to the front first: else the menu stays open when the user clicks elsewhere.
UINT TrackPopup(HWND owner, HMENU menu, TPoint screen);

// What the user chose from a declared menu: the entry, its action when the list has one, and
// the entry of the action's submenu when it has one.
struct TActionMenuChoice {
  const TMenuItemDef* entry = nullptr;
  TAction* action = nullptr;
  const TMenuItem* item = nullptr;
};

// Shows a declared menu of actions, each entry captioned, checked and enabled as its action
// is after its update handler ran; an enabled action with Items opens them as a submenu, and
// an invisible one is left out. An
// entry whose action the list lacks is shown only when keepUnknown (someone else handles it).
// Nothing has run when this returns.
TActionMenuChoice ShowActionMenu(HWND owner, const TMenuDef& menu, TActionList* actions,
                                 bool keepUnknown, TPoint screen);

// One showing of a menu tree, pictures drawn by the owner. A submenu stays an empty popup menu
// until it is about to open: a tree of any size costs only the menus the user opens, in time
// and in USER objects.
class Win32MenuTree {
 public:
  // Works on its own copy of root; lazy submenus are made into that copy.
  explicit Win32MenuTree(const TMenuItem& root);
  // A copy of the chosen entry. Meanwhile the owner passes its WM_INITMENUPOPUP on.
  std::optional<TMenuItem> Track(HWND owner, TPoint screen);
  // Fills one of its submenus the first time it opens; false for any other menu.
  bool OnInitMenuPopup(HMENU menu);

 private:
  void Fill(HMENU menu, TMenuItem& parent);

  TMenuItem root_;
  OwnedPopupMenu menu_;
  std::unordered_map<HMENU, TMenuItem*> unfilled_;
  std::vector<const TMenuItem*> commands_;  // by command id - 1
};

// The owner window's share of a menu's pictures: WM_MEASUREITEM and WM_DRAWITEM of a menu
// entry with a picture. True when msg was one of them (the window returns TRUE).
bool MenuPictureMessage(UINT msg, LPARAM lParam);

}  // namespace rilo
