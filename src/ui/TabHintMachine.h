// The balloon over a tab strip as a state machine, free of any window: the pointer comes to
// rest on a tab and the balloon shows; while it is up it is shown again at the reshow
// time-out; it goes when the pointer moves to another tab, leaves the strip or presses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/HintBalloon.h"

namespace rilo {

// What the machine drives: two one-shot timers, the strip's hint string and the balloon.
class ITabHintHost {
 public:
  enum class TTimer { Rest, Reshow };
  virtual ~ITabHintHost() = default;
  // Starting a running timer starts it afresh.
  virtual void StartTimer(TTimer timer, std::uint32_t ms) = 0;
  virtual void StopTimer(TTimer timer) = 0;
  // The strip's hint string as it is now.
  virtual std::string StripHint() = 0;
  // Shows the balloon (or shows it again) beside the pointer.
  virtual void ShowBalloon(const THintParts& parts) = 0;
  virtual void HideBalloon() = 0;
};

// The application's hint events, as the hint machinery raises them.
struct TTabHintEvents {
  // The hint under the pointer has changed (another tab, off the strip) or is due again.
  std::function<void()> onHint;
  // A hint is about to be shown: (short hint, can show, reshow time-out), each in and out.
  std::function<void(std::string&, bool&, std::uint32_t&)> onShowHint;
};

class TTabHintMachine {
 public:
  // The pointer must rest this long on a tab before its balloon shows.
  static constexpr std::uint32_t kRestMs = 500;

  TTabHintMachine(ITabHintHost& host, TTabHintEvents events)
      : host_(host), events_(std::move(events)) {}

  // The pointer is over the strip, on tab `tab` (-1: on none of them).
  void PointerOver(int tab);
  void PointerLeft();
  // A press hides the balloon until the pointer moves to another tab.
  void Pressed();
  void Elapsed(ITabHintHost::TTimer timer);

  bool Shown() const { return shown_; }

 private:
  void Stop();
  void RaiseHint();
  void ShowNow();

  ITabHintHost& host_;
  TTabHintEvents events_;
  static constexpr int kOutside = -2;
  int tab_ = kOutside;  // the tab the pointer was last over (-1: none), kOutside: off the strip
  bool shown_ = false;
};

}  // namespace rilo
