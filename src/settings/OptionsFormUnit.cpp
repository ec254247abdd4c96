/*
 * Defines the options dialog and its logic. OptionsFormDef builds the form once. TOptionsForm
 * fills it from a copy of the settings in FormShow and keeps the preview tab control, memo and
 * title bar sample in step as controls change. The controls are copied back into FValues only when
 * the dialog closes with OK. FormCreate must run before FormShow, because it adds the long sample
 * tab and fills the colour list that FormShow selects from. The chosen title bar colour is tracked
 * in FColor, and the chosen font stays in FPreviewFont until close.
 */
#include "settings/OptionsFormUnit.h"

#include <optional>

#include "common/Application.h"
#include "platform/Dialogs.h"

namespace rilo {
namespace {

// Sets the high byte to 0xFF and keeps the index in the low bits, so SystemColor(5) is 0xFF000005.
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0xFF000000u | index); }

const std::vector<std::string>& PositionItems() {
  static const std::vector<std::string> items{
      "左上内側", "右上内側", "左下内側", "右下内側", "固定位置",
      "左上外側", "右上外側", "左下外側", "右下外側",
  };
  return items;
}

// The fifth item of PositionItems; choosing it hides ActiveRiloLabel.
constexpr int kFixedPositionIndex = 4;
constexpr char kTabHint[] = "幅を固定する時に設定してください";

}  // namespace

// Lists code names, values and captions. The clNone entry is kept here but left out of the colour
// combo box by FormCreate.
const std::vector<TColorName>& ColorNames() {
  static const std::vector<TColorName> names{
      {"clNone", clNone, "無地"},
      {"clBlack", 0x000000, "黒"},
      {"clRed", 0x0000FF, "赤"},
      {"clLime", 0x00FF00, "ﾗｲﾑ"},
      {"clYellow", 0x00FFFF, "黄"},
      {"clBlue", 0xFF0000, "青"},
      {"clFuchsia", 0xFF00FF, "ﾏｾﾞﾝﾀﾞ"},
      {"clAqua", 0xFFFF00, "ｼｱﾝ"},
      {"clSilver", 0xC0C0C0, "銀"},
      {"clMoneyGreen", 0xC0DCC0, "薄緑"},
      {"clSkyBlue", 0xF0CAA6, "空"},
      {"clCream", 0xF0FBFF, "ｸﾘｰﾑ"},
      {"clMedGray", 0xA4A0A0, "薄灰"},
      {"clGray", 0x808080, "灰"},
      {"clMaroon", 0x000080, "栗"},
      {"clGreen", 0x008000, "緑"},
      {"clOlive", 0x008080, "ｵﾘｰﾌﾞ"},
      {"clNavy", 0x800000, "濃紺"},
      {"clPurple", 0x800080, "紫"},
      {"clTeal", 0x808000, "青緑"},
      {"clWhite", 0xFFFFFF, "白"},
      {"clScrollBar", SystemColor(0), "ｽｸﾛｰﾙﾊﾞｰの色"},
      {"clBackground", SystemColor(1), "ﾃﾞｽｸﾄｯﾌﾟ背景"},
      {"clAppWorkSpace", SystemColor(12), "作業領域"},
      {"clWindow", SystemColor(5), "ｳｨﾝﾄﾞｳ背景"},
      {"clActiveCaption", SystemColor(2), "ｱｸﾃｨﾌﾞﾀｲﾄﾙﾊﾞｰ"},
      {"clCaptionText", SystemColor(9), "ｱｸﾃｨﾌﾞﾀｲﾄﾙ文字"},
      {"clActiveBorder", SystemColor(10), "ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ境界"},
      {"clInactiveCaption", SystemColor(3), "非ｱｸﾃｨﾌﾞﾀｲﾄﾙﾊﾞｰ"},
      {"clInactiveCaptionText", SystemColor(19), "非ｱｸﾃｨﾌﾞﾀｲﾄﾙ文字"},
      {"clInactiveBorder", SystemColor(11), "非ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ境界"},
      {"clMenu", SystemColor(4), "ﾒﾆｭｰ背景"},
      {"clMenuText", SystemColor(7), "ﾒﾆｭｰ文字"},
      {"clWindowFrame", SystemColor(6), "ｳｨﾝﾄﾞｳ枠"},
      {"clWindowText", SystemColor(8), "ｳｨﾝﾄﾞｳ文字"},
      {"clHighlight", SystemColor(13), "選択背景"},
      {"clHighlightText", SystemColor(14), "選択文字"},
      {"clGrayText", SystemColor(17), "淡色文字"},
      {"clBtnHighlight", SystemColor(20), "ﾎﾞﾀﾝ強調"},
      {"cl3DLight", SystemColor(22), "ﾎﾞﾀﾝ強調縁"},
      {"clBtnFace", SystemColor(15), "ﾎﾞﾀﾝ面"},
      {"clBtnShadow", SystemColor(16), "ﾎﾞﾀﾝ影"},
      {"cl3DDkShadow", SystemColor(21), "ﾎﾞﾀﾝ暗影"},
      {"clBtnText", SystemColor(18), "ﾎﾞﾀﾝ文字"},
      {"clInfoText", SystemColor(23), "ﾋﾝﾄ文字"},
      {"clInfoBk", SystemColor(24), "ﾋﾝﾄ背景"},
  };
  return names;
}

