// The thumbnail capture on real windows: the program's own (PrintWindow draws them), another
// process's (under Wine PrintWindow draws nothing there: screen pixels or a placeholder), and
// the capture's GDI objects given back on every path.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TabHints.h"
#include "common/EditorContract.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Thumbnails.h"

namespace rilo::test {
namespace {

constexpr COLORREF kRed = RGB(0xE0, 0x20, 0x20), kGreen = RGB(0x20, 0xC0, 0x40),
                   kBlue = RGB(0x20, 0x40, 0xE0), kYellow = RGB(0xF0, 0xE0, 0x20);

// A borderless window of this process painted in four quadrants (or not at all).
struct Painted {
  bool paints = true;
  COLORREF quadrants[4] = {kRed, kGreen, kBlue, kYellow};  // TL, TR, BL, BR
};

void PaintQuadrants(HWND w, HDC dc) {
  const auto* p = reinterpret_cast<const Painted*>(::GetWindowLongPtrW(w, GWLP_USERDATA));
  RECT rc;
  ::GetClientRect(w, &rc);
  const int mx = rc.right / 2, my = rc.bottom / 2;
  const RECT parts[4] = {
      {0, 0, mx, my}, {mx, 0, rc.right, my}, {0, my, mx, rc.bottom}, {mx, my, rc.right, rc.bottom}};
  for (int i = 0; i < 4; ++i) {
    HBRUSH b = ::CreateSolidBrush(p->quadrants[i]);
    ::FillRect(dc, &parts[i], b);
    ::DeleteObject(b);
  }
}

LRESULT CALLBACK TestProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    ::SetWindowLongPtrW(
        w, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  }
  const auto* p = reinterpret_cast<const Painted*>(::GetWindowLongPtrW(w, GWLP_USERDATA));
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(w, &ps);
      if (p && p->paints) PaintQuadrants(w, dc);
      ::EndPaint(w, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (p && p->paints) PaintQuadrants(w, reinterpret_cast<HDC>(wp));
      return 0;
    default:
      return ::DefWindowProcW(w, msg, wp, lp);
  }
}

class TestWindow {
 public:
  TestWindow(const Painted& look, int x, int y, int w, int h, bool visible = true) : look_(look) {
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = TestProc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.lpszClassName = L"RiloThumbnailTest";
      return ::RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    hwnd_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"RiloThumbnailTest", L"", WS_POPUP, x, y, w, h,
                              nullptr, nullptr, ::GetModuleHandleW(nullptr), &look_);
    if (visible) {
      ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
      ::UpdateWindow(hwnd_);
    }
  }
  ~TestWindow() { ::DestroyWindow(hwnd_); }
  HWND Hwnd() const { return hwnd_; }
  WindowHandle Handle() const { return FromHwnd(hwnd_); }
  TRect Rect() const {
    RECT r;
    ::GetWindowRect(hwnd_, &r);
    return {r.left, r.top, r.right, r.bottom};
  }

 private:
  Painted look_;
  HWND hwnd_ = nullptr;
};

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

bool UnderWine() {
  return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(ThumbnailWin32, OwnWindowsOfAnyShapeAreSqueezedTo300x200) {
  TestWindow wide({}, 10, 10, 1200, 800);
  TestWindow tall({}, 40, 40, 500, 900);
  // Covering the first: PrintWindow draws the window itself, not what is on the screen.
  Painted grey;
  grey.quadrants[0] = grey.quadrants[1] = grey.quadrants[2] = grey.quadrants[3] = 0x808080;
  TestWindow cover(grey, 0, 0, 700, 500);
  Pump();
  Win32Thumbnails list;
  list.AddPlaceholder("stale");
  list.Clear();
  EXPECT_EQ(list.AddCapture(wide.Handle(), wide.Rect(), "wide"), TThumbnailSource::Printed);
  EXPECT_EQ(list.AddCapture(tall.Handle(), tall.Rect(), "tall"), TThumbnailSource::Printed);
  ASSERT_EQ(list.Count(), 2);
  int w = 0, h = 0;
  ASSERT_TRUE(::ImageList_GetIconSize(list.ImageListForTest(), &w, &h));
  EXPECT_EQ(w, kThumbnailWidth);
  EXPECT_EQ(h, kThumbnailHeight);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "1200 x 800" : "500 x 900");
    // Each quadrant fills a quarter of the picture, whatever the window's proportions.
    EXPECT_EQ(list.PixelAt(k, 75, 50), kRed);
    EXPECT_EQ(list.PixelAt(k, 225, 50), kGreen);
    EXPECT_EQ(list.PixelAt(k, 75, 150), kBlue);
    EXPECT_EQ(list.PixelAt(k, 225, 150), kYellow);
    // Near the edges too: nothing is cut or shifted.
    EXPECT_EQ(list.PixelAt(k, 1, 1), kRed);
    EXPECT_EQ(list.PixelAt(k, 298, 198), kYellow);
  }
}

TEST(ThumbnailWin32, AFrameSmallerThanTheWindowCutsItsRightAndBottom) {
  TestWindow w({}, 10, 10, 400, 400);
  Pump();
  Win32Thumbnails list;
  // Only the top-left quadrant lies inside this frame.
  const TRect frame{10, 10, 210, 210};
  list.AddCapture(w.Handle(), frame, "cut");
  EXPECT_EQ(list.PixelAt(0, 150, 100), kRed);
  EXPECT_EQ(list.PixelAt(0, 298, 198), kRed);
}

