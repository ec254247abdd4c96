/*
 * Builds and runs the program's font chooser. RiloFontDialogDef describes the form's controls, and
 * TRiloFontDialog answers the form host's create, show, control-event and draw callbacks.
 * FormCreate fills the character-set, style and font lists, then LoadFont puts the starting font
 * into the controls. From then on almost every change goes through SetSampleFont, which rebuilds
 * FSampleFont from the controls and repaints the sample. The colour picker and the three R, G, B
 * up-downs mirror each other through SetSampleFont and Edit1Change, with FUpdatingColor stopping
 * one from re-entering the other.
 */
#include "settings/RiloFontDialogUnit.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "settings/ColorPalette.h"

namespace rilo {
namespace {

// Control names shared by the form definition and the event handlers; ControlEvent matches an
// event by comparing its control name with these.
constexpr char kFontBox[] = "JvFontComboBox";
constexpr char kStyleBox[] = "FontStyleComboBox";
constexpr char kSizeBox[] = "FontSizeComboBox";
constexpr char kCharsetBox[] = "CharsetComboBox";
constexpr char kPicker[] = "JvOfficeColorButton";
constexpr char kSample[] = "SampleRiloRichEdit";
constexpr char kMarker[] = "FontColorSpeedButton";
// UpDown1..3 hold red, green and blue: entry i takes byte i of the colour value, lowest byte
// first.
constexpr char kColorUpDowns[3][8] = {"UpDown1", "UpDown2", "UpDown3"};

// Sets a flag for one synchronisation step and clears it however the step ends.
class TFlagHold {
 public:
  explicit TFlagHold(bool& flag) : flag_(flag) { flag_ = true; }
  // Runs on every exit from the scope, an exception included, so the flag cannot stay set and
  // block later colour updates.
  ~TFlagHold() { flag_ = false; }
  TFlagHold(const TFlagHold&) = delete;
  TFlagHold& operator=(const TFlagHold&) = delete;

