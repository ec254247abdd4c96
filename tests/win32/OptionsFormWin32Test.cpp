// The options dialog's description realised on real windows: the preview tab strip driven
// through the form's controls, the colour list's drop-down, labels beside their controls, the
// sample's group box and the splitter; the buttons' pictures, the two-line hint, labels as wide
// as their text in every dialog and the position group's frame, by their pixels.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "launch/CommandLineDialogUnit.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Text.h"
#include "settings/OptionsFormUnit.h"
#include "settings/RiloFontDialogUnit.h"
#include "support/Win32Bar.h"
#include "support/Win32Input.h"

namespace rilo {
namespace {

class OptionsFormWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bar.created);
    ASSERT_TRUE(form.Create(OptionsFormDef(), bar.window.Hwnd(), L"RiloTabDialog",
                            WS_POPUP | WS_CAPTION, WS_EX_CONTROLPARENT));
    form.SetItemIndex("PageControl", 1);
    ::ShowWindow(form.Hwnd(), SW_SHOWNA);
  }
  HWND H(const char* name) { return form.Control(name)->Hwnd(); }
  RECT Rect(const char* name) {
    RECT r;
    ::GetWindowRect(H(name), &r);
    ::MapWindowPoints(nullptr, ::GetParent(H(name)), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  test::Win32Bar bar;
  Win32Form form;
};

TEST_F(OptionsFormWin32Test, PreviewTabStripFollowsTheFormsControls) {
  HWND tabs = H("OptTabControl");
  EXPECT_EQ(form.Items("OptTabControl"), (std::vector<std::string>{"新規文書", "Help.rla"}));
  EXPECT_EQ(form.ItemIndex("OptTabControl"), 0);
  form.SetItemIndex("OptTabControl", 1);
  std::vector<std::string> nine{"新規文書", "Help.rla", LongSampleTitle()};
  for (int i = 0; i < 6; ++i) nine.push_back("多段サンプル" + std::to_string(i));
  form.SetItems("OptTabControl", nine);
  EXPECT_EQ(form.Items("OptTabControl"), nine);
  EXPECT_EQ(form.ItemIndex("OptTabControl"), 1) << "the selected tab stays";

  EXPECT_TRUE(form.MultiLine("OptTabControl"));
  EXPECT_GT(TabCtrl_GetRowCount(tabs), 1) << "the long title takes a row of its own";
  form.SetMultiLine("OptTabControl", false);
  EXPECT_FALSE(form.MultiLine("OptTabControl"));
  EXPECT_EQ(TabCtrl_GetRowCount(tabs), 1);

  form.SetTabWidth("OptTabControl", 60);
  EXPECT_EQ(form.TabWidth("OptTabControl"), 60);
  for (int i : {0, 2, 5}) {
    RECT r{};
    ASSERT_TRUE(TabCtrl_GetItemRect(tabs, i, &r));
    EXPECT_EQ(r.right - r.left, 60) << "tab " << i;
  }
  form.SetTabWidth("OptTabControl", 0);
  RECT r{};
  TabCtrl_GetItemRect(tabs, 2, &r);
  EXPECT_GT(r.right - r.left, 200) << "the long title as wide as its caption again";

  TFontDesc font;
  font.Name = "Tahoma";
  font.Size = 14;
  form.SetFont("OptTabControl", font);
  EXPECT_EQ(form.Font("OptTabControl"), font);
}

TEST_F(OptionsFormWin32Test, ListsLabelsGroupAndSplitterKeepTheirPlaces) {
  EXPECT_EQ(::SendMessageW(H("TitleBarColorComboBox"), CB_GETDROPPEDWIDTH, 0, 0), 150);
  // The command-line label ends about where its edit begins, not under it.
  const RECT label = Rect("Label4"), edit = Rect("DefaultCommandLineEdit");
  EXPECT_GT(label.right, label.left);
  EXPECT_LT(label.right, 8 + 194) << "as wide as its text, not its designed width";
  EXPECT_LT(label.right - edit.left, 8);
  // The sample's title strip sits below the group's caption.
  EXPECT_GT(Rect("OptTopPanel").top, 8);
  EXPECT_EQ(Rect("OptTopPanel").bottom - Rect("OptTopPanel").top, 18);

  const RECT memo = Rect("OptTabMemo");
  form.DragSplitter("Splitter1", -40);
  const RECT taller = Rect("OptTabMemo");
  EXPECT_EQ(taller.bottom - taller.top, memo.bottom - memo.top + 40);
  EXPECT_EQ(Rect("Splitter1").bottom, taller.top);
  EXPECT_EQ(Rect("GroupBox1").bottom, Rect("Splitter1").top);
}

// Runs the thread's messages until cond holds, for at most 5 s.
bool PumpUntil(const std::function<bool()>& cond) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < 5000) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (cond()) return true;
    ::Sleep(10);
  }
  return cond();
}

int CountPixels(HWND h, const std::function<bool(int x, COLORREF c)>& match) {
  RECT rc;
  ::GetClientRect(h, &rc);
  HDC dc = ::GetDC(h);
  int n = 0;
  for (int y = 0; y < rc.bottom; ++y) {
    for (int x = 0; x < rc.right; ++x) {
      if (match(x, ::GetPixel(dc, x, y))) ++n;
    }
  }
  ::ReleaseDC(h, dc);
  return n;
}

