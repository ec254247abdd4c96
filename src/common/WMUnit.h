// Small helpers shared by the tab bar's units.
#pragma once

#include <string>
#include <string_view>

#include "common/Types.h"

namespace rilo {

class IDesktop;
class IDialogs;

// Puts double quotes around S unless it already has them (quotes inside are left alone).
std::string QuotePath(std::string_view s);

// The n-th (from 1) tab-separated field of line; the whole line when it has no tab.
std::string GetTabField(std::string_view line, int n);

// Exclamation beep, then a modal message box with the application title and an OK button.
void BeepMessage(IDialogs& dialogs, std::string_view text);

// Raises window to the top of the z-order, joining its thread's input to the foreground
// thread's for the span of the call when they differ. Returns BringWindowToTop's success.
bool BringToTop(IDesktop& desktop, WindowHandle window);

}  // namespace rilo
