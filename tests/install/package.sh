#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package.sh BUILD: the Debian package that `make package` made in BUILD
# installs every command, its manual page, the README with its pictures, the
# copyright file, the changelog and the data into /usr; its control fields
# name the package, its version, a maintainer, the libraries it needs and the
# catalogue that the finder chart recommends; lintian, as pedantic as it
# goes, finds nothing that is not overridden with its reason; and the
# programs of the package, hardened, work on its demo data.
set -euo pipefail
build=$1
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package=$(ls "$build"/orbivex_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$package" ] || fail "no orbivex_${version}_*.deb in $build"

contents=$(dpkg-deb -c "$package" | awk '{ print $NF }')
expected=()
while read -r command; do
  expected+=("./usr/bin/$command" "./usr/share/man/man1/$command.1.gz")
done <"$build/commands.txt"
for picture in $(grep -oE 'docs/[A-Za-z0-9_-]+\.svg' README.md | sort -u); do
  expected+=("./usr/share/doc/orbivex/$picture")
done
expected+=(./usr/share/doc/orbivex/README.md ./usr/share/doc/orbivex/copyright ./usr/share/doc/orbivex/changelog.gz
  ./usr/share/lintian/overrides/orbivex ./usr/share/orbivex/Objects.txt ./usr/share/orbivex/planets.dat
  ./usr/share/orbivex/demo/Komet.dat ./usr/share/orbivex/demo/Vds.dat
  ./usr/share/orbivex/demo/Beo.USR ./usr/share/orbivex/demo/Objects.txt)
for path in "${expected[@]}"; do
  grep -qxF -- "$path" <<<"$contents" || fail "$package lacks $path"
done
outside=$(grep -vE '^\./(usr/.*)?$' <<<"$contents" || true)
[ -z "$outside" ] || fail "$package installs outside /usr: $outside"

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = orbivex ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[[ "$(field Maintainer)" == *"<"*"@"*">" ]] || fail "Maintainer: $(field Maintainer)"
[[ "$(field Depends)" == *libncursesw6* ]] || fail "Depends does not name ncurses: $(field Depends)"
[ "$(field Recommends)" = stellarium-data ] || fail "Recommends: $(field Recommends)"
[ -n "$(field Description)" ] || fail "no Description"

dpkg-deb -x "$package" "$scratch/root"
doc=$scratch/root/usr/share/doc/orbivex
grep -qx 'License: GPL-3+' "$doc/copyright" || fail "the copyright file names no GPL-3+"
[ "$(zcat "$doc/changelog.gz" | head -n 1)" = "orbivex ($version) unstable; urgency=medium" ] ||
  fail "the changelog begins with $(zcat "$doc/changelog.gz" | head -n 1)"

command -v lintian >/dev/null || fail "the check of the package needs lintian: sudo apt-get install lintian"
# The tags that are no fault of the package are overridden, each with its
# reason, in packaging/lintian-overrides.
status=0
report=$(lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$package" 2>&1) || status=$?
[ "$status" = 0 ] || fail "lintian finds fault with $package: $report"

bin=$scratch/root/usr/bin
"$bin/orbivex" --version | grep -qF "License GPLv3+" || fail "the packaged orbivex names no licence"
cp -R "$scratch/root/usr/share/orbivex/demo" "$scratch/demo"
(cd "$scratch/demo" && "$bin/orbivex-tonight" --date 2024-10-20 --limit 16) >"$scratch/tonight.txt" 2>&1 ||
  fail "the packaged orbivex-tonight in the packaged demo data"
grep -q "Tsuchinshan-ATLAS" "$scratch/tonight.txt" || fail "the packaged demo data lacks C/2023 A3: $(cat "$scratch/tonight.txt")"
echo "$package: passed"
