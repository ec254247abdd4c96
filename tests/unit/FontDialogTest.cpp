// The font dialog on plain objects: its list arrangement, loading a font, the sample, the
// colour picker and its R, G, B edits, the character-set box, and what OK and Cancel return.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/memory/MemoryForm.h"
#include "platform/memory/MemoryScreen.h"
#include "platform/memory/MemoryText.h"
#include "platform/memory/MemoryWidgets.h"
#include "settings/ColorPalette.h"
#include "settings/RiloFontDialogUnit.h"
#include "ui/ColorButton.h"

namespace rilo {
namespace {

// Names of controls in the font dialog's definition, used by the tests below.
constexpr char kSample[] = "SampleRiloRichEdit";
constexpr char kPicker[] = "JvOfficeColorButton";
constexpr char kSizeBox[] = "FontSizeComboBox";
constexpr char kStyleBox[] = "FontStyleComboBox";
constexpr char kFontBox[] = "JvFontComboBox";
constexpr char kCharsetBox[] = "CharsetComboBox";

// Builds a font description; unless given, style is 0, colour clWindowText and charset 1.
TFontDesc Font(std::string name, int size, std::uint8_t style = 0, TColor color = clWindowText,
               std::uint8_t charset = 1) {
  TFontDesc f;
  f.Name = std::move(name);
  f.Size = size;
  f.Style = style;
  f.Color = color;
  f.Charset = charset;
  return f;
}

// Position of the first exact match, or -1 when absent.
int IndexOf(const std::vector<std::string>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == text) return static_cast<int>(i);
  }
  return -1;
}

struct FontDialogTest : ::testing::Test {
  FontDialogTest() {
    // The screen's fonts include a name starting with '@', a raster font whose name has
    // parentheses, another raster font and a device font.
    fonts.fonts = {{"Tahoma"},
                   {"@メイリオ"},
                   {"メイリオ"},
                   {"Arial"},
                   {"Terminal (OEM)", TFontType::Raster},
                   {"Fixedsys", TFontType::Raster},
                   {"Printer Gothic", TFontType::Device}};
  }
  TFontDialogPorts Ports() { return {forms, keyboard, compare, dialogs, fonts, colors}; }

  // Runs the dialog on font with the user's script; the font afterwards and the result.
  bool Run(TFontDesc& font, std::function<TModalResult(MemoryForm&)> user) {
    // The script runs when a modal form is shown. Any form other than the font dialog throws, so
    // an unexpected pop-up fails the run.
    forms.script = [user](MemoryForm& f) {
      if (f.Def().Name != "RiloFontDialog") throw std::logic_error("unexpected form");
      return user(f);
    };
    // Returns whether the dialog ended with OK; font is changed only then, as the Cancel test at
    // 886 shows.
    return ExecuteFontDialog(Ports(), font);
  }

  // A dialog created and shown on plain objects, for the handlers one at a time.
  struct Live {
    // Calls FormCreate and then FormShow on the dialog, so the handlers can be driven one at a
    // time without a modal loop.
    Live(FontDialogTest& t, const TFontDesc& font)
        : dialog(t.Ports(), font), form(RiloFontDialogDef(), &dialog) {
      dialog.FormCreate(form);
      dialog.FormShow(form);
    }
    TRiloFontDialog dialog;
    MemoryForm form;
  };

  MemoryModalForms forms;
  MemoryKeyboard keyboard;
  PortableTextCompare compare;
  MemoryDialogs dialogs;
  MemoryFontList fonts;
  MemorySystemColors colors;
};

