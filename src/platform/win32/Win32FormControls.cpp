// The form's controls by name, for the form's logic.
#include <windows.h>

#include <commctrl.h>

#include <richedit.h>

#include <algorithm>
#include <stdexcept>

#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Text.h"

namespace rilo {

// Reads the named control's window text and converts it from UTF-16 with Narrow.
std::string Win32Form::Text(const std::string& name) {
  return Narrow(WindowText(Need(name).Hwnd()));
}

// Sets the text without telling the form's logic.
void Win32Form::SetText(const std::string& name, const std::string& text) {
  Win32Control& c = Need(name);
  ::SetWindowTextW(c.Hwnd(), Widen(text).c_str());
  // A control that paints its own caption is invalidated so the new text shows.
  if (c.Is(ktDrawsCaption)) ::InvalidateRect(c.Hwnd(), nullptr, FALSE);
  // A control sized to its text is laid out again, because its width follows the text.
  if (c.Is(ktSizedToText)) Layout();
}

bool Win32Form::Checked(const std::string& name) {
  return ::SendMessageW(Need(name).Hwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Form::SetChecked(const std::string& name, bool on) {
  Win32Control& c = Need(name);
  // A call that matches the current state returns here, so the logic hears a Click only on a real
  // change; setting the same value twice fires one event at most.
  if (Checked(name) == on) return;
  ::SendMessageW(c.Hwnd(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  // As a click would: the form hears of it.
  if (logic_) logic_->ControlEvent(*this, {TControlEventKind::Click, name});
}

int Win32Form::ItemIndex(const std::string& name) {
  Win32Control& c = Need(name);
  // Tab controls report the selected tab; any other control is asked as a combo box, which gives
  // CB_ERR (-1) when nothing is selected.
  if (c.Is(ktTabs)) return TabCtrl_GetCurSel(c.Hwnd());
  return static_cast<int>(::SendMessageW(c.Hwnd(), CB_GETCURSEL, 0, 0));
}

void Win32Form::SetItemIndex(const std::string& name, int index) {
  Win32Control& c = Need(name);
  if (c.Is(ktTabs)) {
    TabCtrl_SetCurSel(c.Hwnd(), index);
    // TabCtrl_SetCurSel sends no selection-change notification, so a page control shows the
    // matching page here itself.
    if (c.Def().Kind == TControlKind::PageControl) ShowPage(c);
    return;
  }
  ::SendMessageW(c.Hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::vector<std::string> Win32Form::Items(const std::string& name) {
  Win32Control& c = Need(name);
  std::vector<std::string> out;
  // A control with a tab strip gives its tab captions instead of combo box entries.
  if (c.strip) {
    for (int i = 0; i < c.strip->Count(); ++i) out.push_back(c.strip->Caption(i));
    return out;
  }
  const int n = static_cast<int>(::SendMessageW(c.Hwnd(), CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    const int len = static_cast<int>(::SendMessageW(c.Hwnd(), CB_GETLBTEXTLEN, i, 0));
    // The buffer holds len characters plus the terminating null. CB_GETLBTEXTLEN gives CB_ERR (-1)
    // for a bad index, and max clamps that to 0. For example, len 5 gives a buffer of 6 that is
    // cut back to 5.
    std::wstring text(static_cast<std::size_t>(std::max(0, len)) + 1, L'\0');
    ::SendMessageW(c.Hwnd(), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max(0, len)));
    out.push_back(Narrow(text));
  }
  return out;
}

void Win32Form::SetItems(const std::string& name, const std::vector<std::string>& items) {
  std::vector<TListItem> list;
  // Each string becomes an item with only its text set, so the stored items lose any other fields
  // they had.
  for (const auto& text : items) list.push_back({text});
  SetListItems(name, list);
}

// Returns the items last stored by SetListItems rather than reading them back from the window.
std::vector<TListItem> Win32Form::ListItems(const std::string& name) { return Need(name).items; }

void Win32Form::SetListItems(const std::string& name, const std::vector<TListItem>& items) {
  Win32Control& c = Need(name);
  c.items = items;
  if (c.strip) {
    const int selected = c.strip->TabIndex();
    c.strip->BeginUpdate();
    c.strip->Clear();
    for (const auto& item : items) c.strip->Add(item.Text, WindowHandle());
    const int count = static_cast<int>(items.size());
    // The selected tab is kept if it is still in range, otherwise the first tab is chosen, or -1
    // when the list is empty. With selected 4 and 3 items the result is 0; with selected 1 it
    // stays 1.
    c.strip->SetTabIndex(selected >= 0 && selected < count ? selected : count > 0 ? 0 : -1);
    c.strip->EndUpdate();
    return;
  }
  ::SendMessageW(c.Hwnd(), WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(c.Hwnd(), CB_RESETCONTENT, 0, 0);
  // Redraw is off during the reset and the refill so the box does not repaint after each string;
  // it is invalidated once afterwards.
  for (const auto& item : items) {
    ::SendMessageW(c.Hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item.Text).c_str()));
  }
  ::SendMessageW(c.Hwnd(), WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(c.Hwnd(), nullptr, TRUE);
}

int Win32Form::Position(const std::string& name) {
  // Reads the 32-bit position of an up-down control.
  return static_cast<int>(::SendMessageW(Need(name).Hwnd(), UDM_GETPOS32, 0, 0));
}

void Win32Form::SetPosition(const std::string& name, int position) {
  Win32Control& c = Need(name);
  // Keeps the position within the description's range. With Min 0 and Max 10, a value of 15
  // becomes 10. std::clamp requires Min not to exceed Max.
  position = std::clamp(position, c.Def().Min, c.Def().Max);
  ::SendMessageW(c.Hwnd(), UDM_SETPOS32, 0, position);
}

bool Win32Form::Enabled(const std::string& name) { return ::IsWindowEnabled(Need(name).Hwnd()); }

void Win32Form::SetEnabled(const std::string& name, bool on) {
  ::EnableWindow(Need(name).Hwnd(), on ? TRUE : FALSE);
}

bool Win32Form::Visible(const std::string& name) {
  // Tests the control's own WS_VISIBLE bit, so the result is true even while a parent is hidden,
  // unlike IsWindowVisible.
  return (::GetWindowLongW(Need(name).Hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32Form::SetVisible(const std::string& name, bool on) {
  HWND h = Need(name).Hwnd();
  ::ShowWindow(h, on ? SW_SHOWNA : SW_HIDE);
  // What lies under it paints again at once: its parent, frames included, and the siblings
  // it covered.
  RECT r;
  ::GetWindowRect(h, &r);
  // GetWindowRect gives screen coordinates; the rect is mapped as two points into the parent's
  // client coordinates.
  HWND parent = ::GetParent(h);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  ::RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

TColor Win32Form::Color(const std::string& name) { return Need(name).Color(); }

void Win32Form::SetColor(const std::string& name, TColor color) {
  Win32Control& c = Need(name);
  // Compared before SetColor, because afterwards the two colours would always be equal.
  const bool changed = c.Color() != color;
  c.SetColor(color);
  if (c.Def().Kind == TControlKind::RichEdit) {
    // The background behind the text; the window colour is the edit's automatic one.
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_BACKCOLOR;
    // These three colours all mean the edit's automatic background. Both SCF_ALL and SCF_DEFAULT
    // are set, so existing text and text typed later share it.
    if (color == clWindow || color == clNone || color == clDefault) {
      cf.dwEffects = CFE_AUTOBACKCOLOR;
    } else {
      cf.crBackColor = ResolveColor(color);
    }
    ::SendMessageW(c.Hwnd(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    ::SendMessageW(c.Hwnd(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  }
  // Only a colour picker whose colour really changed raises a change event.
  if (changed && c.Def().Kind == TControlKind::ColorPicker) ControlChange(c);
}

void Win32Form::SetFocus(const std::string& name) {
  // Remembered even while the form is shown, so the form's activation returns the focus here.
  focus_ = Need(name).Hwnd();
  // Before the form shows, the focus waits for its activation.
  if (::IsWindowVisible(Hwnd())) ::SetFocus(focus_);
}

TRect Win32Form::ScreenBoundsOf(const std::string& name) {
  RECT r;
  ::GetWindowRect(Need(name).Hwnd(), &r);
  return {r.left, r.top, r.right, r.bottom};
}

// The bounds are relative to the parent's client area, not the form's.
TRect Win32Form::BoundsOf(const std::string& name) {
  HWND h = Need(name).Hwnd();
  RECT r;
  ::GetWindowRect(h, &r);
  ::MapWindowPoints(nullptr, ::GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

Win32TabStrip& Win32Form::Strip(const std::string& name) {
  Win32Control& c = Need(name);
  // MultiLine, TabWidth and their setters all go through this, so they throw for a control that
  // has no tab strip.
  if (!c.strip) throw std::out_of_range("form " + def_.Name + ": " + name + " is no tab strip");
  return *c.strip;
}

TFontDesc Win32Form::Font(const std::string& name) {
  Win32Control& c = Need(name);
  if (c.strip) return c.strip->Font();
  // A control with a font of its own reports that font's description. Otherwise the form's font
  // name and size are returned and every other field is left at its default.
  if (c.font.Get()) return c.fontDesc;
  TFontDesc d;
  d.Name = def_.FontName;
  d.Size = def_.FontSize;
  return d;
}

void Win32Form::SetFont(const std::string& name, const TFontDesc& font) {
  Win32Control& c = Need(name);
  if (c.Def().Kind == TControlKind::RichEdit) {
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                CFM_COLOR | CFM_CHARSET;
    const std::wstring face = Widen(font.Name);
    // At most LF_FACESIZE-1 characters are copied; cf is zero-filled, so the face name stays
    // null-terminated.
    face.copy(cf.szFaceName, LF_FACESIZE - 1);
    // Rich edit heights are in twips, 20 per point, so 10 pt gives 200.
    cf.yHeight = font.Size * 20;  // twips
    cf.dwEffects = ((font.Style & fsBold) ? CFE_BOLD : 0) |
                   ((font.Style & fsItalic) ? CFE_ITALIC : 0) |
                   ((font.Style & fsUnderline) ? CFE_UNDERLINE : 0) |
                   ((font.Style & fsStrikeOut) ? CFE_STRIKEOUT : 0);
    if (font.Color == clDefault || font.Color == clNone) {
      cf.dwEffects |= CFE_AUTOCOLOR;
    } else {
      cf.crTextColor = ResolveColor(font.Color);
    }
    cf.bCharSet = font.Charset;
    ::SendMessageW(c.Hwnd(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    ::SendMessageW(c.Hwnd(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    c.fontDesc = font;
    return;
  }
  if (c.strip) {
    c.strip->SetFont(font);
    // A fixed tab width follows the new text height.
    if (c.strip->TabWidth() > 0) c.strip->SetTabWidth(c.strip->TabWidth());
    return;
  }
  c.fontDesc = font;
  // Reset deletes the control's previous font. The form keeps ownership, since WM_SETFONT only
  // hands the window the handle.
  c.font.Reset(CreateFontFor(font));
  ::SendMessageW(c.Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(c.font.Get()), TRUE);
  if (c.Is(ktSizedToText)) Layout();
}

bool Win32Form::MultiLine(const std::string& name) { return Strip(name).MultiLine(); }

void Win32Form::SetMultiLine(const std::string& name, bool on) { Strip(name).SetMultiLine(on); }

int Win32Form::TabWidth(const std::string& name) { return Strip(name).TabWidth(); }

void Win32Form::SetTabWidth(const std::string& name, int width) { Strip(name).SetTabWidth(width); }

}  // namespace rilo
