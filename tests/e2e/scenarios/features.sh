#!/usr/bin/env bash
# Tabs told apart and got back: two documents of one name read apart, a document closed with
# the middle button comes back with Ctrl+Shift+T, and the tab order outlives a restart of the
# bar. Editors the bar starts log to launched.log.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

foreground_is() { [ "$(probe foreground | cut -d' ' -f2)" = "$1" ]; }
# passes_since MARK N: the editor has been queried N times since log line MARK.
passes_since() { [ "$(log_since ed "$1" | grep -c '^QUERY ')" -ge "$2" ]; }
ini() { cat "$E2E_DIR/app/RiloTab.ini"; }
# launches N: editors the bar started have logged N starts.
launches() { [ "$(grep -c '^ARGS' "$E2E_DIR/launched.log" 2>/dev/null)" = "$1" ]; }

test_same_names_read_apart() {
  editor_start ed 'C:\work\readme.txt' 'C:\docs\readme.txt' 'C:\docs\notes.txt' \
    --pos=300,300,500,300
  bar_start
  captions 5000 notes.txt "readme.txt - docs" "readme.txt - work"
  e2e_screenshot same-names >/dev/null
  # One of them goes: the other reads bare again.
  probe close "$(editor_window ed 2)" >/dev/null
  captions 5000 notes.txt readme.txt
}

test_middle_click_then_ctrl_shift_t_reopens() {
  editor_start ed 'C:\r\a.txt' 'C:\r\b.txt' 'C:\r\c.txt' --pos=300,300,500,300
  rm -f "$E2E_DIR/launched.log"
  RILOQUEND_TEST_SWITCHES="--log=$(winpath "$E2E_DIR/launched.log")" bar_start
  captions 5000 c.txt b.txt a.txt
  click_tab 0 2
  captions 5000 b.txt a.txt
  click_tab 0 2
  captions 5000 a.txt
  local a
  a=$(editor_window ed 1)
  probe activate "$a" >/dev/null
  wait_until 3 foreground_is "$a" || fail "a.txt is not in front"
  # The key is taken by a pass that sees the editor in front with a document to reopen; two
  # queries of the one window are two passes, so one of them has ended.
  local mark
  mark=$(log_mark ed)
  wait_until 5 passes_since "$mark" 2 || fail "no passes"
  probe keys control+shift+T >/dev/null
  wait_until 10 launches 1 || fail "no editor started"
  expect_eq '"C:\r\b.txt"' "$(grep '^ARGS' "$E2E_DIR/launched.log" | cut -d' ' -f2-)" \
    "the newest closed document, quoted"
  captions 10000 a.txt b.txt

  # The older one from the tab menu's last entry, its submenu's first entry.
  local xy
  read -r -a xy <<<"$(probe tab-point 0)"
  xdotool mousemove "${xy[0]}" "${xy[1]}" click 3
  wait_until 3 menu_shown || fail "no tab menu"
  e2e_screenshot tab-menu >/dev/null
  probe keys up right >/dev/null
  sleep 0.3
  e2e_screenshot reopen-submenu >/dev/null
  probe keys return >/dev/null
  wait_until 10 launches 2 || fail "no second launch"
  expect_eq '"C:\r\c.txt"' "$(grep '^ARGS' "$E2E_DIR/launched.log" | tail -1 | cut -d' ' -f2-)" \
    "the submenu's document"
  captions 10000 a.txt b.txt c.txt
}

test_order_survives_a_restart() {
  editor_start ed 'C:\o\a.txt' 'C:\o\b.txt' 'C:\o\c.txt' --pos=300,300,500,300
  bar_start
  captions 5000 c.txt b.txt a.txt
  probe close-bar >/dev/null
  wait_until 5 bar_gone || fail "the bar did not close"
  expect_match '^\[TabOrder\]' "$(ini)" "the settings file"
  # a is used last: it now stands first in the system's window order.
  local a
  a=$(editor_window ed 1)
  probe activate "$a" >/dev/null
  wait_until 3 foreground_is "$a" || fail "a.txt is not in front"
  bar_start
  captions 5000 c.txt b.txt a.txt
  probe close-bar >/dev/null
  wait_until 5 bar_gone || fail "the bar did not close"
  # Without the saved order the same windows come in the system's order.
  sed -i '/^\[TabOrder\]/,$d' "$E2E_DIR/app/RiloTab.ini"
  bar_start
  captions 5000 a.txt c.txt b.txt
}

e2e_begin
e2e_test "two readme.txt in different folders read apart" test_same_names_read_apart
e2e_test "a tab closed with the middle button comes back with Ctrl+Shift+T" \
  test_middle_click_then_ctrl_shift_t_reopens
e2e_test "three editors keep their order across a restart of the bar" \
  test_order_survives_a_restart
e2e_end