// Sorting ignores case, names containing '(' are dropped, and names starting with '@' go last in
// their own sorted order. The escaped name in the second case also counts as vertical. The
// selection follows its name, and is -1 when that name was dropped or nothing was selected.
TEST_F(FontDialogTest, ArrangeFontListSortsMovesVerticalNamesDropsParenthesesAndReselects) {
  struct Case {
    const char* name;
    std::vector<std::string> given;
    std::string selected;  // before arranging
    std::vector<std::string> want;
    int wantIndex;
  } cases[] = {
      {"two plain names, a vertical one, one with (",
       {"b", "@a", "A (x)", "a"},
       "b",
       {"a", "b", "@a"},
       1},
      {"two vertical names keep their sorted order at the end",
       {"\xEF\xBC\xA0y", "x", "@b", "@a", "c"},
       "",
       {"c", "x", "@a", "@b", "\xEF\xBC\xA0y"},
       -1},
      {"case is ignored",
       {"beta", "Alpha", "GAMMA", "alpha2"},
       "GAMMA",
       {"Alpha", "alpha2", "beta", "GAMMA"},
       3},
      {"the selected name is gone",
       {"Terminal (OEM)", "Arial", "@Arial"},
       "Terminal (OEM)",
       {"Arial", "@Arial"},
       -1},
      {"the selected name is vertical", {"@x", "y", "x"}, "@x", {"x", "y", "@x"}, 2},
      {"empty", {}, "", {}, -1},
  };
  for (const auto& c : cases) {
    MemoryForm form(RiloFontDialogDef());
    std::vector<TListItem> items;
    for (const auto& n : c.given) {
      // Data is set to the text's length, so the loop at 697 can show each entry's data moved with
      // its text.
      items.push_back({n, clNone, TItemImage::TrueTypeFont, static_cast<int>(n.size())});
    }
    form.SetListItems(kFontBox, items);
    form.SetItemIndex(kFontBox, IndexOf(c.given, c.selected));
    ArrangeFontList(form, kFontBox, compare);
    EXPECT_EQ(form.Items(kFontBox), c.want) << c.name;
    EXPECT_EQ(form.ItemIndex(kFontBox), c.wantIndex) << c.name;
    for (const auto& item : form.ListItems(kFontBox)) {
      EXPECT_EQ(item.Data, static_cast<int>(item.Text.size())) << c.name << ": entries move whole";
    }
  }
}

TEST_F(FontDialogTest, TheFontListHoldsTheScreensFacesWithTheirKindsArranged) {
  Live live(*this, Font("Arial", 9));
  EXPECT_EQ(live.form.Items(kFontBox),
            (std::vector<std::string>{"Arial", "Fixedsys", "Printer Gothic", "Tahoma", "メイリオ",
                                      "@メイリオ"}));
  const auto items = live.form.ListItems(kFontBox);
  EXPECT_EQ(items[1].Image, TItemImage::RasterFont);
  EXPECT_EQ(items[2].Image, TItemImage::DeviceFont);
  EXPECT_EQ(items[3].Image, TItemImage::TrueTypeFont);
  EXPECT_EQ(live.form.Text(kFontBox), "Arial");
}

TEST_F(FontDialogTest, LoadingAFontShowsItInTheControlsAndTheSample) {
  struct Case {
    TFontDesc font;
    std::string style;
    int sizeIndex;  // the size box's entry; -1: none
  } cases[] = {
      {Font("メイリオ", 11, fsBold), "太字", IndexOf({"8", "9", "10", "11"}, "11")},
      {Font("Tahoma", 13, fsItalic | fsUnderline), "斜体", -1},
      {Font("Arial", 72, fsBold | fsItalic | fsStrikeOut), "太字 斜体", 15},
      {Font("arial", 8), "標準", 0},
  };
  for (const auto& c : cases) {
    Live live(*this, c.font);
    MemoryForm& f = live.form;
    const std::string what = c.font.Name + " " + std::to_string(c.font.Size);
    EXPECT_EQ(f.Text(kStyleBox), c.style) << what;
    EXPECT_EQ(f.Text(kSizeBox), std::to_string(c.font.Size)) << what;
    EXPECT_EQ(f.ItemIndex(kSizeBox), c.sizeIndex) << what;
    // Underline and strike-out are shown by check boxes; the style box shows only the bold and
    // italic part.
    EXPECT_EQ(f.Checked("UnderLineCheckBox"), (c.font.Style & fsUnderline) != 0) << what;
    EXPECT_EQ(f.Checked("StrikeOutCheckBox"), (c.font.Style & fsStrikeOut) != 0) << what;
    EXPECT_TRUE(compare.EqualIgnoreCase(f.Text(kFontBox), c.font.Name)) << what;
    const TFontDesc& sample = f.At(kSample).Font;
    EXPECT_EQ(sample.Size, c.font.Size) << what;
    EXPECT_EQ(sample.Style, c.font.Style) << what;
    EXPECT_EQ(sample, live.dialog.GetSampleFont()) << what;
    // The sample shows the font box's text, a carriage return, then fixed sample characters.
    EXPECT_EQ(f.Text(kSample), f.Text(kFontBox) + "\rAaあぁアァ亜字") << what;
    EXPECT_EQ(f.Color(kSample), clWindow) << "no marker colour: the window's background";
  }
}

