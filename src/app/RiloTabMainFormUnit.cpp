#include "app/RiloTabMainFormUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "app/TabClosing.h"
#include "app/TabHints.h"
#include "common/EditorContract.h"
#include "common/TextEncoding.h"
#include "common/WMUnit.h"
#include "launch/BookmarkMenu.h"
#include "launch/BookmarkReader.h"
#include "launch/CommandLineDialogUnit.h"
#include "settings/IniFile.h"
#include "settings/OptionsFormUnit.h"
#include "settings/RiloFontDialogUnit.h"

namespace rilo {

namespace {

using F = TRiloTabMainForm;
constexpr std::uint16_t kCtrl = 0x4000;

// A path never exceeds 32767 UTF-16 units; a report claiming more is cut there.
constexpr std::uint32_t kMaxReportUnits = 32768;

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ChangeExt(const std::string& path, const std::string& ext) {
  const auto slash = path.find_last_of("\\/:");
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

}  // namespace

const TFormDef& MainFormDef() {
  static const TFormDef layout = [] {
    TFormDef f;
    f.Name = "RiloTabMainForm";
    f.Caption = kApplicationTitle;
    f.ClientWidth = 497;
    f.ClientHeight = 96;
    f.Color = clBtnFace;
    f.FontName = "メイリオ";
    f.FontHeight = 11;
    auto tabs = TabControl("TabControl")
                    .At(0, 30, 497, 66)
                    .Anchored(akLeft | akTop | akRight | akBottom)
                    .Popup("TabControlPopupMenu");
    tabs.MultiLine = true;
    tabs.Buttons = true;
    f.Controls = {
        Panel("TopPanel")
            .At(0, 0, 497, 25)
            .Aligned(TAlign::alTop)
            .Anchored(akLeft | akTop | akRight)
            .Popup("MainPopupMenu"),
        SpeedButton("NewSpeedButton")
            .In("TopPanel")
            .At(2, 1, 23, 22)
            .Anchored(akLeft | akTop | akBottom)
            .Runs("NewRiloAction")
            .Popup("OpenRiloPopupMenu"),
        SpeedButton("BookMarksSpeedButton")
            .In("TopPanel")
            .At(31, 1, 23, 22)
            .Runs("BookMarksAction")
            .Picture(TGlyph::Books),
        SpeedButton("SpeedButton3")
            .In("TopPanel")
            .At(421, 1, 23, 22)
            .Anchored(akTop | akRight | akBottom)
            .Runs("SetOptionsAction")
            .Picture(TGlyph::Tools),
        SpeedButton("SpeedButton2")
            .In("TopPanel")
            .At(447, 1, 23, 22)
            .Anchored(akTop | akRight | akBottom)
            .Runs("HelpAction"),
        SpeedButton("SpeedButton1")
            .In("TopPanel")
            .At(471, 1, 23, 22)
            .Anchored(akTop | akRight | akBottom)
            .Runs("CloseAction"),
        Panel("SpacerPanel")
            .At(0, 25, 497, 5)
            .Aligned(TAlign::alTop)
            .Anchored(akLeft | akTop | akRight),
        // Fills the rest once FormCreate makes it client-aligned.
        tabs,
    };
    f.Menus = {
        {"MainPopupMenu", {{"TopMostAction", "", ""}, {"RiloTopMostAction", "", ""}}},
        {"TabControlPopupMenu",
         {{"CloseTabAction", "", ""},
          {"", "", ""},
          {"CloseTabOtherAction", "", ""},
          {"CloseTabLeftAction", "", ""},
          {"CloseTabRightAction", "", ""},
          {"CloseTabAllAction", "", ""}}},
        {"OpenRiloPopupMenu",
         {{"CommandNewRiloAction", "コマンドラインを指定",
           "コマンドラインを指定して新しい RiloQuend を開く"}}},
        {"BookMarksPopupMenu", {}},
    };
    return f;
  }();
  return layout;
}

const std::vector<TActionDef<TRiloTabMainForm>>& MainFormActions() {
  static const std::vector<TActionDef<F>> actions{
      {"SetOptionsAction", "", "設定..", kCtrl + 'O', 0, false, &F::SetOptionsActionExecute,
       nullptr},
      {"CloseAction", "X", "終了", 0, 0, false, &F::CloseActionExecute, nullptr},
      {"NewRiloAction", "+", "新しい RiloQuend を開く", kCtrl + 'N', 0, false,
       &F::NewRiloActionExecute, nullptr},
      {"CommandNewRiloAction", "コマンドラインを指定して新規", "コマンドラインを指定して新規", 0, 0,
       false, &F::CommandNewRiloActionExecute, nullptr},
      {"TopMostAction", "常に手前に表示", "", 0, 0, true, &F::TopMostActionExecute, nullptr},
      {"RiloTopMostAction", "Rilo を使う時だけ手前に（微妙）", "", 0, 1, true,
       &F::TopMostActionExecute, nullptr},
      {"CloseTabAction", "このタブを閉じる", "", 0, 0, false, &F::CloseTabActionExecute,
       &F::TabIsSelect},
      {"CloseTabAllAction", "全てのタブを閉じる", "", 0, 100, false, &F::CloseTabActionExecute,
       &F::TabsCountIsNotZero},
      {"CloseTabLeftAction", "これより左を閉じる", "", 0, -1, false, &F::CloseTabActionExecute,
       &F::CloseTabLeftActionUpdate},
      {"CloseTabRightAction", "これより右を閉じる", "", 0, 1, false, &F::CloseTabActionExecute,
       &F::CloseTabLeftActionUpdate},
      {"CloseTabOtherAction", "これ以外閉じる", "", 0, 99, false, &F::CloseTabActionExecute,
       &F::TabsCountOverOne},
      {"BookMarksAction", "", "ブックマーク", kCtrl + 'B', 0, false, &F::BookMarksActionExecute,
       &F::BookMarksActionUpdate},
      {"HelpAction", "?", "Help.rla を開く..", 0, 0, false, &F::HelpActionExecute, nullptr},
  };
  return actions;
}

std::string ReportedPath(const TCopyData& data) {
  if (data.lpData == nullptr) return {};
  const auto* bytes = static_cast<const unsigned char*>(data.lpData);
  const std::uint32_t units = std::min(data.cbData / 2, kMaxReportUnits);
  std::u16string text;
  for (std::uint32_t i = 0; i < units; ++i) {
    // Byte by byte: lpData need not be aligned.
    const char16_t u = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (u == 0) break;
    text.push_back(u);
  }
  return Utf16ToUtf8(text);
}

std::string CaptionOfPath(const std::string& path) {
  const auto pos = path.find_last_of("\\:");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

int IndexOfWindow(WindowHandle w, const TWindowList& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Window == w) return static_cast<int>(i);
  }
  return -1;
}

int NCHitTestBand(int defaultResult, TPoint p, const TRect& b) {
  const int dl = p.X - b.Left, dr = b.Right - p.X, dt = p.Y - b.Top, db = b.Bottom - p.Y;
  constexpr int kBand = 6;
  if (dt <= kBand && dl <= kBand) return kHTTOPLEFT;
  if (dt <= kBand && dr <= kBand) return kHTTOPRIGHT;
  if (db <= kBand && dl <= kBand) return kHTBOTTOMLEFT;
  if (db <= kBand && dr <= kBand) return kHTBOTTOMRIGHT;
  if (dt <= kBand) return kHTTOP;
  if (dl <= kBand) return kHTLEFT;
  if (db <= kBand) return kHTBOTTOM;
  if (dr <= kBand) return kHTRIGHT;
  return defaultResult;
}

int DisplayScaleFor(int width, int frameWidth) {
  for (int i = 0; i <= 6; ++i) {
    // (1 + i/4) * W is exact in binary, so nearbyint rounds its halves to even.
    const int e = static_cast<int>(std::nearbyint((1.0 + 0.25 * i) * width));
    if (std::abs(e - frameWidth) <= 1) return 100 + 25 * i;
    const int e2 = e - 14 - 4 * i;
    if (std::abs(e2 - frameWidth) <= 1) return 100 + 25 * i;
  }
  return -1;
}

std::optional<TPoint> PlacementFor(int code, const TRect& r, int w, int h, int m) {
  // 64 bits: the margin comes from the settings file and may be anything.
  const std::int64_t left = r.Left, top = r.Top, right = r.Right, bottom = r.Bottom;
  const std::int64_t fromLeft = left + m, fromRight = right - m - w;
  std::int64_t x = 0, y = 0;
  switch (code) {
    case -1:
      x = fromLeft, y = top;
      break;
    case -2:
      x = fromRight, y = top;
      break;
    case -3:
      x = fromLeft, y = bottom - h - m;
      break;
    case -4:
      x = fromRight, y = bottom - h - m;
      break;
    case 1:
      x = fromLeft, y = top - h;
      break;
    case 2:
      x = fromRight, y = top - h;
      break;
    case 3:
      x = fromLeft, y = bottom - m;
      break;
    case 4:
      x = fromRight, y = bottom - m;
      break;
    default:
      return std::nullopt;
  }
  // Where the window system would put the bar anyway, so that a pass can see it is there.
  auto clamp = [](std::int64_t v) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, kMinWindowCoordinate, kMaxWindowCoordinate));
  };
  return TPoint{clamp(x), clamp(y)};
}

