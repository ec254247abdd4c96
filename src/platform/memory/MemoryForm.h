// Forms as plain objects for tests: every control of a description with the state a dialog's
// logic reads and sets, laid out by the same function as on Windows, and a modal host whose
// "user" is a script the test gives.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/FormHost.h"
#include "ui/FormDef.h"
#include "ui/Layout.h"

namespace rilo {

class MemoryForm : public IFormControls {
 public:
  struct Control {
    const TControlDef* Def = nullptr;
    std::string Text;
    bool Checked = false;
    int ItemIndex = -1;
    std::vector<TListItem> Items;
    int Position = 0;
    bool Enabled = true;
    bool Visible = true;
    TColor Color = clBtnFace;
    TFontDesc Font;
    bool MultiLine = false;
    int TabWidth = 0;
    TRect Bounds;
  };

  // Builds every control of form and lays it out at its designed client size.
  explicit MemoryForm(const TFormDef& form, IFormLogic* logic = nullptr);
  const TFormDef& Def() const { return def_; }
  Control& At(const std::string& name);
  bool Has(const std::string& name) const { return controls_.count(name) != 0; }
  std::string Focused() const { return focused_; }
  // Lays the controls out again for a new client size.
  void Resize(int clientWidth, int clientHeight);

  // What a user does; each raises the events the real control raises.
  void Click(const std::string& name);
  void Type(const std::string& name, const std::string& text);
  void Choose(const std::string& name, int index);
  // Drags a splitter by delta pixels (right or down positive); the form is laid out again.
  void DragSplitter(const std::string& name, int delta);
  // A double click on the form's free area.
  void DblClickForm();
  // Chooses an entry (by its action name) of the menu the control opens on a right click.
  void ChooseFromPopup(const std::string& control, const std::string& item);

  // IFormControls
  std::string Text(const std::string& name) override { return At(name).Text; }
  void SetText(const std::string& name, const std::string& text) override;
  bool Checked(const std::string& name) override { return At(name).Checked; }
  void SetChecked(const std::string& name, bool on) override;
  int ItemIndex(const std::string& name) override { return At(name).ItemIndex; }
  void SetItemIndex(const std::string& name, int index) override;
  std::vector<std::string> Items(const std::string& name) override;
  void SetItems(const std::string& name, const std::vector<std::string>& items) override;
  std::vector<TListItem> ListItems(const std::string& name) override { return At(name).Items; }
  void SetListItems(const std::string& name, const std::vector<TListItem>& items) override;
  int Position(const std::string& name) override;
  void SetPosition(const std::string& name, int position) override;
  bool Enabled(const std::string& name) override { return At(name).Enabled; }
  void SetEnabled(const std::string& name, bool on) override { At(name).Enabled = on; }
  bool Visible(const std::string& name) override { return At(name).Visible; }
  void SetVisible(const std::string& name, bool on) override { At(name).Visible = on; }
  TColor Color(const std::string& name) override { return At(name).Color; }
  void SetColor(const std::string& name, TColor color) override;
  void SetFont(const std::string& name, const TFontDesc& font) override { At(name).Font = font; }
  void SetFocus(const std::string& name) override;
  TRect BoundsOf(const std::string& name) override { return At(name).Bounds; }
  TFontDesc Font(const std::string& name) override { return At(name).Font; }
  bool MultiLine(const std::string& name) override { return At(name).MultiLine; }
  void SetMultiLine(const std::string& name, bool on) override { At(name).MultiLine = on; }
  int TabWidth(const std::string& name) override { return At(name).TabWidth; }
  void SetTabWidth(const std::string& name, int width) override { At(name).TabWidth = width; }
  // The form's client area stands at the screen's origin.
  TRect ScreenBoundsOf(const std::string& name) override;

  // The result a button with a modal result gives when clicked (mrNone until then).
  TModalResult Result() const { return result_; }

 private:
  void Raise(TControlEventKind kind, const std::string& name);

  TFormDef def_;
  IFormLogic* logic_;
  std::map<std::string, Control> controls_;
  std::string focused_;
  int clientWidth_ = 0, clientHeight_ = 0;
  TModalResult result_ = TModalResult::mrNone;
};

// Shows a form by building it as plain objects and handing it to the test's script, which plays
// the user and returns how the form was closed (a button's result is taken when it returns
// mrNone).
class MemoryModalForms : public IModalForms {
 public:
  using Script = std::function<TModalResult(MemoryForm&)>;
  TModalResult ShowModal(const TFormDef& form, IFormLogic& logic) override;
  void CancelAll() override { cancelled = open; }
  Script script;
  int open = 0;                    // forms up now
  int cancelled = 0;               // of those, how many (from the outermost) CancelAll ended
  std::vector<std::string> shown;  // names of the forms shown, in order
};

}  // namespace rilo
