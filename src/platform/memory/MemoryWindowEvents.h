// Window events of the simulated desktop: its windows' changes (added, shown, renamed, gone,
// brought to the front) are reported as the system reports them, and tests can emit any event.
#pragma once

#include <set>

#include "platform/WindowEvents.h"
#include "platform/memory/MemoryDesktop.h"

namespace rilo {

class MemoryWindowEvents : public IWindowEvents {
 public:
  explicit MemoryWindowEvents(MemoryDesktop& desktop);
  ~MemoryWindowEvents() override;
  MemoryWindowEvents(const MemoryWindowEvents&) = delete;
  MemoryWindowEvents& operator=(const MemoryWindowEvents&) = delete;

  bool Start(IWindowEventSink& sink) override;
  void Stop() override;

  // An event as the system reports it, with the window's class read now (empty once it has
  // gone); nothing until started.
  void Emit(TWindowEventKind kind, WindowHandle w);
  bool Started() const { return sink_ != nullptr; }
  // The kinds the desktop's own changes report; all of them unless a test says otherwise
  // (under Wine only the creation of another program's window is reported).
  std::set<TWindowEventKind> reported{TWindowEventKind::Created, TWindowEventKind::Shown,
                                      TWindowEventKind::Destroyed, TWindowEventKind::NameChanged,
                                      TWindowEventKind::Foreground};
  int emitted = 0;

 private:
  MemoryDesktop& desktop_;
  IWindowEventSink* sink_ = nullptr;
};

}  // namespace rilo
