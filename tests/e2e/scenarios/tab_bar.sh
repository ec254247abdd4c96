#!/usr/bin/env bash
# The tab bar beside real stand-in editors: one tab per editor window in a stable order,
# captions that follow the documents, one running instance, and no freeze from a hung editor.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

test_tabs_follow_editors() {
  editor_start ed 'C:\docs\一つ目.txt' 'C:\docs\two.txt' 'C:\docs\三.txt' --pos=60,160,640,360
  bar_start
  # Enumeration order is z-order, topmost first: the last window opened comes first.
  captions 5000 三.txt two.txt 一つ目.txt
  local bar_pid
  bar_pid=$(cat "$E2E_DIR/bar.unixpid")

  # A new document name keeps the tab where it is.
  probe ctl "$(editor_window ed 2)" rename 'D:\new\renamed.rla' >/dev/null
  captions 5000 三.txt renamed.rla 一つ目.txt

  # The middle editor closes: its tab goes, the others keep their order.
  probe close "$(editor_window ed 2)" 3000 >/dev/null
  captions 5000 三.txt 一つ目.txt

  # A fourth window, on top of everything, still becomes the last tab.
  probe ctl "$(editor_window ed 1)" open 'E:\later\四.txt' >/dev/null
  captions 5000 三.txt 一つ目.txt 四.txt
  e2e_screenshot bar >/dev/null

  kill -0 "$bar_pid" || fail "the bar ended"
}

test_second_instance_ends_silently() {
  editor_start ed 'C:\a.txt'
  bar_start
  captions 5000 a.txt
  local first
  first=$(probe windows TRiloTabMainForm)
  # The second start returns at once, shows nothing and leaves the first alone.
  timeout 20 wine "$E2E_DIR/app/RiloTab.exe" >"$E2E_DIR/second.out" 2>&1 ||
    fail "second instance: exit $?"
  expect_eq "$first" "$(probe windows TRiloTabMainForm)" "one bar window, the same one"
  [ ! -e "$E2E_DIR/app/RiloTab.ini" ] || fail "the second instance saved settings"
  captions 3000 a.txt
}

pid_gone() { ! kill -0 "$1" 2>/dev/null; }

test_start_again_as_the_bar_ends() {
  editor_start ed 'C:\a.txt'
  bar_start
  captions 5000 a.txt
  local ending again start
  ending=$(cat "$E2E_DIR/bar.unixpid")
  probe close-bar >/dev/null
  probe wait-no-window TRiloTabMainForm 10000 >/dev/null || fail "the bar's window stayed"
  # The moment the window goes, while the ending bar's process may still be there.
  start=$(e2e_now_ms)
  wine "$E2E_DIR/app/RiloTab.exe" >"$E2E_DIR/again.out" 2>&1 &
  again=$!
  e2e_track "$again"
  probe wait-window TRiloTabMainForm 10000 >/dev/null || fail "no bar came up"
  echo "a bar came up $(($(e2e_now_ms) - start)) ms after the start"
  captions 5000 a.txt
  wait_until 10 pid_gone "$ending" || fail "the ending bar did not end"
  kill -0 "$again" || fail "the new bar ended"
}

test_hung_editor_does_not_freeze_the_bar() {
  editor_start fine 'C:\ok\fine.txt'
  editor_start hung 'C:\hung\hung.txt' --hang-after=3000
  bar_start
  captions 5000 hung.txt fine.txt
  wait_log hung '^HANG$' 10
  # The hung editor keeps its tab and its last path; the other editor stays current.
  probe ctl "$(editor_window fine 1)" rename 'C:\ok\renamed.txt' >/dev/null
  captions 5000 hung.txt renamed.txt
  # And the bar still answers its own messages.
  probe send "$(probe windows TRiloTabMainForm)" 0 0 0 1000 >/dev/null ||
    fail "the bar does not answer"
  probe kill-class TRiloMainForm >/dev/null
  captions 5000
}

test_odd_reports_give_one_clean_tab() {
  # A notice first, every report twice, and bytes after the terminator inside cbData.
  editor_start odd 'C:\odd\変な報告.txt' --notice --report-twice --report-tail=garbage
  editor_start plain 'C:\plain\p.txt'
  bar_start
  captions 5000 p.txt 変な報告.txt
}

e2e_begin
e2e_test "three editors give three tabs that follow renames, closes and new windows" \
  test_tabs_follow_editors
e2e_test "a second RiloTab ends silently" test_second_instance_ends_silently
e2e_test "started again the moment the bar's window goes, a bar comes up" \
  test_start_again_as_the_bar_ends
e2e_test "a hung editor keeps its tab and the bar keeps serving" \
  test_hung_editor_does_not_freeze_the_bar
e2e_test "notices, double reports and bytes after the path give one clean tab" \
  test_odd_reports_give_one_clean_tab
e2e_end
