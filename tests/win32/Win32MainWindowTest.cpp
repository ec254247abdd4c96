// The Win32 back end of the main window and the desktop port, against real windows: editor
// windows on threads of their own answer the query with WM_COPYDATA inside the send.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/RiloTabMainFormUnit.h"
#include "common/EditorContract.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32MainWindow.h"
#include "platform/win32/Win32Text.h"
#include "support/Win32Bar.h"
#include "support/Win32Input.h"

namespace rilo {
namespace {

// A document window of a stand-in editor, on its own thread with its own message loop.
class ThreadEditor {
 public:
  enum class Mode { Answer, Hang };
  ThreadEditor(std::wstring path, Mode mode = Mode::Answer) : path_(std::move(path)), mode_(mode) {
    thread_ = std::thread([this] { Run(); });
    const DWORD start = ::GetTickCount();
    while (!ready_ && ::GetTickCount() - start < 5000) ::Sleep(1);
    EXPECT_TRUE(ready_) << "the editor's thread did not open its window within 5 s";
  }
  ~ThreadEditor() {
    release_ = true;
    if (hwnd_) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  HWND Hwnd() const { return hwnd_; }
  void SetPath(std::wstring path) { path_ = std::move(path); }
  // From the next query on, the editor stops answering.
  void Hang() { mode_ = Mode::Hang; }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<ThreadEditor*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
    if (msg == WM_EDITOR_QUERY && self) {
      if (self->mode_ == Mode::Hang) {
        while (!self->release_) ::Sleep(5);
        return 0;
      }
      COPYDATASTRUCT cds{CD_DOCUMENT_REPORT,
                         static_cast<DWORD>((self->path_.size() + 1) * sizeof(wchar_t)),
                         const_cast<wchar_t*>(self->path_.c_str())};
      ::SendMessageW(reinterpret_cast<HWND>(wp), WM_COPYDATA, reinterpret_cast<WPARAM>(h),
                     reinterpret_cast<LPARAM>(&cds));
      return 0;
    }
    if (msg == WM_CLOSE) {
      ::DestroyWindow(h);
      return 0;
    }
    if (msg == WM_DESTROY) ::PostQuitMessage(0);
    return ::DefWindowProcW(h, msg, wp, lp);
  }
  void Run() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kEditorWindowClassW;
    ::RegisterClassW(&wc);
    owner_ = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               nullptr, nullptr);
    hwnd_ = ::CreateWindowExW(0, kEditorWindowClassW, path_.c_str(), WS_POPUP, 0, 0, 100, 100,
                              owner_, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ready_ = true;
    MSG m;
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) ::DispatchMessageW(&m);
    hwnd_ = nullptr;
    ::DestroyWindow(owner_);
  }

  std::wstring path_;
  std::atomic<Mode> mode_;
  std::thread thread_;
  HWND hwnd_ = nullptr, owner_ = nullptr;
  std::atomic<bool> ready_{false}, release_{false};
};

// A bar whose passes the test runs itself.
struct RealBar : test::Win32Bar {
  RealBar() {
    EXPECT_TRUE(created);
    window.Timer().SetEnabled(false);
  }
};

