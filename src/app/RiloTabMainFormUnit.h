// The tab bar's main window: its layout as data and its handlers, on ports only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindowView.h"
#include "common/Types.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/Shell.h"
#include "platform/TextPorts.h"
#include "settings/SettingsRules.h"

namespace rilo {

inline constexpr char kApplicationTitle[] = "リロタブ(仮)";

class TRiloTabMainForm;
struct TAction;
using TActionHandler = void (TRiloTabMainForm::*)(TAction& sender);

// An action of the main window: what buttons, shortcuts and menu entries execute.
struct TAction {
  std::string Name;
  std::string Caption;
  std::string Hint;
  std::uint16_t ShortCut = 0;  // VCL value: Ctrl = 0x4000 + virtual key
  int Tag = 0;
  bool AutoCheck = false;
  bool Checked = false;
  bool Enabled = true;
  TActionHandler OnExecute = nullptr;
  TActionHandler OnUpdate = nullptr;
};

enum class TControlKind { Panel, SpeedButton, TabControl };
enum class TAlign { alNone, alTop, alClient };
enum TAnchor : std::uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
enum class TGlyph { None, Books, Tools };

// One control of a form, at 96 dots per inch.
struct TControlSpec {
  const char* Name;
  TControlKind Kind;
  const char* Parent;  // nullptr: the form itself
  int Left, Top, Width, Height;
  TAlign Align;
  std::uint8_t Anchors;
  const char* Action;     // executed on click; its caption and hint are shown
  const char* PopupMenu;  // shown on a right click
  TGlyph Glyph;
};

struct TActionSpec {
  const char* Name;
  const char* Caption;
  const char* Hint;
  std::uint16_t ShortCut;
  int Tag;
  bool AutoCheck;
  TActionHandler OnExecute;
  TActionHandler OnUpdate;
};

// A menu entry: an action, or a separator when Action is nullptr. Caption and Hint, when
// set, are the entry's own instead of the action's.
struct TMenuItemSpec {
  const char* Action;
  const char* Caption;
  const char* Hint;
};

struct TMenuSpec {
  const char* Name;
  std::vector<TMenuItemSpec> Items;
};

struct TFormSpec {
  const char* Caption;
  int ClientWidth, ClientHeight;
  TColor Color;
  const char* FontName;
  int FontHeight;  // pixels
  std::vector<TControlSpec> Controls;
  std::vector<TActionSpec> Actions;
  std::vector<TMenuSpec> Menus;
};

// The main window's layout, the table the Win32 back end builds the window from.
const TFormSpec& MainFormSpec();

// WM_COPYDATA's payload as it arrived: nothing in it is trusted.
struct TCopyData {
  std::uint32_t dwData = 0;
  const void* lpData = nullptr;
  std::uint32_t cbData = 0;
};

// Path carried by a document report: the UTF-16 text up to its first zero within cbData
// bytes (an odd last byte is ignored), as UTF-8.
std::string ReportedPath(const TCopyData& data);

// The file-name part of a path: after the last "\" or ":"; the whole path without either.
std::string CaptionOfPath(const std::string& path);

// Index of the first entry whose window is w, or -1.
int IndexOfWindow(WindowHandle w, const TWindowList& list);

// The borderless window's resize band: 7 pixels (0–6) inside each edge.
int NCHitTestBand(int defaultResult, TPoint pointer, const TRect& bounds);

// Display scale in percent (100, 125, ... 250) at which a window the program made width pixels
// wide shows with the compositor's frame frameWidth wide; -1 when no step fits.
int DisplayScaleFor(int width, int frameWidth);

// The window system keeps window positions in this range (Windows and Wine clamp there).
inline constexpr std::int32_t kMinWindowCoordinate = -32768, kMaxWindowCoordinate = 32767;

// New top-left of a w x h bar docked at placement code (-4..4) of rectangle r with margin m,
// clamped to the window coordinate range; nothing for 0 (fixed position) and for codes outside
// -4..4.
std::optional<TPoint> PlacementFor(int code, const TRect& r, int w, int h, int m);

// The options dialog's position list index (0..8) and the stored placement code (-4..4).
int PositionIndexToCode(int index);
int PositionCodeToIndex(int code);

inline constexpr int kHTLEFT = 10, kHTRIGHT = 11, kHTTOP = 12, kHTTOPLEFT = 13, kHTTOPRIGHT = 14,
                     kHTBOTTOM = 15, kHTBOTTOMLEFT = 16, kHTBOTTOMRIGHT = 17;

// How the process was started (STARTUPINFO's show command, when its flag is set).
struct TStartupShow {
  bool HasShowFlag = false;
  std::uint16_t ShowCmd = 10;  // SW_SHOWDEFAULT
};

struct TMainFormPorts {
  IDesktop& Desktop;
  IClock& Clock;
  IKeyboard& Keyboard;
  IShell& Shell;
  IFileSystem& Files;
  IDialogs& Dialogs;
  const IAnsiCodec& Ansi;
  const ITextCompare& Compare;
  TStartupShow Startup{};
};

class TRiloTabMainForm {
 public:
  // exePath: full path of the running executable; args: command-line arguments after it.
  TRiloTabMainForm(TMainFormPorts ports, IMainWindowView& view, std::string exePath,
                   std::vector<std::string> args);
  // Holds pointers into its own action list.
  TRiloTabMainForm(const TRiloTabMainForm&) = delete;
  TRiloTabMainForm& operator=(const TRiloTabMainForm&) = delete;

