// Tab hints under Wine, ratios side by side in one run (nothing passes or fails on time).
// First the GUI thread's longest stall while the pointer sweeps across the strip beside N
// windows of 1200 x 800 of this process (where PrintWindow draws, as on Windows): the bar as
// it is, the same bar with the balloon off, and the bar capturing every window at each tab
// crossing (what the hints did before they captured one window). Then the hover latency: from
// the pointer coming to rest on a tab (real input) to the balloon on the screen, beside N
// stand-in editor processes' windows. Last the capture's resident memory after a 4000 x 100
// and a 100 x 4000 frame and a small window.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/TabHints.h"
#include "common/EditorContract.h"
#include "support/Win32Bar.h"

namespace {

using namespace rilo;
using namespace rilo::bench;
using Bar = rilo::test::Win32Bar;

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

// ---- Editor windows of this process ----

void PaintDocument(HWND w, HDC dc) {
  RECT rc;
  ::GetClientRect(w, &rc);
  ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  RECT band{0, 0, rc.right, 40};
  HBRUSH b = ::CreateSolidBrush(RGB(0x30, 0x60, 0xC0));
  ::FillRect(dc, &band, b);
  ::DeleteObject(b);
  for (int y = 60; y < rc.bottom; y += 24) {
    ::TextOutW(dc, 16, y, L"The quick brown fox jumps over the lazy dog.", 44);
  }
}

LRESULT CALLBACK DocumentProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_EDITOR_QUERY: {
      const std::wstring path =
          L"C:\\bench\\doc" + std::to_wstring(::GetWindowLongPtrW(w, 0)) + L".txt";
      COPYDATASTRUCT cds{CD_DOCUMENT_REPORT, static_cast<DWORD>((path.size() + 1) * 2),
                         const_cast<wchar_t*>(path.c_str())};
      ::SendMessageW(reinterpret_cast<HWND>(wp), WM_COPYDATA, reinterpret_cast<WPARAM>(w),
                     reinterpret_cast<LPARAM>(&cds));
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(w, &ps);
      PaintDocument(w, dc);
      ::EndPaint(w, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintDocument(w, reinterpret_cast<HDC>(wp));
      return 0;
    default:
      return ::DefWindowProcW(w, msg, wp, lp);
  }
}

std::vector<HWND> OwnEditors(int n) {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DocumentProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kEditorWindowClassW;
    return ::RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  std::vector<HWND> out;
  for (int i = 0; i < n; ++i) {
    HWND w = ::CreateWindowExW(0, kEditorWindowClassW, L"doc", WS_OVERLAPPEDWINDOW, 10 + i, 10 + i,
                               1200, 800, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(w, 0, i);
    ::ShowWindow(w, SW_SHOWNOACTIVATE);
    out.push_back(w);
  }
  Pump();
  return out;
}

// ---- The GUI thread while the pointer sweeps the strip ----

void MoveTo(POINT p) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>(p.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = static_cast<LONG>(p.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &in, sizeof in);
}

// Runs the bar's messages for `seconds`; the longest single message, in seconds.
double PumpFor(double seconds) {
  double longest = 0;
  const double end = Now() + seconds;
  MSG msg;
  while (Now() < end) {
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      const double t = Now();
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
      longest = std::max(longest, Now() - t);
    } else {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
  }
  return longest;
}

// The screen points of every tab's middle, left to right.
std::vector<POINT> TabPoints(Win32TabStrip& strip) {
  std::vector<POINT> out;
  for (int i = 0; i < strip.Count(); ++i) {
    RECT item;
    TabCtrl_GetItemRect(strip.Hwnd(), i, &item);
    POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ::ClientToScreen(strip.Hwnd(), &p);
    out.push_back(p);
  }
  return out;
}

enum class Hints { On, Off, EveryWindow };

// The longest stall of a sweep there and back over every tab, a tab every 20 ms, with a rest
// of 1.2 s (a balloon and its reshows) half-way.
double SweepStall(Bar& bar, const std::vector<POINT>& tabs) {
  double longest = 0;
  MoveTo({tabs.front().x, tabs.front().y + 300});
  PumpFor(0.3);
  std::vector<POINT> path(tabs);
  path.insert(path.end(), tabs.rbegin(), tabs.rend());
  for (std::size_t i = 0; i < path.size(); ++i) {
    MoveTo(path[i]);
    longest = std::max(longest, PumpFor(i == path.size() / 2 ? 1.2 : 0.02));
  }
  MoveTo({tabs.front().x, tabs.front().y + 300});
  longest = std::max(longest, PumpFor(0.2));
  (void)bar;
  return longest;
}

void SweepStalls() {
  std::printf(
      "GUI thread's longest stall during a sweep over the strip (ms; median of 5 sweeps)\n");
  std::printf("beside N windows of 1200 x 800 of this process, a tab every 20 ms, one rest\n");
  std::printf("%8s %10s %12s %8s %14s\n", "windows", "hints ms", "balloon off", "ratio",
              "every window");
  for (int n : {10, 50}) {
    std::vector<HWND> windows = OwnEditors(n);
    double figures[3] = {};
    for (Hints mode : {Hints::Off, Hints::On, Hints::EveryWindow}) {
      Bar bar("C:\\rilo\\RiloTab.exe", false);
      bar.window.SetBounds(0, 0, 900, 96);
      bar.window.Show();
      bar.form.TimerTimer();
      bar.window.Timer().SetEnabled(false);
      Pump();
      auto& strip = static_cast<Win32TabStrip&>(bar.window.TabControl());
      if (strip.Count() != n) std::fprintf(stderr, "expected %d tabs, got %d\n", n, strip.Count());
      if (mode != Hints::On) {
        // The same pointer machinery with other events behind it.
        Win32TabHints::Events events;
        if (mode == Hints::EveryWindow) {
          events.onHint = [&bar] {
            bar.form.ApplicationEvents1Hint();
            std::vector<TTabPicture> tabs;
            ITabStrip& s = bar.window.TabControl();
            for (int k = 0; k < s.Count(); ++k) tabs.push_back({s.Object(k), s.Caption(k)});
            for (int k = 0; k < static_cast<int>(tabs.size()); ++k) {
              CaptureTabPicture(bar.desktop, bar.thumbnails, k, tabs[k]);
            }
          };
        }
        bar.window.Hints().Attach(bar.window, strip, bar.thumbnails, std::move(events));
      }
      const std::vector<POINT> points = TabPoints(strip);
      std::vector<double> stalls;
      for (int i = 0; i < 5; ++i) stalls.push_back(SweepStall(bar, points));
      figures[static_cast<int>(mode)] = Median(stalls) * 1000;
      bar.window.Destroy();
      Pump();
    }
    std::printf("%8d %10.2f %12.2f %8.2f %14.2f\n", n, figures[0], figures[1],
                figures[0] / figures[1], figures[2]);
    for (HWND w : windows) ::DestroyWindow(w);
    Pump();
  }
}

// ---- Hover latency beside another process's editors ----

// Runs the bar's messages until cond holds or 5 s have passed; the seconds it took.
template <typename Cond>
double PumpUntil(Cond cond) {
  const double start = Now();
  MSG msg;
  while (!cond() && Now() - start < 5) {
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    } else {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
  }
  return Now() - start;
}

void HoverLatency() {
  std::printf("\nhover latency beside stand-in editors (another process), median of 7\n");
  std::printf("rest before a balloon: %u ms; the hovered window's capture follows it\n",
              Win32TabHints::kPauseMs);
  std::printf("%8s %14s %16s %16s\n", "editors", "balloon ms", "beyond rest ms", "one capture ms");
  for (int n : {10, 50}) {
    PROCESS_INFORMATION editors = StartEditors(n, 0, L"--pos=300,200,560,360");
    Bar bar;
    bar.window.SetBounds(0, 0, 497, 96);
    bar.window.Show();
    bar.form.TimerTimer();
    Pump();
    auto& strip = static_cast<Win32TabStrip&>(bar.window.TabControl());
    if (strip.Count() != n) std::fprintf(stderr, "expected %d tabs, got %d\n", n, strip.Count());
    Win32HintBalloon& balloon = bar.window.Hints().Balloon();
    std::vector<double> latency, capture;
    for (int i = 0; i < 7; ++i) {
      // Off the bar first, so the next rest is a new one.
      MoveTo({900, 700});
      PumpUntil([&] { return !balloon.Shown(); });
      RECT item;
      TabCtrl_GetItemRect(strip.Hwnd(), 1 + i % 2, &item);
      POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
      ::ClientToScreen(strip.Hwnd(), &p);
      MoveTo(p);
      latency.push_back(PumpUntil([&] { return balloon.Shown(); }));
      const double t = Now();
      bar.form.CaptureHintedThumbnail();
      capture.push_back(Now() - t);
    }
    const double l = Median(latency) * 1000, c = Median(capture) * 1000;
    std::printf("%8d %14.1f %16.1f %16.2f\n", n, l, l - Win32TabHints::kPauseMs, c);
    bar.window.Destroy();
    Stop(editors);
    for (int i = 0; i < 200 && CountEditors() > 0; ++i) ::Sleep(25);
  }
}

// ---- Resident capture memory ----

void ResidentMemory() {
  std::printf("\nresident capture memory (MB), one window captured through frames of\n");
  std::printf("%-22s %10s %10s\n", "frame", "surface", "held");
  std::vector<HWND> windows = OwnEditors(1);
  ::SetWindowPos(windows[0], nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  {
    Win32Thumbnails list;
    list.Assign({{FromHwnd(windows[0]), "doc"}});
    struct Step {
      const char* what;
      TRect frame;
    };
    const Step steps[] = {{"4000 x 100", {0, 0, 4000, 100}},
                          {"100 x 4000", {0, 0, 100, 4000}},
                          {"the window, 300 x 200", {0, 0, 300, 200}}};
    constexpr double kMb = 1024.0 * 1024.0;
    for (const Step& step : steps) {
      list.Capture(0, step.frame);
      const TPoint size = list.SurfaceSize();
      std::printf("%-22s %10.2f %10.2f\n", step.what, size.X * size.Y * 4 / kMb,
                  list.ResidentBytes() / kMb);
    }
    std::printf("largest surface held: %.2f MB (one frame; a surface of both would be %.2f)\n",
                list.PeakSurfaceBytes() / kMb, 4000.0 * 4000 * 4 / kMb);
  }
  for (HWND w : windows) ::DestroyWindow(w);
  Pump();
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  SweepStalls();
  HoverLatency();
  ResidentMemory();
  return 0;
}
