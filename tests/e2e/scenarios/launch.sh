#!/usr/bin/env bash
# Starting the editor from the bar, with real input: "+" with the default command line, Shift+"+"
# with a typed one kept in the history, the help button with and without "Help.rla", the
# missing-editor message, and the bookmark menu (nested, with book images) opening its entries.
# Editors the bar starts log to launched.log (RILOQUEND_TEST_SWITCHES reaches them through the
# bar's environment).
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# settings LINE...: the bar's settings file before it starts.
settings() {
  mkdir -p "$E2E_DIR/app"
  printf '%s\r\n' "$@" >"$E2E_DIR/app/RiloTab.ini"
}

# The bar, with every editor it starts logging to launched.log.
launching_bar() {
  rm -f "$E2E_DIR/launched.log"
  export RILOQUEND_TEST_SWITCHES="--log=$(winpath "$E2E_DIR/launched.log")"
  bar_start "$@"
  unset RILOQUEND_TEST_SWITCHES
}
launched() { [ -f "$E2E_DIR/launched.log" ]; }

# BAR: the bar's rectangle (left top right bottom).
read_bar() { read -r -a BAR <<<"$(probe rect TRiloTabMainForm)"; }
# Centres of the title strip's buttons: "+" at 2, bookmarks at 31, "?" 50 from the right edge.
new_button() { read_bar && echo $((BAR[0] + 13)) $((BAR[1] + 12)); }
bookmark_button() { read_bar && echo $((BAR[0] + 42)) $((BAR[1] + 12)); }
help_button() { read_bar && echo $((BAR[2] - 39)) $((BAR[1] + 12)); }

# click_with X Y KEY...: the pointer rests there, then a left click with the keys held.
click_with() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool mousemove $(($1 + 1)) "$2"
  shift 2
  probe click "$@"
}

# visible_window CLASS: the first visible top-level window of the class.
visible_window() {
  local w
  for w in $(probe windows "$1" 2>/dev/null); do
    [ "$(probe info "$w" | cut -d' ' -f5)" = 1 ] && echo "$w" && return 0
  done
  return 1
}
window_shown() { visible_window "$1" >/dev/null; }
no_window() { ! window_shown "$1"; }
# Popup menus on the screen (a submenu is one more).
menus_shown() {
  local m n=0
  for m in $(probe windows '#32768' 2>/dev/null); do
    [ "$(probe info "$m" | cut -d' ' -f5)" = 1 ] && n=$((n + 1))
  done
  [ "$n" = "$1" ]
}
# into_folder: opens the first entry's submenu from the keyboard.
into_folder() {
  probe keys down right
  wait_until 5 menus_shown 2 || fail "the folder's submenu did not open"
}
# in_front N: the Nth window the bar's launches opened is in front, brought there after the
# pass that found it (the next menu must not open before that).
opened() { [ "$(grep -c '^OPEN ' "$E2E_DIR/launched.log")" -ge "$1" ]; }
in_front() {
  wait_until 10 opened "$1" || fail "launched window $1 did not open"
  local w
  w=$(awk '$1 == "OPEN" { print $2 }' "$E2E_DIR/launched.log" | sed -n "${1}p")
  wait_until 5 foreground_is "$w" || fail "launched window $1 is not in front: $(probe foreground)"
  probe wait-tabs "$1" 5000 >/dev/null || fail "no tab for launched window $1"
}
foreground_is() { [ "$(probe foreground | cut -d' ' -f2)" = "$1" ]; }

test_plus_starts_the_default_command_line() {
  settings '[Execute]' 'DefaultCommandLine=C:\x\plain.txt'
  launching_bar
  # shellcheck disable=SC2046
  click_at $(new_button)
  wait_log launched '^ARGS C:\\x\\plain\.txt$' 10
  captions 5000 plain.txt
  # The new window comes forward once a pass has found it.
  in_front 1
  [ "$(grep -c '^ARGS' "$E2E_DIR/launched.log")" = 1 ] || fail "more than one launch"
  # The plain launch's line is the next dialog's text, saved at exit.
  probe close-bar >/dev/null
  wait_until 5 bar_gone || fail "the bar did not end"
  expect_match '^LastCommandLine=C:\\x\\plain\.txt' "$(tr -d '\r' <"$E2E_DIR/app/RiloTab.ini")" \
    "saved last command line"
}

