#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT sent to the real programs at the record screen,
# inside a field, in the private menu and during vaskel's pass. Each time
# the terminal comes back in exactly the modes it had (stty -a before and
# after), the exit status tells of the signal, the screen of the moment is
# left, and no file is torn.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# start_noting dir command...: the command in the pane, under a shell that
# writes the terminal's modes before and after it, its process id and its
# exit status.
start_noting() {
  local dir=$1
  shift
  rm -f "$E2E_TMP"/{before,after,pid,rc}
  e2e_start -C "$dir" bash -c '
    out=$1; shift
    stty -a >"$out/before"
    bash -c '\''echo $$ >"$0"; exec "$@"'\'' "$out/pid" "$@"
    echo $? >"$out/rc"
    stty -a >"$out/after"' signals "$E2E_TMP" "$@"
}

wait_file() { e2e_wait_file -t 20 "$1"; }

# wait_match pattern: a row comes to match the extended regular expression.
screen_matches() { e2e_screen | grep -qE -- "$1"; }
wait_match() { e2e_wait_until 10 screen_matches "$1" || e2e_fail "no row came to match /$1/"; }

# After the signal: the status of a program ended by it, the terminal's
# modes as they were before the program started.
expect_ended_by() {
  local sig=$1 place=$2
  wait_file "$E2E_TMP/after"
  e2e_expect_eq "$(cat "$E2E_TMP/rc")" "$((128 + $(kill -l "$sig")))" "exit status after SIG$sig $place"
  if ! diff "$E2E_TMP/before" "$E2E_TMP/after" >"$E2E_TMP/modes.diff"; then
    e2e_fail "terminal modes differ after SIG$sig $place: $(cat "$E2E_TMP/modes.diff")"
  fi
}

# --- corbiel -------------------------------------------------------------
board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 30 --seed 7 >/dev/null
# The backup made beforehand, so every start goes straight to the record
# screen and the whole board can be compared with a copy.
cp -p "$board/MWORK/USERS.DAT" "$board/MWORK/USRS.DAT"
cp -a "$board" "$E2E_TMP/reference"
users_length=$(stat -c %s "$board/MWORK/USERS.DAT")

# Brings corbiel to a place: record, field or menu.
go_to() {
  start_noting "$board" "$E2E_BUILD/corbiel"
  e2e_wait_for "Record Number 1 of 30" 20
  wait_file "$E2E_TMP/pid"
  case $1 in
    record) ;;
    field)
      e2e_type "s"
      e2e_wait_for "Enter the New Security Level"
      e2e_type "2"
      wait_match 'Security Level .*> *2 *$'
      ;;
    menu)
      e2e_type "}"
      e2e_wait_for "Select: ["
      ;;
  esac
}

# What the screen shows at each place, and must still show afterwards.
declare -A mark=([record]="Record Number 1 of 30" [field]="Enter the New Security Level" [menu]="Select: [")

for place in record field menu; do
  for sig in TERM HUP INT; do
    go_to "$place"
    kill -"$sig" "$(cat "$E2E_TMP/pid")"
    expect_ended_by "$sig" "in the $place"
    e2e_wait_for "${mark[$place]}"
    # Nothing was confirmed, so nothing may differ, down to the last byte.
    diff -r "$E2E_TMP/reference" "$board" >"$E2E_TMP/files.diff" \
      || e2e_fail "files changed after SIG$sig in the $place: $(cat "$E2E_TMP/files.diff")"
    length=$(stat -c %s "$board/MWORK/USERS.DAT")
    [ "$length" -eq "$users_length" ] && [ $((length % 256)) -eq 0 ] \
      || e2e_fail "USERS.DAT is $length bytes after SIG$sig in the $place"
  done
done

# --- vaskel during its pass ----------------------------------------------
big=$E2E_TMP/big
"$E2E_BUILD/mkboard" "$big" --users 32767 --seed 11 >/dev/null
users=$big/MWORK/USERS.DAT
cp "$users" "$E2E_TMP/pristine.dat"
big_length=$(stat -c %s "$users")

call_counts() { od -An -v -t d2 -j 135 -w256 "$1" | awk '{ print $1 }'; }
call_counts "$E2E_TMP/pristine.dat" >"$E2E_TMP/counts.before"
low=$(awk '$1 <= 0' "$E2E_TMP/counts.before" | wc -l)
[ "$low" -gt 0 ] || e2e_fail "the big board has no call counts below 1 to repair"

# Every record as it was, or repaired: only its call count changed, and
# from below 1 to 1. Prints how many were repaired.
check_records() {
  local length
  length=$(stat -c %s "$users")
  [ "$length" -eq "$big_length" ] || e2e_fail "USERS.DAT is $length bytes, was $big_length"
  { cmp -l "$E2E_TMP/pristine.dat" "$users" || true; } | awk '
    { o = ($1 - 1) % 256; if (o != 135 && o != 136) { print "byte " $1 - 1 " changed" > "/dev/stderr"; exit 1 } }' \
    || e2e_fail "bytes outside the call counts changed"
  call_counts "$users" | paste "$E2E_TMP/counts.before" - | awk '
    $1 != $2 { if ($1 > 0 || $2 != 1) { print "record " NR ": " $1 " became " $2 > "/dev/stderr"; bad = 1 }; n++ }
    END { print n + 0; exit bad }' || e2e_fail "a call count was changed other than by a repair"
}

# The pass over 32,767 records takes a few tens of milliseconds, too short
# to watch for; the signal comes from timeout after a delay that grows until
# it lands while the pass runs. The screen the program leaves tells where
# it landed. Whatever the delay, the terminal and the file must be sound.
for sig in TERM HUP INT; do
  caught=
  # The start-up's time varies from run to run, so a ladder can step over
  # the pass; it is climbed again, up to three times, before that counts.
  for delay in $(for round in 1 2 3; do echo 0.01 0.015 0.02 0.025 0.03 0.04 0.05 0.06 0.08 0.1 0.13 0.17 0.22 0.3 0.4 0.5 0.7 1; done); do
    cp "$E2E_TMP/pristine.dat" "$users"
    start_noting "$big" timeout --foreground --preserve-status -s "$sig" "$delay" "$E2E_BUILD/vaskel" "$big"
    expect_ended_by "$sig" "after ${delay}s of vaskel"
    sleep 0.2
    repaired=$(check_records)
    if e2e_screen | grep -qF "Processing User Data File....Please Wait...." \
      && ! e2e_screen | grep -qF "Press Any Key"; then
      caught=$delay
      break
    fi
  done
  [ -n "$caught" ] || e2e_fail "no delay let SIG$sig reach vaskel during its pass"
  shown=$(e2e_row 12 | grep -oE '[0-9]+$' || true)
  # The pass writes its repairs a batch at a time and then flushes them all
  # once: a signal that meets the flush, the counter at the last record,
  # finds every repair written; one that meets the reading finds fewer.
  [ "$repaired" -lt "$low" ] || [ "$shown" = 32767 ] \
    || e2e_fail "SIG$sig during the pass at record ${shown:-none}, yet all $low records were repaired"
  echo "SIG$sig after ${caught}s reached vaskel's pass (counter at ${shown:-none yet}): $repaired of $low repaired"
done
echo "signals: all places passed"
