#!/usr/bin/env bash
# End-to-end helpers for scenarios that run the tab bar and stand-in editors under Wine on a
# private Xvfb. Sourced by tests/e2e/scenarios/*.sh; run directly it is the runner:
#
#   tests/e2e/lib.sh [NAME-PATTERN]   runs every scenario (or those whose file name matches),
#                                     prints "N passed, N failed" last, exits 1 on a failure
#
# Environment:
#   RILO_BUILD    Windows build folder with RiloQuend.exe, RiloProbe.exe (and RiloTab.exe)
#                 (default build/win32)
#   WINEPREFIX    prefix for the scenarios (default build/wineprefix-e2e); `wineserver -k` ends
#                 every process in it, so give each concurrent runner its own
#   RILO_DISPLAY  display number for the private Xvfb (default: the first free one from 90)
#   E2E_DISPLAY   run on this existing display instead (e.g. to watch); no Xvfb is started
#   E2E_OUT       logs and screenshots (default $RILO_BUILD/e2e/<scenario>)
#   E2E_ONLY      run only the tests whose name matches this extended regular expression
#
# A scenario:
#   source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
#   test_something() { editor_start ed 'C:\a.txt'; expect_eq ... ; }
#   e2e_begin
#   e2e_test "what it shows" test_something
#   e2e_end
#
# Each test body runs in a subshell with `set -euo pipefail`; the first failing command or
# expectation fails the test. After each test every process of the prefix is ended.

E2E_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
E2E_REPO="$(cd "$E2E_LIB_DIR/../.." && pwd)"
: "${RILO_BUILD:=$E2E_REPO/build/win32}"
RILO_BUILD="$(cd "$RILO_BUILD" 2>/dev/null && pwd || echo "$RILO_BUILD")"
export RILO_BUILD
: "${WINEPREFIX:=$E2E_REPO/build/wineprefix-e2e}"
export WINEPREFIX

E2E_PASSED=0
E2E_FAILED=0
E2E_CLEANED=0

# --- small utilities -------------------------------------------------------------------------

e2e_now_ms() {
  local t=${EPOCHREALTIME/[.,]/}
  echo $((t / 1000))
}

# wait_until TIMEOUT_S CMD...: runs CMD every 0.1 s until it succeeds; 1 after the deadline.
wait_until() {
  local timeout_ms
  timeout_ms=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')
  shift
  local deadline=$(($(e2e_now_ms) + timeout_ms))
  while true; do
    "$@" >/dev/null 2>&1 && return 0
    if [ "$(e2e_now_ms)" -ge "$deadline" ]; then
      echo "timed out after ${timeout_ms} ms waiting for: $*" >&2
      return 1
    fi
    sleep 0.1
  done
}

# A Unix path as Wine's Z: drive shows it.
winpath() {
  local p="$1"
  echo "Z:${p//\//\\}"
}

probe() { wine "$RILO_BUILD/RiloProbe.exe" "$@"; }

fail() {
  echo "FAILED: $*" >&2
  return 1
}

expect_eq() {
  local want="$1" got="$2" what="${3:-value}"
  [ "$want" == "$got" ] && return 0
  printf 'FAILED: %s\n--- expected\n%s\n--- actual\n%s\n---\n' "$what" "$want" "$got" >&2
  return 1
}

expect_match() {
  local pattern="$1" got="$2" what="${3:-value}"
  grep -qE -- "$pattern" <<<"$got" && return 0
  printf 'FAILED: %s: no line matches /%s/ in\n%s\n' "$what" "$pattern" "$got" >&2
  return 1
}

expect_no_match() {
  local pattern="$1" got="$2" what="${3:-value}"
  grep -qE -- "$pattern" <<<"$got" || return 0
  printf 'FAILED: %s: unexpected /%s/ in\n%s\n' "$what" "$pattern" "$got" >&2
  return 1
}

# --- processes -------------------------------------------------------------------------------

# Records a Unix process id so the end of the test stops it.
e2e_track() { echo "$1" >>"$E2E_DIR/.pids"; }

# Window classes whose processes a test may leave behind.
E2E_CLASSES=(TRiloMainForm TRiloQuendOwner TRiloTabMainForm)

# Stops the recorded processes by id (TERM, then KILL after 2 s), then, by their windows, the
# processes a test did not start itself (editors the tab bar launched). The wineserver and the
# desktop stay up for the next test; e2e_cleanup ends the prefix with `wineserver -k`.
e2e_stop_all() {
  if [ -f "$E2E_DIR/.pids" ]; then
    local pid
    while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$E2E_DIR/.pids"
    local deadline=$(($(e2e_now_ms) + 2000))
    while read -r pid; do
      while kill -0 "$pid" 2>/dev/null && [ "$(e2e_now_ms)" -lt "$deadline" ]; do sleep 0.05; done
      kill -9 "$pid" 2>/dev/null || true
    done <"$E2E_DIR/.pids"
    rm -f "$E2E_DIR/.pids"
  fi
  probe kill-class "${E2E_CLASSES[@]}" >/dev/null 2>&1 || true
}