TEST_F(FontDialogTest, AFontTheScreenLacksKeepsItsNameWithNoEntrySelected) {
  TFontDesc font = Font("Missing Face", 10);
  EXPECT_TRUE(Run(font, [](MemoryForm& f) {
    EXPECT_EQ(f.ItemIndex(kFontBox), -1);
    f.Click("BitBtn1");
    return TModalResult::mrNone;
  }));
  EXPECT_EQ(font.Name, "Missing Face");
}

TEST_F(FontDialogTest, SizeTextsThatAreNoWholeNumberGiveTenPoints) {
  struct Case {
    const char* text;
    int want;
  } cases[] = {{"12", 12},   {"  9", 9},  {"0", 0}, {"-3", -3}, {"+7", 7},          {"abc", 10},
               {"12pt", 10}, {"1.5", 10}, {"", 10}, {"-", 10},  {"99999999999", 10}};
  for (const auto& c : cases) EXPECT_EQ(FontSizeFromText(c.text), c.want) << c.text;

  Live live(*this, Font("Arial", 14));
  live.form.Type(kSizeBox, "abc");
  EXPECT_EQ(live.form.At(kSample).Font.Size, 10);
  // Entry 4 of the size list is 12.
  live.form.Choose(kSizeBox, 4);
  EXPECT_EQ(live.form.At(kSample).Font.Size, 12);
}

// Sizes beyond what the system's font dialogs accept (1 to 1638 points) are taken as the nearest
// of those, typed or loaded: 1638 points is the largest whose height in twips fits 16 bits.
TEST_F(FontDialogTest, SizesAreKeptToTheRangeOfTheSystemsFontDialogs) {
  struct Case {
    const char* typed;
    int size;
  } cases[] = {{"1638", 1638}, {"1639", 1638}, {"2147483647", 1638}, {"1", 1},
               {"0", 1},       {"-3", 1},      {"-99999", 1},        {"abc", 10}};
  Live live(*this, Font("Arial", 14));
  for (const auto& c : cases) {
    live.form.Type(kSizeBox, c.typed);
    EXPECT_EQ(live.form.At(kSample).Font.Size, c.size) << c.typed;
  }

  const struct {
    int loaded;
    const char* shown;
  } loads[] = {{100000, "1638"}, {2147483647, "1638"}, {0, "1"}, {-20, "1"}, {1638, "1638"}};
  for (const auto& l : loads) {
    TFontDesc font = Font("Arial", l.loaded);
    EXPECT_TRUE(Run(font, [&](MemoryForm& f) {
      EXPECT_EQ(f.Text(kSizeBox), l.shown) << l.loaded;
      f.Click("BitBtn1");
      return TModalResult::mrNone;
    }));
    // The size shown, kept within the limits, is also what OK writes back.
    EXPECT_EQ(font.Size, std::stoi(l.shown)) << l.loaded;
  }
}

