#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long a browser-grade renderer, rsvg-convert (Debian's librsvg2-bin),
# takes to draw orbivex-lightcurve's picture of an observations file at its
# record limit, against one of an archive of about 2,000 estimates such as
# observers publish: the wait an observer feels when the picture opens. Run
# by hand on a Release build, not in CI:
#
#   make test-release JOBS=5 && tests/analysis/light_curve_render_bench.sh
#
# Both files are archives of Hale-Bopp made up here: estimates by many
# observers over two years around perihelion, the most frequent observers
# with several estimates in many nights, following the magnitude law of the
# demo's 1997 elements with a scatter of a few tenths and a bias of each observer,
# some uncertain and some not seen. They go through orbivex-make-observations
# from the readable text form of observations, as the demo data does.
set -euo pipefail

source=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-build-release}" && pwd)
runs=${RUNS:-5}
command -v rsvg-convert >/dev/null || {
  echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
grep 'Hale-Bopp 1997' "$source/data/CometEls.txt" >elements.txt
"$build/bin/orbivex-import" elements.txt Komet >/dev/null

# The demo's 1997 elements' magnitudes every other day, 1996-03-01 to 1998-02-27.
"$build/bin/orbivex-ephemeris" --from 1996-03-01 --step 2 --count 365 --csv hale >law.csv

# archive ESTIMATES OBSERVERS: the text of an archive of so many estimates by
# so many observers, observer k making a share of them proportional to
# 1 / (k + 5), on the days when the comet was bright more than on the others.
archive() {
  awk -F, -v estimates="$1" -v observers="$2" '
    NR > 1 { day[n] = $1; law[n] = $7; weight[n] = 10 ^ (-0.12 * $7); total += weight[n]; n++ }
    END {
      srand(19970401)
      for (k = 1; k <= observers; k++) { share[k] = 1 / (k + 5); shares += share[k] }
      for (k = 1; k <= observers; k++) bias[k] = (rand() - 0.5) * 0.6
      for (e = 0; e < estimates; e++) {
        pick = rand() * shares
        for (k = 1; k < observers && pick > share[k]; k++) pick -= share[k]
        pick = rand() * total
        for (d = 0; d < n - 1 && pick > weight[d]; d++) pick -= weight[d]
        m = law[d] + bias[k] + (rand() + rand() + rand() - 1.5) * 0.4
        text = sprintf("%.1f", m)
        u = rand()
        if (u < 0.02) text = "[" text; else if (u < 0.06) text = text ":"
        minutes = 1080 + int(rand() * 600)
        printf "Hale-Bopp | C/1995 O1 | %s | %02d:%02d | %s | %s | AA | %s | B | | 7 | 10.0 | 6 | 5.0 | 340 | X%04d | Made-up estimate\n",
          day[d], int(minutes / 60) % 24, minutes % 60, substr("SSSBM", k % 5 + 1, 1), text,
          (k % 3 == 0 ? "20.0" : "5.0"), k
      }
    }' law.csv
}

# picture NAME ESTIMATES OBSERVERS: NAME.svg of such an archive.
picture() {
  archive "$2" "$3" >"$1.txt"
  "$build/bin/orbivex-make-observations" "$1.txt" "$1" >/dev/null
  "$build/bin/orbivex-lightcurve" --observations "$1" --svg "$1.svg" hale >/dev/null 2>&1
  printf '%-8s %6d estimates by %3d observers: %8d bytes, %6d marks\n' "$1" "$2" "$3" "$(stat -c %s "$1.svg")" \
    "$(grep -c '<title>' "$1.svg")"
}

# best NAME: the least time of $runs drawings of NAME.svg, in milliseconds,
# and the most memory of any, in MB.
best() {
  local least=999999 most=0 start end ms kb
  for ((run = 0; run < runs; run++)); do
    start=$(date +%s%N)
    kb=$(/usr/bin/time -f %M rsvg-convert -o "$1.png" "$1.svg" 2>&1 >/dev/null)
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    ((ms < least)) && least=$ms
    ((kb > most)) && most=$kb
  done
  echo "$least $((most / 1024))"
}

picture archive 2170 120
picture limit 32719 400
read -r archive_ms archive_mb < <(best archive)
read -r limit_ms limit_mb < <(best limit)
echo "rsvg-convert, best of $runs: archive $archive_ms ms ($archive_mb MB), limit $limit_ms ms ($limit_mb MB)"
awk -v a="$archive_ms" -v l="$limit_ms" 'BEGIN { printf "the record limit takes %.1f times the archive (at most 5)\n", l / a }'
