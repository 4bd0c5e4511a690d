#!/usr/bin/env bash
# The real programs, run by root on a board shared with its group, against
# the links a member of that group plants (made with setpriv as that
# account): at USERS.IDX, the rename in the editor and boardusers reindex
# are refused; at USERS.DAT, vaskel and boardusers set are, and the editor
# only shows the board. The file of root's that each link leads to keeps
# every byte. The board account's own links to its own files are followed.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
[ "$(id -u)" -eq 0 ] || { echo "planted_links: skipped: needs root to act as the board's accounts"; exit 77; }

board_uid=4001 member_uid=4002 group=4321
chmod 755 "$E2E_TMP"
board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 20 --seed 5 >/dev/null
chown -R "$board_uid:$group" "$board"
find "$board" -type d -exec chmod 2775 {} +
mwork=$board/MWORK
bu() { (cd "$board" && "$E2E_BUILD/boardusers" "$@"); }
as_member() { setpriv --reuid=$member_uid --regid=$member_uid --groups=$group "$@"; }
as_board() { setpriv --reuid=$board_uid --regid=$group --clear-groups "$@"; }
# plant ACCOUNT TARGET NAME: the account's link to TARGET renamed over
# MWORK/NAME, as it would swap one in for the board's file.
plant() { "$1" sh -c 'ln -s "$1" "$2.planted" && mv -f "$2.planted" "$2"' plant "$2" "$mwork/$3"; }
refusal="is a symbolic link of uid $member_uid in a directory of uid $board_uid: nothing is written through it"

# Root's own files outside the board.
victims=$E2E_TMP/root-files
mkdir "$victims"
printf 'root:$6$not-for-the-board$:19000:0:99999:7:::\n' >"$victims/shadow"
cp "$mwork/USERS.DAT" "$victims/users"
cp -a "$mwork/USERS.DAT" "$E2E_TMP/users.dat"
cp -a "$mwork/USERS.IDX" "$E2E_TMP/users.idx"
before=$(e2e_sums "$victims")

# --- A link at USERS.IDX.
plant as_member "$victims/shadow" USERS.IDX
bu reindex >"$E2E_TMP/out" 2>"$E2E_TMP/err" && e2e_fail "reindex wrote through the link"
e2e_expect_eq "$?" 1 "exit status of reindex"
grep -qF "reindex stopped: $mwork/USERS.IDX $refusal" "$E2E_TMP/err" || e2e_fail "reindex said: $(cat "$E2E_TMP/err")"
[ -s "$E2E_TMP/out" ] && e2e_fail "reindex reported: $(cat "$E2E_TMP/out")"

e2e_start -C "$board" "$E2E_BUILD/corbiel"
e2e_wait_for "Record Number 1 of 20"
e2e_send N
e2e_wait_for "Enter New Name"
e2e_type "Dora Dunn"
e2e_send Enter
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit status of the rename"
e2e_wait_for "Error Message: Permission denied"
e2e_expect_row 3 "Error Number  70"
cmp -s "$mwork/USERS.DAT" "$E2E_TMP/users.dat" || e2e_fail "the rename changed the user file"
e2e_expect_eq "$(readlink "$mwork/USERS.IDX")" "$victims/shadow" "the planted link"

# --- A link at USERS.DAT (the index the board's again).
rm "$mwork/USERS.IDX" && cp -a "$E2E_TMP/users.idx" "$mwork/USERS.IDX"
plant as_member "$victims/users" USERS.DAT
e2e_start -C "$board" "$E2E_BUILD/vaskel" "$board"
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit status of vaskel"
e2e_expect_row 5 "Error Description..: Permission denied"
# Standard error, once the terminal is given back: below the last screen.
e2e_wait_for "vaskel: $mwork/USERS.DAT is a symbolic link of uid $member_uid"
bu set 2 call_count=3 2>"$E2E_TMP/err" && e2e_fail "set wrote through the link"
grep -qF "cannot open the user file: $mwork/USERS.DAT $refusal" "$E2E_TMP/err" ||
  e2e_fail "set said: $(cat "$E2E_TMP/err")"

e2e_start -C "$board" "$E2E_BUILD/corbiel"
e2e_wait_for "Record Number 1 of 20"
e2e_send S
e2e_wait_for "Read-only board: nothing can be changed"
e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status of the editor on the linked user file"
e2e_expect_eq "$(e2e_sums "$victims")" "$before" "root's files after the planted links"

# --- The board account's own links to its own files.
own=$E2E_TMP/board-own
mkdir "$own"
cp "$E2E_TMP/users.dat" "$own/USERS.DAT"
printf 'an old index' >"$own/USERS.IDX"
chown -R "$board_uid:$group" "$own"
plant as_board "$own/USERS.DAT" USERS.DAT
plant as_board "$own/USERS.IDX" USERS.IDX
bu reindex >"$E2E_TMP/out" || e2e_fail "reindex through the board's own link: $(cat "$E2E_TMP/out")"
e2e_expect_eq "$(stat -c %s "$own/USERS.IDX")" 120 "size of the index the board's link leads to"
e2e_start -C "$board" "$E2E_BUILD/vaskel" "$board"
e2e_wait_for "Press Any Key To Continue...."
e2e_send Enter
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status of vaskel through the board's own link"
cmp -s "$own/USERS.DAT" "$E2E_TMP/users.dat" && e2e_fail "vaskel repaired nothing through the board's own link"
e2e_expect_eq "$(readlink "$mwork/USERS.DAT")" "$own/USERS.DAT" "the board's link"
echo "planted_links: ok"
