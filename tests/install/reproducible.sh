#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# reproducible.sh BUILD: the package that `make package` made in BUILD from
# this checkout is, byte for byte, the one that a clone of the same commit in
# another folder makes. The clone borrows the checkout's objects and builds
# the package alone, with JOBS jobs.
set -euo pipefail
build=$1
cd "$(dirname "$0")/../.."

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

changed=$(git status --porcelain --untracked-files=no)
[ -z "$changed" ] || fail "the checkout differs from its last commit, which the clone builds: commit first"$'\n'"$changed"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package=$(ls "$build"/orbivex_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$package" ] || fail "no orbivex_${version}_*.deb in $build"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
clone=$scratch/elsewhere/orbivex-clone
git clone -q --shared --no-checkout . "$clone"
git -C "$clone" checkout -q --detach "$(git rev-parse HEAD)"
make -C "$clone" package JOBS="${JOBS:-$(nproc)}" >"$scratch/package.log" 2>&1 ||
  { cat "$scratch/package.log"; fail "make package in a clone"; }
other=$clone/build-package/$(basename "$package")

if ! cmp -s "$package" "$other"; then
  # Name what differs: the files' times and modes, or their contents.
  dpkg-deb -R "$package" "$scratch/here"
  dpkg-deb -R "$other" "$scratch/there"
  fail "$package and the package of a clone in another folder differ:"$'\n'"$(
    diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$other")
    diff -rq "$scratch/here" "$scratch/there")"
fi
echo "$package: the same as the package of a clone in another folder"