TEST_F(FontDialogTest, ASystemColourShowsItsValueInTheEditsUntilAnEditChangesIt) {
  // TColor keeps red in the low byte. Here R is 0xD4 = 212, G is 0xD0 = 208 and B is 0xC8 = 200,
  // matching the three edits.
  colors.colors[15] = 0xC8D0D4;  // clBtnFace: R 212, G 208, B 200
  Live live(*this, Font("Arial", 9, 0, clBtnFace));
  MemoryForm& f = live.form;
  EXPECT_EQ(f.Text("Edit1"), "212");
  EXPECT_EQ(f.Text("Edit2"), "208");
  EXPECT_EQ(f.Text("Edit3"), "200");
  EXPECT_EQ(f.Color(kPicker), clBtnFace) << "the picker keeps the system colour";
  EXPECT_EQ(live.dialog.GetSampleFont().Color, clBtnFace);

  f.Type("Edit2", "100");
  // Typing green 100 (0x64) into 0xC8D0D4 gives 0xC864D4, with R and B kept.
  EXPECT_EQ(f.Color(kPicker), 0xC864D4) << "now a plain colour";
  EXPECT_EQ(live.dialog.GetSampleFont().Color, 0xC864D4);
  EXPECT_EQ(f.Text("Edit1"), "212") << "the other edits stay";
}

TEST_F(FontDialogTest, RedGreenBlueEditsComposeThePlainColour) {
  TFontDesc font = Font("Arial", 9);
  EXPECT_TRUE(Run(font, [](MemoryForm& f) {
    // 255 red with zero green and blue is 0x0000FF, that is 255.
    f.Type("Edit1", "255");
    f.Type("Edit2", "0");
    f.Type("Edit3", "0");
    EXPECT_EQ(f.Color(kPicker), 255);
    // Text the up-down cannot take leaves its last position.
    f.Type("Edit2", "300");
    f.Type("Edit3", "x");
    EXPECT_EQ(f.Color(kPicker), 255);
    f.Click("BitBtn1");
    return TModalResult::mrNone;
  }));
  EXPECT_EQ(font.Color, 255);
}

TEST_F(FontDialogTest, ShiftShowsTheCharsetBoxAndOnlyThenItsCharsetLeaves) {
  struct Case {
    bool shift, ctrl, dblClick;
    bool visible;
    std::uint8_t want;
  } cases[] = {
      {false, false, false, false, 1},
      {true, false, false, true, 128},
      {true, true, false, false, 1},
      {false, true, false, false, 1},
      // Shown later, the box's charset counts from the next change of the sample on.
      {false, false, true, true, 1},
  };
  for (const auto& c : cases) {
    keyboard.shift = c.shift;
    keyboard.ctrl = c.ctrl;
    TFontDesc font = Font("Arial", 9, 0, clWindowText, 128);
    bool visible = false;
    ASSERT_TRUE(Run(font, [&](MemoryForm& f) {
      if (c.dblClick) f.DblClickForm();
      visible = f.Visible(kCharsetBox);
      EXPECT_EQ(f.Text(kCharsetBox), "SHIFTJIS_CHARSET") << "preset to the loaded charset";
      f.Click("BitBtn1");
      return TModalResult::mrNone;
    }));
    EXPECT_EQ(visible, c.visible) << c.shift << c.ctrl << c.dblClick;
    EXPECT_EQ(font.Charset, c.want) << c.shift << c.ctrl << c.dblClick;
  }

  for (bool byShift : {true, false}) {
    keyboard = {};
    keyboard.shift = byShift;
    TFontDesc font = Font("Arial", 9);
    ASSERT_TRUE(Run(font, [&](MemoryForm& f) {
      if (!byShift) f.DblClickForm();
      // Choosing an entry counts in both ways of opening the box, giving 134.
      f.Choose(kCharsetBox, IndexOf(f.Items(kCharsetBox), "GB2312_CHARSET"));
      f.Click("BitBtn1");
      return TModalResult::mrNone;
    }));
    EXPECT_EQ(font.Charset, 134) << byShift;
  }
}

