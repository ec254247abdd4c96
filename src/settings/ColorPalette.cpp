/*
 * Builds the colour palette's form definition from a fixed colour table and handles its events.
 * Every button closes the form with mrOk, and ControlEvent records in chosen_ which button was
 * clicked. DropDownColorPalette shows the form modally below the anchor and returns that choice.
 * FormShow puts the focus on the cell whose colour equals the current one. The caller's custom
 * colours vector is handed on by reference to the system colour dialog.
 */
#include "settings/ColorPalette.h"

#include <string>

namespace rilo {
namespace {

constexpr int kColumns = 8;
constexpr int kCell = 18, kGap = 1, kMargin = 4;
// 8 * (18 + 1) - 1 = 151 pixels: eight cells with a gap between each pair and none after the last,
// so the form's client width is 151 + 2 * 4 = 159.
constexpr int kWidth = kColumns * (kCell + kGap) - kGap;
constexpr int kButtonHeight = 22;

// Cell names carry the table position, so entry i of PaletteColors is the control ColorCell<i>
// both in the layout and in FormShow.
std::string CellName(std::size_t i) { return "ColorCell" + std::to_string(i); }

}  // namespace

const std::vector<TPaletteColor>& PaletteColors() {
  static const std::vector<TPaletteColor> colors = {
      {0x000000, "Black"},
      {0x003399, "Brown"},
      {0x003333, "Olive Green"},
      {0x003300, "Dark Green"},
      {0x663300, "Dark Teal"},
      {0x800000, "Dark Blue"},
      {0x993333, "Indigo"},
      {0x333333, "Gray-80%"},
      {0x000080, "Dark Red"},
      {0x0066FF, "Orange"},
      {0x008080, "Dark Yellow"},
      {0x008000, "Green"},
      {0x808000, "Teal"},
      {0xFF0000, "Blue"},
      {0x996666, "Blue-Gray"},
      {0x808080, "Gray-50%"},
      {0x0000FF, "Red"},
      {0x0099FF, "Light Orange"},
      {0x00CC99, "Lime"},
      {0x669933, "Sea Green"},
      {0xCCCC33, "Aqua"},
      {0xFF6633, "Light Blue"},
      {0x800080, "Violet"},
      {0x969696, "Gray-40%"},
      {0xFF00FF, "Pink"},
      {0x00CCFF, "Gold"},
      {0x00FFFF, "Yellow"},
      {0x00FF00, "Bright Green"},
      {0xFFFF00, "Turquoise"},
      {0xFFCC00, "Sky Blue"},
      {0x663399, "Plum"},
      {0xC0C0C0, "Gray-25%"},
      {0xCC99FF, "Rose"},
      {0x99CCFF, "Tan"},
      {0x99FFFF, "Light Yellow"},
      {0xCCFFCC, "Light Green"},
      {0xFFFFCC, "Light Turquoise"},
      {0xFFCC99, "Pale Blue"},
      {0xFF99CC, "Lavender"},
      {0xFFFFFF, "White"},
  };
  return colors;
}

TFormDef ColorPaletteDef(int left, int top) {
  TFormDef f;
  f.Name = "ColorWindow";
  f.Caption = "Color Window";
  f.FontName = "Tahoma";
  f.FontHeight = 11;
  f.Position = TPosition::poDesigned;
  f.Left = left;
  f.Top = top;
  f.ClientWidth = kWidth + 2 * kMargin;
  int y = kMargin;
  f.Controls.push_back(Button("NoColorButton", "No Color")
                           .At(kMargin, y, kWidth, kButtonHeight)
                           .WithHint("No Color")
                           .Result(TModalResult::mrOk));
  y += kButtonHeight + 2;
  f.Controls.push_back(Button("AutomaticButton", "Automatic")
                           .At(kMargin, y, kWidth, kButtonHeight)
                           .WithHint("Automatic")
                           .Result(TModalResult::mrOk));
  y += kButtonHeight + 4;
  const auto& colors = PaletteColors();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // The cells fill row by row: cell 9 is column 1, row 1, at x = 4 + 19 = 23 and y = 54 + 19 =
    // 73, below the two buttons.
    const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    f.Controls.push_back(
        ColorButton(CellName(i))
            .At(kMargin + col * (kCell + kGap), y + row * (kCell + kGap), kCell, kCell)
            .Colored(colors[i].Color)
            .WithHint(colors[i].Name)
            .Result(TModalResult::mrOk));
  }
  // Skips the grid's rows, rounding up: (40 + 7) / 8 = 5 rows of 19 pixels, so the last button
  // sits at 54 + 95 + 3 = 152 and the client height is 152 + 22 + 4 = 178.
  y += static_cast<int>((colors.size() + kColumns - 1) / kColumns) * (kCell + kGap) + 3;
  f.Controls.push_back(Button("OtherColorsButton", "Other Colors...")
                           .At(kMargin, y, kWidth, kButtonHeight)
                           .WithHint("Other Colors...")
                           .Result(TModalResult::mrOk));
  f.ClientHeight = y + kButtonHeight + kMargin;
  return f;
}

void TColorPalette::FormShow(IFormControls& f) {
  // The current colour's cell has the focus, when the grid holds it.
  const auto& colors = PaletteColors();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // An exact value match is needed; the first matching cell wins, and with no match the focus is
    // left where the form puts it.
    if (colors[i].Color == current_) {
      f.SetFocus(CellName(i));
      return;
    }
  }
}

void TColorPalette::ControlEvent(IFormControls& f, const TControlEvent& e) {
  if (e.Kind != TControlEventKind::Click) return;
  if (e.Control == "NoColorButton") {
    chosen_ = clNone;
  } else if (e.Control == "AutomaticButton") {
    chosen_ = clDefault;
  } else if (e.Control == "OtherColorsButton") {
    // A cancelled system dialog gives nothing here, so Chosen() is empty even though the form
    // still closes with mrOk.
    chosen_ = dialogs_.PickColor(current_, custom_);
  } else if (e.Control.rfind("ColorCell", 0) == 0) {
    // The colour is read back from the clicked control rather than looked up in the table.
    chosen_ = f.Color(e.Control);
  }
}

std::optional<TColor> DropDownColorPalette(IModalForms& forms, IDialogs& dialogs, TColor current,
                                           TRect anchor, std::vector<TColor>& customColors) {
  TColorPalette palette(dialogs, current, customColors);
  // Every button closes with mrOk, so any other result means the palette was left without a click.
  if (forms.ShowModal(ColorPaletteDef(anchor.Left, anchor.Bottom), palette) != TModalResult::mrOk) {
    return std::nullopt;
  }
  return palette.Chosen();
}

}  // namespace rilo
