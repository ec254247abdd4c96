// The dialogs by keyboard on real windows, driven with real keys from a second thread while the
// modal loop runs: every underlined letter, the page keys of the options dialog and the Tab
// order of its page "タブ"; and how the options dialog looks: button pictures, the two-line
// hint, labels as wide as their text, the position group's frame.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launch/CommandLineDialogUnit.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32Text.h"
#include "settings/OptionsFormUnit.h"
#include "settings/RiloFontDialogUnit.h"
#include "support/ShownBarTest.h"
#include "support/Win32Input.h"
#include "ui/DialogKeys.h"

namespace rilo {
namespace {

using test::WaitFor;

// Keys pressed together: down in order, up in reverse.
void Chord(std::initializer_list<WORD> keys) {
  std::vector<INPUT> in;
  for (WORD vk : keys) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    in.push_back(i);
  }
  for (auto it = keys.end(); it != keys.begin();) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = *--it;
    i.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(i);
  }
  ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  ::Sleep(30);
}

// A dialog's logic that only records: which page it opens on, where the focus starts, and
// every click and change its controls raise.
class Recorder : public IFormLogic {
 public:
  Recorder(int page, std::string focus) : page_(page), focus_(std::move(focus)) {}
  void FormShow(IFormControls& f) override {
    form = &dynamic_cast<Win32Form&>(f);
    if (page_ >= 0) f.SetItemIndex("PageControl", page_);
    if (!focus_.empty()) f.SetFocus(focus_);
    thread = ::GetCurrentThreadId();
    hwnd = form->Hwnd();
  }
  void ControlEvent(IFormControls&, const TControlEvent& e) override {
    if (e.Kind == TControlEventKind::Click) {
      std::lock_guard<std::mutex> lock(mutex_);
      clicks_.push_back(e.Control);
    }
    if (e.Kind == TControlEventKind::Change && e.Control == "PageControl") ++pageChanges;
  }
  HWND H(const std::string& name) { return form->Control(name)->Hwnd(); }
  std::vector<std::string> Clicks() {
    std::lock_guard<std::mutex> lock(mutex_);
    return clicks_;
  }
  // The control that has the focus in the dialog's thread (a combo's own edit counts as it).
  std::string Focused() {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    if (!::GetGUIThreadInfo(thread, &gti)) return {};
    for (HWND h = gti.hwndFocus; h && h != hwnd; h = ::GetParent(h)) {
      for (const auto& c : form->Def().Controls) {
        Win32Control* w = form->Control(c.Name);
        if (w && w->Hwnd() == h) return c.Name;
      }
    }
    return {};
  }

  Win32Form* form = nullptr;
  std::atomic<DWORD> thread{0};
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<int> pageChanges{0};

 private:
  std::mutex mutex_;
  std::vector<std::string> clicks_;
  int page_;
  std::string focus_;
};

struct DialogKeysWin32 : test::ShownBarTest {
  // Shows def modally with the recorder and runs user in a second thread once it is in front;
  // the dialog is closed afterwards whatever user did.
  void Run(const TFormDef& def, Recorder& logic, const std::function<void()>& user) {
    std::atomic<bool> shown{false};
    std::thread t([&] {
      if (!WaitFor([&] { return logic.hwnd.load() && ::IsWindowVisible(logic.hwnd); })) return;
      WaitFor([&] { return ::GetForegroundWindow() == logic.hwnd; });
      shown = true;
      user();
      ::PostMessageW(logic.hwnd, WM_CLOSE, 0, 0);
    });
    bar.window.ModalForms().ShowModal(def, logic);
    t.join();
    ASSERT_TRUE(shown) << def.Name << " never came up";
  }
};

WORD KeyOf(char c) { return c == '.' ? VK_OEM_PERIOD : static_cast<WORD>(c); }

