// Which editor windows a close command of the tab menu asks to close, taken once when the
// command starts: passes under the menu and during the waits move tabs about, so the command
// works on windows, not on tab positions.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/Types.h"

namespace rilo {

class IClock;
class IDesktop;

// The close commands, by the Tag of their action.
inline constexpr int kCloseThisTag = 0, kCloseLeftTag = -1, kCloseRightTag = 1,
                     kCloseOthersTag = 99, kCloseAllTag = 100;

struct TCloseTargets {
  std::vector<WindowHandle> Windows;  // in the order they are asked
  bool Wait = false;                  // each one's going is awaited before the next is asked
};

// The windows of strip (in tab order) that the command tag closes, relative to where clicked
// stands now. A clicked window that has gone has nothing left or right of it, nor itself.
TCloseTargets CloseTargets(int tag, const std::vector<WindowHandle>& strip, WindowHandle clicked);

// What asking windows to close needs: the desktop, the clock, the bar's own message loop while
// it waits, and whether a window is still an open tab.
struct TCloseRequests {
  IDesktop& Desktop;
  IClock& Clock;
  std::function<void()> ProcessMessages;
  std::function<bool(WindowHandle)> IsOpenTab;
};

// A close request an editor has not handled in this time is left to it.
inline constexpr std::uint32_t kCloseRequestTimeoutMs = 5000;
// Close-others and close-all stop waiting for a window this long after asking it.
inline constexpr std::uint32_t kCloseWaitBoundMs = 5000;
// The exit sequence ends this long after it began.
inline constexpr std::uint32_t kExitBoundMs = 5000;

// Asks each target in turn, skipping those no longer open tabs, awaiting each one's going when
// targets.Wait says so; stops once stop() says so.
void CloseTargetWindows(const TCloseRequests& r, const TCloseTargets& targets,
                        const std::function<bool()>& stop);

// The exit sequence: every window asked to close, from the last down, each request bounded by
// the time left, all within kExitBoundMs of start (a tick count).
void CloseForExit(const TCloseRequests& r, const std::vector<WindowHandle>& windows,
                  std::uint32_t start);

}  // namespace rilo
