#!/usr/bin/env bash
# Tabs that follow the editors at once: a new editor window gets its tab well before the
# one-second pass would have come, and what no event reports under Wine (renames, closes) still
# reaches the strip through that pass.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# Generous against the coalescing interval plus a pass (tens of ms; the benchmark reports the
# real figure), tight against the one-second pass: five windows all under it by chance of the
# timer's phase would happen about once in thirteen runs without events.
BOUND_MS=600

test_new_windows_get_their_tabs_at_once() {
  editor_start ed 'C:\ev\one.txt' --pos=80,200,600,360
  bar_start
  captions 5000 one.txt
  local want=(one.txt) i ms
  for i in 1 2 3 4 5; do
    ms=$(probe open-timed "$(editor_window ed 1)" "C:\\ev\\new$i.txt" "new$i.txt" 5000) ||
      fail "new$i.txt got no tab within 5 s"
    echo "new$i.txt: ${ms} ms"
    [ "$ms" -lt "$BOUND_MS" ] || fail "new$i.txt got its tab after $ms ms (bound $BOUND_MS ms)"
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
  captions "$BOUND_MS" c.txt b.txt a.txt
  # Seen from here this includes Wine starting the program; the benchmark reports the time
  # from the window's showing to the tabs.
  echo "start to three tabs: $(($(e2e_now_ms) - start)) ms"
}

e2e_begin
e2e_test "a new editor window gets its tab well before one second" \
  test_new_windows_get_their_tabs_at_once
e2e_test "the tabs are there when the bar shows" test_tabs_are_there_when_the_bar_shows
e2e_end
