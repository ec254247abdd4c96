// The discovery pass under Wine against real stand-in editor processes, side by side with its
// floor: the bare EnumWindows + class filter + the same query round trips. Prints the ratio.
// Then how soon a new editor window gets its tab, with window events and with the one-second
// pass alone; how soon the tabs are there after the bar shows; and an idle bar beside 10
// editors, with and without window events: CPU time and strip rebuilds over 30 seconds each.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/RiloTabMainFormUnit.h"
#include "app/TabStripEdits.h"
#include "common/EditorContract.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32MainWindow.h"
#include "platform/win32/Win32Text.h"
#include "support/Win32Bar.h"

namespace {

using namespace rilo;
using namespace rilo::bench;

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

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// When the message being handled began: what done() sees after it came from that message.
double g_dispatchStart = 0;

// Runs the bar's messages until done() holds after one of them, or timeoutMs has passed.
template <typename Done>
bool Pump(DWORD timeoutMs, Done done) {
  const DWORD start = ::GetTickCount();
  MSG msg;
  while (!done()) {
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= timeoutMs) return false;
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      g_dispatchStart = Now();
      ::DispatchMessageW(&msg);
    } else {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(timeoutMs - spent, 100),
                                  QS_ALLINPUT);
    }
  }
  return true;
}

// From each new editor window's creation to its tab: the editor opens `windows` documents one
// every `everyMs`, each named after the performance counter at its creation; the tab's path
// tells when the window was made, and the bar's messages run here, so the moment the pass that
// adds the tab returns is seen at once. inPass: the part of each spent in the message (the pass)
// that added the tab.
std::vector<double> CreationToTab(bool windowEvents, int windows, int everyMs,
                                  std::vector<double>& inPass) {
  PROCESS_INFORMATION editors = StartEditors(
      1, 0, L"--open-every=" + std::to_wstring(everyMs) + L":" + std::to_wstring(windows));
  Bar bar("C:\\rilo\\RiloTab.exe", windowEvents);
  bar.window.Show();
  LARGE_INTEGER freq;
  ::QueryPerformanceFrequency(&freq);
  const std::string prefix = "C:\\opened\\";
  std::vector<double> latencies;
  std::vector<std::string> seen;
  Pump(static_cast<DWORD>(windows * everyMs + 5000), [&] {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    for (const auto& e : bar.form.TabWindows()) {
      if (e.Path.compare(0, prefix.size(), prefix) != 0) continue;
      if (std::find(seen.begin(), seen.end(), e.Path) != seen.end()) continue;
      seen.push_back(e.Path);
      const long long made = std::atoll(e.Path.c_str() + prefix.size());
      latencies.push_back(1000.0 * static_cast<double>(now.QuadPart - made) /
                          static_cast<double>(freq.QuadPart));
      inPass.push_back(1000.0 * (Now() - g_dispatchStart));
    }
    return static_cast<int>(seen.size()) >= windows;
  });
  if (static_cast<int>(latencies.size()) < windows) {
    std::fprintf(stderr, "only %d of %d windows got a tab\n", static_cast<int>(latencies.size()),
                 windows);
  }
  bar.form.FormDestroy();
  bar.window.Destroy();
  Stop(editors);
  for (int i = 0; i < 200 && CountEditors() > 0; ++i) ::Sleep(25);
  return latencies;
}

