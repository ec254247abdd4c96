// The single-instance guard between starts on threads of their own (a mutex is owned by a
// thread, so two threads stand for two processes).
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "main/SingleInstance.h"

namespace rilo {
namespace {

std::wstring UniqueName() {
  static int n = 0;
  return L"RiloTabGuardTest-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
         std::to_wstring(++n);
}

HWND NoWindow() { return nullptr; }

// A running bar on a thread of its own: it holds the guard until told what to do.
class RunningBar {
 public:
  enum class End { Release, Abandon };

  explicit RunningBar(const std::wstring& name)
      : ready_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        go_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this, name] {
      auto guard = std::make_unique<SingleInstance>(name.c_str(), NoWindow, 0);
      held_ = guard->Acquire();
      ::SetEvent(ready_);
      ::WaitForSingleObject(go_, INFINITE);
      // Abandon: the thread ends still owning the mutex, as a process that dies does.
      if (end_ == End::Abandon) guard.release();
    });
    ::WaitForSingleObject(ready_, INFINITE);
  }
  ~RunningBar() {
    Finish(End::Release, 0);
    thread_.join();
    ::CloseHandle(ready_);
    ::CloseHandle(go_);
  }
  bool Held() const { return held_; }
  // Ends the bar's hold after ms, without blocking the caller.
  void Finish(End end, DWORD ms) {
    if (finishing_.exchange(true)) return;
    end_ = end;
    timer_ = std::thread([this, ms] {
      ::Sleep(ms);
      ::SetEvent(go_);
    });
    timer_.detach();
  }

 private:
  HANDLE ready_;
  HANDLE go_;
  std::thread thread_;
  std::thread timer_;
  std::atomic<bool> finishing_{false};
  End end_ = End::Release;
  bool held_ = false;
};

TEST(SingleInstance, FirstStartHoldsTheGuardAndTheNextFindsItFreeAfterRelease) {
  const std::wstring name = UniqueName();
  {
    SingleInstance first(name.c_str(), NoWindow, 0);
    EXPECT_TRUE(first.Acquire());
    first.Release();
  }
  SingleInstance next(name.c_str(), NoWindow, 0);
  EXPECT_TRUE(next.Acquire());
}

// A second start while a bar holds the guard, by what the running bar does meanwhile.
TEST(SingleInstance, SecondStartWaitsOnlyForABarThatIsEnding) {
  enum class Running { Shown, ShowsLater, Releases, Abandons, Stays };
  struct Case {
    const char* what;
    Running running;
    bool runs;  // the second start becomes the bar
    DWORD minMs, maxMs;
  };
  // Bounds wide enough for a loaded machine; what they tell apart is "at once", "when the
  // running bar acts (300 ms)" and "after the whole wait".
  constexpr DWORD kWait = 3000;
  const Case cases[] = {
      {"window up: brought forward at once", Running::Shown, false, 0, 1500},
      {"window comes while it waits (the bar is starting)", Running::ShowsLater, false, 250, 2500},
      {"window gone, mutex released 300 ms later", Running::Releases, true, 250, 2500},
      {"window gone, process dies holding the mutex", Running::Abandons, true, 250, 2500},
      {"mutex kept and no window: gives up", Running::Stays, false, kWait, kWait + 1500},
  };

  HWND window = ::CreateWindowExW(0, L"STATIC", L"bar", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring name = UniqueName();
    RunningBar bar(name);
    ASSERT_TRUE(bar.Held());
    std::atomic<bool> shown{c.running == Running::Shown};
    std::thread later;
    if (c.running == Running::ShowsLater) {
      later = std::thread([&shown] {
        ::Sleep(300);
        shown = true;
      });
    }
    if (c.running == Running::Releases) bar.Finish(RunningBar::End::Release, 300);
    if (c.running == Running::Abandons) bar.Finish(RunningBar::End::Abandon, 300);

    SingleInstance second(
        name.c_str(), [&] { return shown ? window : nullptr; }, kWait);
    const DWORD start = ::GetTickCount();
    EXPECT_EQ(second.Acquire(), c.runs);
    const DWORD took = ::GetTickCount() - start;
    EXPECT_GE(took, c.minMs);
    EXPECT_LT(took, c.maxMs);
    if (later.joinable()) later.join();
  }
  ::DestroyWindow(window);
}

TEST(SingleInstance, StartsAtTheSameMomentRunOneBar) {
  const std::wstring name = UniqueName();
  HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> running{0};
  std::atomic<int> answered{0};
  std::vector<std::thread> starts;
  for (int i = 0; i < 8; ++i) {
    starts.emplace_back([&] {
      SingleInstance guard(name.c_str(), NoWindow, 0);
      ::WaitForSingleObject(go, INFINITE);
      if (guard.Acquire()) ++running;
      ++answered;
      // Held until every start has answered.
      ::WaitForSingleObject(done, INFINITE);
    });
  }
  ::SetEvent(go);
  while (answered < 8) ::Sleep(1);
  ::SetEvent(done);
  for (std::thread& t : starts) t.join();
  EXPECT_EQ(running, 1);
  ::CloseHandle(go);
  ::CloseHandle(done);
}

}  // namespace
}  // namespace rilo
