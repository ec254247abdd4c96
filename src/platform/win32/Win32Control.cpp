/*
 * Maps each control kind to a Windows window through the kKinds table: its class, styles, traits,
 * and the notification codes that count as a click or a change. Create builds the window from the
 * table and the control's description. Fill then gives it its font, colour, tab, list entries and
 * check. Handle lets the form see each message first, then deals with the splitter cursor,
 * read-only dialog codes and swatch repainting. Own-class kinds paint themselves; picture buttons
 * and owner-drawn lists draw in OnDrawItem. The input handlers turn mouse, command, scroll and
 * notify traffic into the form's click, change and splitter-drag calls.
 */
#include "platform/win32/Win32Control.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "platform/win32/Win32ButtonGlyphs.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Pictures.h"
#include "platform/win32/Win32Text.h"
#include "ui/ColorButton.h"
#include "ui/DialogKeys.h"
#include "ui/Layout.h"

namespace rilo {
namespace {

// Window classes for the ktOwnClass kinds; all four panel-like kinds share the first.
constexpr wchar_t kPanelClass[] = L"RiloTabPanel";
constexpr wchar_t kButtonClass[] = L"RiloTabSpeedButton";
// A combo box's window includes its drop-down list.
constexpr int kDropDownHeight = 200;
// A WORD notification code promotes to 0..65535, so it never equals this value, and a slot holding
// it matches nothing.
constexpr int kNoCode = -1;

// The class is chosen once, on the first call. The loaded library is not freed here, so the class
// it registers stays available.
const wchar_t* RichEditClass() {
  // The newest rich edit the system has; a plain multi-line edit where there is none.
  static const wchar_t* cls = [] {
    if (::LoadLibraryW(L"msftedit.dll")) return L"RICHEDIT50W";
    if (::LoadLibraryW(L"riched20.dll")) return L"RichEdit20W";
    return L"EDIT";
  }();
  return cls;
}

// This style function is shared by Button, ColorButton and ColorPicker, but only Button is made
// owner-drawn.
DWORD PushButtonStyle(const TControlDef& c) {
  // A button with a picture draws itself, picture and caption side by side.
  if (c.Kind == TControlKind::Button && IsButtonGlyph(c.Glyph)) return BS_OWNERDRAW;
  return c.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// CBS_HASSTRINGS makes an owner-drawn combo still store its texts, so CB_GETLBTEXT keeps working.
DWORD ListStyle(const TControlDef& c) {
  return c.OwnerDraw ? CBS_OWNERDRAWFIXED | CBS_HASSTRINGS : 0;
}

// A strip of buttons never takes focus and may wrap onto several rows.
DWORD StripStyle(const TControlDef& c) {
  return (c.MultiLine ? TCS_MULTILINE : 0) |
         (c.Buttons ? TCS_BUTTONS | TCS_FLATBUTTONS | TCS_FOCUSNEVER : 0);
}

// One kind of control on Windows.
struct TKindInfo {
  TControlKind kind;
  const wchar_t* cls;  // nullptr: the system's rich edit, or no window at all
  // Fixed styles, ORed with whatever styleOf adds.
  DWORD exStyle, style;
  DWORD (*styleOf)(const TControlDef&);  // styles its description decides
  // TKindTrait bits, ORed together.
  unsigned traits;
  int click;      // the notification that is a click
  int change[2];  // notifications that are a change
};

constexpr DWORD kPanelEx = WS_EX_CONTROLPARENT;
constexpr DWORD kListStyle = WS_VSCROLL;
constexpr DWORD kEditEx = WS_EX_CLIENTEDGE;
constexpr unsigned kPanelTraits = ktOwnClass;

// InfoOf searches this table in order. Any kind it does not list gets the last entry, ImageList,
// which has no class, so that entry must stay last.
const TKindInfo kKinds[] = {
    {TControlKind::Panel,
     kPanelClass,
     kPanelEx,
     WS_CLIPCHILDREN,
     nullptr,
     kPanelTraits | ktDrawsCaption | ktFormColor,
     kNoCode,
     {kNoCode, kNoCode}},
    {TControlKind::GroupBox,
     kPanelClass,
     kPanelEx,
     WS_CLIPCHILDREN,
     nullptr,
     kPanelTraits | ktDrawsCaption,
     kNoCode,
     {kNoCode, kNoCode}},
    {TControlKind::TabSheet,
     kPanelClass,
     kPanelEx,
     WS_CLIPCHILDREN,
     nullptr,
     kPanelTraits,
     kNoCode,
     {kNoCode, kNoCode}},
    {TControlKind::Splitter,
     kPanelClass,
     kPanelEx,
     WS_CLIPCHILDREN,
     nullptr,
     kPanelTraits,
     kNoCode,
     {kNoCode, kNoCode}},
    {TControlKind::SpeedButton,
     kButtonClass,
     0,
     0,
     nullptr,
     ktOwnClass,
     kNoCode,
     {kNoCode, kNoCode}},
    {TControlKind::Label,
     L"STATIC",
     0,
     SS_LEFTNOWORDWRAP | SS_NOTIFY,
     nullptr,
     ktParentBack | ktSizedToText,
     kNoCode,
     {kNoCode, kNoCode}},
    {TControlKind::CheckBox,
     L"BUTTON",
     0,
     BS_AUTOCHECKBOX,
     nullptr,
     ktParentBack | ktSizedToText,
     BN_CLICKED,
     {kNoCode, kNoCode}},
    {TControlKind::Button, L"BUTTON", 0, 0, PushButtonStyle, 0, BN_CLICKED, {kNoCode, kNoCode}},
    {TControlKind::ColorButton,
     L"BUTTON",
     0,
     0,
     PushButtonStyle,
     ktSwatch,
     BN_CLICKED,
     {kNoCode, kNoCode}},
    {TControlKind::ColorPicker,
     L"BUTTON",
     0,
     0,
     PushButtonStyle,
     ktSwatch,
     BN_CLICKED,
     {kNoCode, kNoCode}},
    {TControlKind::Edit,
     L"EDIT",
     kEditEx,
     ES_AUTOHSCROLL,
     nullptr,
     0,
     kNoCode,
     {EN_CHANGE, kNoCode}},
    {TControlKind::Memo,
     L"EDIT",
     kEditEx,
     WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
     nullptr,
     0,
     kNoCode,
     {EN_CHANGE, kNoCode}},
    {TControlKind::RichEdit,
     nullptr,
     kEditEx,
     ES_MULTILINE | ES_AUTOVSCROLL,
     nullptr,
     0,
     kNoCode,
     {EN_CHANGE, kNoCode}},
    {TControlKind::UpDown,
     UPDOWN_CLASSW,
     0,
     UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
     nullptr,
     ktUntitled | ktScrollClick,
     kNoCode,
     {kNoCode, kNoCode}},
    {TControlKind::ComboBox,
     L"COMBOBOX",
     0,
     kListStyle | CBS_DROPDOWN | CBS_AUTOHSCROLL,
     ListStyle,
     ktList,
     kNoCode,
     {CBN_SELCHANGE, CBN_EDITCHANGE}},
    {TControlKind::DropDownList,
     L"COMBOBOX",
     0,
     kListStyle | CBS_DROPDOWNLIST,
     ListStyle,
     ktList,
     kNoCode,
     {CBN_SELCHANGE, CBN_EDITCHANGE}},
    {TControlKind::ColorComboBox,
     L"COMBOBOX",
     0,
     kListStyle | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
     nullptr,
     ktList,
     kNoCode,
     {CBN_SELCHANGE, CBN_EDITCHANGE}},
    {TControlKind::PageControl,
     WC_TABCONTROLW,
     WS_EX_CONTROLPARENT,
     WS_CLIPCHILDREN,
     nullptr,
     ktTabs | ktUntitled,
     kNoCode,
     {kNoCode, kNoCode}},
    {TControlKind::TabControl,
     WC_TABCONTROLW,
     0,
     0,
     StripStyle,
     ktTabs | ktUntitled,
     kNoCode,
     {kNoCode, kNoCode}},
    {TControlKind::ImageList, nullptr, 0, 0, nullptr, 0, kNoCode, {kNoCode, kNoCode}},
};

// A linear search by kind; if nothing matches, the last entry is returned.
const TKindInfo& InfoOf(TControlKind kind) {
  const auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                               [kind](const TKindInfo& k) { return k.kind == kind; });
  return it != std::end(kKinds) ? *it : kKinds[std::size(kKinds) - 1];
}

}  // namespace

// Room for the terminator, then cut to the count actually copied; a window without text gives an
// empty string.
std::wstring WindowText(HWND h) {
  const int n = ::GetWindowTextLengthW(h);
  std::wstring s(static_cast<std::size_t>(n) + 1, L'\0');
  s.resize(static_cast<std::size_t>(::GetWindowTextW(h, s.data(), n + 1)));
  return s;
}

bool Win32Control::Is(TKindTrait trait) const { return (InfoOf(def_.Kind).traits & trait) != 0; }

bool Win32Control::Create(HWND parent, UINT id) {
  const TKindInfo& k = InfoOf(def_.Kind);
  // ImageList, and any unlisted kind that falls back to it, has no window. RichEdit's class comes
  // from RichEditClass instead.
  if (!k.cls && def_.Kind != TControlKind::RichEdit) return false;
  const std::wstring caption = Widen(def_.Caption);
  // UpDown and tab controls are created with no text; the window gets the caption's title only
  // when it has one.
  const wchar_t* title = Is(ktUntitled) ? nullptr : caption.c_str();
  // Tab stops and read-only text as the description says, whatever the kind.
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (def_.Visible ? WS_VISIBLE : 0) |
                      (def_.Enabled ? 0 : WS_DISABLED) | k.style |
                      (k.styleOf ? k.styleOf(def_) : 0) | (IsTabStop(def_) ? WS_TABSTOP : 0) |
                      (def_.ReadOnly ? ES_READONLY : 0);
  const int x = def_.Left, y = def_.Top, w = def_.Width;
  // A combo's window is taller by its list: Height 21 gives a 221-pixel window, while the closed
  // control stays its own height.
  const int h = def_.Height + DropDownHeight();
  // Own classes ask for CS_DBLCLKS, so double clicks arrive as such.
  if (Is(ktOwnClass))
    return CreateOwn(k.cls, CS_DBLCLKS, k.exStyle, title, style, x, y, w, h, parent, id);
  return CreateSystem(k.cls ? k.cls : RichEditClass(), k.exStyle, title, style, x, y, w, h, parent,
                      id);
}

// Owner-drawn either because the description asks for it or because the kind's fixed style already
// is, as ColorComboBox's is.
bool Win32Control::OwnerDrawnList() const {
  return Is(ktList) && (def_.OwnerDraw || (InfoOf(def_.Kind).style & CBS_OWNERDRAWFIXED) != 0);
}

int Win32Control::DropDownHeight() const { return Is(ktList) ? kDropDownHeight : 0; }

void Win32Control::Fill() {
  HWND h = Hwnd();
  ::SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(form_.FormFont()), FALSE);
  // Colour precedence: the control's own colour, else the form's colour for ktFormColor kinds,
  // else clBtnFace.
  SetColor(def_.Color ? *def_.Color : Is(ktFormColor) ? form_.Def().Color : clBtnFace);
  // A sheet adds its tab at the end of its parent page control, so sheets appear in the order they
  // are filled. A sheet whose parent cannot be found gets no tab.
  if (def_.Kind == TControlKind::TabSheet) {
    if (Win32Control* pages = form_.Control(def_.Parent)) {
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      std::wstring text = Widen(def_.Caption);
      item.pszText = text.data();
      const int index = TabCtrl_GetItemCount(pages->Hwnd());
      TabCtrl_InsertItem(pages->Hwnd(), index, &item);
      // Only the first sheet stays visible; the others wait to be switched to.
      if (index > 0) ::ShowWindow(h, SW_HIDE);
    }
  }
  if (Is(ktList)) {
    // Index -1 sets the height of the selection field and 0 the height of list entries; both use
    // ItemHeight.
    if (def_.ItemHeight > 0 && OwnerDrawnList()) {
      ::SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), def_.ItemHeight);
      ::SendMessageW(h, CB_SETITEMHEIGHT, 0, def_.ItemHeight);
    }
    // items mirrors the combo's entries index for index, which OnDrawItem relies on. The widened
    // temporary lives until the send returns.
    for (const auto& text : def_.Items) {
      items.push_back({text});
      ::SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(text).c_str()));
    }
    if (def_.DropDownWidth > 0) ::SendMessageW(h, CB_SETDROPPEDWIDTH, def_.DropDownWidth, 0);
  }
  if (def_.Kind == TControlKind::TabControl) {
    // Each strip tab starts with an empty window handle, and the first tab is selected when there
    // are any.
    strip = std::make_unique<Win32TabStrip>();
    strip->SetHwnd(h);
    for (const auto& text : def_.Items) {
      items.push_back({text});
      strip->Add(text, WindowHandle());
    }
    if (!def_.Items.empty()) TabCtrl_SetCurSel(h, 0);
  }
  if (def_.Kind == TControlKind::CheckBox && def_.Checked)
    ::SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
}

