#!/usr/bin/env bash
# Closing editor windows from the tab menu, and closing the bar: the order in which editors are
# asked (seen in their logs), the bounded exit sequence, and the settings written at close.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# tab_menu TAB DOWNS: the tab menu of tab TAB, the entry reached by DOWNS presses of the down
# arrow (the separator is skipped): 1 this tab, 2 others, 3 left, 4 right, 5 all.
tab_menu() {
  local xy
  read -r -a xy <<<"$(probe tab-point "$1")"
  xdotool mousemove "${xy[0]}" "${xy[1]}" click 3
  wait_until 3 menu_shown || fail "no tab menu"
  local keys=()
  local i
  for ((i = 0; i < $2; i++)); do keys+=(down); done
  probe keys "${keys[@]}" return
}

# The documents (1-based, in opening order) that were asked to close, in the order asked.
asked() {
  local log w i
  log="$(editor_log ed)"
  awk '$1 == "CLOSE" || $1 == "CLOSE-DECLINED" { print $2 }' "$log" | while read -r w; do
    i=$(editor_windows ed | grep -n "^$w\$" | cut -d: -f1)
    echo "$i"
  done | tr '\n' ' '
}

# n editors in one process; tabs come newest first: with 4, [d c b a].
editors() {
  local docs=(a b c d)
  local args=()
  local i
  for ((i = 0; i < $1; i++)); do args+=("C:\\c\\${docs[$i]}.txt"); done
  editor_start ed "${args[@]}" --pos=200,300,500,300
  bar_start
  local want=()
  for ((i = $1 - 1; i >= 0; i--)); do want+=("${docs[$i]}.txt"); done
  captions 5000 "${want[@]}"
}

test_close_all() {
  editors 3 # tabs c b a
  tab_menu 0 5
  captions 8000
  expect_eq "1 2 3 " "$(asked)" "asked from the last tab down"
}

test_close_others() {
  editors 3 # tabs c b a
  tab_menu 1 2
  captions 8000 b.txt
  expect_eq "1 3 " "$(asked)" "the third tab, then the first"
}

test_close_left() {
  editors 4 # tabs d c b a
  tab_menu 2 3
  captions 8000 b.txt a.txt
  expect_eq "3 4 " "$(asked)" "the second tab, then the first"
}

test_close_right() {
  editors 4 # tabs d c b a
  tab_menu 1 4
  captions 8000 d.txt c.txt
  expect_eq "1 2 " "$(asked)" "the fourth tab, then the third"
}

# exit_ends_between MIN MAX: starts the bar over the editors first, mid and last, closes it
# and fails unless it ends MIN to MAX ms later.
exit_ends_between() {
  bar_start
  captions 5000 first.txt mid.txt last.txt
  local start elapsed
  start=$(e2e_now_ms)
  probe close-bar >/dev/null
  wait_until 10 bar_gone || fail "the bar did not end"
  elapsed=$(($(e2e_now_ms) - start))
  echo "the bar ended after $elapsed ms"
  if [ "$elapsed" -lt "$1" ] || [ "$elapsed" -ge "$2" ]; then fail "ended after $elapsed ms"; fi
}

test_exit_with_take_all_ends_within_the_bound() {
  mkdir -p "$E2E_DIR/app"
  printf '[Window]\r\nTakeWithAllRilo=1\r\n' >"$E2E_DIR/app/RiloTab.ini"
  editor_start last 'C:\x\last.txt' --decline-close
  editor_start mid 'C:\x\mid.txt'
  editor_start first 'C:\x\first.txt'
  exit_ends_between 4900 6500
  wait_log last '^CLOSE-DECLINED '
  # The declining editor and every editor not yet asked are still there.
  expect_eq 3 "$(probe editors | wc -l)" "editors left"
  ! grep -q '^CLOSE' "$(editor_log mid)" || fail "mid was asked"
  expect_match '^TakeWithAllRilo=1' "$(tr -d '\r' <"$E2E_DIR/app/RiloTab.ini")" "settings kept"
  expect_match '^DoubleSuicide=0' "$(tr -d '\r' <"$E2E_DIR/app/RiloTab.ini")" "user's choice kept"
}

test_exit_with_slow_editors_ends_within_the_bound() {
  mkdir -p "$E2E_DIR/app"
  printf '[Window]\r\nTakeWithAllRilo=1\r\n' >"$E2E_DIR/app/RiloTab.ini"
  # Each takes 4.9 s inside WM_CLOSE; one after another they would hold the bar 14.7 s.
  editor_start last 'C:\x\last.txt' --close-delay=4900
  editor_start mid 'C:\x\mid.txt' --close-delay=4900
  editor_start first 'C:\x\first.txt' --close-delay=4900
  exit_ends_between 4800 6500
  wait_log last '^CLOSE '
  ! grep -q '^CLOSE' "$(editor_log first)" || fail "first was asked after the bound"
}

# The visible message boxes (dialogs of class #32770) on the screen.
visible_boxes() {
  local m n=0
  for m in $(probe windows '#32770' 2>/dev/null); do
    [ "$(probe info "$m" | cut -d' ' -f5)" = 1 ] && n=$((n + 1))
  done
  echo "$n"
}
one_box() { [ "$(visible_boxes)" = 1 ]; }
more_boxes() { [ "$(visible_boxes)" -gt 1 ]; }

