/*
 * Builds the main window's layout and its action table once each, in function-local statics, and
 * returns references to them. Controls, menus and actions refer to each other only by name
 * strings. Buttons name the action they run and the popup they show. Menus list action names. The
 * action table binds each name to a TRiloTabMainForm handler and, for some, to an update handler
 * that sets Enabled.
 */
#include "app/MainFormDef.h"

#include <cstdint>

#include "app/RiloTabMainFormUnit.h"
#include "app/TabClosing.h"
#include "common/Application.h"

namespace rilo {

namespace {

using F = TRiloTabMainForm;
// Added to a character code to make a Ctrl shortcut: kCtrl + 'N' is 0x4000 + 0x4E = 0x404E.
constexpr std::uint16_t kCtrl = 0x4000;

}  // namespace

const TFormDef& MainFormDef() {
  // The lambda runs on the first call only; later calls return the same table.
  static const TFormDef layout = [] {
    TFormDef f;
    f.Name = "RiloTabMainForm";
    f.Caption = kApplicationTitle;
    f.ClientWidth = 497;
    f.ClientHeight = 96;
    f.Color = clBtnFace;
    f.FontName = "メイリオ";
    f.FontHeight = 11;
    // Built apart so that MultiLine and Buttons can be set before it joins the list. Its top of 30
    // is TopPanel's 25 plus SpacerPanel's 5, and 30 + 66 gives the client height of 96.
    auto tabs = TabControl("TabControl")
                    .At(0, 30, 497, 66)
                    .Anchored(akLeft | akTop | akRight | akBottom)
                    .Popup("TabControlPopupMenu");
    tabs.MultiLine = true;
    tabs.Buttons = true;
    f.Controls = {
        Panel("TopPanel")
            .At(0, 0, 497, 25)
            .Aligned(TAlign::alTop)
            .Anchored(akLeft | akTop | akRight)
            .Popup("MainPopupMenu"),
        SpeedButton("NewSpeedButton")
            .In("TopPanel")
            .At(2, 1, 23, 22)
            .Anchored(akLeft | akTop | akBottom)
            .Runs("NewRiloAction")
            .Popup("OpenRiloPopupMenu"),
        SpeedButton("BookMarksSpeedButton")
            .In("TopPanel")
            .At(31, 1, 23, 22)
            .Runs("BookMarksAction")
            .Picture(TGlyph::Books),
        SpeedButton("SpeedButton3")
            .In("TopPanel")
            .At(421, 1, 23, 22)
            .Anchored(akTop | akRight | akBottom)
            .Runs("SetOptionsAction")
            .Picture(TGlyph::Tools),
        SpeedButton("SpeedButton2")
            .In("TopPanel")
            .At(447, 1, 23, 22)
            .Anchored(akTop | akRight | akBottom)
            .Runs("HelpAction"),
        SpeedButton("SpeedButton1")
            .In("TopPanel")
            .At(471, 1, 23, 22)
            .Anchored(akTop | akRight | akBottom)
            .Runs("CloseAction"),
        Panel("SpacerPanel")
            .At(0, 25, 497, 5)
            .Aligned(TAlign::alTop)
            .Anchored(akLeft | akTop | akRight),
        // Fills the rest once FormCreate makes it client-aligned.
        tabs,
    };
    // BookMarksPopupMenu stays empty here; its items come from the bookmark file each time it
    // opens.
    f.Menus = {
        {"MainPopupMenu", {{"TopMostAction", "", ""}, {"RiloTopMostAction", "", ""}}},
        {"TabControlPopupMenu",
         {{"CloseTabAction", "", ""},
          {"", "", ""},
          {"CloseTabOtherAction", "", ""},
          {"CloseTabLeftAction", "", ""},
          {"CloseTabRightAction", "", ""},
          {"CloseTabAllAction", "", ""},
          {"", "", ""},
          {"ReopenTabAction", "", ""}}},
        {"OpenRiloPopupMenu",
         {{"CommandNewRiloAction", "コマンドラインを指定",
           "コマンドラインを指定して新しい RiloQuend を開く"}}},
        {"BookMarksPopupMenu", {}},
    };
    return f;
  }();
  return layout;
}

const std::vector<TActionDef<TRiloTabMainForm>>& MainFormActions() {
  // Several actions share a handler and differ by Tag. Both stay-on-top actions run
  // TopMostActionExecute. The five close actions pass their Tag to CloseTargets, and left and
  // right share one update handler that reads that Tag. Entries with a null update handler have no
  // enabling rule here.
  static const std::vector<TActionDef<F>> actions{
      {"SetOptionsAction", "", "設定..", kCtrl + 'O', 0, false, &F::SetOptionsActionExecute,
       nullptr},
      {"CloseAction", "X", "終了", 0, 0, false, &F::CloseActionExecute, nullptr},
      {"NewRiloAction", "+", "新しい RiloQuend を開く", kCtrl + 'N', 0, false,
       &F::NewRiloActionExecute, nullptr},
      {"CommandNewRiloAction", "コマンドラインを指定して新規", "コマンドラインを指定して新規", 0, 0,
       false, &F::CommandNewRiloActionExecute, nullptr},
      {"TopMostAction", "常に手前に表示", "", 0, 0, true, &F::TopMostActionExecute, nullptr},
      {"RiloTopMostAction", "Rilo を使う時だけ手前に（微妙）", "", 0, 1, true,
       &F::TopMostActionExecute, nullptr},
      {"CloseTabAction", "このタブを閉じる", "", 0, kCloseThisTag, false, &F::CloseTabActionExecute,
       &F::TabIsSelect},
      {"CloseTabAllAction", "全てのタブを閉じる", "", 0, kCloseAllTag, false,
       &F::CloseTabActionExecute, &F::TabsCountIsNotZero},
      {"CloseTabLeftAction", "これより左を閉じる", "", 0, kCloseLeftTag, false,
       &F::CloseTabActionExecute, &F::CloseTabLeftActionUpdate},
      {"CloseTabRightAction", "これより右を閉じる", "", 0, kCloseRightTag, false,
       &F::CloseTabActionExecute, &F::CloseTabLeftActionUpdate},
      {"CloseTabOtherAction", "これ以外閉じる", "", 0, kCloseOthersTag, false,
       &F::CloseTabActionExecute, &F::TabsCountOverOne},
      {"BookMarksAction", "", "ブックマーク", kCtrl + 'B', 0, false, &F::BookMarksActionExecute,
       &F::BookMarksActionUpdate},
      {"HelpAction", "?", "Help.rla を開く..", 0, 0, false, &F::HelpActionExecute, nullptr},
      {"ReopenTabAction", "閉じたタブを開き直す", "", 0, 0, false, &F::ReopenTabActionExecute,
       &F::ReopenTabActionUpdate},
  };
  return actions;
}

}  // namespace rilo
