#!/usr/bin/env bash
# The stand-in editor keeps the editor's side of the window-message contract, as a tab bar sees
# it from another process: windows found by class, the query answered inside the send, close,
# minimise and restore through the owner window. Misbehaving editors stay within a bar's bound.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# The report lines ("<window> <path>") of one pass of a stand-in tab bar.
reports() { probe fakebar 1 2>/dev/null; }

# One field of `probe editors` for a window: 2 owner, 3 owner iconic, 4 visible, 9- title.
editor_field() { probe info "$1" | cut -d' ' -f"$(($2 + 1))"-; }

test_reports_in_enumeration_order() {
  local paths=('C:\docs\a.txt' 'C:\docs\日本語 ファイル.txt' 'D:\メモ\c.txt')
  editor_start ed "${paths[@]}" --pos=40,40,560,300
  local got
  got="$(reports)"
  expect_eq 3 "$(wc -l <<<"$got")" "report count"
  local i
  for i in 0 1 2; do
    expect_match "^$(editor_window ed $((i + 1))) ${paths[$i]//\\/\\\\}\$" "$got" "report $i"
  done
  # In the order of the top-level enumeration, which is the order a bar queries in.
  expect_eq "$(probe editors | cut -d' ' -f1)" "$(cut -d' ' -f1 <<<"$got")" "report order"
  # Each document window has an owner window; the queries named the querying window.
  expect_no_match '^0x[0-9a-f]{8} 0x00000000 ' "$(probe editors)" "owners"
  expect_eq 1 "$(awk '$1 == "QUERY" { print $3 }' "$(editor_log ed)" | sort -u | wc -l)" "bar"
  e2e_screenshot editors
}

test_launch_parameters_reach_the_editor() {
  # What a launcher passes for a read-only document with a link target.
  local params='"C:\docs\ヘルプ 文書\Help.rla" /RO /L"多重起動を管理する『RiloTab』"'
  editor_spawn ed "$params"
  local log
  log="$(cat "$(editor_log ed)")"
  expect_match "^ARGS ${params//\\/\\\\} --log=" "$log" "raw parameters"
  expect_match '^SWITCH /RO$' "$log" "read-only switch"
  expect_match '^SWITCH /L 多重起動を管理する『RiloTab』$' "$log" "link switch"
  expect_eq "$(editor_window ed 1) C:\\docs\\ヘルプ 文書\\Help.rla" "$(reports)" "report"
}

test_no_document_opens_untitled() {
  editor_start ed
  expect_eq "$(editor_window ed 1) C:\\docs\\無題.txt" "$(reports)" "report"
}

test_silent_editor_gives_no_report() {
  editor_start quiet 'C:\q\quiet.txt' --silent
  editor_start loud 'C:\l\loud.txt'
  expect_eq "$(editor_window loud 1) C:\\l\\loud.txt" "$(reports)" "reports"
  wait_log quiet "^QUERY $(editor_window quiet 1) 0x"
}

test_hung_editor_costs_one_bound() {
  editor_start fine 'C:\ok\1.txt' 'C:\ok\2.txt'
  editor_start hung 'C:\hung\h.txt' --hang-after=200
  wait_log hung '^HANG$'
  local start elapsed got
  start=$(e2e_now_ms)
  got="$(probe fakebar 1 --timeout=1000 2>"$E2E_DIR/fakebar.err")"
  elapsed=$(($(e2e_now_ms) - start))
  echo "fakebar took $elapsed ms"
  # 1000 ms for the hung window, plus Wine starting the probe.
  [ "$elapsed" -lt 2500 ] || fail "fakebar took $elapsed ms"
  expect_eq 2 "$(wc -l <<<"$got")" "answers of the other editor"
  expect_match "^$(editor_window fine 1) C:" "$got" "first document"
  expect_match "^$(editor_window fine 2) C:" "$got" "second document"
  expect_match "^timeout $(editor_window hung 1) " "$(cat "$E2E_DIR/fakebar.err")" "timeout"
}

test_close_request_closes_one_window() {
  editor_start ed 'C:\c\1.txt' 'C:\c\2.txt' 'C:\c\3.txt'
  local w1 w2 w3
  w1=$(editor_window ed 1) w2=$(editor_window ed 2) w3=$(editor_window ed 3)
  probe post "$w2" 0x10 0 0
  probe wait-gone "$w2" 3000
  wait_log ed "^CLOSE $w2\$"
  expect_eq "$(printf '%s\n' "$w1" "$w3" | sort)" "$(reports | cut -d' ' -f1 | sort)" "left"
  # A synchronous request returns once the window has gone; the last one ends the process.
  expect_eq gone "$(probe close "$w1")" "first window"
  expect_eq gone "$(probe close "$w3")" "last window"
  wait_log ed '^EXIT$'
  wait_until 5 eval "! kill -0 $(editor_unixpid ed)"
}