TEST_F(FontDialogTest, TheCharsetBoxNamesEveryNamedSetInAscendingOrder) {
  Live live(*this, Font("Arial", 9));
  const auto items = live.form.ListItems(kCharsetBox);
  ASSERT_EQ(items.size(), 18u);
  EXPECT_EQ(items.front().Text, "ANSI_CHARSET");
  EXPECT_EQ(items.back().Text, "OEM_CHARSET");
  EXPECT_EQ(items.back().Data, 255);
  // The entries' Data values must rise strictly from first to last.
  for (std::size_t i = 1; i < items.size(); ++i) EXPECT_LT(items[i - 1].Data, items[i].Data);
  EXPECT_EQ(items[IndexOf(live.form.Items(kCharsetBox), "MAC_CHARSET")].Data, 77);
}

TEST_F(FontDialogTest, OkReturnsTheComposedFontAndCancelOrTheCloseBoxLeaveTheFont) {
  const TFontDesc before = Font("メイリオ", 9, 0, clWindowText);
  auto choose = [](MemoryForm& f) {
    f.Choose(kFontBox, IndexOf(f.Items(kFontBox), "Tahoma"));
    f.Choose(kStyleBox, 3);
    f.Type(kSizeBox, "14");
    f.Click("UnderLineCheckBox");
    // Style entry 3 is bold italic (see 1088). Blue 128 in the high byte gives 0x800000.
    f.Type("Edit3", "128");
  };
  for (const char* how : {"Cancel", "close box"}) {
    TFontDesc font = before;
    EXPECT_FALSE(Run(font, [&](MemoryForm& f) {
      choose(f);
      if (std::string(how) == "Cancel") f.Click("BitBtn2");
      // For the close box, the script returns mrCancel without clicking any button.
      return std::string(how) == "Cancel" ? TModalResult::mrNone : TModalResult::mrCancel;
    })) << how;
    EXPECT_EQ(font, before) << how;
  }
  TFontDesc font = before;
  EXPECT_TRUE(Run(font, [&](MemoryForm& f) {
    choose(f);
    f.Click("BitBtn1");
    return TModalResult::mrNone;
  }));
  EXPECT_EQ(font, Font("Tahoma", 14, fsBold | fsItalic | fsUnderline, 0x800000));
}

// Every handler must leave the updating flag clear, or a later edit or picker change would be
// taken as part of an update still running.
TEST_F(FontDialogTest, TheUpdatingFlagIsClearAfterEveryHandlerAlsoWhenOneFails) {
  colors.colors[8] = 0x102030;
  Live live(*this, Font("Arial", 9, fsBold, clWindowText));
  MemoryForm& f = live.form;
  const std::function<void()> steps[] = {
      [&] { f.Type("Edit1", "7"); },
      [&] { f.Choose(kFontBox, 0); },
      [&] { f.Choose(kStyleBox, 1); },
      [&] { f.Type(kSizeBox, "x"); },
      [&] { f.Click("StrikeOutCheckBox"); },
      [&] { f.SetColor(kPicker, clActiveCaption); },
      [&] { f.DblClickForm(); },
      [&] { f.Choose(kCharsetBox, 2); },
      [&] { live.dialog.LoadFont(f, Font("Tahoma", 20)); },
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    steps[i]();
    EXPECT_FALSE(live.dialog.UpdatingColor()) << "step " << i;
  }
  EXPECT_EQ(f.Text("Edit1"), "48") << "the edits followed clActiveCaption";

  // With the colour lookup failing, the style change throws while the R, G, B edits are being
  // filled, and the flag must still be clear.
  colors.fail = true;  // the R, G, B step fails
  EXPECT_THROW(f.Choose(kStyleBox, 2), std::runtime_error);
  EXPECT_FALSE(live.dialog.UpdatingColor());
  colors.fail = false;

  // The picker fails while an edit sets it.
  struct FailingForm : MemoryForm {
    using MemoryForm::MemoryForm;
    void SetColor(const std::string& name, TColor color) override {
      if (fail && name == kPicker) throw std::runtime_error("picker");
      MemoryForm::SetColor(name, color);
    }
    bool fail = false;
  };
  // A separate dialog whose picker throws while an edit sets it; only FormCreate is called.
  TRiloFontDialog dialog(Ports(), Font("Arial", 9));
  FailingForm failing(RiloFontDialogDef(), &dialog);
  dialog.FormCreate(failing);
  failing.fail = true;
  EXPECT_THROW(failing.Type("Edit2", "9"), std::runtime_error);
  EXPECT_FALSE(dialog.UpdatingColor());
  failing.fail = false;
  failing.Type("Edit2", "10");
  // Green 10 replaces the middle byte of 0x102030, giving 0x100A30 with red and blue kept.
  EXPECT_EQ(failing.Color(kPicker), (0x102030 & 0xFF00FF) | (10 << 8))
      << "the next edit works again";
}

