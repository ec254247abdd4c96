#include "app/TabHints.h"

#include <algorithm>

#include "common/EditorContract.h"

namespace rilo {

std::string TabHintText(int index, const std::string& path) {
  if (index < 0) return {};
  const std::string i = std::to_string(index);
  return path + "|" + i + "|" + i;
}

THintParts SplitHint(const std::string& hint) {
  THintParts parts;
  const auto first = hint.find('|');
  parts.Title = hint.substr(0, first);
  if (first == std::string::npos) return parts;
  const std::string rest = hint.substr(first + 1);
  const auto second = rest.find('|');
  parts.Text = rest.substr(0, second);
  if (second == std::string::npos) return parts;
  const std::string index = rest.substr(second + 1);
  // Decimal digits only, and few enough to fit: anything else selects no picture.
  if (index.empty() || index.size() > 9 ||
      !std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return parts;
  }
  parts.ImageIndex = std::stoi(index);
  return parts;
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

TPoint BalloonPlace(TPoint pointer, TPoint size, const TRect& workArea) {
  // Clear of the pointer's arrow below it; right beside it above.
  constexpr int kBelow = 20, kAbove = 4, kRight = 4;
  int x = pointer.X + kRight;
  int y = pointer.Y + kBelow;
  if (y + size.Y > workArea.Bottom) y = pointer.Y - kAbove - size.Y;
  if (x + size.X > workArea.Right) x = workArea.Right - size.X;
  x = std::max(x, workArea.Left);
  y = std::max(y, workArea.Top);
  return {x, y};
}

TRect WindowFrameRect(IDesktop& desktop, WindowHandle w) {
  if (auto frame = desktop.GetExtendedFrameBounds(w)) return *frame;
  return desktop.GetWindowRect(w).value_or(TRect{});
}

void CaptureTabPictures(IDesktop& desktop, IThumbnailList& list,
                        const std::vector<TTabPicture>& tabs) {
  list.Clear();
  for (const auto& [w, caption] : tabs) {
    if (!w) continue;
    if (!desktop.IsWindow(w)) {
      list.AddPlaceholder("");
      continue;
    }
    if (desktop.SendMessageTimeout(w, kWM_NULL, 0, 0, kCaptureAnswerTimeoutMs).status !=
        SendStatus::Ok) {
      list.AddPlaceholder(caption);
      continue;
    }
    list.AddCapture(w, WindowFrameRect(desktop, w), caption);
  }
}

}  // namespace rilo
