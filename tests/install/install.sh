#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install.sh BUILD: `make install` of the build folder BUILD into a scratch
# PREFIX puts every command stripped, its manual page, the README, the
# copyright file, the changelog and the data in place, the installed programs
# work on the installed demo data, and `make uninstall` takes every file away
# again.
set -euo pipefail
build=$1
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

make -s install BUILD="$build" PREFIX="$prefix" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; fail "make install"; }
while read -r command; do
  program=$prefix/bin/$command
  [ -x "$program" ] || fail "$program is not installed"
  ! readelf -S "$program" | grep -qE '\.symtab|\.debug_|\.comment' || fail "$program is not stripped"
  [ -s "$prefix/share/man/man1/$command.1.gz" ] || fail "the manual page of $command is not installed"
done <"$build/commands.txt"
for file in share/doc/orbivex/README.md share/doc/orbivex/copyright share/doc/orbivex/changelog.gz \
    share/orbivex/Objects.txt share/orbivex/planets.dat share/orbivex/demo/Komet.dat share/orbivex/demo/Vds.dat share/orbivex/demo/Beo.USR share/orbivex/demo/Objects.txt; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done

# The README's first steps of an installed user.
cp -R "$prefix/share/orbivex/demo" "$scratch/demo"
(cd "$scratch/demo" && "$prefix/bin/orbivex-tonight" --date 2024-10-20 --limit 16) >"$scratch/tonight.txt" ||
  fail "orbivex-tonight in the installed demo data"
grep -q "Tsuchinshan-ATLAS" "$scratch/tonight.txt" || fail "the installed demo data lacks C/2023 A3: $(cat "$scratch/tonight.txt")"
# The installed programs move the comets under the planets of the installed
# table, as those of the build do with the build's.
built_tonight=$(cd "$build" && pwd)/bin/orbivex-tonight
(cd "$scratch/demo" && "$built_tonight" --date 2024-10-20 --limit 16) >"$scratch/tonight-build.txt"
cmp -s "$scratch/tonight.txt" "$scratch/tonight-build.txt" ||
  fail "the installed orbivex-tonight does not find the planets' table: $(cat "$scratch/tonight.txt")"

make -s uninstall BUILD="$build" >"$scratch/uninstall.log" 2>&1 || { cat "$scratch/uninstall.log"; fail "make uninstall"; }
left=$(find "$prefix" ! -type d -o -name '*orbivex*')
[ -z "$left" ] || fail "make uninstall left $left"
echo "make install and make uninstall: passed"
