/*
 * Launched records when a launch happened and which windows existed then. Pass is called with each
 * discovery pass and hands back the first newcomer within kLaunchWatchMs, then stops watching.
 * TWatchedShell calls its callback only on a successful launch, where the watch can begin.
 */
#include "launch/LaunchWatch.h"

#include <algorithm>

#include "launch/Launcher.h"

namespace rilo {

void TLaunchWatch::Launched(std::uint32_t now, std::vector<WindowHandle> known) {
  FWatching = true;
  FSince = now;
  FKnown = std::move(known);
}

std::optional<WindowHandle> TLaunchWatch::Pass(std::uint32_t now,
                                               const std::vector<WindowHandle>& windows) {
  if (!FWatching) return std::nullopt;
  // Unsigned: the tick count's wrap-around is harmless.
  if (now - FSince > kLaunchWatchMs) {
    FWatching = false;
    return std::nullopt;
  }
  for (const WindowHandle w : windows) {
    if (std::find(FKnown.begin(), FKnown.end(), w) != FKnown.end()) continue;
    FWatching = false;
    FKnown.clear();
    return w;
  }
  return std::nullopt;
}

std::uintptr_t TWatchedShell::Execute(const std::string& file, const std::string& parameters) {
  const std::uintptr_t r = FShell.Execute(file, parameters);
  // The callback runs after the shell returns, and only when the result counts as success.
  if (LaunchSucceeded(r) && FOnStarted) FOnStarted();
  return r;
}

}  // namespace rilo
