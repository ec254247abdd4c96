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

# The visible message boxes (dialogs of class #32770) on the screen.
visible_boxes() {
  local m n=0
  for m in $(probe windows '#32770' 2>/dev/null); do
    [ "$(probe info "$m" | cut -d' ' -f5)" = 1 ] && n=$((n + 1))
  done
  echo "$n"
}
one_box() { [ "$(visible_boxes)" = 1 ]; }
held() { grep -q '^held' "$E2E_DIR/hold.out"; }

test_a_file_held_at_start_keeps_every_value() {
  # Another program (a scanner, a sync tool) holds the file while the bar starts, then lets go.
  mkdir -p "$E2E_DIR/app"
  local file="$E2E_DIR/app/RiloTab.ini"
  {
    printf '[Window]\r\nTop=120\r\nLeft=150\r\nWidth=600\r\nHeight=140\r\nTopMost=1\r\n'
    printf 'TitleBarColor=255\r\n\r\n[Execute]\r\nDefaultCommandLine=C:\\文書\\既定.txt\r\n\r\n'
    printf '[TabsOptions]\r\nFontName=Arial\r\nFontSize=12\r\n\r\n[Other]\r\nRectMargin=7\r\n\r\n'
    printf '[Keyboard]\r\nNextTab=Ctrl+PageDown\r\n\r\n'
  } >"$file"
  cp "$file" "$E2E_DIR/before.ini"
  probe hold "$file" 8000 >"$E2E_DIR/hold.out" 2>&1 &
  local holder=$!
  e2e_track "$holder"
  wait_until 10 held || fail "the file was not held"
  bar_start
  wait_until 10 one_box || fail "no word of the unreadable file"
  wait "$holder" || fail "the holder failed"
  probe hold "$file" 0 >/dev/null || fail "the file is still held"
  probe keys return >/dev/null
  expect_eq "0 0" "$(probe rect TRiloTabMainForm | cut -d' ' -f1-2)" "the designed place"
  probe close-bar >/dev/null
  wait_until 5 bar_gone || fail "the bar did not close"
  cmp -s "$E2E_DIR/before.ini" "$file" || fail "the file changed: $(tr -d '\r' <"$file")"
}

e2e_begin
e2e_test "a prepared settings file shapes the window and is written back" \
  test_prepared_file_shapes_the_window_and_comes_back
e2e_test "a window saved out of reach opens at the origin" test_reachability_brings_a_lost_window_back
e2e_test "a settings file that is a link is written through it" \
  test_a_linked_settings_file_stays_a_link
e2e_test "a settings file held by another program at start keeps every value" \
  test_a_file_held_at_start_keeps_every_value
e2e_end
