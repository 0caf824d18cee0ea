#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# licence.sh SOURCE_DIR: the checkout carries the GPL-3's text in LICENSE,
# and every C++ source and header, script, CMake file, makefile and manual
# page that git tracks opens with the licence's SPDX line (after the
# script's #! line).
set -euo pipefail
cd "${1:?usage: licence.sh SOURCE_DIR}"

failed=0
if ! head -n 2 LICENSE | grep -q 'Version 3, 29 June 2007'; then
  echo "FAIL: LICENSE does not hold the text of the GNU GPL, version 3" >&2
  failed=1
fi

files=$(git ls-files) || { echo "FAIL: the check of the licence lines needs a git checkout" >&2; exit 1; }
while read -r file; do
  case "$file" in
    *.cpp | *.h | *.sh | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt | Makefile | docs/man/*.1) ;;
    *) [ "$(head -c 2 "$file")" = '#!' ] || continue ;;
  esac
  first=1
  [ "$(head -c 2 "$file")" = '#!' ] && first=2
  if ! sed -n "${first}p" "$file" | grep -qxE '(//|#|\.\\") SPDX-License-Identifier: GPL-3\.0-or-later'; then
    echo "FAIL: $file does not open with its line SPDX-License-Identifier: GPL-3.0-or-later" >&2
    failed=1
  fi
done <<<"$files"
exit $failed
