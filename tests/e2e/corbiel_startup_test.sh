#!/usr/bin/env bash
# The real corbiel in an 80x25 terminal: fatal screens left on the terminal
# after the program ends with status 1, and a start on a demo board through
# the one-time backup to the first record screen.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# No settings file in the directory.
mkdir "$E2E_TMP/empty"
e2e_start -C "$E2E_TMP/empty" "$E2E_BUILD/corbiel"
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit status after a fatal screen"
e2e_wait_for "Please execute CORBIEL"
e2e_expect_row 1 "               The file 'CORBIEL.CFG' is not in this directory."
e2e_expect_row 3 "  Please execute CORBIEL in the directory where 'CORBIEL.CFG' can be found."
# Light blue text with the file's name in yellow: bright colours 12 and 11.
row1=$(e2e_screen_colour | sed -n 1p)
grep -qE $'(\e\\[(94|38;5;12)m)(\e\\[[0-9;]*m)*               The file \'(\e\\[[0-9;]*m)*\e\\[(93|38;5;11)mCORBIEL.CFG' <<<"$row1" \
  || e2e_fail "not light blue with a yellow name: $(cat -v <<<"$row1")"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 300 --seed 5 >/dev/null
users=$board/MWORK/USERS.DAT
cp "$users" "$E2E_TMP/users.before"

# A user file with one byte too many is not a user file.
cp "$users" "$E2E_TMP/odd.dat"
printf 'x' >>"$E2E_TMP/odd.dat"
mkdir "$E2E_TMP/odd"
printf '%s\r\n%s\r\n' "$E2E_TMP/odd.dat" "$board" >"$E2E_TMP/odd/CORBIEL.CFG"
touch "$board/MWORK/USRS.DAT"  # no backup on this run
e2e_start -C "$E2E_TMP/odd" "$E2E_BUILD/corbiel"
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit status after a wrong user file"
e2e_wait_for "Please check your version number and try again."
e2e_expect_row 2 "              This is NOT a Dunvik v2.x or above user data file!!"
rm "$board/MWORK/USRS.DAT"

# The first start on the board backs the user file up, then shows the
# record screen; q quits.
e2e_start -C "$board" "$E2E_BUILD/corbiel"
e2e_wait_for "Backing Up User Data File...."
e2e_wait_for "Choose: [" 15
e2e_send q
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status after q"
cmp -s "$board/MWORK/USRS.DAT" "$E2E_TMP/users.before" || e2e_fail "the backup differs from the user file"
[ "$(stat -c %Y "$board/MWORK/USRS.DAT")" = "$(stat -c %Y "$users")" ] || e2e_fail "the backup lost the file's time"
cmp -s "$users" "$E2E_TMP/users.before" || e2e_fail "start-up changed the user file"

# The next start finds the backup and goes straight to the record screen;
# "noproto" in small letters shows N/A for the protocol.
e2e_start -C "$board" "$E2E_BUILD/corbiel" noproto
e2e_wait_for "Choose: [" 5
e2e_screen | grep -qF "N/A" || e2e_fail "no N/A protocol under noproto"
e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status after Esc"
echo "corbiel start-up: ok"
