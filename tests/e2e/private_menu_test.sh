#!/usr/bin/env bash
# The real corbiel in an 80x25 terminal on a demo board: "}" into the
# private configuration menu, another user by number, the file area list,
# a toggle through E at its page prompt, back with "{" to that user's record,
# and the access file's bytes afterwards; then quit from the menu.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 20 --seed 5 >/dev/null
access=$board/MWORK/F0007.USR
cp "$access" "$E2E_TMP/before.usr"
# Access of user 5 in file area 7: the signed 16-bit number of record 5.
access_of_5() { od -An -v -t d2 -j 8 -N 2 "$1" | tr -d ' '; }
before=$(access_of_5 "$access")
case $before in
  0) after=1 word="Yes" ;;
  1) after=0 word="No " ;;
  *) e2e_fail "the demo board gives user 5 access $before to area 7; the test wants 0 or 1" ;;
esac

e2e_start -C "$board" "$E2E_BUILD/corbiel"
e2e_wait_for "Choose: ["
e2e_send '}'
e2e_wait_for "Select: [ [, ], {, C, E, F, P, Q, R, <ESC> ]"
e2e_expect_row 14 "Record 1 of 20"

e2e_send c
e2e_wait_for "Enter Record Number"
e2e_type 5
e2e_send Enter
e2e_wait_for "Record 5 of 20"

e2e_send p
e2e_wait_for "Press 'E' to Change Access Statuses"
e2e_expect_row 3 "The Following is a List of PRIVATE File Areas:"
e2e_row 6 | grep -qE '^   7 +Registered Users' || e2e_fail "area 7 is not on row 6: \"$(e2e_row 6)\""
e2e_send e
e2e_wait_for "Enter Conference Number to Change"
e2e_type 7
e2e_send Enter
# The list starts again from its first page with the new state.
e2e_wait_for "Press Any Key to See More..."
e2e_row 6 | grep -qF "$word" || e2e_fail "area 7 does not show \"$word\": \"$(e2e_row 6)\""
e2e_expect_eq "$(access_of_5 "$access")" "$after" "user 5's access to area 7"
# Only those two bytes changed.
{ cmp -l "$E2E_TMP/before.usr" "$access" || true; } | awk '{ print $1 }' | tr '\n' ' ' >"$E2E_TMP/diff"
# Access flips between 0 and 1 in its low byte: byte 9 of the file.
e2e_expect_eq "$(cat "$E2E_TMP/diff")" "9 " "changed byte offsets (1-based)"
e2e_send q

e2e_send '{'
e2e_wait_for "Choose: ["
e2e_expect_row 14 "Record Number 5 of 20"
e2e_expect_row 16 "<]> Next Record"

e2e_send '}'
e2e_wait_for "Record 5 of 20"
e2e_send q
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status"
echo "private_menu: ok"