 private:
  bool& flag_;
};

// Picks the icon drawn beside a typeface in the font list; a type outside the three cases gets no
// icon.
TItemImage ImageOf(TFontType type) {
  switch (type) {
    case TFontType::TrueType:
      return TItemImage::TrueTypeFont;
    case TFontType::Device:
      return TItemImage::DeviceFont;
    case TFontType::Raster:
      return TItemImage::RasterFont;
  }
  return TItemImage::None;
}

// Matches bytes, so the full-width form is found only when the name is UTF-8 encoded.
bool IsVertical(const std::string& name) {
  return name.rfind("@", 0) == 0 || name.rfind("\xEF\xBC\xA0", 0) == 0;  // "@" or U+FF20
}

}  // namespace

// Built once, on the first call, and the same object is returned by reference each time, so the
// constructor and ExecuteFontDialog read one definition.
const TFormDef& RiloFontDialogDef() {
  static const TFormDef form = [] {
    TFormDef f;
    f.Name = "RiloFontDialog";
    f.Caption = "RiloFontDialog";
    f.ClientWidth = 427;
    f.ClientHeight = 209;
    f.FontName = "Tahoma";
    f.FontSize = 8;
    f.FontHeight = 11;
    f.Position = TPosition::poOwnerFormCenter;
    // One hint for both the marker label and its button; the popup's single item N1 is what resets
    // the marker.
    const char* hint = "右クリックから無しに変更できます";
    // Creation order is the tab order; a label's accelerator focuses the list it names, or
    // else the control after it.
    f.Controls = {
        Label("Label1", "フォント名(&F)：").At(16, 11, 65, 13).Focuses(kFontBox),
        DropDownList(kFontBox).At(87, 8, 145, 22).Drawn().EntriesHigh(16),
        Label("Label2", "スタイル(&Y)：").At(25, 42, 56, 13).Focuses(kStyleBox),
        DropDownList(kStyleBox)
            .At(87, 39, 145, 22)
            .Drawn()
            .EntriesHigh(16)
            .List({"標準", "斜体", "太字", "太字 斜体"}),
        Label("Label3", "サイズ(&S)：").At(238, 11, 49, 13).Focuses(kSizeBox),
        ComboBox(kSizeBox)
            .At(286, 8, 44, 21)
            .List({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36",
                   "48", "72"}),
        GroupBox("GroupBox1", "文字飾り").At(16, 67, 177, 105),
        CheckBox("StrikeOutCheckBox", "取消線(&K)").In("GroupBox1").At(16, 24, 97, 17),
        CheckBox("UnderLineCheckBox", "下線(&U)").In("GroupBox1").At(16, 47, 97, 17),
        ColorPicker(kPicker).In("GroupBox1").At(17, 70, 35, 22).Colored(clDefault),
        Label("Label4", "&R:").At(16, 181, 14, 13),
        Edit("Edit1").At(33, 178, 35, 21).Text("0"),
        Label("Label5", "&G:").At(92, 181, 14, 13),
        Edit("Edit2").At(107, 178, 35, 21).Text("0"),
        Label("Label6", "&B:").At(166, 181, 14, 13),
        Edit("Edit3").At(181, 178, 35, 21).Text("0"),
        GroupBox("GroupBox2", "サンプル").At(208, 67, 201, 105),
        Panel("SamplePanel").In("GroupBox2").At(2, 15, 197, 88).Text("Aaあぁアァ亜字"),
        RichEdit(kSample).In("SamplePanel").At(0, 0, 197, 88).Aligned(TAlign::alClient),
        OkButton("BitBtn1", "OK").At(343, 8, 75, 25),
        CancelButton("BitBtn2", "Cancel").At(343, 40, 75, 25),
        DropDownList(kCharsetBox).At(310, 176, 109, 21).Hidden(),
        UpDown("UpDown1").At(68, 178, 16, 21).Buddy("Edit1").Range(0, 255, 0),
        UpDown("UpDown2").At(142, 178, 16, 21).Buddy("Edit2").Range(0, 255, 0),
        UpDown("UpDown3").At(216, 178, 16, 21).Buddy("Edit3").Range(0, 255, 0),
        Panel("ClorBtnPanel").At(238, 37, 100, 24).Hidden(),
        Label("Label8", "マーカー色(&C)：").In("ClorBtnPanel").At(1, 5, 71, 13).WithHint(hint),
        ColorButton(kMarker)
            .In("ClorBtnPanel")
            .At(71, 3, 23, 16)
            .Colored(clNone)
            .WithHint(hint)
            .Popup("NonColoorPopupMenu"),
    };
    // N1's click reaches ControlEvent with the event's Source, and N1Click sets the colour of the
    // control that Source names to clNone.
    f.Menus = {{"NonColoorPopupMenu", {{"N1", "なし", ""}}}};
    return f;
  }();
  return form;
}

// Each Value becomes a list entry's Data, which LoadFont matches against the font's character set
// and SetSampleFont copies back.
const std::vector<TCharsetName>& CharsetNames() {
  static const std::vector<TCharsetName> names = {
      {"ANSI_CHARSET", 0},     {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},
      {"MAC_CHARSET", 77},     {"SHIFTJIS_CHARSET", 128},   {"HANGEUL_CHARSET", 129},
      {"JOHAB_CHARSET", 130},  {"GB2312_CHARSET", 134},     {"CHINESEBIG5_CHARSET", 136},
      {"GREEK_CHARSET", 161},  {"TURKISH_CHARSET", 162},    {"HEBREW_CHARSET", 177},
      {"ARABIC_CHARSET", 178}, {"BALTIC_CHARSET", 186},     {"RUSSIAN_CHARSET", 204},
      {"THAI_CHARSET", 222},   {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
  };
  return names;
}

void ArrangeFontList(IFormControls& form, const std::string& box, const ITextCompare& compare) {
  // The selected name is captured before the list is rearranged; with no selection nothing is
  // remembered and nothing is selected afterwards.
  const std::string remembered = form.ItemIndex(box) >= 0 ? form.Text(box) : std::string();
  std::vector<TListItem> list = form.ListItems(box);
  // Stable, so names the comparer treats as equal keep their listed order.
  std::stable_sort(list.begin(), list.end(), [&](const TListItem& a, const TListItem& b) {
    return compare.CompareIgnoreCase(a.Text, b.Text) < 0;
  });
  // Vertical-writing names go to the end in their sorted order; a placeholder keeps the place.
  const std::size_t n = list.size();
  // Only the first n entries are scanned, so the copies appended at the end are not moved again;
  // e.g. [@A, B, @C] becomes [*, B, *, @A, @C].
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsVertical(list[i].Text)) continue;
    list.push_back(list[i]);
    list[i] = TListItem{"*"};
  }
  // Walks backwards so each erase leaves the indices still to be visited unchanged; the
  // placeholders and every name containing '(' are removed.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i].Text == "*" || list[i].Text.find('(') != std::string::npos) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  form.SetListItems(box, list);
  int index = -1;
  // Looks the remembered name up by exact text in the rearranged list; if it was dropped, index
  // stays -1 and the box has no selection.
  for (std::size_t i = 0; i < list.size() && !remembered.empty(); ++i) {
    if (list[i].Text == remembered) {
      index = static_cast<int>(i);
      break;
    }
  }
  form.SetItemIndex(box, index);
}

