#!/usr/bin/env bash
# A sysop's wrong keys taken back: in the real editor a security level is
# changed and a user renamed; boardusers history lists both, newest first,
# undo --last 2 takes both back, the editor shows the old values again, the
# board's files are byte for byte as before and check finds it clean.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 20 --seed 5 >/dev/null
bu() { (cd "$board" && "$E2E_BUILD/boardusers" "$@"); }
# The demo board's odd values are check's to find, before and after alike.
bu check >"$E2E_TMP/check.before" || true
before=$(e2e_sums "$board" MWORK)

row_holds() { e2e_row "$1" | grep -qF -- "$2"; }
wait_row() { e2e_wait_until "$E2E_TIMEOUT" row_holds "$1" "$2" || e2e_fail "row $1 did not come to hold \"$2\""; }
row_blank() { [ -z "$(e2e_row "$1" | tr -d ' ')" ]; }
wait_blank() { e2e_wait_until "$E2E_TIMEOUT" row_blank "$1" || e2e_fail "row $1 did not clear: \"$(e2e_row "$1")\""; }

e2e_start -C "$board" "$E2E_BUILD/corbiel"
wait_row 14 "Record Number 1 of 20"
name_row=$(e2e_row 3)
level_row=$(e2e_row 9)
e2e_type s
wait_row 21 "Enter the New Security Level ──>"
e2e_type 250
e2e_send Enter
wait_row 9 "<S>ecurity Level....: 250"
e2e_type n
wait_row 21 "Enter New Name ──>"
e2e_type "zelda q public"
e2e_send Enter
wait_row 3 "User <N>ame.........: Zelda Q Public"
wait_blank 21
e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status of the editor"

bu history >"$E2E_TMP/history" || e2e_fail "history failed"
line1=$(sed -n 1p "$E2E_TMP/history")
line2=$(sed -n 2p "$E2E_TMP/history")
[[ $line1 == "2  "*"  corbiel  "*"  1  Zelda Q Public  rename: name "*" -> Zelda Q Public; USERS.IDX in step" ]] ||
  e2e_fail "history's newest line: $line1"
[[ $line2 == "1  "*"  corbiel  "*"  1  "*"  field: security_level "*" -> 250" ]] || e2e_fail "history's second line: $line2"
grep -qF "the journal reaches back to entry 1 of " "$E2E_TMP/history" || e2e_fail "history said: $(cat "$E2E_TMP/history")"

bu undo --last 2 >"$E2E_TMP/undo" || e2e_fail "undo failed"
e2e_expect_eq "$(cat "$E2E_TMP/undo")" $'entry 2 taken back\nentry 1 taken back' "what undo said"
# The journal and the backup that the editor's first run made are new; the
# rest is as it was.
e2e_expect_eq "$(e2e_sums "$board" MWORK | grep -v -e CORBIEL.JNL -e USRS.DAT)" "$before" "the board after undo"
cmp -s "$board/MWORK/USRS.DAT" "$board/MWORK/USERS.DAT" || e2e_fail "the user file is not the one the backup copied"

e2e_start -C "$board" "$E2E_BUILD/corbiel"
wait_row 14 "Record Number 1 of 20"
e2e_expect_row 3 "$name_row"
e2e_expect_row 9 "$level_row"
e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status of the editor's second run"

bu check >"$E2E_TMP/check.after" || true
e2e_expect_eq "$(cat "$E2E_TMP/check.after")" "$(cat "$E2E_TMP/check.before")" "check's findings after undo"
echo "journal: ok"
