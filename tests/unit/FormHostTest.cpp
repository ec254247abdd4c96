// Forms as plain objects: a dialog's logic driven through the modal host with a scripted user,
// as the real form drives it on Windows.
#include <gtest/gtest.h>

#include "platform/memory/MemoryForm.h"
#include "support/SampleForm.h"

namespace rilo {
namespace {

using test::SampleDialog;
using test::SampleFormSpec;
using test::SampleValues;

TEST(FormHost, OkCopiesTheUsersChoicesOutAndCancelLeavesEverything) {
  struct Case {
    const char* name;
    TModalResult want;
    bool copied;
    std::function<TModalResult(MemoryForm&)> user;
  } cases[] = {
      {"OK button", TModalResult::mrOk, true,
       [](MemoryForm& f) {
         f.Click("EnabledCheckBox");
         f.SetPosition("CountUpDown", 7);
         f.Choose("Pages", 1);
         f.Choose("NameComboBox", 2);
         f.Click("OkButton");
         return TModalResult::mrNone;
       }},
      {"Cancel button", TModalResult::mrCancel, false,
       [](MemoryForm& f) {
         f.Click("EnabledCheckBox");
         f.Click("CancelButton");
         return TModalResult::mrNone;
       }},
      {"close box", TModalResult::mrCancel, false,
       [](MemoryForm& f) {
         f.Type("NameComboBox", "typed");
         return TModalResult::mrCancel;
       }},
      {"nothing pressed", TModalResult::mrCancel, false,
       [](MemoryForm&) { return TModalResult::mrNone; }},
  };
  for (const auto& c : cases) {
    SampleValues values;
    SampleDialog dialog(values);
    MemoryModalForms host;
    host.script = c.user;
    EXPECT_EQ(host.ShowModal(SampleFormSpec(), dialog), c.want) << c.name;
    if (c.copied) {
      EXPECT_TRUE(values.Enabled);
      EXPECT_EQ(values.Count, 7);
      EXPECT_EQ(values.Name, "三");
      EXPECT_EQ(values.Page, 1);
    } else {
      EXPECT_FALSE(values.Enabled) << c.name;
      EXPECT_EQ(values.Count, 3) << c.name;
      EXPECT_EQ(values.Name, "二") << c.name;
    }
  }
}

TEST(FormHost, ShownStateAndEnablingRuleFollowTheLogic) {
  SampleValues values;
  values.Count = 99;  // beyond the up-down's range
  values.Page = 1;
  SampleDialog dialog(values);
  MemoryForm form(SampleFormSpec(), &dialog);
  dialog.FormShow(form);
  EXPECT_EQ(form.Position("CountUpDown"), 10) << "kept within 0..10";
  EXPECT_EQ(form.Text("CountEdit"), "10") << "the buddy edit shows the number";
  EXPECT_FALSE(form.Enabled("CountEdit"));
  EXPECT_EQ(form.ItemIndex("Pages"), 1);
  EXPECT_EQ(form.Focused(), "EnabledCheckBox");
  form.Click("EnabledCheckBox");
  EXPECT_TRUE(form.Enabled("CountEdit"));
  form.Type("CountEdit", "5");  // disabled controls take no input; enabled ones do
  EXPECT_EQ(form.Text("CountEdit"), "5");
  form.SetEnabled("OkButton", false);
  form.Click("OkButton");
  EXPECT_EQ(form.Result(), TModalResult::mrNone) << "a disabled button does nothing";
  EXPECT_THROW(form.Text("NoSuchControl"), std::out_of_range);
  form.Choose("Pages", 7);
  EXPECT_EQ(form.ItemIndex("Pages"), -1) << "no such page";
  // Entries with swatches keep them; choosing one puts its text in the box.
  const std::vector<TListItem> colours{{"黒", 0x000000}, {"ボタン", clBtnFace, {}, 15}};
  form.SetListItems("NameComboBox", colours);
  EXPECT_EQ(form.ListItems("NameComboBox"), colours);
  EXPECT_EQ(form.Items("NameComboBox"), (std::vector<std::string>{"黒", "ボタン"}));
  form.Choose("NameComboBox", 1);
  EXPECT_EQ(form.Text("NameComboBox"), "ボタン");
}

TEST(FormHost, ControlsAreLaidOutByTheSharedFunction) {
  MemoryForm form(SampleFormSpec());
  EXPECT_EQ(form.BoundsOf("BottomPanel"), (TRect{0, 160, 300, 200}));
  EXPECT_EQ(form.BoundsOf("OkButton"), (TRect{138, 8, 213, 33}));
  form.Resize(400, 260);
  EXPECT_EQ(form.BoundsOf("BottomPanel"), (TRect{0, 220, 400, 260}));
  EXPECT_EQ(form.BoundsOf("OkButton"), (TRect{238, 8, 313, 33})) << "anchored right";
  EXPECT_EQ(form.BoundsOf("Pages"), (TRect{0, 0, 400, 220}));
}

}  // namespace
}  // namespace rilo
