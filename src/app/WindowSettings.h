// The settings value and the things that hold it: the settings file, with the tab keys'
// section, and the main window, which keeps some of them itself (place and size, title strip
// colour, the tab strip's font and layout).
#pragma once

#include <string>

#include "common/Types.h"
#include "settings/IniFile.h"
#include "settings/SettingsRules.h"

namespace rilo {

class IAnsiCodec;
class IFileSystem;
class IMainWindowView;

// The files beside the program: its settings (the executable's name with ".ini"), the editor's
// bookmarks and the help page (the designed ones; the settings may name others).
struct TBarFiles {
  std::string Settings, Bookmarks, Help;
};
TBarFiles BarFilesOf(const std::string& exePath);

// Reads the file into v, every key defaulting to v's value (ReadSettingsValues); a file that
// cannot be read reads as an empty one.
TIniStatus LoadSettingsFile(IFileSystem& files, const IAnsiCodec& ansi, const std::string& path,
                            TSettingsValues& v);
// Writes v into the file, keeping what else it holds; [Keyboard] keys only where the file has
// none (that section is edited by hand). With unchangedSince only the keys whose values differ
// from it are written, and no [Keyboard] key.
TIniStatus SaveSettingsFile(IFileSystem& files, const IAnsiCodec& ansi, const std::string& path,
                            const TSettingsValues& v,
                            const TSettingsValues* unchangedSince = nullptr);

// held with the window's own part read back from view (Height: the window's).
TSettingsValues SettingsOfWindow(IMainWindowView& view, TSettingsValues held);
// The title strip colour and the tab strip's font and layout, then the same-colour rule.
void ApplyToWindow(IMainWindowView& view, const TSettingsValues& v);
// The same-colour rule: the window and the tabs in the title strip's colour.
void ApplySameColorRule(IMainWindowView& view, bool sameColor);

}  // namespace rilo
