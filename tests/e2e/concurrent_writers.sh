#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writers at work on one file at the same time lose nothing and report every
# refusal: two orbivex-icq imports into one observations file, two
# orbivex-import runs into one elements file, and an import while the user
# stores an observation, deletes one and corrects one in the program. Each
# is tried TRIALS times (3 unless set; the figures are printed at the end).
# Arguments: orbivex, orbivex-import, orbivex-icq; orbivex-make-observations
# is built beside them.
source "$(dirname "$0")/driver.sh"
IMPORT=$2
ICQ=$3
MAKE_OBSERVATIONS="$(dirname "$PROGRAM")/orbivex-make-observations"
TRIALS=${TRIALS:-3}
TEMPLATE=$(head -n 1 "$(dirname "$0")/../../data/CometEls.txt")
BUSY="is in use by another ORBIVEX program; nothing changed"

# The records of an observations or elements file, one line of hex each.
records() { [ -e "$1" ] && od -An -v -tx1 -w"$2" "$1" | tr -d ' '; true; }
# Whether every line of the first list stands in the second as often.
contains() { [ -z "$(comm -23 <(sort "$1") <(sort "$2"))" ]; }

# An ICQ archive of `count` observations of year `year`, `tag` telling two
# archives of one year apart, in $1.icq; its records as an import makes
# them in $1.records.
make_archive() {
  local name=$1 year=$2 count=$3 tag=$4 dir
  dir=$(mktemp -d "$WORK/archive.XXXXXX")
  for ((i = 0; i < count; i++)); do
    printf 'Trial | C/2025 A6 | %04d-%02d-%02d | %02d:%02d | S | %d.%d | AA | 20.0 | L | 5 | 40 | 6.0 | 5 | 1.0 | 85 | TST%02d | %s\n' \
      "$year" $((i / 28 + 1)) $((i % 28 + 1)) $((tag % 24)) $((i % 60)) $((i % 9)) "$tag" "$tag" "$name"
  done > "$dir/text"
  (cd "$dir" && "$MAKE_OBSERVATIONS" text Made >/dev/null && "$ICQ" --observations Made >"$name.icq" &&
    "$ICQ" --import "$name.icq" >/dev/null) || fail "no archive $name"
  mv "$dir/$name.icq" "$WORK/$name.icq"
  records "$dir/Vds.dat" 320 >"$WORK/$name.records"
  rm -rf "$dir"
}

# A list of `count` comets in the MPC's columns, their designations from
# `first` on, in $1.
make_list() {
  local name=$1 first=$2 count=$3
  for ((n = first; n < first + count; n++)); do
    printf '%s%-56s%s\n' "${TEMPLATE:0:102}" "C/2099 A$n (Trial $n)" "${TEMPLATE:158}"
  done >"$WORK/$name"
}

declare -A tried refused changed
tally() { tried[$1]=$((${tried[$1]:-0} + 1)); }

# --- Two imports of two archives into one observations file at once ------
two_icq_imports() {
  local trial=$1 folder="$WORK/icq$1" a b
  mkdir "$folder"
  make_archive "first$trial" 1990 150 "$trial"
  make_archive "second$trial" 1991 150 "$trial"
  (cd "$folder" && "$ICQ" --import "../first$trial.icq" >a.out 2>a.err; echo $? >a.status) &
  (cd "$folder" && "$ICQ" --import "../second$trial.icq" >b.out 2>b.err; echo $? >b.status) &
  wait
  tally icq
  records "$folder/Vds.dat" 320 >"$folder/after"
  for run in a b; do
    local archive=first$trial
    [ $run = b ] && archive=second$trial
    if [ "$(cat "$folder/$run.status")" = 0 ]; then
      contains "$WORK/$archive.records" "$folder/after" || fail "icq trial $trial lost $archive"
    else
      grep -qF "Vds.dat $BUSY" "$folder/$run.err" || fail "icq trial $trial: $(cat "$folder/$run.err")"
      refused[icq]=$((${refused[icq]:-0} + 1))
    fi
  done
}

