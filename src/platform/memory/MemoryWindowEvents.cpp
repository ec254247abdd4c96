/*
 * Forwards the simulated desktop's window changes to a sink. The constructor hooks the desktop's
 * callback and passes on only kinds listed in reported. Emit reaches the sink only between Start
 * and Stop, and counts each event.
 */
#include "platform/memory/MemoryWindowEvents.h"

namespace rilo {

MemoryWindowEvents::MemoryWindowEvents(MemoryDesktop& desktop) : desktop_(desktop) {
  desktop_.onWindowEvent = [this](TWindowEventKind kind, WindowHandle w) {
    if (reported.count(kind) != 0) Emit(kind, w);
  };
}

// Unhooks first, so the desktop cannot call the lambda, which captures this, after destruction.
MemoryWindowEvents::~MemoryWindowEvents() { desktop_.onWindowEvent = nullptr; }

bool MemoryWindowEvents::Start(IWindowEventSink& sink) {
  sink_ = &sink;
  return true;
}

void MemoryWindowEvents::Stop() { sink_ = nullptr; }

void MemoryWindowEvents::Emit(TWindowEventKind kind, WindowHandle w) {
  if (!sink_) return;
  ++emitted;
  sink_->WindowEvent({kind, w, desktop_.GetClassName(w)});
}

}  // namespace rilo
