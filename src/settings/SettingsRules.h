// The settings file's keys and the rules of loading and saving that need no window. The main
// window's LoadSettings/SaveSettings use these so that every name lives here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "common/Types.h"

namespace rilo {

class TIniFile;

namespace ini {
inline constexpr char kWindow[] = "Window";
inline constexpr char kExecute[] = "Execute";
inline constexpr char kTabsOptions[] = "TabsOptions";
inline constexpr char kOther[] = "Other";

inline constexpr char kTop[] = "Top";
inline constexpr char kLeft[] = "Left";
inline constexpr char kWidth[] = "Width";
inline constexpr char kHeight[] = "Height";
inline constexpr char kWsMaximized[] = "wsMaximized";
inline constexpr char kTopMost[] = "TopMost";
inline constexpr char kRiloTopMost[] = "RiloTopMost";
inline constexpr char kTitleBarColor[] = "TitleBarColor";
inline constexpr char kDoubleSuicide[] = "DoubleSuicide";
inline constexpr char kTakeWithAllRilo[] = "TakeWithAllRilo";
inline constexpr char kDefaultCommandLine[] = "DefaultCommandLine";
inline constexpr char kLastCommandLine[] = "LastCommandLine";
inline constexpr char kFontName[] = "FontName";
inline constexpr char kFontSize[] = "FontSize";
inline constexpr char kFontColor[] = "FontColor";
inline constexpr char kFontStyle[] = "FontStyle";
inline constexpr char kTabWidth[] = "TabWidth";
inline constexpr char kMultiLine[] = "MultiLine";
inline constexpr char kTabControlSameColor[] = "TabControlSameColor";
inline constexpr char kPositionCase[] = "PositionCase";
inline constexpr char kRectMargin[] = "RectMargin";
inline constexpr char kRiloHelpName[] = "RiloHelpName";
// The command-line history (Execute/History0..History4) belongs to the launcher; the settings
// load and save never touch it.
inline constexpr char kHistoryPrefix[] = "History";
// Lists of documents, each a section of its own with keys Path0, Path1, ...
inline constexpr char kClosedTabs[] = "ClosedTabs";
inline constexpr char kTabOrder[] = "TabOrder";
inline constexpr char kPathPrefix[] = "Path";
}  // namespace ini

enum class TSettingKind { Integer, Boolean, Text, Colour, FontStyle };

enum class TSettingId {
  Top,
  Left,
  Width,
  Height,
  WsMaximized,
  TopMost,
  RiloTopMost,
  TitleBarColor,
  DoubleSuicide,
  TakeWithAllRilo,
  DefaultCommandLine,
  LastCommandLine,
  FontName,
  FontSize,
  FontColor,
  FontStyle,
  TabWidth,
  MultiLine,
  TabControlSameColor,
  PositionCase,
  RectMargin,
  RiloHelpName,
};

// Section [Keyboard]: the tab keys. An empty value turns that binding off.
struct TTabKeySettings {
  std::string NextTab = "Ctrl+Tab";
  std::string PrevTab = "Ctrl+Shift+Tab";
  std::string JumpModifier = "Alt";
  std::string ReopenTab = "Ctrl+Shift+T";
};

// The documents the bar remembers across a restart, by path: those to open again (newest
// first) and the tabs' order at exit.
struct TDocumentLists {
  std::vector<std::string> ClosedTabs;
  std::vector<std::string> TabOrder;
  // Off: the file's [ClosedTabs] is left as it is (nothing was closed or reopened, so a hand
  // edit made while the bar ran stays).
  bool WriteClosedTabs = false;
};

// Everything the file holds, as the main window keeps it. The member initialisers are the
// designed values of a first run (HelpFileName is set by the window: its folder + "Help.rla").
struct TSettingsValues {
  std::int32_t Top = 0;
  std::int32_t Left = 0;
  std::int32_t Width = 497;
  std::int32_t Height = 96;  // read: the window height; written: FBaseHeight
  bool WsMaximized = false;  // read only
  bool TopMost = false;
  bool RiloTopMost = false;
  TColor TitleBarColor = clActiveCaption;
  bool DoubleSuicide = false;
  bool TakeWithAllRilo = false;
  std::string DefaultCommandLine;
  std::string LastCommandLine;
  TFontDesc Font;  // name, size, colour and style are stored; the character set is not
  std::int16_t TabWidth = 0;
  bool MultiLine = true;
  bool TabControlSameColor = false;
  std::int8_t PositionCase = 0;
  std::int32_t RectMargin = 0;
  std::string HelpFileName;
  // Not in the key table: the tab keys read and write their own section.
  TTabKeySettings Keys;
  // Not in the key table either: sections of their own.
  TDocumentLists Documents;
};

// The member of the values a key stores. The narrow integers take the low bits of the stored
// integer (the *FromInteger rules below).
using TSettingField =
    std::variant<std::int32_t*, bool*, std::string*, std::int16_t*, std::int8_t*, std::uint8_t*>;

// How a key reads and writes, beyond its field.
enum TSettingRule : std::uint8_t {
  srCurrent = 0,      // an absent key keeps the current value
  srZero = 1,         // an absent key gives 0 / false, whatever the current value
  srNonEmpty = 2,     // an empty text keeps the current value
  srNeverWritten = 4  // only ever read
};

struct TSettingKey {
  TSettingId id;
  const char* section;
  const char* key;
  TSettingKind kind;
  TSettingField (*field)(TSettingsValues&);
  std::uint8_t rules = srCurrent;
};

// Every key, in the order the values are read and written. In a new file this gives the
// sections Window, Execute, TabsOptions, Other, with TabControlSameColor last in Window.
extern const std::array<TSettingKey, 22> kSettingKeys;
const TSettingKey& SettingKey(TSettingId id);

// Reads every key with the current values as defaults (Top and Left default to 0, FontStyle to
// regular, wsMaximized to false, whatever the current values). An empty FontName keeps the
// current name; FontSize is kept to the font dialogs' range (ClampFontSize). Keys is left as it
// is.
TSettingsValues ReadSettingsValues(const TIniFile& ini, const TSettingsValues& current);
// Writes every key but wsMaximized: existing keys in place, new ones at the end of their section.
// Pass FBaseHeight as Height. With unchangedSince only the keys whose values differ from it are
// written.
void WriteSettingsValues(TIniFile& ini, const TSettingsValues& values,
                         const TSettingsValues* unchangedSince = nullptr);

// True when every key a save writes has the same value in both.
bool StoredValuesEqual(const TSettingsValues& a, const TSettingsValues& b);

// A section of paths: the non-empty values of its keys Path<n> (letter case aside), by n; the
// numbers need not follow on.
std::vector<std::string> ReadPathList(const TIniFile& ini, const char* section);
// Replaces the section's Path<n> keys with Path0.. for the non-empty paths (the section moves
// to the end of the file); a section left without keys goes.
void WritePathList(TIniFile& ini, const char* section, const std::vector<std::string>& paths);
// Both lists (ReadPathList); WriteClosedTabs stays off.
TDocumentLists ReadDocumentLists(const TIniFile& ini);
// The tab order always, the documents to open again only when WriteClosedTabs.
void WriteDocumentLists(TIniFile& ini, const TDocumentLists& lists);

// Moves a window that would be out of reach back to 0, per axis: Left > W - 10 or Left < 10 - w
// gives 0 (strict comparisons), Top likewise with H and h. W and H are the virtual desktop's size.
TPoint KeepReachable(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                     std::int32_t virtualWidth, std::int32_t virtualHeight);
// The same with the monitors' work areas (primary first). With several monitors a window whose
// rectangle meets any work area stays where it is, left of or above the primary too; one that
// meets none takes the rule above, and (0, 0) when that still leaves it on no monitor. With one
// monitor (or none reported) only the rule above applies.
TPoint KeepReachable(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                     std::int32_t virtualWidth, std::int32_t virtualHeight,
                     const std::vector<TRect>& workAreas);

constexpr std::uint16_t kShowDefault = 10;  // SW_SHOWDEFAULT
// "wsMaximized" wins; otherwise the start-up show command (SW_SHOWDEFAULT without
// STARTF_USESHOWWINDOW): 2, 6 and 7 minimise, 3 maximises, everything else is normal.
TWindowState WindowStateFor(bool wsMaximized, bool hasShowFlag, std::uint16_t showCmd);

// Stored integers narrowed to their fields: the low 8 bits as style bits, the low 8 bits as a
// signed placement mode (300 gives 44), the low 16 bits as a signed tab width.
std::uint8_t FontStyleFromInteger(std::int32_t value);
std::int8_t PositionCaseFromInteger(std::int32_t value);
std::int16_t TabWidthFromInteger(std::int32_t value);

// The options dialog's position list index (0..8) and the stored placement code (-4..4).
int PositionIndexToCode(int index);
int PositionCodeToIndex(int code);

}  // namespace rilo
