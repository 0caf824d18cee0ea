#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# package.sh BUILD: the Debian package that `make package` made in BUILD
# installs every command, its manual page, the README and the data into /usr,
# and its control fields name the package, its version, a maintainer, the
# libraries it needs and the catalogue that the finder chart recommends.
set -euo pipefail
build=$1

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
expected+=(./usr/share/doc/orbivex/README.md ./usr/share/orbivex/Objects.txt ./usr/share/orbivex/planets.dat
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
echo "$package: passed"