# --- Two imports into one elements file at once ---------------------------
two_element_imports() {
  local trial=$1 folder="$WORK/mpc$1"
  mkdir "$folder"
  make_list "listA$trial" 1 300
  make_list "listB$trial" 1001 300
  (cd "$folder" && "$IMPORT" "../listA$trial" >a.out 2>a.err; echo $? >a.status) &
  (cd "$folder" && "$IMPORT" "../listB$trial" >b.out 2>b.err; echo $? >b.status) &
  wait
  tally mpc
  local expected=0
  for run in a b; do
    if [ "$(cat "$folder/$run.status")" = 0 ]; then
      expected=$((expected + 300))
    else
      grep -qF "Komet.dat $BUSY" "$folder/$run.err" || fail "mpc trial $trial: $(cat "$folder/$run.err")"
      refused[mpc]=$((${refused[mpc]:-0} + 1))
    fi
  done
  local count=$(($(stat -c %s "$folder/Komet.dat") / 302))
  [ "$count" = "$expected" ] || fail "mpc trial $trial: $count comets, not $expected"
}

# --- An import while the program stores, deletes and corrects -------------
# The import starts as the key that makes the program write goes to it: in
# odd trials it is done by then, in even ones they run at once.
import_with_key() {
  local archive=$1 trial=$2 key=$3
  (cd "$WORK" && "$ICQ" --import "$archive.icq" >import.out 2>import.err; echo $? >import.status) &
  local import=$!
  if ((trial % 2 == 1)); then wait "$import"; fi
  sleep "0.0$((RANDOM % 5))"
  keys "$key"
  wait "$import" || true
}

# The record the picker starts on: the last of a file of at most 21, else
# the last of its first page.
first_shown() {
  local count
  count=$(wc -l <"$1")
  sed -n "$((count > 21 ? 21 : count))p" "$1"
}

# The program's answer after RETURN: the menu again, or the question of a
# busy file (answered with RETURN until the other is done), or the notice of
# a file changed since the record was shown. Echoes busy, changed or done.
settle() {
  local screen_now outcome=done
  for _ in $(seq 300); do
    screen_now=$(screen)
    if grep -qF "Vds.dat is in use by another ORBIVEX program" <<<"$screen_now"; then
      outcome=busy
      keys Enter
      sleep 0.2
    elif grep -qF "Vds.dat changed meanwhile: nothing done" <<<"$screen_now"; then
      keys Enter
      echo changed
      return
    elif grep -qF " Verify Observations" <<<"$screen_now" && ! grep -qF "Take over data" <<<"$screen_now"; then
      echo "$outcome"
      return
    fi
    sleep 0.05
  done
  fail "the program did not come back to its menu"
}

# After the program's change and the import: the trial counted with how it
# ended, and the import, unless it said it was refused, found whole.
after_change() {
  local kind=$1 archive=$2 outcome=$3
  tally "$kind"
  [ "$outcome" = busy ] && refused[$kind]=$((${refused[$kind]:-0} + 1))
  [ "$outcome" = changed ] && changed[$kind]=$((${changed[$kind]:-0} + 1))
  records "$WORK/Vds.dat" 320 >"$WORK/after"
  if [ "$(cat "$WORK/import.status")" = 0 ]; then
    contains "$WORK/$archive.records" "$WORK/after" || fail "$kind: the import was lost"
  else
    grep -qF "Vds.dat $BUSY" "$WORK/import.err" || fail "$kind: the import said $(cat "$WORK/import.err")"
    refused[$kind]=$((${refused[$kind]:-0} + 1))
  fi
}

