#!/usr/bin/env bash
# Tabs that follow the editors at once: a new editor window gets its tab well before the
# one-second pass would have come, and what no event reports under Wine (renames, closes) still
# reaches the strip through that pass.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# The passes a new window's tab came with, as the probe's silent watcher window saw them, in ms
# from a pass of the one-second rhythm (p0). The window is asked for right after p0, so the
# one-second pass comes next about 1000 ms after p0. If it brought the tab, the pass after it
# comes about 2000 ms after p0; a pass that window events add in between leaves the one after
# it at about 1000 ms. Halfway between allows the timer to run late by 500 ms, whatever the
# machine's speed.
ONE_PERIOD_MS=1500

# came_through_events NAME: reads the probe's output; fails unless the tab came with a pass of
# its own before the one-second pass.
came_through_events() {
  local name="$1" word at shown request="" passes=() tab="" after=""
  while read -r word at shown; do
    case "$word" in
      request) request=$at ;;
      pass)
        passes+=("$at")
        if [ "$shown" = 1 ] && [ -z "$after" ]; then
          after=$at
          [ "${#passes[@]}" -ge 2 ] && tab=${passes[-2]}
        fi
        ;;
    esac
  done
  echo "$name: asked at $request ms, passes at ${passes[*]} ms after p0"
  [ -n "$tab" ] || fail "$name: no pass brought its tab after the request"
  [ "$after" -lt "$ONE_PERIOD_MS" ] ||
    fail "$name: the tab came with the one-second pass (the pass after it came at $after ms)"
}

test_new_windows_get_their_tabs_at_once() {
  editor_start ed 'C:\ev\one.txt' --pos=80,200,600,360
  bar_start
  captions 5000 one.txt
  local want=(one.txt) i out
  for i in 1 2 3 4 5; do
    out=$(probe open-passes "$(editor_window ed 1)" "C:\\ev\\new$i.txt" "new$i.txt" 5000) ||
      fail "new$i.txt got no tab within 5 s: $out"
    came_through_events "new$i.txt" <<<"$out"
    want+=("new$i.txt")
  done
  captions 3000 "${want[@]}"

  # Renames and closes are not reported here; the one-second pass still finds them.
  probe ctl "$(editor_window ed 2)" rename 'C:\ev\renamed.txt' >/dev/null
  probe close "$(editor_window ed 3)" 3000 >/dev/null
  captions 3000 one.txt renamed.txt new3.txt new4.txt new5.txt
  e2e_screenshot bar >/dev/null
}

test_tabs_are_there_when_the_bar_shows() {
  editor_start ed 'C:\ev\a.txt' 'C:\ev\b.txt' 'C:\ev\c.txt' --pos=80,200,600,360
  local start
  start=$(e2e_now_ms)
  bar_start
  # The window exists from here on; the first pass no longer waits a timer interval for it.
  captions 600 c.txt b.txt a.txt
  # Seen from here this includes Wine starting the program; the benchmark reports the time
  # from the window's showing to the tabs.
  echo "start to three tabs: $(($(e2e_now_ms) - start)) ms"
}

e2e_begin
e2e_test "a new editor window gets its tab well before one second" \
  test_new_windows_get_their_tabs_at_once
e2e_test "the tabs are there when the bar shows" test_tabs_are_there_when_the_bar_shows
e2e_end
