// The tab bar's main window: its handlers, on ports only, each handing its work to the unit of
// its concern (tables, tab list, docking, closing, settings, launching, hints).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ClosedTabs.h"
#include "app/Docking.h"
#include "app/MainFormDef.h"
#include "app/TabClosing.h"
#include "app/TabKeys.h"
#include "app/TabList.h"
#include "app/WindowEventPasses.h"
#include "common/Application.h"
#include "common/ResizeBand.h"
#include "common/Types.h"
#include "launch/LaunchWatch.h"
#include "launch/Launcher.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Keyboard.h"
#include "platform/MainWindowEvents.h"
#include "platform/MainWindowView.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "platform/TextPorts.h"
#include "platform/Thumbnails.h"
#include "platform/VersionResource.h"
#include "platform/WindowEvents.h"
#include "settings/SettingsRules.h"
#include "ui/FormDef.h"

namespace rilo {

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
  // The running executable's version resource (the options dialog shows its version).
  IVersionResource& Version;
  IHintPointer& Pointer;
  IThumbnailList& Thumbnails;
  // The screen's typefaces and system colours (the font dialog lists and shows them).
  IFontList& Fonts;
  ISystemColors& Colors;
  IWindowEvents& WindowEvents;
  TStartupShow Startup{};
};

class TRiloTabMainForm : public IMainWindowEvents {
 public:
  // exePath: full path of the running executable; args: command-line arguments after it.
  TRiloTabMainForm(TMainFormPorts ports, IMainWindowView& view, std::string exePath,
                   std::vector<std::string> args);
  // Its actions are bound to this object.
  TRiloTabMainForm(const TRiloTabMainForm&) = delete;
  TRiloTabMainForm& operator=(const TRiloTabMainForm&) = delete;

  // Lifecycle.
  void FormCreate();
  void FormDestroy();
  // The window is on the screen: window events are listened to and the first pass runs.
  void FormShow() override;
  // Saves the settings; true: the close may go on. When the save fails the user is told which
  // file and why, and chooses whether to quit without saving. One close runs at a time: a
  // close asked while that question is up gets false, one asked once the bar is closing joins
  // it (true, without saving again).
  bool FormCloseQuery() override;
  // The exit sequence. A second call while it runs joins it and returns at once.
  void FormClose() override;
  // The system asks whether the session may end: the settings are saved if they can be, and
  // the answer is always yes, without a box that would hold up the log-off.
  bool FormQueryEndSession() override;
  // The close query has said yes: the bar is ending.
  bool Closing() const { return FCloseState == TCloseState::Closing; }

  // Window messages.
  void FormCopyData(WindowHandle sender, const TCopyData* data) override;
  int FormNCHitTest(int defaultResult, TPoint pointer) override;
  void FormResize() override;
  void FormMouseMove(TShiftState shift, TPoint point) override;

  // Hints. The application's hint has changed: the tab strip's hint for the tab under the
  // pointer, then, over a tab strip, the pictures follow the tabs (nothing is captured).
  void ApplicationEvents1Hint() override;
  // A hint is about to be shown (hintStr: its part before the first "|"): over a tab strip,
  // the one picture the balloon shows is captured anew.
  void ApplicationEvents1ShowHint(std::string& hintStr, bool& canShow, THintInfo& info) override;
  // The thumbnail list follows the tabs: one picture per tab with a window, in tab order.
  void AssignThumbnails();
  // The picture the strip's hint names (its image index), captured anew.
  void CaptureHintedThumbnail();

  // Discovery.
  void TimerTimer() override;
  // The one-shot timer that window events arm has fired.
  void EventTimerTimer() override;
  const TWindowEventPasses& EventPasses() const { return FEventPasses; }
  // A tab key (a system hot key held while an editor is in front) was pressed.
  void HotKeyPressed(int id) override;
  const TTabKeys& TabKeys() const { return FTabKeys; }
  WindowHandle SelectedWindow();
  void PathOfWindow(WindowHandle w, std::string& path);

  // Title strip.
  void TopPanelMouseDown(TMouseButton button, TShiftState shift, TPoint point) override;
  void TopPanelDblClick() override;

  // Tab strip.
  void TabControlChange() override;
  void TabControlMouseDown(TMouseButton button, TShiftState shift, TPoint point) override;
  void TabControlMouseUp(TMouseButton button, TShiftState shift, TPoint point) override;
  bool TabControlDragOver(TPoint point) override;
  void TabControlDragDrop(TPoint point) override;