TEST_F(FontDialogTest, ThePickersPaletteDropsBelowItAndTakesAnyColour) {
  struct Case {
    const char* name;
    std::function<TModalResult(MemoryForm&)> user;
    std::optional<TColor> answer;  // of the system's colour dialog
    TColor want;
  } cases[] = {
      {"a colour of the grid",
       [](MemoryForm& p) {
         p.Click("ColorCell16");
         return TModalResult::mrNone;
       },
       std::nullopt, PaletteColors()[16].Color},
      {"No Color",
       [](MemoryForm& p) {
         p.Click("NoColorButton");
         return TModalResult::mrNone;
       },
       std::nullopt, clNone},
      {"Automatic",
       [](MemoryForm& p) {
         p.Click("AutomaticButton");
         return TModalResult::mrNone;
       },
       std::nullopt, clDefault},
      {"Other Colors...",
       [](MemoryForm& p) {
         p.Click("OtherColorsButton");
         return TModalResult::mrNone;
       },
       TColor{0x123456}, 0x123456},
      {"Other Colors... cancelled",
       [](MemoryForm& p) {
         p.Click("OtherColorsButton");
         return TModalResult::mrNone;
       },
       std::nullopt, clBtnFace},
      {"left with Esc", [](MemoryForm&) { return TModalResult::mrCancel; }, std::nullopt,
       clBtnFace},
  };
  for (const auto& c : cases) {
    Live live(*this, Font("Arial", 9, 0, clBtnFace));
    // colorAnswer is what the fake system colour dialog returns; nullopt stands for a cancelled
    // dialog.
    dialogs.colorAnswer = c.answer;
    dialogs.colorRequests.clear();
    TFormDef palette;
    forms.script = [&](MemoryForm& p) {
      palette = p.Def();
      return c.user(p);
    };
    live.form.Click(kPicker);
    EXPECT_EQ(palette.Caption, "Color Window") << c.name;
    const TRect picker = live.form.ScreenBoundsOf(kPicker);
    EXPECT_EQ(palette.Left, picker.Left) << c.name;
    // The palette opens with its left edge at the picker's left and its top at the picker's
    // bottom.
    EXPECT_EQ(palette.Top, picker.Bottom) << c.name;
    EXPECT_EQ(live.form.Color(kPicker), c.want) << c.name;
    EXPECT_EQ(live.dialog.GetSampleFont().Color, c.want) << c.name;
    // Only the Other Colors cases open the system dialog, and it must start on the picker's
    // current colour.
    if (!dialogs.colorRequests.empty()) {
      EXPECT_EQ(dialogs.colorRequests[0], clBtnFace) << "opened on the current system colour";
    }
  }
}