TEST(Win32MainWindow, LayoutFollowsTheTable) {
  RealBar bar;
  const TRect b = bar.window.Bounds();
  EXPECT_EQ(b.Width(), 497);
  EXPECT_EQ(b.Height(), 96);
  HWND tab = ::FindWindowExW(bar.window.Hwnd(), nullptr, WC_TABCONTROLW, nullptr);
  ASSERT_NE(tab, nullptr);
  RECT r;
  ::GetWindowRect(tab, &r);
  EXPECT_EQ(r.top - b.Top, 30) << "below the title strip and the spacer";
  EXPECT_EQ(r.bottom - r.top, 66);
  EXPECT_TRUE(bar.window.TabControl().MultiLine());
  // Shrinking is limited to the title strip and four buttons.
  bar.window.SetBounds(0, 0, 10, 10);
  EXPECT_EQ(bar.window.Bounds().Width(), 92);
  EXPECT_EQ(bar.window.Bounds().Height(), 30);
  // The close button's right edge stays 3 pixels from the window's right edge.
  bar.window.SetBounds(0, 0, 600, 96);
  auto className = [](HWND h) {
    wchar_t name[64] = {};
    ::GetClassNameW(h, name, 64);
    return std::wstring(name);
  };
  // The first child is the title strip; its last child the close button.
  HWND top = ::FindWindowExW(bar.window.Hwnd(), nullptr, nullptr, nullptr);
  ASSERT_EQ(className(top), L"RiloTabPanel");
  ::GetWindowRect(top, &r);
  EXPECT_EQ(r.bottom - r.top, 25);
  HWND last = nullptr;
  for (HWND c = ::GetWindow(top, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) last = c;
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(className(last), L"RiloTabSpeedButton");
  ::GetWindowRect(last, &r);
  EXPECT_EQ(600 - r.right, 3);
}

TEST(Win32MainWindow, BookmarkButtonFollowsTheFileAndMapsItsPoint) {
  RealBar bar;
  bar.window.SetBounds(40, 50, 497, 96);
  HWND top = ::FindWindowExW(bar.window.Hwnd(), nullptr, nullptr, nullptr);
  HWND button = nullptr;
  for (HWND c = ::GetWindow(top, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    ::GetWindowRect(c, &r);
    if (r.left == 40 + 31) button = c;
  }
  ASSERT_NE(button, nullptr);
  // The button's own point (31, 1) lands 31 right of and 1 below its corner.
  EXPECT_EQ(bar.window.ControlToScreen("BookMarksSpeedButton", {31, 1}), (TPoint{40 + 62, 50 + 2}));

  // No bookmark file beside the bar: once the queue is idle the button is disabled.
  bar.window.UpdateActions();
  EXPECT_FALSE(::IsWindowEnabled(button));
  bar.files.Put("C:\\rilo\\RiloQuend.rbm", "");
  bar.window.UpdateActions();
  EXPECT_TRUE(::IsWindowEnabled(button));
}

TEST(Win32MainWindow, ResizeBandAnswersTheSystemsHitTest) {
  RealBar bar;
  bar.window.SetBounds(100, 100, 497, 96);
  auto hit = [&](int x, int y) {
    return ::SendMessageW(bar.window.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(x, y));
  };
  EXPECT_EQ(hit(106, 106), HTTOPLEFT);
  EXPECT_EQ(hit(300, 150), HTCLIENT);
  EXPECT_EQ(hit(597 - 6, 150), HTRIGHT);
  EXPECT_EQ(hit(597 - 7, 150), HTCLIENT);
}

// The controls over the window's edges let the pointer through to the window exactly where the
// window answers with an edge, so the band is as wide over a control as on the bare frame.
TEST(Win32MainWindow, ControlsOverTheEdgesAgreeWithTheWindowsBand) {
  RealBar bar;
  bar.window.SetBounds(100, 100, 497, 96);
  bar.window.Show();
  const HWND top = bar.window.Control("TopPanel")->Hwnd();
  const HWND strip = bar.window.Control("TabControl")->Hwnd();
  auto hit = [](HWND w, POINT p) {
    return ::SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  };
  // The innermost control under a point, whatever the controls answer to the hit test.
  auto controlAt = [](HWND w, POINT screen) {
    for (;;) {
      POINT c = screen;
      ::ScreenToClient(w, &c);
      const HWND child = ::ChildWindowFromPointEx(w, c, CWP_SKIPINVISIBLE);
      if (!child || child == w) return w;
      w = child;
    }
  };
  // The band counts from the window rectangle's edges, whose right and bottom lie just
  // outside the window: 7 pixels wide on the left and top, 6 on the right and bottom.
  struct Edge {
    HWND control;
    POINT at;  // the window's outermost pixel
    POINT in;  // one pixel inwards
    int band;
  } edges[] = {
      {top, {100, 124}, {1, 0}, 7},    {top, {300, 100}, {0, 1}, 7},
      {top, {596, 124}, {-1, 0}, 6},   {strip, {100, 160}, {1, 0}, 7},
      {strip, {300, 195}, {0, -1}, 6}, {strip, {596, 160}, {-1, 0}, 6},
  };
  for (const Edge& e : edges) {
    for (int d = 0; d < 10; ++d) {
      const POINT p{e.at.x + d * e.in.x, e.at.y + d * e.in.y};
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
      ASSERT_EQ(controlAt(bar.window.Hwnd(), p), e.control);
      const bool windowEdge = hit(bar.window.Hwnd(), p) != HTCLIENT;
      EXPECT_EQ(windowEdge, d < e.band);
      EXPECT_EQ(hit(e.control, p) == HTTRANSPARENT, windowEdge);
    }
  }
}

TEST(Win32MainWindow, StayOnTopSwitchesTheZOrderBand) {
  RealBar bar;
  bar.window.Show();
  auto topMost = [&] {
    return (::GetWindowLongW(bar.window.Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  };
  EXPECT_FALSE(topMost());
  bar.form.Execute(*bar.form.FindAction("TopMostAction"));
  EXPECT_TRUE(topMost());
  bar.form.Execute(*bar.form.FindAction("TopMostAction"));
  EXPECT_FALSE(topMost());
}

// A box shown on this thread is noticed and dismissed by a timer that runs in its modal loop,
// so a test that expects none fails instead of hanging.
std::atomic<int> boxesSeen{0};
void CALLBACK DismissBox(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND box = ::FindWindowW(L"#32770", nullptr)) {
    ++boxesSeen;
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
}

TEST(Win32MainWindow, EndOfSessionIsNeverRefusedAndAsksNothing) {
  RealBar bar;
  bar.files.FailReads(bar.form.IniFileName(), "Access is denied.");  // a folder of that name
  boxesSeen = 0;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, DismissBox);
  EXPECT_EQ(::SendMessageW(bar.window.Hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(boxesSeen, 0);
}

TEST(Win32MainWindow, TabStripKeepsCaptionsAndWindows) {
  RealBar bar;
  ITabStrip& tabs = bar.window.TabControl();
  tabs.BeginUpdate();
  tabs.Add("一.txt", WindowHandle(0x1234));
  tabs.Add("two.txt", WindowHandle(0x5678));
  tabs.Add("three.txt", WindowHandle(0x9abc));
  tabs.EndUpdate();
  ASSERT_EQ(tabs.Count(), 3);
  EXPECT_EQ(tabs.Caption(0), "一.txt");
  EXPECT_EQ(tabs.Object(2), WindowHandle(0x9abc));
  tabs.Move(0, 2);
  EXPECT_EQ(tabs.Caption(2), "一.txt");
  EXPECT_EQ(tabs.Object(2), WindowHandle(0x1234));
  tabs.SetTabIndex(1);
  EXPECT_EQ(tabs.TabIndex(), 1);
  EXPECT_EQ(tabs.IndexOfTabAt({-5, 5}), -1);
  EXPECT_EQ(tabs.IndexOfTabAt({5000, 5}), -1);
  tabs.Clear();
  EXPECT_EQ(tabs.Count(), 0);
}

TEST(Win32MainWindow, PassFindsEditorsAndTheirReportsArriveInsideTheSend) {
  RealBar bar;
  ThreadEditor a(L"C:\\docs\\甲.txt");
  ThreadEditor b(L"C:\\docs\\b.txt");
  bar.form.TimerTimer();
  ASSERT_EQ(bar.window.TabControl().Count(), 2);
  // Enumeration order is z-order: the later window is on top.
  EXPECT_EQ(bar.window.TabControl().Caption(0), "b.txt");
  EXPECT_EQ(bar.window.TabControl().Caption(1), "甲.txt");
  EXPECT_EQ(bar.window.TabControl().Object(1), FromHwnd(a.Hwnd()));
}

TEST(Win32MainWindow, HungEditorKeepsItsTabAndANewHungWindowGetsNone) {
  RealBar bar;
  ThreadEditor fine(L"C:\\fine.txt");
  ThreadEditor later(L"C:\\later.txt");
  bar.form.TimerTimer();
  ASSERT_EQ(bar.window.TabControl().Count(), 2);
  later.Hang();
  later.SetPath(L"C:\\unseen.txt");
  ThreadEditor hung(L"C:\\hung.txt", ThreadEditor::Mode::Hang);
  fine.SetPath(L"C:\\fine2.txt");
  const DWORD start = ::GetTickCount();
  bar.form.TimerTimer();
  const DWORD took = ::GetTickCount() - start;
  EXPECT_LT(took, 2 * kQueryTimeoutMs + 400) << "one bound per hung window";
  // The window that hung keeps its tab, its place and its last caption; the one never
  // heard from gets no tab.
  ITabStrip& tabs = bar.window.TabControl();
  ASSERT_EQ(tabs.Count(), 2);
  EXPECT_EQ(tabs.Caption(0), "later.txt");
  EXPECT_EQ(tabs.Object(0), FromHwnd(later.Hwnd()));
  EXPECT_EQ(tabs.Caption(1), "fine2.txt");
}

// Shows the editor's window at (200, 250), 600 x 400, and puts it in front, as the user would.
void ShowInFront(const ThreadEditor& ed) {
  ::SetWindowPos(ed.Hwnd(), nullptr, 200, 250, 600, 400,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::SetForegroundWindow(ed.Hwnd());
  const DWORD start = ::GetTickCount();
  while (::GetForegroundWindow() != ed.Hwnd() && ::GetTickCount() - start < 3000) ::Sleep(10);
  ASSERT_EQ(::GetForegroundWindow(), ed.Hwnd());
}

// Counts the position changes a window goes through while the counter lives.
class PositionChanges {
 public:
  explicit PositionChanges(HWND hwnd) : hwnd_(hwnd) {
    ::SetWindowSubclass(hwnd_, Proc, 7, reinterpret_cast<DWORD_PTR>(this));
  }
  ~PositionChanges() { ::RemoveWindowSubclass(hwnd_, Proc, 7); }
  int count = 0;

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    if (msg == WM_WINDOWPOSCHANGING) ++reinterpret_cast<PositionChanges*>(ref)->count;
    return ::DefSubclassProc(h, msg, wp, lp);
  }
  HWND hwnd_;
};

TEST(Win32MainWindow, MinimisedBarDocksItsRestorePlaceOnceAndComesBackThere) {
  RealBar bar;
  bar.form.SetPlacement(-1, 10);
  bar.window.Show();
  ::ShowWindow(bar.window.Hwnd(), SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(bar.window.Hwnd()));
  ThreadEditor ed(L"C:\\dock.txt");
  ShowInFront(ed);

  PositionChanges changes(bar.window.Hwnd());
  bar.form.TimerTimer();
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  ASSERT_TRUE(::GetWindowPlacement(bar.window.Hwnd(), &wp));
  EXPECT_TRUE(::IsIconic(bar.window.Hwnd())) << "still minimised";
  EXPECT_EQ(wp.rcNormalPosition.left, 210);
  EXPECT_EQ(wp.rcNormalPosition.top, 250);
  const int afterFirst = changes.count;
  bar.form.TimerTimer();
  bar.form.TimerTimer();
  EXPECT_EQ(changes.count, afterFirst) << "nothing changed, nothing moved";

  ::ShowWindow(bar.window.Hwnd(), SW_RESTORE);
  RECT r;
  ::GetWindowRect(bar.window.Hwnd(), &r);
  EXPECT_EQ(r.left, 210);
  EXPECT_EQ(r.top, 250);
}

TEST(Win32MainWindow, APlaceBeyondWindowCoordinatesMovesTheBarOnce) {
  // The window system clamps the bar; the next passes see it is where it can go.
  RealBar bar;
  bar.form.SetPlacement(-1, 100000);
  bar.window.Show();
  ThreadEditor ed(L"C:\\far.txt");
  ShowInFront(ed);
  PositionChanges changes(bar.window.Hwnd());
  bar.form.TimerTimer();
  EXPECT_EQ(bar.window.Bounds().Left, 32767);
  const int afterFirst = changes.count;
  bar.form.TimerTimer();
  bar.form.TimerTimer();
  EXPECT_EQ(changes.count, afterFirst);
}

// A bitmap of a window of ours as it paints itself.
class Snapshot {
 public:
  explicit Snapshot(HWND hwnd) {
    RECT r;
    ::GetClientRect(hwnd, &r);
    width_ = r.right;
    height_ = r.bottom;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width_;
    bi.bmiHeader.biHeight = -height_;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    dc_ = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    void* bits = nullptr;
    bitmap_ = ::CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<const std::uint32_t*>(bits);
    old_ = ::SelectObject(dc_, bitmap_);
    ::PrintWindow(hwnd, dc_, PW_CLIENTONLY);
  }
  ~Snapshot() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  // 0x00RRGGBB
  std::uint32_t At(int x, int y) const { return bits_[y * width_ + x] & 0xFFFFFF; }

 private:
  int width_ = 0, height_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  const std::uint32_t* bits_ = nullptr;
};

TEST(Win32MainWindow, OwnerDrawnCaptionsStayInsideTheirTabs) {
  // Same-colour mode with narrow tabs: a long caption must not run into the next tab.
  RealBar bar;
  bar.window.SetTopPanelColor(0x00FFFFFF);  // white tabs
  ITabStrip& tabs = bar.window.TabControl();
  TFontDesc font;
  font.Color = 0;  // black text
  tabs.SetFont(font);
  tabs.SetOwnerDraw(true);
  tabs.BeginUpdate();
  tabs.Add("WWWWWWWWWWWWWWWWWWWWWWWW.txt", WindowHandle(0x1234));
  tabs.Add("", WindowHandle(0x5678));
  tabs.EndUpdate();
  tabs.SetTabWidth(60);
  bar.window.Show();
  HWND strip = ::FindWindowExW(bar.window.Hwnd(), nullptr, WC_TABCONTROLW, nullptr);
  ASSERT_NE(strip, nullptr);
  ::UpdateWindow(strip);
  RECT first, second;
  ASSERT_TRUE(TabCtrl_GetItemRect(strip, 0, &first));
  ASSERT_TRUE(TabCtrl_GetItemRect(strip, 1, &second));
  ASSERT_LE(first.right - first.left, 70);

  // Black is the text alone: count it right of the first tab and in the second.
  const Snapshot shot(strip);
  auto ink = [&](int left, int right) {
    int n = 0;
    for (int y = first.top; y < first.bottom; ++y) {
      for (int x = left; x < right; ++x) n += shot.At(x, y) == 0;
    }
    return n;
  };
  EXPECT_GT(ink(first.left, first.right - 2), 20) << "the first tab shows its caption";
  EXPECT_EQ(ink(first.right - 2, second.right), 0) << "the first caption ran into the second tab";
}

// The items of the popup menu that is up, read from inside its modal loop, then closed.
struct MenuSeen {
  bool shown = false;
  std::vector<std::pair<std::wstring, bool>> items;  // caption, enabled
};
MenuSeen g_menu;

void CALLBACK ReadMenu(HWND, UINT, UINT_PTR id, DWORD) {
  for (HWND m = nullptr; (m = ::FindWindowExW(nullptr, m, L"#32768", nullptr)) != nullptr;) {
    if (!::IsWindowVisible(m)) continue;  // Wine keeps closed menus' windows around
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(m, MN_GETHMENU, 0, 0));
    if (!menu) continue;
    g_menu.shown = true;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      const UINT state = ::GetMenuState(menu, i, MF_BYPOSITION);
      if (state & MF_SEPARATOR) continue;
      wchar_t text[64] = {};
      ::GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
      g_menu.items.push_back({text, (state & (MF_GRAYED | MF_DISABLED)) == 0});
    }
    ::KillTimer(nullptr, id);
    ::EndMenu();
    return;
  }
}

TEST(Win32MainWindow, RightClickOnEmptyStripSpaceOpensTheStripMenu) {
  RealBar bar;
  bar.window.SetBounds(100, 100, 497, 96);
  ITabStrip& tabs = bar.window.TabControl();
  tabs.Add("a.txt", WindowHandle(0x1234));
  bar.window.Show();
  ::SetForegroundWindow(bar.window.Hwnd());
  HWND strip = ::FindWindowExW(bar.window.Hwnd(), nullptr, WC_TABCONTROLW, nullptr);
  RECT tab;
  ASSERT_TRUE(TabCtrl_GetItemRect(strip, 0, &tab));
  // Right of the only tab, inside the strip and away from the resize band.
  POINT p{tab.right + 100, tab.top + 5};
  ::ClientToScreen(strip, &p);
  ASSERT_EQ(::GetAncestor(::WindowFromPoint(p), GA_ROOT), bar.window.Hwnd()) << "on the bar";

  g_menu = {};
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ReadMenu);
  test::ClickAt(p, true);
  const DWORD start = ::GetTickCount();
  while (!g_menu.shown && ::GetTickCount() - start < 3000) {
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
    ::Sleep(10);
  }
  ::KillTimer(nullptr, timer);
  ASSERT_TRUE(g_menu.shown) << "no menu within 3 s";
  const std::vector<std::pair<std::wstring, bool>> expected = {
      {L"このタブを閉じる", false},   {L"これ以外閉じる", false},    {L"これより左を閉じる", false},
      {L"これより右を閉じる", false}, {L"全てのタブを閉じる", true},
  };
  EXPECT_EQ(g_menu.items, expected);
  EXPECT_EQ(bar.form.ClickedTab(), -1);
}

TEST(Win32Desktop, SendOutcomes) {
  Win32Desktop desktop;
  ThreadEditor hung(L"C:\\hung.txt", ThreadEditor::Mode::Hang);
  const SendResult timedOut =
      desktop.SendMessageTimeout(FromHwnd(hung.Hwnd()), WM_EDITOR_QUERY, 0, 0, 100);
  EXPECT_EQ(timedOut.status, SendStatus::TimedOut);
  HWND gone = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                nullptr);
  ::DestroyWindow(gone);
  EXPECT_EQ(desktop.SendMessageTimeout(FromHwnd(gone), WM_NULL, 0, 0, 100).status,
            SendStatus::Failed);
  EXPECT_FALSE(desktop.IsWindow(FromHwnd(gone)));
  EXPECT_EQ(desktop.GetClassName(FromHwnd(hung.Hwnd())), "TRiloMainForm");
  EXPECT_TRUE(desktop.GetOwner(FromHwnd(hung.Hwnd())));
}

TEST(Win32Desktop, MonitorWorkAreasBeginWithThePrimary) {
  Win32Desktop desktop;
  const std::vector<TRect> areas = desktop.MonitorWorkAreas();
  ASSERT_EQ(static_cast<int>(areas.size()), ::GetSystemMetrics(SM_CMONITORS));
  RECT work;
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(areas[0], (TRect{work.left, work.top, work.right, work.bottom}));
}

}  // namespace
}  // namespace rilo

