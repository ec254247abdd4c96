/*
 * Keeps the list of editor windows that make up the tabs. During a pass, editors are queried and
 * their answers collect in a current list. ReconcileTabs folds that list into the tracked tabs,
 * and ShowTabList pushes captions and windows to the strip through UpdateStrip. The other helpers
 * decode a report's path, read or select the strip's tabs, and bring an editor's owner forward.
 */
#include "app/TabList.h"

#include <algorithm>

#include "app/TabCaptions.h"
#include "app/TabStripEdits.h"
#include "common/EditorContract.h"
#include "common/TextEncoding.h"
#include "common/WMUnit.h"
#include "platform/Desktop.h"
#include "platform/Widgets.h"

namespace rilo {

namespace {

// A path never exceeds 32767 UTF-16 units; a report claiming more is cut there.
constexpr std::uint32_t kMaxReportUnits = 32768;

}  // namespace

std::string ReportedPath(const TCopyData& data) {
  if (data.lpData == nullptr) return {};
  const auto* bytes = static_cast<const unsigned char*>(data.lpData);
  // Halving cbData drops an odd last byte: cbData 9 reads 4 units. The count is also capped at
  // kMaxReportUnits.
  const std::uint32_t units = std::min(data.cbData / 2, kMaxReportUnits);
  std::u16string text;
  for (std::uint32_t i = 0; i < units; ++i) {
    // Byte by byte: lpData need not be aligned.
    const char16_t u = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    // Reading stops at the first zero unit; a report without one runs to the unit count.
    if (u == 0) break;
    text.push_back(u);
  }
  return Utf16ToUtf8(text);
}

std::string CaptionOfPath(const std::string& path) {
  // "C:\dir\a.txt" and "C:a.txt" both give "a.txt".
  const auto pos = path.find_last_of("\\:");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::vector<std::string> CaptionsOf(const TWindowList& list) {
  std::vector<std::string> paths;
  paths.reserve(list.size());
  for (const auto& e : list) paths.push_back(e.Path);
  return TabCaptions(paths);
}

int IndexOfWindow(WindowHandle w, const TWindowList& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Window == w) return static_cast<int>(i);
  }
  return -1;
}

std::vector<WindowHandle> WindowsOf(const TWindowList& list) {
  std::vector<WindowHandle> out;
  for (const auto& e : list) out.push_back(e.Window);
  return out;
}

void QueryEditorWindow(IDesktop& desktop, WindowHandle w, WindowHandle self,
                       const TWindowList& tabs, TWindowList& current) {
  if (w == self) return;
  if (desktop.GetClassName(w) != kEditorWindowClass) return;
  const SendResult r =
      desktop.SendMessageTimeout(w, WM_EDITOR_QUERY, self.Value(), 0, kQueryTimeoutMs);
  // An answered send or a failed one returns here; only a timeout can carry the old entry over.
  if (r.status != SendStatus::TimedOut) return;
  // A slow or hung editor that still exists keeps its tab and last path for this pass,
  // unless it managed to report before it stalled.
  if (IndexOfWindow(w, current) >= 0 || !desktop.IsWindow(w)) return;
  const int j = IndexOfWindow(w, tabs);
  // The old entry, with its last path, is kept only when w already had a tab.
  if (j >= 0) current.push_back(tabs[j]);
}

bool ReconcileTabs(const TWindowList& current, TWindowList& tabs) {
  // An empty pass clears every tab, and it reports a change only if there were tabs to clear.
  if (current.empty()) {
    if (tabs.empty()) return false;
    tabs.clear();
    return true;
  }
  if (tabs.empty()) {
    // Copied in order, but a window that reported twice is one tab, its later report
    // giving the path (as it does when tabs existed before).
    for (const auto& cur : current) {
      const int j = IndexOfWindow(cur.Window, tabs);
      if (j == -1) {
        tabs.push_back(cur);
      } else {
        tabs[j].Path = cur.Path;
      }
    }
    return true;
  }
  bool changed = false;
  // Erasing from the back keeps the indices of the entries not yet checked valid.
  for (int i = static_cast<int>(tabs.size()) - 1; i >= 0; --i) {
    if (IndexOfWindow(tabs[i].Window, current) == -1) {
      tabs.erase(tabs.begin() + i);
      changed = true;
    }
  }
  // New windows are appended in pass order. A window that appears twice in current has its path
  // updated again by its later entry.
  for (const TWindowEntry& cur : current) {
    const int j = IndexOfWindow(cur.Window, tabs);
    if (j == -1) {
      tabs.push_back(cur);
      changed = true;
    } else if (tabs[j].Path != cur.Path) {
      tabs[j].Path = cur.Path;
      changed = true;
    }
  }
  return changed;
}

void ShowTabList(ITabStrip& strip, const TWindowList& tabs, WindowHandle selected) {
  std::vector<TStripItem> items;
  items.reserve(tabs.size());
  const std::vector<std::string> captions = CaptionsOf(tabs);
  for (std::size_t i = 0; i < tabs.size(); ++i) items.push_back({captions[i], tabs[i].Window});
  UpdateStrip(strip, items, selected);
}

WindowHandle SelectedWindowOf(ITabStrip& strip) {
  const int i = strip.TabIndex();
  // Object is read only at a valid index; an empty strip or an out-of-range TabIndex gives an
  // empty handle.
  if (strip.Count() == 0 || i < 0 || i >= strip.Count()) return WindowHandle();
  return strip.Object(i);
}

std::vector<WindowHandle> StripWindowsOf(ITabStrip& strip) {
  std::vector<WindowHandle> out;
  for (int i = 0; i < strip.Count(); ++i) out.push_back(strip.Object(i));
  return out;
}

bool SelectTabOf(ITabStrip& strip, WindowHandle w) {
  const int n = strip.Count();
  for (int i = 0; i < n; ++i) {
    if (strip.Object(i) != w) continue;
    if (strip.TabIndex() != i) strip.SetTabIndex(i);
    return true;
  }
  return false;
}

void ActivateEditor(IDesktop& desktop, WindowHandle w, std::uint32_t timeoutMs) {
  const WindowHandle owner = desktop.GetOwner(w);
  // Acts on the owner of w, not on w itself; the restore is a system command sent with timeoutMs.
  if (desktop.IsIconic(owner)) {
    desktop.SendMessageTimeout(owner, kWM_SYSCOMMAND, kSC_RESTORE, static_cast<std::intptr_t>(-1),
                               timeoutMs);
  } else {
    BringToTop(desktop, owner);
  }
}

}  // namespace rilo