// Forty cells in rows of eight between "Automatic" and "Other Colors...", all inside the form.
TEST(ColorPalette, EveryCellLiesInsideTheFormBetweenTheButtons) {
  const TFormDef def = ColorPaletteDef(0, 0);
  MemoryForm p(def);
  const TRect automatic = p.BoundsOf("AutomaticButton"), other = p.BoundsOf("OtherColorsButton");
  EXPECT_LE(other.Bottom, def.ClientHeight);
  for (std::size_t i = 0; i < PaletteColors().size(); ++i) {
    const std::string name = "ColorCell" + std::to_string(i);
    const TRect cell = p.BoundsOf(name);
    // Each cell must fit the client width and lie vertically between the bottom of Automatic and
    // the top of Other Colors.
    EXPECT_TRUE(cell.Left >= 0 && cell.Right <= def.ClientWidth) << name;
    EXPECT_GE(cell.Top, automatic.Bottom) << name;
    EXPECT_LE(cell.Bottom, other.Top) << name << " under Other Colors";
  }
}

TEST_F(FontDialogTest, ThePaletteOpensWithTheCurrentColoursCellFocused) {
  const auto& colors = PaletteColors();
  struct Case {
    TColor current;
    std::string focused;
  } cases[] = {
      {colors.front().Color, "ColorCell0"},
      {colors[16].Color, "ColorCell16"},
      {colors.back().Color, "ColorCell" + std::to_string(colors.size() - 1)},
      {0x123456, ""},
  };
  // The focused cell is the one whose colour equals the current one; a colour outside the palette
  // leaves nothing focused.
  for (const auto& c : cases) {
    std::string focused = "?";
    forms.script = [&](MemoryForm& p) {
      focused = p.Focused();
      return TModalResult::mrCancel;
    };
    std::vector<TColor> custom;
    DropDownColorPalette(forms, dialogs, c.current, {0, 0, 35, 22}, custom);
    EXPECT_EQ(focused, c.focused) << std::hex << c.current;
  }
}

TEST_F(FontDialogTest, TheMarkerButtonPicksAColourAndItsMenuClearsIt) {
  Live live(*this, Font("Arial", 9));
  MemoryForm& f = live.form;
  EXPECT_FALSE(f.Visible("ClorBtnPanel"));
  EXPECT_EQ(f.Color("FontColorSpeedButton"), clNone);

  dialogs.colorAnswer = std::nullopt;
  f.Click("FontColorSpeedButton");
  // The colour dialog is opened on the marker's current clNone. A cancelled answer leaves the
  // marker unchanged.
  EXPECT_EQ(dialogs.colorRequests, std::vector<TColor>{clNone});
  EXPECT_EQ(f.Color("FontColorSpeedButton"), clNone) << "cancel changes nothing";

  dialogs.colorAnswer = 0x00FFFF;
  f.Click("FontColorSpeedButton");
  EXPECT_EQ(f.Color("FontColorSpeedButton"), 0x00FFFF);
  EXPECT_EQ(f.Color(kSample), 0x00FFFF) << "the sample's background is the marker";

  // The popup item N1 clears the marker, and the sample's background returns to clWindow.
  f.ChooseFromPopup("FontColorSpeedButton", "N1");
  EXPECT_EQ(f.Color("FontColorSpeedButton"), clNone);
  EXPECT_EQ(f.Color(kSample), clWindow);
}

TEST_F(FontDialogTest, TheStyleListDrawsEachEntryInItsStyleSelectedInBlue) {
  Live live(*this, Font("Arial", 9));
  const auto entries = live.form.ListItems(kStyleBox);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].FontStyle, 0);
  EXPECT_EQ(entries[1].FontStyle, fsItalic);
  EXPECT_EQ(entries[2].FontStyle, fsBold);
  EXPECT_EQ(entries[3].FontStyle, fsBold | fsItalic);

  // A selected style entry gets text colour 0xFF0000, which is blue with red in the low byte, over
  // the system highlight. An unselected one gets a white 0xFFFFFF background.
  TItemDraw selected{2, true, clHighlightText, clHighlight, fsBold};
  live.dialog.DrawItem(live.form, kStyleBox, selected);
  EXPECT_EQ(selected.TextColor, 0xFF0000);
  EXPECT_EQ(selected.Background, clHighlight);
  TItemDraw plain{1, false, clWindowText, clWindow, fsItalic};
  live.dialog.DrawItem(live.form, kStyleBox, plain);
  EXPECT_EQ(plain.Background, 0xFFFFFF);
  EXPECT_EQ(plain.TextColor, clWindowText);
  TItemDraw other{0, true, clHighlightText, clHighlight, 0};
  live.dialog.DrawItem(live.form, kFontBox, other);
  EXPECT_EQ(other.TextColor, clHighlightText) << "other lists keep the system's colours";
}

