#!/usr/bin/env bash
# The bash completion of boardusers, run as bash runs it on a Tab: the
# commands, the options and their values, and the field names, which it
# must take from the program itself.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(dirname "$0")/../../completions/boardusers
program=$build/boardusers
failures=0

# shellcheck source=../../completions/boardusers
. "$source"
complete -p boardusers | grep -q -- '-F _boardusers boardusers$' || { echo "FAIL: no completion for boardusers"; exit 1; }

# complete LINE: COMPREPLY, one a line, for a Tab at the end of
# "boardusers LINE". The completion reads the line and the cursor, and the
# first of COMP_WORDS for the program to ask; the build's program's path
# stands there, as when it is typed with one.
complete_line() {
  COMP_LINE="boardusers $1"
  COMP_POINT=${#COMP_LINE}
  local -a words
  read -r -a words <<<"$COMP_LINE"
  words[0]=$program
  COMP_WORDS=("${words[@]}")
  [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _boardusers
  printf '%s\n' "${COMPREPLY[@]}"
}

# expect LINE WANT...: the answers, in order.
expect() {
  local line=$1
  shift
  local got want
  got=$(complete_line "$line")
  want=$(printf '%s\n' "$@")
  if [[ $got != "$want" ]]; then
    echo "FAIL: boardusers $line<Tab>"
    echo "  want: $(echo "$want" | tr '\n' ' ')"
    echo "  got:  $(echo "$got" | tr '\n' ' ')"
    failures=$((failures + 1))
  fi
}

# The commands are the ones --help lists; the fields its "Fields:" line.
commands=$("$program" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z]\{1,\}\).*/\1/p')
fields=$("$program" --help | sed -n 's/^Fields: //p' | tr ',' '\n')
[ "$(echo "$fields" | wc -l)" -gt 10 ] || { echo "FAIL: --help names no fields: $fields"; exit 1; }
# shellcheck disable=SC2086
expect "" $commands
expect "re" reindex restore
expect "--" --board --wait --help --version
expect "list --f" --format --fields
expect "list --format " table csv json
expect "show 1 --format=" text json
expect "export --format c" csv
expect "unlock --fo" --force
expect "hi" history
expect "history --" --board --wait --help --version --since --format
expect "history --format=" table json
expect "history --since "
expect "undo --l" --last
expect "undo --last "
expect "restore --d" --dry-run
# shellcheck disable=SC2046
expect "list --where " $(echo "$fields")
expect "list --where call_" call_count
expect "list --where=kilobytes_d" kilobytes_downloaded
expect "list --fields record,na" record,name
expect "--board /tmp set 14 security_l" security_level=
expect "set 14 name=x locked" locked_out=
# The user's name or number is not a field; nor is a value.
expect "set "
expect "set 14 security_level=1"
expect "--wait "

# A field the program names is completed even when the completion was
# never told of it: its names come from the program run.
fake=$(mktemp -d "${TMPDIR:-/tmp}/completion.XXXXXX")
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\necho "Fields: name,shoe_size"\n' >"$fake/boardusers"
chmod +x "$fake/boardusers"
# restore's export is a file; the users after it are not.
: >"$fake/users.json"
expect "restore $fake/us" "$fake/users.json"
expect "restore $fake/users.json "
program=$fake/boardusers
expect "set 1 sh" shoe_size=

[ "$failures" -eq 0 ] || exit 1
echo "completion: every answer as expected"