# A box comes once; the bar's timer ticks inside it for 3 s without a second box; "return"
# answers Yes (quit without saving) and the bar ends.
quit_with_unwritable_settings() {
  wait_until 5 one_box || fail "no question"
  e2e_screenshot question >/dev/null
  ! wait_until 3 more_boxes || fail "a second box"
  probe keys return >/dev/null
  wait_until 5 bar_gone || fail "the bar did not end after Yes"
}

click_close_button() {
  local r
  read -r -a r <<<"$(probe rect TRiloTabMainForm)"
  click_at $((r[2] - 3 - 11)) $((r[1] + 12))
}

test_close_button_with_unwritable_settings() {
  editor_start ed 'C:\s\s.txt'
  bar_start
  captions 5000 s.txt
  mkdir "$E2E_DIR/app/RiloTab.ini" # a folder where the file would be written
  click_close_button
  quit_with_unwritable_settings
  [ -d "$E2E_DIR/app/RiloTab.ini" ] || fail "the folder in the settings file's place has gone"
}

test_close_button_with_read_only_settings() {
  mkdir -p "$E2E_DIR/app"
  printf '[Window]\r\nLeft=5\r\n' >"$E2E_DIR/app/RiloTab.ini"
  chmod a-w "$E2E_DIR/app/RiloTab.ini"
  editor_start ed 'C:\s\s.txt'
  bar_start
  captions 5000 s.txt
  click_close_button
  quit_with_unwritable_settings
  expect_eq "$(printf '[Window]\r\nLeft=5\r\n')" "$(cat "$E2E_DIR/app/RiloTab.ini")" "file kept"
  [ ! -e "$E2E_DIR/app/RiloTab.ini.tmp" ] || fail "a temporary file left beside it"
}

test_auto_close_with_unwritable_settings() {
  mkdir -p "$E2E_DIR/app"
  printf '[Window]\r\nDoubleSuicide=1\r\n' >"$E2E_DIR/app/RiloTab.ini"
  editor_start ed 'C:\s\s.txt'
  bar_start
  captions 5000 s.txt
  rm "$E2E_DIR/app/RiloTab.ini"
  mkdir "$E2E_DIR/app/RiloTab.ini"
  # The last editor goes: the bar closes by itself.
  expect_eq gone "$(probe close "$(editor_window ed 1)" 3000)" "editor closed"
  quit_with_unwritable_settings
  [ -d "$E2E_DIR/app/RiloTab.ini" ] || fail "the folder in the settings file's place has gone"
}

test_close_button_writes_the_settings() {
  editor_start ed 'C:\s\s.txt'
  bar_start
  captions 5000 s.txt
  [ ! -e "$E2E_DIR/app/RiloTab.ini" ] || fail "a settings file before the first close"
  local r
  read -r -a r <<<"$(probe rect TRiloTabMainForm)"
  # The "X" button: 23 x 22 at 3 pixels from the right edge, 1 from the top.
  click_at $((r[2] - 3 - 11)) $((r[1] + 12))
  wait_until 5 bar_gone || fail "the bar did not close"
  # A new file is ANSI when the code page holds its text (a Japanese one does), else UTF-8 with
  # its mark; either way the Japanese font name survives.
  local ini file="$E2E_DIR/app/RiloTab.ini"
  if [ "$(head -c 3 "$file")" = $'\xEF\xBB\xBF' ]; then
    ini="$(tail -c +4 "$file" | tr -d '\r')"
  else
    ini="$(iconv -f CP932 -t UTF-8 <"$file" | tr -d '\r')"
  fi
  expect_match '^\[Window\]$' "$ini" "window section"
  expect_match '^FontName=メイリオ$' "$ini" "font name"
  expect_match "^Left=${r[0]}\$" "$ini" "left"
  expect_match '^RiloHelpName=.*Help\.rla$' "$ini" "help path"
  expect_no_match 'wsMaximized' "$ini" "never written"
  # No editor was touched.
  ! grep -q '^CLOSE' "$(editor_log ed)" || fail "the editor was asked to close"
}

e2e_begin
e2e_test "close all: the third, the second, then the first tab's editor" test_close_all
e2e_test "close others from the second of three" test_close_others
e2e_test "close to the left from the third of four" test_close_left
e2e_test "close to the right from the second of four" test_close_right
e2e_test "exit with TakeWithAllRilo and a declining editor ends within 5-6 s" \
  test_exit_with_take_all_ends_within_the_bound
e2e_test "exit with TakeWithAllRilo and editors slow to close ends within 5-6.5 s" \
  test_exit_with_slow_editors_ends_within_the_bound
e2e_test "the X button closes the bar and writes the settings file" \
  test_close_button_writes_the_settings
e2e_test "X with an unwritable settings file: one question, and the bar can quit" \
  test_close_button_with_unwritable_settings
e2e_test "X with a read-only settings file: one question, the file kept" \
  test_close_button_with_read_only_settings
e2e_test "auto close with an unwritable settings file: one question while the timer ticks" \
  test_auto_close_with_unwritable_settings
e2e_end
