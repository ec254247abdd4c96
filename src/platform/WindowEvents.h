// The system's window events: other programs' top-level windows appearing, going, renamed, or
// brought to the front, reported as they happen.
#pragma once

#include <string>

#include "common/Types.h"

namespace rilo {

enum class TWindowEventKind { Created, Shown, Destroyed, NameChanged, Foreground };

struct TWindowEvent {
  TWindowEventKind Kind = TWindowEventKind::Created;
  WindowHandle Window;
  // Empty when the window no longer exists (a destroyed window's class cannot be read).
  std::string ClassName;
};

class IWindowEventSink {
 public:
  virtual ~IWindowEventSink() = default;
  // Runs on the GUI thread, possibly while it waits inside a send: note the event, no more.
  virtual void WindowEvent(const TWindowEvent& event) = 0;
};

// Events of the program's own windows are never reported.
class IWindowEvents {
 public:
  virtual ~IWindowEvents() = default;
  // False when the system cannot report events; nothing is reported then.
  virtual bool Start(IWindowEventSink& sink) = 0;
  virtual void Stop() = 0;
};

}  // namespace rilo
