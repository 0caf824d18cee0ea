#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orbivex-icq --import of the benchmark's archive of 30,000 ICQ lines into
# an empty observations file, side by side with the plain Python script
# icq_import_bench.py doing the same work and with a cp of the file the
# command writes. The goal: at least 3 times the speed of the script and at
# most 8 times the time of the cp. Run by hand on a Release build, not in
# CI (it needs hyperfine and /usr/bin/python3):
#
#   make test-release JOBS=5 && tests/commands/icq_import_bench.sh
#
# The notes the command gives go to a file, as they would to a terminal:
# written, not thrown away. The script's file is compared with the
# command's byte for byte first. The goals are judged on the best of the
# runs of each, as the README says to measure on a shared machine.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-release}" && pwd)
runs=${RUNS:-20}
lines=${LINES_TO_IMPORT:-30000}
for tool in hyperfine /usr/bin/python3; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing (Debian: hyperfine, python3)" >&2
    exit 1
  }
done
[ -x "$build/bin/write_bench_lists" ] || {
  echo "$build has no benchmarks: build it with Google Benchmark installed" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bin/write_bench_lists" icq "$lines" >archive.icq
mkdir command script
(cd command && "$build/bin/orbivex-icq" --import ../archive.icq 2>notes.txt)
/usr/bin/python3 "$here/icq_import_bench.py" archive.icq script/Vds.dat
cmp command/Vds.dat script/Vds.dat
echo "$(wc -l <command/notes.txt) notes, $(($(stat -c %s command/Vds.dat) / 320)) records of 320 bytes"

# The command imports into Vds.dat of this folder, which every run removes
# first; the cp copies the file the command made above.
hyperfine --warmup 3 --runs "$runs" -N --export-json times.json --prepare 'rm -f Vds.dat' \
  -n orbivex-icq "$build/bin/orbivex-icq --import archive.icq" \
  -n python "/usr/bin/python3 $here/icq_import_bench.py archive.icq script/Vds.dat" \
  -n cp "cp command/Vds.dat copy.dat" \
  --output=command/notes.txt
# The best of the runs, as on a shared machine load only ever adds to a time;
# the medians for comparison.
/usr/bin/python3 - times.json <<'EOF'
import json, sys
times = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
for kind in ("min", "median"):
    icq, python, cp = (times[name][kind] * 1000 for name in ("orbivex-icq", "python", "cp"))
    print(f"{kind}: orbivex-icq {icq:.1f} ms, python {python:.1f} ms, cp {cp:.1f} ms; "
          f"python / orbivex-icq = {python / icq:.1f} (at least 3), orbivex-icq / cp = {icq / cp:.1f} (at most 8)")
EOF
