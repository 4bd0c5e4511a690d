#!/usr/bin/env bash
# The terminal as a person meets it: the record screen's colours and line
# characters, a key sequence and Esc, the last screen left after the end,
# the terminal's modes given back after a signal, the notice of a terminal
# that is too small, and a run without a terminal.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 30 --seed 7 >/dev/null

# Runs corbiel under a shell that notes the terminal's modes before and
# after, corbiel's process id and its exit status.
start_corbiel() {
  rm -f "$E2E_TMP"/{before,after,pid,rc}
  e2e_start -C "$board" bash -c '
    stty -g >"$1/before"
    bash -c "echo \$\$ >\"$1/pid\"; exec \"$2\""
    echo $? >"$1/rc"
    stty -g >"$1/after"' modes "$E2E_TMP" "$E2E_BUILD/corbiel"
  e2e_wait_for "Record Number 1 of 30" 20
}

wait_file() { e2e_wait_file "$1"; }

# --- Colours and characters ---------------------------------------------
start_corbiel
colour=$(e2e_screen_colour)
# DOS blue (1) is the terminal's blue (4); the key letters in light blue (9)
# are its bright blue; DOS white (15) is bright white.
# The blanks before it keep the colour the screen was cleared in, which
# the loading pass draws at random: the last foreground before the line
# must be blue (backgrounds may stand between).
grep -qE $'\e\\[34m(\e\\[4[0-7]m| )*~~~~' <<<"$colour" || e2e_fail "the underline is not blue: $(sed -n 2p <<<"$colour" | cat -v)"
grep -qE $'\e\\[97m(\e\\[[0-9;]*m)*User <\e\\[94mN\e\\[97m>ame' <<<"$colour" \
  || e2e_fail "key letter not light blue in white: $(sed -n 3p <<<"$colour" | cat -v)"
# Character 196 of the code page is the box-drawing line.
e2e_expect_row 15 "$(printf '─%.0s' {1..80})"

# --- Keys ----------------------------------------------------------------
e2e_type "]"
e2e_wait_for "Record Number 2 of 30"
# Esc alone quits at once: it is not held back as the start of a sequence.
t0=$(date +%s%N)
e2e_send Escape
wait_file "$E2E_TMP/rc"
t1=$(date +%s%N)
e2e_expect_eq "$(cat "$E2E_TMP/rc")" 0 "exit status after Esc"
[ $(((t1 - t0) / 1000000)) -lt 1500 ] || e2e_fail "Esc took $(((t1 - t0) / 1000000)) ms to quit"
wait_file "$E2E_TMP/after"
e2e_expect_eq "$(cat "$E2E_TMP/after")" "$(cat "$E2E_TMP/before")" "terminal modes after quitting"

# --- Signals: the terminal's modes come back, the screen stays -----------
for sig in TERM HUP INT; do
  start_corbiel
  wait_file "$E2E_TMP/pid"
  kill -"$sig" "$(cat "$E2E_TMP/pid")"
  wait_file "$E2E_TMP/after"
  want=$((128 + $(kill -l "$sig")))
  e2e_expect_eq "$(cat "$E2E_TMP/rc")" "$want" "exit status after SIG$sig"
  e2e_expect_eq "$(cat "$E2E_TMP/after")" "$(cat "$E2E_TMP/before")" "terminal modes after SIG$sig"
  e2e_wait_for "Record Number 1 of 30"
done
# Ctrl+C typed on the keyboard.
start_corbiel
e2e_send C-c
wait_file "$E2E_TMP/after"
e2e_expect_eq "$(cat "$E2E_TMP/rc")" 130 "exit status after Ctrl+C"
e2e_expect_eq "$(cat "$E2E_TMP/after")" "$(cat "$E2E_TMP/before")" "terminal modes after Ctrl+C"

# --- A terminal too small, then large enough -----------------------------
start_corbiel
e2e_tmux resize-window -t "$E2E_SESSION" -x 70 -y 20
e2e_wait_for "Please enlarge this terminal"
e2e_wait_for "It is now 70 x 20."
e2e_type "]"  # typed blind: not acted on
sleep 0.3
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "Record Number 1 of 30"
e2e_screen | grep -q "Please enlarge" && e2e_fail "the notice stayed after the resize"
e2e_send Escape
wait_file "$E2E_TMP/rc"

# --- The last screen stays, in its colours, with the prompt below --------
e2e_start -C "$board" bash -c '"$1"; echo "status $?"' last "$E2E_BUILD/vaskel"
e2e_wait_for "status 1"
e2e_expect_row 5 "                You Did Not Specify a Command Line. Try Again."
e2e_expect_row 8 "                               VASKEL C:\\Dunvik"
e2e_expect_row 10 "status 1"
grep -qE $'\e\\[94m(\e\\[[0-9;]*m)*You Did Not Specify' <<<"$(e2e_screen_colour)" \
  || e2e_fail "the last screen lost its colours: $(e2e_screen_colour | sed -n 5p | cat -v)"

# --- No terminal: plain text, no escape codes, no hang -------------------
out=$E2E_TMP/plain.txt
timeout 20 "$E2E_BUILD/vaskel" "$board" </dev/null >"$out" || e2e_fail "vaskel without a terminal: status $?"
grep -q "Thanks For Using" "$out" || e2e_fail "no closing screen in the plain output"
grep -q $'\e' "$out" && e2e_fail "escape codes in the plain output"
(cd "$board" && printf ']' | timeout 20 "$E2E_BUILD/corbiel" >"$out") \
  || e2e_fail "corbiel at the end of its input: status $?"
grep -q $'\e' "$out" && e2e_fail "escape codes in corbiel's plain output"

echo "terminal_test: ok"
