#!/usr/bin/env bash
# Two real editors on one board: while one holds the user file, a second
# started in an 80x25 terminal ends on the in-use screen with status 1 and
# writes nothing; once the first has ended, the board opens again. Then the
# board as another account sees it, which may read its files but not write
# them: the record screen and the private menu work, and every change is
# turned away with the read-only message until the sysop quits.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 20 --seed 7 >/dev/null
sums() { e2e_sums "$board"; }

# wait_gone text: waits until the text has left the screen (a message's
# wait is over).
off_screen() { ! e2e_screen | grep -qF -- "$1"; }
wait_gone() { e2e_wait_or_fail "\"$1\" did not go away" off_screen "$1"; }

# --- The first editor holds the board: a real process without a terminal,
# waiting for a key that comes through a FIFO held open here.
mkfifo "$E2E_TMP/keys"
(cd "$board" && "$E2E_BUILD/corbiel" <"$E2E_TMP/keys" >"$E2E_TMP/first.out" 2>&1; echo $? >"$E2E_TMP/first.status") &
exec 3>"$E2E_TMP/keys"
e2e_wait_or_fail "the first editor did not reach its record screen" grep -qF "Record Number" "$E2E_TMP/first.out"
before=$(sums)

# Not through the FIFO's writer: the terminal's server would keep it open.
e2e_start -C "$board" "$E2E_BUILD/corbiel" 3>&-
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit status of the second editor"
# Centred: 39 characters from column 20, 23 from column 28.
e2e_expect_in_use_screen
row12=$(e2e_screen_colour | sed -n 12p)
grep -qE $'\e\\[(91|38;5;9)m(\e\\[[0-9;]*m)*USERS.DAT is in use' <<<"$row12" \
  || e2e_fail "the first line is not light red: $(cat -v <<<"$row12")"
e2e_expect_eq "$(sums)" "$before" "the board after the refused editor"

# The first editor ends at the end of its input; the board is free again.
exec 3>&-
e2e_wait_or_fail "the first editor did not end" test -e "$E2E_TMP/first.status"
e2e_expect_eq "$(cat "$E2E_TMP/first.status")" 0 "exit status of the first editor"
e2e_start -C "$board" "$E2E_BUILD/corbiel"
e2e_wait_for "Record Number 1 of 20"
e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status once the board is free"

# --- Another account: the board's files are root's, readable by all.
chmod 711 "$E2E_TMP"
chmod -R a+rX,go-w "$board"
before=$(sums)
e2e_start -C "$board" setpriv --reuid=65534 --regid=65534 --clear-groups "$E2E_BUILD/corbiel"
e2e_wait_for "Record Number 1 of 20"
for key in S n '*'; do
  e2e_send "$key"
  e2e_wait_for "Read-only board: nothing can be changed"
  e2e_expect_row 21 "                   Read-only board: nothing can be changed"
  wait_gone "Read-only board"
  e2e_expect_row 25 "Choose: ["
done
# Moving and the private menu work; its toggle is turned away too.
e2e_send ']'
e2e_wait_for "Record Number 2 of 20"
e2e_send '}'
e2e_wait_for "Select: ["
e2e_send e
e2e_wait_for "Read-only board: nothing can be changed"
wait_gone "Read-only board"
e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status of the read-only editor"
e2e_expect_eq "$(sums)" "$before" "the read-only board afterwards"
echo "ok"