int PositionIndexToCode(int index) { return index < 4 ? -(index + 1) : index - 4; }

int PositionCodeToIndex(int code) { return code < 0 ? -code - 1 : code + 4; }

TRiloTabMainForm::TRiloTabMainForm(TMainFormPorts ports, IMainWindowView& view, std::string exePath,
                                   std::vector<std::string> args)
    : FPorts(ports),
      FLaunchShell(ports.Shell,
                   [this] { FLaunchWatch.Launched(FPorts.Clock.TickCount(), TabWindowHandles()); }),
      FView(view),
      FExePath(std::move(exePath)),
      FArgs(std::move(args)),
      FTabKeys(view.HotKeys()),
      FEventPasses(view.EventTimer(), FTabWindows) {
  FActions.Bind(*this, MainFormActions());
  FTopMostAction = FindAction("TopMostAction");
  FRiloTopMostAction = FindAction("RiloTopMostAction");
  // The options dialog's font button opens the program's own font dialog.
  FChooseFont = [this](TFontDesc& font) {
    return ExecuteFontDialog({FView.ModalForms(), FPorts.Keyboard, FPorts.Compare, FPorts.Dialogs,
                              FPorts.Fonts, FPorts.Colors},
                             font);
  };
}

// ---- Lifecycle ----

