#!/usr/bin/env bash
# The record screen edited with real keys in an 80x25 terminal on a demo
# board: "[" and "]" with their wrap, the last-call rows of a record without
# a last call, arrow keys at the prompt as the two commands they are, the
# line editor's Left, Backspace, Ins and Del, Esc in an empty and in a typed
# field, a refused number, Ctrl+L, a rename with the name index rewritten,
# and the quit. Afterwards the user file differs from a copy taken before
# only in the edited fields of the edited records.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

board=$E2E_TMP/board
"$E2E_BUILD/mkboard" "$board" --users 20 --seed 5 >/dev/null
users=$board/MWORK/USERS.DAT
index=$board/MWORK/USERS.IDX
cp "$users" "$E2E_TMP/users.orig"
cp "$index" "$E2E_TMP/index.orig"

# --- Small helpers ---------------------------------------------------------

# wait_row n text [seconds]: waits until row n holds the text.
row_holds() { e2e_row "$1" | grep -qF -- "$2"; }
wait_row() {
  local limit=${3:-$E2E_TIMEOUT}
  e2e_wait_until "$limit" row_holds "$1" "$2" || e2e_fail "row $1 did not come to hold \"$2\" within ${limit}s"
}

# wait_blank n: waits until row n is blank (a message's wait is over).
row_blank() { [ -z "$(e2e_row "$1" | tr -d ' ')" ]; }
wait_blank() { e2e_wait_until "$E2E_TIMEOUT" row_blank "$1" || e2e_fail "row $1 did not clear: \"$(e2e_row "$1")\""; }

# wait_field column text: waits until row 21's input field, from its column,
# holds exactly the text (the pane drops the field's trailing blanks).
field_at() { e2e_row 21 | python3 -c 'import sys; print(sys.stdin.read().rstrip("\n")[int(sys.argv[1]) - 1:])' "$1"; }
field_holds() { [ "$(field_at "$1")" = "$2" ]; }
wait_field() {
  e2e_wait_until "$E2E_TIMEOUT" field_holds "$1" "$2" ||
    e2e_fail "the field did not come to hold \"$2\": \"$(e2e_row 21)\""
}

at_record() { wait_row 14 "Record Number $1 of 20"; }

# Row n of the screen with its colours as escape sequences.
colour_row() { e2e_screen_colour | sed -n "${1}p"; }

# The cursor's place as "row,column", both from 1.
cursor_at() {
  local xy
  xy=$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_y} #{cursor_x}')
  echo "$((${xy% *} + 1)),$((${xy#* } + 1))"
}

# expect_cursor row,column what: waits until the cursor stands there.
cursor_is() { [ "$(cursor_at)" = "$1" ]; }
expect_cursor() { e2e_wait_until "$E2E_TIMEOUT" cursor_is "$1" || e2e_fail "$2: the cursor is at $(cursor_at), not $1"; }