// The title is built once, on the first call.
const std::string& LongSampleTitle() {
  // 21 name parts; the 8th and 18th joins are the half-width dot, as such names are often
  // typed.
  static const std::string title = [] {
    const char* parts[] = {"ルモカ",       "ソフィア",   "ミレイユ", "ノエミ",     "アンナ",
                           "リーゼロッテ", "カタリナ",   "エルマ",   "ロザリンデ", "ヘラ",
                           "イリス",       "マリエッタ", "ユリア",   "テア",       "ルチア",
                           "ノラ",         "クラリッサ", "オルガ",   "ベラ",       "フォン",
                           "リロクエンド"};
    std::string t;
    // join counts separators, so the half-width dot goes between parts 8 and 9 and between parts
    // 18 and 19.
    int join = 0;
    for (const char* p : parts) {
      if (!t.empty()) {
        ++join;
        t += join == 8 || join == 18 ? "･" : "・";
      }
      t += p;
    }
    return t;
  }();
  return title;
}

const TFormDef& OptionsFormDef() {
  // The form is built once. Controls name their parent with In, and each parent appears in the
  // list before its children.
  static const TFormDef form = [] {
    TFormDef f;
    f.Name = "OptionsForm";
    f.Caption = "設定";
    f.ClientWidth = 477;
    f.ClientHeight = 387;
    f.FontName = "メイリオ";
    f.FontHeight = 11;
    f.Position = TPosition::poScreenCenter;

    // Built before the list and placed in it later, after the other Panel2 controls.
    auto tabMultiLine = CheckBox("TabMultiLineCheckBox", "多段タブ(&M)")
                            .In("Panel2")
                            .At(6, 16, 97, 17)
                            .WithHint(
                                "「これより左を閉じる」とか「これより右を閉じる」が\r"
                                "わかりづらくなるかも");
    auto preview = TabControl("OptTabControl")
                       .In("GroupBox1")
                       .Aligned(TAlign::alClient)
                       .List({"新規文書", "Help.rla"});
    // Set on the definition itself; at run time FormShow and UpdateTabPreview set it from the
    // check box.
    preview.MultiLine = true;
    f.Controls = {
        Panel("Panel1").At(0, 346, 477, 41).Aligned(TAlign::alBottom),
        OkButton("BitBtn1").In("Panel1").At(323, 8, 75, 25).Picture(TGlyph::Ok),
        CancelButton("BitBtn2", "Cancel").In("Panel1").At(398, 8, 75, 25).Picture(TGlyph::Cancel),
        PageControl("PageControl").At(0, 0, 477, 346).Aligned(TAlign::alClient),

        // Page "全般": each label before the control its accelerator focuses.
        TabSheet("MainTabSheet", "全般").In("PageControl"),
        Label("Label3", "タイトルバーの色(&C):").In("MainTabSheet").At(8, 11, 110, 17),
        ColorComboBox("TitleBarColorComboBox")
            .In("MainTabSheet")
            .At(117, 8, 150, 24)
            .WithHint("選択範囲のフォント色を変更します。")
            .DropDown(150),
        Label("Label4", "新規のデフォルトコマンドライン(&D)：")
            .In("MainTabSheet")
            .At(8, 40, 194, 17)
            .Focuses("DefaultCommandLineEdit"),
        Edit("DefaultCommandLineEdit")
            .In("MainTabSheet")
            .At(170, 37, 289, 25)
            .Anchored(akLeft | akTop | akRight)
            .WithHint("+ で開いた時に常にこれをつけて起動します"),
        Label("Label5", "Rilo ブックマークパス(&B)：").In("MainTabSheet").At(8, 240, 147, 17),
        Edit("BookmarkFileNameEdit")
            .In("MainTabSheet")
            .At(144, 237, 289, 25)
            .WithHint("他に移動している時だけ変更してください"),
        SpeedButton("SpeedButton1").In("MainTabSheet").At(440, 237, 23, 22).Text("&.."),
        CheckBox("DoubleSuicideCheckBox", "全ての RiloQuend が閉じた時終了する(&Q)")
            .In("MainTabSheet")
            .At(8, 72, 289, 17)
            .WithHint("一度でも Rilo を開いたら有効になります"),
        CheckBox("TakeWithAllRiloCheckBox", "終了時全ての RiloQuend を閉じる(&T)")
            .In("MainTabSheet")
            .At(8, 96, 289, 17),
        CheckBox("TabControlSameColorCheckBox", "タブバーも同色(&S)")
            .In("MainTabSheet")
            .At(288, 10, 105, 17),
        GroupBox("GroupBox2", "位置(&P)").In("MainTabSheet").At(281, 64, 185, 113),
        Label("ActiveRiloLabel", "アクティブな RiloQuend の").In("GroupBox2").At(16, 24, 140, 17),
        DropDownList("PositionCaseComboBox")
            .In("GroupBox2")
            .At(23, 48, 145, 25)
            .List(PositionItems()),
        Edit("RectMarginEdit").In("GroupBox2").At(13, 83, 28, 25).Text("0"),
        UpDown("RectMarginUpDown")
            .In("GroupBox2")
            .At(41, 83, 16, 25)
            .Buddy("RectMarginEdit")
            .Range(-100, 100, 0),
        Label("Label6", "ドット中へ調整").In("GroupBox2").At(64, 86, 77, 17),
        CheckBox("TopMostCheckBox", "常に手前に表示(&A)").In("MainTabSheet").At(8, 152, 147, 17),

        // Page "タブ": the sample first, then the panel above it, then the memo.
        TabSheet("TabsTabSheet", "タブ").In("PageControl"),
        GroupBox("GroupBox1", "Sample").In("TabsTabSheet").Aligned(TAlign::alClient),
        Panel("OptTopPanel").In("GroupBox1").At(0, 0, 0, 18).Aligned(TAlign::alTop),
        Panel("OptSpacerPanel").In("GroupBox1").At(0, 0, 0, 5).Aligned(TAlign::alTop),
        preview,
        Panel("Panel2").In("TabsTabSheet").At(0, 0, 0, 75).Aligned(TAlign::alTop),
        Button("BitBtn3", "フォント(&F)..").In("Panel2").At(337, 27, 115, 41).Picture(TGlyph::Font),
        Label("Label1", "タブ幅(&W)").In("Panel2").At(6, 42, 54, 17).WithHint(kTabHint),
        Edit("TabWidthEdit").In("Panel2").At(66, 39, 121, 25).Text("0").WithHint(kTabHint),
        UpDown("TabWidthUpDown")
            .In("Panel2")
            .At(187, 39, 16, 21)
            .Buddy("TabWidthEdit")
            .Range(0, 1000, 0)
            .WithHint(kTabHint),
        tabMultiLine,
        Label("Label2", "←ゼロなら自動").In("Panel2").At(221, 40, 73, 13),
        Memo("OptTabMemo")
            .In("TabsTabSheet")
            .At(0, 0, 0, 92)
            .Aligned(TAlign::alBottom)
            .ReadOnlyText(),
        Splitter("Splitter1").In("TabsTabSheet").At(0, 0, 0, 3).Aligned(TAlign::alBottom),
    };
    return f;
  }();
  return form;
}