void TRiloTabMainForm::FormCreate() {
  FIniFileName = ChangeExt(FExePath, ".ini");
  FBookmarkFileName = FolderOf(FIniFileName) + ChangeExt("RiloQuend.exe", ".rbm");
  FHelpFileName = FolderOf(FExePath) + "Help.rla";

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
    return ok;
  } catch (...) {
    FCloseState = TCloseState::Open;
    throw;
  }
}

bool TRiloTabMainForm::FormQueryEndSession() {
  std::string error;
  TrySaveSettings(error);
  return true;
}

void TRiloTabMainForm::FormClose() {
  if (!FTakeWithAllRilo) return;
  // A close that comes while the sequence waits (the auto-close rule, the X button) joins it.
  if (FExitSequence) return;
  // Every editor window is asked to close, from the last tab down, each request bounded by
  // the time left, all within kExitBoundMs of the start; the application ends whether or not
  // they all went.
  const std::uint32_t start = FPorts.Clock.TickCount();
  const auto timeLeft = [&]() -> std::uint32_t {
    const std::uint32_t spent = FPorts.Clock.TickCount() - start;
    return spent >= kExitBoundMs ? 0 : kExitBoundMs - spent;
  };
  FDoubleSuicideBeforeExit = FDoubleSuicide;
  FExitSequence = true;
  FDoubleSuicide = true;
  FView.Timer().SetInterval(10);
  const std::vector<WindowHandle> windows = StripWindows();
  for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
    if (!IsOpenTab(*w)) continue;
    if (timeLeft() == 0) return;
    SendClose(*w, timeLeft());
    while (FPorts.Desktop.GetOwner(*w)) {
      if (timeLeft() == 0) return;
      FView.ProcessMessages();
      FPorts.Clock.Sleep(1);
    }
  }
}

