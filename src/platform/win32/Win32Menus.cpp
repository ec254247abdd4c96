#include "platform/win32/Win32Menus.h"

#include <string>

#include "platform/win32/Win32Pictures.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Window.h"

namespace rilo {

UINT TrackPopup(HWND owner, HMENU menu, TPoint screen) {
  ::SetForegroundWindow(owner);
  return ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.X, screen.Y, 0, owner,
                          nullptr);
}

TActionMenuChoice ShowActionMenu(HWND owner, const TMenuDef& def, TActionList* actions,
                                 bool keepUnknown, TPoint screen) {
  OwnedPopupMenu menu;
  std::vector<TActionMenuChoice> commands;
  // A separator goes in only between entries that are shown.
  bool separator = false, shown = false;
  for (const auto& item : def.Items) {
    if (item.Action.empty()) {
      separator = shown;
      continue;
    }
    TAction* a = actions ? actions->Find(item.Action) : nullptr;
    if (!a && !keepUnknown) continue;
    if (a) Win32Window::Guard([&] { TActionList::Update(*a); });
    if (a && !a->Visible) continue;
    if (separator) ::AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
    separator = false;
    shown = true;
    const std::wstring caption = Widen(item.Caption.empty() && a ? a->Caption : item.Caption);
    UINT flags = MF_STRING;
    if (a && a->Checked) flags |= MF_CHECKED;
    if (a && !a->Enabled) flags |= MF_GRAYED;
    if (a && a->Enabled && !a->Items.empty()) {
      // Destroyed with the menu it belongs to; its ids follow the entries'.
      const HMENU sub = ::CreatePopupMenu();
      for (const TMenuItem& entry : a->Items) {
        commands.push_back({&item, a, &entry});
        ::AppendMenuW(sub, MF_STRING | (entry.Enabled ? 0 : MF_GRAYED), commands.size(),
                      Widen(entry.Caption).c_str());
      }
      ::AppendMenuW(menu.Get(), flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), caption.c_str());
      continue;
    }
    ::AppendMenuW(menu.Get(), flags, commands.size() + 1, caption.c_str());
    commands.push_back({&item, a});
  }
  const UINT chosen = TrackPopup(owner, menu.Get(), screen);
  return chosen > 0 && chosen <= commands.size() ? commands[chosen - 1] : TActionMenuChoice{};
}

namespace {

// Command ids travel in 16 bits (WM_COMMAND's LOWORD); entries past them stay grey.
constexpr std::size_t kLastCommandId = 0xFFFF;

}  // namespace

Win32MenuTree::Win32MenuTree(const TMenuItem& root) : root_(root) { Fill(menu_.Get(), root_); }

bool Win32MenuTree::OnInitMenuPopup(HMENU menu) {
  const auto it = unfilled_.find(menu);
  if (it == unfilled_.end()) return false;
  TMenuItem& parent = *it->second;
  unfilled_.erase(it);
  Fill(menu, parent);
  return true;
}

void Win32MenuTree::Fill(HMENU menu, TMenuItem& parent) {
  // Pointers to parent's entries stay good: once made, a submenu's entries never move.
  for (TMenuItem& item : ExpandSubmenu(parent)) {
    if (item.Separator) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::wstring text = Widen(item.Caption);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_STRING | MIIM_STATE | MIIM_ID;
    mi.dwTypeData = text.data();
    mi.fState = (item.Enabled ? 0 : MFS_GRAYED) | (item.Checked ? MFS_CHECKED : 0);
    if (item.HasSubmenu()) {
      // Empty until it opens; destroyed with the menu it belongs to.
      mi.fMask |= MIIM_SUBMENU;
      mi.hSubMenu = ::CreatePopupMenu();
      unfilled_[mi.hSubMenu] = &item;
    } else if (commands_.size() < kLastCommandId) {
      commands_.push_back(&item);
      mi.wID = static_cast<UINT>(commands_.size());
    } else {
      mi.fState |= MFS_GRAYED;
    }
    if (item.Image != TMenuImage::None) {
      // Drawn by the menu's owner window when the menu paints (WM_MEASUREITEM and
      // WM_DRAWITEM): a bitmap would be inverted when highlighted (Wine) or taken as
      // transparent for its empty alpha channel (Windows).
      mi.fMask |= MIIM_BITMAP | MIIM_DATA;
      mi.hbmpItem = HBMMENU_CALLBACK;
      mi.dwItemData = static_cast<ULONG_PTR>(item.Image);
    }
    ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &mi);
  }
}

std::optional<TMenuItem> Win32MenuTree::Track(HWND owner, TPoint screen) {
  const UINT chosen = TrackPopup(owner, menu_.Get(), screen);
  if (chosen == 0 || chosen > commands_.size()) return std::nullopt;
  return *commands_[chosen - 1];
}

bool MenuPictureMessage(UINT msg, LPARAM lParam) {
  if (msg == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (mis->CtlType != ODT_MENU || mis->itemData == 0) return false;
    mis->itemWidth = 16;
    mis->itemHeight = 16;
    return true;
  }
  if (msg != WM_DRAWITEM) return false;
  const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (dis->CtlType != ODT_MENU || dis->itemData == 0) return false;
  const RECT& r = dis->rcItem;
  if (static_cast<TMenuImage>(dis->itemData) == TMenuImage::ClosedBook) {
    DrawClosedBook(dis->hDC, r.left + (r.right - r.left - 16) / 2,
                   r.top + (r.bottom - r.top - 16) / 2);
  }
  return true;
}

}  // namespace rilo