// One more tab on a shown strip of n - 1 (and the strip back again), on the real control: the
// strip filled again from scratch against the strip updated by its differences, interleaved.
void StripChange(int n) {
  Bar bar;
  bar.window.Timer().SetEnabled(false);
  bar.window.Show();
  ITabStrip& tabs = bar.window.TabControl();
  std::vector<TStripItem> fewer, more;
  for (int i = 0; i < n; ++i) {
    TStripItem item{"document" + std::to_string(i) + ".txt", WindowHandle(0x1000 + i)};
    more.push_back(item);
    if (i < n - 1) fewer.push_back(item);
  }
  auto rebuild = [&](const std::vector<TStripItem>& items) {
    tabs.BeginUpdate();
    tabs.Clear();
    for (const auto& item : items) tabs.Add(item.Caption, item.Object);
    tabs.SetTabIndex(0);
    tabs.EndUpdate();
  };
  auto settle = [] {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  };
  std::vector<double> full, edits;
  for (int i = 0; i < 40; ++i) {
    UpdateStrip(tabs, fewer, WindowHandle(0x1000));
    settle();
    double t = Now();
    rebuild(more);
    settle();
    full.push_back(Now() - t);
    UpdateStrip(tabs, fewer, WindowHandle(0x1000));
    settle();
    t = Now();
    UpdateStrip(tabs, more, WindowHandle(0x1000));
    settle();
    edits.push_back(Now() - t);
  }
  const double f = Median(full) * 1000, e = Median(edits) * 1000;
  std::printf("%8d %14.3f %14.3f %8.2f\n", n, f, e, f / e);
  bar.form.FormDestroy();
  bar.window.Destroy();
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

// A bar beside the running editors, left alone: its CPU time and strip rebuilds.
void Idle(bool windowEvents, int seconds) {
  Bar bar("C:\\rilo\\RiloTab.exe", windowEvents);
  bar.window.Show();
  // The first pass (at show) builds the strip; the idle count starts after the next one.
  Pump(1500, [] { return false; });
  const int rebuilds = bar.form.RebuildCount();
  const double cpu = CpuSeconds();
  Pump(static_cast<DWORD>(seconds) * 1000, [] { return false; });
  const double used = CpuSeconds() - cpu;
  std::printf("%-22s tabs %d, strip rebuilds while idle %d, bar CPU %.3f s (%.2f%% of one core)\n",
              windowEvents ? "window events + pass" : "one-second pass only",
              bar.window.TabControl().Count(), bar.form.RebuildCount() - rebuilds, used,
              100.0 * used / seconds);
  bar.form.FormDestroy();
  bar.window.Destroy();
}

}  // namespace

int main(int argc, char** argv) {
  const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 30;
  // A second argument runs one part only: pass, strip, newtab, start or idle.
  const std::string only = argc > 2 ? argv[2] : "";
  auto runs = [&](const char* part) { return only.empty() || only == part; };
  WNDCLASSW wc{};
  wc.lpfnWndProc = FloorProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"RiloBenchFloor";
  ::RegisterClassW(&wc);
  HWND floor = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);

  if (runs("pass")) {
    std::printf("discovery pass against its floor (median of 40 runs each, interleaved)\n");
    std::printf("%8s %12s %12s %8s\n", "editors", "pass ms", "floor ms", "ratio");
  }
  for (int n : {1, 10, 50}) {
    if (!runs("pass")) break;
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

  if (runs("strip")) {
    std::printf(
        "\none tab more on a shown strip, repainted (median of 40 runs each, interleaved)\n");
    std::printf("%8s %14s %14s %8s\n", "tabs", "refilled ms", "by edits ms", "ratio");
    for (int n : {10, 50}) StripChange(n);
  }

  if (runs("newtab")) {
    constexpr int kWindows = 50, kEveryMs = 137;  // phases spread over the one-second pass
    std::printf("\nnew editor window (another process) to its tab, %d windows, one every %d ms\n",
                kWindows, kEveryMs);
    std::printf("%-22s %10s %10s %10s %14s\n", "", "median ms", "p95 ms", "max ms",
                "in pass: median");
    for (const bool events : {true, false}) {
      std::vector<double> inPass;
      const std::vector<double> l = CreationToTab(events, kWindows, kEveryMs, inPass);
      if (l.empty()) continue;
      std::printf("%-22s %10.1f %10.1f %10.1f %14.1f\n",
                  events ? "window events + pass" : "one-second pass only", Percentile(l, 0.5),
                  Percentile(l, 0.95), Percentile(l, 1.0), Percentile(inPass, 0.5));
    }
  }

  if (runs("start")) {
    std::printf("\nbar shown beside 10 editors to their 10 tabs (10 starts)\n");
    PROCESS_INFORMATION editors = StartEditors(10, 0);
    std::vector<double> starts;
    for (int i = 0; i < 10; ++i) {
      Bar bar;
      const double t = Now();
      bar.window.Show();
      if (Pump(5000, [&] { return bar.window.TabControl().Count() == 10; })) {
        starts.push_back((Now() - t) * 1000);
      }
      bar.form.FormDestroy();
      bar.window.Destroy();
    }
    if (!starts.empty()) {
      std::printf("median %.1f ms, max %.1f ms (%d of 10 starts had their tabs within 5 s)\n",
                  Percentile(starts, 0.5), Percentile(starts, 1.0),
                  static_cast<int>(starts.size()));
    }
    Stop(editors);
    for (int i = 0; i < 200 && CountEditors() > 0; ++i) ::Sleep(25);
  }

  if (runs("idle")) {
    std::printf("\nidle bar beside 10 editors for %d s each\n", idleSeconds);
    PROCESS_INFORMATION editors = StartEditors(10, 0);
    for (const bool events : {true, false}) Idle(events, idleSeconds);
    Stop(editors);
  }
  return 0;
}