namespace rilo {
namespace {

// A tab key registered by the bar arrives as WM_HOTKEY when the system's input sends it.
TEST(Win32MainWindow, RegisteredTabKeyArrivesAsAHotKey) {
  test::Win32Bar bar;
  ASSERT_TRUE(bar.created);
  bar.window.Timer().SetEnabled(false);
  bar.window.Show();
  ::SetForegroundWindow(bar.window.Hwnd());
  IHotKeys& keys = bar.window.HotKeys();
  ASSERT_TRUE(keys.Register(kNextTabKeyId, hkCtrl, VK_TAB));
  INPUT in[4] = {};
  for (auto& i : in) i.type = INPUT_KEYBOARD;
  in[0].ki.wVk = VK_CONTROL;
  in[1].ki.wVk = VK_TAB;
  in[2].ki.wVk = VK_TAB;
  in[2].ki.dwFlags = KEYEVENTF_KEYUP;
  in[3].ki.wVk = VK_CONTROL;
  in[3].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(4, in, sizeof(INPUT));
  WPARAM got = 0;
  const DWORD start = ::GetTickCount();
  MSG msg;
  while (!got && ::GetTickCount() - start < 3000) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_HOTKEY && msg.hwnd == bar.window.Hwnd()) got = msg.wParam;
      ::DispatchMessageW(&msg);
    }
    ::Sleep(10);
  }
  keys.Unregister(kNextTabKeyId);
  EXPECT_EQ(got, static_cast<WPARAM>(kNextTabKeyId));
}

}  // namespace
}  // namespace rilo
