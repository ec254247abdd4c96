/*
 * Links the settings value to its two homes: the file beside the program and the main window.
 * Loading and saving go through an in-memory ini and treat the general values, the tab keys and
 * the document lists as separate sections. SettingsOfWindow and ApplyToWindow copy the part the
 * window keeps itself between the value and the view. ApplyToWindow ends with ApplySameColorRule,
 * so the rule reads the title strip colour it has just set.
 */
#include "app/WindowSettings.h"

#include "app/TabKeys.h"
#include "platform/MainWindowView.h"

namespace rilo {

namespace {

// Keeps everything up to and including the last backslash, slash or colon, so "C:\a\b.exe" gives
// "C:\a\" and a bare name gives an empty string.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ChangeExt(const std::string& path, const std::string& ext) {
  const auto slash = path.find_last_of("\\/:");
  const auto dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder name, so "C:\x.d\prog" becomes
  // "C:\x.d\prog.ini" and keeps "d\prog".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

}  // namespace

TBarFiles BarFilesOf(const std::string& exePath) {
  TBarFiles f;
  f.Settings = ChangeExt(exePath, ".ini");
  // The bookmarks file has a fixed name with ".rbm" and sits in the settings file's folder, which
  // is the executable's folder because ChangeExt keeps the folder part.
  f.Bookmarks = FolderOf(f.Settings) + ChangeExt("RiloQuend.exe", ".rbm");
  f.Help = FolderOf(exePath) + "Help.rla";
  return f;
}

TIniStatus LoadSettingsFile(IFileSystem& files, const IAnsiCodec& ansi, const std::string& path,
                            TSettingsValues& v) {
  TIniFile ini;
  const TIniStatus st = ini.Load(files, ansi, path);
  // An unreadable file leaves ini empty: every key then reads as absent.
  v = ReadSettingsValues(ini, v);
  v.Keys = ReadTabKeySettings(ini, v.Keys);
  // This read takes no defaults from v, so v's previous lists are replaced by whatever the file
  // yields.
  v.Documents = ReadDocumentLists(ini);
  return st;
}

TIniStatus SaveSettingsFile(IFileSystem& files, const IAnsiCodec& ansi, const std::string& path,
                            const TSettingsValues& v, const TSettingsValues* unchangedSince) {
  // The lambda edits the ini that UpdateIniFile loaded from path, and UpdateIniFile's status is
  // this function's result.
  return UpdateIniFile(files, ansi, path, [&](TIniFile& ini) {
    WriteSettingsValues(ini, v, unchangedSince);
    // A file unread at start keeps what it holds of the sections the bar did not read.
    if (unchangedSince) return;
    WriteTabKeySettings(ini, v.Keys);
    WriteDocumentLists(ini, v.Documents);
  });
}

// held is taken by value and only the window-kept fields are overwritten, so every other field
// passes through from the caller's copy.
TSettingsValues SettingsOfWindow(IMainWindowView& view, TSettingsValues held) {
  TSettingsValues& v = held;
  const TRect b = view.Bounds();
  v.Top = b.Top;
  v.Left = b.Left;
  v.Width = b.Width();
  v.Height = b.Height();
  v.TitleBarColor = view.TopPanelColor();
  ITabStrip& tabs = view.TabControl();
  v.Font = tabs.Font();
  // The tab strip's width is narrowed to the 16-bit field the value holds.
  v.TabWidth = static_cast<std::int16_t>(tabs.TabWidth());
  v.MultiLine = tabs.MultiLine();
  return v;
}

void ApplyToWindow(IMainWindowView& view, const TSettingsValues& v) {
  view.SetTopPanelColor(v.TitleBarColor);
  ITabStrip& tabs = view.TabControl();
  tabs.SetFont(v.Font);
  tabs.SetTabWidth(v.TabWidth);
  tabs.SetMultiLine(v.MultiLine);
  // Called last so that, with the rule on, the window takes the title strip colour set at the top
  // of this function.
  ApplySameColorRule(view, v.TabControlSameColor);
}

void ApplySameColorRule(IMainWindowView& view, bool sameColor) {
  // With the rule off, the window returns to the system button face colour, and owner drawing of
  // the tabs is on only while the rule holds.
  view.SetColor(sameColor ? view.TopPanelColor() : clBtnFace);
  view.TabControl().SetOwnerDraw(sameColor);
}

}  // namespace rilo
