#!/usr/bin/env bash
# showpic installed into a temporary prefix (cmake --install) works from
# there with the source and build folders out of reach (hidden behind
# empty file systems in a mount namespace of its own): make, run and page.
# Its man pages name every option each subcommand's --help names, and its
# bash completion completes subcommands, options and their values.
#
#   installed_test.sh SOURCE_DIR BUILD_DIR
# Status 77 (skipped) where no mount namespace can be made.
set -euo pipefail
source_dir=$1 build_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/showpic-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
showpic=$prefix/bin/showpic
[[ -x $showpic ]] || fail "no $showpic"

# --- Man pages: one a subcommand, naming every option its --help names ------
commands=$("$showpic" --help | sed -n '/^Subcommands:/,$p' | awk '/^  [a-z]+ /{print $1}')
[[ -n $commands ]] || fail "showpic --help lists no subcommands"
man_dir=$prefix/share/man/man1
[[ -f $man_dir/showpic.1 ]] || fail "no showpic.1"
for command in $commands; do
  page=$man_dir/showpic-$command.1
  [[ -f $page ]] || fail "no man page for showpic $command"
  text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page")
  options=$("$showpic" "$command" --help | grep -E '^  -' | grep -oE '(^|[ ,])--?[a-zA-Z][-a-zA-Z0-9]*' |
            sed 's/^[ ,]//' | sort -u)
  [[ -n $options ]] || fail "showpic $command --help names no options"
  for option in $options; do
    grep -qF -- "$option" <<<"$text" || fail "showpic-$command.1 does not name $option"
  done
  grep -qF "showpic-$command" <<<"$(sed -e 's/\\-/-/g' "$man_dir/showpic.1")" ||
    fail "showpic.1 does not point to showpic-$command"
done

# --- Bash completion ----------------------------------------------------------
completion=$prefix/share/bash-completion/completions/showpic
[[ -f $completion ]] || fail "no bash completion"
if [[ -f /usr/share/bash-completion/bash_completion ]]; then
  complete_line() {  # the words of a command line being typed, the last one unfinished
    bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"; shift
             COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
             _showpic; echo "${COMPREPLY[*]}"' _ "$completion" "$@"
  }
  expect_completion() {
    local want=$1; shift
    local got; got=$(complete_line "$@")
    [[ $got == "$want" ]] || fail "completing '$*': '$got', not '$want'"
  }
  expect_completion "disk" showpic di
  expect_completion "160k 180k 320k 360k 720k 1.2m 1.44m" showpic disk --format ""
  expect_completion "--cpu" showpic run --cp
  expect_completion "8086 186 286 386" showpic run --cpu ""
  expect_completion "ega16" showpic make -t eg
fi

# --- make, run and page from the prefix alone ---------------------------------------
cp "$build_dir/demo.png" "$work/demo.png"
unshare --mount --map-root-user true 2>/dev/null || { echo "no mount namespace here: skipped" >&2; exit 77; }
unshare --mount --map-root-user bash -euc '
  for dir in "$3" "$2"; do mount -t tmpfs none "$dir"; done
  [[ -z $(ls -A "$2") ]] || { echo "the source folder is still in reach" >&2; exit 1; }
  cd "$4"
  "$1" make demo.png -o DEMO.EXE -q
  "$1" run DEMO.EXE --args /W01 --screenshot shot.png
  "$1" page DEMO.EXE -o page > /dev/null
  [[ -s shot.png && -s page/index.html ]]
' _ "$showpic" "$source_dir" "$build_dir" "$work" || fail "showpic from $prefix did not make, run and page"
echo "installed showpic works from $prefix"
