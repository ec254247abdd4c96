#!/usr/bin/env bash
# The options dialog of the real program, driven with real keys and clicks: it opens with
# Ctrl+O, its preview follows the tab options at once, OK repaints the bar and the settings
# file holds the new values after exit; its underlined letters work from the keyboard; Shift with the options button opens the settings file
# through the shell instead.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

DIALOG=RiloTabDialog
VK_O=0x4F VK_HOME=0x24 VK_END=0x23 VK_BACK=0x08

ini() { tr -d '\r' <"$E2E_DIR/app/RiloTab.ini"; }
# dialog_up: the handle of the options dialog on the screen (hidden ones may linger).
dialog_up() {
  local w
  for w in $(probe windows "$DIALOG" 2>/dev/null); do
    [ "$(probe info "$w" | cut -d' ' -f5)" = 1 ] && echo "$w" && return 0
  done
  return 1
}
dialog_gone() { ! dialog_up; }

# centre_of HWND: the middle of a window on the screen.
centre_of() {
  local r
  read -r -a r <<<"$(probe rect "$1")"
  echo $(((r[0] + r[2]) / 2)) $(((r[1] + r[3]) / 2))
}
click_window() {
  local xy
  read -r -a xy <<<"$(centre_of "$1")"
  click_at "${xy[0]}" "${xy[1]}"
}

# The colour of one screen pixel as rrggbb.
pixel_at() {
  import -display "$DISPLAY" -window root -crop "1x1+$1+$2" -depth 8 txt:- |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr 'A-F' 'a-f'
}
title_strip_is() {
  local r
  read -r -a r <<<"$(probe rect TRiloTabMainForm)"
  [ "$(pixel_at $((r[0] + 120)) $((r[1] + 3)))" = "$1" ]
}

rows_of() { probe tabs "$1" | sed -n 's/.*rows=\([0-9]*\).*/\1/p'; }
tab_width() {
  local r
  read -r -a r <<<"$(probe tab-rect "$2" "$1")"
  echo $((r[2] - r[0]))
}

open_with_ctrl_o() {
  probe activate "$(probe windows TRiloTabMainForm | head -1)" >/dev/null
  probe keys +control "$VK_O" -control >/dev/null
  wait_until 5 dialog_up || fail "Ctrl+O showed no options dialog"
}

test_options_dialog_edits_and_ok_applies() {
  editor_start ed 'C:\o\設定.txt' --pos=300,400,400,200
  bar_start
  probe wait-tabs 1 5000 >/dev/null || fail "no tab"
  open_with_ctrl_o
  local dlg pages preview
  dlg="$(dialog_up)"
  expect_eq "設定" "$(probe info "$dlg" | cut -d' ' -f10-)" "dialog caption"
  # The client area is 477 x 387 at 96 dpi, inside the dialog's frame.
  read -r -a r <<<"$(probe rect "$dlg")"
  [ $((r[2] - r[0])) -ge 477 ] && [ $((r[2] - r[0])) -lt 500 ] || fail "dialog width ${r[*]}"
  e2e_screenshot page-general >/dev/null

  # Behind the dialog the bar keeps its pass a second: editors come and go, the dialog stays,
  # and the bar's own buttons start nothing.
  editor_start ed2 'C:\o\二つ目.txt' --pos=700,100,300,150
  captions 5000 '設定.txt' '二つ目.txt'
  probe close "$(editor_window ed2 1)" >/dev/null
  captions 5000 '設定.txt'
  read -r -a b <<<"$(probe rect TRiloTabMainForm)"
  click_at $((b[2] - 497 + 432)) $((b[1] + 12))
  expect_eq "$dlg" "$(dialog_up)" "the same dialog still up"
  expect_eq 1 "$(probe windows "$DIALOG" | while read -r w; do probe info "$w"; done |
    awk '$5 == 1' | wc -l | tr -d ' ')" "one dialog on the screen"
  probe activate "$dlg" >/dev/null

  # The colour list has the focus: Home then Down picks "赤" and the preview strip follows.
  probe keys "$VK_HOME" down >/dev/null
  pages="$(probe child "$dlg" SysTabControl32 0)"
  preview="$(probe child "$dlg" SysTabControl32 1)"
  click_at $(probe tab-point 1 "$pages")
  wait_until 5 test "$(probe tabs "$pages" | sed -n 's/.*selected=\([0-9]*\).*/\1/p')" = 1 ||
    fail "page タブ not selected"
  expect_eq 9 "$(probe tabs "$preview" | head -1 | sed 's/count=\([0-9]*\).*/\1/')" "nine preview tabs"
  local rows
  rows="$(rows_of "$preview")"
  [ "$rows" -gt 1 ] || fail "the preview starts in several rows, has $rows"
  e2e_screenshot page-tabs >/dev/null

  # "多段タブ" off: one row at once; a width of 60: every preview tab 60 wide at once.
  click_window "$(probe child-text "$dlg" '多段タブ(&M)')"
  wait_until 5 test "$(rows_of "$preview")" = 1 || fail "the preview kept $(rows_of "$preview") rows"
  click_window "$(probe child "$dlg" Edit 3)"
  probe keys "$VK_END" "$VK_BACK" 0x36 0x30 >/dev/null
  wait_until 5 test "$(tab_width "$preview" 2)" = 60 ||
    fail "preview tab 2 is $(tab_width "$preview" 2) wide"
  expect_eq 60 "$(tab_width "$preview" 7)" "preview tab 7 width"
  e2e_screenshot page-tabs-narrow >/dev/null

  probe keys return >/dev/null
  wait_until 5 dialog_gone || fail "OK did not close the dialog"
  wait_until 5 title_strip_is ff0000 || fail "the title strip is not red: $(
    read -r -a r <<<"$(probe rect TRiloTabMainForm)"
    pixel_at $((r[0] + 120)) $((r[1] + 3))
  )"
  expect_eq 1 "$(probe tabs | head -1 | sed 's/.*rows=//')" "the bar's tabs in one row"
  e2e_screenshot bar-after-ok >/dev/null

  probe close-bar >/dev/null
  wait_until 5 bar_gone || fail "the bar did not close"
  local text
  text="$(ini)"
  expect_match '^TitleBarColor=255$' "$text" "title colour saved"
  expect_match '^TabWidth=60$' "$text" "tab width saved"
  expect_match '^MultiLine=0$' "$text" "one row saved"
}

