#!/usr/bin/env bash
# The real vaskel in an 80x25 terminal on a demo board: the pass, the
# summary, a key, the closing screen and the exit status, then the file;
# and the screens that refuse a missing argument or directory.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 500 --seed 11 >/dev/null
users=$board/MWORK/USERS.DAT
cp "$users" "$E2E_TMP/before.dat"

# CallCount of every record: the signed 16-bit number at offset 135.
call_counts() { od -An -v -t d2 -j 135 -w256 "$1" | awk '{ print $1 }'; }
low=$(call_counts "$users" | awk '$1 <= 0' | wc -l)
[ "$low" -gt 0 ] || e2e_fail "the demo board has no call counts below 1 to repair"

summary() {
  e2e_wait_for "Press Any Key To Continue...."
  # The count in console format, " 25 ": the capture drops the trailing blank.
  e2e_expect_eq "$(e2e_row 13)" "Number of Records Updated......: $1" "row 13"
  e2e_row 15 | grep -qE '^Time Elapsed\.+:\*+[0-9]+\.[0-9]{3} Seconds Elapsed' \
    || e2e_fail "no elapsed time on row 15: \"$(e2e_row 15)\""
  # The picture is 11 characters wide.
  [ "$(e2e_row 15 | sed -E 's/^[^:]*:([*0-9.]*) .*/\1/' | tr -d '\n' | wc -c)" -eq 11 ] \
    || e2e_fail "elapsed time not 11 wide: \"$(e2e_row 15)\""
}

# The pass on a board whose directory is given as typed, in any case.
e2e_start -C "$board" "$E2E_BUILD/vaskel" "$board"
summary "$low"
# Label in light blue, the count in white, the time in yellow: bright
# colours 12, 15 and 11 of the terminal.
colour_row13=$(e2e_screen_colour | sed -n 13p)
grep -qE $'(\e\\[(94|38;5;12)m)(\e\\[[0-9;]*m)*Number of Records' <<<"$colour_row13" \
  || e2e_fail "label not light blue: $(cat -v <<<"$colour_row13")"
colour_row15=$(e2e_screen_colour | sed -n 15p)
grep -qE $'(\e\\[(93|38;5;11)m)(\e\\[[0-9;]*m)*\\*+[0-9]' <<<"$colour_row15" \
  || e2e_fail "time not yellow: $(cat -v <<<"$colour_row15")"

e2e_send Space
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status after the closing screen"
# The closing screen stays on the terminal after the program has ended.
e2e_wait_for "Brandell"
e2e_expect_row 12 "Thanks For Using"
e2e_expect_row 13 "Vaskel"
e2e_expect_row 14 "by"
e2e_expect_row 15 "Brandell"

# Only the repaired call counts changed: every differing byte lies at
# offset 135 or 136 of its record, and as many records as reported.
[ "$(call_counts "$users" | awk '$1 <= 0' | wc -l)" -eq 0 ] || e2e_fail "call counts below 1 are left"
[ "$(stat -c %s "$users")" -eq "$(stat -c %s "$E2E_TMP/before.dat")" ] || e2e_fail "the file changed its length"
changed=$({ cmp -l "$E2E_TMP/before.dat" "$users" || true; } | awk '
  { o = ($1 - 1) % 256; if (o != 135 && o != 136) { print "byte " $1 - 1 " changed" > "/dev/stderr"; bad = 1 }
    rec[int(($1 - 1) / 256)] = 1 }
  END { n = 0; for (r in rec) n++; print n; exit bad }') || e2e_fail "bytes outside CallCount changed"
e2e_expect_eq "$changed" "$low" "records changed"

# A second pass has nothing left to repair.
cp "$users" "$E2E_TMP/after.dat"
e2e_start -C "$E2E_TMP" "$E2E_BUILD/vaskel" "$board/"
summary 0
e2e_send Enter
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status of the second pass"
cmp -s "$users" "$E2E_TMP/after.dat" || e2e_fail "the second pass changed the file"

# No argument: the syntax screen, and status 1 without waiting for a key.
e2e_start -C "$E2E_TMP" "$E2E_BUILD/vaskel"
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit status without an argument"
e2e_wait_for "You Did Not Specify a Command Line. Try Again."
e2e_expect_row 5 "You Did Not Specify a Command Line. Try Again."
e2e_expect_row 6 "The Correct Syntax is:"
e2e_expect_row 8 'VASKEL C:\Dunvik'
e2e_expect_row 9 'Where C:\Dunvik is your Main Dunvik Directory!!'

# A directory that is not there.
e2e_start -C "$E2E_TMP" "$E2E_BUILD/vaskel" "$E2E_TMP/no-such-board"
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit status for a missing directory"
e2e_wait_for "I Couldn't Find the Directory Specified on the Command Line."
e2e_expect_row 3 "I Couldn't Find the Directory Specified on the Command Line."
e2e_expect_row 4 "Please Try again with the CORRECT Directory."
echo "vaskel: ok"
