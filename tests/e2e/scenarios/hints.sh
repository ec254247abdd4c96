#!/usr/bin/env bash
# Balloon hints over the tabs: the pointer resting on a tab shows the document's path, the
# tab's position and a live picture of its editor window; elsewhere no balloon.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# The balloon's handle, when it is on the screen.
balloon() {
  local h
  for h in $(probe windows TRiloTabHint 2>/dev/null); do
    [ "$(probe info "$h" | cut -d' ' -f5)" = 1 ] && echo "$h" && return 0
  done
  return 1
}
balloon_shown() { balloon >/dev/null; }
balloon_hidden() { ! balloon_shown; }

# stays_hidden SECONDS: no balloon comes up in that time (the rest before one is 0.5 s).
stays_hidden() {
  local deadline=$(($(e2e_now_ms) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')))
  while [ "$(e2e_now_ms)" -lt "$deadline" ]; do
    balloon_hidden || fail "a balloon is shown: $(probe info "$(balloon)")"
    sleep 0.1
  done
}

# pixels SHOT L T R B RRGGBB: how many pixels of that colour the rectangle holds.
pixels() {
  local shot=$1 l=$2 t=$3 r=$4 b=$5 colour=$6
  convert "$shot" -crop "$((r - l))x$((b - t))+$l+$t" +repage -format %c histogram:info:- |
    awk -v c="#$colour" 'toupper($3) == toupper(c) { sub(":", "", $1); n += $1 } END { print n + 0 }'
}

# hover_tab I: the pointer comes to rest on tab I.
hover_tab() {
  local xy
  read -r -a xy <<<"$(probe tab-point "$1")"
  xdotool mousemove "$((xy[0] - 3))" "${xy[1]}"
  xdotool mousemove "${xy[0]}" "${xy[1]}"
}

test_balloon_shows_path_position_and_picture() {
  # One process per colour, side by side, so each window is uncovered on the screen.
  editor_start red 'C:\docs\red.txt' --fill=C03030 --pos=20,300,400,300
  editor_start green 'C:\docs\green.txt' --fill=30A040 --pos=440,300,400,300
  editor_start blue 'C:\docs\blue.txt' --fill=3060C0 --pos=860,300,400,300
  bar_start
  # Topmost first: the editor started last is the first tab.
  captions 5000 blue.txt green.txt red.txt

  hover_tab 2
  wait_until 5 balloon_shown || fail "no balloon over the third tab"
  local h info
  h=$(balloon)
  info=$(probe info "$h")
  expect_eq 'C:\docs\red.txt|2' "$(cut -d' ' -f10- <<<"$info")" "balloon title|text"
  local rect
  read -r -a rect <<<"$(cut -d' ' -f6-9 <<<"$info")"
  local shot
  shot=$(e2e_screenshot balloon)
  # The picture is 300 x 200, mostly the red document's background; none of the others'.
  local red green blue
  red=$(pixels "$shot" "${rect[@]}" C03030)
  green=$(pixels "$shot" "${rect[@]}" 30A040)
  blue=$(pixels "$shot" "${rect[@]}" 3060C0)
  [ "$red" -gt 30000 ] || fail "red pixels in the balloon: $red"
  expect_eq "0 0" "$green $blue" "other editors' pixels in the balloon"

  # The first tab: its own path and picture.
  hover_tab 0
  wait_until 5 bash -c "wine '$RILO_BUILD/RiloProbe.exe' info \$(wine '$RILO_BUILD/RiloProbe.exe' windows TRiloTabHint | head -1) | grep -qF 'C:\\docs\\blue.txt|0'" ||
    fail "balloon of the first tab: $(probe info "$(balloon || echo 0)")"

  # The strip's empty space right of the last tab: the balloon goes and none comes.
  local tab
  read -r -a tab <<<"$(probe tab-rect 2)"
  xdotool mousemove "$((tab[2] + 60))" "$(((tab[1] + tab[3]) / 2))"
  wait_until 5 balloon_hidden || fail "the balloon stays over empty strip space"
  stays_hidden 1.5

  # The title strip: no tab, no balloon.
  hover_tab 1
  wait_until 5 balloon_shown || fail "no balloon over the second tab"
  local bar
  read -r -a bar <<<"$(probe rect TRiloTabMainForm)"
  xdotool mousemove "$((bar[0] + 200))" "$((bar[1] + 12))"
  wait_until 5 balloon_hidden || fail "the balloon stays over the title strip"
  stays_hidden 1.5
}

test_hung_editor_gets_a_placeholder() {
  editor_start fine 'C:\docs\fine.txt' --fill=30A040 --pos=20,300,400,300
  editor_start hung 'C:\docs\hung.txt' --fill=C03030 --pos=440,300,400,300 --hang-after=1500
  bar_start
  captions 5000 hung.txt fine.txt
  wait_log hung '^HANG' 5
  hover_tab 0
  # The bar does not wait for the hung editor to paint: the balloon comes after its rest.
  wait_until 5 balloon_shown || fail "no balloon over the hung editor's tab"
  local info rect shot
  info=$(probe info "$(balloon)")
  expect_eq 'C:\docs\hung.txt|0' "$(cut -d' ' -f10- <<<"$info")" "balloon title|text"
  read -r -a rect <<<"$(cut -d' ' -f6-9 <<<"$info")"
  shot=$(e2e_screenshot hung)
  [ "$(pixels "$shot" "${rect[@]}" E4E4E4)" -gt 30000 ] || fail "no placeholder picture"
  expect_eq 0 "$(pixels "$shot" "${rect[@]}" C03030)" "hung editor's pixels"
  # Still serving: the next tab's balloon follows.
  hover_tab 1
  wait_until 5 bash -c "wine '$RILO_BUILD/RiloProbe.exe' info \$(wine '$RILO_BUILD/RiloProbe.exe' windows TRiloTabHint | head -1) | grep -qF 'C:\\docs\\fine.txt|1'" ||
    fail "balloon of the second tab"
}

# answer_max FILE: the longest answer (ms) of a `probe answers` line, when none failed.
answer_max() { sed -n 's/^sent=[0-9]* failed=0 median=[0-9.]* max=\([0-9.]*\)$/\1/p' "$1"; }

test_sweep_keeps_the_bar_answering() {
  local docs=() i
  for i in $(seq -w 1 40); do docs+=("C:\\docs\\sweep$i.txt"); done
  editor_start many "${docs[@]}" --fill=3060C0 --pos=20,300,1240,480
  # A bar wide and high enough to show every tab.
  mkdir -p "$E2E_DIR/app"
  printf '[Window]\r\nLeft=0\r\nTop=0\r\nWidth=1270\r\nHeight=280\r\n' >"$E2E_DIR/app/RiloTab.ini"
  bar_start
  probe wait-tabs 40 20000 >/dev/null || fail "no 40 tabs"
  local bar points=() rect xy
  bar=$(probe windows TRiloTabMainForm | head -1)
  read -r -a rect <<<"$(probe rect "$bar")"
  for i in $(seq 0 39); do
    points+=("$(probe tab-point "$i")")
    read -r -a xy <<<"${points[i]}"
    [ "${xy[1]}" -lt "${rect[3]}" ] || fail "tab $i at ${points[i]} lies below the bar (${rect[*]})"
  done
  xdotool mousemove 1000 780
  probe answers "$bar" 1500 >"$E2E_DIR/rest.answers" || fail "at rest: $(cat "$E2E_DIR/rest.answers")"

  # Back and forth over every tab while another process asks the bar, again and again.
  probe answers "$bar" 4000 >"$E2E_DIR/sweep.answers" 2>&1 &
  local asking=$!
  local path=("${points[@]}") p
  for ((i = 39; i >= 0; i--)); do path+=("${points[i]}"); done
  while kill -0 "$asking" 2>/dev/null; do
    for p in "${path[@]}"; do
      read -r -a xy <<<"$p"
      xdotool mousemove "${xy[0]}" "${xy[1]}"
    done
  done
  wait "$asking" || fail "the bar did not answer during the sweep: $(cat "$E2E_DIR/sweep.answers")"
  echo "answers at rest: $(cat "$E2E_DIR/rest.answers")"
  echo "answers during the sweep: $(cat "$E2E_DIR/sweep.answers")"
  local most
  most=$(answer_max "$E2E_DIR/sweep.answers")
  [ -n "$most" ] || fail "no answer times: $(cat "$E2E_DIR/sweep.answers")"
  awk -v m="$most" 'BEGIN { exit !(m < 500) }' || fail "an answer took $most ms during the sweep"

  # Resting after it: the balloon of the tab under the pointer.
  hover_tab 25
  wait_until 5 bash -c "wine '$RILO_BUILD/RiloProbe.exe' info \$(wine '$RILO_BUILD/RiloProbe.exe' windows TRiloTabHint | head -1) | grep -qE 'sweep[0-9]+\\.txt\\|25\$'" ||
    fail "no balloon of tab 25 after the sweep: $(probe info "$(balloon || echo 0)")"
}

e2e_begin
e2e_test "the balloon shows path, position and picture of the hovered tab" \
  test_balloon_shows_path_position_and_picture
e2e_test "a hung editor's tab gets a placeholder picture" test_hung_editor_gets_a_placeholder
e2e_test "sweeping the pointer over 40 tabs of large editors keeps the bar answering" \
  test_sweep_keeps_the_bar_answering
e2e_end
