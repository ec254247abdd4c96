/*
 * A simulated desktop for tests that keeps every window in one map keyed by handle value, with a
 * separate z-order list (topmost first), a foreground handle and a millisecond clock. Windows of
 * the program itself carry a Target callback that receives their messages. Editor windows answer
 * messages through their behaviour flags. The query makes an editor send its path back to the
 * asking window inside the same send, and a close either destroys the window, times out, or queues
 * it. Queued closes and scheduled callbacks happen only when RunPendingCloses is called, so tests
 * decide when the "message pump" runs.
 */
#include "platform/memory/MemoryDesktop.h"

#include <algorithm>

#include "common/EditorContract.h"
#include "common/TextEncoding.h"

namespace rilo {

// The program's own window: its messages go to target, it gets thread 1, and it raises no Created
// or Shown event because Report skips handles that have a target.
WindowHandle MemoryDesktop::AddOwnWindow(Target target, const TRect& rect) {
  const WindowHandle h = NewHandle();
  Window w;
  w.handle = h;
  w.className = kMainWindowClass;
  w.rect = rect;
  w.frame = rect;
  w.thread = 1;
  windows_[h.Value()] = w;
  targets_[h.Value()] = std::move(target);
  zorder_.insert(zorder_.begin(), h);
  return h;
}

WindowHandle MemoryDesktop::AddWindow(const std::string& className, const TRect& rect) {
  const WindowHandle h = NewHandle();
  Window w;
  w.handle = h;
  w.className = className;
  w.rect = rect;
  w.frame = rect;
  // The thread id is derived from the current window count. For example, the first window on an
  // empty desktop gets 50. AddEditor then gives the editor its owner's thread, so the two share
  // one.
  w.thread = 50 + static_cast<std::uint32_t>(windows_.size());
  windows_[h.Value()] = w;
  zorder_.insert(zorder_.begin(), h);
  Report(TWindowEventKind::Created, h);
  Report(TWindowEventKind::Shown, h);
  return h;
}

WindowHandle MemoryDesktop::AddEditor(const std::string& path, EditorBehaviour behaviour,
                                      const TRect& rect) {
  // The owner is created first with class "TApplication", so DestroyWindow can take it away
  // together with its editor.
  const WindowHandle owner = AddWindow("TApplication", {});
  const WindowHandle h = AddWindow(kEditorWindowClass, rect);
  Window& w = windows_.at(h.Value());
  w.owner = owner;
  w.isEditor = true;
  w.path = path;
  w.behaviour = behaviour;
  w.thread = windows_.at(owner.Value()).thread;
  return h;
}

void MemoryDesktop::Report(TWindowEventKind kind, WindowHandle w) {
  if (onWindowEvent && targets_.count(w.Value()) == 0) onWindowEvent(kind, w);
}

void MemoryDesktop::SetPath(WindowHandle editor, const std::string& path) {
  windows_.at(editor.Value()).path = path;
  Report(TWindowEventKind::NameChanged, editor);
}

void MemoryDesktop::SetForeground(WindowHandle w) {
  if (foreground_ == w) return;
  foreground_ = w;
  if (w) Report(TWindowEventKind::Foreground, w);
}

// The own flag is taken before Report runs, because targets_ has already been erased by then and
// Report alone would treat an own window as a foreign one.
void MemoryDesktop::DestroyWindow(WindowHandle w) {
  auto it = windows_.find(w.Value());
  if (it == windows_.end()) return;
  const WindowHandle owner = it->second.owner;
  if (it->second.isEditor) log_.push_back({w, kDestroyed, 0, 0});
  windows_.erase(it);
  const bool own = targets_.erase(w.Value()) != 0;
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), w), zorder_.end());
  if (foreground_ == w) foreground_ = WindowHandle();
  if (!own) Report(TWindowEventKind::Destroyed, w);
  // Only an owner of class "TApplication" follows its window, which matches the owners AddEditor
  // creates. Other owners stay.
  if (owner && Exists(owner) && windows_.at(owner.Value()).className == "TApplication") {
    DestroyWindow(owner);
  }
}