# The keys arrive one by one, as typed; the screen shows each step.
type_slowly() {
  local i
  for ((i = 0; i < ${#1}; i++)); do
    e2e_type "${1:i:1}"
  done
}

snapshot() { cp "$users" "$E2E_TMP/$1"; }
expect_unchanged_since() {
  cmp -s "$E2E_TMP/$1" "$users" || e2e_fail "$2 changed the user file: $(cmp -l "$E2E_TMP/$1" "$users" | head -5 | tr '\n' ';')"
}

# Yellow on blue, the colours of every input field: DOS 14 is the bright
# yellow, DOS 1 the blue background.
expect_input_colours() {
  grep -qE $'\e\\[((93|38;5;11);44|44;(93|38;5;11))m'"$2" <<<"$(colour_row "$1")" ||
    grep -qE $'\e\\[(93|38;5;11)m(\e\\[[0-9;]*m)*\e\\[44m'"$2" <<<"$(colour_row "$1")" ||
    grep -qE $'\e\\[44m(\e\\[[0-9;]*m)*\e\\[(93|38;5;11)m'"$2" <<<"$(colour_row "$1")" ||
    e2e_fail "\"$2\" on row $1 is not yellow on blue: $(colour_row "$1" | cat -v)"
}

# Starts corbiel under a shell that notes the terminal's modes before and
# after and corbiel's exit status, as a person's shell would see them.
start_corbiel() {
  rm -f "$E2E_TMP"/{modes.before,modes.after,rc}
  e2e_start -C "$board" bash -c '
    stty -g >"$1/modes.before"
    "$2"
    echo $? >"$1/rc.part"
    stty -g >"$1/modes.after"
    mv "$1/rc.part" "$1/rc"' editing "$E2E_TMP" "$E2E_BUILD/corbiel"
  e2e_wait_for "Choose: [" 20
  at_record 1
}

wait_end() {
  e2e_wait_until "$E2E_TIMEOUT" test -s "$E2E_TMP/rc" || e2e_fail "corbiel did not end within ${E2E_TIMEOUT}s"
  sleep 0.2
}

# --- Navigation -----------------------------------------------------------
start_corbiel
e2e_type "["
at_record 20
e2e_expect_row 3 "User <N>ame.........: Carol Flores"
e2e_type "]"
at_record 1
e2e_type "]]]"
at_record 4
e2e_row 12 | grep -qE '^Last called at\.\.\.\.\.\.: 10:00 AM' || e2e_fail "record 4's last call: \"$(e2e_row 12)\""
# Record 5 has no last call: nothing of record 4's time or date is left.
e2e_type "]"
at_record 5
e2e_row 12 | grep -qE '^Last called at\.\.\.\.\.\.: {21}<K>' || e2e_fail "record 4's time left on row 12: \"$(e2e_row 12)\""
e2e_row 13 | grep -qE '^Last called on\.\.\.\.\.\.: {21}Kilob<Y>' || e2e_fail "record 4's date left on row 13: \"$(e2e_row 13)\""
e2e_type "[["
at_record 3

# --- Left at the prompt: the kilobytes-downloaded editor ("K") --------------
# The NUL of the key only shows the prompt again; its scan code 75 is "K".
e2e_send Left
wait_row 21 "Enter Kilobytes Downloaded ──>"
expect_cursor "21,51" "cursor at the start of the field"
type_slowly 1234
wait_field 51 1234
expect_input_colours 21 1234
expect_cursor "21,55" "cursor after 1234"
e2e_send Left Left
expect_cursor "21,53" "cursor on the 3 after Left Left"
# Backspace on the 3 takes the 2 before it: 134, the cursor on the 3.
e2e_send BSpace
wait_field 51 134
expect_cursor "21,52" "cursor on the 3 after Backspace"
# Insert mode puts the 9 before the 3 instead of over it.
e2e_send IC
e2e_type 9
wait_field 51 1934
expect_cursor "21,53" "cursor on the 3 after the inserted 9"
# Del takes the character under the cursor.
e2e_send DC
wait_field 51 194
expect_cursor "21,53" "cursor after Del"
e2e_send Enter
wait_row 12 "<K>ilobytes Downloaded: 194"
e2e_row 12 | grep -qE "Downloaded: 194$" || e2e_fail "row 12: \"$(e2e_row 12)\""
wait_blank 21
at_record 3

# --- Up at the prompt: the phone editor ("H"); Esc takes what was typed ----
e2e_send Up
wait_row 21 "Enter the New Phone Number ──>"
type_slowly 555-867-5309
wait_field 52 555-867-5309
e2e_send Escape
wait_row 6 "P<H>one Number......: 555-867-5309"
wait_blank 21

# --- Esc in an empty field: nothing is taken ---------------------------------
snapshot users.kept
e2e_type s
wait_row 21 "Enter the New Security Level ──>"
e2e_send Escape
wait_row 21 "Function Aborted!"
e2e_row 21 | grep -qE '^ {31}Function Aborted!' || e2e_fail "not at column 32: \"$(e2e_row 21)\""
# DOS 9 is the terminal's bright blue.
grep -qE $'\e\\[(94|38;5;12)m(\e\\[[0-9;]*m)*Function Aborted!' <<<"$(colour_row 21)" ||
  e2e_fail "\"Function Aborted!\" not light blue: $(colour_row 21 | cat -v)"
wait_blank 21
expect_unchanged_since users.kept "Esc in an empty field"

# --- A refused security level changes nothing --------------------------------
e2e_type s
wait_row 21 "Enter the New Security Level ──>"
type_slowly 99999
e2e_send Enter
wait_row 21 "Please enter a number in the range of '0' to '32767'."
e2e_row 21 | grep -qE "^ {13}Please enter" || e2e_fail "not at column 14: \"$(e2e_row 21)\""
wait_blank 21
e2e_expect_row 9 "<S>ecurity Level....: 20     "
expect_unchanged_since users.kept "a security level of 99999"

# --- Ctrl+L clears the terminal and draws the record again -----------------
# Something else writes on the terminal behind the program's back.
tty=$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_tty}')
printf '\e[20;1HNOISE FROM ELSEWHERE\e[2;60HNOISE' >"$tty"
wait_row 20 "NOISE FROM ELSEWHERE"
e2e_send C-l
waited=0
until ! e2e_screen | grep -q NOISE; do
  [ "$waited" -lt 50 ] || e2e_fail "Ctrl+L left what was written on the terminal"
  sleep 0.1
  waited=$((waited + 1))
done
at_record 3
e2e_expect_row 2 "                       ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"
e2e_expect_row 6 "P<H>one Number......: 555-867-5309"
e2e_expect_row 25 "Choose: [ *,!,},],[,A,C,D,E,F,H,K,L,M,N,O,P,Q,R,S,T,U,W,X,Y ]"
expect_unchanged_since users.kept "Ctrl+L"

# --- A rename: record 12, one of two John Smiths -----------------------------
e2e_type r
wait_row 21 "Enter Record Number ──>"
e2e_type 12
e2e_send Enter
at_record 12
e2e_expect_row 3 "User <N>ame.........: John Smith "
e2e_type n
wait_row 21 "Enter New Name ──>"
type_slowly "mARY o'brien iii"
e2e_send Enter
wait_row 3 "User <N>ame.........: Mary O'Brien III "
wait_blank 21
# The search finds the new name without reading the file.
e2e_type "]"
at_record 13
e2e_type f
wait_row 21 "Enter Name to Look For ──>"
type_slowly "mary o'brien iii"
e2e_send Enter
at_record 12

# --- Esc at the prompt quits -------------------------------------------------
e2e_send Escape
wait_end
e2e_expect_eq "$(cat "$E2E_TMP/rc")" 0 "exit status after Esc"
e2e_expect_eq "$(cat "$E2E_TMP/modes.after")" "$(cat "$E2E_TMP/modes.before")" "terminal modes after quitting"
e2e_expect_eq "$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{cursor_flag} #{alternate_on}')" "1 0" \
  "cursor shown and main screen back"
e2e_screen | grep -qF "Choose: [" && e2e_fail "the quit left the record screen on the terminal"

# --- The files afterwards ----------------------------------------------------
# The user file is the copy taken before with exactly the three accepted
# answers stored in their fields: a text as its characters, one NUL and
# blanks to the field's width; a count as 32 bits, little-endian.
python3 - "$E2E_TMP/users.orig" "$users" <<'PY' || e2e_fail "the user file differs from the expected bytes"
import struct, sys
before = bytearray(open(sys.argv[1], "rb").read())
after = open(sys.argv[2], "rb").read()

def text(record, offset, width, value):
    raw = value.encode("cp437") + b"\0"
    start = (record - 1) * 256 + offset
    before[start:start + width] = raw + b" " * (width - len(raw))

text(3, 78, 13, "555-867-5309")                      # phone number
struct.pack_into("<i", before, 2 * 256 + 177, 194)    # kilobytes downloaded
text(12, 0, 31, "Mary O'Brien III")                  # name
if bytes(before) != after:
    diffs = [i for i in range(max(len(before), len(after)))
             if i >= len(before) or i >= len(after) or before[i] != after[i]]
    print("differing bytes (record, offset):", [(i // 256 + 1, i % 256) for i in diffs[:20]], file=sys.stderr)
    sys.exit(1)
PY

# The index is the one from before with record 12 keyed on the CRC-32 of its
# name-cased new name: sorted as unsigned keys, equal keys by record number
# from the highest, every record once.
python3 - "$E2E_TMP/index.orig" "$index" <<'PY' || e2e_fail "the name index is not as expected"
import struct, sys, zlib
def entries(path):
    data = open(path, "rb").read()
    assert len(data) % 6 == 0, "index length %d is not a multiple of 6" % len(data)
    return [struct.unpack_from("<Ih", data, k) for k in range(0, len(data), 6)]
before, after = entries(sys.argv[1]), entries(sys.argv[2])
key = {rec: crc for crc, rec in before}
key[12] = zlib.crc32(b"Mary O'Brien III")
expected = sorted(((crc, rec) for rec, crc in key.items()), key=lambda e: (e[0], -e[1]))
problems = []
if sorted(rec for _, rec in after) != list(range(1, 21)):
    problems.append("records %s" % sorted(rec for _, rec in after))
if after != sorted(after, key=lambda e: (e[0], -e[1])):
    problems.append("not sorted")
if after != expected:
    problems.append("entries %s, expected %s" % (after, expected))
if problems:
    print("; ".join(problems), file=sys.stderr)
    sys.exit(1)
PY

# --- The change is on disk for the next run; PgDn at the prompt is "Q" ------
start_corbiel
e2e_type r
wait_row 21 "Enter Record Number ──>"
e2e_type 12
e2e_send Enter
at_record 12
e2e_expect_row 3 "User <N>ame.........: Mary O'Brien III "
e2e_send PgDn
wait_end
e2e_expect_eq "$(cat "$E2E_TMP/rc")" 0 "exit status after PgDn"
e2e_expect_eq "$(cat "$E2E_TMP/modes.after")" "$(cat "$E2E_TMP/modes.before")" "terminal modes after PgDn"

echo "record_editing: ok"
