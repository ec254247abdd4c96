/*
 * Turns the [Keyboard] settings into tab hot keys and holds them while an editor is in front. Each
 * text is split on "+" into trimmed lower-case parts, and each part is named as a modifier or a
 * key. A combination is kept only with Ctrl, Alt or Win. TabKeyBindings turns the settings into
 * bindings; TTabKeys registers them on Follow(true), records in held_ those the system accepted,
 * and unregisters exactly those on Follow(false).
 */
#include "app/TabKeys.h"

#include <cctype>
#include <utility>

#include "settings/IniFile.h"

namespace rilo {
namespace {

constexpr char kKeyboard[] = "Keyboard";
constexpr char kNextTab[] = "NextTab";
constexpr char kPrevTab[] = "PrevTab";
constexpr char kJumpModifier[] = "JumpModifier";
constexpr char kReopenTab[] = "ReopenTab";

// Goes through unsigned char, so bytes above 127 never reach tolower as negative values.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips only spaces and tabs from both ends: "  Ctrl " gives "Ctrl".
std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return std::string(s);
}

// Expects a name that is already lower-cased; "control" is accepted as well as "ctrl".
std::optional<std::uint8_t> ModifierOf(const std::string& name) {
  if (name == "ctrl" || name == "control") return hkCtrl;
  if (name == "shift") return hkShift;
  if (name == "alt") return hkAlt;
  if (name == "win") return hkWin;
  return std::nullopt;
}

// Without Ctrl, Alt or Win a key is the editor's typing (Shift only makes capitals).
bool HasCommandModifier(std::uint8_t modifiers) {
  return (modifiers & (hkCtrl | hkAlt | hkWin)) != 0;
}

// A single letter gives its upper-case character code ("q" gives 'Q') and a digit gives its own
// character code; otherwise the function-key form is tried, then the named table.
std::optional<std::uint8_t> KeyOf(const std::string& name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c);
  }
  // Any 2- or 3-character name starting with 'f' is settled here: a non-digit after the 'f'
  // rejects it, so it never reaches the named table.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
      n = n * 10 + (name[i] - '0');
    }
    // For example, "f5" gives n = 5 and 0x70 + 4; "f0" and "f25" give nothing.
    if (n >= 1 && n <= 24) return static_cast<std::uint8_t>(0x70 + n - 1);  // VK_F1..VK_F24
    return std::nullopt;
  }
  static const std::pair<const char*, std::uint8_t> named[] = {
      {"tab", 0x09},   {"space", 0x20}, {"pageup", 0x21}, {"pagedown", 0x22},
      {"end", 0x23},   {"home", 0x24},  {"left", 0x25},   {"up", 0x26},
      {"right", 0x27}, {"down", 0x28},  {"insert", 0x2D}, {"delete", 0x2E},
  };
  for (const auto& [n, vk] : named) {
    if (name == n) return vk;
  }
  return std::nullopt;
}

// Splits "a+b+c" into trimmed, lower-case parts; an empty part makes the whole invalid.
std::optional<std::vector<std::string>> Parts(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    // Once no '+' is left, plus is npos, so plus - start exceeds the rest and substr runs to the
    // end. A trailing or doubled '+' therefore gives an empty part: "ctrl+" fails.
    const std::size_t plus = text.find('+', start);
    std::string part = Lower(Trim(text.substr(start, plus - start)));
    if (part.empty()) return std::nullopt;
    parts.push_back(std::move(part));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  return parts;
}

}  // namespace

std::optional<THotKey> ParseHotKey(std::string_view text) {
  const auto parts = Parts(text);
  if (!parts) return std::nullopt;
  THotKey k;
  bool haveKey = false;
  for (const auto& p : *parts) {
    // A repeated modifier just ORs in again, but a second key falls through to the else branch:
    // "ctrl+a+b" fails at "b".
    if (auto m = ModifierOf(p)) {
      k.Modifiers |= *m;
    } else if (auto key = KeyOf(p); key && !haveKey) {
      k.Key = *key;
      haveKey = true;
    } else {
      return std::nullopt;
    }
  }
  // "shift+tab" has a key but only Shift, so it gives nothing.
  if (!haveKey || !HasCommandModifier(k.Modifiers)) return std::nullopt;
  return k;
}

