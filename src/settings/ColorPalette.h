// The drop-down palette of the font dialog's colour picker: "No Color", "Automatic", forty
// colours and "Other Colors..." (the system's colour dialog), shown as a small window below the
// picker. It takes any colour value as the current one.
#pragma once

#include <optional>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/FormHost.h"
#include "ui/FormDef.h"

namespace rilo {

// The palette's form, placed with its top-left corner at (left, top) on the screen.
TFormDef ColorPaletteDef(int left, int top);

// The colours of the grid, row by row, with their names (the cells' hints).
struct TPaletteColor {
  TColor Color;
  const char* Name;
};
const std::vector<TPaletteColor>& PaletteColors();

class TColorPalette : public IFormLogic {
 public:
  TColorPalette(IDialogs& dialogs, TColor current, std::vector<TColor>& customColors)
      : dialogs_(dialogs), current_(current), custom_(customColors) {}
  void FormShow(IFormControls& f) override;
  void ControlEvent(IFormControls& f, const TControlEvent& e) override;
  // What the user chose; nothing when the palette was left or "Other Colors..." cancelled.
  std::optional<TColor> Chosen() const { return chosen_; }

 private:
  IDialogs& dialogs_;
  TColor current_;
  std::vector<TColor>& custom_;
  std::optional<TColor> chosen_;
};

// Drops the palette down below anchor (screen coordinates); the chosen colour or nothing.
std::optional<TColor> DropDownColorPalette(IModalForms& forms, IDialogs& dialogs, TColor current,
                                           TRect anchor, std::vector<TColor>& customColors);

}  // namespace rilo
