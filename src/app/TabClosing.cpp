#include "app/TabClosing.h"

#include <algorithm>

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

}  // namespace rilo
