// Window events turned into discovery passes: an event that can change what the strip shows
// arms one short one-shot timer, and the burst of events around it gives one pass.
#pragma once

#include <cstdint>

#include "common/Types.h"
#include "platform/Widgets.h"
#include "platform/WindowEvents.h"

namespace rilo {

// Whether an event can change the strip, its selection or the bar's place. Only editor windows
// matter, and a destroyed window is known only by its tab; the foreground always matters
// (selection, docking, the stay-on-top rule, the tab keys).
bool EventNeedsPass(const TWindowEvent& event, const TWindowList& tabs);

class TWindowEventPasses : public IWindowEventSink {
 public:
  // Long enough to take in the events of one user action (a new document window is created,
  // shown, named and activated within a few milliseconds), short enough to be seen as at once.
  // Windows rounds timers up to its tick (about 16 ms), so there it is 16 to 32 ms.
  static constexpr std::uint32_t kCoalesceMs = 20;

  // timer: a one-shot timer of the main window, off until an event arms it; tabs: the tracked
  // windows, read when an event comes.
  TWindowEventPasses(ITimer& timer, const TWindowList& tabs);

  // IWindowEventSink: only notes the event and arms the timer.
  void WindowEvent(const TWindowEvent& event) override;
  // A pass is wanted after delayMs (unless one is already on its way).
  void RequestPass(std::uint32_t delayMs);
  // The timer has fired: true when the pass it was armed for is still due.
  bool TimerFired();
  // A pass starts, whatever started it: it covers every event noted so far.
  void PassStarting();
  bool Pending() const { return FPending; }

 private:
  ITimer& FTimer;
  const TWindowList& FTabs;
  bool FPending = false;
};

}  // namespace rilo