void TRiloTabMainForm::LoadBookmarks() {
  LoadBookmarkFile(FPorts.Files, FPorts.Ansi, FPorts.Compare, FBookmarkFileName, FBookmarkTree,
                   FBookmarkPaths);
}

TSettingsValues TRiloTabMainForm::CurrentSettings() {
  TSettingsValues v;
  const TRect b = FView.Bounds();
  v.Top = b.Top;
  v.Left = b.Left;
  v.Width = b.Width();
  v.Height = b.Height();
  v.TopMost = FTopMostAction->Checked;
  v.RiloTopMost = FRiloTopMostAction->Checked;
  v.TitleBarColor = FView.TopPanelColor();
  v.DoubleSuicide = FDoubleSuicide;
  v.TakeWithAllRilo = FTakeWithAllRilo;
  v.DefaultCommandLine = FDefaultCommandLine;
  v.LastCommandLine = FLastCommandLine;
  ITabStrip& tabs = FView.TabControl();
  v.Font = tabs.Font();
  v.TabWidth = static_cast<std::int16_t>(tabs.TabWidth());
  v.MultiLine = tabs.MultiLine();
  v.TabControlSameColor = FTabControlSameColor;
  v.PositionCase = FPositionCase;
  v.RectMargin = FRectMargin;
  v.HelpFileName = FHelpFileName;
  return v;
}

void TRiloTabMainForm::ApplyTabControlSameColor() {
  FView.SetColor(FTabControlSameColor ? FView.TopPanelColor() : clBtnFace);
  FView.TabControl().SetOwnerDraw(FTabControlSameColor);
}

void TRiloTabMainForm::LoadSettings() {
  TIniFile ini;
  // An unreadable file is reported and every setting keeps its designed value.
  if (const TIniStatus st = ini.Load(FPorts.Files, FPorts.Ansi, FIniFileName); !st) {
    FPorts.Dialogs.ShowError(st.error);
  }
  const TSettingsValues v = ReadSettingsValues(ini, CurrentSettings());

  FView.SetBounds(v.Left, v.Top, v.Width, v.Height);
  const TRect b = FView.Bounds();
  FBaseHeight = b.Height();
  const TPoint screen = FPorts.Desktop.VirtualScreenSize();
  const TPoint reachable = KeepReachable(b.Left, b.Top, b.Width(), b.Height(), screen.X, screen.Y,
                                         FPorts.Desktop.MonitorWorkAreas());
  FView.SetBounds(reachable.X, reachable.Y, b.Width(), b.Height());
  FView.SetWindowState(
      WindowStateFor(v.WsMaximized, FPorts.Startup.HasShowFlag, FPorts.Startup.ShowCmd));

  // Only the handler runs, so the checked state is not toggled again.
  for (auto [action, checked] :
       {std::pair{FTopMostAction, v.TopMost}, std::pair{FRiloTopMostAction, v.RiloTopMost}}) {
    action->Checked = checked;
    if (checked) TopMostActionExecute(*action);
  }

  FView.SetTopPanelColor(v.TitleBarColor);
  FDoubleSuicide = v.DoubleSuicide;
  FTakeWithAllRilo = v.TakeWithAllRilo;
  FDefaultCommandLine = v.DefaultCommandLine;
  FLastCommandLine = v.LastCommandLine;

  ITabStrip& tabs = FView.TabControl();
  tabs.SetFont(v.Font);
  tabs.SetTabWidth(v.TabWidth);
  tabs.SetMultiLine(v.MultiLine);

  FTabControlSameColor = v.TabControlSameColor;
  ApplyTabControlSameColor();

  FPositionCase = v.PositionCase;
  FRectMargin = v.RectMargin;
  FHelpFileName = v.HelpFileName;

  FTabKeySettings = ReadTabKeySettings(ini, FTabKeySettings);
  FTabKeys.SetBindings(TabKeyBindings(FTabKeySettings));
}

void TRiloTabMainForm::SaveSettings() {
  if (std::string error; !TrySaveSettings(error)) throw std::runtime_error(error);
}

