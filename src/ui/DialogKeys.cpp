/*
 * Derives a form's keyboard behaviour from its TFormDef alone. KeyboardOrder lists the controls
 * depth first, IsTabStop and Reachable decide where the focus may land, and FindMnemonic combines
 * these with the captions' accelerator letters. Live state (shown, enabled, selected page) comes
 * only through IFormControls, so each answer holds for the moment of the call.
 */
#include "ui/DialogKeys.h"

#include <cstddef>

namespace rilo {
namespace {

// One UTF-8 sequence at s[i]; i moves past it. Broken bytes come back as themselves.
char32_t Decode(const std::string& s, std::size_t& i) {
  // Lead bytes 0xC0 and up announce one to three continuation bytes, whose low six bits are
  // appended unchecked; C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, and a sequence cut short returns
  // the bits read so far.
  const auto b = static_cast<unsigned char>(s[i++]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
  for (; extra > 0 && i < s.size(); --extra) {
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  }
  return cp;
}

char32_t Fold(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

// Preorder walk: a parent comes first, then its whole subtree, then its next sibling, so a
// container's descendants follow it directly; image lists and their children are left out.
void Walk(const TFormDef& form, const std::string& parent, std::vector<std::string>& out) {
  for (const auto& c : form.Controls) {
    if (c.Parent != parent || c.Kind == TControlKind::ImageList) continue;
    out.push_back(c.Name);
    Walk(form, c.Name, out);
  }
}

bool Within(const TFormDef& form, const std::string& name, const std::string& ancestor) {
  for (const TControlDef* c = form.Find(name); c && !c->Parent.empty(); c = form.Find(c->Parent)) {
    if (c->Parent == ancestor) return true;
  }
  return false;
}

}  // namespace

char32_t MnemonicOf(const std::string& caption) {
  // Stops one short of the end, so a trailing & gives 0; "Save && &Quit" skips the pair and
  // returns Q, with case kept.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    std::size_t at = i + 1;
    return Decode(caption, at);
  }
  return 0;
}

bool IsTabStop(const TControlDef& c) {
  switch (c.Kind) {
    case TControlKind::CheckBox:
    case TControlKind::Edit:
    case TControlKind::Memo:
    case TControlKind::RichEdit:
    case TControlKind::ComboBox:
    case TControlKind::DropDownList:
    case TControlKind::ColorComboBox:
    case TControlKind::Button:
    case TControlKind::ColorButton:
    case TControlKind::ColorPicker:
      return true;
    case TControlKind::PageControl:
      // Its pages sit inside it, so Tab goes into the page shown; Ctrl+Tab turns the pages.
      return false;
    case TControlKind::TabControl:
      // A strip of flat buttons never takes the focus; a strip of tabs does.
      return !c.Buttons;
    default:
      return false;
  }
}

std::vector<std::string> KeyboardOrder(const TFormDef& form) {
  std::vector<std::string> out;
  Walk(form, "", out);
  return out;
}

bool Reachable(const TFormDef& form, IFormControls& controls, const std::string& name) {
  for (const TControlDef* c = form.Find(name); c; c = form.Find(c->Parent)) {
    if (!controls.Visible(c->Name) || !controls.Enabled(c->Name)) return false;
    if (c->Kind != TControlKind::TabSheet) continue;
    // A page's index counts the earlier TabSheet siblings in description order: with pages A then
    // B in P, B is index 1 and is reachable only while ItemIndex(P) is 1.
    int index = 0;
    for (const auto& other : form.Controls) {
      if (&other == c) break;
      if (other.Kind == TControlKind::TabSheet && other.Parent == c->Parent) ++index;
    }
    if (controls.ItemIndex(c->Parent) != index) return false;
  }
  return true;
}

std::optional<TMnemonicTarget> FindMnemonic(const TFormDef& form, IFormControls& controls,
                                            char32_t key, const std::string& focused) {
  const std::vector<std::string> order = KeyboardOrder(form);
  const std::size_t n = order.size();
  std::size_t start = 0;
  // The last entry equal to focused wins; an empty or unknown focused name starts the search at
  // the first control.
  for (std::size_t i = 0; i < n; ++i) {
    if (order[i] == focused) start = i + 1;
  }
  auto tabStop = [&](std::size_t i) {
    const TControlDef& c = *form.Find(order[i]);
    return IsTabStop(c) && Reachable(form, controls, c.Name);
  };
  // With Label "&Name", Edit1 and Button "&New" in that order and key n, the first call focuses
  // Edit1; with Edit1 focused, the search starts at the button, which is pressed.
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = (start + k) % n;
    const TControlDef& c = *form.Find(order[i]);
    if (key == 0 || Fold(MnemonicOf(c.Caption)) != Fold(key)) continue;
    if (!Reachable(form, controls, c.Name)) continue;
    switch (c.Kind) {
      case TControlKind::Label:
        if (!c.FocusControl.empty()) {
          // A named target is returned when it is reachable, whether or not it is a tab stop;
          // otherwise the label yields nothing and the search goes on.
          if (Reachable(form, controls, c.FocusControl)) return TMnemonicTarget{c.FocusControl};
          continue;
        }
        // The next tab stop, round the form as Tab goes.
        for (std::size_t d = 1; d < n; ++d) {
          if (tabStop((i + d) % n)) return TMnemonicTarget{order[(i + d) % n]};
        }
        continue;
      case TControlKind::GroupBox:
        // Relies on Walk's preorder: the group's descendants follow it directly, so the scan ends
        // at the first control outside it.
        for (std::size_t j = i + 1; j < n && Within(form, order[j], c.Name); ++j) {
          if (tabStop(j)) return TMnemonicTarget{order[j]};
        }
        continue;
      case TControlKind::Button:
      case TControlKind::SpeedButton:
      case TControlKind::ColorButton:
      case TControlKind::ColorPicker:
      case TControlKind::CheckBox:
        return TMnemonicTarget{c.Name, true};
      default:
        // Panels show their caption as plain text: "&" underlines nothing there.
        continue;
    }
  }
  return std::nullopt;
}

}  // namespace rilo
