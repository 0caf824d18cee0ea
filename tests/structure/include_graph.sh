#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include lines of src/ as a graph: no module (a header with its source)
# may include itself through others, and a folder includes only from its own
# layer or the layers below it: astro < platform < screen < the subsystems
# (elements, observations, ephemeris, tools, chart, which must not include each
# other in a circle either) < the full-screen shell and the analysis of the
# observations < the command-line companions.
set -uo pipefail
src=${1:?usage: include_graph.sh SRC_DIR}
cd "$src" || exit 2

declare -A layer=([astro]=0 [platform]=1 [propagator]=1 [screen]=2 [elements]=3 [observations]=3 [ephemeris]=3 [tools]=3 [chart]=3 [shell]=4 [analysis]=4 [commands]=5)

# "from to" for every include of a file of src/ by a file of src/: modules
# are paths without their extension.
edges=$(grep -H '^#include "' $(find . -name '*.h' -o -name '*.cpp' | sort) |
  sed -E 's|^\./([^:]*)\.(h\|cpp):#include "(.*)\.h".*|\1 \3|' |
  while read -r from to; do [ -e "$to.h" ] && [ "$from" != "$to" ] && echo "$from $to"; done | sort -u)

status=0
loops=$(tsort <<<"$edges" 2>&1 >/dev/null)
if [ -n "$loops" ]; then
  echo "Modules that include each other in a circle:"
  echo "$loops" | grep -v 'input contains a loop' | sed 's/^tsort: /  /'
  status=1
fi

folder_edges=$(awk '{ split($1, a, "/"); split($2, b, "/"); if (a[1] != b[1]) print a[1], b[1] }' <<<"$edges" | sort -u)
loops=$(tsort <<<"$folder_edges" 2>&1 >/dev/null)
if [ -n "$loops" ]; then
  echo "Folders that include each other in a circle:"
  echo "$loops" | grep -v 'input contains a loop' | sed 's/^tsort: /  /'
  status=1
fi

while read -r from to; do
  [ -z "$from" ] && continue
  f=${from%%/*} t=${to%%/*}
  if [ -z "${layer[$f]+x}" ] || [ -z "${layer[$t]+x}" ]; then
    echo "Folder without a layer: $f or $t ($from includes $to)"
    status=1
  elif [ "${layer[$t]}" -gt "${layer[$f]}" ]; then
    echo "Upward include: $from includes $to"
    status=1
  fi
done <<<"$edges"

[ $status -eq 0 ] && echo "$(wc -l <<<"$edges") includes, no circle, none upward"
exit $status
