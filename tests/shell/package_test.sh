#!/usr/bin/env bash
# The Debian package as a sysop gets it: made by CPack from the build, held
# to lintian (any error or warning fails; information and pedantic notes do
# not), installed with dpkg into a scratch root, where the programs run and
# the manual pages, the completion and the documents are found, and removed
# again, leaving nothing of it behind.
set -euo pipefail
build=$(cd "$1" && pwd)

skip() {
  echo "package: skipped: $*"
  exit 77
}
fail() {
  echo "package: FAIL: $*"
  exit 1
}
command -v lintian >/dev/null || skip "lintian is not installed (scripts/install-deps installs it)"
command -v dpkg >/dev/null || skip "no dpkg on this machine"
command -v dpkg-shlibdeps >/dev/null || skip "no dpkg-shlibdeps (dpkg-dev) to give the package its dependencies"
[ "$(id -u)" -eq 0 ] || skip "dpkg installs into a root of its own only as root"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack did not make the package"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no one .deb: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Every tag, shown in the log. An error or a warning fails the test, and so
# does a lintian that could not read the package (which exits non-zero
# too).
status=0
lintian --tag-display-limit 0 --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
cat "$scratch/lintian.log"
if [ "$status" -ne 0 ] || grep -qE '^[EW]: ' "$scratch/lintian.log"; then
  fail "lintian reports errors or warnings, or could not check the package (above; status $status)"
fi

# What the package says it needs is on this machine: a missing library
# would make it uninstallable where the build ran.
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libncursesw6* ]] || fail "Depends names no ncursesw: $depends"
for dep in $(echo "$depends" | sed 's/([^)]*)//g; s/,/ /g; s/|/ /g'); do
  dpkg-query -W -f='${Status}\n' "$dep" 2>/dev/null | grep -q 'install ok installed' ||
    fail "the package depends on $dep, which this machine lacks"
done

# A root of dpkg's own: its database starts empty, so the libraries the
# package depends on are not in it (they are on the host, where the
# programs run).
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
: >"$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log"; fail "dpkg did not install the package"; }
dpkg --root="$root" -s corbiel | grep -qx 'Status: install ok installed' || fail "dpkg does not hold it installed"

installed=(
  usr/bin/corbiel usr/bin/vaskel usr/bin/boardusers usr/bin/mkboard
  usr/share/man/man1/corbiel.1.gz usr/share/man/man1/vaskel.1.gz
  usr/share/man/man1/boardusers.1.gz usr/share/man/man1/mkboard.1.gz
  usr/share/bash-completion/completions/boardusers
  usr/share/doc/corbiel/copyright usr/share/doc/corbiel/changelog.Debian.gz
)
for file in "${installed[@]}"; do
  [ -f "$root/$file" ] || fail "/$file is not installed"
  dpkg --root="$root" -L corbiel | grep -qx "/$file" || fail "dpkg does not list /$file"
done

# The programs run, and do what they are for on a demo board.
for program in corbiel vaskel boardusers mkboard; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
  version=$("$root/usr/bin/$program" --version)
  [[ $version =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version says \"$version\""
done
"$root/usr/bin/mkboard" "$scratch/board" --users 5 >/dev/null || fail "the installed mkboard made no board"
(cd "$scratch/board" && "$root/usr/bin/corbiel" </dev/null >"$scratch/corbiel.out" 2>&1) ||
  { cat "$scratch/corbiel.out"; fail "the installed corbiel did not start and quit on the board"; }
"$root/usr/bin/vaskel" "$scratch/board" </dev/null >"$scratch/vaskel.out" 2>&1 ||
  { cat "$scratch/vaskel.out"; fail "the installed vaskel did not repair the board"; }
grep -q 'Number of Records Updated' "$scratch/vaskel.out" || fail "the installed vaskel showed no summary"
[ "$("$root/usr/bin/boardusers" --board "$scratch/board" list --format csv --fields record | tail -n +2 | wc -l)" -eq 5 ] ||
  fail "the installed boardusers does not list the board's five users"

# Each manual page is one man reads, under its own name.
for page in corbiel vaskel boardusers mkboard; do
  man -l "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" || fail "man cannot read $page(1)"
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^$page \\\\- " || fail "$page(1) is not named $page"
done
bash -c '. "$1" && complete -p boardusers' _ "$root/usr/share/bash-completion/completions/boardusers" |
  grep -q -- '-F _boardusers boardusers$' || fail "the installed completion does not complete boardusers"
grep -q '^License: Expat$' "$root/usr/share/doc/corbiel/copyright" || fail "the copyright file names no license"
zcat "$root/usr/share/doc/corbiel/changelog.Debian.gz" | head -n 1 | grep -q "^corbiel ($(dpkg-deb -f "$deb" Version))" ||
  fail "the changelog's first entry is not of the package's version"

dpkg --root="$root" -r corbiel >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg did not remove it"; }
left=$(cd "$root" && find . -path ./var -prune -o \( -type f -o -type l \) -print)
[ -z "$left" ] || fail "removing the package left: $left"
if dpkg --root="$root" -s corbiel 2>/dev/null | grep -q '^Status: install ok'; then
  fail "dpkg still holds it installed"
fi
echo "package: lintian clean, installed, run and removed"
