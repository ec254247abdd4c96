// Switching tabs from the keyboard while an editor window is in front: the key bindings, which
// tab a key selects, and system hot keys that are held only while an editor is in front so that
// no other program loses a key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HotKeys.h"
#include "settings/SettingsRules.h"

namespace rilo {

class TIniFile;

// The system's modifier bits (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN).
enum THotKeyModifier : std::uint8_t { hkAlt = 1, hkCtrl = 2, hkShift = 4, hkWin = 8 };

struct THotKey {
  std::uint8_t Modifiers = 0;
  std::uint8_t Key = 0;  // virtual-key code
  friend bool operator==(THotKey a, THotKey b) {
    return a.Modifiers == b.Modifiers && a.Key == b.Key;
  }
};

// "Ctrl+Shift+Tab", "alt+f5": modifiers and one key, in any letter case, any order of the
// modifiers. Nothing for an empty text, an unknown name, no key or two keys, and nothing without
// Ctrl, Alt or Win: a hot key of plain or shifted typing would take that key from the editor.
std::optional<THotKey> ParseHotKey(std::string_view text);
// "Alt", "Ctrl+Alt": one or more modifiers and no key, Ctrl, Alt or Win among them; nothing
// otherwise.
std::optional<std::uint8_t> ParseModifiers(std::string_view text);

// Section [Keyboard] of the settings file (TTabKeySettings). Missing keys keep the values in
// defaults; only missing keys are written.
TTabKeySettings ReadTabKeySettings(const TIniFile& ini, const TTabKeySettings& defaults);
void WriteTabKeySettings(TIniFile& ini, const TTabKeySettings& settings);

// Hot-key ids: next, previous, reopen a closed document, and jump modifier + 1..9.
inline constexpr int kNextTabKeyId = 1, kPrevTabKeyId = 2, kReopenTabKeyId = 3, kJumpKeyId1 = 11,
                     kJumpKeyId9 = 19;

struct TTabKeyBinding {
  int Id;
  THotKey Key;
  friend bool operator==(const TTabKeyBinding& a, const TTabKeyBinding& b) {
    return a.Id == b.Id && a.Key == b.Key;
  }
};
// Every binding the settings switch on; one that does not parse is off.
std::vector<TTabKeyBinding> TabKeyBindings(const TTabKeySettings& settings);

// The tab a hot key selects among count tabs with current selected: next and previous wrap,
// jump 1..8 select that tab when it exists, jump 9 the last. -1: nothing to do.
int TabForHotKey(int id, int count, int current);

// Holds the bindings as system hot keys exactly while an editor is in front.
class TTabKeys {
 public:
  explicit TTabKeys(IHotKeys& hotKeys) : hotKeys_(hotKeys) {}
  TTabKeys(const TTabKeys&) = delete;
  TTabKeys& operator=(const TTabKeys&) = delete;
  ~TTabKeys() { Follow(false); }

  // New bindings; those held now are released and the new ones taken if an editor is in front.
  // The same bindings again change nothing.
  void SetBindings(std::vector<TTabKeyBinding> bindings);
  // Registers every binding when an editor comes to the front (a combination another program
  // holds is skipped), releases them when anything else does; nothing when nothing changed.
  void Follow(bool editorInFront);
  bool Active() const { return active_; }

 private:
  IHotKeys& hotKeys_;
  std::vector<TTabKeyBinding> bindings_;
  std::vector<int> held_;
  bool active_ = false;
};

}  // namespace rilo