# The keyboard alone: Alt+D reaches the default command line's edit, typed text replaces what
# it held, and Enter is OK.
test_alt_d_typed_text_and_enter_set_the_default_command_line() {
  mkdir -p "$E2E_DIR/app"
  printf '[Execute]\r\nDefaultCommandLine=/old\r\n' >"$E2E_DIR/app/RiloTab.ini"
  bar_start
  open_with_ctrl_o
  e2e_screenshot page-general-keys >/dev/null
  probe keys alt+D >/dev/null
  probe type '/RO new.txt' >/dev/null
  probe keys return >/dev/null
  wait_until 5 dialog_gone || fail "Enter did not close the dialog"
  probe close-bar >/dev/null
  wait_until 5 bar_gone || fail "the bar did not close"
  expect_match '^DefaultCommandLine=/RO new.txt$' "$(ini)" "the typed default command line saved"
}

test_cancel_leaves_the_bar_alone() {
  bar_start
  open_with_ctrl_o
  probe keys "$VK_HOME" down >/dev/null
  probe keys escape >/dev/null
  wait_until 5 dialog_gone || fail "Esc did not close the dialog"
  probe close-bar >/dev/null
  wait_until 5 bar_gone || fail "the bar did not close"
  expect_match '^TitleBarColor=-16777214$' "$(ini)" "title colour unchanged"
}

# The shell's "open" of .ini files copies the file it was given next to it, so the copy shows
# which file the bar asked to open.
set_ini_handler() {
  local target
  target="$(winpath "$E2E_DIR/opened.txt")"
  wine reg add 'HKCR\.ini' /ve /d RiloE2eIni /f >/dev/null 2>&1
  wine reg add 'HKCR\RiloE2eIni\shell\open\command' /ve \
    /d "C:\\windows\\system32\\cmd.exe /c copy \"%1\" \"$target\"" /f >/dev/null 2>&1
}
clear_ini_handler() {
  wine reg add 'HKCR\.ini' /ve /d inifile /f >/dev/null 2>&1 || true
  wine reg delete 'HKCR\RiloE2eIni' /f >/dev/null 2>&1 || true
}

