// The window-event port over SetWinEventHook, against another process's editor window (the
// stand-in RiloQuend.exe). Under Wine only the creation of another process's window arrives.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/sample-editor/EditorControl.h"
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

// The editor's thread answers a message: it has shown and painted its windows and pumps. The
// stand-in names a window before it shows it, and on a cold Wine session that first showing
// can outlast a query's bound; a bar with its timer off would never ask again.
bool Answers(HWND window, DWORD timeoutMs) {
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

// Asks a running editor for one more document window (its control channel); its handle.
HWND OpenThrough(HWND editorWindow, const std::wstring& path) {
  COPYDATASTRUCT cds{};
  cds.dwData = rilotools::kCtlOpen;
  cds.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
  cds.lpData = const_cast<wchar_t*>(path.c_str());
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(editorWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds),
                             SMTO_NORMAL, 10000, &result)) {
    return nullptr;
  }
  return reinterpret_cast<HWND>(result);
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
  HWND first = nullptr;
  ASSERT_TRUE(PumpUntil(10000, [&] {
    first = ::FindWindowW(kEditorWindowClassW, L"first.txt");
    return first != nullptr;
  }));
  ASSERT_TRUE(Answers(first, 10000)) << "the editor did not answer within 10 s";
  test::Win32Bar bar;
  bar.window.Timer().SetEnabled(false);  // only the first pass and events remain
  bar.window.Show();
  EXPECT_TRUE(PumpUntil(10000, [&] { return bar.window.TabControl().Count() == 1; }));

  // A window opened later comes through its creation event. The running editor opens it, so
  // the time a new process takes to show its first window stays out of the bar's one query.
  ASSERT_NE(OpenThrough(first, L"C:\\events\\second.txt"), nullptr);
  ASSERT_TRUE(PumpUntil(10000, [&] {
    const auto& tabs = bar.form.TabWindows();
    return !tabs.empty() && tabs.back().Path == "C:\\events\\second.txt";
  })) << "the new window got no tab with the timer off";
  bar.form.FormDestroy();
  bar.window.Destroy();
}

}  // namespace
}  // namespace rilo