  // Lifecycle.
  void FormCreate();
  void FormDestroy();
  bool FormCloseQuery();  // true: the close may go on
  void FormClose();

  // Window messages.
  void FormCopyData(WindowHandle sender, const TCopyData* data);
  int FormNCHitTest(int defaultResult, TPoint pointer);
  void FormResize();
  void FormMouseMove(TShiftState shift, TPoint point);

  // Discovery.
  void TimerTimer();
  WindowHandle SelectedWindow();
  void PathOfWindow(WindowHandle w, std::string& path);

  // Title strip.
  void TopPanelMouseDown(TMouseButton button, TShiftState shift, TPoint point);
  void TopPanelDblClick();

  // Tab strip.
  void TabControlChange();
  void TabControlMouseDown(TMouseButton button, TShiftState shift, TPoint point);
  void TabControlMouseUp(TMouseButton button, TShiftState shift, TPoint point);
  bool TabControlDragOver(TPoint point);
  void TabControlDragDrop(TPoint point);

  // Actions.
  void SetOptionsActionExecute(TAction& sender);
  void CloseActionExecute(TAction& sender);
  void NewRiloActionExecute(TAction& sender);
  void CommandNewRiloActionExecute(TAction& sender);
  void TopMostActionExecute(TAction& sender);
  void CloseTabActionExecute(TAction& sender);
  void BookMarksActionExecute(TAction& sender);
  void HelpActionExecute(TAction& sender);
  void TabIsSelect(TAction& sender);
  void TabsCountIsNotZero(TAction& sender);
  void CloseTabLeftActionUpdate(TAction& sender);
  void TabsCountOverOne(TAction& sender);
  void BookMarksActionUpdate(TAction& sender);

  // Bookmarks: reads FBookmarkFileName into the tree and path lists.
  void LoadBookmarks();
  const std::vector<std::string>& BookmarkTree() const { return FBookmarkTree; }
  const std::vector<std::string>& BookmarkPaths() const { return FBookmarkPaths; }

  // Settings.
  void LoadSettings();
  // Throws with the platform's error text when the file cannot be written.
  void SaveSettings();
  // The settings as the window holds them now (Height: the window's, not FBaseHeight).
  TSettingsValues CurrentSettings();
  // The same-colour rule: the window and the tabs in the title strip's colour.
  void ApplyTabControlSameColor();

