// Forms as data: controls, actions and menus of any window of the program, in one description
// that the Win32 back end realises as real windows and the in-memory back end as plain objects.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Types.h"
#include "ui/MenuTree.h"

namespace rilo {

enum class TControlKind {
  Panel,
  SpeedButton,
  TabControl,
  Label,
  CheckBox,
  Edit,
  UpDown,
  ComboBox,      // editable text with a drop-down list
  DropDownList,  // choice from the list only
  ColorComboBox,
  GroupBox,
  PageControl,
  TabSheet,  // a page of the PageControl that is its parent
  Memo,
  RichEdit,
  Button,  // push button; ModalResult closes a modal form
  Splitter,
  ImageList,    // no window
  ColorButton,  // push button with a colour swatch (the control's Color; clNone: crossed out)
  ColorPicker,  // push button showing the selected colour (Color) beside a drop-down arrow
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchor : std::uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
inline constexpr std::uint8_t kAnchorsDefault = akLeft | akTop;

// Pictures the program draws itself: 16 x 16 for speed buttons; 24 x 24 beside a push button's
// caption (Ok, Cancel, Font).
enum class TGlyph { None, Books, Tools, Ok, Cancel, Font };

enum class TModalResult { mrNone, mrOk, mrCancel };

// One control, at 96 dots per inch, relative to its parent's client area. Built with the
// factory of its kind and the setters below, so a row says only what differs.
struct TControlDef {
  std::string Name;
  TControlKind Kind = TControlKind::Panel;
  std::string Parent;  // empty: the form itself
  int Left = 0, Top = 0, Width = 0, Height = 0;
  TAlign Align = TAlign::alNone;
  std::uint8_t Anchors = kAnchorsDefault;
  int MinWidth = 0, MinHeight = 0;
  std::string Caption;
  std::string Hint;
  std::string Action;     // executed on click; its caption and hint are shown
  std::string PopupMenu;  // shown on a right click
  TGlyph Glyph = TGlyph::None;
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  int Tag = 0;
  TModalResult ModalResult = TModalResult::mrNone;
  bool Default = false;   // the button Enter presses
  bool Cancel = false;    // the button Esc presses
  std::string Associate;  // an up-down's buddy edit
  int Min = 0, Max = 100, Position = 0;
  std::vector<std::string> Items;  // list entries of combo boxes
  bool MultiLine = false;          // tab controls
  bool Buttons = false;            // tab controls: flat buttons instead of tabs
  bool OwnerDraw = false;          // lists: entries drawn with their swatch and picture
  int DropDownWidth = 0;           // combos: width of the open list; 0: the combo's own
  int ItemHeight = 0;              // owner-drawn lists: entry height; 0: the font's
  std::optional<TColor> Color;     // the control's colour at creation; none: its kind's own
  std::string FocusControl;        // labels: the control their accelerator focuses; empty: the
                                   // next tab stop after the label
  bool ReadOnly = false;           // edits and memos: shown, selectable, not changed by typing

