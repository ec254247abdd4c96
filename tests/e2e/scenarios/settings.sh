#!/usr/bin/env bash
# The settings file as the real program reads and writes it: a prepared file shapes the window
# (position, size, colour, font, stay-on-top), and closing writes it back whole.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

ini() { tr -d '\r' <"$E2E_DIR/app/RiloTab.ini"; }

test_prepared_file_shapes_the_window_and_comes_back() {
  mkdir -p "$E2E_DIR/app"
  # UTF-8 with its mark, a comment, a history key and a section we do not know.
  {
    printf '\xef\xbb\xbf; kept by hand\r\n'
    printf '[Window]\r\nLeft=150\r\nTop=120\r\nWidth=600\r\nHeight=140\r\n'
    printf 'TopMost=1\r\nTitleBarColor=$0000FF\r\nTabControlSameColor=1\r\n'
    printf '[TabsOptions]\r\nFontName=メイリオ\r\nFontSize=12\r\nFontStyle=1\r\n'
    printf '[Execute]\r\nHistory0=/RO 文書.txt\r\n'
    printf '[Plugin]\r\nAnswer=42\r\n'
  } >"$E2E_DIR/app/RiloTab.ini"
  editor_start ed 'C:\s\設定.txt' --pos=300,400,400,200
  bar_start
  probe wait-tabs 1 5000 >/dev/null || fail "no tab"
  expect_eq "150 120 750 260" "$(probe rect TRiloTabMainForm)" "window rectangle"
  expect_eq 1 "$(probe topmost TRiloTabMainForm)" "stay on top"
  e2e_screenshot red-bar >/dev/null

  probe close-bar >/dev/null
  wait_until 5 bar_gone || fail "the bar did not close"
  head -c 3 "$E2E_DIR/app/RiloTab.ini" | od -An -tx1 | grep -q 'ef bb bf' ||
    fail "the byte-order mark is gone"
  local text
  text="$(ini)"
  expect_match '^Left=150$' "$text" "left"
  expect_match '^Height=140$' "$text" "height"
  expect_match '^TopMost=1$' "$text" "top-most"
  expect_match '^TitleBarColor=255$' "$text" "colour as a number"
  expect_match '^FontSize=12$' "$text" "font size"
  expect_match '^History0=/RO 文書.txt$' "$text" "history kept"
  expect_match '^Answer=42$' "$text" "unknown key kept"
  expect_no_match 'kept by hand' "$text" "comments go"
}

test_reachability_brings_a_lost_window_back() {
  mkdir -p "$E2E_DIR/app"
  printf '[Window]\r\nLeft=5000\r\nTop=-500\r\n' >"$E2E_DIR/app/RiloTab.ini"
  bar_start
  expect_eq "0 0" "$(probe rect TRiloTabMainForm | cut -d' ' -f1-2)" "moved back to the origin"
}

test_a_linked_settings_file_stays_a_link() {
  # The settings file is a link (made by the host: Wine makes none) to a file kept elsewhere.
  mkdir -p "$E2E_DIR/app" "$E2E_DIR/store"
  rm -f "$E2E_DIR/store/"*
  printf '[Window]\r\nLeft=150\r\nTop=120\r\n[Plugin]\r\nAnswer=42\r\n' \
    >"$E2E_DIR/store/settings.ini"
  ln -s "$E2E_DIR/store/settings.ini" "$E2E_DIR/app/RiloTab.ini"
  bar_start
  expect_eq "150 120" "$(probe rect TRiloTabMainForm | cut -d' ' -f1-2)" "read through the link"
  probe close-bar >/dev/null
  wait_until 5 bar_gone || fail "the bar did not close"
  [ -L "$E2E_DIR/app/RiloTab.ini" ] || fail "the link became a plain file"
  local text
  text="$(tr -d '\r' <"$E2E_DIR/store/settings.ini")"
  expect_match '^Left=150$' "$text" "left"
  expect_match '^Width=[0-9]+$' "$text" "written by the bar"
  expect_match '^Answer=42$' "$text" "unknown key kept"
  expect_eq "settings.ini" "$(ls "$E2E_DIR/store")" "nothing left beside the file"
}

e2e_begin
e2e_test "a prepared settings file shapes the window and is written back" \
  test_prepared_file_shapes_the_window_and_comes_back
e2e_test "a window saved out of reach opens at the origin" test_reachability_brings_a_lost_window_back
e2e_test "a settings file that is a link is written through it" \
  test_a_linked_settings_file_stays_a_link
e2e_end
