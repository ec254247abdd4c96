#!/usr/bin/env bash
# What a Windows user downloads: builds the release preset and makes
# build/package/RiloTab-<version>.zip with the stripped RiloTab.exe, the user guide and the
# licence. The debug information stays beside the zip (RiloTab-<version>-debug/RiloTab.exe.debug,
# which the exe names through its debug link), for crash reports.
#
#   --no-check   skip the check that the zipped RiloTab.exe runs under Wine beside an editor
set -euo pipefail
cd "$(dirname "$0")/.."

check=1
[ "${1:-}" = "--no-check" ] && check=0

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

version=$(sed -n 's/^project(RiloTab VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=build/package
name="RiloTab-$version"
stage="$out/$name"
debug="$out/$name-debug"
rm -rf "$stage" "$debug" "$out/$name.zip"
mkdir -p "$stage" "$debug"

exe=build/release/RiloTab.exe
i686-w64-mingw32-objcopy --only-keep-debug "$exe" "$debug/RiloTab.exe.debug"
i686-w64-mingw32-strip --strip-all -o "$stage/RiloTab.exe" "$exe"
i686-w64-mingw32-objcopy --add-gnu-debuglink="$debug/RiloTab.exe.debug" "$stage/RiloTab.exe"

# Text for Notepad: CRLF, and the guide UTF-8 with a byte-order mark.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' dist/README.txt; } >"$stage/README.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"

(cd "$out" && cmake -E tar cf "$name.zip" --format=zip "$name")

size=$(stat -c %s "$stage/RiloTab.exe")
echo "RiloTab.exe: $size bytes stripped, $(stat -c %s "$exe") bytes with debug information"
echo "package: $out/$name.zip ($(stat -c %s "$out/$name.zip") bytes)"
echo "debug information: $debug/RiloTab.exe.debug"
if [ "$size" -ge $((2 * 1024 * 1024)) ]; then
  echo "RiloTab.exe is 2 MB or more" >&2
  exit 1
fi

if [ "$check" = 1 ]; then
  # The end-to-end check needs the stand-in editor and the probe of the Windows build.
  cmake --preset mingw >/dev/null
  cmake --build --preset mingw --target RiloQuend RiloProbe RiloWineKeeper
  RILO_PACKAGE="$out/$name.zip" bash tests/e2e/lib.sh package
fi
