# Helpers for end-to-end tests: the real programs in a real terminal, a
# detached tmux session of exactly 80x25, driven by keys and read back by
# capturing the pane.
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_init "$1"                      # the build directory
#   e2e_start -C "$board" "$E2E_BUILD/vaskel" "$board"
#   e2e_wait_for "Press Any Key"       # fails the test after a timeout
#   e2e_send Enter
#   status=$(e2e_wait_exit)
#
# Every test gets its own tmux server (-L), so tests never see each other's
# sessions, and its own scratch directory; both go away when the test ends.

set -euo pipefail

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_SESSION=e2e

e2e_init() {
  [ $# -eq 1 ] || { echo "e2e_init: give the build directory" >&2; exit 2; }
  E2E_BUILD=$(cd "$1" && pwd)
  command -v tmux >/dev/null || { echo "e2e: tmux is not installed" >&2; exit 1; }
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
  E2E_SOCKET_BASE="e2e-$$-${RANDOM}"
  E2E_SERVERS=0
  E2E_SOCKET="$E2E_SOCKET_BASE-0"
  # No status line, so the pane is the whole 80x25 window.
  cat >"$E2E_TMP/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal xterm-256color
set -g remain-on-exit off
set -s escape-time 0
CONF
  trap e2e_cleanup EXIT
}

e2e_cleanup() {
  e2e_kill
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
}

e2e_tmux() { tmux -L "$E2E_SOCKET" -f "$E2E_TMP/tmux.conf" "$@"; }

# e2e_start [-C dir] command [args...]: starts the command in a fresh 80x25
# session, in dir when given. When it ends its exit status goes to a file
# (see e2e_wait_exit) and the pane stays as the program left it, so the
# final screen can still be read.
e2e_start() {
  local dir=$PWD
  if [ "${1:-}" = "-C" ]; then dir=$2; shift 2; fi
  [ $# -ge 1 ] || { echo "e2e_start: no command" >&2; exit 2; }
  e2e_kill
  # A server that was just told to stop may still hold its socket for a
  # moment; a client that reaches it then fails ("server exited
  # unexpectedly"). Each program gets a server of its own instead.
  E2E_SERVERS=$((E2E_SERVERS + 1))
  E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_SERVERS"
  rm -f "$E2E_TMP/status"
  # The screens are read back as UTF-8, and a program draws its box and
  # arrow characters so only in a UTF-8 locale; the caller's may be none
  # (a new machine, cron).
  e2e_tmux new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    env TERM=xterm-256color LC_ALL=C.UTF-8 bash -c \
    'cd -- "$1" || exit 1; st=$2; shift 2; "$@"; echo $? >"$st.part"; mv "$st.part" "$st"; exec sleep 86400' \
    e2e "$dir" "$E2E_TMP/status" "$@"
  local size
  size=$(e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_width}x#{pane_height}')
  [ "$size" = "80x25" ] || e2e_fail "the pane is $size, not 80x25"
}

# Keys by tmux's names (Enter, Escape, Up, F1, C-l, ...) or plain characters.
e2e_send() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# Text typed as it stands, no key names.
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }

# The screen as text, 25 lines; with colours as escape sequences.
e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
e2e_screen_colour() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION"; }
# Row n (1 to 25) of the screen.
e2e_row() { e2e_screen | sed -n "${1}p"; }

# e2e_wait_until seconds command...: runs the command every 0.1 s until it
# succeeds (status 0) or the seconds are over (status 1), so the caller
# fails with what it waited for:
#   e2e_wait_until "$E2E_TIMEOUT" on_screen "Done" || e2e_fail "no \"Done\""
e2e_wait_until() {
  local limit=$1 waited=0
  shift
  until "$@"; do
    [ "$waited" -lt $((limit * 10)) ] || return 1
    sleep 0.1
    waited=$((waited + 1))
  done
}

# e2e_wait_or_fail what command...: waits the usual time for the command to
# succeed; fails the test with what otherwise.
e2e_wait_or_fail() {
  local what=$1
  shift
  e2e_wait_until "$E2E_TIMEOUT" "$@" || e2e_fail "$what"
}

# Whether the text is on the screen.
e2e_on_screen() { e2e_screen | grep -qF -- "$1"; }

# e2e_wait_for text [seconds]: waits until the text is on the screen.
e2e_wait_for() {
  local limit=${2:-$E2E_TIMEOUT}
  e2e_wait_until "$limit" e2e_on_screen "$1" || e2e_fail "\"$1\" did not appear within ${limit}s"
}

# e2e_wait_file [-t seconds] file...: waits until each file is written (not
# empty).
e2e_wait_file() {
  local f limit=$E2E_TIMEOUT
  if [ "${1:-}" = "-t" ]; then limit=$2; shift 2; fi
  for f; do
    e2e_wait_until "$limit" test -s "$f" || e2e_fail "$f was not written within ${limit}s"
  done
}

# e2e_wait_exit [seconds]: waits for the program to end and prints its exit
# status.
e2e_wait_exit() {
  local limit=${1:-$E2E_TIMEOUT}
  e2e_wait_until "$limit" test -e "$E2E_TMP/status" || e2e_fail "the program did not end within ${limit}s"
  # Let the terminal settle: the last screen is drawn as the program ends.
  sleep 0.2
  cat "$E2E_TMP/status"
}

# Stops the test's server. tmux leaves its socket behind when told to stop,
# and every program a test starts has a server of its own: the sockets go
# too, or each run of the suite would leave hundreds in tmux's directory.
e2e_kill() {
  [ -n "${E2E_SOCKET:-}" ] || return 0
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET"
}

# Stops the test with a message and the screen as it stands.
e2e_fail() {
  {
    echo "FAIL: $*"
    if e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null; then
      echo "--- screen ---"
      e2e_screen | nl -ba -w2 -s'|'
      echo "--------------"
    fi
  } >&2
  exit 1
}

# e2e_expect_row n text: row n holds the text.
e2e_expect_row() {
  e2e_row "$1" | grep -qF -- "$2" || e2e_fail "row $1 does not hold \"$2\": \"$(e2e_row "$1")\""
}

e2e_expect_eq() {
  [ "$1" = "$2" ] || e2e_fail "${3:-value}: expected \"$2\", got \"$1\""
}

# e2e_sums dir [path...]: a checksum line for every file under the paths
# (the whole directory when none is given), in a fixed order, so that a
# board's files can be compared before and after.
e2e_sums() {
  local dir=$1
  shift
  (cd "$dir" && find "${@:-.}" -type f -print0 | sort -z | xargs -0 md5sum)
}

# The screen a program shows when another holds the board's user file,
# centred on rows 12 and 13.
e2e_expect_in_use_screen() {
  e2e_wait_for "USERS.DAT is in use by another program."
  e2e_expect_row 12 "                   USERS.DAT is in use by another program."
  e2e_expect_row 13 "                           Close it and try again."
}
