// The window-event port over SetWinEventHook, against another process's editor window (the
// stand-in RiloQuend.exe). Under Wine only the creation of another process's window arrives.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EditorContract.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32WindowEvents.h"
#include "support/Win32Bar.h"

namespace rilo {
namespace {

struct Recorder : IWindowEventSink {
  void WindowEvent(const TWindowEvent& e) override { events.push_back(e); }
  std::vector<TWindowEvent> events;
};

std::wstring BesideUs(const wchar_t* name) {
  wchar_t exe[MAX_PATH];
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring dir(exe);
  dir.resize(dir.find_last_of(L"\\/") + 1);
  return dir + name;
}

// A stand-in editor process, ended by its handle when the test is over.
struct EditorProcess {
  explicit EditorProcess(const std::wstring& args) {
    std::wstring cmd = L"\"" + BesideUs(L"RiloQuend.exe") + L"\" " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    started = ::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi) != 0;
  }
  ~EditorProcess() {
    if (!started) return;
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 5000);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
  }
  bool started = false;
  PROCESS_INFORMATION pi{};
};

// Pumps this thread's messages (the hook's callbacks come through them) until done() holds.
template <typename Done>
bool PumpUntil(DWORD timeoutMs, Done done) {
  const DWORD start = ::GetTickCount();
  MSG msg;
  while (!done()) {
    if (::GetTickCount() - start >= timeoutMs) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  }
  return true;
}

TEST(Win32WindowEvents, AnotherProcesssEditorWindowIsReportedWhenCreated) {
  // A window of our own made while listening: never reported.
  Win32WindowEvents events;
  Recorder sink;
  ASSERT_TRUE(events.Start(sink));
  HWND own = ::CreateWindowExW(0, L"STATIC", L"own", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(own, nullptr);

  EditorProcess editor(L"C:\\events\\created.txt");
  ASSERT_TRUE(editor.started);
  // The event comes as the window is created, before the editor gives it its title.
  HWND window = nullptr;
  const auto created = [&] {
    window = ::FindWindowW(kEditorWindowClassW, L"created.txt");
    for (const auto& e : sink.events) {
      if (window && e.Kind == TWindowEventKind::Created && e.Window == FromHwnd(window)) {
        return e.ClassName == kEditorWindowClass;
      }
    }
    return false;
  };
  ASSERT_TRUE(PumpUntil(10000, created))
      << "no creation event with its class for the editor's window within 10 s";

  // Events come in order, so the own window's would have come before the editor's.
  for (const auto& got : sink.events) EXPECT_NE(got.Window, FromHwnd(own));
  // Top-level windows only, and each with its class read.
  for (const auto& got : sink.events) {
    if (!::IsWindow(ToHwnd(got.Window))) continue;
    EXPECT_EQ(::GetAncestor(ToHwnd(got.Window), GA_PARENT), ::GetDesktopWindow());
  }

  // Stopped: nothing more arrives.
  events.Stop();
  const std::size_t seen = sink.events.size();
  EditorProcess later(L"C:\\events\\later.txt");
  ASSERT_TRUE(
      PumpUntil(10000, [] { return ::FindWindowW(kEditorWindowClassW, L"later.txt") != nullptr; }));
  PumpUntil(100, [] { return false; });
  EXPECT_EQ(sink.events.size(), seen);
  ::DestroyWindow(own);
}

TEST(Win32WindowEvents, ABarShownBesideAnEditorHasItsTabWithoutWaitingForTheTimer) {
  EditorProcess editor(L"C:\\events\\first.txt");
  ASSERT_TRUE(editor.started);
  ASSERT_TRUE(
      PumpUntil(10000, [] { return ::FindWindowW(kEditorWindowClassW, L"first.txt") != nullptr; }));
  test::Win32Bar bar;
  bar.window.Timer().SetEnabled(false);  // only the first pass and events remain
  bar.window.Show();
  EXPECT_TRUE(PumpUntil(10000, [&] { return bar.window.TabControl().Count() == 1; }));

  // A window opened later comes through its creation event.
  EditorProcess second(L"C:\\events\\second.txt");
  ASSERT_TRUE(PumpUntil(10000, [&] {
    const auto& tabs = bar.form.TabWindows();
    return !tabs.empty() && tabs.back().Path == "C:\\events\\second.txt";
  })) << "the new window got no tab with the timer off";
  bar.form.FormDestroy();
  bar.window.Destroy();
}

}  // namespace
}  // namespace rilo
