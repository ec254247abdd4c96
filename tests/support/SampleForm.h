// A small dialog used to try the form framework at every level: two pages, a check box that
// enables an edit with an up-down, a combo box, OK and Cancel. Its logic copies values in when
// shown and out only on OK.
#pragma once

#include <string>

#include "platform/FormHost.h"
#include "ui/FormDef.h"

namespace rilo::test {

inline const TFormDef& SampleFormDef() {
  static const TFormDef form = [] {
    TFormDef f;
    f.Name = "SampleForm";
    f.Caption = "サンプル";
    f.ClientWidth = 300;
    f.ClientHeight = 200;
    f.FontName = "Tahoma";
    f.FontSize = 8;
    f.Position = TPosition::poScreenCenter;
    f.Controls = {
        Panel("BottomPanel").At(0, 160, 300, 40).Aligned(TAlign::alBottom),
        OkButton("OkButton").In("BottomPanel").At(138, 8, 75, 25).Anchored(akRight | akBottom),
        CancelButton("CancelButton")
            .In("BottomPanel")
            .At(218, 8, 75, 25)
            .Anchored(akRight | akBottom),
        PageControl("Pages").At(0, 0, 300, 160).Aligned(TAlign::alClient),
        TabSheet("GeneralSheet", "全般").In("Pages"),
        CheckBox("EnabledCheckBox", "有効にする(&E)").In("GeneralSheet").At(8, 8, 150, 17),
        Edit("CountEdit").In("GeneralSheet").At(8, 32, 60, 21),
        UpDown("CountUpDown")
            .In("GeneralSheet")
            .At(68, 32, 16, 21)
            .Buddy("CountEdit")
            .Range(0, 10, 3),
        TabSheet("TabsSheet", "タブ").In("Pages"),
        ComboBox("NameComboBox")
            .In("TabsSheet")
            .At(8, 8, 200, 21)
            .Anchored(akLeft | akTop | akRight)
            .List({"一", "二", "三"}),
    };
    return f;
  }();
  return form;
}

struct SampleValues {
  bool Enabled = false;
  int Count = 3;
  std::string Name = "二";
  int Page = 0;
};

// Copy-in when shown, copy-out on OK only; the edit follows the check box.
class SampleDialog : public IFormLogic {
 public:
  explicit SampleDialog(SampleValues& values) : values_(values) {}
  void FormShow(IFormControls& f) override {
    f.SetChecked("EnabledCheckBox", values_.Enabled);
    f.SetPosition("CountUpDown", values_.Count);
    f.SetText("NameComboBox", values_.Name);
    f.SetItemIndex("Pages", values_.Page);
    f.SetEnabled("CountEdit", values_.Enabled);
    f.SetFocus("EnabledCheckBox");
  }
  void ControlEvent(IFormControls& f, const TControlEvent& e) override {
    ++events;
    if (e.Control == "EnabledCheckBox") f.SetEnabled("CountEdit", f.Checked("EnabledCheckBox"));
  }
  bool FormCloseQuery(IFormControls& f, TModalResult r) override {
    if (r != TModalResult::mrOk) return true;
    values_.Enabled = f.Checked("EnabledCheckBox");
    values_.Count = f.Position("CountUpDown");
    values_.Name = f.Text("NameComboBox");
    values_.Page = f.ItemIndex("Pages");
    return true;
  }
  int events = 0;

 private:
  SampleValues& values_;
};

}  // namespace rilo::test
