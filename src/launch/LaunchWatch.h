// Bringing forward the editor window a launch of ours opened. A launch gives back no window, only
// success, and the new window arrives later through the discovery pass: so the watch remembers
// when the launch happened and which windows were tabs then, and the first other window that
// the passes report within kLaunchWatchMs is taken as the new one, once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Types.h"
#include "platform/Shell.h"

namespace rilo {

// Long enough for an editor to start and show its first window; short enough that a window the
// user opens much later is not pulled forward.
inline constexpr std::uint32_t kLaunchWatchMs = 5000;

class TLaunchWatch {
 public:
  // A launch succeeded at now, when known were the tab windows. A later launch replaces it.
  void Launched(std::uint32_t now, std::vector<WindowHandle> known);
  // One pass's tab windows, in order: the first window unknown at the launch, within the time;
  // nothing otherwise. Gives a window once, then stops watching.
  std::optional<WindowHandle> Pass(std::uint32_t now, const std::vector<WindowHandle>& windows);
  bool Watching() const { return FWatching; }

 private:
  bool FWatching = false;
  std::uint32_t FSince = 0;
  std::vector<WindowHandle> FKnown;
};

// A shell that tells onStarted about every launch that succeeded.
class TWatchedShell : public IShell {
 public:
  TWatchedShell(IShell& shell, std::function<void()> onStarted)
      : FShell(shell), FOnStarted(std::move(onStarted)) {}
  std::uintptr_t Execute(const std::string& file, const std::string& parameters) override;

 private:
  IShell& FShell;
  std::function<void()> FOnStarted;
};

}  // namespace rilo
