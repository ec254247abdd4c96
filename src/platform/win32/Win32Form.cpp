#include "platform/win32/Win32Form.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/win32/Win32Menus.h"
#include "platform/win32/Win32Text.h"
#include "ui/DialogKeys.h"

namespace rilo {
namespace {

constexpr UINT kFirstControlId = 1000;

}  // namespace

Win32Form::Win32Form() = default;

Win32Form::~Win32Form() {
  if (tooltip_) ::DestroyWindow(tooltip_);
  Destroy();
}

// ---- Creation ----

bool Win32Form::Create(const TFormDef& def, HWND owner, const wchar_t* className, DWORD style,
                       DWORD exStyle) {
  def_ = def;
  TFontDesc formFont;
  formFont.Name = def_.FontName;
  formFont.Size = def_.FontSize;
  font_.Reset(CreateFontFor(formFont, def_.FontHeight));
  const RECT r = PlaceWindow(owner, style, exStyle);
  const std::wstring caption = Widen(def_.Caption);
  if (!CreateOwn(className, CS_DBLCLKS, exStyle, caption.c_str(), style, r.left, r.top,
                 r.right - r.left, r.bottom - r.top, owner)) {
    return false;
  }
  CreateTooltip();
  UINT nextId = kFirstControlId;
  for (const auto& c : def_.Controls) {
    if (c.Kind != TControlKind::ImageList && !AddControl(c, nextId)) return false;
  }
  JoinUpDowns();
  Layout();
  return true;
}

// Where the window goes: as designed, or centred on the work area or over its owner; kept on
// its monitor's work area.
RECT Win32Form::PlaceWindow(HWND owner, DWORD style, DWORD exStyle) const {
  RECT frame{0, 0, def_.ClientWidth, def_.ClientHeight};
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  int x = def_.Left, y = def_.Top;
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  if (def_.Position != TPosition::poDesigned) {
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    if (def_.Position == TPosition::poOwnerFormCenter && owner) ::GetWindowRect(owner, &area);
    x = area.left + ((area.right - area.left) - w) / 2;
    y = area.top + ((area.bottom - area.top) - h) / 2;
  }
  if (def_.Position != TPosition::poDesigned || x != 0 || y != 0) {
    // Centred over a small owner near the screen's edge, or dropped down from a control: the
    // form stays on the work area of its monitor.
    const RECT wanted{x, y, x + w, y + h};
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (::GetMonitorInfoW(::MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &mi)) {
      x = std::max<int>(mi.rcWork.left, std::min<int>(x, mi.rcWork.right - w));
      y = std::max<int>(mi.rcWork.top, std::min<int>(y, mi.rcWork.bottom - h));
    }
  }
  return {x, y, x + w, y + h};
}

void Win32Form::CreateTooltip() {
  // Unowned: under Wine a window that owns a top-most popup cannot itself become top-most.
  tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // With a maximum width a hint's line breaks ("\r") break its lines; without one Windows
  // shows it on one line.
  ::SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, ::GetSystemMetrics(SM_CXSCREEN));
}

bool Win32Form::AddControl(const TControlDef& c, UINT& nextId) {
  HWND parent = Hwnd();
  if (!c.Parent.empty()) {
    Win32Control* p = Control(c.Parent);
    if (!p) throw std::logic_error("form " + def_.Name + ": no parent " + c.Parent);
    parent = p->Hwnd();
  }
  const UINT id = c.ModalResult == TModalResult::mrOk       ? IDOK
                  : c.ModalResult == TModalResult::mrCancel ? IDCANCEL
                                                            : nextId++;
  auto control = std::make_unique<Win32Control>(*this, c);
  if (!control->Create(parent, id)) return false;
  control->Fill();
  if (!c.Hint.empty() || !c.Action.empty()) AddHint(control->Hwnd());
  controls_.push_back(std::move(control));
  return true;
}

