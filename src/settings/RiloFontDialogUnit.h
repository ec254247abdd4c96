// TRiloFontDialog: the program's own font chooser (name, size, style, underline, strike-out,
// colour and, when asked for, the character set), with a sample that shows every change.
#pragma once

#include <string>
#include <vector>

#include "common/Types.h"
#include "platform/Dialogs.h"
#include "platform/FormHost.h"
#include "platform/Keyboard.h"
#include "platform/Screen.h"
#include "platform/TextPorts.h"
#include "ui/FormDef.h"

namespace rilo {

struct TFontDialogPorts {  // what the dialog needs
  IModalForms& Forms;
  IKeyboard& Keyboard;
  const ITextCompare& Compare;
  IDialogs& Dialogs;
  IFontList& Fonts;       // the screen's typefaces
  ISystemColors& Colors;  // a system colour's current value, for the R, G, B edits
};

const TFormDef& RiloFontDialogDef();

// The named character sets of the character-set box, in ascending order of value.
struct TCharsetName {
  const char* Name;
  std::uint8_t Value;
};
const std::vector<TCharsetName>& CharsetNames();

// Sorts box's entries by the locale's case-insensitive order, moves vertical-writing names
// ("@", "＠") to the end in their sorted order, drops names containing "(", and selects the
// name that was selected before (no selection when it is gone).
void ArrangeFontList(IFormControls& form, const std::string& box, const ITextCompare& compare);

// The size a size text gives: a whole number as typed (0 and negatives too), else 10. The dialog
// shows and composes it within the font dialogs' range (ClampFontSize).
int FontSizeFromText(const std::string& text);

class TRiloFontDialog : public IFormLogic {
 public:
  // font: what the dialog opens on; it is loaded when the form is created.
  TRiloFontDialog(const TFontDialogPorts& ports, const TFontDesc& font);

  void FormCreate(IFormControls& f) override;
  void FormShow(IFormControls& f) override;
  void ControlEvent(IFormControls& f, const TControlEvent& e) override;
  void DrawItem(IFormControls& f, const std::string& control, TItemDraw& item) override;

  void LoadFont(IFormControls& f, const TFontDesc& font);
  void SetSampleFont(IFormControls& f);
  void Edit1Change(IFormControls& f);
  void FormDblClick(IFormControls& f);
  void FontStyleComboBoxDrawItem(TItemDraw& item);
  void JvOfficeColorButtonClick(IFormControls& f);
  void FontColorSpeedButtonClick(IFormControls& f, const std::string& sender);
  void N1Click(IFormControls& f, const std::string& popupComponent);

  // The composed font: what the sample shows.
  const TFontDesc& GetSampleFont() const { return FSampleFont; }
  bool UpdatingColor() const { return FUpdatingColor; }

 private:
  TFontDialogPorts ports_;
  TFontDesc FLoadFont;
  TFontDesc FSampleFont;
  std::string FFontName;  // the font-name box's name, also when no entry holds it
  bool FUpdatingColor = false;
  bool FShowPending = true;
  std::vector<TColor> FCustomColors;
};

// Shows TRiloFontDialog modally; on OK font becomes the composed font and true is returned;
// Cancel or the close box leave font untouched.
bool ExecuteFontDialog(const TFontDialogPorts& ports, TFontDesc& font);

}  // namespace rilo
