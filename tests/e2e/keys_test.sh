#!/usr/bin/env bash
# Keys as a terminal sends them, in one burst: Alt+X at the record prompt is
# two commands that do nothing, Alt+S and the other extended keys in a
# number field are refused with the bell and the field goes on; Esc gets
# out of the notice of an 80x24 terminal, which stays on the screen.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 20 --seed 3 >/dev/null
users=$board/MWORK/USERS.DAT
bells=$E2E_TMP/bells

wait_row() {
  local waited=0
  until e2e_row "$1" | grep -qE -- "$2"; do
    [ "$waited" -lt $((E2E_TIMEOUT * 10)) ] || e2e_fail "row $1 did not come to match \"$2\""
    sleep 0.1
    waited=$((waited + 1))
  done
}

bell_count() { [ -e "$bells" ] && wc -l <"$bells" || echo 0; }

wait_bells() {
  local waited=0
  until [ "$(bell_count)" -ge "$1" ]; do
    [ "$waited" -lt $((E2E_TIMEOUT * 10)) ] || e2e_fail "$1 bell(s) expected, $(bell_count) rang"
    sleep 0.1
    waited=$((waited + 1))
  done
}

expect_running() {
  [ -e "$E2E_TMP/status" ] && e2e_fail "$1: the editor ended with status $(cat "$E2E_TMP/status")"
  return 0
}

expect_unchanged() { cmp -s "$users" "$E2E_TMP/users.kept" || e2e_fail "$1 wrote the user file"; }

e2e_start -C "$board" "$E2E_BUILD/corbiel"
# Every bell the program rings is a line in the file.
e2e_tmux set-hook -g alert-bell "run-shell 'echo bell >>$bells'"
e2e_wait_for "Choose: [" 15
wait_row 14 "Record Number +1 +of +20"
cp "$users" "$E2E_TMP/users.kept"

# --- Alt+X at the prompt: NUL and scan code 45, neither a command ----------
e2e_send -H 1b 78
e2e_type "]"
wait_row 14 "Record Number +2 +of +20"
expect_running "Alt+X"
expect_unchanged "Alt+X"

# --- Alt+S in the security level's field -------------------------------------
e2e_type s
wait_row 21 "Enter the New Security Level ──>"
e2e_type 1
e2e_type 2
wait_row 21 "──> ?12 *$"
[ "$(bell_count)" = 0 ] || e2e_fail "a bell before Alt+S"
e2e_send -H 1b 73
wait_bells 1
sleep 0.3
wait_row 21 "Enter the New Security Level ──> ?12 *$"
expect_running "Alt+S"
expect_unchanged "Alt+S"
# The other keys as tmux sends them are extended keys the field refuses,
# each with its bell; nothing of their sequences is typed into it.
rung=1
for key in Home End F11 F12 BTab C-Left C-Right C-Home C-End C-PgUp C-PgDn; do
  e2e_send "$key"
  rung=$((rung + 1))
  wait_bells "$rung"
done
sleep 0.3
wait_row 21 "Enter the New Security Level ──> ?12 *$"
expect_unchanged "the refused keys"
# The field goes on where it was.
e2e_type 3
wait_row 21 "──> ?123 *$"
e2e_send Enter
wait_row 9 "<S>ecurity Level....: 123 "
wait_row 21 "^ *$"
[ "$(bell_count)" = "$rung" ] || e2e_fail "$(bell_count) bells for $rung refused keys"

e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status after Esc"

# --- 80x24: the notice, keys ignored, Esc ends as the quit does -------------
# The editor starts only once the window has its size, and the shell notes
# the terminal's modes before and after.
e2e_start -C "$board" bash -c '
  until [ -e "$1/go" ]; do sleep 0.05; done
  stty -g >"$1/before"
  "$2"
  rc=$?
  stty -g >"$1/after"
  exit $rc' small "$E2E_TMP" "$E2E_BUILD/corbiel"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 24
e2e_expect_eq "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_width}x#{pane_height}')" 80x24 "the pane"
touch "$E2E_TMP/go"
e2e_wait_for "Please enlarge this terminal" 15
e2e_wait_for "It is now 80 x 24."
cp "$users" "$E2E_TMP/users.kept"
# Keys other than Esc, Alt+X among them, are ignored.
e2e_type "]q"
e2e_send -H 1b 78
sleep 0.5
expect_running "keys at the notice"
e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status after Esc at the notice"
e2e_expect_eq "$(cat "$E2E_TMP/after")" "$(cat "$E2E_TMP/before")" "terminal modes after Esc at the notice"
e2e_expect_eq "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_flag} #{alternate_on}')" "1 0" \
  "cursor shown and main screen back"
e2e_expect_row 1 "Please enlarge this terminal"
e2e_expect_row 2 "to at least 80 x 25."
e2e_expect_row 3 "It is now 80 x 24."
e2e_screen | grep -qF "Choose: [" && e2e_fail "the record screen was drawn in 80x24"
expect_unchanged "Esc at the notice"

echo "keys_test: ok"
