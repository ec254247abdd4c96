/*
 * Builds TControlSpec rows through one factory per kind, tells container kinds apart, and provides
 * TActionList's lookup, shortcut dispatch and execution, plus TFormSpec's control and menu
 * lookups. The factories share Make, which fills name, kind and caption; OkButton and CancelButton
 * add a modal result and the Default or Cancel flag. Every lookup scans its vector in order and
 * returns the first exact name match, or nullptr.
 */
#include "ui/FormSpec.h"

namespace rilo {
namespace {

// Only these three fields are set; the rest keep the TControlSpec defaults.
TControlSpec Make(std::string name, TControlKind kind, std::string caption = {}) {
  TControlSpec c;
  c.Name = std::move(name);
  c.Kind = kind;
  c.Caption = std::move(caption);
  return c;
}

}  // namespace

TControlSpec Panel(std::string name) { return Make(std::move(name), TControlKind::Panel); }
TControlSpec SpeedButton(std::string name) {
  return Make(std::move(name), TControlKind::SpeedButton);
}
TControlSpec TabControl(std::string name) {
  return Make(std::move(name), TControlKind::TabControl);
}
TControlSpec Label(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::Label, std::move(caption));
}
TControlSpec CheckBox(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::CheckBox, std::move(caption));
}
TControlSpec Edit(std::string name) { return Make(std::move(name), TControlKind::Edit); }
TControlSpec UpDown(std::string name) { return Make(std::move(name), TControlKind::UpDown); }
TControlSpec ComboBox(std::string name) { return Make(std::move(name), TControlKind::ComboBox); }
TControlSpec DropDownList(std::string name) {
  return Make(std::move(name), TControlKind::DropDownList);
}
TControlSpec ColorComboBox(std::string name) {
  return Make(std::move(name), TControlKind::ColorComboBox);
}
TControlSpec GroupBox(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::GroupBox, std::move(caption));
}
TControlSpec PageControl(std::string name) {
  return Make(std::move(name), TControlKind::PageControl);
}
TControlSpec TabSheet(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::TabSheet, std::move(caption));
}
TControlSpec Memo(std::string name) { return Make(std::move(name), TControlKind::Memo); }
TControlSpec RichEdit(std::string name) { return Make(std::move(name), TControlKind::RichEdit); }
// mrOk goes with Default set; CancelButton below pairs mrCancel with Cancel.
TControlSpec OkButton(std::string name, std::string caption) {
  TControlSpec c = Make(std::move(name), TControlKind::Button, std::move(caption));
  c.ModalResult = TModalResult::mrOk;
  c.Default = true;
  return c;
}
TControlSpec CancelButton(std::string name, std::string caption) {
  TControlSpec c = Make(std::move(name), TControlKind::Button, std::move(caption));
  c.ModalResult = TModalResult::mrCancel;
  c.Cancel = true;
  return c;
}
TControlSpec Button(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::Button, std::move(caption));
}
TControlSpec Splitter(std::string name) { return Make(std::move(name), TControlKind::Splitter); }
TControlSpec ImageList(std::string name) { return Make(std::move(name), TControlKind::ImageList); }
TControlSpec ColorButton(std::string name, std::string caption) {
  return Make(std::move(name), TControlKind::ColorButton, std::move(caption));
}
TControlSpec ColorPicker(std::string name) {
  return Make(std::move(name), TControlKind::ColorPicker);
}

// True for Panel, GroupBox, PageControl and TabSheet only; a TabControl does not count.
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
  // A zero shortcut is no shortcut and finds nothing.
  if (shortCut == 0) return nullptr;
  for (auto& a : actions_) {
    // Only the first action carrying this shortcut is examined: after its update handler runs, a
    // disabled result gives nullptr without trying later actions.
    if (a.ShortCut != shortCut) continue;
    Update(a);
    return a.Enabled ? &a : nullptr;
  }
  return nullptr;
}

void TActionList::Execute(TAction& action) {
  // Does nothing for a disabled action, and does not refresh Enabled by running Update first.
  if (!action.Enabled) return;
  // An auto-check action flips before its handler, which therefore reads the new state.
  if (action.AutoCheck) action.Checked = !action.Checked;
  if (action.OnExecute) action.OnExecute(action);
}

void TActionList::Update(TAction& action) {
  // Without an update handler, the action's state stays as it is.
  if (action.OnUpdate) action.OnUpdate(action);
}

// The returned pointer points into Controls and can dangle once that vector grows; with duplicate
// names, the first wins.
const TControlSpec* TFormSpec::Find(const std::string& name) const {
  for (const auto& c : Controls) {
    if (c.Name == name) return &c;
  }
  return nullptr;
}

const TMenuSpec* TFormSpec::FindMenu(const std::string& name) const {
  for (const auto& m : Menus) {
    if (m.Name == name) return &m;
  }
  return nullptr;
}

}  // namespace rilo