test_declined_close_keeps_the_window() {
  editor_start ed 'C:\d\keep.txt' --decline-close
  local w
  w=$(editor_window ed 1)
  probe post "$w" 0x10 0 0
  wait_log ed "^CLOSE-DECLINED $w\$"
  expect_eq open "$(probe close "$w")" "after a synchronous request"
  expect_eq "$w C:\\d\\keep.txt" "$(reports)" "still reports"
  # Told to accept closes from now on, it goes.
  probe ctl "$w" decline 0
  expect_eq gone "$(probe close "$w")" "after accepting"
}

test_minimise_and_restore_through_the_owner() {
  editor_start ed 'C:\m\1.txt' 'C:\m\2.txt'
  local w1 w2
  w1=$(editor_window ed 1) w2=$(editor_window ed 2)
  probe minimize "$w1"
  expect_eq "1 0" "$(editor_field "$w1" 3 | cut -d' ' -f1-2)" "iconic owner, hidden window"
  expect_eq "$w1 C:\\m\\1.txt" "$(reports | grep "^$w1 ")" "a minimised document still reports"
  local mark
  mark=$(log_mark ed)
  expect_eq restore "$(probe raise "$w1")" "raise of a minimised document"
  wait_log ed "^RESTORE $(editor_owner ed 1)\$" 5 "$mark"
  wait_until 5 eval "probe foreground | grep -q ' $w1 '"
  expect_eq "0 1" "$(editor_field "$w1" 3 | cut -d' ' -f1-2)" "restored"
  # Raising the owner of a window that is not minimised activates its document.
  expect_eq "bringtotop 1" "$(probe raise "$w2")" "raise"
  wait_until 5 eval "probe foreground | grep -q ' $w2 '"
  wait_log ed "^ACTIVATE $w2\$" 5 "$mark"
}

test_rename_and_open_on_request() {
  editor_start ed 'C:\r\old.txt' --rename-after=300:'C:\r\新しい名前.txt'
  local w
  w=$(editor_window ed 1)
  wait_log ed "^RENAME $w "
  expect_eq "$w C:\\r\\新しい名前.txt" "$(reports)" "renamed report"
  expect_eq "新しい名前.txt" "$(editor_field "$w" 9)" "title"
  local opened
  opened=$(probe ctl "$w" open 'C:\r\second.txt')
  probe ctl "$opened" rename 'bare'
  expect_eq "$(printf '%s\n' "$opened bare" "$w C:\\r\\新しい名前.txt" | sort)" \
    "$(reports | sort)" "reports after open and rename"
}

# Report variations the bar must cope with: switch | fakebar options | report lines | stderr.
test_report_variations() {
  local table=(
    "--notice||1|^notice WND "
    "--report-twice||2|"
    "--report-tail=junk||1|"
    "--reply-delay=1500|--timeout=500|0|^timeout WND "
  )
  local row switch opts lines pattern w got err
  for row in "${table[@]}"; do
    IFS='|' read -r switch opts lines pattern <<<"$row"
    editor_start ed 'C:\v\doc.txt' "$switch"
    w=$(editor_window ed 1)
    # shellcheck disable=SC2086
    got="$(probe fakebar 1 $opts 2>"$E2E_DIR/fakebar.err")"
    err="$(cat "$E2E_DIR/fakebar.err")"
    expect_eq "$lines" "$(grep -c . <<<"$got" || true)" "$switch: report lines"
    [ "$lines" -eq 0 ] || expect_eq "$w C:\\v\\doc.txt" "$(sort -u <<<"$got")" "$switch: report"
    [ -z "$pattern" ] || expect_match "${pattern//WND/$w}" "$err" "$switch: stderr"
    expect_no_match '^unterminated' "$err" "$switch: terminator"
    e2e_stop_all
    e2e_warm
  done
}

e2e_begin
e2e_test "three documents report their paths in enumeration order" test_reports_in_enumeration_order
e2e_test "launch parameters with /RO and /L reach the editor" test_launch_parameters_reach_the_editor
e2e_test "no document opens an untitled one" test_no_document_opens_untitled
e2e_test "a silent editor gives no report, others do" test_silent_editor_gives_no_report
e2e_test "a hung editor costs one bound, others still answer" test_hung_editor_costs_one_bound
e2e_test "WM_CLOSE closes one window; the last ends the process" test_close_request_closes_one_window
e2e_test "a declined close keeps the window" test_declined_close_keeps_the_window
e2e_test "minimise and restore go through the owner" test_minimise_and_restore_through_the_owner
e2e_test "rename and open on request" test_rename_and_open_on_request
e2e_test "notice, double report, tail and slow reply" test_report_variations
e2e_end