  // Placement and stay-on-top.
  void PlaceBesideActiveWindow();
  TRect GetWindowFrameRect(WindowHandle w);
  int GetDisplayScale();
  void SetStayOnTop(bool on);

  // Access for the back end and tests.
  TAction* FindAction(const std::string& name);
  std::vector<TAction>& Actions() { return FActions; }
  void Execute(TAction& action);
  void Update(TAction& action);
  IMainWindowView& View() { return FView; }
  const TWindowList& CurrentWindows() const { return FCurrentWindows; }
  const TWindowList& TabWindows() const { return FTabWindows; }
  // Clicked tab: the Tag of TabControlPopupMenu.
  int ClickedTab() const { return FClickedTab; }
  void SetClickedTab(int k) { FClickedTab = k; }
  bool HadTabs() const { return FHadTabs; }
  bool StayOnTop() const { return FStayOnTop; }
  int BaseHeight() const { return FBaseHeight; }
  int RebuildCount() const { return FRebuildCount; }
  const std::string& IniFileName() const { return FIniFileName; }
  const std::string& BookmarkFileName() const { return FBookmarkFileName; }
  const std::string& HelpFileName() const { return FHelpFileName; }
  const std::string& DefaultCommandLine() const { return FDefaultCommandLine; }
  const std::string& LastCommandLine() const { return FLastCommandLine; }
  bool TakeWithAllRilo() const { return FTakeWithAllRilo; }
  bool TabControlSameColor() const { return FTabControlSameColor; }
  bool DoubleSuicide() const { return FDoubleSuicide; }
  void SetDoubleSuicide(bool on) { FDoubleSuicide = on; }
  void SetTakeWithAllRilo(bool on) { FTakeWithAllRilo = on; }
  void SetPlacement(std::int8_t positionCase, std::int32_t margin) {
    FPositionCase = positionCase;
    FRectMargin = margin;
  }
  bool TabChanged() const { return FTabChanged; }
  std::int8_t PositionCase() const { return FPositionCase; }
  std::int32_t RectMargin() const { return FRectMargin; }

 private:
  void EnumEditorWindows(WindowHandle w, WindowHandle self);
  bool Reconcile();
  void RebuildTabs();
  void SendClose(WindowHandle w);
  void CloseTabAt(int index, bool wait);

  static constexpr int kDragThreshold = 5;
  // A restore or close request an editor has not handled in this time is left to it.
  static constexpr std::uint32_t kRequestTimeoutMs = 5000;
  // Close-others and close-all stop waiting for a window this long after asking it.
  static constexpr std::uint32_t kCloseWaitBoundMs = 5000;
  // The exit sequence ends this long after it began.
  static constexpr std::uint32_t kExitBoundMs = 5000;

  TMainFormPorts FPorts;
  IMainWindowView& FView;
  std::string FExePath;
  std::vector<std::string> FArgs;
  std::vector<TAction> FActions;
  TAction* FTopMostAction = nullptr;
  TAction* FRiloTopMostAction = nullptr;

  std::string FHelpFileName;
  std::string FIniFileName;
  std::string FBookmarkFileName;
  std::string FDefaultCommandLine;
  std::string FLastCommandLine;
  bool FHadTabs = false;
  bool FTakeWithAllRilo = false;
  bool FTabControlSameColor = false;
  bool FDoubleSuicide = false;
  bool FTabChanged = false;
  int FBaseHeight = 0;
  std::vector<std::string> FBookmarkTree, FBookmarkPaths;
  bool FFirstTickDone = false;
  std::int8_t FPositionCase = 0;
  std::int32_t FRectMargin = 0;

  TWindowList FCurrentWindows;
  TWindowList FTabWindows;
  int FClickedTab = -1;
  bool FStayOnTop = false;
  int FMinHeight = 0;
  int FRebuildCount = 0;
  bool FExitSequence = false;
  bool FDoubleSuicideBeforeExit = false;
};

}  // namespace rilo