int FontSizeFromText(const std::string& text) {
  // A whole number: blanks before it, a sign, digits, nothing after.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text, blanks only, or a lone sign all give 10.
  if (i == text.size()) return 10;
  long long value = 0;
  for (; i < text.size(); ++i) {
    // Any other character, a trailing blank or a decimal point included, rejects the whole text:
    // "12 " and "12.5" both give 10.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 10;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so the long long never grows far past INT_MAX; "2147483648" and
    // "-2147483648" give 10, while "-2147483647" is accepted.
    if (value > INT_MAX) return 10;
  }
  return static_cast<int>(negative ? -value : value);
}

// Only copies the ports and the starting font; no control is touched until FormCreate.
TRiloFontDialog::TRiloFontDialog(const TFontDialogPorts& ports, const TFontDesc& font)
    : ports_(ports), FLoadFont(font) {
  // The composed font starts as the dialog's own font.
  const TFormDef& def = RiloFontDialogDef();
  FSampleFont.Name = def.FontName;
  FSampleFont.Size = def.FontSize;
  FSampleFont.Style = 0;
  FSampleFont.Color = clWindowText;
  FSampleFont.Charset = 1;  // DEFAULT_CHARSET
}

void TRiloFontDialog::FormCreate(IFormControls& f) {
  // Shift without Ctrl at creation shows the hidden character-set box, and SetSampleFont reads
  // that box only while it is visible.
  if (ports_.Keyboard.ShiftDown() && !ports_.Keyboard.CtrlDown()) f.SetVisible(kCharsetBox, true);
  std::vector<TListItem> charsets;
  for (const auto& c : CharsetNames())
    charsets.push_back({c.Name, clNone, TItemImage::None, c.Value});
  f.SetListItems(kCharsetBox, charsets);

  // Each style entry is drawn in its style.
  const std::uint8_t styles[] = {0, fsItalic, fsBold, fsBold | fsItalic};
  std::vector<TListItem> entries = f.ListItems(kStyleBox);
  // Bounded by 4 so a list of another length cannot index past styles; the order matches the
  // indices SetSampleFont maps back to style bits.
  for (std::size_t i = 0; i < entries.size() && i < 4; ++i) entries[i].FontStyle = styles[i];
  f.SetListItems(kStyleBox, entries);

  std::vector<TListItem> fonts;
  for (const auto& face : ports_.Fonts.ScreenFonts()) {
    fonts.push_back({face.Name, clNone, ImageOf(face.Type)});
  }
  f.SetListItems(kFontBox, fonts);
  // The list is arranged after it is filled, so LoadFont then selects the starting font's name in
  // its final position.
  ArrangeFontList(f, kFontBox, ports_.Compare);
  LoadFont(f, FLoadFont);
}

void TRiloFontDialog::FormShow(IFormControls& f) {
  // Only the first show composes the sample; later shows leave it as it was.
  if (!FShowPending) return;
  FShowPending = false;
  SetSampleFont(f);
}

