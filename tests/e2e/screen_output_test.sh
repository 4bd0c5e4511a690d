#!/usr/bin/env bash
# What the terminal shows, as a person sees it: a message put up just before
# slow file work is on the glass while that work runs.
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
fg = bg = "default"; blink = False
pos = row.find(text)
if pos < 0: sys.exit("no " + text)
for m in re.finditer(r"\x1b\[([0-9;]*)m", row[:pos]):
    ps = [int(p) if p else 0 for p in m.group(1).split(";")]
    i = 0
    while i < len(ps):
        p = ps[i]
        if p == 0: fg = bg = "default"; blink = False
        elif p == 5: blink = True
        elif p == 25: blink = False
        elif p == 39: fg = "default"
        elif p == 49: bg = "default"
        elif p in (38, 48):
            v = str(ps[i + 2]) if ps[i + 1] == 5 else "rgb"
            if p == 38: fg = v
            else: bg = v
            i += 2 if ps[i + 1] == 5 else 4
        elif 30 <= p <= 37 or 90 <= p <= 97: fg = str(p)
        elif 40 <= p <= 47 or 100 <= p <= 107: bg = str(p)
        i += 1
print("fg=%s%s" % (fg, " blink" if blink else ""))
' "$2"
}

# --- A rename whose index takes long to reach the disk ---------------------
e2e_start -C "$board" env LD_PRELOAD="$E2E_BUILD/slow_fsync.so" SLOW_FSYNC_MATCH=USERS.IDX SLOW_FSYNC_SECONDS=3 \
  "$E2E_BUILD/corbiel"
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
