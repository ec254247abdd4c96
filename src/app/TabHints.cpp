/*
 * Builds tab hints without holding any window: the hint string for the tab under the pointer, the
 * non-zero strip handles that get pictures, the reshow time-out, and one picture's capture through
 * the desktop and the thumbnail list.
 */
#include "app/TabHints.h"

#include <algorithm>

#include "common/EditorContract.h"

namespace rilo {

std::string TabHintText(int index, const std::string& path) {
  if (index < 0) return {};
  const std::string i = std::to_string(index);
  return path + "|" + i + "|" + i;
}

std::vector<WindowHandle> PictureWindows(const std::vector<WindowHandle>& strip) {
  std::vector<WindowHandle> out;
  for (const WindowHandle w : strip) {
    if (w) out.push_back(w);
  }
  return out;
}

std::uint32_t HintReshowTimeout(bool controlIsTabStrip, const std::string& shortHint,
                                std::uint32_t current) {
  if (!controlIsTabStrip) return current;
  return shortHint.empty() ? 0 : kTabHintReshowMs;
}

TRect WindowFrameRect(IDesktop& desktop, WindowHandle w) {
  if (auto frame = desktop.GetExtendedFrameBounds(w)) return *frame;
  return desktop.GetWindowRect(w).value_or(TRect{});
}

void CaptureTabPicture(IDesktop& desktop, IThumbnailList& list, int k, const TTabPicture& tab) {
  if (!desktop.IsWindow(tab.Window)) {
    list.Drop(k, "");
    return;
  }
  // Probes the window with a no-op message before a capture makes it paint; any status other than
  // Ok returns here and leaves picture k as it was.
  if (desktop.SendMessageTimeout(tab.Window, kWM_NULL, 0, 0, kCaptureAnswerTimeoutMs).status !=
      SendStatus::Ok) {
    return;
  }
  list.Capture(k, WindowFrameRect(desktop, tab.Window));
}

}  // namespace rilo