bool TRiloTabMainForm::TrySaveSettings(std::string& error) {
  TSettingsValues v = CurrentSettings();
  v.Height = FBaseHeight;
  // The exit sequence switches DoubleSuicide on in memory only; the file keeps the user's.
  if (FExitSequence) v.DoubleSuicide = FDoubleSuicideBeforeExit;
  const TIniStatus st = UpdateIniFile(FPorts.Files, FPorts.Ansi, FIniFileName, [&](TIniFile& ini) {
    WriteSettingsValues(ini, v);
    WriteTabKeySettings(ini, FTabKeySettings);
  });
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
  CaptureThumbnails();
}

void TRiloTabMainForm::ApplicationEvents1ShowHint(std::string& hintStr, bool&, THintInfo& info) {
  info.ReshowTimeout = HintReshowTimeout(info.ControlIsTabStrip, hintStr, info.ReshowTimeout);
}

void TRiloTabMainForm::CaptureThumbnails() {
  ITabStrip& tabs = FView.TabControl();
  std::vector<TTabPicture> pictures;
  for (int k = 0; k < tabs.Count(); ++k) pictures.push_back({tabs.Object(k), tabs.Caption(k)});
  CaptureTabPictures(FPorts.Desktop, FPorts.Thumbnails, pictures);
}

void TRiloTabMainForm::TopPanelMouseDown(TMouseButton button, TShiftState shift, TPoint point) {
  if (button == TMouseButton::mbLeft && shift.IsExactlyLeft()) FView.BeginCaptionMove(point);
}

void TRiloTabMainForm::TopPanelDblClick() {
  BeepMessage(FPorts.Dialogs, FView.TabControl().MultiLine() ? "True" : "False");
}

// ---- Discovery ----

void TRiloTabMainForm::EnumEditorWindows(WindowHandle w, WindowHandle self) {
  if (w == self) return;
  if (FPorts.Desktop.GetClassName(w) != kEditorWindowClass) return;
  const SendResult r =
      FPorts.Desktop.SendMessageTimeout(w, WM_EDITOR_QUERY, self.Value(), 0, kQueryTimeoutMs);
  if (r.status != SendStatus::TimedOut) return;
  // A slow or hung editor that still exists keeps its tab and last path for this pass,
  // unless it managed to report before it stalled.
  if (IndexOfWindow(w, FCurrentWindows) >= 0 || !FPorts.Desktop.IsWindow(w)) return;
  const int j = IndexOfWindow(w, FTabWindows);
  if (j >= 0) FCurrentWindows.push_back(FTabWindows[j]);
}

bool TRiloTabMainForm::Reconcile() {
  bool changed = false;
  if (FCurrentWindows.empty()) {
    if (!FTabWindows.empty()) {
      FTabWindows.clear();
      changed = true;
    }
    return changed;
  }
  if (FTabWindows.empty()) {
    // Copied in order, but a window that reported twice is one tab, its later report
    // giving the path (as it does when tabs existed before).
    for (const auto& cur : FCurrentWindows) {
      const int j = IndexOfWindow(cur.Window, FTabWindows);
      if (j == -1) {
        FTabWindows.push_back(cur);
      } else {
        FTabWindows[j].Path = cur.Path;
      }
    }
    return true;
  }
  for (int i = static_cast<int>(FTabWindows.size()) - 1; i >= 0; --i) {
    if (IndexOfWindow(FTabWindows[i].Window, FCurrentWindows) == -1) {
      FTabWindows.erase(FTabWindows.begin() + i);
      changed = true;
    }
  }
  const std::size_t count = FCurrentWindows.size();
  for (std::size_t i = 0; i < count; ++i) {
    const TWindowEntry& cur = FCurrentWindows[i];
    const int j = IndexOfWindow(cur.Window, FTabWindows);
    if (j == -1) {
      FTabWindows.push_back(cur);
      changed = true;
    } else if (FTabWindows[j].Path != cur.Path) {
      FTabWindows[j].Path = cur.Path;
      changed = true;
    }
  }
  return changed;
}

