#!/usr/bin/env bash
# vaskel --wait beside an editor, as real processes, the fixer in an 80x25
# terminal: while the editor holds the board the fixer's "Please Wait"
# screen stands and nothing is written; once the editor has quit, the pass
# runs and repairs what it finds. Held past the seconds given, the board
# gives the in-use screen and status 1, as without --wait.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 40 --seed 11 >/dev/null
users=$board/MWORK/USERS.DAT
low=$(od -An -v -t d2 -j 135 -w256 "$users" | awk '$1 <= 0' | wc -l)
[ "$low" -gt 0 ] || e2e_fail "the demo board has no call counts below 1 to repair"

# The editor on the board, its keys from a pipe that this script holds.
mkfifo "$E2E_TMP/keys"
(cd "$board" && "$E2E_BUILD/corbiel" <"$E2E_TMP/keys" >"$E2E_TMP/editor.out" 2>&1; echo $? >"$E2E_TMP/editor.status") &
exec 3>"$E2E_TMP/keys"
e2e_wait_or_fail "the editor did not reach its record screen" grep -qF "Record Number" "$E2E_TMP/editor.out"
before=$(e2e_sums "$board" MWORK)

# Held past the wait: refused when the second is up.
e2e_start -C "$board" "$E2E_BUILD/vaskel" --wait 1 . 3>&-
e2e_wait_for "Processing User Data File....Please Wait...."
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit status of the fixer held past its wait"
e2e_expect_in_use_screen

# Let go during the wait: the screen says to wait, and the pass follows.
e2e_start -C "$board" "$E2E_BUILD/vaskel" --wait 30 . 3>&-
e2e_wait_for "Processing User Data File....Please Wait...."
sleep 1
e2e_on_screen "Processing User Data File....Please Wait...." || e2e_fail "the fixer did not wait for the editor"
e2e_expect_eq "$(e2e_sums "$board" MWORK)" "$before" "the board while the fixer waits"
echo Q >&3
exec 3>&-
e2e_wait_or_fail "the editor did not end" test -e "$E2E_TMP/editor.status"
e2e_wait_for "Press Any Key To Continue...."
e2e_expect_eq "$(e2e_row 13)" "Number of Records Updated......: $low" "row 13"
e2e_send x
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status of the fixer after its wait"
left=$(od -An -v -t d2 -j 135 -w256 "$users" | awk '$1 <= 0' | wc -l)
e2e_expect_eq "$left" 0 "call counts below 1 after the pass"
echo "ok"