void TRiloFontDialog::ControlEvent(IFormControls& f, const TControlEvent& e) {
  const std::string& c = e.Control;
  switch (e.Kind) {
    case TControlEventKind::Change:
      // A change to any control that makes up the font recomposes the sample; the R, G, B edits
      // instead go through Edit1Change, which sets the picker's colour.
      if (c == kFontBox || c == kStyleBox || c == kSizeBox || c == kCharsetBox || c == kPicker) {
        SetSampleFont(f);
      } else if (c == "Edit1" || c == "Edit2" || c == "Edit3") {
        Edit1Change(f);
      }
      break;
    case TControlEventKind::Click:
      if (c == "StrikeOutCheckBox" || c == "UnderLineCheckBox") {
        SetSampleFont(f);
      } else if (c == kPicker) {
        JvOfficeColorButtonClick(f);
      } else if (c == kMarker) {
        FontColorSpeedButtonClick(f, c);
      } else if (c == "N1") {
        N1Click(f, e.Source);
      }
      break;
    case TControlEventKind::DblClick:
      // An empty control name means the form itself was double-clicked.
      if (c.empty()) FormDblClick(f);
      break;
  }
}

void TRiloFontDialog::DrawItem(IFormControls&, const std::string& control, TItemDraw& item) {
  if (control == kStyleBox) FontStyleComboBoxDrawItem(item);
}

void TRiloFontDialog::LoadFont(IFormControls& f, const TFontDesc& font) {
  f.SetColor(kPicker, font.Color);
  f.SetChecked("StrikeOutCheckBox", (font.Style & fsStrikeOut) != 0);
  f.SetChecked("UnderLineCheckBox", (font.Style & fsUnderline) != 0);
  // When no entry's Data equals the font's character set, the box keeps its current selection.
  const std::vector<TListItem> charsets = f.ListItems(kCharsetBox);
  for (std::size_t i = 0; i < charsets.size(); ++i) {
    if (charsets[i].Data == font.Charset) {
      f.SetItemIndex(kCharsetBox, static_cast<int>(i));
      break;
    }
  }
  // The font's name: its entry, or no entry (the name is kept) when the screen lacks it.
  FFontName = font.Name;
  const std::vector<std::string> names = f.Items(kFontBox);
  int found = -1;
  // Exact match first, then a case-insensitive one, so an exact name wins over an earlier entry
  // that differs only in case.
  for (std::size_t i = 0; i < names.size() && found < 0; ++i) {
    if (names[i] == font.Name) found = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < names.size() && found < 0; ++i) {
    if (ports_.Compare.EqualIgnoreCase(names[i], font.Name)) found = static_cast<int>(i);
  }
  f.SetItemIndex(kFontBox, found);
  // Italic gives index 1, bold 2, both 3, neither 0; underline and strike-out went to the check
  // boxes above.
  const bool italic = (font.Style & fsItalic) != 0, bold = (font.Style & fsBold) != 0;
  f.SetItemIndex(kStyleBox, italic && bold ? 3 : italic ? 1 : bold ? 2 : 0);
  // The clamped size is shown as text; a matching list entry is selected, otherwise the selection
  // is cleared and the text stands alone, e.g. 13 shows "13" with no entry.
  const std::string size = std::to_string(ClampFontSize(font.Size));
  const std::vector<std::string> sizes = f.Items(kSizeBox);
  const auto entry = std::find(sizes.begin(), sizes.end(), size);
  if (entry != sizes.end()) {
    f.SetItemIndex(kSizeBox, static_cast<int>(entry - sizes.begin()));
  } else {
    f.SetItemIndex(kSizeBox, -1);
  }
  f.SetText(kSizeBox, size);
  SetSampleFont(f);
}

