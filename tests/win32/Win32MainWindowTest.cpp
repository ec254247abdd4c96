// The Win32 back end of the main window and the desktop port, against real windows: editor
// windows on threads of their own answer the query with WM_COPYDATA inside the send.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/RiloTabMainFormUnit.h"
#include "common/EditorContract.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32MainWindow.h"
#include "platform/win32/Win32Text.h"
#include "support/Win32Bar.h"

namespace rilo {
namespace {

// A document window of a stand-in editor, on its own thread with its own message loop.
class ThreadEditor {
 public:
  enum class Mode { Answer, Hang };
  ThreadEditor(std::wstring path, Mode mode = Mode::Answer) : path_(std::move(path)), mode_(mode) {
    thread_ = std::thread([this] { Run(); });
    while (!ready_) ::Sleep(1);
  }
  ~ThreadEditor() {
    release_ = true;
    if (hwnd_) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  HWND Hwnd() const { return hwnd_; }
  void SetPath(std::wstring path) { path_ = std::move(path); }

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
  Mode mode_;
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
  wchar_t cls[64];
  HWND top = ::FindWindowExW(bar.window.Hwnd(), nullptr, nullptr, nullptr);
  ::GetClassNameW(top, cls, 64);
  HWND last = nullptr;
  for (HWND c = ::GetWindow(top, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) last = c;
  ASSERT_NE(last, nullptr);
  ::GetWindowRect(last, &r);
  EXPECT_EQ(600 - r.right, 3);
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

TEST(Win32MainWindow, HungEditorCostsOneBoundAndKeepsItsTab) {
  RealBar bar;
  ThreadEditor fine(L"C:\\fine.txt");
  bar.form.TimerTimer();
  ASSERT_EQ(bar.window.TabControl().Count(), 1);
  ThreadEditor hung(L"C:\\hung.txt", ThreadEditor::Mode::Hang);
  const DWORD start = ::GetTickCount();
  bar.form.TimerTimer();
  const DWORD took = ::GetTickCount() - start;
  EXPECT_LT(took, kQueryTimeoutMs + 400);
  EXPECT_EQ(bar.window.TabControl().Count(), 1) << "a new window that never answered";
  fine.SetPath(L"C:\\fine2.txt");
  bar.form.TimerTimer();
  EXPECT_EQ(bar.window.TabControl().Caption(0), "fine2.txt");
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

}  // namespace
}  // namespace rilo
