#!/usr/bin/env bash
# The end-to-end helpers themselves, on a shell command: the terminal's
# size and type, keys in, text and colours out, the exit status, and a wait
# that gives up.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_start -C "$E2E_TMP" bash -c '
  echo "size $(stty size) term $TERM dir $(basename "$PWD")"
  printf "\033[1;33mwarning\033[0m plain\n"
  IFS= read -r line
  echo "got [$line]"
  IFS= read -rsn1 key
  printf "key %d\n" "'"'"'$key"
  exit 3'
e2e_wait_for "plain"
e2e_expect_row 1 "size 25 80 term xterm-256color dir $(basename "$E2E_TMP")"
colours=$(e2e_screen_colour | sed -n 2p)
grep -qE $'^\e\\[1m\e\\[33mwarning(\e\\[[0-9;]*m)+ plain' <<<"$colours" \
  || e2e_fail "not bold yellow 'warning' then plain: $(cat -v <<<"$colours")"

e2e_type "two words, a comma"
e2e_send Enter
e2e_wait_for "got [two words, a comma]"
e2e_send Escape
e2e_expect_eq "$(e2e_wait_exit)" 3 "exit status"
e2e_wait_for "key 27"

# A text that never comes makes the wait fail, not hang.
if (e2e_wait_for "never shown" 1) 2>/dev/null; then
  e2e_fail "waiting for a missing text succeeded"
fi
# The failed wait in its subshell did not tear down the session.
e2e_expect_row 4 "got [two words, a comma]"
echo "harness: ok"
