#!/usr/bin/env bash
# The downloadable zip (scripts/package.sh makes it and runs this with RILO_PACKAGE set): what
# it holds, and that its RiloTab.exe runs beside an editor. Without RILO_PACKAGE there is
# nothing to check.
# shellcheck disable=SC2317  # test functions are called through e2e_test
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

if [ -z "${RILO_PACKAGE:-}" ]; then
  echo "# package: no RILO_PACKAGE, nothing to check (bash scripts/package.sh runs it)"
  [ -n "${E2E_RESULT:-}" ] && echo "0 0" >"$E2E_RESULT"
  exit 0
fi
RILO_PACKAGE="$(cd "$(dirname "$RILO_PACKAGE")" && pwd)/$(basename "$RILO_PACKAGE")"

test_zip_holds_the_stripped_exe_guide_and_licence() {
  local top
  top=$(basename "$RILO_PACKAGE" .zip)
  expect_eq "$top/LICENSE.txt
$top/README.txt
$top/RiloTab.exe" "$(cmake -E tar tf "$RILO_PACKAGE" | grep -v '/$' | sort)" "files in the zip"
  mkdir -p "$E2E_DIR/unzipped"
  (cd "$E2E_DIR/unzipped" && cmake -E tar xf "$RILO_PACKAGE")
  local exe="$E2E_DIR/unzipped/$top/RiloTab.exe" size
  size=$(stat -c %s "$exe")
  echo "RiloTab.exe: $size bytes"
  [ "$size" -lt $((2 * 1024 * 1024)) ] || fail "RiloTab.exe is $size bytes"
  ! i686-w64-mingw32-objdump -h "$exe" | grep -q '\.debug_info' || fail "debug information inside"
  local guide
  guide=$(cat "$E2E_DIR/unzipped/$top/README.txt")
  expect_match 'RiloTab\.ini' "$guide" "the guide names the settings file"
  expect_match 'Ctrl\+Tab' "$guide" "the guide lists the keys"
  expect_match 'MIT' "$(cat "$E2E_DIR/unzipped/$top/LICENSE.txt")" "the licence"
}

test_zipped_bar_runs_beside_an_editor() {
  local top app
  top=$(basename "$RILO_PACKAGE" .zip)
  app="$E2E_DIR/unzipped"
  mkdir -p "$app"
  (cd "$app" && cmake -E tar xf "$RILO_PACKAGE")
  app="$app/$top"
  cp -f "$RILO_BUILD/RiloQuend.exe" "$app/"
  editor_start ed 'C:\docs\packed.txt'
  wine "$app/RiloTab.exe" >"$E2E_DIR/bar.out" 2>&1 &
  e2e_track $!
  echo $! >"$E2E_DIR/bar.unixpid"
  probe wait-window TRiloTabMainForm 10000 >/dev/null || fail "the tab bar did not open"
  captions 5000 packed.txt
  e2e_screenshot packaged-bar >/dev/null
}

e2e_begin
e2e_test "the zip holds the stripped RiloTab.exe, the guide and the licence" \
  test_zip_holds_the_stripped_exe_guide_and_licence
e2e_test "the zipped RiloTab.exe runs beside an editor" test_zipped_bar_runs_beside_an_editor
e2e_end
