// The discovery pass under Wine against real stand-in editor processes, side by side with its
// floor: the bare EnumWindows + class filter + the same query round trips. Prints the ratio.
// Then an idle bar beside 10 editors: CPU time and strip rebuilds over 30 seconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/RiloTabMainFormUnit.h"
#include "common/EditorContract.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32MainWindow.h"
#include "platform/win32/Win32Text.h"
#include "support/Win32Bar.h"

namespace {

using namespace rilo;

double Now() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER c;
  ::QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(freq.QuadPart);
}

int CountEditors() {
  int n = 0;
  HWND w = nullptr;
  while ((w = ::FindWindowExW(nullptr, w, kEditorWindowClassW, nullptr)) != nullptr) ++n;
  return n;
}

// Starts one stand-in editor process with n documents and waits for its windows.
PROCESS_INFORMATION StartEditors(int n, int already) {
  wchar_t exe[MAX_PATH];
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring dir(exe);
  dir.resize(dir.find_last_of(L"\\/") + 1);
  std::wstring cmd = L"\"" + dir + L"RiloQuend.exe\"";
  for (int i = 0; i < n; ++i) cmd += L" C:\\bench\\doc" + std::to_wstring(i) + L".txt";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
    std::fprintf(stderr, "cannot start RiloQuend.exe (%lu)\n", ::GetLastError());
    std::exit(1);
  }
  for (int i = 0; i < 400 && CountEditors() < already + n; ++i) ::Sleep(25);
  return pi;
}

void Stop(PROCESS_INFORMATION& pi) {
  ::TerminateProcess(pi.hProcess, 0);
  ::WaitForSingleObject(pi.hProcess, 5000);
  ::CloseHandle(pi.hProcess);
  ::CloseHandle(pi.hThread);
}

// The floor: a window that takes the reports, and the bare loop.
std::vector<std::wstring> g_reports;
LRESULT CALLBACK FloorProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COPYDATA) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    if (cds->dwData == CD_DOCUMENT_REPORT) {
      g_reports.emplace_back(static_cast<const wchar_t*>(cds->lpData), cds->cbData / 2 - 1);
    }
    return 0;
  }
  return ::DefWindowProcW(h, msg, wp, lp);
}

struct FloorContext {
  HWND self;
};

BOOL CALLBACK FloorEnum(HWND w, LPARAM lp) {
  auto* ctx = reinterpret_cast<FloorContext*>(lp);
  if (w == ctx->self) return TRUE;
  wchar_t cls[260] = {};
  ::GetClassNameW(w, cls, 260);
  if (std::wstring(cls) != kEditorWindowClassW) return TRUE;
  DWORD_PTR result;
  ::SendMessageTimeoutW(w, WM_EDITOR_QUERY, reinterpret_cast<WPARAM>(ctx->self), 0,
                        SMTO_NORMAL | SMTO_ABORTIFHUNG, kQueryTimeoutMs, &result);
  return TRUE;
}

void FloorPass(HWND self) {
  g_reports.clear();
  FloorContext ctx{self};
  ::EnumWindows(FloorEnum, reinterpret_cast<LPARAM>(&ctx));
}

using Bar = rilo::test::Win32Bar;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double CpuSeconds() {
  FILETIME c, e, k, u;
  ::GetProcessTimes(::GetCurrentProcess(), &c, &e, &k, &u);
  auto sec = [](FILETIME f) {
    return static_cast<double>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) |
                               f.dwLowDateTime) /
           1e7;
  };
  return sec(k) + sec(u);
}

}  // namespace

int main(int argc, char** argv) {
  const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 30;
  WNDCLASSW wc{};
  wc.lpfnWndProc = FloorProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"RiloBenchFloor";
  ::RegisterClassW(&wc);
  HWND floor = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);

  std::printf("discovery pass against its floor (median of 40 runs each, interleaved)\n");
  std::printf("%8s %12s %12s %8s\n", "editors", "pass ms", "floor ms", "ratio");
  for (int n : {1, 10, 50}) {
    PROCESS_INFORMATION editors = StartEditors(n, 0);
    Bar bar;
    bar.window.Timer().SetEnabled(false);
    bar.form.TimerTimer();  // the first pass builds the strip
    if (bar.window.TabControl().Count() != n) {
      std::fprintf(stderr, "expected %d tabs, got %d\n", n, bar.window.TabControl().Count());
    }
    std::vector<double> pass, bare;
    for (int i = 0; i < 40; ++i) {
      double t = Now();
      bar.form.TimerTimer();
      pass.push_back(Now() - t);
      t = Now();
      FloorPass(floor);
      bare.push_back(Now() - t);
    }
    const double p = Median(pass) * 1000, f = Median(bare) * 1000;
    std::printf("%8d %12.3f %12.3f %8.2f\n", n, p, f, p / f);
    bar.window.Destroy();
    Stop(editors);
    for (int i = 0; i < 200 && CountEditors() > 0; ++i) ::Sleep(25);
  }

  std::printf("\nidle bar beside 10 editors for %d s\n", idleSeconds);
  PROCESS_INFORMATION editors = StartEditors(10, 0);
  Bar bar;
  bar.window.Show();
  // The first pass (one interval in) builds the strip; count from there.
  const DWORD start = ::GetTickCount();
  MSG msg;
  while (::GetTickCount() - start < 1500) {
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::DispatchMessageW(&msg);
    } else {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
  }
  const int rebuilds = bar.form.RebuildCount();
  const double cpu = CpuSeconds();
  const DWORD idleStart = ::GetTickCount();
  while (::GetTickCount() - idleStart < static_cast<DWORD>(idleSeconds) * 1000) {
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::DispatchMessageW(&msg);
    } else {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
  }
  const double used = CpuSeconds() - cpu;
  std::printf("tabs %d, strip rebuilds while idle %d, bar CPU %.3f s (%.2f%% of one core)\n",
              bar.window.TabControl().Count(), bar.form.RebuildCount() - rebuilds, used,
              100.0 * used / idleSeconds);
  bar.window.Destroy();
  Stop(editors);
  return 0;
}
