// Which editor windows a close command of the tab menu asks to close, taken once when the
// command starts: passes under the menu and during the waits move tabs about, so the command
// works on windows, not on tab positions.
#pragma once

#include <vector>

#include "common/Types.h"

namespace rilo {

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

}  // namespace rilo