// FSysInfo reads FPorts.Version in its initialiser, which relies on FPorts being declared, and so
// initialised, before FSysInfo.
TOptionsForm::TOptionsForm(TOptionsFormPorts ports, TOptionsValues values)
    : FPorts(std::move(ports)), FValues(std::move(values)), FSysInfo(FPorts.Version) {}

void TOptionsForm::FormCreate(IFormControls& f) {
  // Kept as members so that tab 2's memo text can be rebuilt on each tab change.
  FSampleHeading = kSampleHeading;
  FLongSampleTitle = LongSampleTitle();
  std::vector<std::string> tabs = f.Items("OptTabControl");
  // The long title becomes tab 2, after the two tabs listed in the definition; OptTabControlChange
  // shows its memo text for that index.
  tabs.push_back(FLongSampleTitle);
  f.SetItems("OptTabControl", tabs);
  FSysInfo.FileInfo().SetFileName(FPorts.ExePath);

  TFontDesc red;
  red.Name = "Tahoma";
  red.Size = 8;  // height 11 pixels at 96 dpi
  red.Color = 0x0000FF;
  f.SetFont("Label2", red);

  std::vector<TListItem> colors;
  for (const TColorName& c : ColorNames()) {
    // clNone is skipped. The last item is the other-colour entry, recognised everywhere by its
    // Data marker rather than its colour, which is also clNone.
    if (c.Color != clNone) colors.push_back({c.Name, c.Color});
  }
  colors.push_back({kOtherColorCaption, clNone, TItemImage::None, kOtherColorData});
  f.SetListItems("TitleBarColorComboBox", colors);
}

