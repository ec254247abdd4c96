// The options dialog's description realised on real windows: the preview tab strip driven
// through the form's controls, the colour list's drop-down, labels beside their controls, the
// sample's group box and the splitter.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Win32Form.h"
#include "settings/OptionsFormUnit.h"
#include "support/Win32Bar.h"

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

}  // namespace
}  // namespace rilo
