// Tab hints under Wine. First the capture pass (the thumbnail step) over N windows of
// 1200 x 800 of this process, where PrintWindow works, side by side with its floor: the bare
// PrintWindow + StretchBlt of the same windows into bitmaps made once. Then the hover latency:
// from the pointer coming to rest on a tab (real input) to the balloon on the screen, beside
// N stand-in editor processes' windows, with the capture pass over them timed alone.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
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

// The floor: PrintWindow + StretchBlt of each window, into bitmaps made once.
struct Floor {
  Floor() {
    HDC screen = ::GetDC(nullptr);
    capture = ::CreateCompatibleBitmap(screen, 1400, 1000);
    thumb = ::CreateCompatibleBitmap(screen, kThumbnailWidth, kThumbnailHeight);
    captureDc = ::CreateCompatibleDC(screen);
    thumbDc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    ::SelectObject(captureDc, capture);
    ::SelectObject(thumbDc, thumb);
    ::SetStretchBltMode(thumbDc, COLORONCOLOR);
  }
  ~Floor() {
    ::DeleteDC(captureDc);
    ::DeleteDC(thumbDc);
    ::DeleteObject(capture);
    ::DeleteObject(thumb);
  }
  void Pass(const std::vector<HWND>& windows) {
    for (HWND w : windows) {
      RECT r;
      ::GetWindowRect(w, &r);
      ::PrintWindow(w, captureDc, 0);
      ::StretchBlt(thumbDc, 0, 0, kThumbnailWidth, kThumbnailHeight, captureDc, 0, 0,
                   r.right - r.left, r.bottom - r.top, SRCCOPY);
    }
  }
  HBITMAP capture, thumb;
  HDC captureDc, thumbDc;
};

void CapturePass() {
  std::printf("capture pass against its floor, windows of 1200 x 800 of this process\n");
  std::printf("(median of 15 runs each, interleaved)\n");
  std::printf("%8s %12s %12s %8s\n", "windows", "pass ms", "floor ms", "ratio");
  for (int n : {1, 10, 50}) {
    std::vector<HWND> windows = OwnEditors(n);
    Bar bar;
    bar.window.Timer().SetEnabled(false);
    bar.form.TimerTimer();
    if (bar.window.TabControl().Count() != n) {
      std::fprintf(stderr, "expected %d tabs, got %d\n", n, bar.window.TabControl().Count());
    }
    Floor floor;
    std::vector<double> pass, bare;
    bar.form.CaptureThumbnails();  // warm
    floor.Pass(windows);
    for (int i = 0; i < 15; ++i) {
      double t = Now();
      bar.form.CaptureThumbnails();
      pass.push_back(Now() - t);
      t = Now();
      floor.Pass(windows);
      bare.push_back(Now() - t);
    }
    const double p = Median(pass) * 1000, f = Median(bare) * 1000;
    std::printf("%8d %12.2f %12.2f %8.2f\n", n, p, f, p / f);
    bar.window.Destroy();
    for (HWND w : windows) ::DestroyWindow(w);
    Pump();
  }
}

// ---- Hover latency beside another process's editors ----

void MoveTo(POINT p) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>(p.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = static_cast<LONG>(p.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &in, sizeof in);
}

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
  std::printf("rest before a balloon: %u ms; the capture runs inside it\n",
              Win32TabHints::kPauseMs);
  std::printf("%8s %14s %14s %16s\n", "editors", "balloon ms", "capture ms", "beyond rest ms");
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
      bar.form.CaptureThumbnails();
      capture.push_back(Now() - t);
    }
    const double l = Median(latency) * 1000, c = Median(capture) * 1000;
    std::printf("%8d %14.1f %14.1f %16.1f\n", n, l, c, l - Win32TabHints::kPauseMs);
    bar.window.Destroy();
    Stop(editors);
    for (int i = 0; i < 200 && CountEditors() > 0; ++i) ::Sleep(25);
  }
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  CapturePass();
  HoverLatency();
  return 0;
}