  // Actions.
  void SetOptionsActionExecute(TAction& sender);
  void CloseActionExecute(TAction& sender);
  void NewRiloActionExecute(TAction& sender);
  void CommandNewRiloActionExecute(TAction& sender);
  void TopMostActionExecute(TAction& sender);
  void CloseTabActionExecute(TAction& sender);
  void BookMarksActionExecute(TAction& sender);
  void HelpActionExecute(TAction& sender);
  // Opens the newest closed document again; its entries in the tab menu open the others.
  void ReopenTabActionExecute(TAction& sender);
  void ReopenTabActionUpdate(TAction& sender);
  void TabIsSelect(TAction& sender);
  void TabsCountIsNotZero(TAction& sender);
  void CloseTabLeftActionUpdate(TAction& sender);
  void TabsCountOverOne(TAction& sender);
  void BookMarksActionUpdate(TAction& sender);

  // Launching: the command-line dialog with its history (caption empty: the new-instance one);
  // the typed line, or "" when cancelled or left empty.
  std::string ShowCommandLineDialog(const std::string& caption);

  // Bookmarks: reads FBookmarkFileName into the tree and path lists.
  void LoadBookmarks();
  // Rebuilds the bookmark menu from the file, just before it shows.
  void BookMarksPopupMenuPopup();
  // The entry of the bookmark menu with this tag was chosen.
  void BookmarkItemClick(int tag);
  // The bookmark menu as last built.
  const TMenuItem& BookMarksPopupMenu() const { return FBookMarksPopupMenu; }
  const std::vector<std::string>& BookmarkTree() const { return FBookmarkTree; }
  const std::vector<std::string>& BookmarkPaths() const { return FBookmarkPaths; }

  // Closed documents: entry index of the list as the reopen submenu last showed it (the newest
  // is 0) is started in the editor as a bookmark entry would be, and leaves the list once it
  // started. The list follows every pass but the exit sequence's.
  void ReopenClosedTab(int index);
  const TClosedTabs& ClosedTabs() const { return FClosedTabs; }

  // Settings.
  void LoadSettings();
  // Throws with the platform's error text when the file cannot be written.
  void SaveSettings();
  // The settings as the window holds them now (Height: the window's, not FBaseHeight).
  TSettingsValues CurrentSettings();
  // What a save writes: CurrentSettings with FBaseHeight and the user's DoubleSuicide.
  TSettingsValues SavedSettings();
  // Takes next as the bar's settings and pushes it to the window, the tab strip, the stay-on-top
  // items and the tab keys; the window's place and size are left to LoadSettings.
  void ApplySettings(const TSettingsValues& next);
  // The same-colour rule: the window and the tabs in the title strip's colour.
  void ApplyTabControlSameColor();

  // What the options dialog's font button runs: edits the font, true when the user chose one.
  void SetChooseFont(std::function<bool(TFontDesc&)> chooseFont) {
    FChooseFont = std::move(chooseFont);
  }

  // Placement and stay-on-top.
  void PlaceBesideActiveWindow();
  TRect GetWindowFrameRect(WindowHandle w);
  int GetDisplayScale();
  void SetStayOnTop(bool on);

  // Access for the back end and tests.
  TAction* FindAction(const std::string& name) { return FActions.Find(name); }
  TActionList& ActionList() override { return FActions; }
  std::vector<TAction>& Actions() { return FActions.All(); }
  void Execute(TAction& action) { TActionList::Execute(action); }
  void Update(TAction& action) { TActionList::Update(action); }
  IMainWindowView& View() { return FView; }
  const TWindowList& CurrentWindows() const { return FCurrentWindows; }
  const TWindowList& TabWindows() const { return FTabWindows; }
  // Clicked tab: the Tag of TabControlPopupMenu, and the window it showed then.
  int ClickedTab() const { return FClickedTab; }
  void SetClickedTab(int k);
  bool HadTabs() const { return FHadTabs; }
  bool StayOnTop() const { return FStayOnTop; }
  int BaseHeight() const { return FBaseHeight; }
  int RebuildCount() const { return FRebuildCount; }
  const std::string& IniFileName() const { return FIniFileName; }
  const std::string& BookmarkFileName() const { return FBookmarkFileName; }
  const std::string& HelpFileName() const { return FSettings.HelpFileName; }
  const std::string& DefaultCommandLine() const { return FSettings.DefaultCommandLine; }
  const std::string& LastCommandLine() const { return FSettings.LastCommandLine; }
  bool TakeWithAllRilo() const { return FSettings.TakeWithAllRilo; }
  bool TabControlSameColor() const { return FSettings.TabControlSameColor; }
  bool DoubleSuicide() const { return FSettings.DoubleSuicide; }
  void SetDoubleSuicide(bool on) { FSettings.DoubleSuicide = on; }
  void SetTakeWithAllRilo(bool on) { FSettings.TakeWithAllRilo = on; }
  void SetPlacement(std::int8_t positionCase, std::int32_t margin) {
    FSettings.PositionCase = positionCase;
    FSettings.RectMargin = margin;
  }
  bool TabChanged() const { return FTabChanged; }
  std::int8_t PositionCase() const { return FSettings.PositionCase; }
  std::int32_t RectMargin() const { return FSettings.RectMargin; }