void MemoryDesktop::RaiseToTop(WindowHandle w) {
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), w), zorder_.end());
  zorder_.insert(zorder_.begin(), w);
}

void MemoryDesktop::Schedule(std::uint32_t delayMs, std::function<void()> fn) {
  scheduled_.push_back({now_ + delayMs, std::move(fn)});
}

void MemoryDesktop::RunPendingCloses() {
  // The queue is swapped out first, so callbacks that call Schedule add to a fresh list, and
  // entries not yet due are put back. The signed difference keeps the test correct across clock
  // wraparound: with now_ 0xFFFFFFF0 and when 0x10, the difference is -32, so the entry is not yet
  // due.
  auto due = std::move(scheduled_);
  scheduled_.clear();
  for (auto& [when, fn] : due) {
    if (static_cast<std::int32_t>(now_ - when) >= 0) {
      fn();
    } else {
      scheduled_.push_back({when, std::move(fn)});
    }
  }
  auto pending = std::move(pendingCloses_);
  pendingCloses_.clear();
  for (auto [w, when] : pending) {
    if (static_cast<std::int32_t>(now_ - when) >= 0) {
      DestroyWindow(w);
    } else {
      pendingCloses_.push_back({w, when});
    }
  }
}

std::vector<MemoryDesktop::Sent> MemoryDesktop::SentTo(WindowHandle w, std::uint32_t msg) const {
  std::vector<Sent> out;
  for (const auto& s : log_) {
    if (s.to == w && s.msg == msg) out.push_back(s);
  }
  return out;
}

void MemoryDesktop::EnumWindows(const std::function<bool(WindowHandle)>& fn) {
  // A copy: windows may come and go while the callback runs.
  const auto order = zorder_;
  for (auto w : order) {
    if (Exists(w) && !fn(w)) break;
  }
}

std::string MemoryDesktop::GetClassName(WindowHandle w) {
  auto it = windows_.find(w.Value());
  return it == windows_.end() ? std::string() : it->second.className;
}

WindowHandle MemoryDesktop::GetOwner(WindowHandle w) {
  auto it = windows_.find(w.Value());
  return it == windows_.end() ? WindowHandle() : it->second.owner;
}

bool MemoryDesktop::IsIconic(WindowHandle w) {
  auto it = windows_.find(w.Value());
  return it != windows_.end() && it->second.iconic;
}

std::uint32_t MemoryDesktop::GetWindowThreadId(WindowHandle w) {
  auto it = windows_.find(w.Value());
  return it == windows_.end() ? 0 : it->second.thread;
}

bool MemoryDesktop::SetForegroundWindow(WindowHandle w) {
  if (!Exists(w)) return false;
  SetForeground(w);
  RaiseToTop(w);
  return true;
}

bool MemoryDesktop::BringWindowToTop(WindowHandle w) {
  // The pseudo message is logged even for a window that does not exist.
  log_.push_back({w, kBroughtToTop, 0, 0});
  if (!Exists(w)) return false;
  RaiseToTop(w);
  return true;
}

// Only the balance of attach and detach calls is kept. The thread ids are ignored.
bool MemoryDesktop::AttachThreadInput(std::uint32_t, std::uint32_t, bool attach) {
  openAttachments_ += attach ? 1 : -1;
  if (!attach && loseForegroundOnDetach) foreground_ = WindowHandle();
  return true;
}

