/*
 * Simulates a form built from a TFormDef. It keeps one Control per definition, each pointing back
 * at its definition in def_. User actions (Click, Type, Choose, popup choices, splitter drags)
 * pass through the same setters a program would use. Raise forwards events to the IFormLogic when
 * there is one. The setters raise Change or Click only where the matching real control would, and
 * only on an actual change. MemoryModalForms runs a form through FormCreate and FormShow, then
 * lets a test script decide the modal result.
 */
#include "platform/memory/MemoryForm.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace rilo {

MemoryForm::MemoryForm(const TFormDef& form, IFormLogic* logic) : def_(form), logic_(logic) {
  for (const auto& c : def_.Controls) {
    Control& s = controls_[c.Name];
    s.Def = &c;
    s.Text = c.Caption;
    s.Checked = c.Checked;
    for (const auto& text : c.Items) s.Items.push_back({text});
    s.Position = c.Position;
    s.Enabled = c.Enabled;
    s.Visible = c.Visible;
    // The control's own colour wins. Failing that, a Panel takes the form's colour and anything
    // else takes clBtnFace.
    s.Color = c.Color ? *c.Color : c.Kind == TControlKind::Panel ? def_.Color : clBtnFace;
    s.Font.Name = def_.FontName;
    s.Font.Size = def_.FontSize;
    s.MultiLine = c.MultiLine;
    if (c.Kind == TControlKind::PageControl || c.Kind == TControlKind::TabControl) {
      s.ItemIndex = 0;
    }
  }
  // This second pass runs once every control exists, so an UpDown finds its buddy edit. For
  // example, with Min 1, Max 10 and Position 0, the position becomes 1 and the buddy shows "1".
  for (const auto& c : def_.Controls) {
    if (c.Kind == TControlKind::UpDown) SetPosition(c.Name, c.Position);
  }
  Resize(def_.ClientWidth, def_.ClientHeight);
}

MemoryForm::Control& MemoryForm::At(const std::string& name) {
  auto it = controls_.find(name);
  if (it == controls_.end()) {
    throw std::out_of_range("form " + def_.Name + " has no control " + name);
  }
  return it->second;
}

void MemoryForm::Resize(int clientWidth, int clientHeight) {
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  for (const auto& [name, rect] : LayoutForm(def_, clientWidth, clientHeight)) {
    controls_[name].Bounds = rect;
  }
}

void MemoryForm::Raise(TControlEventKind kind, const std::string& name) {
  if (logic_) logic_->ControlEvent(*this, {kind, name});
}

void MemoryForm::Click(const std::string& name) {
  Control& c = At(name);
  if (!c.Enabled || !c.Visible) return;
  // A check box toggles before the Click event, so the logic sees the new state. The modal result
  // is kept only if FormCloseQuery agrees, or if there is no logic.
  if (c.Def->Kind == TControlKind::CheckBox) c.Checked = !c.Checked;
  Raise(TControlEventKind::Click, name);
  if (c.Def->ModalResult != TModalResult::mrNone &&
      (!logic_ || logic_->FormCloseQuery(*this, c.Def->ModalResult))) {
    result_ = c.Def->ModalResult;
  }
}

void MemoryForm::DblClickForm() { Raise(TControlEventKind::DblClick, ""); }

void MemoryForm::ChooseFromPopup(const std::string& control, const std::string& item) {
  const TMenuDef* menu = def_.FindMenu(At(control).Def->PopupMenu);
  if (!menu) throw std::out_of_range(control + " has no popup menu");
  for (const auto& entry : menu->Items) {
    if (entry.Action != item) continue;
    // The event names the chosen item, with the control as its third field.
    if (logic_) logic_->ControlEvent(*this, {TControlEventKind::Click, item, control});
    return;
  }
  throw std::out_of_range(menu->Name + " has no entry " + item);
}

void MemoryForm::Type(const std::string& name, const std::string& text) {
  Control& c = At(name);
  if (!c.Enabled) return;
  SetText(name, text);
}

void MemoryForm::Choose(const std::string& name, int index) {
  Control& c = At(name);
  if (!c.Enabled) return;
  // Change is raised even when the index stays the same or falls out of range.
  SetItemIndex(name, index);
  Raise(TControlEventKind::Change, name);
}

void MemoryForm::DragSplitter(const std::string& name, int delta) {
  At(name);
  if (MoveSplitter(def_, name, delta, LayoutForm(def_, clientWidth_, clientHeight_))) {
    // The controls point into def_, which keeps its elements in place.
    Resize(clientWidth_, clientHeight_);
  }
}

void MemoryForm::SetText(const std::string& name, const std::string& text) {
  Control& c = At(name);
  if (c.Text == text) return;
  c.Text = text;
  switch (c.Def->Kind) {
    case TControlKind::Edit:
    case TControlKind::Memo:
    case TControlKind::RichEdit:
    case TControlKind::ComboBox:
      Raise(TControlEventKind::Change, name);
      break;
    default:
      break;
  }
}

void MemoryForm::SetChecked(const std::string& name, bool on) {
  Control& c = At(name);
  if (c.Checked == on) return;
  c.Checked = on;
  Raise(TControlEventKind::Click, name);
}