// The control's hint, asked for when it shows (TTN_GETDISPINFO).
void Win32Form::AddHint(HWND control) {
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = Hwnd();
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  ti.lpszText = LPSTR_TEXTCALLBACKW;
  ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

// Up-downs join their edits once both exist.
void Win32Form::JoinUpDowns() {
  for (auto& c : controls_) {
    if (c->Def().Kind != TControlKind::UpDown) continue;
    if (Win32Control* buddy = Control(c->Def().Associate)) {
      ::SendMessageW(c->Hwnd(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy->Hwnd()), 0);
    }
    ::SendMessageW(c->Hwnd(), UDM_SETRANGE32, c->Def().Min, c->Def().Max);
    ::SendMessageW(c->Hwnd(), UDM_SETPOS32, 0, c->Def().Position);
  }
}

// ---- Layout and events ----

Win32Control* Win32Form::Control(const std::string& name) {
  for (auto& c : controls_) {
    if (c->Def().Name == name) return c.get();
  }
  return nullptr;
}

Win32Control& Win32Form::Need(const std::string& name) {
  if (Win32Control* c = Control(name)) return *c;
  throw std::out_of_range("form " + def_.Name + " has no control " + name);
}

TLayoutMetrics Win32Form::Metrics() {
  TLayoutMetrics m;
  // The pages' area as the system's tab control draws it, for the first page control.
  for (auto& c : controls_) {
    if (c->Def().Kind != TControlKind::PageControl || !c->Hwnd()) continue;
    RECT r{0, 0, 400, 300};
    TabCtrl_AdjustRect(c->Hwnd(), FALSE, &r);
    m.PageInsetLeft = r.left;
    m.PageInsetTop = r.top;
    m.PageInsetRight = 400 - r.right;
    m.PageInsetBottom = 300 - r.bottom;
    break;
  }
  // A group box's caption is one line of the form's font.
  const WindowDc dc(Hwnd());
  GdiSelection font(dc.Get(), font_.Get());
  TEXTMETRICW tm{};
  if (::GetTextMetricsW(dc.Get(), &tm)) m.GroupInsetTop = tm.tmHeight + 2;
  return m;
}

int Win32Form::TextWidth(Win32Control& c, int width) {
  const std::wstring text = WindowText(c.Hwnd());
  const WindowDc dc(c.Hwnd());
  // The font the control draws in: its own, or the form's.
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(c.Hwnd(), WM_GETFONT, 0, 0));
  GdiSelection selected(dc.Get(), font ? font : font_.Get());
  RECT r{0, 0, 0, 0};
  ::DrawTextW(dc.Get(), text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
  const int textWidth = static_cast<int>(r.right) + 1;
  if (c.Def().Kind != TControlKind::CheckBox) return textWidth;
  // A check box covers no more than its box and caption, so a group box beside it keeps its
  // frame.
  return std::min(width, ::GetSystemMetrics(SM_CXMENUCHECK) + 6 + textWidth);
}

TLayoutResult Win32Form::CurrentLayout() {
  RECT rc{};
  ::GetClientRect(Hwnd(), &rc);
  return LayoutForm(def_, rc.right, rc.bottom, Metrics());
}

void Win32Form::Layout() {
  if (!Hwnd()) return;
  const TLayoutResult rects = CurrentLayout();
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    Win32Control* c = controls_[i].get();
    auto it = rects.find(c->Def().Name);
    if (it == rects.end() || !c->Hwnd()) continue;
    TRect r = it->second;
    const int extra = c->DropDownHeight();
    // A label is as wide as its text in its own font, as the VCL sizes it, whatever its
    // designed width; but it stops where a later control beside it begins, which would be
    // drawn over it there.
    if (c->Is(ktSizedToText)) r.Right = r.Left + TextWidth(*c, r.Width());
    for (std::size_t j = i + 1; j < controls_.size() && c->Def().Kind == TControlKind::Label; ++j) {
      const TControlDef& o = controls_[j]->Def();
      auto next = rects.find(o.Name);
      if (o.Parent != c->Def().Parent || next == rects.end()) continue;
      const TRect& b = next->second;
      if (b.Top < r.Bottom && b.Bottom > r.Top && b.Left > r.Left && b.Left < r.Right) {
        r.Right = b.Left;
      }
    }
    RECT now;
    ::GetWindowRect(c->Hwnd(), &now);
    ::MapWindowPoints(nullptr, ::GetParent(c->Hwnd()), reinterpret_cast<POINT*>(&now), 2);
    // A combo box reports its closed height, whatever height it was given.
    if (now.left == r.Left && now.top == r.Top && now.right - now.left == r.Width() &&
        (extra > 0 || now.bottom - now.top == r.Height())) {
      continue;
    }
    ::MoveWindow(c->Hwnd(), r.Left, r.Top, r.Width(), r.Height() + extra, TRUE);
  }
}