 private:
  TLaunchPorts LaunchPorts() { return {FPorts.Files, FLaunchShell, FPorts.Dialogs}; }
  TCloseRequests CloseRequests();
  // Steps of a discovery pass.
  void QueryEditorWindows();
  // Documents of windows that went are remembered, but not during the exit sequence.
  void RememberClosedTabs();
  // The pass's windows into the tab list; the first pass puts them in the saved order.
  bool ReconcilePass();
  // The window a launch of ours opened has come: it goes in front, as a tab click puts it.
  void BringLaunchedForward();
  // The tab of the window in front is selected and the bar docks beside it; false when the
  // window in front has no tab.
  bool SelectForegroundTab(WindowHandle fg);
  void FollowTabKeys(WindowHandle fg);
  // The auto-close rule: true when the bar was asked to close.
  bool CloseWhenStripEmptied();
  void RunStartSwitchOnce();
  // The tab keys of the settings; the reopen key only while there is a document to reopen,
  // so that an editor keeps that combination otherwise.
  void UpdateTabKeyBindings();

  void RebuildTabs();
  // false, with the platform's error text, when the file cannot be written.
  bool TrySaveSettings(std::string& error);
  // The exit has begun: every action is off and open dialogs end as cancelled.
  void EndCommands();
  // The tab strip's hint for the tab under a point in its client coordinates.
  void SetTabHintAt(TPoint stripClient);
  std::vector<WindowHandle> StripWindows();
  // The window is still a tab and still exists.
  bool IsOpenTab(WindowHandle w);

  // A restore request an editor has not handled in this time is left to it.
  static constexpr std::uint32_t kRequestTimeoutMs = 5000;

  TMainFormPorts FPorts;
  TLaunchWatch FLaunchWatch;
  // Every launch goes through here, so that its window can be brought forward.
  TWatchedShell FLaunchShell;
  IMainWindowView& FView;
  std::string FExePath;
  std::vector<std::string> FArgs;
  TActionList FActions;
  TAction* FTopMostAction = nullptr;
  TAction* FRiloTopMostAction = nullptr;

  // What the window does not hold itself; the rest is read back from it (CurrentSettings).
  TSettingsValues FSettings;
  // Set when the settings file was there but could not be read at start: what the window then
  // held, so that a save writes only what the user changed since, never designed values over
  // the user's.
  std::optional<TSettingsValues> FSettingsUnread;
  std::string FIniFileName;
  std::string FBookmarkFileName;
  bool FHadTabs = false;
  bool FTabChanged = false;
  int FBaseHeight = 0;
  std::vector<std::string> FBookmarkTree, FBookmarkPaths;
  TMenuItem FBookMarksPopupMenu;
  bool FFirstTickDone = false;

  TClosedTabs FClosedTabs;
  // What the reopen submenu showed, as its entries' tags index it.
  std::vector<std::string> FReopenMenuPaths;
  // The tab order saved at the last exit, for the first pass; empty after it.
  std::vector<std::string> FSavedTabOrder;

  TTabKeys FTabKeys;
  WindowHandle FKeysForeground;  // the foreground the tab keys last followed
  std::function<bool(TFontDesc&)> FChooseFont;

  TWindowList FCurrentWindows;
  TWindowList FTabWindows;
  TWindowEventPasses FEventPasses;
  int FClickedTab = -1;
  WindowHandle FClickedWindow;
  enum class TCloseState { Open, Asking, Closing };
  TCloseState FCloseState = TCloseState::Open;
  bool FStayOnTop = false;
  int FMinHeight = 0;
  int FRebuildCount = 0;
  bool FExitSequence = false;
  bool FDoubleSuicideBeforeExit = false;
};

}  // namespace rilo
