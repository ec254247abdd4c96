#!/usr/bin/env bash
# Switching tabs from the keyboard: Ctrl+Tab, Ctrl+Shift+Tab and Alt+n act while an editor is in
# front, and leave every other program's keys alone.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

foreground_is() { [ "$(probe foreground | cut -d' ' -f2)" = "$1" ]; }
notepad_in_front() { probe foreground | grep -qi notepad; }
selected_is() { probe tabs | head -1 | grep -q "selected=$1 "; }
# passes_since MARK N: the editor has been queried N times since log line MARK.
passes_since() { [ "$(log_since ed "$1" | grep -c '^QUERY ')" -ge "$2" ]; }

test_keys_switch_between_editors() {
  editor_start ed 'C:\k\a.txt' 'C:\k\b.txt' 'C:\k\c.txt' --pos=300,300,500,300
  bar_start
  captions 5000 c.txt b.txt a.txt
  local a b c
  a=$(editor_window ed 1) b=$(editor_window ed 2) c=$(editor_window ed 3)
  probe activate "$c" >/dev/null
  wait_until 3 foreground_is "$c" || fail "c.txt is not in front"
  # The keys are taken by the first pass that sees the editor in front; six queries of the
  # three windows are two passes, so that one has ended.
  local mark
  mark=$(log_mark ed)
  wait_until 5 passes_since "$mark" 6 || fail "no passes"
  selected_is 0 || fail "the first tab is not selected: $(probe tabs | head -1)"

  probe keys control+tab >/dev/null
  wait_until 3 foreground_is "$b" || fail "Ctrl+Tab did not bring b.txt: $(probe foreground)"
  expect_match "selected=1 " "$(probe tabs | head -1)"
  probe keys control+shift+tab >/dev/null
  wait_until 3 foreground_is "$c" || fail "Ctrl+Shift+Tab did not bring c.txt back"
  probe keys alt+3 >/dev/null
  wait_until 3 foreground_is "$a" || fail "Alt+3 did not bring a.txt: $(probe foreground)"
  expect_match "selected=2 " "$(probe tabs | head -1)"
}

test_keys_belong_to_other_programs_when_they_are_in_front() {
  editor_start ed 'C:\k\a.txt' 'C:\k\b.txt' --pos=300,300,500,300
  bar_start
  captions 5000 b.txt a.txt
  wine notepad >/dev/null 2>&1 </dev/null &
  e2e_track $!
  wait_until 5 notepad_in_front || fail "notepad is not in front: $(probe foreground)"
  # A pass with notepad in front lets the keys go (four queries of the two windows: two
  # passes, the first of them ended).
  local mark
  mark=$(log_mark ed)
  wait_until 5 passes_since "$mark" 4 || fail "no pass"
  mark=$(log_mark ed)
  probe keys control+tab >/dev/null
  probe keys alt+1 >/dev/null
  wait_until 5 passes_since "$mark" 4 || fail "no pass"
  notepad_in_front || fail "the keys took notepad's place: $(probe foreground)"
  expect_eq 0 "$(log_since ed "$mark" | grep -c '^ACTIVATE ')" "editor activations"
}

e2e_begin
e2e_test "Ctrl+Tab, Ctrl+Shift+Tab and Alt+3 switch editors" test_keys_switch_between_editors
e2e_test "with another program in front the keys are not the bar's" \
  test_keys_belong_to_other_programs_when_they_are_in_front
e2e_end