void Win32Form::DragSplitter(const std::string& name, int delta) {
  if (MoveSplitter(def_, name, delta, CurrentLayout())) Layout();
}

void Win32Form::SetAlign(const std::string& name, TAlign align) {
  for (auto& c : def_.Controls) {
    if (c.Name == name) c.Align = align;
  }
  Layout();
}

std::string Win32Form::CaptionOf(const TControlDef& c) {
  if (actions_ && !c.Action.empty()) {
    if (TAction* a = actions_->Find(c.Action)) return a->Caption;
  }
  return c.Caption;
}

std::string Win32Form::HintOf(const TControlDef& c) {
  if (actions_ && !c.Action.empty()) {
    if (TAction* a = actions_->Find(c.Action)) return a->Hint;
  }
  return c.Hint;
}

TColor Win32Form::BackgroundOf(Win32Control& c) { return c.Color(); }

void Win32Form::ControlClick(Win32Control& c) {
  const TControlDef& s = c.Def();
  if (actions_ && !s.Action.empty()) {
    if (TAction* a = actions_->Find(s.Action)) {
      TActionList::Update(*a);
      TActionList::Execute(*a);
    }
  }
  if (logic_) logic_->ControlEvent(*this, {TControlEventKind::Click, s.Name});
  if (s.ModalResult != TModalResult::mrNone && modal_) {
    if (!logic_ || logic_->FormCloseQuery(*this, s.ModalResult)) modalResult_ = s.ModalResult;
  }
}

void Win32Form::ControlChange(Win32Control& c) {
  if (c.Def().Kind == TControlKind::PageControl) ShowPage(c);
  if (logic_) logic_->ControlEvent(*this, {TControlEventKind::Change, c.Def().Name});
}

bool Win32Form::ControlContextMenu(Win32Control& c, TPoint screen) {
  if (c.Def().PopupMenu.empty()) return false;
  ShowActionMenu(c.Def().PopupMenu, screen, c.Def().Name);
  return true;
}

void Win32Form::ItemDraw(Win32Control& c, TItemDraw& look) {
  if (logic_) logic_->DrawItem(*this, c.Def().Name, look);
}

void Win32Form::ShowPage(Win32Control& pageControl) {
  const int selected = TabCtrl_GetCurSel(pageControl.Hwnd());
  int index = 0;
  for (auto& c : controls_) {
    if (c->Def().Kind != TControlKind::TabSheet || c->Def().Parent != pageControl.Def().Name) {
      continue;
    }
    ::ShowWindow(c->Hwnd(), index == selected ? SW_SHOW : SW_HIDE);
    ++index;
  }
}

void Win32Form::UpdateActions() {
  if (!actions_) return;
  for (auto& c : controls_) {
    if (c->Def().Action.empty() || !c->Hwnd()) continue;
    TAction* a = actions_->Find(c->Def().Action);
    if (!a) continue;
    Guard([&] { TActionList::Update(*a); });
    if ((::IsWindowEnabled(c->Hwnd()) != FALSE) != a->Enabled) {
      ::EnableWindow(c->Hwnd(), a->Enabled ? TRUE : FALSE);
      ::InvalidateRect(c->Hwnd(), nullptr, FALSE);
    }
  }
}

void Win32Form::ShowActionMenu(const std::string& menuName, TPoint screen,
                               const std::string& source) {
  const TMenuDef* menuDef = def_.FindMenu(menuName);
  if (!menuDef) return;
  // An entry runs its action, or, when the form has no such action, tells the form's logic.
  const TActionMenuChoice chosen =
      rilo::ShowActionMenu(Hwnd(), *menuDef, actions_, logic_ != nullptr, screen);
  if (!chosen.entry) return;
  Guard([&] {
    if (chosen.item) {
      if (chosen.action->OnItem) chosen.action->OnItem(*chosen.action, chosen.item->Tag);
    } else if (chosen.action) {
      TActionList::Execute(*chosen.action);
    } else if (logic_) {
      logic_->ControlEvent(*this, {TControlEventKind::Click, chosen.entry->Action, source});
    }
  });
}