void TOptionsForm::FormShow(IFormControls& f) {
  const TSettingsValues& v = FValues.Settings;
  // Restores the page the dialog was last closed on, which FormCloseQuery saves.
  f.SetItemIndex("PageControl", FValues.PageIndex);
  f.SetItemIndex("OptTabControl", 0);
  // Tab 0 is selected, so the memo starts with the version text.
  OptTabControlChange(f);

  f.SetText("OptTopPanel", kApplicationTitle);
  f.SetItemIndex("PositionCaseComboBox", PositionCodeToIndex(v.PositionCase));
  // Sets the label's visibility for the stored position.
  PositionCaseComboBoxChange(f);
  f.SetPosition("RectMarginUpDown", static_cast<std::int16_t>(v.RectMargin));
  f.SetChecked("TopMostCheckBox", v.TopMost);
  // Selects the stored colour, adding it as a custom entry when the list lacks it.
  SetTitleBarColor(f, v.TitleBarColor);
  f.SetText("DefaultCommandLineEdit", v.DefaultCommandLine);
  f.SetText("BookmarkFileNameEdit", FValues.BookmarkFileName);
  f.SetChecked("DoubleSuicideCheckBox", v.DoubleSuicide);
  f.SetChecked("TakeWithAllRiloCheckBox", v.TakeWithAllRilo);
  FPreviewFont = v.Font;
  f.SetFont("OptTabControl", FPreviewFont);
  f.SetPosition("TabWidthUpDown", v.TabWidth);
  f.SetChecked("TabMultiLineCheckBox", v.MultiLine);
  f.SetChecked("TabControlSameColorCheckBox", v.TabControlSameColor);

  std::vector<std::string> tabs = f.Items("OptTabControl");
  // Adds six more sample tabs, at indices 3 to 8, which have no memo text of their own.
  for (int i = 0; i < 6; ++i) tabs.push_back("多段サンプル" + std::to_string(i));
  f.SetItems("OptTabControl", tabs);
  UpdateTabPreview(f);
  f.SetFocus("TitleBarColorComboBox");
  // Recorded after every setter above, so they hold what the controls actually show;
  // FormCloseQuery compares against these.
  FShownPositionIndex = f.ItemIndex("PositionCaseComboBox");
  FShownMargin = f.Position("RectMarginUpDown");
  FShownTabWidth = f.Position("TabWidthUpDown");
}