SendResult MemoryDesktop::Deliver(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                                  std::intptr_t lParam, std::uint32_t timeoutMs) {
  // Every delivery is logged before its outcome is known, including those to windows that do not
  // exist.
  log_.push_back({w, msg, wParam, lParam});
  if (auto t = targets_.find(w.Value()); t != targets_.end()) {
    auto target = t->second;  // the target may go away while it runs
    return {SendStatus::Ok, target(msg, wParam, lParam)};
  }
  auto it = windows_.find(w.Value());
  if (it == windows_.end()) return {SendStatus::Failed, 0};
  Window& win = it->second;
  // A restore clears the minimised state of any existing window, editor or not.
  if (msg == kWM_SYSCOMMAND && wParam == kSC_RESTORE) win.iconic = false;
  if (!win.isEditor) return {SendStatus::Ok, 0};
  if (win.behaviour.hung) {
    // A plain SendMessage passes kNoBound and leaves the clock alone. A bounded send to a hung
    // editor costs its full timeout.
    if (timeoutMs != kNoBound) now_ += timeoutMs;
    return {SendStatus::TimedOut, 0};
  }
  if (msg == WM_EDITOR_QUERY) {
    if (win.behaviour.silent) return {SendStatus::Ok, 0};
    std::vector<std::string> paths{win.path};
    if (win.behaviour.reportTwice) paths.push_back(win.path);
    if (!win.behaviour.secondPath.empty()) paths.push_back(win.behaviour.secondPath);
    // Copied before the loop: the nested reports can run code that destroys this editor, and win
    // is a reference into the map.
    const bool hangAfterReport = win.behaviour.hangAfterReport;
    for (const auto& path : paths) {
      // Each report is the path as UTF-16 bytes plus a two-byte zero terminator. It is sent to the
      // window named in wParam, with this editor's handle as the sender.
      std::string bytes = Utf16ToBytes(Utf8ToUtf16(path), false);
      bytes.append(2, '\0');
      TCopyData cds{CD_DOCUMENT_REPORT, bytes.data(), static_cast<std::uint32_t>(bytes.size())};
      SendMessage(WindowHandle(static_cast<std::uint32_t>(wParam)), kWM_COPYDATA, w.Value(),
                  reinterpret_cast<std::intptr_t>(&cds));
    }
    if (hangAfterReport) {
      now_ += timeoutMs;
      return {SendStatus::TimedOut, 0};
    }
    return {SendStatus::Ok, 0};
  }
  if (msg == kWM_CLOSE) {
    if (const std::uint32_t takes = win.behaviour.closeTakesMs; takes > 0) {
      // An example: with now_ 1000, closeTakesMs 500 and a 200 ms bound, the send returns TimedOut
      // at 1200 and the close is queued for 1500. A PostMessage (bound 0) with closeTakesMs above
      // zero always goes this way but still counts as delivered.
      if (takes > timeoutMs) {
        now_ += timeoutMs;
        if (!win.behaviour.declineClose) pendingCloses_.push_back({w, now_ - timeoutMs + takes});
        return {SendStatus::TimedOut, 0};
      }
      now_ += takes;
    }
    if (win.behaviour.declineClose) return {SendStatus::Ok, 0};
    if (win.behaviour.closeLater) {
      pendingCloses_.push_back({w, now_ + win.behaviour.closeDelayMs});
    } else {
      DestroyWindow(w);
    }
    return {SendStatus::Ok, 0};
  }
  return {SendStatus::Ok, 0};
}

SendResult MemoryDesktop::SendMessageTimeout(WindowHandle w, std::uint32_t msg,
                                             std::uintptr_t wParam, std::intptr_t lParam,
                                             std::uint32_t timeoutMs) {
  return Deliver(w, msg, wParam, lParam, timeoutMs);
}

std::intptr_t MemoryDesktop::SendMessage(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
  return Deliver(w, msg, wParam, lParam, kNoBound).result;
}

bool MemoryDesktop::PostMessage(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  // The result is false only for a handle that is neither an own window nor a known window.
  return Deliver(w, msg, wParam, lParam, 0).status != SendStatus::Failed;
}

std::optional<TRect> MemoryDesktop::GetWindowRect(WindowHandle w) {
  auto it = windows_.find(w.Value());
  if (it == windows_.end()) return std::nullopt;
  return it->second.rect;
}

std::optional<TRect> MemoryDesktop::GetExtendedFrameBounds(WindowHandle w) {
  auto it = windows_.find(w.Value());
  if (it == windows_.end()) return std::nullopt;
  return it->second.frame;
}

}  // namespace rilo