// The colour is only stored while no window exists.
void Win32Control::SetColor(TColor color) {
  color_ = color;
  // The cached brush is dropped so the next WM_CTLCOLOR builds it again. RDW_ALLCHILDREN also
  // repaints children, which take the colour of what they sit on.
  brush_.Reset();
  if (Hwnd()) ::RedrawWindow(Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

LRESULT Win32Control::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The form sees every message first; if it handles one, its result is returned untouched.
  if (form_.ControlMessage(*this, msg, wParam, lParam, result)) return result;
  // A splitter with no target keeps the default cursor. Returning TRUE stops any further cursor
  // setting.
  if (msg == WM_SETCURSOR && def_.Kind == TControlKind::Splitter &&
      SplitterTarget(form_.Def(), def_.Name)) {
    ::SetCursor(::LoadCursorW(nullptr, VerticalSplitter() ? IDC_SIZENS : IDC_SIZEWE));
    return TRUE;
  }
  // The brush goes with the window; the message still reaches the default handler below.
  if (msg == WM_DESTROY) brush_.Reset();
  if (msg == WM_GETDLGCODE && def_.ReadOnly) {
    // Read-only text keeps the arrows to scroll; Tab, Enter and Esc go on to the dialog.
    return Win32Window::Handle(msg, wParam, lParam) & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
  }
  if (Is(ktSwatch)) {
    switch (msg) {
      // The system paints the push button, here or in these messages; the swatch goes over it.
      case WM_PAINT:
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_ENABLE:
      case BM_SETSTATE:
      case BM_SETSTYLE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_MOUSEMOVE:
        result = Win32Window::Handle(msg, wParam, lParam);
        // The swatch is drawn only while a window exists, after the default handler has painted
        // the button.
        if (Hwnd()) PaintSwatch();
        return result;
      default:
        break;
    }
  }
  return Win32Window::Handle(msg, wParam, lParam);
}

// ---- Painting ----

void Win32Control::PaintSwatch() {
  RECT rc;
  ::GetClientRect(Hwnd(), &rc);
  // The client rectangle, passed on as a TRect.
  const TRect client{rc.left, rc.top, rc.right, rc.bottom};
  // On the button's own device context, after the system drew the button.
  const WindowDc own(Hwnd());
  const HDC dc = own.Get();
  // A colour button is only its swatch; a picker adds a drop-down arrow in the rectangle
  // ColorPickerPaint returns.
  if (def_.Kind == TControlKind::ColorButton) {
    FillSwatch(dc, ColorButtonPaint(client, color_));
    return;
  }
  TRect arrow;
  FillSwatch(dc, ColorPickerPaint(client, color_, arrow));
  const COLORREF ink = ::GetSysColor(::IsWindowEnabled(Hwnd()) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  // The triangle points down: an arrow rect of 10..16 by 8..11 gives (10,8), (16,8) and apex
  // (13,11).
  const POINT tri[] = {{arrow.Left, arrow.Top},
                       {arrow.Right, arrow.Top},
                       {(arrow.Left + arrow.Right) / 2, arrow.Bottom}};
  const GdiBrush brush = SolidBrush(ink);
  const GdiPen pen = SolidPen(1, ink);
  // The selections are declared after the brush and pen, so they are undone first and neither
  // object is deleted while selected.
  GdiSelection fill(dc, brush.Get()), outline(dc, pen.Get());
  ::Polygon(dc, tri, 3);
}

// Returning false leaves system controls to paint themselves.
bool Win32Control::OnPaint() {
  if (!Is(ktOwnClass)) return false;
  if (def_.Kind == TControlKind::SpeedButton) {
    PaintSpeedButton();
  } else {
    PaintPanel();
  }
  return true;
}

// Nothing is erased: both paint routines fill the whole client area, so erasing first would only
// flicker.
bool Win32Control::OnEraseBackground(HDC) { return Is(ktOwnClass); }

// The colour comes from the form's idea of what lies behind this control, not from color_.
COLORREF Win32Control::FillBackground(HDC dc, const RECT& rc) {
  const COLORREF back = ResolveColor(form_.BackgroundOf(*this));
  FillSolid(dc, rc, back);
  return back;
}

void Win32Control::PaintPanel() {
  const PaintDc paint(Hwnd());
  const HDC dc = paint.Get();
  RECT rc;
  ::GetClientRect(Hwnd(), &rc);
  const COLORREF back = FillBackground(dc, rc);
  // TabSheet and Splitter stop after the background. A plain panel's caption is centred with
  // DT_NOPREFIX, so "&" shows as typed.
  if (!Is(ktDrawsCaption)) return;
  const std::wstring caption = WindowText(Hwnd());
  GdiSelection font(dc, form_.FormFont());
  ::SetBkMode(dc, TRANSPARENT);
  if (def_.Kind == TControlKind::GroupBox) {
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    RECT frame = rc;
    // The frame starts half a text line down, so the caption sits across its top edge.
    frame.top += tm.tmHeight / 2;
    ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!caption.empty()) {
      SIZE size{};
      ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
      // The label starts 8 pixels in and is 4 pixels wider than its text. A 50-pixel caption
      // covers 8..62, and its opaque background hides the frame behind it.
      RECT label{8, 0, 8 + size.cx + 4, tm.tmHeight};
      ::SetBkMode(dc, OPAQUE);
      ::SetBkColor(dc, back);
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
      // "&" marks the accelerator, as on labels.
      ::DrawTextW(dc, caption.c_str(), -1, &label, DT_CENTER | DT_SINGLELINE);
    }
  } else if (!caption.empty()) {
    ::SetTextColor(dc, TextColorOn(back));
    ::DrawTextW(dc, caption.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

void Win32Control::PaintSpeedButton() {
  const PaintDc paint(Hwnd());
  const HDC dc = paint.Get();
  RECT rc;
  ::GetClientRect(Hwnd(), &rc);
  const COLORREF back = FillBackground(dc, rc);
  // The button is sunken while pressed, raised while hovered, and flat otherwise.
  if (pressed) {
    ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
  } else if (hover) {
    ::DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
  }
  const int shift = pressed ? 1 : 0;
  // A 16-pixel glyph is centred: a 24 by 24 client puts it at 4,4, or 5,5 while pressed.
  const int gx = (rc.right - 16) / 2 + shift, gy = (rc.bottom - 16) / 2 + shift;
  const bool enabled = ::IsWindowEnabled(Hwnd()) != FALSE;
  // A glyph replaces the caption entirely.
  if (def_.Glyph != TGlyph::None) {
    DrawGlyph(dc, def_.Glyph, gx, gy, enabled);
    return;
  }
  // The text comes from the form's caption for this control rather than from the window text.
  const std::wstring text = Widen(form_.CaptionOf(def_));
  GdiSelection font(dc, form_.FormFont());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, enabled ? TextColorOn(back) : ::GetSysColor(COLOR_GRAYTEXT));
  RECT tr = rc;
  ::OffsetRect(&tr, shift, shift);
  // "&" marks the accelerator, as on other buttons.
  ::DrawTextW(dc, text.c_str(), -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The form draws first. Then picture buttons are drawn, then owner-drawn list entries.
bool Win32Control::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (form_.ControlDrawItem(*this, item)) return true;
  if (def_.Kind == TControlKind::Button && IsButtonGlyph(def_.Glyph)) {
    // The button's own font if one was set, otherwise the form's.
    HFONT own = reinterpret_cast<HFONT>(::SendMessageW(Hwnd(), WM_GETFONT, 0, 0));
    DrawPictureButton(item, def_.Glyph, own ? own : form_.FormFont(), def_.Default);
    return true;
  }
  // An itemID of -1 means there is no entry, as in an empty list. An entry beyond items was not
  // added by Fill, so it is left undrawn here.
  if (!Is(ktList) || item.itemID == static_cast<UINT>(-1) || item.itemID >= items.size()) {
    return false;
  }
  // The entry's swatch, its picture and its text, in the colours and style the form wants.
  const TListItem& entry = items[item.itemID];
  TItemDraw look;
  look.Index = static_cast<int>(item.itemID);
  look.Selected = (item.itemState & ODS_SELECTED) != 0;
  // Default selection colours, which ItemDraw may change along with the font style.
  look.TextColor = look.Selected ? clHighlightText : clWindowText;
  look.Background = look.Selected ? clHighlight : clWindow;
  look.FontStyle = entry.FontStyle;
  form_.ItemDraw(*this, look);
  FillSolid(item.hDC, item.rcItem, ResolveColor(look.Background));
  RECT tr = item.rcItem;
  tr.left += 2;
  // A swatch 20 pixels wide, inset 2 pixels at top and bottom. With rcItem.left 0 the swatch spans
  // 2..22 and the text starts at 26.
  if (entry.Color != clNone) {
    RECT swatch{tr.left, item.rcItem.top + 2, tr.left + 20, item.rcItem.bottom - 2};
    FillSolid(item.hDC, swatch, ResolveColor(entry.Color));
    ::FrameRect(item.hDC, &swatch, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    tr.left = swatch.right + 4;
  }
  if (entry.Image != TItemImage::None) {
    // The 12-pixel image is centred vertically, and the text moves 16 pixels right.
    DrawItemImage(item.hDC, entry.Image, tr.left, (item.rcItem.top + item.rcItem.bottom - 12) / 2);
    tr.left += 16;
  }
  DrawEntryText(item.hDC, tr, entry.Text, look);
  return true;
}

void Win32Control::DrawEntryText(HDC dc, RECT rc, const std::string& text, const TItemDraw& look) {
  GdiFont styled;
  // Style 0 creates no font. Otherwise the control's current font is copied with each style flag
  // set from FontStyle.
  if (look.FontStyle != 0) {
    LOGFONTW lf{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Hwnd(), WM_GETFONT, 0, 0)), sizeof lf, &lf);
    // Each flag replaces the base font's own setting, so an italic-only style on a bold font comes
    // out normal weight.
    lf.lfWeight = (look.FontStyle & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (look.FontStyle & fsItalic) ? TRUE : FALSE;
    lf.lfUnderline = (look.FontStyle & fsUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (look.FontStyle & fsStrikeOut) ? TRUE : FALSE;
    styled.Reset(::CreateFontIndirectW(&lf));
  }
  GdiSelection font(dc, styled.Get());
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ResolveColor(look.TextColor));
  ::DrawTextW(dc, Widen(text).c_str(), -1, &rc, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool Win32Control::OnCtlColor(HDC dc, HBRUSH& brush) {
  // Labels and check boxes show the colour of what they sit on.
  if (!Is(ktParentBack)) return false;
  // If the parent is one of the form's controls, its background is used; otherwise the form's
  // colour is.
  Win32Window* parent = ObjectOf(::GetParent(Hwnd()));
  auto* owner = dynamic_cast<Win32Control*>(parent);
  const TColor back = owner ? form_.BackgroundOf(*owner) : form_.Def().Color;
  // The brush is built once and kept until SetColor or WM_DESTROY drops it.
  if (!brush_) brush_ = SolidBrush(ResolveColor(back));
  ::SetBkColor(dc, ResolveColor(back));
  // A font of the control's own brings its colour.
  if (font.Get()) ::SetTextColor(dc, ResolveColor(fontDesc.Color));
  brush = brush_.Get();
  return true;
}

// ---- Input ----

bool Win32Control::VerticalSplitter() const {
  // A top- or bottom-aligned splitter moves up and down and resizes its target's height; any other
  // alignment resizes width.
  return def_.Align == TAlign::alTop || def_.Align == TAlign::alBottom;
}

// The form may take the press first.
bool Win32Control::OnMouseDown(TMouseButton b, TShiftState s, TPoint p, bool dbl) {
  if (form_.ControlMouseDown(*this, b, s, p, dbl)) return true;
  // The drag start is kept in screen coordinates, so it stays valid as the splitter itself moves.
  if (b == TMouseButton::mbLeft && def_.Kind == TControlKind::Splitter) {
    POINT pt{p.X, p.Y};
    ::ClientToScreen(Hwnd(), &pt);
    splitting_ = true;
    splitFrom_ = {pt.x, pt.y};
    ::SetCapture(Hwnd());
    return true;
  }
  // Capture keeps the release coming here, even off the button.
  if (b == TMouseButton::mbLeft && def_.Kind == TControlKind::SpeedButton) {
    pressed = true;
    ::SetCapture(Hwnd());
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    return true;
  }
  // Other own-class kinds swallow presses; system controls get them.
  return Is(ktOwnClass);
}

bool Win32Control::OnMouseUp(TMouseButton b, TShiftState, TPoint p) {
  // Any button's release ends a drag.
  if (def_.Kind == TControlKind::Splitter && splitting_) {
    splitting_ = false;
    ::ReleaseCapture();
    return true;
  }
  if (def_.Kind != TControlKind::SpeedButton || b != TMouseButton::mbLeft) return false;
  const bool wasPressed = pressed;
  pressed = false;
  ::ReleaseCapture();
  ::InvalidateRect(Hwnd(), nullptr, FALSE);
  RECT rc;
  ::GetClientRect(Hwnd(), &rc);
  const POINT pt{p.X, p.Y};
  // A click needs both press and release on the button; releasing outside cancels it. p is in
  // client coordinates, as rc is.
  if (wasPressed && ::PtInRect(&rc, pt)) form_.ControlClick(*this);
  return true;
}

// With a left-aligned splitter started at x 100 and the pointer now at 130, delta is 30. If the
// target can only grow from 200 to 220, moved is 20 and the start becomes 120, so the pointer
// keeps its offset from the splitter.
void Win32Control::SplitterMoved(TPoint client) {
  POINT pt{client.X, client.Y};
  ::ClientToScreen(Hwnd(), &pt);
  const bool vertical = VerticalSplitter();
  const int delta = vertical ? pt.y - splitFrom_.Y : pt.x - splitFrom_.X;
  // The splitter follows the pointer only as far as its target may change.
  const TControlDef* target = SplitterTarget(form_.Def(), def_.Name);
  // With no target, before and after are both 0 and the start never moves.
  const int before = target ? (vertical ? target->Height : target->Width) : 0;
  form_.DragSplitter(def_.Name, delta);
  target = SplitterTarget(form_.Def(), def_.Name);
  const int after = target ? (vertical ? target->Height : target->Width) : 0;
  const bool farEdge = def_.Align == TAlign::alBottom || def_.Align == TAlign::alRight;
  // For a bottom or right splitter the target lies beyond it, so moving toward it shrinks the
  // target.
  const int moved = farEdge ? before - after : after - before;
  (vertical ? splitFrom_.Y : splitFrom_.X) += moved;
}

bool Win32Control::OnMouseMove(TShiftState, TPoint p) {
  // A splitter consumes every move, dragging or not.
  if (def_.Kind == TControlKind::Splitter) {
    if (splitting_) SplitterMoved(p);
    return true;
  }
  if (def_.Kind != TControlKind::SpeedButton) return false;
  // TME_LEAVE is requested once per entry; the hover flag stops repeats until OnMouseLeave clears
  // it.
  if (!hover) {
    hover = true;
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Hwnd(), 0};
    ::TrackMouseEvent(&tme);
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
  }
  return true;
}

bool Win32Control::OnMouseLeave() {
  if (def_.Kind != TControlKind::SpeedButton) return false;
  hover = false;
  ::InvalidateRect(Hwnd(), nullptr, FALSE);
  return true;
}

bool Win32Control::OnContextMenu(TPoint screen, bool) {
  return form_.ControlContextMenu(*this, screen);
}

// ---- Notifications ----

void Win32Control::TakeChosenEntry() {
  // With no selection CB_GETCURSEL gives CB_ERR, a negative value, so nothing is copied.
  const auto index = ::SendMessageW(Hwnd(), CB_GETCURSEL, 0, 0);
  const auto len = ::SendMessageW(Hwnd(), CB_GETLBTEXTLEN, index, 0);
  if (index < 0 || len < 0) return;
  std::wstring text(static_cast<std::size_t>(len) + 1, L'\0');
  ::SendMessageW(Hwnd(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  ::SetWindowTextW(Hwnd(), text.c_str());
}

// The click code is tested first. A combo counts both selection and edit changes as changes; an
// edit counts only EN_CHANGE.
bool Win32Control::OnCommand(WORD code) {
  const TKindInfo& k = InfoOf(def_.Kind);
  if (code == k.click) {
    form_.ControlClick(*this);
    return true;
  }
  if (code != k.change[0] && code != k.change[1]) return false;
  // The edit takes the chosen entry only after this notification: give it now, so the form
  // reads what was chosen.
  if (code == CBN_SELCHANGE && def_.Kind == TControlKind::ComboBox) TakeChosenEntry();
  form_.ControlChange(*this);
  return true;
}

// Only UpDown has ktScrollClick.
bool Win32Control::OnScroll(WORD code) {
  // An up-down's arrow has changed its position: a click, as the user sees it.
  if (!Is(ktScrollClick) || code != SB_THUMBPOSITION) return false;
  form_.ControlClick(*this);
  return true;
}

bool Win32Control::OnNotify(NMHDR* nm, LRESULT& result) {
  // Only tab-kind controls report a change, and only for TCN_SELCHANGE; result 0 goes back to the
  // tab control.
  if (!Is(ktTabs) || nm->code != TCN_SELCHANGE) return false;
  form_.ControlChange(*this);
  result = 0;
  return true;
}

}  // namespace rilo
