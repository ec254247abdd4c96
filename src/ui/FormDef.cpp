/*
 * Implements the factories that build TControlDef rows, the container-kind check, and the lookup
 * and run logic of TActionList and TFormDef. Each factory sets only name, kind and caption through
 * Make; OkButton and CancelButton also set the modal result and the Enter or Esc role. The lookups
 * are linear scans by exact name that return the first match, or nullptr.
 */
#include "ui/FormDef.h"

namespace rilo {
namespace {

// Every other field keeps the TControlDef default, so a row changes only what its setters touch.
TControlDef Make(std::string name, TControlKind kind, std::string caption = {}) {
  TControlDef c;
  c.Name = std::move(name);
  c.Kind = kind;
  c.Caption = std::move(caption);
  return c;
}

}  // namespace

TControlDef Panel(std::string name) { return Make(std::move(name), TControlKind::Panel); }
TControlDef SpeedButton(std::string name) {
  return Make(std::move(name), TControlKind::SpeedButton);
}
TControlDef TabControl(std::string name) { return Make(std::move(name), TControlKind::TabControl); }
TControlDef Label(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::Label, std::move(caption));
}
TControlDef CheckBox(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::CheckBox, std::move(caption));
}
TControlDef Edit(std::string name) { return Make(std::move(name), TControlKind::Edit); }
TControlDef UpDown(std::string name) { return Make(std::move(name), TControlKind::UpDown); }
TControlDef ComboBox(std::string name) { return Make(std::move(name), TControlKind::ComboBox); }
TControlDef DropDownList(std::string name) {
  return Make(std::move(name), TControlKind::DropDownList);
}
TControlDef ColorComboBox(std::string name) {
  return Make(std::move(name), TControlKind::ColorComboBox);
}
TControlDef GroupBox(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::GroupBox, std::move(caption));
}
TControlDef PageControl(std::string name) {
  return Make(std::move(name), TControlKind::PageControl);
}
TControlDef TabSheet(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::TabSheet, std::move(caption));
}
TControlDef Memo(std::string name) { return Make(std::move(name), TControlKind::Memo); }
TControlDef RichEdit(std::string name) { return Make(std::move(name), TControlKind::RichEdit); }
TControlDef OkButton(std::string name, std::string caption) {
  TControlDef c = Make(std::move(name), TControlKind::Button, std::move(caption));
  c.ModalResult = TModalResult::mrOk;
  c.Default = true;
  return c;
}
TControlDef CancelButton(std::string name, std::string caption) {
  TControlDef c = Make(std::move(name), TControlKind::Button, std::move(caption));
  c.ModalResult = TModalResult::mrCancel;
  c.Cancel = true;
  return c;
}
TControlDef Button(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::Button, std::move(caption));
}
TControlDef Splitter(std::string name) { return Make(std::move(name), TControlKind::Splitter); }
TControlDef ImageList(std::string name) { return Make(std::move(name), TControlKind::ImageList); }
TControlDef ColorButton(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::ColorButton, std::move(caption));
}
TControlDef ColorPicker(std::string name) {
  return Make(std::move(name), TControlKind::ColorPicker);
}

// TabControl is absent: it is not counted as holding controls here.
bool IsContainer(TControlKind kind) {
  return kind == TControlKind::Panel || kind == TControlKind::GroupBox ||
         kind == TControlKind::PageControl || kind == TControlKind::TabSheet;
}

TAction* TActionList::Find(const std::string& name) {
  for (auto& a : actions_) {
    if (a.Name == name) return &a;
  }
  return nullptr;
}

TAction* TActionList::FindShortCut(std::uint16_t shortCut) {
  // Zero means no shortcut, so it never matches an action that has none.
  if (shortCut == 0) return nullptr;
  for (auto& a : actions_) {
    // The first action with this shortcut decides: its update handler runs, and if that leaves it
    // disabled the result is nullptr, even when a later action shares the shortcut.
    if (a.ShortCut != shortCut) continue;
    Update(a);
    return a.Enabled ? &a : nullptr;
  }
  return nullptr;
}

void TActionList::Execute(TAction& action) {
  // A disabled action neither toggles nor runs; Update is not called here, so Enabled is whatever
  // was last set.
  if (!action.Enabled) return;
  // Toggling first means the handler already sees the new Checked value.
  if (action.AutoCheck) action.Checked = !action.Checked;
  if (action.OnExecute) action.OnExecute(action);
}

void TActionList::Update(TAction& action) {
  if (action.OnUpdate) action.OnUpdate(action);
}

// Returns a pointer into Controls, which adding controls can invalidate; duplicate names resolve
// to the first.
const TControlDef* TFormDef::Find(const std::string& name) const {
  for (const auto& c : Controls) {
    if (c.Name == name) return &c;
  }
  return nullptr;
}

// Same linear first-match rule for menus; an unknown name gives nullptr.
const TMenuDef* TFormDef::FindMenu(const std::string& name) const {
  for (const auto& m : Menus) {
    if (m.Name == name) return &m;
  }
  return nullptr;
}

}  // namespace rilo
