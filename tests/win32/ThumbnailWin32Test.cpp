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
  bool leftHalfOnly = false;                               // the right half is left as it was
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
    if (p->leftHalfOnly && i % 2 == 1) continue;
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
  Painted& Look() { return look_; }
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
  list.Assign({{WindowHandle(), "stale"}});
  list.Assign({{wide.Handle(), "wide"}, {tall.Handle(), "tall"}});
  EXPECT_EQ(list.Capture(0, wide.Rect()), TThumbnailSource::Printed);
  EXPECT_EQ(list.Capture(1, tall.Rect()), TThumbnailSource::Printed);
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
  list.Assign({{w.Handle(), "cut"}});
  list.Capture(0, frame);
  EXPECT_EQ(list.PixelAt(0, 150, 100), kRed);
  EXPECT_EQ(list.PixelAt(0, 298, 198), kRed);
}

Painted AllIn(COLORREF c) {
  Painted p;
  for (COLORREF& q : p.quadrants) q = c;
  return p;
}

TEST(ThumbnailWin32, APartlyPaintingWindowAfterAnotherShowsNoForeignPixel) {
  struct Case {
    const char* what;
    int width, height;  // of the red window captured first
  };
  const Case cases[] = {{"after a larger window", 900, 700}, {"after one of its size", 300, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindow red(AllIn(kRed), 10, 10, c.width, c.height);
    Painted half = AllIn(kGreen);
    half.leftHalfOnly = true;
    TestWindow green(half, 100, 100, 300, 200);
    Pump();
    Win32Thumbnails list;
    list.Assign({{red.Handle(), "red"}, {green.Handle(), "green"}});
    ASSERT_EQ(list.Capture(0, red.Rect()), TThumbnailSource::Printed);
    ASSERT_EQ(list.Capture(1, green.Rect()), TThumbnailSource::Printed);
    EXPECT_EQ(list.PixelAt(1, 75, 100), kGreen);
    int foreign = 0;
    for (int y = 0; y < kThumbnailHeight; y += 8) {
      for (int x = 0; x < kThumbnailWidth; x += 8) foreign += list.PixelAt(1, x, y) == kRed;
    }
    EXPECT_EQ(foreign, 0) << "red pixels in the green window's picture";
    // What the window leaves alone is black, as on Windows.
    EXPECT_EQ(list.PixelAt(1, 225, 100), RGB(0, 0, 0));
  }
}

TEST(ThumbnailWin32, TheCaptureSurfaceIsGivenBackOnceACaptureNeedsLess) {
  TestWindow w({}, 10, 10, 120, 80);
  Pump();
  Win32Thumbnails list;
  list.Assign({{w.Handle(), "w"}});
  struct Case {
    TRect frame;
    TPoint surface;
  };
  // Frames wider and taller than the window (it draws its corner of them), and smaller.
  const Case cases[] = {{{0, 0, 4000, 100}, {4000, 100}},
                        {{0, 0, 100, 4000}, {100, 4000}},
                        {w.Rect(), {120, 80}},
                        {{0, 0, 4000, 100}, {4000, 100}},
                        {{0, 0, 60, 40}, {60, 40}}};
  for (const Case& c : cases) {
    EXPECT_EQ(list.Capture(0, c.frame), TThumbnailSource::Printed);
    EXPECT_EQ(list.SurfaceSize(), c.surface);
  }
  EXPECT_EQ(list.PeakSurfaceBytes(), 4000u * 100 * 4) << "never 4000 x 4000";
  EXPECT_LE(list.ResidentBytes(), 60u * 40 * 4 + 300 * 200 * 4 + 300 * 200 * 3);
  EXPECT_EQ(list.PixelAt(0, 75, 50), kRed) << "the window's top-left quadrant fills the frame";
}

TEST(ThumbnailWin32, AMinimisedWindowShowsItsLastPicture) {
  TestWindow seen({}, 10, 10, 400, 300);
  TestWindow never({}, 500, 10, 400, 300);
  Pump();
  Win32Thumbnails list;
  list.Assign({{seen.Handle(), "seen.txt"}, {never.Handle(), "never.txt"}});
  ASSERT_EQ(list.Capture(0, seen.Rect()), TThumbnailSource::Printed);
  const TRect shown = seen.Rect();

  seen.Look() = AllIn(0x808080);
  ::ShowWindow(seen.Hwnd(), SW_SHOWMINNOACTIVE);
  ::ShowWindow(never.Hwnd(), SW_SHOWMINNOACTIVE);
  Pump();
  ASSERT_TRUE(::IsIconic(seen.Hwnd()));
  EXPECT_EQ(list.Capture(0, shown), TThumbnailSource::Kept);
  EXPECT_EQ(list.PixelAt(0, 75, 50), kRed) << "the picture taken while it was shown";
  EXPECT_EQ(list.Capture(1, never.Rect()), TThumbnailSource::Placeholder);
  EXPECT_EQ(list.PixelAt(1, 2, 2), RGB(0xE4, 0xE4, 0xE4));

  // Shown again: taken afresh.
  ::ShowWindow(seen.Hwnd(), SW_SHOWNOACTIVATE);
  Pump();
  ASSERT_FALSE(::IsIconic(seen.Hwnd()));
  EXPECT_EQ(list.Capture(0, seen.Rect()), TThumbnailSource::Printed);
  EXPECT_EQ(list.PixelAt(0, 75, 50), RGB(0x80, 0x80, 0x80));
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
  list.Assign({{FromHwnd(editor.window), "doc.txt"}});
  const TThumbnailSource uncovered = list.Capture(0, editor.Rect());
  EXPECT_EQ(uncovered, UnderWine() ? TThumbnailSource::Screen : TThumbnailSource::Printed);
  // The middle of the picture is the middle of the document: its background.
  EXPECT_EQ(list.PixelAt(0, 150, 110), fill);

  // Another program's window over it: under Wine nothing of its own is left to take.
  Editor cover(L"C03060", L"800,200,420,300");
  ASSERT_TRUE(cover.window);
  // A list that never had its picture gets the placeholder; this one keeps the last.
  Win32Thumbnails fresh;
  fresh.Assign({{FromHwnd(editor.window), "doc.txt"}});
  const TThumbnailSource covered = fresh.Capture(0, editor.Rect());
  if (UnderWine()) {
    EXPECT_EQ(covered, TThumbnailSource::Placeholder);
    EXPECT_EQ(fresh.PixelAt(0, 2, 2), RGB(0xE4, 0xE4, 0xE4)) << "the neutral placeholder";
    EXPECT_EQ(list.Capture(0, editor.Rect()), TThumbnailSource::Kept);
  } else {
    EXPECT_EQ(covered, TThumbnailSource::Printed);
    EXPECT_EQ(fresh.PixelAt(0, 150, 110), fill);
    EXPECT_EQ(list.Capture(0, editor.Rect()), TThumbnailSource::Printed);
  }
  EXPECT_EQ(list.PixelAt(0, 150, 110), fill);
  EXPECT_EQ(list.Count(), 1);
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
      list.Assign({{painter.Handle(), "a"},
                   {blank.Handle(), "b"},
                   {hidden.Handle(), "c"},
                   {WindowHandle(0x7FFFFFF0), "gone"},
                   {WindowHandle(), ""}});
      const TThumbnailSource a = list.Capture(0, painter.Rect());
      const TThumbnailSource b = list.Capture(1, blank.Rect());
      const TThumbnailSource c = list.Capture(2, hidden.Rect());
      list.Capture(3, {0, 0, 100, 100});
      list.Drop(3, "");
      for (int k = 0; k < 5; ++k) list.PixelAt(k, 10, 10);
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
