// The tab hints' rules, free of any window: the hint string of a tab, which tabs get a
// picture, the reshow time-out and the pictures' capture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Types.h"
#include "platform/Desktop.h"
#include "platform/Thumbnails.h"
#include "ui/HintBalloon.h"

namespace rilo {

// While a tab's balloon is up it is captured and shown again this often.
inline constexpr std::uint32_t kTabHintReshowMs = 500;
// A window that does not answer a no-op message within this time is not asked to paint.
inline constexpr std::uint32_t kCaptureAnswerTimeoutMs = 100;

// The hint string of tab `index` (title, text and image index separated by "|"): path + "|" +
// index + "|" + index; empty when index is negative (no tab under the pointer).
std::string TabHintText(int index, const std::string& path);

// The windows that get a picture, in tab order: every non-zero handle of the strip.
std::vector<WindowHandle> PictureWindows(const std::vector<WindowHandle>& strip);

// Reshow time-out for a hint about to be shown. shortHint: the hint's part before the first
// "|". Tab strips: kTabHintReshowMs with a title, 0 without; other controls keep current.
std::uint32_t HintReshowTimeout(bool controlIsTabStrip, const std::string& shortHint,
                                std::uint32_t current);

// The compositor's visible frame of a window; where it cannot tell (no compositor, or Wine),
// the window rectangle, which is then the visible frame too.
TRect WindowFrameRect(IDesktop& desktop, WindowHandle w);

// Picture k of the list anew, for the tab's window: its capture; a blank picture for a window
// gone since the last pass; for a window that does not answer in time (a capture makes it
// paint inside the call) no capture, so the picture it had stays.
void CaptureTabPicture(IDesktop& desktop, IThumbnailList& list, int k, const TTabPicture& tab);

}  // namespace rilo
