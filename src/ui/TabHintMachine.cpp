/*
 * Turns pointer moves, presses and timer ticks into host calls. A new tab stops both timers, hides
 * any balloon and starts the rest timer. When that elapses, ShowNow reads the strip hint, lets
 * onShowHint veto it or set a reshow time, and shows the balloon. Each reshow tick raises onHint
 * and shows it again while shown_ holds.
 */
#include "ui/TabHintMachine.h"

namespace rilo {

using TTimer = ITabHintHost::TTimer;

void TTabHintMachine::PointerOver(int tab) {
  // Moves within the same tab leave the rest timer running.
  if (tab == tab_) return;
  tab_ = tab;
  Stop();
  // The rest starts before the hint event: whatever the event costs is spent inside it.
  if (tab >= 0) host_.StartTimer(TTimer::Rest, kRestMs);
  RaiseHint();
}

void TTabHintMachine::PointerLeft() {
  tab_ = kOutside;
  Stop();
  RaiseHint();
}

void TTabHintMachine::Pressed() { Stop(); }

void TTabHintMachine::Elapsed(TTimer timer) {
  host_.StopTimer(timer);
  if (timer == TTimer::Rest) {
    if (tab_ >= 0) ShowNow();
    return;
  }
  // A reshow that fires after the balloon went is ignored.
  if (!shown_) return;
  RaiseHint();
  ShowNow();
}

void TTabHintMachine::Stop() {
  host_.StopTimer(TTimer::Rest);
  host_.StopTimer(TTimer::Reshow);
  if (shown_) host_.HideBalloon();
  shown_ = false;
}

void TTabHintMachine::RaiseHint() {
  if (events_.onHint) events_.onHint();
}

void TTabHintMachine::ShowNow() {
  const std::string hint = host_.StripHint();
  THintParts parts = SplitHint(hint);
  std::string shortHint = parts.Title;
  bool canShow = !hint.empty();
  std::uint32_t reshow = 0;
  if (canShow && events_.onShowHint) events_.onShowHint(shortHint, canShow, reshow);
  if (!canShow) {
    if (shown_) host_.HideBalloon();
    shown_ = false;
    return;
  }
  host_.ShowBalloon(parts);
  shown_ = true;
  if (reshow > 0) host_.StartTimer(TTimer::Reshow, reshow);
}

}  // namespace rilo
