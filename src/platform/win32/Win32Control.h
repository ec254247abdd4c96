// One control of a form: a window of its kind (a system control, or a class of our own that
// paints itself), its notifications turned into the form's click and change events.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/FormHost.h"
#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Widgets.h"
#include "platform/win32/Win32Window.h"
#include "ui/FormDef.h"

namespace rilo {

class Win32Form;

std::wstring WindowText(HWND h);

// What a kind of control is and does, beyond its window class and styles.
enum TKindTrait : unsigned {
  ktOwnClass = 1u << 0,      // a class of our own, painted and erased here
  ktList = 1u << 1,          // a combo box: entries, and a drop-down list below it
  ktTabs = 1u << 2,          // the system's tab control: pages or a strip of tabs
  ktSwatch = 1u << 3,        // a push button with a colour swatch painted over it
  ktParentBack = 1u << 4,    // shows the colour of what it sits on
  ktDrawsCaption = 1u << 5,  // paints its window text itself
  ktSizedToText = 1u << 6,   // as wide as its text (a check box: with its box, within its place)
  ktFormColor = 1u << 7,     // takes the form's colour unless given one
  ktUntitled = 1u << 8,      // created without window text
  ktScrollClick = 1u << 9,   // a position change by its arrows is a click
};

class Win32Control : public Win32Window {
 public:
  Win32Control(Win32Form& form, const TControlDef& def) : form_(form), def_(def) {}
  const TControlDef& Def() const { return def_; }
  Win32Form& Form() { return form_; }
  bool Is(TKindTrait trait) const;
  // Creates the window (false for a kind without one).
  bool Create(HWND parent, UINT id);
  // Gives the new window what its description holds: its tab on its page control, list
  // entries, a strip's tabs, a check.
  void Fill();
  // A list whose entries are drawn here.
  bool OwnerDrawnList() const;
  // The window's height beyond its place: a combo box's drop-down list.
  int DropDownHeight() const;
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  // The control's own procedure, for forms that handle one of its messages first.
  LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam) {
    return Default(msg, wParam, lParam);
  }
  // Check box and speed-button state kept for painting.
  bool hover = false, pressed = false;
  // A list's entries as the program gave them (what owner drawing shows); a tab strip's tabs.
  std::vector<TListItem> items;
  // Tab strips: the strip's own operations (rows, tab width, font).
  std::unique_ptr<Win32TabStrip> strip;
  // A font of the control's own, when the form's logic gave it one.
  TFontDesc fontDesc;
  GdiFont font;

 protected:
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnPaint() override;
  bool OnEraseBackground(HDC dc) override;
  bool OnMouseDown(TMouseButton b, TShiftState s, TPoint p, bool dbl) override;
  bool OnMouseUp(TMouseButton b, TShiftState s, TPoint p) override;
  bool OnMouseMove(TShiftState s, TPoint p) override;
  bool OnMouseLeave() override;
  bool OnContextMenu(TPoint screen, bool fromKeyboard) override;
  bool OnCommand(WORD code) override;
  bool OnScroll(WORD code) override;
  bool OnNotify(NMHDR* nm, LRESULT& result) override;
  bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
  bool OnCtlColor(HDC dc, HBRUSH& brush) override;

 private:
  bool VerticalSplitter() const;
  void SplitterMoved(TPoint client);
  // Fills rc with the colour behind the control; returns that colour.
  COLORREF FillBackground(HDC dc, const RECT& rc);
  void PaintPanel();
  void PaintSpeedButton();
  void PaintSwatch();
  void DrawEntryText(HDC dc, RECT rc, const std::string& text, const TItemDraw& look);
  // A combo box's edit shows the entry just chosen.
  void TakeChosenEntry();

  Win32Form& form_;
  const TControlDef& def_;
  TColor color_ = clBtnFace;
  GdiBrush brush_;
  // A splitter being dragged: where the pointer was, in screen coordinates.
  bool splitting_ = false;
  TPoint splitFrom_;
};

}  // namespace rilo
