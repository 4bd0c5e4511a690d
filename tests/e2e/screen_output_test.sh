#!/usr/bin/env bash
# What the terminal shows, as a person sees it: a message put up just before
# slow file work is on the glass while that work runs; the whole screen on a
# terminal whatever TERM says, and nothing of a password typed.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 20 --seed 3 >/dev/null

# style_of row text: the colours in force where the text starts on the row,
# as "fg=N" (its SGR number, "default" when none) and "blink".
style_of() {
  e2e_screen_colour | sed -n "${1}p" | python3 -c '
import re, sys
row, text = sys.stdin.read(), sys.argv[1]
pos = row.find(text)
if pos < 0: sys.exit("no " + text)
fg, blink = "default", False
for m in re.finditer(r"\x1b\[([0-9;]*)m", row[:pos]):
    ps = [int(p) if p else 0 for p in m.group(1).split(";")]
    i = 0
    while i < len(ps):
        p = ps[i]
        if p == 0: fg, blink = "default", False
        elif p == 5: blink = True
        elif p == 25: blink = False
        elif p == 39: fg = "default"
        elif 30 <= p <= 37 or 90 <= p <= 97: fg = str(p)
        elif p in (38, 48):  # 256 colours or RGB: 5;n or 2;r;g;b
            if p == 38: fg = "extended"
            i += 2 if ps[i + 1] == 5 else 4
        i += 1
print("fg=%s%s" % (fg, " blink" if blink else ""))
' "$2"
}

# --- A rename whose index takes long to reach the disk ---------------------
# (A sanitizer's runtime would rather be loaded first; it is told not to mind.)
e2e_start -C "$board" env LD_PRELOAD="$E2E_BUILD/slow_fsync.so" SLOW_FSYNC_MATCH=USERS.IDX SLOW_FSYNC_SECONDS=5 \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$E2E_BUILD/corbiel"
e2e_wait_for "Record Number 1 of 20" 20
e2e_type n
e2e_wait_for "Enter New Name"
e2e_type "Ann Slowdisk"
e2e_send Enter
e2e_wait_for "Updating User Records...Please wait..." 2
e2e_expect_row 21 "                    Updating User Records...Please wait..."
# DOS colour 31 is white that blinks.
e2e_expect_eq "$(style_of 21 Updating)" "fg=97 blink" "the message's colour"
# Still there while the index is being flushed, gone when the rename is done.
sleep 1
e2e_expect_row 21 "Updating User Records...Please wait..."
e2e_wait_for "User <N>ame.........: Ann Slowdisk" 10
e2e_expect_eq "$(e2e_row 21 | tr -d ' ')" "" "row 21 after the rename"
# Quit and wait for the end: a corbiel that is still on its way out holds
# the board, and the next one would find it in use.
e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status after the slow rename"

# --- A terminal that names no usable type still gets the whole screen ------
# TERM=dumb once left the screen blank but for the prompt; an unset or
# unknown TERM fell back to plain lines with the tty echoing every key, a
# password in clear among them.
for how in dumb unset unknown; do
  case $how in
    dumb) env=(env TERM=dumb) note='TERM "dumb" cannot place the cursor' ;;
    unset) env=(env -u TERM) note='TERM is not set' ;;
    unknown) env=(env TERM=no-such-terminal) note='TERM "no-such-terminal" is unknown' ;;
  esac
  e2e_start -C "$board" "${env[@]}" "$E2E_BUILD/corbiel"
  e2e_wait_for "Record Number 1 of 20" 20
  e2e_expect_row 3 "User <N>ame.........:"
  e2e_expect_row 15 "$(printf '─%.0s' {1..80})"
  e2e_expect_row 25 "Choose: [ *,!,},],[,"
  # The ">" of the key hints is dark grey, the terminal's bright black.
  e2e_expect_eq "$(style_of 16 '>')" "fg=90" "TERM $how: the colour of a key hint's \">\""
  e2e_type p
  e2e_wait_for "Enter the New Password"
  e2e_type "hidden"
  e2e_wait_for "******"
  e2e_screen | grep -qi hidden && e2e_fail "TERM $how: the password shows on the screen"
  e2e_send Escape
  e2e_wait_for "Choose: ["
  e2e_send Escape
  e2e_expect_eq "$(e2e_wait_exit)" 0 "TERM $how: exit status"
  e2e_screen | grep -qF "$note: the screen is drawn for an ANSI terminal." \
    || e2e_fail "TERM $how: no note of the ANSI description on standard error"
  e2e_screen | grep -qi hidden && e2e_fail "TERM $how: the password shows after the end"
done

# --- Keys from a terminal, the screen to a file: still nothing echoed ------
# start_plain: corbiel with its screen in a file, under a shell that notes
# the terminal's modes before and after.
start_plain() {
  rm -f "$E2E_TMP"/{before,after,pid,plain.out}
  e2e_start -C "$board" bash -c '
    stty -g >"$1/before"
    bash -c "echo \$\$ >\"$1/pid\"; exec \"$2\" >\"$1/plain.out\""
    stty -g >"$1/after"' plain "$E2E_TMP" "$E2E_BUILD/corbiel"
  e2e_wait_file "$E2E_TMP/plain.out" "$E2E_TMP/pid"
}
start_plain
e2e_type "psecret"
sleep 0.5
e2e_screen | grep -q secret && e2e_fail "the keys typed show on the terminal"
e2e_send Enter
e2e_send Escape
e2e_send Enter
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit status with the screen in a file"
e2e_screen | grep -q secret && e2e_fail "the keys typed show on the terminal"
e2e_expect_eq "$(cat "$E2E_TMP/after")" "$(cat "$E2E_TMP/before")" "terminal modes after the end"
grep -qF "Enter the New Password ──> ******" "$E2E_TMP/plain.out" || e2e_fail "the masked field in the file: $(grep -F Password "$E2E_TMP/plain.out")"
python3 - "$board/MWORK/USERS.DAT" <<'PY' || e2e_fail "the password typed blind was not stored"
import sys
record = open(sys.argv[1], "rb").read(256)
sys.exit(0 if b"Secret\0" in record else 1)
PY
# A signal gives the echo back too.
start_plain
kill -TERM "$(cat "$E2E_TMP/pid")"
e2e_wait_file "$E2E_TMP/after"
e2e_expect_eq "$(cat "$E2E_TMP/after")" "$(cat "$E2E_TMP/before")" "terminal modes after SIGTERM"
