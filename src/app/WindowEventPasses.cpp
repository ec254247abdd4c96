#include "app/WindowEventPasses.h"

#include "app/TabList.h"
#include "common/EditorContract.h"

namespace rilo {

bool EventNeedsPass(const TWindowEvent& event, const TWindowList& tabs) {
  switch (event.Kind) {
    case TWindowEventKind::Foreground:
      return true;
    case TWindowEventKind::Destroyed:
      if (IndexOfWindow(event.Window, tabs) >= 0) return true;
      break;
    case TWindowEventKind::Created:
    case TWindowEventKind::Shown:
    case TWindowEventKind::NameChanged:
      break;
  }
  return event.ClassName == kEditorWindowClass;
}

TWindowEventPasses::TWindowEventPasses(ITimer& timer, const TWindowList& tabs)
    : FTimer(timer), FTabs(tabs) {}

void TWindowEventPasses::WindowEvent(const TWindowEvent& event) {
  if (EventNeedsPass(event, FTabs)) RequestPass(kCoalesceMs);
}

void TWindowEventPasses::RequestPass(std::uint32_t delayMs) {
  // The first event of a burst sets the time; later ones ride along, so a steady stream of
  // events still gets a pass every interval.
  if (FPending) return;
  FPending = true;
  FTimer.SetInterval(delayMs);
  FTimer.SetEnabled(true);
}

bool TWindowEventPasses::TimerFired() {
  FTimer.SetEnabled(false);
  const bool due = FPending;
  FPending = false;
  return due;
}

void TWindowEventPasses::PassStarting() {
  if (!FPending) return;
  FPending = false;
  FTimer.SetEnabled(false);
}

}  // namespace rilo
