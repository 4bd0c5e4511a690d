#!/usr/bin/env bash
# boardusers set on a demo board as a sysop's script runs it: the odd values
# that check reports mended one by one, then a user renamed. The real editor
# in an 80x25 terminal finds the user by the new name with "F" and shows the
# record, the old name is found no more, and check finds the board clean,
# the name index included.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 20 --seed 5 >/dev/null
bu() { (cd "$board" && "$E2E_BUILD/boardusers" "$@"); }

# What the editor itself would write for each kind of odd value check
# reports: the key of its question or menu, or the least count it takes.
declare -A field=(["number of calls"]=call_count ["help level"]=help_level ["net status"]=net_status
  ["default editor"]=default_editor ["chat status"]=chat_status ["locked out flag"]=locked_out
  ["deleted flag"]=deleted)
declare -A mended=([call_count]=1 [help_level]=N [net_status]=N [default_editor]=N [chat_status]=A
  [locked_out]=N [deleted]=N)
findings=$(bu check) && e2e_fail "the demo board has nothing odd for set to mend"
[ -n "$findings" ] || e2e_fail "check exited 1 without a finding"
while IFS= read -r line; do
  [[ $line =~ :\ record\ ([0-9]+):\ the\ (.+)\ is\ -?[0-9]+,\ outside ]] || e2e_fail "a finding set cannot mend: $line"
  name=${field[${BASH_REMATCH[2]}]:-}
  [ -n "$name" ] || e2e_fail "no field for \"${BASH_REMATCH[2]}\""
  bu set "${BASH_REMATCH[1]}" "$name=${mended[$name]}" >/dev/null || e2e_fail "set refused to mend: $line"
done <<<"$findings"
bu check >"$E2E_TMP/check.out" || e2e_fail "check after the mending: $(cat "$E2E_TMP/check.out")"

# A refused value changes nothing.
before=$(e2e_sums "$board" MWORK)
bu set 14 security_level=40000 2>"$E2E_TMP/refused.err" && e2e_fail "security_level=40000 was taken"
e2e_expect_eq "$?" 2 "exit status of a refused value"
grep -qF "record 14: security_level=40000: Please enter a number in the range of '0' to '32767'." "$E2E_TMP/refused.err" ||
  e2e_fail "the refusal said: $(cat "$E2E_TMP/refused.err")"
e2e_expect_eq "$(e2e_sums "$board" MWORK)" "$before" "the board after a refused value"

# The rename, as a sysop types it.
bu set 14 name="zelda q public" >"$E2E_TMP/set.out" || e2e_fail "the rename was refused"
grep -qF 'record 14: name = "Zelda Q Public"' "$E2E_TMP/set.out" || e2e_fail "set said: $(cat "$E2E_TMP/set.out")"
bu check >"$E2E_TMP/check.out" || e2e_fail "check after the rename: $(cat "$E2E_TMP/check.out")"

row_holds() { e2e_row "$1" | grep -qF -- "$2"; }
wait_row() { e2e_wait_until "$E2E_TIMEOUT" row_holds "$1" "$2" || e2e_fail "row $1 did not come to hold \"$2\""; }
find_user() {
  e2e_send F
  wait_row 21 "Enter Name to Look For"
  e2e_type "$1"
  e2e_send Enter
}

e2e_start -C "$board" "$E2E_BUILD/corbiel"
wait_row 14 "Record Number 1 of 20"
find_user "ZELDA Q PUBLIC"
wait_row 14 "Record Number 14 of 20"
e2e_expect_row 3 "User <N>ame.........: Zelda Q Public"
find_user "elizabeth brennan"
wait_row 21 "User NOT Found"
e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status of the editor"

bu check >"$E2E_TMP/check.out" || e2e_fail "check after the editor: $(cat "$E2E_TMP/check.out")"
