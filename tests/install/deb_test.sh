#!/usr/bin/env bash
# `cpack -G DEB` makes a package that holds showpic, its man pages and its
# bash completion, depends on the Debian runtime libraries it links, and
# installs on a Debian system that has nothing installed yet: apt resolves
# every dependency from the archive (a simulated install against an empty
# package database), and the binary unpacked from the package runs.
#
#   deb_test.sh BUILD_DIR
# Status 77 (skipped) without dpkg-deb and apt-get (not a Debian system).
set -euo pipefail
build_dir=$1
command -v dpkg-deb >/dev/null && command -v apt-get >/dev/null || { echo "not Debian: skipped" >&2; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/showpic-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" >/dev/null)
debs=("$work"/showpic_*_*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no showpic_VERSION_ARCH.deb"
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/showpic ./usr/share/man/man1/showpic.1 ./usr/share/man/man1/showpic-disk.1 \
            ./usr/share/bash-completion/completions/showpic; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
for package in libvips42 libimagequant0 libgif7 libx86emu3 libpng16-16; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

# A fresh system: no package installed. apt must find every dependency.
: > "$work/status"
apt-get install --simulate -q -o Dir::State::status="$work/status" "$deb" > "$work/apt.txt" 2>&1 ||
  fail "apt cannot install the package on an empty system: $(tail -5 "$work/apt.txt")"
grep -q '^Inst showpic ' "$work/apt.txt" || fail "apt would not install showpic: $(tail -5 "$work/apt.txt")"
grep -q '^Inst libvips42 ' "$work/apt.txt" || fail "apt would not bring libvips42 along"

dpkg-deb -x "$deb" "$work/root"
version=$("$work/root/usr/bin/showpic" --version)
[[ $version == "showpic $(dpkg-deb -f "$deb" Version)" ]] || fail "the packaged showpic says '$version'"
echo "$(basename "$deb"): $(wc -c <"$deb") bytes, installs with $(grep -c '^Inst ' "$work/apt.txt") packages"
