// A small simulated desktop for tests: windows with class, owner, rectangle, iconic state,
// z-order and foreground, a clock, and simulated editors that answer the query by sending
// their report back inside the send, as RiloQuend does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/WindowEvents.h"

namespace rilo {

// How a simulated editor window behaves.
struct SimulatedEditorBehaviour {
  bool silent = false;             // takes the query, never reports
  bool hung = false;               // does not answer at all: the send times out
  bool reportTwice = false;        // reports twice in one query
  std::string secondPath;          // not empty: a second report in the same query, with this path
  bool hangAfterReport = false;    // reports, then does not return: the send times out
  bool declineClose = false;       // WM_CLOSE is logged and ignored
  bool closeLater = false;         // WM_CLOSE posts the close: the window goes on the next pump
  std::uint32_t closeDelayMs = 0;  // with closeLater: the first pump this long after
  // Time spent inside WM_CLOSE before acting on it. A send bounded by less times out, and
  // the editor acts on the close once that time is over.
  std::uint32_t closeTakesMs = 0;
};

class MemoryDesktop : public IDesktop, public IClock {
 public:
  using EditorBehaviour = SimulatedEditorBehaviour;

  struct Window {
    WindowHandle handle;
    std::string className;
    WindowHandle owner;
    bool iconic = false;
    TRect rect;
    std::optional<TRect> frame;  // compositor bounds; nullopt: the query fails
    std::uint32_t thread = 1;
    bool isEditor = false;
    std::string path;
    EditorBehaviour behaviour;
  };

  struct Sent {
    WindowHandle to;
    std::uint32_t msg;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };

  // Pseudo messages in the log: a window raised by BringWindowToTop, an editor window gone.
  static constexpr std::uint32_t kBroughtToTop = 0xFFFF0001u;
  static constexpr std::uint32_t kDestroyed = 0xFFFF0002u;

  using Target = std::function<std::intptr_t(std::uint32_t, std::uintptr_t, std::intptr_t)>;

  // A window of ours (the tab bar): messages sent to it go to target.
  WindowHandle AddOwnWindow(Target target, const TRect& rect = {});
  // A plain top-level window of another program, put on top of the z-order.
  WindowHandle AddWindow(const std::string& className, const TRect& rect = {});
  // An editor document window with its owner, put on top of the z-order.
  WindowHandle AddEditor(const std::string& path, EditorBehaviour behaviour = {},
                         const TRect& rect = {0, 0, 800, 600});
  // The editor shows another document (its title changes with it).
  void SetPath(WindowHandle editor, const std::string& path);
  // Removes the window (and, for an editor, its owner).
  void DestroyWindow(WindowHandle w);
  void SetForeground(WindowHandle w);
  void SetIconic(WindowHandle w, bool iconic) { windows_.at(w.Value()).iconic = iconic; }
  void RaiseToTop(WindowHandle w);
  Window& At(WindowHandle w) { return windows_.at(w.Value()); }
  bool Exists(WindowHandle w) const { return windows_.count(w.Value()) != 0; }
  void SetVirtualScreen(TPoint size) { screen_ = size; }
  // Work areas of the monitors, the primary first.
  void SetMonitors(std::vector<TRect> workAreas) { monitors_ = std::move(workAreas); }
  // Runs fn at the first pump delayMs from now (a user's or another program's doing).
  void Schedule(std::uint32_t delayMs, std::function<void()> fn);
  // Closes queued by closeLater editors and scheduled events happen here (the application's
  // "pending messages").
  void RunPendingCloses();

  const std::vector<Sent>& Log() const { return log_; }
  std::vector<Sent> SentTo(WindowHandle w, std::uint32_t msg) const;
  void ClearLog() { log_.clear(); }

  // IClock
  std::uint32_t TickCount() override { return now_; }
  void Sleep(std::uint32_t ms) override { now_ += ms; }
  void Advance(std::uint32_t ms) { now_ += ms; }
  void SetTick(std::uint32_t now) { now_ = now; }

  // IDesktop
  void EnumWindows(const std::function<bool(WindowHandle)>& fn) override;
  std::string GetClassName(WindowHandle w) override;
  bool IsWindow(WindowHandle w) override { return Exists(w); }
  WindowHandle GetOwner(WindowHandle w) override;
  bool IsIconic(WindowHandle w) override;
  std::uint32_t GetWindowThreadId(WindowHandle w) override;
  WindowHandle GetForegroundWindow() override { return foreground_; }
  bool SetForegroundWindow(WindowHandle w) override;
  bool BringWindowToTop(WindowHandle w) override;
  bool AttachThreadInput(std::uint32_t from, std::uint32_t to, bool attach) override;
  SendResult SendMessageTimeout(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                                std::intptr_t lParam, std::uint32_t timeoutMs) override;
  std::intptr_t SendMessage(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                            std::intptr_t lParam) override;
  bool PostMessage(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam,
                   std::intptr_t lParam) override;
  std::optional<TRect> GetWindowRect(WindowHandle w) override;
  std::optional<TRect> GetExtendedFrameBounds(WindowHandle w) override;
  TPoint VirtualScreenSize() override { return screen_; }
  std::vector<TRect> MonitorWorkAreas() override { return monitors_; }

  // Changes of other programs' windows, as the system reports them (MemoryWindowEvents).
  std::function<void(TWindowEventKind, WindowHandle)> onWindowEvent;

  // Wine drops the foreground when a thread's input is detached; simulate that.
  bool loseForegroundOnDetach = false;
  // Thread input attachments made and not yet undone.
  int OpenAttachments() const { return openAttachments_; }

 private:
  // The bound of a plain SendMessage: it waits as long as the window takes.
  static constexpr std::uint32_t kNoBound = 0xFFFFFFFFu;
  WindowHandle NewHandle() { return WindowHandle(next_ += 4); }
  // Reports a change of a window of another program (the program's own are never reported).
  void Report(TWindowEventKind kind, WindowHandle w);
  SendResult Deliver(WindowHandle w, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam,
                     std::uint32_t timeoutMs);

  std::map<std::uint32_t, Window> windows_;
  std::map<std::uint32_t, Target> targets_;
  std::vector<WindowHandle> zorder_;                                        // topmost first
  std::vector<std::pair<WindowHandle, std::uint32_t>> pendingCloses_;       // window, when
  std::vector<std::pair<std::uint32_t, std::function<void()>>> scheduled_;  // when, what
  std::vector<Sent> log_;
  WindowHandle foreground_;
  std::uint32_t next_ = 0x10000;
  std::uint32_t now_ = 1000;
  TPoint screen_{1920, 1080};
  std::vector<TRect> monitors_{{0, 0, 1920, 1080}};
  int openAttachments_ = 0;
};

}  // namespace rilo