# The first wine process of a prefix forks; once the server and the desktop are up, `$!` of
# a background `wine X.exe` is the program's own process.
e2e_warm() { probe foreground >/dev/null 2>&1 || true; }

# --- editors ---------------------------------------------------------------------------------

# editor_start NAME [ARGS...]: starts a stand-in editor logging to $E2E_DIR/NAME.log and waits
# until its first windows are open. Fails after 10 s.
editor_start() {
  local name="$1"
  shift
  local log="$E2E_DIR/$name.log"
  rm -f "$log" "$E2E_DIR/$name.pid"
  wine "$RILO_BUILD/RiloQuend.exe" "$@" "--log=$(winpath "$log")" \
    "--pidfile=$(winpath "$E2E_DIR/$name.pid")" >"$E2E_DIR/$name.out" 2>&1 &
  e2e_track $!
  echo $! >"$E2E_DIR/$name.unixpid"
  wait_until 10 grep -qx READY "$log" || fail "editor $name did not open its windows"
}

# editor_spawn NAME PARAMETERS: like editor_start, but PARAMETERS reach the editor as one raw
# string, exactly as a launcher's ShellExecute passes them (quotes included).
editor_spawn() {
  local name="$1" params="$2"
  local log="$E2E_DIR/$name.log"
  rm -f "$log" "$E2E_DIR/$name.pid"
  probe spawn "$RILO_BUILD/RiloQuend.exe" \
    "$params --log=$(winpath "$log") --pidfile=$(winpath "$E2E_DIR/$name.pid")" >/dev/null
  wait_until 10 grep -qx READY "$log" || fail "editor $name did not open its windows"
}

editor_log() { echo "$E2E_DIR/$1.log"; }

# Document windows the editor opened, in opening order (closed ones included).
editor_windows() { awk '$1 == "OPEN" { print $2 }' "$E2E_DIR/$1.log"; }
editor_window() { editor_windows "$1" | sed -n "${2}p"; }
editor_owner() { awk '$1 == "OPEN" { print $3 }' "$E2E_DIR/$1.log" | sed -n "${2}p"; }
editor_winpid() { cat "$E2E_DIR/$1.pid"; }
editor_unixpid() { cat "$E2E_DIR/$1.unixpid"; }

# log_mark NAME: the current number of log lines, for log_since / wait_log.
log_mark() { wc -l <"$E2E_DIR/$1.log" | tr -d ' '; }
log_since() { tail -n +"$(($2 + 1))" "$E2E_DIR/$1.log"; }

# wait_log NAME REGEX [TIMEOUT_S] [MARK]: waits for a log line after MARK matching REGEX.
wait_log() {
  local name="$1" pattern="$2" timeout="${3:-5}" mark="${4:-0}"
  wait_until "$timeout" e2e_log_has "$name" "$pattern" "$mark" ||
    fail "no /$pattern/ in $name.log: $(log_since "$name" "$mark" | tail -5)"
}
e2e_log_has() { log_since "$1" "$3" | grep -qE -- "$2"; }

# --- tab bar ---------------------------------------------------------------------------------

# bar_start [ARGS...]: runs RiloTab.exe from a private copy in $E2E_DIR/app (with RiloQuend.exe
# beside it, where the bar looks for the editor; its INI file lands there too) and waits for
# its main window.
bar_start() {
  local app="$E2E_DIR/app"
  mkdir -p "$app"
  cp -f "$RILO_BUILD/RiloTab.exe" "$RILO_BUILD/RiloQuend.exe" "$app/"
  wine "$app/RiloTab.exe" "$@" >"$E2E_DIR/bar.out" 2>&1 &
  e2e_track $!
  echo $! >"$E2E_DIR/bar.unixpid"
  probe wait-window TRiloTabMainForm 10000 >/dev/null || fail "the tab bar did not open"
}

# --- tab bar interaction ---------------------------------------------------------------------

# captions MS CAPTION...: waits until the bar shows exactly these captions, in order.
captions() {
  local ms=$1
  shift
  probe wait-captions "$ms" "$@" >"$E2E_DIR/captions.out" ||
    fail "captions: wanted [$*], got [$(tr '\n' ' ' <"$E2E_DIR/captions.out")]"
}

# click_tab I [BUTTON]: a click of BUTTON (1 left, 2 middle, 3 right) on tab I.
click_tab() {
  local xy
  read -r -a xy <<<"$(probe tab-point "$1")"
  xdotool mousemove "${xy[0]}" "${xy[1]}" click "${2:-1}"
}

# click_at X Y [BUTTON]: the pointer rests there first, then clicks, as a hand would (Wine's
# menus take a click only on an entry the pointer has moved over).
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool mousemove $(($1 + 2)) $(($2 + 1)) click "${3:-1}"
}

# visible_menu: the handle of the popup menu on the screen (Wine keeps hidden ones around).
visible_menu() {
  local m
  for m in $(probe windows '#32768' 2>/dev/null); do
    [ "$(probe info "$m" | cut -d' ' -f5)" = 1 ] && echo "$m" && return 0
  done
  return 1
}
menu_shown() { visible_menu >/dev/null; }
menu_gone() { ! menu_shown; }