void TOptionsForm::ControlEvent(IFormControls& f, const TControlEvent& e) {
  // Each handler runs only for its own event kind and control name; events for any other control
  // are ignored.
  const bool change = e.Kind == TControlEventKind::Change;
  const bool click = e.Kind == TControlEventKind::Click;
  if (change && e.Control == "OptTabControl") {
    OptTabControlChange(f);
  } else if (change && e.Control == "PositionCaseComboBox") {
    PositionCaseComboBoxChange(f);
  } else if (click && e.Control == "TabMultiLineCheckBox") {
    TabMultiLineCheckBoxClick(f);
  } else if (click && e.Control == "TabWidthUpDown") {
    TabWidthUpDownClick(f);
  } else if (change && e.Control == "TabWidthEdit") {
    // A typed width shows at once too, not only one changed by the arrows.
    UpdateTabPreview(f);
  } else if (change && e.Control == "TitleBarColorComboBox") {
    ColorListChosen(f);
  } else if (click && e.Control == "SpeedButton1") {
    SpeedButton1Click(f);
  } else if (click && e.Control == "BitBtn3") {
    BitBtn3Click(f);
  }
}

bool TOptionsForm::FormCloseQuery(IFormControls& f, TModalResult result) {
  // Cancel, or any other result, closes without touching FValues.
  if (result != TModalResult::mrOk) return true;
  TSettingsValues& v = FValues.Settings;
  // Compared with the value shown, not the stored one. A stored value that the control showed
  // differently is kept unless the user changed the control.
  if (const int i = f.ItemIndex("PositionCaseComboBox"); i != FShownPositionIndex) {
    v.PositionCase = static_cast<std::int8_t>(PositionIndexToCode(i));
  }
  if (const int m = f.Position("RectMarginUpDown"); m != FShownMargin) {
    v.RectMargin = static_cast<std::int16_t>(m);
  }
  // FColor decides the colour when nothing, or the other-colour item, is selected.
  v.TitleBarColor = TitleBarColor(f);
  v.DefaultCommandLine = f.Text("DefaultCommandLineEdit");
  FValues.BookmarkFileName = f.Text("BookmarkFileNameEdit");
  v.DoubleSuicide = f.Checked("DoubleSuicideCheckBox");
  v.TakeWithAllRilo = f.Checked("TakeWithAllRiloCheckBox");
  v.TopMost = f.Checked("TopMostCheckBox");
  // The font from the font dialog reaches the settings only at this point.
  v.Font = FPreviewFont;
  if (const int w = f.Position("TabWidthUpDown"); w != FShownTabWidth) {
    v.TabWidth = static_cast<std::int16_t>(w);
  }
  v.MultiLine = f.Checked("TabMultiLineCheckBox");
  v.TabControlSameColor = f.Checked("TabControlSameColorCheckBox");
  FValues.PageIndex = f.ItemIndex("PageControl");
  return true;
}

void TOptionsForm::OptTabControlChange(IFormControls& f) {
  // Tabs 0 to 2 set the memo: the version text, the help sample, and the heading plus the long
  // title. The extra sample tabs leave the memo as it was.
  switch (f.ItemIndex("OptTabControl")) {
    case 0:
      f.SetText("OptTabMemo", VersionText(FSysInfo.FileInfo()));
      break;
    case 1:
      f.SetText("OptTabMemo", kHelpSampleText);
      break;
    case 2:
      f.SetText("OptTabMemo", FSampleHeading + FLongSampleTitle);
      break;
    default:
      break;
  }
}

void TOptionsForm::PositionCaseComboBoxChange(IFormControls& f) {
  f.SetVisible("ActiveRiloLabel", f.ItemIndex("PositionCaseComboBox") != kFixedPositionIndex);
}

void TOptionsForm::UpdateTabPreview(IFormControls& f) {
  // Both settings are read from the controls each time, so the handler for either control can call
  // it.
  f.SetMultiLine("OptTabControl", f.Checked("TabMultiLineCheckBox"));
  f.SetTabWidth("OptTabControl", f.Position("TabWidthUpDown"));
}