TEST_F(DialogKeysWin32, EveryUnderlinedLetterFocusesOrPressesItsControl) {
  struct Row {
    char key;
    const char* focus;  // the control that gets the focus, or
    const char* press;  // the button or check box that is pressed
  };
  struct Dialog {
    const TFormDef& (*def)();
    int page;
    std::vector<Row> rows;
  } dialogs[] = {
      {OptionsFormDef,
       0,
       {{'C', "TitleBarColorComboBox", nullptr},
        {'D', "DefaultCommandLineEdit", nullptr},
        {'B', "BookmarkFileNameEdit", nullptr},
        {'P', "PositionCaseComboBox", nullptr},
        {'.', nullptr, "SpeedButton1"},
        {'Q', nullptr, "DoubleSuicideCheckBox"},
        {'T', nullptr, "TakeWithAllRiloCheckBox"},
        {'S', nullptr, "TabControlSameColorCheckBox"},
        {'A', nullptr, "TopMostCheckBox"}}},
      {OptionsFormDef,
       1,
       {{'W', "TabWidthEdit", nullptr},
        {'M', nullptr, "TabMultiLineCheckBox"},
        {'F', nullptr, "BitBtn3"}}},
      {RiloFontDialogDef,
       -1,
       {{'F', "JvFontComboBox", nullptr},
        {'Y', "FontStyleComboBox", nullptr},
        {'S', "FontSizeComboBox", nullptr},
        {'R', "Edit1", nullptr},
        {'G', "Edit2", nullptr},
        {'B', "Edit3", nullptr},
        {'K', nullptr, "StrikeOutCheckBox"},
        {'U', nullptr, "UnderLineCheckBox"}}},
  };
  for (const Dialog& d : dialogs) {
    // Every letter shown on the page has its row.
    {
      Win32Form probe;
      ASSERT_TRUE(probe.Create(d.def(), bar.window.Hwnd(), L"RiloTabDialog", WS_POPUP, 0));
      if (d.page >= 0) probe.SetItemIndex("PageControl", d.page);
      std::string shown, tested;
      for (const auto& c : d.def().Controls) {
        const char32_t k = MnemonicOf(c.Caption);
        if (k && Reachable(d.def(), probe, c.Name)) shown += static_cast<char>(k);
      }
      for (const Row& r : d.rows) tested += r.key;
      std::sort(shown.begin(), shown.end());
      std::sort(tested.begin(), tested.end());
      EXPECT_EQ(shown, tested) << d.def().Name << " page " << d.page;
    }
    // The focus starts on a control no letter reaches, so every focus row moves it.
    Recorder logic(d.page, d.page == 1 ? "OptTabMemo" : d.page == 0 ? "BitBtn1" : "BitBtn2");
    std::vector<std::string> focused(d.rows.size());
    std::vector<std::vector<std::string>> clicked(d.rows.size());
    Run(d.def(), logic, [&] {
      for (std::size_t i = 0; i < d.rows.size(); ++i) {
        const Row& r = d.rows[i];
        const std::size_t before = logic.Clicks().size();
        Chord({VK_MENU, KeyOf(r.key)});
        if (r.focus) {
          WaitFor([&] { return logic.Focused() == r.focus; });
        } else {
          WaitFor([&] { return logic.Clicks().size() > before; });
        }
        focused[i] = logic.Focused();
        const std::vector<std::string> all = logic.Clicks();
        clicked[i].assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
      }
    });
    for (std::size_t i = 0; i < d.rows.size(); ++i) {
      const Row& r = d.rows[i];
      const std::string at = d.def().Name + " Alt+" + r.key;
      if (r.focus) {
        EXPECT_EQ(focused[i], r.focus) << at;
        EXPECT_TRUE(clicked[i].empty()) << at << " pressed " << clicked[i].front();
      } else {
        EXPECT_EQ(clicked[i], std::vector<std::string>{r.press}) << at;
      }
    }
  }
}

TEST_F(DialogKeysWin32, CtrlTabAndCtrlPageKeysTurnTheOptionsPages) {
  const struct {
    std::initializer_list<WORD> keys;
    int page;
  } steps[] = {
      {{VK_CONTROL, VK_TAB}, 1},
      {{VK_CONTROL, VK_TAB}, 0},  // round from the last page
                                  // to the first
      {{VK_CONTROL, VK_SHIFT, VK_TAB}, 1},
      {{VK_CONTROL, VK_NEXT}, 0},
      {{VK_CONTROL, VK_PRIOR}, 1},
      {{VK_CONTROL, VK_PRIOR}, 0},
  };
  Recorder logic(0, "DefaultCommandLineEdit");
  std::vector<int> pages;
  std::vector<std::string> focus;
  Run(OptionsFormDef(), logic, [&] {
    HWND pc = logic.H("PageControl");
    for (const auto& s : steps) {
      Chord(s.keys);
      WaitFor([&] { return TabCtrl_GetCurSel(pc) == s.page; });
      pages.push_back(TabCtrl_GetCurSel(pc));
      focus.push_back(logic.Focused());
    }
  });
  const TFormDef& def = OptionsFormDef();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(pages[i], steps[i].page) << "step " << i;
    // The focus moves onto the page shown, never stays on a hidden one.
    const char* sheet = steps[i].page == 0 ? "MainTabSheet" : "TabsTabSheet";
    const TControlDef* c = def.Find(focus[i]);
    while (c && c->Parent != "PageControl") c = def.Find(c->Parent);
    EXPECT_TRUE(c && c->Name == sheet) << "step " << i << ": focus on " << focus[i];
  }
  EXPECT_EQ(logic.pageChanges.load(), static_cast<int>(std::size(steps)))
      << "the form hears of every page turned";
}

TEST_F(DialogKeysWin32, TabOnPageTabsReachesThePreviewAndLeavesTheMemo) {
  Recorder logic(1, "BitBtn1");
  std::vector<std::string> walk;
  Run(OptionsFormDef(), logic, [&] {
    for (int i = 0; i < 7; ++i) {
      const std::string before = logic.Focused();
      Chord({VK_TAB});
      WaitFor([&] { return logic.Focused() != before; });
      walk.push_back(logic.Focused());
    }
  });
  EXPECT_EQ(walk, (std::vector<std::string>{"BitBtn2", "OptTabControl", "BitBtn3", "TabWidthEdit",
                                            "TabMultiLineCheckBox", "OptTabMemo", "BitBtn1"}));
}

}  // namespace
}  // namespace rilo
