#!/usr/bin/env bash
# A board shared with a program that honours no lock: while corbiel shows
# record 1 in the terminal, that program gives the user 77 minutes. The
# sysop's new security level is then refused with "Record changed by
# another program: shown as it now stands", the record is drawn as the file
# now holds it, and the file keeps the other program's change. The board's
# lock file stands while corbiel runs and goes when it quits, and when a
# SIGTERM ends it at the record screen.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 20 --seed 5 >/dev/null
users=$board/MWORK/USERS.DAT
lock=$board/MWORK/CORBIEL.LCK

row_holds() { e2e_row "$1" | grep -qF -- "$2"; }
row_blank() { [ -z "$(e2e_row "$1" | tr -d ' ')" ]; }
wait_row() { e2e_wait_until "$E2E_TIMEOUT" row_holds "$1" "$2" || e2e_fail "row $1 did not come to hold \"$2\""; }

# A 16-bit field of record 1, as a number.
field() { python3 -c 'import struct,sys; f=open(sys.argv[1],"rb"); f.seek(int(sys.argv[2])); print(struct.unpack("<h", f.read(2))[0])' "$users" "$1"; }
security=$(field 133)

e2e_start -C "$board" "$E2E_BUILD/corbiel"
wait_row 14 "Record Number 1 of 20"
[ -s "$lock" ] || e2e_fail "no lock file while corbiel runs"
grep -q "^program=corbiel$" "$lock" || e2e_fail "the lock file does not name corbiel: $(cat "$lock")"

# The other program writes record 1's time left in place.
python3 -c 'import os,struct,sys; fd=os.open(sys.argv[1], os.O_WRONLY); os.pwrite(fd, struct.pack("<h", 77), 137); os.close(fd)' "$users"

e2e_type "S"
wait_row 21 "Enter the New Security Level"
e2e_type "250"
e2e_send Enter
wait_row 21 "Record changed by another program: shown as it now stands"
# Centred as the read-only refusal is, in its light red.
e2e_expect_eq "$(e2e_row 21 | sed 's/[^ ].*//' | wc -c)" "12" "the refusal's column"
e2e_screen_colour | sed -n 21p | grep -q $'\e\\[91m' || e2e_fail "the refusal is not in light red: $(e2e_screen_colour | sed -n 21p | cat -v)"
e2e_wait_until "$E2E_TIMEOUT" row_blank 21 || e2e_fail "the refusal did not go: $(e2e_row 21)"
wait_row 10 "ime Left Today...: 77"
e2e_expect_eq "$(field 137)" "77" "the other program's time left"
e2e_expect_eq "$(field 133)" "$security" "the security level on disk"

e2e_type "Q"
e2e_expect_eq "$(e2e_wait_exit)" "0" "corbiel's exit status"
[ ! -e "$lock" ] || e2e_fail "the lock file stayed after the quit"

# Ended by SIGTERM at the record screen: the terminal's handler removes the
# lock file too.
rm -f "$E2E_TMP/pid"
e2e_start -C "$board" bash -c 'echo $$ >"$0"; exec "$@"' "$E2E_TMP/pid" "$E2E_BUILD/corbiel"
wait_row 14 "Record Number 1 of 20"
e2e_wait_file "$E2E_TMP/pid"
[ -s "$lock" ] || e2e_fail "no lock file while the second corbiel runs"
kill -TERM "$(cat "$E2E_TMP/pid")"
e2e_expect_eq "$(e2e_wait_exit)" "143" "the exit status after SIGTERM"
[ ! -e "$lock" ] || e2e_fail "the lock file stayed after SIGTERM"
echo "changed_behind_test: ok"