std::optional<std::uint8_t> ParseModifiers(std::string_view text) {
  const auto parts = Parts(text);
  if (!parts) return std::nullopt;
  std::uint8_t m = 0;
  for (const auto& p : *parts) {
    const auto bit = ModifierOf(p);
    if (!bit) return std::nullopt;
    m |= *bit;
  }
  if (!HasCommandModifier(m)) return std::nullopt;
  return m;
}

// Each field falls back to the matching field of defaults when its key is missing from the file.
TTabKeySettings ReadTabKeySettings(const TIniFile& ini, const TTabKeySettings& defaults) {
  TTabKeySettings s;
  s.NextTab = ini.ReadString(kKeyboard, kNextTab, defaults.NextTab);
  s.PrevTab = ini.ReadString(kKeyboard, kPrevTab, defaults.PrevTab);
  s.JumpModifier = ini.ReadString(kKeyboard, kJumpModifier, defaults.JumpModifier);
  s.ReopenTab = ini.ReadString(kKeyboard, kReopenTab, defaults.ReopenTab);
  return s;
}

void WriteTabKeySettings(TIniFile& ini, const TTabKeySettings& s) {
  // The section has no dialog: what the file holds is the user's, also when edited while the bar
  // runs, so only a missing key is written.
  auto absent = [&](const char* key, const std::string& value) {
    if (!ini.ValueExists(kKeyboard, key)) ini.WriteString(kKeyboard, key, value);
  };
  absent(kNextTab, s.NextTab);
  absent(kPrevTab, s.PrevTab);
  absent(kJumpModifier, s.JumpModifier);
  absent(kReopenTab, s.ReopenTab);
}

// A text that does not parse just leaves its binding out. A valid jump modifier adds nine
// bindings, ids kJumpKeyId1 onward, on the digit characters '1' to '9'.
std::vector<TTabKeyBinding> TabKeyBindings(const TTabKeySettings& s) {
  std::vector<TTabKeyBinding> out;
  if (auto k = ParseHotKey(s.NextTab)) out.push_back({kNextTabKeyId, *k});
  if (auto k = ParseHotKey(s.PrevTab)) out.push_back({kPrevTabKeyId, *k});
  if (auto k = ParseHotKey(s.ReopenTab)) out.push_back({kReopenTabKeyId, *k});
  if (auto m = ParseModifiers(s.JumpModifier)) {
    for (int n = 1; n <= 9; ++n) {
      out.push_back({kJumpKeyId1 + n - 1, THotKey{*m, static_cast<std::uint8_t>('0' + n)}});
    }
  }
  return out;
}

// With count 3 and current 2, next gives 0 and previous gives 1. Jump ids below kJumpKeyId9 map to
// index id - kJumpKeyId1, so jump 5 among 3 tabs gives -1.
int TabForHotKey(int id, int count, int current) {
  if (count <= 0) return -1;
  if (id == kNextTabKeyId || id == kPrevTabKeyId) {
    // From no selection, next starts at the first tab and previous at the last.
    if (current < 0 || current >= count) return id == kNextTabKeyId ? 0 : count - 1;
    return id == kNextTabKeyId ? (current + 1) % count : (current + count - 1) % count;
  }
  if (id >= kJumpKeyId1 && id < kJumpKeyId9) {
    const int index = id - kJumpKeyId1;
    return index < count ? index : -1;
  }
  if (id == kJumpKeyId9) return count - 1;
  return -1;
}

// Follow(false) runs first so that held_ still names the old bindings when they are unregistered.
// Follow(wasActive) then takes the new ones only if they were active before.
void TTabKeys::SetBindings(std::vector<TTabKeyBinding> bindings) {
  if (bindings == bindings_) return;
  const bool wasActive = active_;
  Follow(false);
  bindings_ = std::move(bindings);
  Follow(wasActive);
}

// The early return keeps a repeated true from registering twice. Only ids whose Register succeeded
// enter held_, so a release never touches a combination this object did not take.
void TTabKeys::Follow(bool editorInFront) {
  if (editorInFront == active_) return;
  active_ = editorInFront;
  if (active_) {
    for (const auto& b : bindings_) {
      if (hotKeys_.Register(b.Id, b.Key.Modifiers, b.Key.Key)) held_.push_back(b.Id);
    }
  } else {
    for (int id : held_) hotKeys_.Unregister(id);
    held_.clear();
  }
}

}  // namespace rilo
