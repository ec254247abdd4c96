// The editor windows as tabs: what a document report says, what a tab shows, and how the
// tracked list follows each discovery pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Types.h"

namespace rilo {

class IDesktop;
class ITabStrip;

// Path carried by a document report: the UTF-16 text up to its first zero within cbData
// bytes (an odd last byte is ignored), as UTF-8.
std::string ReportedPath(const TCopyData& data);

// The file-name part of a path: after the last "\" or ":"; the whole path without either.
std::string CaptionOfPath(const std::string& path);

// What the tabs of these entries read, in order (TabCaptions of their paths).
std::vector<std::string> CaptionsOf(const TWindowList& list);

// Index of the first entry whose window is w, or -1.
int IndexOfWindow(WindowHandle w, const TWindowList& list);

std::vector<WindowHandle> WindowsOf(const TWindowList& list);

// Asks window w, when it is an editor window other than self, for its document; the answer
// arrives as a report appended to current while the query waits. An editor that does not
// answer in time but still exists keeps its entry of tabs for this pass.
void QueryEditorWindow(IDesktop& desktop, WindowHandle w, WindowHandle self,
                       const TWindowList& tabs, TWindowList& current);

// Brings tabs in line with the windows of one pass: windows gone are dropped, new ones appended
// in pass order, changed paths taken; the order of the rest stays. True when tabs changed.
bool ReconcileTabs(const TWindowList& current, TWindowList& tabs);

// Brings the strip to one tab per entry, touching only the tabs that differ; the tab of selected
// stays selected, else the first.
void ShowTabList(ITabStrip& strip, const TWindowList& tabs, WindowHandle selected);

// The window of the strip's selected tab; none when no tab is selected.
WindowHandle SelectedWindowOf(ITabStrip& strip);
// The windows of the strip's tabs, in tab order.
std::vector<WindowHandle> StripWindowsOf(ITabStrip& strip);
// Selects the first tab of window w; false when w has no tab.
bool SelectTabOf(ITabStrip& strip, WindowHandle w);

// What a click on the tab of editor window w does: its owner is restored when minimised
// (bounded by timeoutMs: a hung editor must not freeze the bar), brought to the front otherwise.
void ActivateEditor(IDesktop& desktop, WindowHandle w, std::uint32_t timeoutMs);

}  // namespace rilo