# bar_gone: the tab bar process has ended.
bar_gone() { ! kill -0 "$(cat "$E2E_DIR/bar.unixpid")" 2>/dev/null; }

# --- screenshots -----------------------------------------------------------------------------

# e2e_screenshot NAME: the whole screen as $E2E_DIR/NAME.png; prints the file's path.
e2e_screenshot() {
  local file="$E2E_DIR/$1.png"
  import -display "$DISPLAY" -window root "$file" && echo "$file"
}

# --- scenario life cycle ---------------------------------------------------------------------

e2e_free_display() {
  local n
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || {
      echo "$n"
      return 0
    }
  done
  return 1
}

e2e_cleanup() {
  [ "$E2E_CLEANED" = 1 ] && return 0
  E2E_CLEANED=1
  [ -n "${E2E_DIR:-}" ] && e2e_stop_all
  if declare -F rilo_wine_down >/dev/null; then
    rilo_wine_down
  else
    wineserver -k >/dev/null 2>&1 || true
  fi
  return 0
}

e2e_begin() {
  E2E_SCENARIO="$(basename "$0" .sh)"
  E2E_DIR="${E2E_OUT:-$RILO_BUILD/e2e}/$E2E_SCENARIO"
  rm -rf "$E2E_DIR"
  mkdir -p "$E2E_DIR"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  if [ -n "${E2E_DISPLAY:-}" ]; then
    export DISPLAY="$E2E_DISPLAY"
  else
    unset DISPLAY
    [ -n "${RILO_DISPLAY:-}" ] || RILO_DISPLAY="$(e2e_free_display)"
    export RILO_DISPLAY
  fi
  # shellcheck source-path=SCRIPTDIR source=../../scripts/wine-env.sh
  source "$E2E_REPO/scripts/wine-env.sh"
  # Whatever an interrupted run left in this prefix goes first.
  wineserver -k >/dev/null 2>&1 || true
  rilo_wine_up
  if [ ! -f "$RILO_BUILD/RiloQuend.exe" ] || [ ! -f "$RILO_BUILD/RiloProbe.exe" ]; then
    echo "no RiloQuend.exe / RiloProbe.exe in $RILO_BUILD" >&2
    exit 1
  fi
  echo "# $E2E_SCENARIO (display $DISPLAY, output $E2E_DIR)"
}

# e2e_test NAME FUNCTION: runs one test; its output is kept in $E2E_DIR and shown on failure.
e2e_test() {
  local name="$1" fn="$2"
  if [ -n "${E2E_ONLY:-}" ] && ! grep -qE -- "$E2E_ONLY" <<<"$name"; then return 0; fi
  local out="$E2E_DIR/${fn}.txt"
  local start
  start=$(e2e_now_ms)
  # Each test starts the bar from a clean folder: no settings file left by the one before.
  rm -rf "$E2E_DIR/app"
  e2e_warm
  # Not inside `if` or `||`: there bash would switch off `set -e` for the whole body.
  (
    set -euo pipefail
    shopt -s inherit_errexit
    "$fn"
  ) >"$out" 2>&1
  local rc=$?
  if [ "$rc" -eq 0 ]; then
    E2E_PASSED=$((E2E_PASSED + 1))
    printf 'ok   %s (%d ms)\n' "$name" $(($(e2e_now_ms) - start))
  else
    E2E_FAILED=$((E2E_FAILED + 1))
    printf 'FAIL %s (%d ms)\n' "$name" $(($(e2e_now_ms) - start))
    sed 's/^/     | /' "$out"
  fi
  e2e_stop_all
}

e2e_end() {
  [ -n "${E2E_RESULT:-}" ] && echo "$E2E_PASSED $E2E_FAILED" >"$E2E_RESULT"
  echo "# $E2E_SCENARIO: $E2E_PASSED passed, $E2E_FAILED failed"
  e2e_cleanup
  [ "$E2E_FAILED" -eq 0 ]
  exit $?
}

# --- runner ----------------------------------------------------------------------------------

e2e_run_all() {
  local pattern="${1:-}" passed=0 failed=0 result scenario p f
  result="$(mktemp)"
  for scenario in "$E2E_LIB_DIR"/scenarios/*.sh; do
    [ -e "$scenario" ] || continue
    [ -n "$pattern" ] && [[ "$(basename "$scenario")" != *$pattern* ]] && continue
    : >"$result"
    E2E_RESULT="$result" timeout --kill-after=10 900 bash "$scenario"
    if read -r p f <"$result" 2>/dev/null && [ -n "$p" ]; then
      passed=$((passed + p))
      failed=$((failed + f))
    else
      echo "FAIL $(basename "$scenario") ended without results"
      failed=$((failed + 1))
    fi
  done
  rm -f "$result"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

if [ "${BASH_SOURCE[0]}" == "$0" ]; then
  e2e_run_all "$@"
  exit $?
fi
