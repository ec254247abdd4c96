#!/usr/bin/env bash
# What a user does with the tabs, with real mouse input: clicking activates or restores an
# editor, the middle button closes one, the right button opens the tab menu (on a tab and on
# the strip's empty space), dragging
# reorders; the bar docks beside the editor in front and stays on top when asked; "/rilo".
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

foreground_is() { [ "$(probe foreground | cut -d' ' -f2)" = "$1" ]; }
notepad_in_front() { probe foreground | grep -qi notepad; }
bar_at() { [ "$(probe rect TRiloTabMainForm | cut -d' ' -f1-2)" = "$1" ]; }
bar_topmost() { [ "$(probe topmost TRiloTabMainForm)" = 1 ]; }
# passes_since MARK N: the editor has been queried N times since log line MARK.
passes_since() { [ "$(log_since ed "$1" | grep -c '^QUERY ')" -ge "$2" ]; }

# settings KEY=VALUE...: the bar's settings file before it starts (section per key below).
settings() {
  mkdir -p "$E2E_DIR/app"
  {
    printf '[Window]\r\n'
    local kv
    for kv in "$@"; do printf '%s\r\n' "$kv"; done
  } >"$E2E_DIR/app/RiloTab.ini"
}

three_editors() {
  editor_start ed 'C:\t\a.txt' 'C:\t\b.txt' 'C:\t\c.txt' --pos=300,300,500,300
  bar_start "$@"
  captions 5000 c.txt b.txt a.txt
}

test_click_activates_and_restores() {
  three_editors
  local a b
  a=$(editor_window ed 1) b=$(editor_window ed 2)
  click_tab 2
  wait_until 3 foreground_is "$a" || fail "a.txt did not come to the front: $(probe foreground)"
  click_tab 1
  wait_until 3 foreground_is "$b" || fail "b.txt did not come to the front: $(probe foreground)"

  # A minimised editor is restored by a click on its tab.
  probe minimize "$a" >/dev/null
  wait_log ed "^MINIMIZE $(editor_owner ed 1)\$"
  click_tab 2
  wait_log ed "^RESTORE $(editor_owner ed 1)\$" 5
  wait_until 3 foreground_is "$a" || fail "a.txt was not restored: $(probe foreground)"
}

test_middle_click_closes_and_right_click_opens_the_menu() {
  three_editors
  local b
  b=$(editor_window ed 2)
  click_tab 1 2
  wait_log ed "^CLOSE $b\$" 5
  captions 5000 c.txt a.txt

  click_tab 0 3
  wait_until 3 menu_shown || fail "no menu"
  e2e_screenshot tab-menu >/dev/null
  # A click elsewhere (on an editor window) dismisses it.
  xdotool mousemove 550 450 click 1
  wait_until 3 menu_gone || fail "the menu stayed"

  # On the strip's empty space, right of the last tab, the strip's own menu comes up too.
  local bar tab
  read -r -a bar <<<"$(probe rect TRiloTabMainForm)"
  read -r -a tab <<<"$(probe tab-rect 1)"
  local x=$((tab[2] + 60)) y=$(((tab[1] + tab[3]) / 2))
  [ "$x" -lt $((bar[2] - 20)) ] || fail "no empty strip space right of the tabs: ${tab[*]} in ${bar[*]}"
  xdotool mousemove "$x" "$y" click 3
  wait_until 3 menu_shown || fail "no menu on the strip's empty space"
  e2e_screenshot strip-menu >/dev/null
  xdotool mousemove 550 450 click 1
  wait_until 3 menu_gone || fail "the strip's menu stayed"
}

test_drag_reorders_the_strip() {
  three_editors
  local from to
  read -r -a from <<<"$(probe tab-point 0)"
  read -r -a to <<<"$(probe tab-point 2)"
  xdotool mousemove "${from[0]}" "${from[1]}" mousedown 1
  local x
  for x in 5 20 40 60 80 100; do
    xdotool mousemove $((from[0] + (to[0] - from[0]) * x / 100)) "${to[1]}"
    sleep 0.05
  done
  xdotool mouseup 1
  captions 3000 b.txt a.txt c.txt
}

test_docks_beside_the_editor_in_front() {
  settings 'TopMost=0' '[Other]' 'PositionCase=-1' 'RectMargin=10'
  editor_start ed 'C:\d\dock.txt' --pos=200,250,600,400
  bar_start
  captions 5000 dock.txt
  probe activate "$(editor_window ed 1)" >/dev/null
  local want
  want="$(probe rect "$(editor_window ed 1)" | awk '{ print $1 + 10, $2 }')"
  wait_until 5 bar_at "$want" ||
    fail "bar at $(probe rect TRiloTabMainForm), editor at $(probe rect "$(editor_window ed 1)")"
}

test_always_on_top_from_the_title_menu() {
  editor_start ed 'C:\m\m.txt'
  bar_start
  expect_eq 0 "$(probe topmost TRiloTabMainForm)" "at start"
  local r
  read -r -a r <<<"$(probe rect TRiloTabMainForm)"
  # The title strip, away from its buttons.
  xdotool mousemove $((r[0] + 150)) $((r[1] + 12)) click 3
  wait_until 3 menu_shown || fail "no menu on the title strip"
  local m
  read -r -a m <<<"$(probe rect "$(visible_menu)")"
  # The first entry.
  click_at $((m[0] + 30)) $((m[1] + 10))
  wait_until 3 bar_topmost ||
    fail "常に手前に表示 did not make the bar top-most"
}

test_rilo_switch_activates_once() {
  editor_start ed 'C:\r\r.txt'
  # Something else in front when the bar starts.
  wine notepad >/dev/null 2>&1 </dev/null &
  e2e_track $!
  wait_until 5 notepad_in_front ||
    fail "notepad is not in front: $(probe foreground)"
  local mark
  mark=$(log_mark ed)
  bar_start /rilo
  wait_log ed "^ACTIVATE $(editor_window ed 1)\$" 5 "$mark"
  # Once only: with notepad in front again, the next two passes leave the editor alone.
  probe activate "$(probe windows Notepad | head -1)" >/dev/null
  wait_until 3 notepad_in_front ||
    fail "notepad did not come back to the front"
  mark=$(log_mark ed)
  wait_until 5 passes_since "$mark" 2 ||
    fail "no more passes"
  expect_eq 0 "$(log_since ed "$mark" | grep -c '^ACTIVATE ')" "activations after the first pass"
}

e2e_begin
e2e_test "clicking a tab activates its editor; a minimised one is restored" \
  test_click_activates_and_restores
e2e_test "middle click closes an editor; right click opens the tab menu, on empty space too" \
  test_middle_click_closes_and_right_click_opens_the_menu
e2e_test "dragging the first tab onto the third puts it last" test_drag_reorders_the_strip
e2e_test "placement -1 with margin 10 docks at the editor's left + 10 and top" \
  test_docks_beside_the_editor_in_front
e2e_test "常に手前に表示 makes the bar top-most" test_always_on_top_from_the_title_menu
e2e_test "/rilo activates the selected editor once" test_rilo_switch_activates_once
e2e_end
