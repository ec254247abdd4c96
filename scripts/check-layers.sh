#!/usr/bin/env bash
# Dependencies point down only: src/main (the composition root) may include anything; app/ may
# include everything below it; nothing below app/ includes app/ or main/, and only
# platform/win32/ and main/ include <windows.h>.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
report() { echo "layering: $1"; status=1; }

below_app=(src/common src/ui src/platform src/settings src/launch)
if hits=$(grep -rnE '#include "(app|main)/' "${below_app[@]}"); then
  report "below app/ but includes app/ or main/:"; echo "$hits"
fi
if hits=$(grep -rnE '#include "main/' src/app); then
  report "app/ includes the composition root:"; echo "$hits"
fi
if hits=$(grep -rnlE '#include <windows\.h>' src | grep -vE '^src/(platform/win32|main)/'); then
  report "<windows.h> outside platform/win32 and main:"; echo "$hits"
fi
[ "$status" -eq 0 ] && echo "layering: dependencies point down"
exit "$status"
