#include "platform/win32/Win32WindowEvents.h"

#include <map>

#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Window.h"

namespace rilo {
namespace {

// The listener each hook belongs to (the callback is told only the hook).
std::map<HWINEVENTHOOK, Win32WindowEvents*>& Listeners() {
  static std::map<HWINEVENTHOOK, Win32WindowEvents*> listeners;
  return listeners;
}

}  // namespace

bool Win32WindowEvents::Start(IWindowEventSink& sink) {
  Stop();
  sink_ = &sink;
  // Separate ranges: the events in between (location changes above all) come by the thousand
  // and would wake the bar for nothing.
  const DWORD ranges[][2] = {{EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
                             {EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW},
                             {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE}};
  for (const auto& r : ranges) {
    HWINEVENTHOOK hook = ::SetWinEventHook(r[0], r[1], nullptr, &Win32WindowEvents::Callback, 0, 0,
                                           WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!hook) continue;
    hooks_.push_back(hook);
    Listeners()[hook] = this;
  }
  if (hooks_.empty()) sink_ = nullptr;
  return !hooks_.empty();
}

void Win32WindowEvents::Stop() {
  for (HWINEVENTHOOK hook : hooks_) {
    ::UnhookWinEvent(hook);
    Listeners().erase(hook);
  }
  hooks_.clear();
  sink_ = nullptr;
}

void CALLBACK Win32WindowEvents::Callback(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG idObject,
                                          LONG idChild, DWORD, DWORD) {
  // The window itself, not a part of it (caret, scroll bar, a list's items ...).
  if (!hwnd || idObject != OBJID_WINDOW || idChild != CHILDID_SELF) return;
  const auto it = Listeners().find(hook);
  if (it == Listeners().end()) return;
  Win32WindowEvents* self = it->second;
  // Nothing may cross back into the system from here.
  Win32Window::Guard([&] { self->Deliver(event, hwnd); });
}

void Win32WindowEvents::Deliver(DWORD event, HWND hwnd) {
  if (!sink_) return;
  TWindowEventKind kind;
  switch (event) {
    case EVENT_SYSTEM_FOREGROUND:
      kind = TWindowEventKind::Foreground;
      break;
    case EVENT_OBJECT_CREATE:
      kind = TWindowEventKind::Created;
      break;
    case EVENT_OBJECT_DESTROY:
      kind = TWindowEventKind::Destroyed;
      break;
    case EVENT_OBJECT_SHOW:
      kind = TWindowEventKind::Shown;
      break;
    case EVENT_OBJECT_NAMECHANGE:
      kind = TWindowEventKind::NameChanged;
      break;
    default:
      return;
  }
  std::string className;
  if (::IsWindow(hwnd)) {
    // Top-level windows only: child controls come and go and rename themselves all the time.
    if (::GetAncestor(hwnd, GA_PARENT) != ::GetDesktopWindow()) return;
    // Wine reports the own process's windows despite WINEVENT_SKIPOWNPROCESS.
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid == ::GetCurrentProcessId()) return;
    wchar_t buf[260] = {};
    ::GetClassNameW(hwnd, buf, 260);
    className = Narrow(buf);
  }
  sink_->WindowEvent({kind, FromHwnd(hwnd), className});
}

}  // namespace rilo