TEST_F(FontDialogTest, TabOrderAndAcceleratorsFollowTheControlsOrder) {
  const TFormDef& def = RiloFontDialogDef();
  EXPECT_EQ(def.ClientWidth, 427);
  EXPECT_EQ(def.ClientHeight, 209);
  std::vector<std::string> topLevel;
  for (const auto& c : def.Controls) {
    // Labels are skipped because they take no focus. Children of group boxes are skipped because
    // their Parent is set.
    if (c.Parent.empty() && c.Kind != TControlKind::Label) topLevel.push_back(c.Name);
  }
  EXPECT_EQ(topLevel, (std::vector<std::string>{
                          "JvFontComboBox", "FontStyleComboBox", "FontSizeComboBox", "GroupBox1",
                          "Edit1", "Edit2", "Edit3", "GroupBox2", "BitBtn1", "BitBtn2",
                          "CharsetComboBox", "UpDown1", "UpDown2", "UpDown3", "ClorBtnPanel"}));
  // A label's accelerator moves the focus to the next control of its parent.
  const std::pair<const char*, const char*> focus[] = {{"Label1", "JvFontComboBox"},
                                                       {"Label2", "FontStyleComboBox"},
                                                       {"Label3", "FontSizeComboBox"},
                                                       {"Label4", "Edit1"},
                                                       {"Label5", "Edit2"},
                                                       {"Label6", "Edit3"},
                                                       {"Label8", "FontColorSpeedButton"}};
  for (const auto& [label, target] : focus) {
    const TControlDef* l = def.Find(label);
    ASSERT_TRUE(l) << label;
    const TControlDef* next = nullptr;
    // For each label, find the next control in definition order that has the same parent.
    for (const TControlDef* c = l + 1; c != def.Controls.data() + def.Controls.size(); ++c) {
      if (c->Parent == l->Parent) {
        next = c;
        break;
      }
    }
    ASSERT_TRUE(next) << label;
    EXPECT_EQ(next->Name, target) << label;
  }
}

TEST(ColorButtonPaint, SwatchIsInsetAndNoColourIsCrossedFromTopRightToBottomLeft) {
  const TSwatchPaint none = ColorButtonPaint({0, 0, 23, 16}, clNone);
  // In a 23 by 16 rect the swatch starts 4 in from the left and top and ends 5 short of the right
  // and bottom.
  EXPECT_EQ(none.Swatch, (TRect{4, 4, 18, 11}));
  EXPECT_TRUE(none.Crossed);
  EXPECT_EQ(none.Fill, 0xFFFFFF);
  // No colour is crossed from the swatch's top-right corner (18, 4) to its bottom-left corner (4,
  // 11) over a white fill.
  EXPECT_EQ(none.LineFrom, (TPoint{18, 4}));
  EXPECT_EQ(none.LineTo, (TPoint{4, 11}));
  const TSwatchPaint red = ColorButtonPaint({0, 0, 23, 16}, 0x0000FF);
  EXPECT_FALSE(red.Crossed);
  EXPECT_EQ(red.Fill, 0x0000FF);
  TRect arrow;
  EXPECT_EQ(ColorPickerPaint({0, 0, 35, 22}, clDefault, arrow).Fill, clWindowText)
      << "automatic shows the text colour";
  // The picker's drop-down arrow starts at or right of the swatch's right edge.
  EXPECT_GE(arrow.Left, ColorPickerPaint({0, 0, 35, 22}, clDefault, arrow).Swatch.Right);
}

}  // namespace
}  // namespace rilo
