#!/usr/bin/env bash
# The fixer beside the editor and beside another fixer, as real processes on
# one board: whichever comes second ends on the in-use screen with status 1
# and writes nothing, and the first one's work is all there afterwards.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# Boards made by the same seed are the same bytes; every one of them holds
# call counts below 1, so a fixer that got through would write.
board() { "$E2E_BUILD/mkboard" "$1" --users 40 --seed 11 >/dev/null; }
# The data files only: CORBIEL.CFG names the board's own directory, and the
# journal its time and its board.
sums() { e2e_sums "$1" MWORK NWORK | grep -v CORBIEL.JNL; }
board "$E2E_TMP/expected"
(cd "$E2E_TMP/expected" && "$E2E_BUILD/vaskel" . </dev/null >/dev/null)
fixed=$(sums "$E2E_TMP/expected")
board "$E2E_TMP/fresh"
unfixed=$(sums "$E2E_TMP/fresh")
[ "$fixed" != "$unfixed" ] || e2e_fail "the board has nothing for the fixer to repair"

# True while some process holds a lock on the file (the kernel's table
# names it by device and inode).
locked() { grep -q ":$(stat -c %i "$1") " /proc/locks; }

refused() {
  local what=$1
  shift
  e2e_start -C "$board" "$@"
  e2e_expect_eq "$(e2e_wait_exit)" 1 "exit status of $what"
  e2e_expect_in_use_screen
}

# --- A fixer at work, held in its flush: a second fixer and an editor are
# both kept out, and the first one's repairs are whole afterwards.
board=$E2E_TMP/board1
board "$board"
# (A sanitizer's runtime would rather be loaded first; it is told not to mind.)
(cd "$board" && env LD_PRELOAD="$E2E_BUILD/slow_fsync.so" SLOW_FSYNC_MATCH=USERS.DAT SLOW_FSYNC_SECONDS=8 \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$E2E_BUILD/vaskel" . </dev/null >"$E2E_TMP/first.out" 2>&1; echo $? >"$E2E_TMP/first.status") &
e2e_wait_or_fail "the first fixer never took its lock" locked "$board/MWORK/USERS.DAT"
refused "a second fixer" "$E2E_BUILD/vaskel" .
refused "an editor beside the fixer" "$E2E_BUILD/corbiel"
e2e_kill
e2e_wait_or_fail "the first fixer did not end" test -e "$E2E_TMP/first.status"
e2e_expect_eq "$(cat "$E2E_TMP/first.status")" 0 "exit status of the first fixer"
grep -qF "Number of Records Updated" "$E2E_TMP/first.out" || e2e_fail "the first fixer gave no summary"
e2e_expect_eq "$(sums "$board")" "$fixed" "the board after the first fixer's run"

# --- An editor open on the board: the fixer is kept out and the board's
# call counts stay as they were.
board=$E2E_TMP/board2
board "$board"
mkfifo "$E2E_TMP/keys"
(cd "$board" && "$E2E_BUILD/corbiel" <"$E2E_TMP/keys" >"$E2E_TMP/editor.out" 2>&1; echo $? >"$E2E_TMP/editor.status") &
exec 3>"$E2E_TMP/keys"
e2e_wait_or_fail "the editor did not reach its record screen" grep -qF "Record Number" "$E2E_TMP/editor.out"
# The editor's own backup is the one file it adds.
before=$(sums "$board")
refused "the fixer beside an editor" "$E2E_BUILD/vaskel" . 3>&-
e2e_expect_eq "$(sums "$board")" "$before" "the board after the refused fixer"
exec 3>&-
e2e_wait_or_fail "the editor did not end" test -e "$E2E_TMP/editor.status"
e2e_expect_eq "$(cat "$E2E_TMP/editor.status")" 0 "exit status of the editor"
echo "ok"
