#include "app/TabClosing.h"

#include <algorithm>

#include "common/EditorContract.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"

namespace rilo {

TCloseTargets CloseTargets(int tag, const std::vector<WindowHandle>& strip, WindowHandle clicked) {
  TCloseTargets t;
  if (strip.empty() || !clicked) return t;
  const int n = static_cast<int>(strip.size());
  const auto at = std::find(strip.begin(), strip.end(), clicked);
  const int k = at == strip.end() ? -1 : static_cast<int>(at - strip.begin());
  switch (tag) {
    case kCloseLeftTag:
      for (int i = k - 1; i >= 0; --i) t.Windows.push_back(strip[i]);
      break;
    case kCloseRightTag:
      if (k >= 0) {
        for (int i = n - 1; i >= k + 1; --i) t.Windows.push_back(strip[i]);
      }
      break;
    case kCloseOthersTag:
    case kCloseAllTag:
      t.Wait = true;
      for (int i = n - 1; i >= 0; --i) {
        if (tag == kCloseAllTag || i != k) t.Windows.push_back(strip[i]);
      }
      break;
    default:
      if (k >= 0) t.Windows.push_back(strip[k]);
      break;
  }
  return t;
}

namespace {

void SendClose(IDesktop& desktop, WindowHandle w, std::uint32_t timeoutMs) {
  // The editor may ask its user before it answers; the bound keeps a hung editor from
  // holding the bar, and the wait that follows serves the bar's own messages.
  desktop.SendMessageTimeout(w, kWM_CLOSE, 0, 0, timeoutMs);
}

}  // namespace

void CloseTargetWindows(const TCloseRequests& r, const TCloseTargets& targets,
                        const std::function<bool()>& stop) {
  for (const WindowHandle w : targets.Windows) {
    if (stop()) return;
    if (!r.IsOpenTab(w)) continue;
    SendClose(r.Desktop, w, kCloseRequestTimeoutMs);
    if (!targets.Wait) continue;
    // Until it has gone, or a while after it answered: an editor whose user cancelled must
    // not keep the bar spinning.
    const std::uint32_t start = r.Clock.TickCount();
    while (r.Desktop.GetOwner(w) && !stop()) {
      r.ProcessMessages();
      r.Clock.Sleep(1);
      if (r.Clock.TickCount() - start >= kCloseWaitBoundMs) break;
    }
  }
}

void CloseForExit(const TCloseRequests& r, const std::vector<WindowHandle>& windows,
                  std::uint32_t start) {
  const auto timeLeft = [&]() -> std::uint32_t {
    const std::uint32_t spent = r.Clock.TickCount() - start;
    return spent >= kExitBoundMs ? 0 : kExitBoundMs - spent;
  };
  for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
    if (!r.IsOpenTab(*w)) continue;
    if (timeLeft() == 0) return;
    SendClose(r.Desktop, *w, timeLeft());
    while (r.Desktop.GetOwner(*w)) {
      if (timeLeft() == 0) return;
      r.ProcessMessages();
      r.Clock.Sleep(1);
    }
  }
}

}  // namespace rilo