void TRiloTabMainForm::RebuildTabs() {
  ITabStrip& tabs = FView.TabControl();
  ++FRebuildCount;
  const WindowHandle selected = SelectedWindow();
  tabs.BeginUpdate();
  try {
    tabs.Clear();
    for (const auto& e : FTabWindows) tabs.Add(CaptionOfPath(e.Path), e.Window);
    // The selected window keeps its tab selected; otherwise the first tab is.
    const int keep = IndexOfWindow(selected, FTabWindows);
    tabs.SetTabIndex(keep >= 0 ? keep : (FTabWindows.empty() ? -1 : 0));
  } catch (...) {
    tabs.EndUpdate();
    throw;
  }
  tabs.EndUpdate();
}

void TRiloTabMainForm::EventTimerTimer() {
  if (FEventPasses.TimerFired()) TimerTimer();
}

void TRiloTabMainForm::TimerTimer() {
  // Events that come while this pass runs arm the next one.
  FEventPasses.PassStarting();
  const WindowHandle self = FView.Handle();
  FCurrentWindows.clear();
  FPorts.Desktop.EnumWindows([&](WindowHandle w) {
    EnumEditorWindows(w, self);
    return true;
  });

  ITabStrip& tabs = FView.TabControl();
  if (Reconcile()) RebuildTabs();
  if (FLaunchWatch.Watching()) BringLaunchedForward();

  const WindowHandle fg = FPorts.Desktop.GetForegroundWindow();
  bool found = false;
  const int n = tabs.Count();
  for (int i = 0; i < n; ++i) {
    if (tabs.Object(i) == fg) {
      if (tabs.TabIndex() != i) tabs.SetTabIndex(i);
      PlaceBesideActiveWindow();
      found = true;
      break;
    }
  }

  if (FRiloTopMostAction->Checked) {
    SetStayOnTop(found || fg == self);
  }

  // The tab keys are the system's only while an editor window is in front; the class is read
  // once per foreground window, not at every pass.
  if (fg != FKeysForeground) {
    FKeysForeground = fg;
    FTabKeys.Follow(fg && fg != self && FPorts.Desktop.GetClassName(fg) == kEditorWindowClass);
  }

  if (tabs.Count() > 0) FHadTabs = true;

  if (FDoubleSuicide && FHadTabs && tabs.Count() == 0) {
    // Once each time the strip empties: a close the user declined is not asked again at
    // every tick.
    FHadTabs = false;
    FView.Close();
    return;
  }

  if (!FFirstTickDone) {
    FFirstTickDone = true;
    if (tabs.Count() > 0 && FArgs.size() == 1 && FArgs[0] == kStartSwitch) TabControlChange();
  }
}

void TRiloTabMainForm::HotKeyPressed(int id) {
  ITabStrip& tabs = FView.TabControl();
  const int target = TabForHotKey(id, tabs.Count(), tabs.TabIndex());
  if (target < 0) return;
  if (tabs.TabIndex() != target) tabs.SetTabIndex(target);
  // What a click on the tab does; no mouse-up follows that would need to know.
  TabControlChange();
  FTabChanged = false;
}

WindowHandle TRiloTabMainForm::SelectedWindow() {
  ITabStrip& tabs = FView.TabControl();
  const int i = tabs.TabIndex();
  if (tabs.Count() == 0 || i < 0 || i >= tabs.Count()) return WindowHandle();
  return tabs.Object(i);
}

void TRiloTabMainForm::PathOfWindow(WindowHandle w, std::string& path) {
  const int i = IndexOfWindow(w, FTabWindows);
  if (i >= 0) path = FTabWindows[i].Path;
}

// ---- Tab strip ----

void TRiloTabMainForm::TabControlChange() {
  FTabChanged = true;
  const WindowHandle w = SelectedWindow();
  if (!w) return;
  const WindowHandle owner = FPorts.Desktop.GetOwner(w);
  if (FPorts.Desktop.IsIconic(owner)) {
    // Bounded: a hung editor must not freeze the bar.
    FPorts.Desktop.SendMessageTimeout(owner, kWM_SYSCOMMAND, kSC_RESTORE,
                                      static_cast<std::intptr_t>(-1), kRequestTimeoutMs);
  } else {
    BringToTop(FPorts.Desktop, owner);
  }
}