std::optional<TMenuItem> Win32Form::ShowMenuTree(const TMenuItem& root, TPoint screen) {
  Win32MenuTree tree(root);
  Win32MenuTree* const outer = std::exchange(menuTree_, &tree);
  std::optional<TMenuItem> chosen = tree.Track(Hwnd(), screen);
  menuTree_ = outer;
  return chosen;
}

TModalResult Win32Form::ShowModal() {
  modal_ = true;
  modalResult_ = TModalResult::mrNone;
  const bool ended = !RunModalLoop(
      Hwnd(), [this] { return modalResult_ != TModalResult::mrNone || !Hwnd(); },
      [this](const MSG& msg) { return TakeKey(msg); });
  if (ended) modalResult_ = TModalResult::mrCancel;
  modal_ = false;
  return modalResult_ == TModalResult::mrNone ? TModalResult::mrCancel : modalResult_;
}

LRESULT Win32Form::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      Layout();
      break;
    case WM_LBUTTONDBLCLK:
      if (logic_) logic_->ControlEvent(*this, {TControlEventKind::DblClick, ""});
      break;
    case DM_GETDEFID:
      for (auto& c : controls_) {
        if (c->Def().Default) return MAKELRESULT(IDOK, DC_HASDEFID);
      }
      break;
    case WM_COMMAND:
      // Enter and Esc through the dialog manager, which finds only direct children.
      if (lParam == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && modal_) {
        DialogKey(LOWORD(wParam));
        return 0;
      }
      break;
    case WM_ERASEBKGND: {
      // The form's free area in the form's colour.
      RECT rc;
      ::GetClientRect(Hwnd(), &rc);
      FillSolid(reinterpret_cast<HDC>(wParam), rc, ResolveColor(def_.Color));
      return 1;
    }
    case WM_INITMENUPOPUP:
      if (menuTree_ && menuTree_->OnInitMenuPopup(reinterpret_cast<HMENU>(wParam))) return 0;
      break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      if (MenuPictureMessage(msg, lParam)) return TRUE;
      break;
    case WM_ACTIVATE:
      // Like a dialog: the control that had the focus gets it back, or the first that takes
      // it; the window itself never holds it while a control could.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND f = ::GetFocus();
        if (f && ::IsChild(Hwnd(), f)) focus_ = f;
        return 0;
      }
      RestoreFocus();
      if (!focus_) break;
      ::SetFocus(focus_);
      return 0;
    case WM_CLOSE:
      if (modal_) {
        if (!logic_ || logic_->FormCloseQuery(*this, TModalResult::mrCancel)) {
          modalResult_ = TModalResult::mrCancel;
        }
        return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (nm->code == TTN_GETDISPINFOW && nm->hwndFrom == tooltip_) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        static std::wstring text;  // must outlive this call
        text.clear();
        if (auto* c = dynamic_cast<Win32Control*>(ObjectOf(reinterpret_cast<HWND>(nm->idFrom)))) {
          text = Widen(HintOf(c->Def()));
        }
        info->lpszText = text.data();
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return Win32Window::Handle(msg, wParam, lParam);
}

// The button with that result wherever it sits, or a plain cancel.
void Win32Form::DialogKey(WORD id) {
  const TModalResult wanted = id == IDOK ? TModalResult::mrOk : TModalResult::mrCancel;
  for (auto& c : controls_) {
    if (c->Def().ModalResult != wanted) continue;
    if (::IsWindowEnabled(c->Hwnd()) && ::IsWindowVisible(c->Hwnd())) ControlClick(*c);
    return;
  }
  if (wanted == TModalResult::mrCancel &&
      (!logic_ || logic_->FormCloseQuery(*this, TModalResult::mrCancel))) {
    modalResult_ = TModalResult::mrCancel;
  }
}