void TRiloFontDialog::SetSampleFont(IFormControls& f) {
  f.SetText(kSample, "");
  TFontDesc& s = FSampleFont;
  // With no entry selected (a name the screen lacks, kept by LoadFont) FFontName keeps the last
  // known name, so the sample still uses it.
  if (f.ItemIndex(kFontBox) >= 0) FFontName = f.Text(kFontBox);
  s.Name = FFontName;
  switch (f.ItemIndex(kStyleBox)) {
    case 1:
      s.Style = fsItalic;
      break;
    case 2:
      s.Style = fsBold;
      break;
    case 3:
      s.Style = fsBold | fsItalic;
      break;
    default:
      s.Style = 0;
      break;
  }
  // Text that is not a whole number composes as 10, then every size is clamped to the dialogs'
  // range.
  s.Size = ClampFontSize(FontSizeFromText(f.Text(kSizeBox)));
  if (f.Checked("UnderLineCheckBox")) s.Style |= fsUnderline;
  if (f.Checked("StrikeOutCheckBox")) s.Style |= fsStrikeOut;
  s.Color = f.Color(kPicker);
  // While the box is hidden FSampleFont keeps the character set it started with or last took.
  if (f.Visible(kCharsetBox)) {
    const int i = f.ItemIndex(kCharsetBox);
    const std::vector<TListItem> charsets = f.ListItems(kCharsetBox);
    if (i >= 0 && i < static_cast<int>(charsets.size())) {
      s.Charset = static_cast<std::uint8_t>(charsets[static_cast<std::size_t>(i)].Data);
    }
  }
  f.SetFont(kSample, s);
  const TColor marker = f.Color(kMarker);
  // The marker colour is the sample's background; no marker (clNone) shows the ordinary window
  // colour.
  f.SetColor(kSample, marker == clNone ? clWindow : marker);
  // The sample shows the font's name, a line break, then the panel's fixed sample text.
  f.SetText(kSample, s.Name + "\r" + f.Text("SamplePanel"));

  // While Edit1Change holds the flag this step is skipped, so the up-downs are not rewritten from
  // the colour they just produced.
  if (FUpdatingColor) return;
  TFlagHold hold(FUpdatingColor);
  // System colours are resolved to RGB first; e.g. 0x00336699 sets UpDown1 to 153 (0x99), UpDown2
  // to 102 and UpDown3 to 51.
  const TColor rgb = ports_.Colors.ToRgb(s.Color);
  for (int i = 0; i < 3; ++i) {
    f.SetPosition(kColorUpDowns[i],
                  static_cast<int>((static_cast<std::uint32_t>(rgb) >> (8 * i)) & 0xFF));
  }
}

void TRiloFontDialog::Edit1Change(IFormControls& f) {
  // Setting an up-down's position can raise its edit's Change, which calls back here; the held
  // flag makes such nested calls return at once.
  if (FUpdatingColor) return;
  TFlagHold hold(FUpdatingColor);
  TColor color = 0;
  // Reads the up-downs' positions rather than the edits' text, each kept to one byte: 153, 102, 51
  // give 0x00336699.
  for (int i = 0; i < 3; ++i) color |= (f.Position(kColorUpDowns[i]) & 0xFF) << (8 * i);
  f.SetColor(kPicker, color);
}

void TRiloFontDialog::FormDblClick(IFormControls& f) { f.SetVisible(kCharsetBox, true); }

void TRiloFontDialog::FontStyleComboBoxDrawItem(TItemDraw& item) {
  if (item.Selected) {
    item.TextColor = 0xFF0000;  // blue on the highlight
  } else {
    item.Background = 0xFFFFFF;
  }
}

void TRiloFontDialog::JvOfficeColorButtonClick(IFormControls& f) {
  // The palette opens at the picker's screen rectangle; both colour handlers pass the same
  // FCustomColors.
  if (auto chosen = DropDownColorPalette(ports_.Forms, ports_.Dialogs, f.Color(kPicker),
                                         f.ScreenBoundsOf(kPicker), FCustomColors)) {
    // A palette dismissed without a choice changes nothing.
    f.SetColor(kPicker, *chosen);
  }
}

void TRiloFontDialog::FontColorSpeedButtonClick(IFormControls& f, const std::string& sender) {
  // Cancelling the colour dialog leaves the button's colour and the sample as they were.
  if (auto chosen = ports_.Dialogs.PickColor(f.Color(sender), FCustomColors)) {
    f.SetColor(sender, *chosen);
    SetSampleFont(f);
  }
}

void TRiloFontDialog::N1Click(IFormControls& f, const std::string& popupComponent) {
  f.SetColor(popupComponent, clNone);
  SetSampleFont(f);
}

bool ExecuteFontDialog(const TFontDialogPorts& ports, TFontDesc& font) {
  TRiloFontDialog dialog(ports, font);
  // Any result other than OK returns false with font untouched; on OK the composed sample font is
  // copied out.
  if (ports.Forms.ShowModal(RiloFontDialogDef(), dialog) != TModalResult::mrOk) return false;
  font = dialog.GetSampleFont();
  return true;
}

}  // namespace rilo