void TRiloTabMainForm::TabControlMouseDown(TMouseButton button, TShiftState, TPoint point) {
  ITabStrip& tabs = FView.TabControl();
  if (button == TMouseButton::mbLeft) {
    tabs.BeginDrag(kDragThreshold);
    return;
  }
  struct ResetClickedTab {
    F& form;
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
  // A minimised window has no place on screen to dock at.
  if (FPorts.Desktop.IsIconic(w) || FPorts.Desktop.IsIconic(FPorts.Desktop.GetOwner(w))) return;
  const auto windowRect = FPorts.Desktop.GetWindowRect(w);
  if (!windowRect) return;
  TRect r = GetWindowFrameRect(w);
  if (GetDisplayScale() > 100) r = *windowRect;
  const TRect self = FView.Bounds();
  const auto pos = PlacementFor(FPositionCase, r, self.Width(), self.Height(), FRectMargin);
  // Every pass docks again: a move only when the place has changed.
  if (pos && !(*pos == TPoint{self.Left, self.Top})) {
    FView.SetBounds(pos->X, pos->Y, self.Width(), self.Height());
  }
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
  const bool wasTopMost = FTopMostAction->Checked;
  ITabStrip& tabs = FView.TabControl();
  TOptionsValues in = OptionsValuesOf(CurrentSettings(), FBookmarkFileName, sender.Tag);
  in.TopPanelCaption = kApplicationTitle;
  // One dialog per opening, released however it ends.
  TOptionsForm dialog({FPorts.Dialogs, FPorts.Version, FExePath, FChooseFont}, std::move(in));
  if (FView.ModalForms().ShowModal(OptionsFormDef(), dialog) != TModalResult::mrOk) return;

  const TOptionsValues& v = dialog.Values();
  FPositionCase = static_cast<std::int8_t>(v.PositionCase);
  FRectMargin = v.RectMargin;
  FView.SetTopPanelColor(v.TitleBarColor);
  FDefaultCommandLine = v.DefaultCommandLine;
  FBookmarkFileName = v.BookmarkFileName;
  FDoubleSuicide = v.DoubleSuicide;
  FTakeWithAllRilo = v.TakeWithAllRilo;
  FTopMostAction->Checked = v.TopMost;
  if (v.TopMost != wasTopMost) TopMostActionExecute(*FTopMostAction);
  tabs.SetFont(v.Font);
  tabs.SetTabWidth(v.TabWidth);
  tabs.SetMultiLine(v.MultiLine);
  FTabControlSameColor = v.TabControlSameColor;
  ApplyTabControlSameColor();
  sender.Tag = v.PageIndex;
}

void TRiloTabMainForm::NewRiloActionExecute(TAction& sender) {
  const bool asks = NewInstanceAsks(&sender == FindAction("CommandNewRiloAction"),
                                    FPorts.Keyboard.ShiftDown(), FPorts.Keyboard.CtrlDown());
  const std::optional<std::string> started =
      NewInstance(LaunchPorts(), FExePath, asks, FDefaultCommandLine,
                  [this] { return ShowCommandLineDialog(""); });
  if (started) FLastCommandLine = *started;
}

void TRiloTabMainForm::CommandNewRiloActionExecute(TAction& sender) {
  NewRiloActionExecute(sender);
}

std::string TRiloTabMainForm::ShowCommandLineDialog(const std::string& caption) {
  return rilo::ShowCommandLineDialog({FPorts.Files, FPorts.Ansi, FPorts.Compare}, FIniFileName,
                                     caption, FLastCommandLine,
                                     ShowCommandLineForm(FView.ModalForms()));
}

std::vector<WindowHandle> TRiloTabMainForm::TabWindowHandles() const {
  std::vector<WindowHandle> out;
  for (const auto& e : FTabWindows) out.push_back(e.Window);
  return out;
}

void TRiloTabMainForm::BringLaunchedForward() {
  const std::optional<WindowHandle> w =
      FLaunchWatch.Pass(FPorts.Clock.TickCount(), TabWindowHandles());
  if (!w) return;
  // As a tab click raises a window: through its owner. The pass's foreground check that
  // follows then selects its tab and docks beside it.
  const WindowHandle owner = FPorts.Desktop.GetOwner(*w);
  BringToTop(FPorts.Desktop, owner ? owner : *w);
}
void TRiloTabMainForm::SetClickedTab(int k) {
  ITabStrip& tabs = FView.TabControl();
  FClickedTab = k;
  FClickedWindow = k >= 0 && k < tabs.Count() ? tabs.Object(k) : WindowHandle();
}

std::vector<WindowHandle> TRiloTabMainForm::StripWindows() {
  ITabStrip& tabs = FView.TabControl();
  std::vector<WindowHandle> out;
  for (int i = 0; i < tabs.Count(); ++i) out.push_back(tabs.Object(i));
  return out;
}

bool TRiloTabMainForm::IsOpenTab(WindowHandle w) {
  const auto strip = StripWindows();
  return std::find(strip.begin(), strip.end(), w) != strip.end() && FPorts.Desktop.IsWindow(w);
}

void TRiloTabMainForm::SendClose(WindowHandle w, std::uint32_t timeoutMs) {
  // The editor may ask its user before it answers; the bound keeps a hung editor from
  // holding the bar, and the wait that follows serves the bar's own messages.
  FPorts.Desktop.SendMessageTimeout(w, kWM_CLOSE, 0, 0, timeoutMs);
}

void TRiloTabMainForm::CloseWindows(const std::vector<WindowHandle>& windows, bool wait) {
  for (const WindowHandle w : windows) {
    if (Closing()) return;
    if (!IsOpenTab(w)) continue;
    SendClose(w, kRequestTimeoutMs);
    if (!wait) continue;
    // Until it has gone, or a while after it answered: an editor whose user cancelled must
    // not keep the bar spinning.
    const std::uint32_t start = FPorts.Clock.TickCount();
    while (FPorts.Desktop.GetOwner(w) && !Closing()) {
      FView.ProcessMessages();
      FPorts.Clock.Sleep(1);
      if (FPorts.Clock.TickCount() - start >= kCloseWaitBoundMs) break;
    }
  }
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
  const TCloseTargets targets = CloseTargets(sender.Tag, StripWindows(), FClickedWindow);
  CloseWindows(targets.Windows, targets.Wait);
}
void TRiloTabMainForm::BookMarksActionExecute(TAction&) {
  // At the button's own position passed through its client-to-screen mapping, as designed: the
  // menu's corner lies that far right of and below the button's corner. Ctrl+B comes here too.
  const TControlDef* button = MainFormDef().Find("BookMarksSpeedButton");
  const TPoint screen = FView.ControlToScreen(button->Name, {button->Left, button->Top});
  BookMarksPopupMenuPopup();
  const TMenuItem* chosen = FView.PopupMenuTree(FBookMarksPopupMenu, screen);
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
  if (commandLine) FLastCommandLine = *commandLine;
}

void TRiloTabMainForm::HelpActionExecute(TAction&) {
  OpenHelp(LaunchPorts(), FExePath, FHelpFileName,
           [this](const TOpenFileRequest& request) { return FPorts.Dialogs.OpenFile(request); });
}

void TRiloTabMainForm::TabIsSelect(TAction& sender) { sender.Enabled = FClickedTab >= 0; }

void TRiloTabMainForm::TabsCountIsNotZero(TAction& sender) {
  sender.Enabled = FView.TabControl().Count() > 0;
}

void TRiloTabMainForm::CloseTabLeftActionUpdate(TAction& sender) {
  const int k = FClickedTab, n = FView.TabControl().Count();
  sender.Enabled = sender.Tag < 0 ? k > 0 : (k >= 0 && k < n - 1);
}

void TRiloTabMainForm::TabsCountOverOne(TAction& sender) {
  sender.Enabled = FClickedTab >= 0 && FView.TabControl().Count() > 1;
}

void TRiloTabMainForm::BookMarksActionUpdate(TAction& sender) {
  sender.Enabled = FPorts.Files.FileExists(FBookmarkFileName);
}

}  // namespace rilo
