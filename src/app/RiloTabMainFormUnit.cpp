#include "app/RiloTabMainFormUnit.h"

#include <algorithm>
#include <stdexcept>

#include "app/TabHints.h"
#include "app/WindowSettings.h"
#include "common/EditorContract.h"
#include "common/WMUnit.h"
#include "launch/BookmarkMenu.h"
#include "launch/BookmarkReader.h"
#include "launch/CommandLineDialogUnit.h"
#include "settings/OptionsFormUnit.h"
#include "settings/RiloFontDialogUnit.h"

namespace rilo {

TRiloTabMainForm::TRiloTabMainForm(TMainFormPorts ports, IMainWindowView& view, std::string exePath,
                                   std::vector<std::string> args)
    : FPorts(ports),
      FLaunchShell(
          ports.Shell,
          [this] { FLaunchWatch.Launched(FPorts.Clock.TickCount(), WindowsOf(FTabWindows)); }),
      FView(view),
      FExePath(std::move(exePath)),
      FArgs(std::move(args)),
      FTabKeys(view.HotKeys()),
      FEventPasses(view.EventTimer(), FTabWindows) {
  FActions.Bind(*this, MainFormActions());
  FTopMostAction = FindAction("TopMostAction");
  FRiloTopMostAction = FindAction("RiloTopMostAction");
  FindAction("ReopenTabAction")->OnItem = [this](TAction&, int tag) { ReopenClosedTab(tag); };
  // The options dialog's font button opens the program's own font dialog.
  FChooseFont = [this](TFontDesc& font) {
    return ExecuteFontDialog({FView.ModalForms(), FPorts.Keyboard, FPorts.Compare, FPorts.Dialogs,
                              FPorts.Fonts, FPorts.Colors},
                             font);
  };
}

// ---- Lifecycle ----

void TRiloTabMainForm::FormCreate() {
  const TBarFiles files = BarFilesOf(FExePath);
  FIniFileName = files.Settings;
  FBookmarkFileName = files.Bookmarks;
  FSettings.HelpFileName = files.Help;

  FCurrentWindows.clear();
  FTabWindows.clear();
  FBookmarkPaths.clear();
  FBookmarkTree.clear();

  FMinHeight = FView.TopPanelHeight() + FView.SpacerPanelHeight();
  FView.SetMinSize(4 * FView.NewSpeedButtonWidth(), FMinHeight);
  FView.SetTopPanelCaption(kApplicationTitle);
  FView.SetTabControlClientAligned();
  if (auto* close = FindAction("CloseAction")) {
    close->Hint = std::string(kApplicationTitle) + " の終了";
  }
  if (auto* cmd = FindAction("CommandNewRiloAction")) {
    cmd->Caption = cmd->Hint + "..\tShift+Click";
  }
  FBaseHeight = FView.Bounds().Height();
  LoadSettings();
}

void TRiloTabMainForm::FormShow() {
  // Listening starts before the first pass, so no window falls between the two.
  FPorts.WindowEvents.Start(FEventPasses);
  // The tabs are there as soon as the bar is, not one timer interval later.
  FEventPasses.RequestPass(0);
}

void TRiloTabMainForm::FormDestroy() {
  FPorts.WindowEvents.Stop();
  FTabKeys.Follow(false);
  FCurrentWindows.clear();
  FTabWindows.clear();
  FBookmarkPaths.clear();
  FBookmarkTree.clear();
}

bool TRiloTabMainForm::FormCloseQuery() {
  // The question below runs a modal loop in which timer passes (the auto-close rule) and the
  // user's clicks can ask for the close again.
  if (FCloseState == TCloseState::Asking) return false;
  if (FCloseState == TCloseState::Closing) return true;
  FCloseState = TCloseState::Asking;
  try {
    bool ok = true;
    if (std::string error; !TrySaveSettings(error)) {
      // The file is left as it is: never replaced by anything else, never deleted.
      ok = FPorts.Dialogs.Confirm("設定ファイルを保存できませんでした。\n" + FIniFileName + "\n" +
                                  error + "\n\n保存せずに終了しますか?");
    }
    FCloseState = ok ? TCloseState::Closing : TCloseState::Open;
    if (ok) EndCommands();
    return ok;
  } catch (...) {
    FCloseState = TCloseState::Open;
    throw;
  }
}

void TRiloTabMainForm::EndCommands() {
  // The settings are saved and the exit's waits let the bar's messages run: a command now would
  // start an editor nobody closes, or hold the exit in a menu or dialog past its bound, and a
  // dialog's OK would come after the save.
  for (TAction& a : FActions.All()) {
    a.Enabled = false;
    a.OnUpdate = [](TAction& self) { self.Enabled = false; };
  }
  FView.ModalForms().CancelAll();
}

bool TRiloTabMainForm::FormQueryEndSession() {
  std::string error;
  TrySaveSettings(error);
  return true;
}

void TRiloTabMainForm::FormClose() {
  if (!FSettings.TakeWithAllRilo) return;
  // A close that comes while the sequence waits (the auto-close rule, the X button) joins it.
  if (FExitSequence) return;
  const std::uint32_t start = FPorts.Clock.TickCount();
  FDoubleSuicideBeforeExit = FSettings.DoubleSuicide;
  FExitSequence = true;
  FSettings.DoubleSuicide = true;
  FView.Timer().SetInterval(10);
  // The application ends whether or not they all went.
  CloseForExit(CloseRequests(), StripWindows(), start);
}

void TRiloTabMainForm::LoadBookmarks() {
  LoadBookmarkFile(FPorts.Files, FPorts.Ansi, FPorts.Compare, FBookmarkFileName, FBookmarkTree,
                   FBookmarkPaths);
}

// ---- Settings ----

TSettingsValues TRiloTabMainForm::CurrentSettings() {
  TSettingsValues v = SettingsOfWindow(FView, FSettings);
  v.TopMost = FTopMostAction->Checked;
  v.RiloTopMost = FRiloTopMostAction->Checked;
  return v;
}

void TRiloTabMainForm::ApplySettings(const TSettingsValues& next) {
  const bool wasTopMost = FTopMostAction->Checked, wasRiloTopMost = FRiloTopMostAction->Checked;
  FSettings = next;
  // Only the handler runs, so the checked states are not toggled again.
  FTopMostAction->Checked = next.TopMost;
  FRiloTopMostAction->Checked = next.RiloTopMost;
  if (next.TopMost != wasTopMost || next.RiloTopMost != wasRiloTopMost) {
    SetStayOnTop(next.TopMost || next.RiloTopMost);
  }
  ApplyToWindow(FView, next);
  UpdateTabKeyBindings();
}

void TRiloTabMainForm::UpdateTabKeyBindings() {
  std::vector<TTabKeyBinding> bindings = TabKeyBindings(FSettings.Keys);
  if (FClosedTabs.Empty()) {
    bindings.erase(std::remove_if(bindings.begin(), bindings.end(),
                                  [](const TTabKeyBinding& b) { return b.Id == kReopenTabKeyId; }),
                   bindings.end());
  }
  FTabKeys.SetBindings(std::move(bindings));
}

void TRiloTabMainForm::ApplyTabControlSameColor() {
  ApplySameColorRule(FView, FSettings.TabControlSameColor);
}

void TRiloTabMainForm::LoadSettings() {
  TSettingsValues v = CurrentSettings();
  // An unreadable file is reported and every setting keeps its designed value.
  const TIniStatus st = LoadSettingsFile(FPorts.Files, FPorts.Ansi, FIniFileName, v);
  if (!st) FPorts.Dialogs.ShowError(st.error);
  // The window's place and size, kept within reach, and its start-up state.
  FView.SetBounds(v.Left, v.Top, v.Width, v.Height);
  const TRect b = FView.Bounds();
  FBaseHeight = b.Height();
  const TPoint screen = FPorts.Desktop.VirtualScreenSize();
  const TPoint reachable = KeepReachable(b.Left, b.Top, b.Width(), b.Height(), screen.X, screen.Y,
                                         FPorts.Desktop.MonitorWorkAreas());
  FView.SetBounds(reachable.X, reachable.Y, b.Width(), b.Height());
  FView.SetWindowState(
      WindowStateFor(v.WsMaximized, FPorts.Startup.HasShowFlag, FPorts.Startup.ShowCmd));
  // The document lists live here from now on, not in the settings value.
  FClosedTabs.Load(v.Documents.ClosedTabs);
  FSavedTabOrder = std::move(v.Documents.TabOrder);
  v.Documents = {};
  ApplySettings(v);
  if (!st) FSettingsUnread = SavedSettings();
}

void TRiloTabMainForm::SaveSettings() {
  if (std::string error; !TrySaveSettings(error)) throw std::runtime_error(error);
}

TSettingsValues TRiloTabMainForm::SavedSettings() {
  TSettingsValues v = CurrentSettings();
  v.Height = FBaseHeight;
  // The exit sequence switches DoubleSuicide on in memory only; the file keeps the user's.
  if (FExitSequence) v.DoubleSuicide = FDoubleSuicideBeforeExit;
  for (const WindowHandle w : StripWindows()) {
    std::string path;
    PathOfWindow(w, path);
    if (!path.empty()) v.Documents.TabOrder.push_back(path);
  }
  v.Documents.ClosedTabs = FClosedTabs.Paths();
  v.Documents.WriteClosedTabs = FClosedTabs.Changed();
  return v;
}

bool TRiloTabMainForm::TrySaveSettings(std::string& error) {
  const TSettingsValues v = SavedSettings();
  const TSettingsValues* unchangedSince = FSettingsUnread ? &*FSettingsUnread : nullptr;
  // Nothing the user chose to write: the unread file is left alone, readable by now or not.
  if (unchangedSince && StoredValuesEqual(v, *unchangedSince)) return true;
  const TIniStatus st =
      SaveSettingsFile(FPorts.Files, FPorts.Ansi, FIniFileName, v, unchangedSince);
  if (!st) error = st.error;
  return static_cast<bool>(st);
}

// ---- Window messages ----

void TRiloTabMainForm::FormCopyData(WindowHandle sender, const TCopyData* data) {
  if (data == nullptr || data->dwData != CD_DOCUMENT_REPORT) return;
  // A report without a window names no tab.
  if (!sender) return;
  FCurrentWindows.push_back({ReportedPath(*data), sender});
}

int TRiloTabMainForm::FormNCHitTest(int defaultResult, TPoint pointer) {
  return NCHitTestBand(defaultResult, pointer, FView.Bounds());
}

void TRiloTabMainForm::FormResize() {
  const int height = FView.Bounds().Height();
  if (height > FMinHeight) FBaseHeight = height;
}

void TRiloTabMainForm::FormMouseMove(TShiftState, TPoint point) {
  ITabStrip& tabs = FView.TabControl();
  SetTabHintAt(tabs.ScreenToClient(FView.ClientToScreen(point)));
}

// ---- Hints ----

void TRiloTabMainForm::SetTabHintAt(TPoint stripClient) {
  ITabStrip& tabs = FView.TabControl();
  const int i = tabs.IndexOfTabAt(stripClient);
  std::string path;
  if (i >= 0) PathOfWindow(tabs.Object(i), path);
  tabs.SetHint(TabHintText(i, path));
}

void TRiloTabMainForm::ApplicationEvents1Hint() {
  const TPoint cursor = FPorts.Pointer.CursorPos();
  SetTabHintAt(FView.TabControl().ScreenToClient(cursor));
  if (!FPorts.Pointer.TabStripAt(cursor)) return;
  AssignThumbnails();
}

void TRiloTabMainForm::ApplicationEvents1ShowHint(std::string& hintStr, bool&, THintInfo& info) {
  info.ReshowTimeout = HintReshowTimeout(info.ControlIsTabStrip, hintStr, info.ReshowTimeout);
  if (info.ControlIsTabStrip) CaptureHintedThumbnail();
}

void TRiloTabMainForm::AssignThumbnails() {
  ITabStrip& tabs = FView.TabControl();
  std::vector<TTabPicture> pictures;
  for (int k = 0; k < tabs.Count(); ++k) {
    if (tabs.Object(k)) pictures.push_back({tabs.Object(k), tabs.Caption(k)});
  }
  FPorts.Thumbnails.Assign(pictures);
}

void TRiloTabMainForm::CaptureHintedThumbnail() {
  // The tabs may have changed since the hint event: the list follows them first.
  AssignThumbnails();
  ITabStrip& tabs = FView.TabControl();
  const int k = SplitHint(tabs.Hint()).ImageIndex;
  int seen = 0;
  for (int i = 0; i < tabs.Count() && k >= 0; ++i) {
    if (!tabs.Object(i)) continue;
    if (seen++ == k) {
      CaptureTabPicture(FPorts.Desktop, FPorts.Thumbnails, k, {tabs.Object(i), tabs.Caption(i)});
      return;
    }
  }
}

void TRiloTabMainForm::TopPanelMouseDown(TMouseButton button, TShiftState shift, TPoint point) {
  if (button == TMouseButton::mbLeft && shift.IsExactlyLeft()) FView.BeginCaptionMove(point);
}

void TRiloTabMainForm::TopPanelDblClick() {
  BeepMessage(FPorts.Dialogs, FView.TabControl().MultiLine() ? "True" : "False");
}

// ---- Discovery ----

void TRiloTabMainForm::EventTimerTimer() {
  if (FEventPasses.TimerFired()) TimerTimer();
}

void TRiloTabMainForm::TimerTimer() {
  // Events that come while this pass runs arm the next one.
  FEventPasses.PassStarting();
  QueryEditorWindows();
  RememberClosedTabs();
  if (ReconcilePass()) RebuildTabs();
  if (FLaunchWatch.Watching()) BringLaunchedForward();
  const WindowHandle fg = FPorts.Desktop.GetForegroundWindow();
  const bool editorInFront = SelectForegroundTab(fg);
  if (FRiloTopMostAction->Checked) SetStayOnTop(editorInFront || fg == FView.Handle());
  FollowTabKeys(fg);
  if (CloseWhenStripEmptied()) return;
  RunStartSwitchOnce();
}

void TRiloTabMainForm::QueryEditorWindows() {
  const WindowHandle self = FView.Handle();
  FCurrentWindows.clear();
  // Each answer arrives through FormCopyData while its query waits.
  FPorts.Desktop.EnumWindows([&](WindowHandle w) {
    QueryEditorWindow(FPorts.Desktop, w, self, FTabWindows, FCurrentWindows);
    return true;
  });
}

void TRiloTabMainForm::RememberClosedTabs() {
  if (FExitSequence) return;
  const bool wasEmpty = FClosedTabs.Empty();
  const auto exists = [this](WindowHandle w) { return FPorts.Desktop.IsWindow(w); };
  for (const std::string& path : ClosedPaths(FTabWindows, FCurrentWindows, exists)) {
    FClosedTabs.Remember(path);
  }
  if (FClosedTabs.Empty() != wasEmpty) UpdateTabKeyBindings();
}

bool TRiloTabMainForm::ReconcilePass() {
  if (FSavedTabOrder.empty()) return ReconcileTabs(FCurrentWindows, FTabWindows);
  const TWindowList ordered = InSavedOrder(FCurrentWindows, FSavedTabOrder);
  FSavedTabOrder.clear();
  return ReconcileTabs(ordered, FTabWindows);
}

void TRiloTabMainForm::RebuildTabs() {
  ++FRebuildCount;
  ShowTabList(FView.TabControl(), FTabWindows, SelectedWindow());
}

void TRiloTabMainForm::BringLaunchedForward() {
  const std::optional<WindowHandle> w =
      FLaunchWatch.Pass(FPorts.Clock.TickCount(), WindowsOf(FTabWindows));
  if (!w) return;
  // As a tab click raises a window: through its owner. The pass's foreground check that
  // follows then selects its tab and docks beside it.
  const WindowHandle owner = FPorts.Desktop.GetOwner(*w);
  BringToTop(FPorts.Desktop, owner ? owner : *w);
}

bool TRiloTabMainForm::SelectForegroundTab(WindowHandle fg) {
  if (!SelectTabOf(FView.TabControl(), fg)) return false;
  PlaceBesideActiveWindow();
  return true;
}

void TRiloTabMainForm::FollowTabKeys(WindowHandle fg) {
  // The tab keys are the system's only while an editor window is in front; the class is read
  // once per foreground window, not at every pass.
  if (fg == FKeysForeground) return;
  FKeysForeground = fg;
  FTabKeys.Follow(fg && fg != FView.Handle() &&
                  FPorts.Desktop.GetClassName(fg) == kEditorWindowClass);
}

bool TRiloTabMainForm::CloseWhenStripEmptied() {
  const int count = FView.TabControl().Count();
  if (count > 0) FHadTabs = true;
  if (!FSettings.DoubleSuicide || !FHadTabs || count > 0) return false;
  // Once each time the strip empties: a close the user declined is not asked again at
  // every tick.
  FHadTabs = false;
  FView.Close();
  return true;
}

void TRiloTabMainForm::RunStartSwitchOnce() {
  if (FFirstTickDone) return;
  FFirstTickDone = true;
  if (FView.TabControl().Count() > 0 && FArgs.size() == 1 && FArgs[0] == kStartSwitch) {
    TabControlChange();
  }
}

void TRiloTabMainForm::HotKeyPressed(int id) {
  if (id == kReopenTabKeyId) {
    FReopenMenuPaths = FClosedTabs.Paths();
    ReopenClosedTab(0);
    return;
  }
  ITabStrip& tabs = FView.TabControl();
  const int target = TabForHotKey(id, tabs.Count(), tabs.TabIndex());
  if (target < 0) return;
  if (tabs.TabIndex() != target) tabs.SetTabIndex(target);
  // What a click on the tab does; no mouse-up follows that would need to know.
  TabControlChange();
  FTabChanged = false;
}

WindowHandle TRiloTabMainForm::SelectedWindow() { return SelectedWindowOf(FView.TabControl()); }

void TRiloTabMainForm::PathOfWindow(WindowHandle w, std::string& path) {
  const int i = IndexOfWindow(w, FTabWindows);
  if (i >= 0) path = FTabWindows[i].Path;
}

// ---- Tab strip ----

void TRiloTabMainForm::TabControlChange() {
  FTabChanged = true;
  if (const WindowHandle w = SelectedWindow()) ActivateEditor(FPorts.Desktop, w, kRequestTimeoutMs);
}

void TRiloTabMainForm::TabControlMouseDown(TMouseButton button, TShiftState, TPoint point) {
  ITabStrip& tabs = FView.TabControl();
  // A left press: the strip drags the tab by itself once the pointer has moved.
  if (button == TMouseButton::mbLeft) return;
  struct ResetClickedTab {
    TRiloTabMainForm& form;
    ~ResetClickedTab() { form.SetClickedTab(-1); }
  } reset{*this};
  const int k = tabs.IndexOfTabAt(point);
  if (k < 0 || k > tabs.Count() - 1) return;
  if (button == TMouseButton::mbRight) {
    // The window too: passes in the menu's modal loop may move the tab.
    SetClickedTab(k);
    FView.PopupMenu("TabControlPopupMenu", tabs.ClientToScreen(point));
    FView.ProcessMessages();
  } else if (button == TMouseButton::mbMiddle) {
    // Posted: the bar does not wait for the editor, not even for its answer.
    FPorts.Desktop.PostMessage(tabs.Object(k), kWM_CLOSE, 0, 0);
  }
}

void TRiloTabMainForm::TabControlMouseUp(TMouseButton, TShiftState, TPoint point) {
  if (FTabChanged) {
    FTabChanged = false;
    return;
  }
  ITabStrip& tabs = FView.TabControl();
  if (tabs.IndexOfTabAt(point) == tabs.TabIndex()) TabControlChange();
}

bool TRiloTabMainForm::TabControlDragOver(TPoint point) {
  ITabStrip& tabs = FView.TabControl();
  const int selected = tabs.TabIndex();
  if (selected < 0) return false;
  const int target = tabs.IndexOfTabAt(point);
  return target >= 0 && target != selected;
}

void TRiloTabMainForm::TabControlDragDrop(TPoint point) {
  if (!TabControlDragOver(point)) return;
  ITabStrip& tabs = FView.TabControl();
  const int selected = tabs.TabIndex();
  const int target = tabs.IndexOfTabAt(point);
  // Only the strip changes; the next rebuild brings back the list's order.
  tabs.BeginUpdate();
  tabs.Move(selected, target);
  tabs.SetTabIndex(target);
  tabs.EndUpdate();
}

// ---- Placement and stay-on-top ----

TRect TRiloTabMainForm::GetWindowFrameRect(WindowHandle w) {
  return WindowFrameRect(FPorts.Desktop, w);
}

int TRiloTabMainForm::GetDisplayScale() {
  const int frame = GetWindowFrameRect(FView.Handle()).Width();
  return DisplayScaleFor(FView.Bounds().Width(), frame);
}

void TRiloTabMainForm::PlaceBesideActiveWindow() {
  const WindowHandle w = SelectedWindow();
  if (!w) return;
  const TRect self = FView.Bounds();
  const auto pos = DockedPosition(FPorts.Desktop, w, FView.Handle(), self, FSettings.PositionCase,
                                  FSettings.RectMargin);
  if (pos) FView.SetBounds(pos->X, pos->Y, self.Width(), self.Height());
}

void TRiloTabMainForm::SetStayOnTop(bool on) {
  if (FStayOnTop == on) return;
  FStayOnTop = on;
  FView.SetTopMostZOrder(on);
}

// ---- Actions ----

void TRiloTabMainForm::TopMostActionExecute(TAction& sender) { SetStayOnTop(sender.Checked); }

void TRiloTabMainForm::CloseActionExecute(TAction&) { FView.Close(); }

void TRiloTabMainForm::SetOptionsActionExecute(TAction& sender) {
  // Shift alone asks for the settings file itself, in whatever program opens it.
  if (FPorts.Keyboard.ShiftDown() && !FPorts.Keyboard.CtrlDown()) {
    FPorts.Shell.Execute(QuotePath(FIniFileName), "");
    return;
  }
  // One dialog per opening, released however it ends.
  TOptionsForm dialog({FPorts.Dialogs, FPorts.Version, FExePath, FChooseFont},
                      {CurrentSettings(), FBookmarkFileName, sender.Tag});
  if (FView.ModalForms().ShowModal(OptionsFormDef(), dialog) != TModalResult::mrOk) return;
  if (Closing()) return;  // the settings were saved meanwhile
  const TOptionsValues& v = dialog.Values();
  FBookmarkFileName = v.BookmarkFileName;
  ApplySettings(v.Settings);
  sender.Tag = v.PageIndex;
}

void TRiloTabMainForm::NewRiloActionExecute(TAction& sender) {
  const bool asks = NewInstanceAsks(&sender == FindAction("CommandNewRiloAction"),
                                    FPorts.Keyboard.ShiftDown(), FPorts.Keyboard.CtrlDown());
  const std::optional<std::string> started =
      NewInstance(LaunchPorts(), FExePath, asks, FSettings.DefaultCommandLine,
                  [this] { return ShowCommandLineDialog(""); });
  if (started) FSettings.LastCommandLine = *started;
}

void TRiloTabMainForm::CommandNewRiloActionExecute(TAction& sender) {
  NewRiloActionExecute(sender);
}

std::string TRiloTabMainForm::ShowCommandLineDialog(const std::string& caption) {
  return rilo::ShowCommandLineDialog({FPorts.Files, FPorts.Ansi, FPorts.Compare}, FIniFileName,
                                     caption, FSettings.LastCommandLine,
                                     ShowCommandLineForm(FView.ModalForms()));
}

void TRiloTabMainForm::SetClickedTab(int k) {
  ITabStrip& tabs = FView.TabControl();
  FClickedTab = k;
  FClickedWindow = k >= 0 && k < tabs.Count() ? tabs.Object(k) : WindowHandle();
}

std::vector<WindowHandle> TRiloTabMainForm::StripWindows() {
  return StripWindowsOf(FView.TabControl());
}

bool TRiloTabMainForm::IsOpenTab(WindowHandle w) {
  const auto strip = StripWindows();
  return std::find(strip.begin(), strip.end(), w) != strip.end() && FPorts.Desktop.IsWindow(w);
}

TCloseRequests TRiloTabMainForm::CloseRequests() {
  return {FPorts.Desktop, FPorts.Clock, [this] { FView.ProcessMessages(); },
          [this](WindowHandle w) { return IsOpenTab(w); }};
}

void TRiloTabMainForm::CloseTabActionExecute(TAction& sender) {
  ITimer& timer = FView.Timer();
  struct RestoreInterval {
    ITimer& timer;
    std::uint32_t interval;
    ~RestoreInterval() { timer.SetInterval(interval); }
  } restore{timer, timer.Interval()};
  timer.SetInterval(10);

  if (Closing()) return;
  CloseTargetWindows(CloseRequests(), CloseTargets(sender.Tag, StripWindows(), FClickedWindow),
                     [this] { return Closing(); });
}

void TRiloTabMainForm::BookMarksActionExecute(TAction&) {
  // At the button's own position passed through its client-to-screen mapping, as designed: the
  // menu's corner lies that far right of and below the button's corner. Ctrl+B comes here too.
  const TControlDef* button = MainFormDef().Find("BookMarksSpeedButton");
  const TPoint screen = FView.ControlToScreen(button->Name, {button->Left, button->Top});
  BookMarksPopupMenuPopup();
  const std::optional<TMenuItem> chosen = FView.PopupMenuTree(FBookMarksPopupMenu, screen);
  if (chosen) BookmarkItemClick(chosen->Tag);
}

void TRiloTabMainForm::BookMarksPopupMenuPopup() {
  LoadBookmarks();
  FBookMarksPopupMenu = TMenuItem();
  FBookMarksPopupMenu.Items = BuildBookmarkMenu(FBookmarkTree, FBookmarkPaths);
}

void TRiloTabMainForm::BookmarkItemClick(int tag) {
  const std::optional<std::string> commandLine =
      OpenBookmark(LaunchPorts(), FExePath, FBookmarkPaths, tag, FPorts.Keyboard.ShiftDown(),
                   FPorts.Keyboard.CtrlDown(),
                   [this] { return ShowCommandLineDialog(kOpenWithCommandLineCaption); });
  if (commandLine) FSettings.LastCommandLine = *commandLine;
}

void TRiloTabMainForm::HelpActionExecute(TAction&) {
  OpenHelp(LaunchPorts(), FExePath, FSettings.HelpFileName,
           [this](const TOpenFileRequest& request) { return FPorts.Dialogs.OpenFile(request); });
}

void TRiloTabMainForm::ReopenTabActionExecute(TAction&) {
  FReopenMenuPaths = FClosedTabs.Paths();
  ReopenClosedTab(0);
}

void TRiloTabMainForm::ReopenTabActionUpdate(TAction& sender) {
  FReopenMenuPaths = FClosedTabs.Paths();
  // Without a document to reopen the tab menu is as it always was.
  sender.Enabled = sender.Visible = !FReopenMenuPaths.empty();
  sender.Items = ClosedTabsMenu(FReopenMenuPaths);
}

void TRiloTabMainForm::ReopenClosedTab(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= FReopenMenuPaths.size()) return;
  const std::string path = FReopenMenuPaths[static_cast<std::size_t>(index)];
  TLaunchResult result = TLaunchResult::Failed;
  try {
    result = LaunchEditor(LaunchPorts(), FExePath, DocumentParameters(path, "", false));
  } catch (...) {
    // As a bookmark entry's launch: silent, whatever goes wrong.
  }
  if (result != TLaunchResult::Started) return;
  FClosedTabs.Remove(path);
  if (FClosedTabs.Empty()) UpdateTabKeyBindings();
}

void TRiloTabMainForm::TabIsSelect(TAction& sender) { sender.Enabled = FClickedTab >= 0; }

void TRiloTabMainForm::TabsCountIsNotZero(TAction& sender) {
  sender.Enabled = FView.TabControl().Count() > 0;
}

void TRiloTabMainForm::CloseTabLeftActionUpdate(TAction& sender) {
  const int k = FClickedTab, n = FView.TabControl().Count();
  sender.Enabled = sender.Tag == kCloseLeftTag ? k > 0 : (k >= 0 && k < n - 1);
}

void TRiloTabMainForm::TabsCountOverOne(TAction& sender) {
  sender.Enabled = FClickedTab >= 0 && FView.TabControl().Count() > 1;
}

void TRiloTabMainForm::BookMarksActionUpdate(TAction& sender) {
  sender.Enabled = FPorts.Files.FileExists(FBookmarkFileName);
}

}  // namespace rilo