void MemoryForm::SetItemIndex(const std::string& name, int index) {
  Control& c = At(name);
  const TControlKind k = c.Def->Kind;
  int count = static_cast<int>(c.Items.size());
  // A page control's range is its TabSheet children, not its Items.
  if (k == TControlKind::PageControl) {
    count = 0;
    for (const auto& other : def_.Controls) {
      if (other.Parent == name && other.Kind == TControlKind::TabSheet) ++count;
    }
  }
  // An index out of range becomes -1. For example, with 3 combo items, index 5 gives -1 and the
  // text is cleared.
  c.ItemIndex = index >= 0 && index < count ? index : -1;
  if ((k == TControlKind::ComboBox || k == TControlKind::DropDownList ||
       k == TControlKind::ColorComboBox) &&
      c.ItemIndex >= 0) {
    c.Text = c.Items[static_cast<std::size_t>(c.ItemIndex)].Text;
  }
  // As CB_SETCURSEL with -1: no entry, and an editable combo's text goes with it.
  if (c.ItemIndex < 0 && (k == TControlKind::ComboBox || k == TControlKind::DropDownList ||
                          k == TControlKind::ColorComboBox)) {
    c.Text.clear();
  }
}

std::vector<std::string> MemoryForm::Items(const std::string& name) {
  std::vector<std::string> out;
  for (const auto& item : At(name).Items) out.push_back(item.Text);
  return out;
}

void MemoryForm::SetItems(const std::string& name, const std::vector<std::string>& items) {
  std::vector<TListItem> list;
  for (const auto& text : items) list.push_back({text});
  SetListItems(name, list);
}

void MemoryForm::SetListItems(const std::string& name, const std::vector<TListItem>& items) {
  Control& c = At(name);
  c.Items = items;
  const int count = static_cast<int>(items.size());
  if (c.Def->Kind == TControlKind::TabControl) {
    // A tab strip keeps its tab while it exists, else shows the first.
    if (c.ItemIndex < 0 || c.ItemIndex >= count) c.ItemIndex = count > 0 ? 0 : -1;
  } else {
    // Other kinds lose their selection; a combo's text is left as it was here.
    c.ItemIndex = -1;
  }
}

int MemoryForm::Position(const std::string& name) {
  Control& c = At(name);
  // As UDS_SETBUDDYINT does: the buddy's text when it is a number in range, else the last
  // position.
  if (!c.Def->Associate.empty() && Has(c.Def->Associate)) {
    const std::string& text = At(c.Def->Associate).Text;
    std::size_t used = 0;
    try {
      // Both failures of std::stoi derive from logic_error. Text such as "12abc" parses only 2
      // characters, so the last position is kept.
      const int value = std::stoi(text, &used);
      if (used == text.size() && value >= c.Def->Min && value <= c.Def->Max) c.Position = value;
    } catch (const std::logic_error&) {
    }
  }
  return c.Position;
}

void MemoryForm::SetPosition(const std::string& name, int position) {
  Control& c = At(name);
  // For example, with Min 0 and Max 100, setting 150 stores 100. The buddy then gets "100",
  // raising Change only if its text differs.
  c.Position = std::clamp(position, c.Def->Min, c.Def->Max);
  // The buddy edit shows the number, as UDS_SETBUDDYINT does, and tells of its change.
  if (!c.Def->Associate.empty() && Has(c.Def->Associate)) {
    SetText(c.Def->Associate, std::to_string(c.Position));
  }
}

void MemoryForm::SetColor(const std::string& name, TColor color) {
  Control& c = At(name);
  const bool changed = c.Color != color;
  c.Color = color;
  if (changed && c.Def->Kind == TControlKind::ColorPicker) {
    Raise(TControlEventKind::Change, name);
  }
}

TRect MemoryForm::ScreenBoundsOf(const std::string& name) {
  TRect r = At(name).Bounds;
  // Adds each ancestor's Left and Top in turn, walking Parent until a control has none. For
  // example, (5,5,25,15) inside a panel at (100,40) becomes (105,45,125,55).
  for (std::string p = At(name).Def->Parent; !p.empty(); p = At(p).Def->Parent) {
    const TRect& outer = At(p).Bounds;
    r = {r.Left + outer.Left, r.Top + outer.Top, r.Right + outer.Left, r.Bottom + outer.Top};
  }
  return r;
}

void MemoryForm::SetFocus(const std::string& name) {
  // Called only to throw for an unknown name.
  At(name);
  focused_ = name;
}

TModalResult MemoryModalForms::ShowModal(const TFormDef& def, IFormLogic& logic) {
  shown.push_back(def.Name);
  MemoryForm form(def, &logic);
  logic.FormCreate(form);
  logic.FormShow(form);
  ++open;
  TModalResult r = script ? script(form) : TModalResult::mrCancel;
  // A script answer of mrNone falls back to the result a Click set.
  if (r == TModalResult::mrNone) r = form.Result();
  // Each level of nesting counts itself in open. With cancelled 1 and no other form open, open
  // becomes 1, the result is mrCancel whatever the script said, and cancelled drops to 0.
  if (r == TModalResult::mrNone || cancelled >= open) r = TModalResult::mrCancel;
  if (cancelled >= open) --cancelled;
  --open;
  return r;
}

}  // namespace rilo