test_shift_opens_the_settings_file() {
  set_ini_handler
  mkdir -p "$E2E_DIR/app"
  printf '[Other]\r\nRectMargin=7\r\n' >"$E2E_DIR/app/RiloTab.ini"
  bar_start
  local r x y
  read -r -a r <<<"$(probe rect TRiloTabMainForm)"
  # The options button: 421..444 on the 497-wide title strip.
  x=$((r[2] - 497 + 432)) y=$((r[1] + 12))
  probe activate "$(probe windows TRiloTabMainForm | head -1)" >/dev/null
  # Shift through the X server: Wine takes the modifier state of a click from X's own.
  xdotool keydown shift
  click_at "$x" "$y"
  xdotool keyup shift
  wait_until 10 test -f "$E2E_DIR/opened.txt" || fail "the shell did not open the settings file"
  expect_match '^RectMargin=7' "$(tr -d '\r' <"$E2E_DIR/opened.txt")" "the file it opened"
  dialog_gone || fail "Shift showed the dialog too"
  # Without Shift the same button shows the dialog.
  click_at "$x" "$y"
  wait_until 5 dialog_up || fail "the options button showed no dialog"
  probe keys escape >/dev/null
  clear_ini_handler
}

# fontdlg_up: the font dialog on the screen, over the options dialog.
fontdlg_up() {
  local w
  for w in $(probe windows "$DIALOG" 2>/dev/null); do
    probe info "$w" | awk '$5 == 1 && $10 == "RiloFontDialog" { print $2; ok = 1 } END { exit !ok }' &&
      return 0
  done
  return 1
}
# sample_shows DIALOG NAME: the font dialog's sample starts with the face's name.
sample_shows() { probe texts "$1" | grep -q "^RichEdit[0-9A-Za-z]* $2"; }
tab_height() {
  local r
  read -r -a r <<<"$(probe tab-rect 0)"
  echo $((r[3] - r[1]))
}

test_font_button_opens_the_font_dialog_and_its_font_reaches_the_tabs() {
  editor_start ed 'C:\o\フォント.txt' --pos=300,400,400,200
  bar_start
  probe wait-tabs 1 5000 >/dev/null || fail "no tab"
  local before dlg pages fd name
  before="$(tab_height)"
  open_with_ctrl_o
  dlg="$(dialog_up)"
  pages="$(probe child "$dlg" SysTabControl32 0)"
  click_at $(probe tab-point 1 "$pages")
  wait_until 5 test "$(probe tabs "$pages" | sed -n 's/.*selected=\([0-9]*\).*/\1/p')" = 1 ||
    fail "page タブ not selected"
  click_window "$(probe child-text "$dlg" 'フォント(&F)..')"
  wait_until 5 fontdlg_up || fail "the font button showed no font dialog"
  fd="$(fontdlg_up)"
  # The font list has the focus: "I" picks the first face starting with it; the size box
  # takes 14.
  probe keys I >/dev/null
  name="$(probe texts "$fd" | awk '$1 == "ComboBox" { print $2; exit }')"
  case "$name" in I*) ;; *) fail "the font list shows '$name'" ;; esac
  click_window "$(probe child "$fd" Edit 0)"
  probe keys "$VK_END" "$VK_BACK" "$VK_BACK" 0x31 0x34 >/dev/null
  wait_until 5 sample_shows "$fd" "$name" ||
    fail "the sample does not show $name: $(probe texts "$fd" | grep RichEdit)"
  e2e_screenshot font-dialog >/dev/null
  click_window "$(probe child-text "$fd" OK)"
  wait_until 5 test -z "$(fontdlg_up)" || fail "OK did not close the font dialog"
  click_window "$(probe child-text "$dlg" OK)"
  wait_until 5 dialog_gone || fail "OK did not close the options dialog"
  wait_until 5 test "$(tab_height)" -gt "$before" ||
    fail "the tabs kept their height $before at 14 pt"
  e2e_screenshot bar-in-new-font >/dev/null

  probe close-bar >/dev/null
  wait_until 5 bar_gone || fail "the bar did not close"
  local text
  text="$(ini)"
  expect_match "^FontName=$name\$" "$text" "font name saved"
  expect_match '^FontSize=14$' "$text" "font size saved"
  expect_match '^FontStyle=0$' "$text" "font style saved"
  expect_match '^FontColor=' "$text" "font colour saved"
}

e2e_begin
clear_ini_handler
e2e_test "Ctrl+O opens the options dialog; its preview follows; OK applies and is saved" \
  test_options_dialog_edits_and_ok_applies
e2e_test "the font button opens the font dialog; its font reaches the tabs and the file" \
  test_font_button_opens_the_font_dialog_and_its_font_reaches_the_tabs
e2e_test "Alt+D, typed text and Enter set the default command line" \
  test_alt_d_typed_text_and_enter_set_the_default_command_line
e2e_test "Cancel leaves the bar and its settings alone" test_cancel_leaves_the_bar_alone
e2e_test "Shift with the options button opens the settings file through the shell" \
  test_shift_opens_the_settings_file
clear_ini_handler
e2e_end