void TOptionsForm::TitleBarColorComboBoxChange(IFormControls& f) {
  f.SetColor("OptTopPanel", TitleBarColor(f));
}

TColor TOptionsForm::TitleBarColor(IFormControls& f) {
  const std::vector<TListItem> items = f.ListItems("TitleBarColorComboBox");
  const int i = f.ItemIndex("TitleBarColorComboBox");
  // No selection, or an index beyond the list, falls back to FColor.
  if (i < 0 || i >= static_cast<int>(items.size())) return FColor;
  const TListItem& item = items[static_cast<std::size_t>(i)];
  // The other-colour item stands for the colour last chosen, which is kept in FColor.
  return item.Data == kOtherColorData ? FColor : item.Color;
}

void TOptionsForm::SetTitleBarColor(IFormControls& f, TColor color) {
  const char* name = "TitleBarColorComboBox";
  std::vector<TListItem> items = f.ListItems(name);
  const int before = f.ItemIndex(name);
  int index = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The first named or custom entry with an equal value wins. The other-colour item is never
    // matched, though its colour is also clNone.
    if (items[i].Data != kOtherColorData && items[i].Color == color) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) {
    // A colour the list lacks joins the custom colours, just before "その他...".
    std::size_t at = items.size();
    // When the other-colour item is last, the new entry goes just before it. With the 45 named
    // colours, the first custom colour lands at index 45 and the other-colour item moves to 46. A
    // later call with the same colour finds this entry instead of adding another.
    if (!items.empty() && items.back().Data == kOtherColorData) --at;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), {kCustomColorCaption, color});
    f.SetListItems(name, items);
    index = static_cast<int>(at);
  }
  FColor = color;
  f.SetItemIndex(name, index);
  // The sample panel is repainted only when the selection has moved.
  if (index != before) TitleBarColorComboBoxChange(f);
}

void TOptionsForm::ColorListChosen(IFormControls& f) {
  const std::vector<TListItem> items = f.ListItems("TitleBarColorComboBox");
  const int i = f.ItemIndex("TitleBarColorComboBox");
  if (i >= 0 && i < static_cast<int>(items.size()) &&
      items[static_cast<std::size_t>(i)].Data == kOtherColorData) {
    // The dialog opens on the colour last chosen, since FColor still holds it.
    const std::optional<TColor> picked = FPorts.Dialogs.PickColor(FColor, FCustomColors);
    // Cancelled: the list shows the colour it had.
    const TColor color = picked ? *picked : FColor;
    // Clearing the selection first means SetTitleBarColor always sees a changed index and repaints
    // the sample panel, even when the same entry is selected again.
    f.SetItemIndex("TitleBarColorComboBox", -1);
    SetTitleBarColor(f, color);
    return;
  }
  // An ordinary colour entry becomes the current colour and repaints the sample panel.
  FColor = TitleBarColor(f);
  TitleBarColorComboBoxChange(f);
}

void TOptionsForm::SpeedButton1Click(IFormControls& f) {
  TOpenFileRequest r;
  r.Title = "Rilo ブックマークパスの設定";
  r.Filter = "Rilo ブックマーク|RiloQuend.rbm|全てのファイル|*.*";
  r.FileMustExist = true;
  r.Resizable = true;
  r.ShowReadOnly = true;
  r.ReadOnlyChecked = true;
  // A cancelled dialog leaves the edit's text as it was.
  if (const std::optional<std::string> path = FPorts.Dialogs.OpenFile(r)) {
    f.SetText("BookmarkFileNameEdit", *path);
  }
}

void TOptionsForm::BitBtn3Click(IFormControls& f) {
  // When no font chooser was supplied, the button does nothing.
  if (!FPorts.ChooseFont) return;
  TFontDesc font = FPreviewFont;
  // The dialog works on a copy, so a cancel leaves FPreviewFont untouched; the settings receive it
  // only on OK, in FormCloseQuery.
  if (!FPorts.ChooseFont(font)) return;
  FPreviewFont = font;
  f.SetFont("OptTabControl", FPreviewFont);
}

}  // namespace rilo
