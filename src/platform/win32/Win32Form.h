// Any form of the program realised from its description: the top-level window, one object per
// control with its parent found by name, layout by the shared layout function, actions,
// declared and runtime menus, and the controls' state by name for the form's logic.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FormHost.h"
#include "platform/win32/Win32Control.h"
#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Menus.h"
#include "platform/win32/Win32ModalForms.h"
#include "platform/win32/Win32Widgets.h"
#include "platform/win32/Win32Window.h"
#include "ui/FormDef.h"
#include "ui/Layout.h"
#include "ui/MenuTree.h"

namespace rilo {

class Win32Form : public Win32Window, public IFormControls {
 public:
  Win32Form();
  ~Win32Form() override;

  // Creates the window and every control, hidden. owner: the window it belongs to (nullptr for
  // the main window); className: the top-level window's class.
  bool Create(const TFormDef& def, HWND owner, const wchar_t* className, DWORD style,
              DWORD exStyle);
  const TFormDef& Def() const { return def_; }
  void SetActions(TActionList* actions) { actions_ = actions; }
  void SetLogic(IFormLogic* logic) { logic_ = logic; }
  Win32Control* Control(const std::string& name);
  HFONT FormFont() const { return font_.Get(); }
  // Moves every control where the layout function puts it for the current client size.
  void Layout();
  // Changes a control's alignment at run time.
  void SetAlign(const std::string& name, TAlign align);
  // Moves a splitter by delta pixels and lays the form out again.
  void DragSplitter(const std::string& name, int delta);

  // Runs the update handler of every action a control shows and enables or disables the control
  // to match (repainted only when that changes). Meant for when the message queue falls idle.
  void UpdateActions();

  // Shows a declared menu of actions at a screen point; returns when it has closed, after the
  // chosen action ran.
  // source: the control the menu belongs to, told to the form's logic with an entry that has
  // no action.
  void ShowActionMenu(const std::string& menuName, TPoint screen, const std::string& source = {});
  // Shows a runtime menu tree, its submenus made as they open; a copy of the chosen entry.
  std::optional<TMenuItem> ShowMenuTree(const TMenuItem& root, TPoint screen);

  // Runs the form modally over its owner until a result is set; the owner is disabled
  // meanwhile and its timers keep running.
  TModalResult ShowModal();
  // A key the modal loop gives the form before the dialog manager: an underlined letter (with
  // Alt, or alone where the focused control takes no typing), Ctrl+Tab, Ctrl+Shift+Tab,
  // Ctrl+PageDown and Ctrl+PageUp on a page control. True when the form took it.
  bool TakeKey(const MSG& msg);
  void SetModalResult(TModalResult r) { modalResult_ = r; }

  // Events of the controls. The defaults run the control's action, close a modal form by a
  // button's result, show the control's menu, and tell the form's logic.
  virtual void ControlClick(Win32Control& c);
  virtual void ControlChange(Win32Control& c);
  virtual bool ControlMouseDown(Win32Control&, TMouseButton, TShiftState, TPoint, bool) {
    return false;
  }
  virtual bool ControlContextMenu(Win32Control& c, TPoint screen);
  virtual bool ControlDrawItem(Win32Control&, const DRAWITEMSTRUCT&) { return false; }
  // The colours and style an owner-drawn list's entry is drawn in, as the form's logic wants.
  void ItemDraw(Win32Control& c, TItemDraw& look);
  // A control's message before the control handles it; true when the form handled it.
  virtual bool ControlMessage(Win32Control&, UINT, WPARAM, LPARAM, LRESULT&) { return false; }
  // The colour a control of this kind paints behind itself.
  virtual TColor BackgroundOf(Win32Control& c);
  // Text shown on a speed button without a picture.
  std::string CaptionOf(const TControlDef& c);
  std::string HintOf(const TControlDef& c);

  // IFormControls
  std::string Text(const std::string& name) override;
  void SetText(const std::string& name, const std::string& text) override;
  bool Checked(const std::string& name) override;
  void SetChecked(const std::string& name, bool on) override;
  int ItemIndex(const std::string& name) override;
  void SetItemIndex(const std::string& name, int index) override;
  std::vector<std::string> Items(const std::string& name) override;
  void SetItems(const std::string& name, const std::vector<std::string>& items) override;
  std::vector<TListItem> ListItems(const std::string& name) override;
  void SetListItems(const std::string& name, const std::vector<TListItem>& items) override;
  int Position(const std::string& name) override;
  void SetPosition(const std::string& name, int position) override;
  bool Enabled(const std::string& name) override;
  void SetEnabled(const std::string& name, bool on) override;
  bool Visible(const std::string& name) override;
  void SetVisible(const std::string& name, bool on) override;
  TColor Color(const std::string& name) override;
  void SetColor(const std::string& name, TColor color) override;
  void SetFont(const std::string& name, const TFontDesc& font) override;
  void SetFocus(const std::string& name) override;
  TRect BoundsOf(const std::string& name) override;
  TFontDesc Font(const std::string& name) override;
  bool MultiLine(const std::string& name) override;
  void SetMultiLine(const std::string& name, bool on) override;
  int TabWidth(const std::string& name) override;
  void SetTabWidth(const std::string& name, int width) override;
  TRect ScreenBoundsOf(const std::string& name) override;

 protected:
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  TActionList* Actions() { return actions_; }

 private:
  // Creation, step by step.
  RECT PlaceWindow(HWND owner, DWORD style, DWORD exStyle) const;
  void CreateTooltip();
  bool AddControl(const TControlDef& def, UINT& nextId);
  void AddHint(HWND control);
  void JoinUpDowns();
  // Enter and Esc as the dialog manager reports them (IDOK, IDCANCEL).
  void DialogKey(WORD id);
  void RestoreFocus();
  // The keyboard: letters, pages, and the control a window belongs to.
  bool PressMnemonic(wchar_t key);
  bool TurnPage(bool forward);
  std::string NameOf(HWND h);
  void FocusOn(HWND h);

  Win32Control& Need(const std::string& name);
  void ShowPage(Win32Control& pageControl);
  TLayoutMetrics Metrics();
  TLayoutResult CurrentLayout();
  // The width a control sized to its text takes; width: its place.
  int TextWidth(Win32Control& c, int width);
  Win32TabStrip& Strip(const std::string& name);

  TFormDef def_;
  std::vector<std::unique_ptr<Win32Control>> controls_;
  GdiFont font_;
  HWND tooltip_ = nullptr;
  // The control that gets the focus when the form is activated (kept while it is inactive).
  HWND focus_ = nullptr;
  TActionList* actions_ = nullptr;
  IFormLogic* logic_ = nullptr;
  TModalResult modalResult_ = TModalResult::mrNone;
  bool modal_ = false;
  Win32MenuTree* menuTree_ = nullptr;  // the runtime menu up, whose submenus we fill
};

}  // namespace rilo
