// Forms other than the main window: their controls by name, the events they raise, and the
// host that shows one modally. A dialog's logic is written against these alone, so it runs the
// same on real windows and on plain objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Types.h"
#include "ui/FormDef.h"

namespace rilo {

// Pictures a list entry can carry; the back end draws them.
enum class TItemImage { None, TrueTypeFont, DeviceFont, RasterFont };

// An entry of a list with what an owner-drawn list shows beside its text: a colour swatch
// (clNone: none) and a picture. Data is the caller's own.
struct TListItem {
  std::string Text;
  TColor Color = clNone;
  TItemImage Image = TItemImage::None;
  std::int32_t Data = 0;
  std::uint8_t FontStyle = 0;  // TFontStyle bits the entry's text is drawn in
  friend bool operator==(const TListItem& a, const TListItem& b) {
    return a.Text == b.Text && a.Color == b.Color && a.Image == b.Image && a.Data == b.Data &&
           a.FontStyle == b.FontStyle;
  }
};

// The controls of a realised form. Each call names a control of the form's description; a
// name the form does not have is a programming error and throws std::out_of_range.
class IFormControls {
 public:
  virtual ~IFormControls() = default;
  // Caption of labels, buttons, check boxes and group boxes; text of edits, memos and combos.
  virtual std::string Text(const std::string& name) = 0;
  virtual void SetText(const std::string& name, const std::string& text) = 0;
  virtual bool Checked(const std::string& name) = 0;
  virtual void SetChecked(const std::string& name, bool on) = 0;
  // Selected entry of combos and lists, selected page or tab; -1 for none.
  virtual int ItemIndex(const std::string& name) = 0;
  virtual void SetItemIndex(const std::string& name, int index) = 0;
  virtual std::vector<std::string> Items(const std::string& name) = 0;
  virtual void SetItems(const std::string& name, const std::vector<std::string>& items) = 0;
  // The same entries with their swatches, pictures and data (owner-drawn lists).
  virtual std::vector<TListItem> ListItems(const std::string& name) = 0;
  virtual void SetListItems(const std::string& name, const std::vector<TListItem>& items) = 0;
  // Up-down position, kept within its range.
  virtual int Position(const std::string& name) = 0;
  virtual void SetPosition(const std::string& name, int position) = 0;
  virtual bool Enabled(const std::string& name) = 0;
  virtual void SetEnabled(const std::string& name, bool on) = 0;
  virtual bool Visible(const std::string& name) = 0;
  virtual void SetVisible(const std::string& name, bool on) = 0;
  // Background of panels; the swatch of colour buttons; the selected colour of colour pickers
  // (a change raises Change); the background behind a rich edit's text (clWindow, clNone and
  // clDefault: the edit's own).
  virtual TColor Color(const std::string& name) = 0;
  virtual void SetColor(const std::string& name, TColor color) = 0;
  // The font a control shows its text in; a rich edit's whole text and what is typed next,
  // colour included.
  virtual void SetFont(const std::string& name, const TFontDesc& font) = 0;
  virtual void SetFocus(const std::string& name) = 0;
  // The font a control shows its text in.
  virtual TFontDesc Font(const std::string& name) = 0;
  // Tab strips: tabs in several rows or one; a fixed tab width (0: each tab as wide as its
  // caption). Their tabs are the control's items; setting them keeps the selected tab while
  // it exists, else selects the first.
  virtual bool MultiLine(const std::string& name) = 0;
  virtual void SetMultiLine(const std::string& name, bool on) = 0;
  virtual int TabWidth(const std::string& name) = 0;
  virtual void SetTabWidth(const std::string& name, int width) = 0;
  // Where the control is, relative to its parent's client area.
  virtual TRect BoundsOf(const std::string& name) = 0;
  // Where the control is on the screen.
  virtual TRect ScreenBoundsOf(const std::string& name) = 0;
};

enum class TControlEventKind { Click, Change, DblClick };

// Control: the control, a menu entry (Click, with Source the control its menu was opened on),
// or empty for the form's own free area (DblClick).
struct TControlEvent {
  TControlEventKind Kind;
  std::string Control;
  std::string Source = {};
};

// How one entry of an owner-drawn list is about to be drawn. The back end fills it from the
// entry and its state; a form's logic may change the colours and the style.
struct TItemDraw {
  int Index = -1;
  bool Selected = false;
  TColor TextColor = clWindowText;
  TColor Background = clWindow;
  std::uint8_t FontStyle = 0;
};

// What a form's own logic does while it is up. Everything is optional.
class IFormLogic {
 public:
  virtual ~IFormLogic() = default;
  // Once, after the controls exist and before the form is shown.
  virtual void FormCreate(IFormControls&) {}
  virtual void FormShow(IFormControls&) {}
  virtual void ControlEvent(IFormControls&, const TControlEvent&) {}
  // An entry of an owner-drawn list of control is drawn.
  virtual void DrawItem(IFormControls&, const std::string& /*control*/, TItemDraw&) {}
  // A modal form is about to close with result; false keeps it open.
  virtual bool FormCloseQuery(IFormControls&, TModalResult) { return true; }
};

// Shows forms modally over the main window: created for one use and released after it closes.
class IModalForms {
 public:
  virtual ~IModalForms() = default;
  // Returns mrOk when a button with that result closed the form, mrCancel for Esc, the close
  // box or a cancel button. The main window's timer keeps running meanwhile.
  virtual TModalResult ShowModal(const TFormDef& form, IFormLogic& logic) = 0;
  // Ends every form shown now as if cancelled (the bar is closing): each ShowModal returns
  // mrCancel once control comes back to its loop, whatever was clicked meanwhile.
  virtual void CancelAll() = 0;
};

}  // namespace rilo