test_shift_plus_asks_and_keeps_the_line_in_the_history() {
  settings '[Execute]' 'History0=older line' 'DefaultCommandLine=C:\x\plain.txt'
  launching_bar
  # shellcheck disable=SC2046
  click_with $(new_button) shift
  wait_until 5 window_shown RiloTabDialog || fail "no command-line dialog"
  local dialog texts
  dialog=$(visible_window RiloTabDialog)
  texts=$(probe texts "$dialog")
  expect_match '^RiloTabDialog コマンドラインを指定して新規$' "$texts" "dialog caption"
  expect_match '^Static コマンドライン$' "$texts" "label"
  probe type 'C:\x\typed.txt'
  e2e_screenshot command_line_dialog >/dev/null
  probe keys return
  wait_log launched '^ARGS C:\\x\\typed\.txt$' 10
  ! grep -q 'plain' "$E2E_DIR/launched.log" || fail "the default command line was started"
  local ini
  ini=$(tr -d '\r' <"$E2E_DIR/app/RiloTab.ini")
  expect_match '^History0=C:\\x\\typed\.txt$' "$ini" "new History0"
  expect_match '^History1=older line$' "$ini" "older entry moved down"
  expect_match '^DefaultCommandLine=C:\\x\\plain\.txt$' "$ini" "other keys kept"
}

test_help_opens_read_only_at_the_chapter() {
  mkdir -p "$E2E_DIR/app"
  : >"$E2E_DIR/app/Help.rla"
  launching_bar
  # shellcheck disable=SC2046
  click_at $(help_button)
  wait_log launched '^ARGS ".*\\app\\Help\.rla" /RO /L"多重起動を管理する『RiloTab』"$' 10
  wait_log launched '^SWITCH /RO$' 5
  wait_log launched '^SWITCH /L 多重起動を管理する『RiloTab』$' 5
}

test_help_missing_asks_for_its_place() {
  launching_bar
  # shellcheck disable=SC2046
  click_at $(help_button)
  wait_until 10 window_shown '#32770' || fail "no open-file dialog"
  local box
  box=$(visible_window '#32770')
  expect_match 'RiloQuend ヘルプファイルの場所を指定してください$' "$(probe info "$box")" \
    "dialog title"
  e2e_screenshot help_file_dialog >/dev/null
  probe keys escape
  wait_until 5 no_window '#32770' || fail "the dialog did not close"
  ! launched || fail "an editor was started"
}

test_missing_editor_shows_the_message_and_starts_nothing() {
  launching_bar
  rm "$E2E_DIR/app/RiloQuend.exe"
  # shellcheck disable=SC2046
  click_at $(new_button)
  wait_until 5 window_shown '#32770' || fail "no message"
  local box
  box=$(visible_window '#32770')
  expect_match '^Static RiloQuend\.exe\\rが見つかりません\\r同じフォルダにおいてください$' \
    "$(probe texts "$box")" "message"
  e2e_screenshot missing_editor >/dev/null
  probe keys return
  wait_until 5 no_window '#32770' || fail "the message did not close"
  ! launched || fail "an editor was started"
  [ -z "$(probe windows TRiloMainForm)" ] || fail "an editor window exists"
}

# A nested bookmark file, UTF-8 with its mark: a folder with two documents (one with a link),
# a document, a separator line and a document whose path has blanks.
bookmark_file() {
  mkdir -p "$E2E_DIR/app"
  {
    printf '\xef\xbb\xbf'
    printf '%s\r\n' $'\t<Version>2' $'\t<Tree>' $'資料フォルダ\t' $'\t設定の手引き' \
      $'\t使い方(&U)' 'メモ' '-' '空白 のある 名前' $'\t</Tree>' \
      $'\t<Number>1' $'\t<Path>/' $'\t<Number>2' $'\t<Path>C:\\bm\\setup.rla' \
      $'\t<Number>3' $'\t<Path>C:\\bm\\usage.rla' $'\t<Link>第2章' \
      $'\t<Number>4' $'\t<Path>C:\\bm\\memo.rla' $'\t<Number>5' $'\t<Path>-' \
      $'\t<Number>6' $'\t<Path>C:\\bm\\with blanks.rla'
  } >"$E2E_DIR/app/RiloQuend.rbm"
}

# open_bookmarks: a click on the bookmark button; the menu's corner is 31 right of and 1 below
# the button's.
open_bookmarks() {
  # shellcheck disable=SC2046
  click_at $(bookmark_button)
  wait_until 5 menu_shown || fail "no bookmark menu"
  read_bar
  local m
  m=$(visible_menu)
  expect_eq "$((BAR[0] + 62)) $((BAR[1] + 2))" "$(probe rect "$m" | cut -d' ' -f1-2)" \
    "menu corner"
}