  TControlDef& In(std::string parent) {
    Parent = std::move(parent);
    return *this;
  }
  TControlDef& At(int left, int top, int width, int height) {
    Left = left, Top = top, Width = width, Height = height;
    return *this;
  }
  TControlDef& Aligned(TAlign a) {
    Align = a;
    return *this;
  }
  TControlDef& Anchored(std::uint8_t a) {
    Anchors = a;
    return *this;
  }
  TControlDef& AtLeast(int w, int h) {
    MinWidth = w, MinHeight = h;
    return *this;
  }
  TControlDef& Text(std::string caption) {
    Caption = std::move(caption);
    return *this;
  }
  TControlDef& WithHint(std::string hint) {
    Hint = std::move(hint);
    return *this;
  }
  TControlDef& Runs(std::string action) {
    Action = std::move(action);
    return *this;
  }
  TControlDef& Popup(std::string menu) {
    PopupMenu = std::move(menu);
    return *this;
  }
  TControlDef& Picture(TGlyph g) {
    Glyph = g;
    return *this;
  }
  TControlDef& Hidden() {
    Visible = false;
    return *this;
  }
  TControlDef& Range(int min, int max, int position) {
    Min = min, Max = max, Position = position;
    return *this;
  }
  TControlDef& Buddy(std::string edit) {
    Associate = std::move(edit);
    return *this;
  }
  TControlDef& List(std::vector<std::string> items) {
    Items = std::move(items);
    return *this;
  }
  TControlDef& DropDown(int width) {
    DropDownWidth = width;
    return *this;
  }
  TControlDef& Tagged(int tag) {
    Tag = tag;
    return *this;
  }
  TControlDef& Colored(TColor color) {
    Color = color;
    return *this;
  }
  TControlDef& EntriesHigh(int height) {
    ItemHeight = height;
    return *this;
  }
  TControlDef& Drawn() {
    OwnerDraw = true;
    return *this;
  }
  TControlDef& Focuses(std::string control) {
    FocusControl = std::move(control);
    return *this;
  }
  TControlDef& ReadOnlyText() {
    ReadOnly = true;
    return *this;
  }
  TControlDef& Result(TModalResult r) {
    ModalResult = r;
    return *this;
  }
};

TControlDef Panel(std::string name);
TControlDef SpeedButton(std::string name);
TControlDef TabControl(std::string name);
TControlDef Label(std::string name, std::string caption);
TControlDef CheckBox(std::string name, std::string caption);
TControlDef Edit(std::string name);
TControlDef UpDown(std::string name);
TControlDef ComboBox(std::string name);
TControlDef DropDownList(std::string name);
TControlDef ColorComboBox(std::string name);
TControlDef GroupBox(std::string name, std::string caption);
TControlDef PageControl(std::string name);
TControlDef TabSheet(std::string name, std::string caption);
TControlDef Memo(std::string name);
TControlDef RichEdit(std::string name);
TControlDef OkButton(std::string name, std::string caption = "OK");
TControlDef CancelButton(std::string name, std::string caption = "キャンセル");
TControlDef Button(std::string name, std::string caption);
TControlDef Splitter(std::string name);
TControlDef ImageList(std::string name);
TControlDef ColorButton(std::string name, std::string caption = {});
TControlDef ColorPicker(std::string name);

// Whether a kind holds other controls.
bool IsContainer(TControlKind kind);

// An action: what buttons, shortcuts and menu entries execute.
struct TAction {
  std::string Name;
  std::string Caption;
  std::string Hint;
  std::uint16_t ShortCut = 0;  // Ctrl = 0x4000, Shift = 0x2000, Alt = 0x8000 + virtual key
  int Tag = 0;
  bool AutoCheck = false;
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;  // false: menus leave its entries out (and a separator only it needed)
  std::function<void(TAction&)> OnExecute;
  std::function<void(TAction&)> OnUpdate;
  // Not empty: a menu entry of this action opens these as its submenu (its update handler
  // fills them), and the chosen one's Tag goes to OnItem instead of running the action.
  std::vector<TMenuItem> Items;
  std::function<void(TAction&, int)> OnItem;
};

// A row of a form's action table; the handlers are methods of the form's class.
template <class Form>
struct TActionDef {
  const char* Name;
  const char* Caption;
  const char* Hint;
  std::uint16_t ShortCut;
  int Tag;
  bool AutoCheck;
  void (Form::*OnExecute)(TAction&);
  void (Form::*OnUpdate)(TAction&);
};

// A form's actions, bound to one form object. Pointers to actions stay valid.
class TActionList {
 public:
  template <class Form>
  void Bind(Form& form, const std::vector<TActionDef<Form>>& table) {
    actions_.clear();
    actions_.reserve(table.size());
    for (const auto& row : table) {
      TAction a;
      a.Name = row.Name;
      a.Caption = row.Caption;
      a.Hint = row.Hint;
      a.ShortCut = row.ShortCut;
      a.Tag = row.Tag;
      a.AutoCheck = row.AutoCheck;
      if (auto m = row.OnExecute) a.OnExecute = [&form, m](TAction& s) { (form.*m)(s); };
      if (auto m = row.OnUpdate) a.OnUpdate = [&form, m](TAction& s) { (form.*m)(s); };
      actions_.push_back(std::move(a));
    }
  }
  TAction* Find(const std::string& name);
  // The enabled action with this shortcut, after its update handler ran; nullptr if none.
  TAction* FindShortCut(std::uint16_t shortCut);
  // Runs the execute handler of an enabled action, toggling an auto-check action first.
  static void Execute(TAction& action);
  static void Update(TAction& action);
  std::vector<TAction>& All() { return actions_; }

 private:
  std::vector<TAction> actions_;
};

// A menu declared with the form: entries name actions; an empty action is a separator.
// Caption and Hint, when set, are the entry's own instead of the action's.
struct TMenuItemDef {
  std::string Action;
  std::string Caption;
  std::string Hint;
};

struct TMenuDef {
  std::string Name;
  std::vector<TMenuItemDef> Items;
};

enum class TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };

struct TFormDef {
  std::string Name;
  std::string Caption;
  int ClientWidth = 0, ClientHeight = 0;
  TColor Color = clBtnFace;
  std::string FontName;
  int FontHeight = 0;  // character height in pixels; 0: FontSize points
  int FontSize = 8;
  TPosition Position = TPosition::poDesigned;
  int Left = 0, Top = 0;  // screen position of a designed form (kept on the work area)
  std::vector<TControlDef> Controls;
  std::vector<TMenuDef> Menus;

  const TControlDef* Find(const std::string& name) const;
  const TMenuDef* FindMenu(const std::string& name) const;
};

}  // namespace rilo
