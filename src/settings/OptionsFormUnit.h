// The options dialog: its two pages as data, and its logic, created for one opening. It works on
// a copy of the main window's settings; the main window takes them back only after OK.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Types.h"
#include "platform/FormHost.h"
#include "settings/SettingsRules.h"
#include "settings/VersionInfo.h"
#include "ui/FormDef.h"

namespace rilo {

class IDialogs;
class IVersionResource;

const TFormDef& OptionsFormDef();

// A colour constant, its value and the name the colour list shows for it.
struct TColorName {
  const char* Ident;
  TColor Color;
  const char* Name;
};
// Every named colour: none, the standard and extended colours, the system colours.
const std::vector<TColorName>& ColorNames();

inline constexpr char kOtherColorCaption[] = "その他...";
inline constexpr char kCustomColorCaption[] = "ｶｽﾀﾑ";
// The entry that opens the colour dialog carries this as its data.
inline constexpr std::int32_t kOtherColorData = 1;

// What the preview shows for tab 2: a heading, an empty line, then the long title.
inline constexpr char kSampleHeading[] =
    "タブ幅の設定に対して表示されるタイトル文字数のチェック（ルモカの本名）\r\n\r\n";
// A name long enough to show how a fixed tab width cuts a caption.
const std::string& LongSampleTitle();
inline constexpr char kHelpSampleText[] =
    "「？」ボタンを押すと「Help.rla」リロタブ解説ページを開きます";

// What the dialog edits: the settings as the main window holds them, the bookmark file, and the
// page shown first (after OK, the page that was up). OK changes only what the dialog shows.
struct TOptionsValues {
  TSettingsValues Settings;
  std::string BookmarkFileName;
  int PageIndex = 0;
};

struct TOptionsFormPorts {
  IDialogs& Dialogs;
  IVersionResource& Version;
  // The running executable, whose version the first preview tab shows.
  std::string ExePath;
  // Edits the preview font; true when the user chose one. Empty: the font button does nothing.
  std::function<bool(TFontDesc&)> ChooseFont;
};

class TOptionsForm : public IFormLogic {
 public:
  TOptionsForm(TOptionsFormPorts ports, TOptionsValues values);

  void FormCreate(IFormControls& f) override;
  // Opens on the page asked for and copies the settings in.
  void FormShow(IFormControls& f) override;
  void ControlEvent(IFormControls& f, const TControlEvent& e) override;
  // OK copies the settings out into Values().
  bool FormCloseQuery(IFormControls& f, TModalResult result) override;

  void OptTabControlChange(IFormControls& f);
  void PositionCaseComboBoxChange(IFormControls& f);
  void TabMultiLineCheckBoxClick(IFormControls& f) { UpdateTabPreview(f); }
  void TabWidthUpDownClick(IFormControls& f) { UpdateTabPreview(f); }
  void TitleBarColorComboBoxChange(IFormControls& f);
  void SpeedButton1Click(IFormControls& f);
  void BitBtn3Click(IFormControls& f);
  void UpdateTabPreview(IFormControls& f);

  // The colour list's colour; selecting one the list lacks adds it as a custom colour.
  TColor TitleBarColor(IFormControls& f);
  void SetTitleBarColor(IFormControls& f, TColor color);

  const TOptionsValues& Values() const { return FValues; }
  const std::string& SampleHeading() const { return FSampleHeading; }
  const std::string& LongTitle() const { return FLongSampleTitle; }

 private:
  void ColorListChosen(IFormControls& f);

  TOptionsFormPorts FPorts;
  TOptionsValues FValues;
  TSysInfo FSysInfo;
  std::string FSampleHeading;
  std::string FLongSampleTitle;
  TFontDesc FPreviewFont;
  // What the position list and the up-downs showed at first. A value they cannot show (from a
  // hand-edited file) goes back as it came unless the user changed the control.
  int FShownPositionIndex = -1, FShownMargin = 0, FShownTabWidth = 0;
  // The colour selected last (what "その他..." starts from and falls back to).
  TColor FColor = clActiveCaption;
  std::vector<TColor> FCustomColors = std::vector<TColor>(16, 0xFFFFFF);
};

}  // namespace rilo