// One stand-in editor process with one document, painting its background in `fill`.
struct Editor {
  Editor(const std::wstring& fill, const std::wstring& pos) {
    wchar_t exe[MAX_PATH];
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir.resize(dir.find_last_of(L"\\/") + 1);
    std::wstring cmd =
        L"\"" + dir + L"RiloQuend.exe\" C:\\thumbs\\doc.txt --fill=" + fill + L" --pos=" + pos;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    started = ::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi) != FALSE;
    for (int i = 0; started && i < 400 && !window; ++i) {
      HWND w = nullptr;
      while ((w = ::FindWindowExW(nullptr, w, kEditorWindowClassW, nullptr)) != nullptr) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(w, &pid);
        if (pid == pi.dwProcessId && ::IsWindowVisible(w)) window = w;
      }
      if (!window) ::Sleep(25);
    }
    // Painted on the screen: the editor has answered a message after its first paint.
    DWORD_PTR r;
    if (window) ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r);
  }
  ~Editor() {
    if (!started) return;
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 5000);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
  }
  TRect Rect() const {
    RECT r;
    ::GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
  }
  bool started = false;
  PROCESS_INFORMATION pi{};
  HWND window = nullptr;
};

TEST(ThumbnailWin32, AnotherProcessWindowGetsItsOwnPixelsOrAPlaceholderWhenCovered) {
  Editor editor(L"3060C0", L"700,120,420,300");
  ASSERT_TRUE(editor.window) << "RiloQuend.exe did not open its window";
  const COLORREF fill = RGB(0x30, 0x60, 0xC0);
  Win32Thumbnails list;
  const TThumbnailSource uncovered =
      list.AddCapture(FromHwnd(editor.window), editor.Rect(), "doc.txt");
  EXPECT_EQ(uncovered, UnderWine() ? TThumbnailSource::Screen : TThumbnailSource::Printed);
  // The middle of the picture is the middle of the document: its background.
  EXPECT_EQ(list.PixelAt(0, 150, 110), fill);

  // Another program's window over it: under Wine nothing of its own is left to take.
  Editor cover(L"C03060", L"800,200,420,300");
  ASSERT_TRUE(cover.window);
  const TThumbnailSource covered =
      list.AddCapture(FromHwnd(editor.window), editor.Rect(), "doc.txt");
  if (UnderWine()) {
    EXPECT_EQ(covered, TThumbnailSource::Placeholder);
    EXPECT_EQ(list.PixelAt(1, 2, 2), RGB(0xE4, 0xE4, 0xE4)) << "the neutral placeholder";
  } else {
    EXPECT_EQ(covered, TThumbnailSource::Printed);
    EXPECT_EQ(list.PixelAt(1, 150, 110), fill);
  }
  EXPECT_EQ(list.Count(), 2);
}

TEST(ThumbnailWin32, EveryCapturePathGivesBackWhatItTook) {
  // Drawn by itself; drawing nothing but uncovered (screen pixels); hidden and drawing nothing
  // (placeholder); gone (placeholder without a window).
  TestWindow painter({}, 10, 10, 120, 80);
  Painted nothing;
  nothing.paints = false;
  TestWindow blank(nothing, 200, 10, 120, 80);
  TestWindow hidden(nothing, 400, 10, 120, 80, false);
  Pump();
  const TGdiCounts before = Win32Thumbnails::Counts();
  const DWORD gdiBefore = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  {
    Win32Thumbnails list;
    const auto pass = [&] {
      list.Clear();
      const TThumbnailSource a = list.AddCapture(painter.Handle(), painter.Rect(), "a");
      const TThumbnailSource b = list.AddCapture(blank.Handle(), blank.Rect(), "b");
      const TThumbnailSource c = list.AddCapture(hidden.Handle(), hidden.Rect(), "c");
      list.AddCapture(WindowHandle(0x7FFFFFF0), {0, 0, 100, 100}, "gone");
      list.AddPlaceholder("");
      return std::vector<TThumbnailSource>{a, b, c};
    };
    EXPECT_EQ(pass(),
              (std::vector<TThumbnailSource>{TThumbnailSource::Printed, TThumbnailSource::Screen,
                                             TThumbnailSource::Placeholder}));
    // The first pass keeps the capture and the picture it works in; nothing else stays.
    const TGdiCounts first = Win32Thumbnails::Counts();
    EXPECT_LE(first.taken - first.released, 2);
    pass();
    const TGdiCounts second = Win32Thumbnails::Counts();
    const long perPass = second.taken - first.taken;
    EXPECT_GT(perPass, 0);
    for (int i = 2; i < 1000; ++i) pass();
    const TGdiCounts last = Win32Thumbnails::Counts();
    EXPECT_EQ(last.taken - last.released, first.taken - first.released);
    EXPECT_EQ(last.taken - first.taken, 999 * perPass) << "every pass took the same";
    EXPECT_EQ(list.Count(), 5);
  }
  const TGdiCounts end = Win32Thumbnails::Counts();
  EXPECT_EQ(end.taken - before.taken, end.released - before.released) << "all given back";
  // Windows counts for itself as well (Wine reports 0 for both).
  EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
}

}  // namespace
}  // namespace rilo::test