test_bookmark_menu_opens_its_entries() {
  bookmark_file
  launching_bar
  open_bookmarks
  sleep 0.3 # the menu draws; only for the picture
  e2e_screenshot bookmarks_menu >/dev/null
  # Into the folder's submenu: its own entry, a line, then the children.
  into_folder
  sleep 0.3 # the submenu draws; only for the picture
  e2e_screenshot bookmarks >/dev/null
  probe keys down return
  wait_until 5 menu_gone || fail "the menu stayed"
  wait_log launched '^ARGS "C:\\bm\\setup\.rla"$' 10
  in_front 1
  # The entry with a link reaches the editor as stored.
  open_bookmarks
  into_folder
  probe keys down down return
  wait_log launched '^ARGS "C:\\bm\\usage\.rla" "/L第2章"$' 10
  wait_log launched '^SWITCH /L 第2章$' 5
  in_front 2
  # The folder's own entry opens nothing.
  open_bookmarks
  into_folder
  probe keys return
  wait_until 5 menu_gone || fail "the menu stayed"
  # Ctrl+B opens the menu at the same place.
  local mark
  mark=$(log_mark launched)
  probe activate "$(probe windows TRiloTabMainForm | head -1)" >/dev/null
  probe keys control+66
  wait_until 5 menu_shown || fail "Ctrl+B opened no menu"
  expect_eq "$((BAR[0] + 62)) $((BAR[1] + 2))" "$(probe rect "$(visible_menu)" | cut -d' ' -f1-2)" \
    "menu corner after Ctrl+B"
  # Shift+Enter on the entry with blanks: a command line first, then the path unquoted.
  probe keys down down down shift+return
  wait_until 5 window_shown RiloTabDialog || fail "no command-line dialog"
  expect_match '^RiloTabDialog コマンドラインを指定して開く$' \
    "$(probe texts "$(visible_window RiloTabDialog)")" "dialog caption"
  probe type '/RO'
  probe keys return
  wait_log launched '^ARGS C:\\bm\\with blanks\.rla /RO$' 10 "$mark"
  expect_eq 3 "$(grep -c '^ARGS' "$E2E_DIR/launched.log")" "launches"
}

test_bookmark_button_follows_the_file() {
  launching_bar
  # No file: the button does nothing, nor does Ctrl+B.
  # shellcheck disable=SC2046
  click_at $(bookmark_button)
  ! wait_until 1 menu_shown || fail "a menu without a bookmark file"
  bookmark_file
  open_bookmarks
  probe keys escape
  wait_until 5 menu_gone || fail "the menu stayed"
}

# 30,000 documents at one level, UTF-8 with its mark.
huge_bookmark_file() {
  mkdir -p "$E2E_DIR/app"
  {
    printf '\xef\xbb\xbf'
    printf '%s\r\n' $'\t<Version>2' $'\t<Tree>'
    awk 'BEGIN { for (i = 0; i < 30000; i++) printf "文書 %d\r\n", i }'
    printf '%s\r\n' $'\t</Tree>'
    awk 'BEGIN { for (i = 0; i < 30000; i++) printf "\t<Path>C:\\bm\\d%d.rla\r\n", i }'
  } >"$E2E_DIR/app/RiloQuend.rbm"
}

test_a_huge_bookmark_file_opens_its_menu_at_once() {
  huge_bookmark_file
  launching_bar
  local start
  # shellcheck disable=SC2046
  click_at $(bookmark_button)
  start=$(e2e_now_ms)
  wait_until 3 menu_shown || fail "the menu of 30,000 entries did not open within 3 s"
  echo "menu on the screen $(($(e2e_now_ms) - start)) ms after the click"
  e2e_screenshot huge_bookmarks >/dev/null
  # The bar answers while its menu is up.
  probe send "$(probe windows TRiloTabMainForm | head -1)" 0 0 0 2000 >/dev/null ||
    fail "the bar does not answer while its menu is up"
  # The last entry goes on with the rest: its first entry is the file's 1,001st.
  probe keys up right
  wait_until 5 menus_shown 2 || fail "the rest of the level did not open"
  probe keys return
  wait_until 5 menu_gone || fail "the menu stayed"
  wait_log launched '^ARGS "C:\\bm\\d1000\.rla"$' 10
}

e2e_begin
e2e_test '"+" starts the editor with the default command line and brings it forward' \
  test_plus_starts_the_default_command_line
e2e_test 'Shift+"+" asks; the typed line is started and heads the history' \
  test_shift_plus_asks_and_keeps_the_line_in_the_history
e2e_test 'help opens Help.rla read-only with the link switch' test_help_opens_read_only_at_the_chapter
e2e_test 'help without Help.rla asks for its place' test_help_missing_asks_for_its_place
e2e_test 'a missing editor gives the three-line message and starts nothing' \
  test_missing_editor_shows_the_message_and_starts_nothing
e2e_test 'the bookmark menu opens plain, linked and Shift entries' \
  test_bookmark_menu_opens_its_entries
e2e_test 'the bookmark button works once the file exists' test_bookmark_button_follows_the_file
e2e_test 'a bookmark file of 30,000 entries opens its menu at once' \
  test_a_huge_bookmark_file_opens_its_menu_at_once
e2e_end