TEST_F(OptionsFormWin32Test, OkCancelAndFontButtonsShowTheirPicturesBesideTheirCaptions) {
  ::RedrawWindow(form.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const struct {
    const char* button;
    COLORREF ink;
  } cases[] = {
      {"BitBtn1", RGB(0, 120, 0)}, {"BitBtn2", RGB(200, 0, 0)}, {"BitBtn3", RGB(0, 0, 128)}};
  const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
  for (const auto& c : cases) {
    int right = 0;
    const int ink = CountPixels(H(c.button), [&](int x, COLORREF p) {
      if (p != c.ink) return false;
      right = std::max(right, x);
      return true;
    });
    EXPECT_GT(ink, 30) << c.button << ": the picture";
    const int caption =
        CountPixels(H(c.button), [&](int x, COLORREF p) { return x > right && p == text; });
    EXPECT_GT(caption, 10) << c.button << ": the caption right of the picture";
  }
}

BOOL CALLBACK FindShownTip(HWND h, LPARAM out) {
  wchar_t cls[64] = {};
  ::GetClassNameW(h, cls, 64);
  if (!::IsWindowVisible(h) || std::wstring(cls) != TOOLTIPS_CLASSW) return TRUE;
  *reinterpret_cast<HWND*>(out) = h;
  return FALSE;
}

void MoveTo(int x, int y) {
  const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = (x * 65536 + w / 2) / w;
  in.mi.dy = (y * 65536 + h / 2) / h;
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &in, sizeof in);
}

TEST_F(OptionsFormWin32Test, TheMultiLineHintShowsOnTwoLines) {
  // The height of the hint that shows while the pointer rests on the control.
  auto tipHeight = [&](const char* control) -> int {
    RECT r;
    ::GetWindowRect(H(control), &r);
    HWND tip = nullptr;
    const int y = (r.top + r.bottom) / 2;
    MoveTo(r.left + 4, y);
    PumpUntil([&] {
      MoveTo(r.left + 5, y);  // the hint waits for the pointer to rest on the tool
      ::EnumThreadWindows(::GetCurrentThreadId(), FindShownTip, reinterpret_cast<LPARAM>(&tip));
      return tip != nullptr;
    });
    if (!tip) return 0;
    RECT t;
    ::GetWindowRect(tip, &t);
    ::SendMessageW(tip, TTM_POP, 0, 0);
    return t.bottom - t.top;
  };
  const int one = tipHeight("TabWidthEdit");
  const int two = tipHeight("TabMultiLineCheckBox");
  ASSERT_GT(one, 0) << "no hint over the tab width";
  EXPECT_GT(two, one * 3 / 2) << "the hint's carriage return breaks its line";
}

// Labels are as wide as their text in the font they are drawn in, whatever their designed
// width, so nothing of a caption is cut off; only a later control beside a label, drawn over
// it, ends it, and then exactly where that control begins.
TEST_F(OptionsFormWin32Test, EveryLabelOfTheDialogsIsAsWideAsItsText) {
  for (const TFormDef* def : {&OptionsFormDef(), &RiloFontDialogDef(), &CommandLineDialogDef()}) {
    Win32Form f;
    ASSERT_TRUE(f.Create(*def, bar.window.Hwnd(), L"RiloTabDialog", WS_POPUP | WS_CAPTION, 0));
    auto place = [&](const std::string& name) {
      RECT r;
      HWND h = f.Control(name)->Hwnd();
      ::GetWindowRect(h, &r);
      ::MapWindowPoints(nullptr, ::GetParent(h), reinterpret_cast<POINT*>(&r), 2);
      return r;
    };
    for (std::size_t i = 0; i < def->Controls.size(); ++i) {
      const TControlDef& c = def->Controls[i];
      if (c.Kind != TControlKind::Label) continue;
      HWND h = f.Control(c.Name)->Hwnd();
      HDC dc = ::GetDC(h);
      HGDIOBJ old =
          ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0)));
      const std::wstring text = Widen(c.Caption);
      RECT need{0, 0, 0, 0};
      ::DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);
      ::SelectObject(dc, old);
      ::ReleaseDC(h, dc);
      const RECT label = place(c.Name);
      // The first later control on the label's row that begins within its text.
      LONG stop = label.left + need.right;
      std::string beside;
      for (std::size_t j = i + 1; j < def->Controls.size(); ++j) {
        const TControlDef& o = def->Controls[j];
        if (o.Parent != c.Parent || o.Kind == TControlKind::ImageList) continue;
        const RECT r = place(o.Name);
        if (r.top < label.bottom && r.bottom > label.top && r.left > label.left && r.left < stop) {
          stop = r.left;
          beside = o.Name;
        }
      }
      const std::string at = def->Name + " " + c.Name;
      EXPECT_LE(label.right, beside.empty() ? label.left + need.right + 1 : stop) << at;
      EXPECT_GE(label.right, stop)
          << at << ": cut at " << label.right - label.left << " of its text's " << need.right;
    }
  }
}

// The position group's frame is whole down its left side, the label inside shown or hidden.
TEST_F(OptionsFormWin32Test, ThePositionGroupsFrameIsWholeWithItsLabelShownOrHidden) {
  form.SetItemIndex("PageControl", 0);
  for (const bool shown : {true, false, true}) {
    form.SetVisible("ActiveRiloLabel", shown);
    // What the change left to repaint, and nothing more.
    ::RedrawWindow(form.Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT g;
    ::GetWindowRect(H("GroupBox2"), &g);
    HDC screen = ::GetDC(nullptr);
    const COLORREF line = ::GetSysColor(COLOR_BTNSHADOW);
    int missing = 0, first = -1;
    // From below the caption's line to above the bottom corner.
    for (int y = g.top + 12; y < g.bottom - 3; ++y) {
      if (::GetPixel(screen, g.left, y) != line) {
        ++missing;
        if (first < 0) first = y - g.top;
      }
    }
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(missing, 0) << "label " << (shown ? "shown" : "hidden") << ": the left border lacks "
                          << missing << " pixels from " << first;
  }
}

}  // namespace
}  // namespace rilo