program_trials() {
  printf 'Base | C/2025 A6 | 2030-06-%02d | 20:00 | S | 5.0 | AA | 20.0 | L | 5 | 40 | 6.0 | 5 | 1.0 | 85 | TST01 | base %d\n' \
    $(for d in $(seq 1 10); do echo "$d $d"; done) >"$WORK/base.txt"
  (cd "$WORK" && "$MAKE_OBSERVATIONS" base.txt Vds >/dev/null) || fail "no observation file"
  start_program
  wait_for " Input Elements"
  keys Right
  wait_for " Input Observations"

  for ((trial = 1; trial <= TRIALS; trial++)); do
    # Newer observations than the file's stand in front of them, so that
    # every record number moves; older ones behind, where none does.
    local year=$((trial % 2 == 0 ? 2090 : 1950))

    # Input Observations.
    make_archive "input$trial" "$year" 40 "$trial"
    records "$WORK/Vds.dat" 320 >"$WORK/before"
    keys Enter
    wait_for "Time correction with"
    type_short_observation "Typed$trial" "2P"
    import_with_key "input$trial" "$trial" y
    local outcome
    outcome=$(settle)
    after_change input "input$trial" "$outcome"
    contains "$WORK/before" "$WORK/after" || fail "input $trial lost a record"
    grep -q "^20$(printf "Typed$trial" | od -An -tx1 | tr -d ' \n')" "$WORK/after" ||
      fail "input $trial lost the typed observation"

    # Delete Datarecords: the record the picker starts on.
    make_archive "delete$trial" "$year" 40 "$((trial + 100))"
    records "$WORK/Vds.dat" 320 >"$WORK/before"
    local shown
    shown=$(first_shown "$WORK/before")
    keys Down Down Down Down Enter
    wait_for "Choice : [RETURN]"
    keys Enter
    wait_for "will be deleted"
    import_with_key "delete$trial" "$trial" Enter
    outcome=$(settle)
    after_change delete "delete$trial" "$outcome"
    grep -vxF "$shown" "$WORK/before" >"$WORK/others" || true
    contains "$WORK/others" "$WORK/after" || fail "delete $trial took another record"
    if [ "$outcome" = changed ]; then
      contains "$WORK/before" "$WORK/after" || fail "delete $trial: the file changed, yet a record went"
    else
      [ "$(grep -cxF "$shown" "$WORK/after" || true)" = 0 ] || fail "delete $trial: the record shown is still there"
    fi
    keys Up Up Up Up     # back to Input Observations

    # Correct Observations: the last record's first remark line.
    make_archive "correct$trial" "$year" 40 "$((trial + 200))"
    records "$WORK/Vds.dat" 320 >"$WORK/before"
    keys Down Down Enter
    wait_for "Choice : [RETURN]"
    keys Enter
    wait_for "k = correction"
    for _ in $(seq 16); do keys Down; done
    keys k
    keys -l "corrected $trial"
    keys Enter
    keys Escape
    wait_for "Take over data ?"
    import_with_key "correct$trial" "$trial" Enter
    outcome=$(settle)
    after_change correct "correct$trial" "$outcome"
    if [ "$outcome" = changed ]; then
      contains "$WORK/before" "$WORK/after" || fail "correct $trial: the file changed, yet a record was written"
    else
      grep -q "$(printf "corrected $trial" | od -An -tx1 | tr -d ' \n')" "$WORK/after" ||
        fail "correct $trial lost the correction"
      [ "$(wc -l <"$WORK/after")" -ge "$(wc -l <"$WORK/before")" ] || fail "correct $trial lost a record"
    fi
    keys Up Up
  done
}

for ((trial = 1; trial <= TRIALS; trial++)); do
  two_icq_imports "$trial"
  two_element_imports "$trial"
done
program_trials

# Every loss has ended the script above.
for kind in icq mpc input delete correct; do
  printf '%-8s %3d trials, %3d refusals of a busy file, %3d of a changed record, nothing lost\n' "$kind" \
    "${tried[$kind]:-0}" "${refused[$kind]:-0}" "${changed[$kind]:-0}"
done
