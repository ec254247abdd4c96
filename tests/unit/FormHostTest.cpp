// Forms as plain objects: a dialog's logic driven through the modal host with a scripted user,
// as the real form drives it on Windows.
#include <gtest/gtest.h>

#include "platform/memory/MemoryForm.h"
#include "support/SampleForm.h"

namespace rilo {
namespace {

using test::SampleDialog;
using test::SampleFormDef;
using test::SampleValues;

// Each case plays one way of leaving the dialog; only the OK path may change the values, and a
// script returning mrNone while no button ended the form still counts as a cancel.
TEST(FormHost, OkCopiesTheUsersChoicesOutAndCancelLeavesEverything) {
  struct Case {
    const char* name;
    TModalResult want;
    bool copied;
    // The scripted user acts on the shown form; mrNone leaves the outcome to the buttons it
    // clicked, while any other result stands for closing the window that way.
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
         // The close box after typing must not let the typed text reach the values.
         f.Type("NameComboBox", "typed");
         return TModalResult::mrCancel;
       }},
      {"nothing pressed", TModalResult::mrCancel, false,
       [](MemoryForm&) { return TModalResult::mrNone; }},
  };
  // Fresh values, dialog and host per case, so no case sees another's edits.
  for (const auto& c : cases) {
    SampleValues values;
    SampleDialog dialog(values);
    MemoryModalForms host;
    host.script = c.user;
    EXPECT_EQ(host.ShowModal(SampleFormDef(), dialog), c.want) << c.name;
    if (c.copied) {
      EXPECT_TRUE(values.Enabled);
      EXPECT_EQ(values.Count, 7);
      // The entry at index 2 of the combo, picked above.
      EXPECT_EQ(values.Name, "三");
      EXPECT_EQ(values.Page, 1);
    } else {
      EXPECT_FALSE(values.Enabled) << c.name;
      // 3 and "二" are what SampleValues starts with, so these prove nothing was copied.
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
  MemoryForm form(SampleFormDef(), &dialog);
  dialog.FormShow(form);
  // 99 is clamped to the up-down's maximum of 10, and the buddy edit follows.
  EXPECT_EQ(form.Position("CountUpDown"), 10) << "kept within 0..10";
  EXPECT_EQ(form.Text("CountEdit"), "10") << "the buddy edit shows the number";
  EXPECT_FALSE(form.Enabled("CountEdit"));
  EXPECT_EQ(form.ItemIndex("Pages"), 1);
  // FormShow leaves the focus on the check box.
  EXPECT_EQ(form.Focused(), "EnabledCheckBox");
  // Ticking the box makes the dialog's rule enable the count edit.
  form.Click("EnabledCheckBox");
  EXPECT_TRUE(form.Enabled("CountEdit"));
  form.Type("CountEdit", "5");  // disabled controls take no input; enabled ones do
  EXPECT_EQ(form.Text("CountEdit"), "5");
  form.SetEnabled("OkButton", false);
  form.Click("OkButton");
  EXPECT_EQ(form.Result(), TModalResult::mrNone) << "a disabled button does nothing";
  EXPECT_THROW(form.Text("NoSuchControl"), std::out_of_range);
  // An index past the last page selects nothing, giving -1.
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
  MemoryForm form(SampleFormDef());
  // The panel is the bottom 40 pixels of the 300x200 form; the OK button sits 87 pixels from its
  // right edge.
  EXPECT_EQ(form.BoundsOf("BottomPanel"), (TRect{0, 160, 300, 200}));
  EXPECT_EQ(form.BoundsOf("OkButton"), (TRect{138, 8, 213, 33}));
  form.Resize(400, 260);
  EXPECT_EQ(form.BoundsOf("BottomPanel"), (TRect{0, 220, 400, 260}));
  // Widening by 100 and heightening by 60 moves the panel down 60 and the button right 100.
  EXPECT_EQ(form.BoundsOf("OkButton"), (TRect{238, 8, 313, 33})) << "anchored right";
  // The page control fills what the panel leaves above it.
  EXPECT_EQ(form.BoundsOf("Pages"), (TRect{0, 0, 400, 220}));
}

// The events and states the in-memory controls give as the system's controls do.
TEST(FormHost, ControlsBehaveAsTheirWin32Counterparts) {
  // Logs each event as "kind:control<source".
  struct Recorder : IFormLogic {
    void ControlEvent(IFormControls&, const TControlEvent& e) override {
      seen.push_back(std::to_string(static_cast<int>(e.Kind)) + ":" + e.Control + "<" + e.Source);
    }
    std::vector<std::string> seen;
  } logic;
  TFormDef def = SampleFormDef();
  def.Controls.push_back(ColorPicker("Picker").In("GeneralSheet").At(8, 60, 35, 22));
  def.Controls.push_back(
      ColorButton("Swatch").In("GeneralSheet").At(50, 60, 23, 16).Colored(clNone).Popup("Menu"));
  def.Menus = {{"Menu", {{"Clear", "なし", ""}}}};
  MemoryForm form(def, &logic);
  EXPECT_EQ(form.Color("Swatch"), clNone) << "the colour it was declared with";

  // The up-down reads its buddy's text when that is a number in range (UDS_SETBUDDYINT).
  form.Type("CountEdit", "7");
  EXPECT_EQ(form.Position("CountUpDown"), 7);
  // Out-of-range, non-numeric and empty text leave the position at 7.
  for (const char* junk : {"11", "x", "", "4a"}) {
    form.Type("CountEdit", junk);
    EXPECT_EQ(form.Position("CountUpDown"), 7) << junk;
  }
  logic.seen.clear();
  // Moving the up-down rewrites the buddy's text, reported as a kind 1 event on CountEdit with no
  // source.
  form.SetPosition("CountUpDown", 2);
  EXPECT_EQ(logic.seen, std::vector<std::string>{"1:CountEdit<"}) << "the buddy tells its change";

  // No entry: an editable combo's text goes (CB_SETCURSEL -1).
  form.SetItemIndex("NameComboBox", 1);
  form.SetItemIndex("NameComboBox", -1);
  EXPECT_EQ(form.Text("NameComboBox"), "");

  logic.seen.clear();
  // The second identical colour raises nothing, setting the swatch from code raises nothing, the
  // popup entry is kind 0 naming Swatch as its source, and the form double-click is kind 2 with no
  // names.
  form.SetColor("Picker", 0x123456);
  form.SetColor("Picker", 0x123456);
  form.SetColor("Swatch", 0x00FF00);
  form.ChooseFromPopup("Swatch", "Clear");
  form.DblClickForm();
  EXPECT_EQ(logic.seen, (std::vector<std::string>{"1:Picker<", "0:Clear<Swatch", "2:<"}))
      << "a picker tells a new colour once; a menu entry names its control";
  // An entry the popup does not have throws.
  EXPECT_THROW(form.ChooseFromPopup("Swatch", "Other"), std::out_of_range);
  // Screen position adds the left offsets of every enclosing control: pages, sheet, then the
  // picker's own 8.
  EXPECT_EQ(form.ScreenBoundsOf("Picker").Left,
            form.BoundsOf("Pages").Left + form.BoundsOf("GeneralSheet").Left + 8);
}

}  // namespace
}  // namespace rilo
