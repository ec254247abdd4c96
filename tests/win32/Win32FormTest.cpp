// The form framework on real windows: a dialog built from its description, driven by the
// system's own input from a second thread while the modal loop runs, and a nested runtime menu.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Win32Form.h"
#include "support/SampleForm.h"
#include "support/ShownBarTest.h"
#include "support/Win32Input.h"

namespace rilo {
namespace {

using test::ClickAt;
using test::ClickOn;
using test::SampleDialog;
using test::SampleFormDef;
using test::SampleValues;
using test::WaitFor;

// Press and release go out in one SendInput call so the key is never left down; the pause gives
// the foreground window's thread time to handle the key before the next one.
void Key(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, in, sizeof(INPUT));
  ::Sleep(30);
}

// The sample dialog, remembering its realised controls for the test's "user".
class RecordingDialog : public SampleDialog {
 public:
  using SampleDialog::SampleDialog;
  // The control handles are recorded in the order of the enum below, so Get(kEdit) and the others
  // index the right control. dialog is stored last: it is atomic, so the user thread, which waits
  // for it to be non-null, then sees a complete hwnds.
  void FormShow(IFormControls& f) override {
    SampleDialog::FormShow(f);
    auto& form = dynamic_cast<Win32Form&>(f);
    for (const char* name :
         {"EnabledCheckBox", "CountEdit", "Pages", "NameComboBox", "OkButton", "BottomPanel"}) {
      hwnds.push_back(form.Control(name)->Hwnd());
    }
    dialog = form.Hwnd();
  }
  // at() throws on a bad index instead of handing the user thread a stray handle.
  HWND Get(int i) const { return hwnds.at(static_cast<std::size_t>(i)); }
  std::vector<HWND> hwnds;
  std::atomic<HWND> dialog{nullptr};
};

enum { kCheck, kEdit, kPages, kCombo, kOk, kPanel };

struct FormTest : test::ShownBarTest {};

// The user thread drives the dialog through real input while this thread sits in ShowModal's modal
// loop; each step waits for the state the previous one should cause.
TEST_F(FormTest, DialogDrivenByKeysAndClicksReturnsTheUsersChoices) {
  SampleValues values;
  RecordingDialog dialog(values);
  std::atomic<bool> shown{false};
  std::thread user([&] {
    // If the dialog never becomes visible, the thread closes whatever exists and leaves, so
    // ShowModal can still return and shown stays false.
    if (!WaitFor([&] { return dialog.dialog.load() && ::IsWindowVisible(dialog.dialog); })) {
      if (dialog.dialog) ::PostMessageW(dialog.dialog, WM_CLOSE, 0, 0);
      return;
    }
    shown = true;
    // A click that arrives while the dialog is still being activated can be taken by the
    // activation: wait until it is in front.
    WaitFor([&] { return ::GetForegroundWindow() == dialog.dialog; });
    ClickOn(dialog.Get(kCheck));
    // Ticking the check box enables the edit; clicking the edit before that would not give it
    // focus.
    WaitFor([&] { return ::IsWindowEnabled(dialog.Get(kEdit)) != FALSE; });
    ClickOn(dialog.Get(kEdit));
    Key(VK_UP);  // the up-down follows its edit's arrow keys: 3 -> 5
    Key(VK_UP);
    RECT tab{};
    // The second tab's rectangle is in the tab control's client coordinates; mapping its two
    // corner points gives screen coordinates for the click at its centre.
    TabCtrl_GetItemRect(dialog.Get(kPages), 1, &tab);
    ::MapWindowPoints(dialog.Get(kPages), nullptr, reinterpret_cast<POINT*>(&tab), 2);
    ClickAt({(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
    // The combo box lies on the second page and only becomes visible once that page is selected.
    WaitFor([&] { return ::IsWindowVisible(dialog.Get(kCombo)) != FALSE; });
    ClickOn(dialog.Get(kCombo));
    Key(VK_END);
    Key(VK_BACK);
    // The letters are sent without Shift, so they type lowercase text, which is why the expected
    // name is lowercase.
    for (WORD k : {'Z', 'E', 'N'}) Key(k);
    // Return acts as the OK button, which copies the controls' values into values and closes the
    // dialog.
    Key(VK_RETURN);
    // Never leave the modal loop waiting on a user who lost its way.
    if (!WaitFor([&] { return !::IsWindowVisible(dialog.dialog); })) {
      ::PostMessageW(dialog.dialog, WM_CLOSE, 0, 0);
    }
  });
  const TModalResult r = bar.window.ModalForms().ShowModal(SampleFormDef(), dialog);
  // The thread must be joined before any ASSERT can return, because it holds references to dialog
  // and values on this stack.
  user.join();
  ASSERT_TRUE(shown) << "the dialog never appeared";
  EXPECT_EQ(r, TModalResult::mrOk);
  EXPECT_TRUE(values.Enabled);
  EXPECT_EQ(values.Count, 5);
  EXPECT_EQ(values.Page, 1);
  EXPECT_EQ(values.Name, "zen");
  // dialog.dialog still holds the old handle after closing, so IsWindow confirms the window itself
  // is gone.
  EXPECT_FALSE(::IsWindow(dialog.dialog)) << "released after it closed";
  EXPECT_TRUE(::IsWindowEnabled(bar.window.Hwnd())) << "the owner takes input again";
}

TEST_F(FormTest, EscapeAndTheCloseBoxCancelAndTheOwnersTimersKeepRunning) {
  // The same steps run twice, ending once with Escape and once with WM_CLOSE as the close box
  // would send.
  for (bool closeBox : {false, true}) {
    SampleValues values;
    RecordingDialog dialog(values);
    std::atomic<int> ticks{0};
    std::atomic<bool> ownerDisabled{false};
    Win32Timer ownerTimer;
    ownerTimer.Attach(bar.window, [&] { ++ticks; });
    ownerTimer.SetInterval(20);
    std::thread user([&] {
      if (!WaitFor([&] { return dialog.dialog.load() && ::IsWindowVisible(dialog.dialog); })) {
        if (dialog.dialog) ::PostMessageW(dialog.dialog, WM_CLOSE, 0, 0);
        return;
      }
      ownerDisabled = !::IsWindowEnabled(bar.window.Hwnd());
      WaitFor([&] { return ::GetForegroundWindow() == dialog.dialog; });
      // Ticking the box changes a control without copying anything, so values.Enabled stays false
      // unless cancelling wrongly copies the controls' values out.
      ClickOn(dialog.Get(kCheck));
      // At least three owner ticks must arrive while the dialog is up, which shows the timer is
      // served by the modal loop.
      WaitFor([&] { return ticks >= 3; });
      if (closeBox) {
        ::PostMessageW(dialog.dialog, WM_CLOSE, 0, 0);
      } else {
        Key(VK_ESCAPE);
      }
    });
    const TModalResult r = bar.window.ModalForms().ShowModal(SampleFormDef(), dialog);
    user.join();
    // The timer is stopped before the loop's locals go away, because its callback increments
    // ticks.
    ownerTimer.SetEnabled(false);
    EXPECT_EQ(r, TModalResult::mrCancel) << closeBox;
    EXPECT_FALSE(values.Enabled) << "nothing copied out";
    EXPECT_GE(ticks, 3) << "the owner's timer ran inside the modal loop";
    EXPECT_TRUE(ownerDisabled) << "nothing else of the owner can start meanwhile";
  }
}

// Two forms of the same classes side by side: each control reaches its own form, and timers of
// different windows never take each other's ticks.
TEST_F(FormTest, TwoFormsKeepTheirOwnPanelsAndTimers) {
  Win32Form other;
  ASSERT_TRUE(
      other.Create(SampleFormDef(), bar.window.Hwnd(), L"RiloTabDialog", WS_POPUP | WS_CAPTION, 0));
  ::ShowWindow(other.Hwnd(), SW_SHOWNA);
  // Only the bar's top panel is recoloured; the other form's panel must keep the default face
  // colour, showing that the colour belongs to one form.
  bar.window.SetTopPanelColor(RGB(255, 0, 0));
  ::UpdateWindow(bar.window.Hwnd());
  ::RedrawWindow(other.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ::RedrawWindow(bar.window.Hwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);

  HWND otherPanel = other.Control("BottomPanel")->Hwnd();
  HWND mainPanel = bar.window.Control("TopPanel")->Hwnd();
  // ObjectOf maps a window handle back to its wrapper, whose Form() must point to the form that
  // created it and not to the other instance.
  auto* a = dynamic_cast<Win32Control*>(Win32Window::ObjectOf(otherPanel));
  auto* b = dynamic_cast<Win32Control*>(Win32Window::ObjectOf(mainPanel));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(&a->Form(), &other);
  EXPECT_EQ(&b->Form(), static_cast<Win32Form*>(&bar.window));
  auto pixel = [](HWND h) {
    HDC dc = ::GetDC(h);
    const COLORREF c = ::GetPixel(dc, 2, 2);
    ::ReleaseDC(h, dc);
    return c;
  };
  EXPECT_EQ(pixel(mainPanel), RGB(255, 0, 0)) << "the title strip in its own colour";
  EXPECT_EQ(pixel(otherPanel), ::GetSysColor(COLOR_BTNFACE)) << "the other form's panel";

  // Over about 400 ms, a 15 ms timer should tick roughly 26 times and a 40 ms timer about 10.
  // Timer resolution can reduce both, so only their order and a minimum are checked.
  int mine = 0, theirs = 0;
  Win32Timer t1, t2;
  t1.Attach(bar.window, [&] { ++mine; });
  t2.Attach(other, [&] { ++theirs; });
  t1.SetInterval(15);
  t2.SetInterval(40);
  const DWORD start = ::GetTickCount();
  MSG msg;
  // WM_TIMER only arrives through the message queue, so the loop keeps dispatching. The unsigned
  // subtraction stays correct across a GetTickCount wraparound.
  while (::GetTickCount() - start < 400) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::Sleep(5);
  }
  t1.SetEnabled(false);
  t2.SetEnabled(false);
  EXPECT_GT(mine, theirs) << "each timer at its own interval";
  EXPECT_GT(theirs, 2);
}

// "#32768" is the system class of popup menu windows; each open submenu level adds one visible
// window.
int visibleMenus() {
  int n = 0;
  for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w;
       w = ::FindWindowExW(nullptr, w, L"#32768", nullptr)) {
    if (::IsWindowVisible(w)) ++n;
  }
  return n;
}

TEST_F(FormTest, NestedRuntimeMenuReturnsTheChosenEntry) {
  TMenuItem root;
  root.Items.resize(2);
  root.Items[0].Caption = "一";
  root.Items[0].Tag = 1;
  root.Items[1].Caption = "二";
  root.Items[1].Image = TMenuImage::ClosedBook;
  root.Items[1].Items.resize(3);
  root.Items[1].Items[0].Caption = "二の一";
  root.Items[1].Items[1] = TMenuItem::Line();
  root.Items[1].Items[2].Caption = "二の二";
  root.Items[1].Items[2].Items.resize(2);
  root.Items[1].Items[2].Items[0].Caption = "三の一";
  root.Items[1].Items[2].Items[1].Caption = "三の二";
  root.Items[1].Items[2].Items[1].Tag = 32;

  struct Case {
    const char* name;
    // Keys are sent only after each level opens, so they never reach the parent menu. For the
    // third-level case: Down, Down selects the second entry; Right opens its submenu on its first
    // item; Down skips the line to the last entry; Right opens the next level; Down selects the
    // entry tagged 32.
    std::vector<WORD> keys;  // after each VK_RIGHT the next level must open
    int want;                // the chosen entry's tag; -1: none
  } cases[] = {
      {"third level", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, 32},
      {"first level", {VK_DOWN, VK_RETURN}, 1},
      {"escape", {VK_ESCAPE}, -1},
  };
  for (const auto& c : cases) {
    std::atomic<bool> opened{false};
    std::thread user([&] {
      if (!WaitFor([&] { return visibleMenus() >= 1; })) return;
      opened = true;
      int level = 1;
      for (WORD k : c.keys) {
        Key(k);
        if (k == VK_RIGHT) {
          ++level;
          WaitFor([&] { return visibleMenus() >= level; });
        }
      }
    });
    // PopupMenuTree blocks in the menu's own loop until an entry is chosen or the menu is
    // dismissed; dismissal gives no value.
    const std::optional<TMenuItem> chosen = bar.window.PopupMenuTree(root, {100, 100});
    user.join();
    ASSERT_TRUE(opened) << c.name;
    EXPECT_EQ(chosen ? chosen->Tag : -1, c.want) << c.name;
    // Waiting until every menu window is hidden keeps the next case from counting this one's
    // menus.
    WaitFor([&] { return visibleMenus() == 0; });
  }
  // The chosen entry comes back by value, and the tree keeps its tags.
  EXPECT_EQ(root.Items[1].Items[2].Items[1].Tag, 32);
}

// A lazy submenu is made when it opens, not before, and only once however often it opens.
TEST_F(FormTest, LazySubmenusAreMadeWhenTheyOpen) {
  int made[2] = {0, 0};
  TMenuItem root;
  root.Items.resize(2);
  for (int i = 0; i < 2; ++i) {
    root.Items[static_cast<std::size_t>(i)].Caption = i == 0 ? "一" : "二";
    // Each builder captures made by reference and i by value; tags come out as 10 * (i + 1) + k +
    // 1, which is 11 and 12 for the first submenu and 21 and 22 for the second.
    root.Items[static_cast<std::size_t>(i)].Lazy = [&made, i] {
      ++made[i];
      std::vector<TMenuItem> items(2);
      for (int k = 0; k < 2; ++k) {
        items[static_cast<std::size_t>(k)].Caption = "項目" + std::to_string(k);
        items[static_cast<std::size_t>(k)].Tag = 10 * (i + 1) + k + 1;
      }
      return items;
    };
  }
  std::atomic<bool> opened{false};
  std::thread user([&] {
    if (!WaitFor([] { return visibleMenus() >= 1; })) return;
    opened = true;
    // Into the first submenu, out and in again, then its second entry.
    for (WORD k : {VK_DOWN, VK_RIGHT, VK_LEFT, VK_RIGHT, VK_DOWN, VK_RETURN}) {
      Key(k);
      if (k == VK_RIGHT) WaitFor([] { return visibleMenus() >= 2; });
      if (k == VK_LEFT) WaitFor([] { return visibleMenus() == 1; });
    }
  });
  const std::optional<TMenuItem> chosen = bar.window.PopupMenuTree(root, {100, 100});
  user.join();
  ASSERT_TRUE(opened);
  EXPECT_EQ(chosen ? chosen->Tag : -1, 12);
  EXPECT_EQ(made[0], 1);
  // The second entry is never opened, so its builder must never run.
  EXPECT_EQ(made[1], 0);
  WaitFor([] { return visibleMenus() == 0; });
}

}  // namespace
}  // namespace rilo