// The control to get the focus: the one that had it, while it can take it, else the first
// that takes it.
void Win32Form::RestoreFocus() {
  if (focus_ && ::IsWindow(focus_) && ::IsWindowEnabled(focus_) && ::IsWindowVisible(focus_)) {
    return;
  }
  focus_ = nullptr;
  for (auto& c : controls_) {
    const LONG style = ::GetWindowLongW(c->Hwnd(), GWL_STYLE);
    if ((style & WS_TABSTOP) && ::IsWindowEnabled(c->Hwnd()) && ::IsWindowVisible(c->Hwnd())) {
      focus_ = c->Hwnd();
      return;
    }
  }
}

// ---- Keyboard ----

// The dialog manager finds a letter only on the system's own buttons, labels and group boxes
// and asks a dialog box (WM_NEXTDLGCTL) to move the focus, which this window is not: the
// letters are found from the form's description instead, labels naming their controls, and
// the page keys of tabbed dialogs are taken here too.
bool Win32Form::TakeKey(const MSG& msg) {
  if (msg.hwnd != Hwnd() && !::IsChild(Hwnd(), msg.hwnd)) return false;
  switch (msg.message) {
    case WM_SYSCHAR:
      return PressMnemonic(static_cast<wchar_t>(msg.wParam));
    case WM_CHAR: {
      // A plain letter is the focused control's own while it takes typing.
      if (msg.wParam <= L' ') return false;
      MSG copy = msg;
      const LRESULT code =
          ::SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&copy));
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_HASSETSEL)) return false;
      return PressMnemonic(static_cast<wchar_t>(msg.wParam));
    }
    case WM_KEYDOWN: {
      if (::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_MENU) < 0) return false;
      const bool shift = ::GetKeyState(VK_SHIFT) < 0;
      if (msg.wParam == VK_TAB) return TurnPage(!shift);
      if (msg.wParam == VK_NEXT || msg.wParam == VK_PRIOR) return TurnPage(msg.wParam == VK_NEXT);
      return false;
    }
    default:
      return false;
  }
}

std::string Win32Form::NameOf(HWND h) {
  for (; h && h != Hwnd(); h = ::GetParent(h)) {
    if (auto* c = dynamic_cast<Win32Control*>(ObjectOf(h))) return c->Def().Name;
  }
  return {};
}

// As the dialog manager moves the focus: an edit's text all selected.
void Win32Form::FocusOn(HWND h) {
  ::SetFocus(h);
  if (::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    ::SendMessageW(h, EM_SETSEL, 0, -1);
  }
}

bool Win32Form::PressMnemonic(wchar_t key) {
  const auto hit = FindMnemonic(def_, *this, key, NameOf(::GetFocus()));
  if (!hit) return false;
  Win32Control& c = Need(hit->Control);
  if (!hit->Press) {
    FocusOn(c.Hwnd());
  } else if (c.Is(ktOwnClass)) {
    ControlClick(c);  // a flat button never takes the focus
  } else {
    ::SetFocus(c.Hwnd());
    ::SendMessageW(c.Hwnd(), BM_CLICK, 0, 0);
  }
  return true;
}

bool Win32Form::TurnPage(bool forward) {
  for (auto& c : controls_) {
    const std::string& name = c->Def().Name;
    if (c->Def().Kind != TControlKind::PageControl || !Reachable(def_, *this, name)) continue;
    const int count = TabCtrl_GetItemCount(c->Hwnd());
    if (count < 1) return false;
    const int now = std::max(0, TabCtrl_GetCurSel(c->Hwnd()));
    TabCtrl_SetCurSel(c->Hwnd(), (now + (forward ? 1 : count - 1)) % count);
    ControlChange(*c);
    // The focus goes to the first control of the page shown, as property sheets do.
    for (const std::string& n : KeyboardOrder(def_)) {
      const TControlDef* d = def_.Find(n);
      bool inside = false;
      for (const TControlDef* p = d; p && !inside; p = def_.Find(p->Parent)) {
        inside = p->Parent == name;
      }
      if (inside && IsTabStop(*d) && Reachable(def_, *this, n)) {
        FocusOn(Need(n).Hwnd());
        break;
      }
    }
    return true;
  }
  return false;
}

}  // namespace rilo
