#!/usr/bin/env bash
# Puts the source of giflib in DIR, for a build whose target has no giflib
# package (the browser's, Windows'): Debian's own source package, with
# Debian's patches applied, of the very version the native build links
# (libgif-dev), so that a clip made in any of them is the same bytes.
# It comes through apt from the archive this machine's apt already uses,
# read with a source list of its own (the machine's apt configuration is
# left as it is), and apt checks it against the archive's signed index.
# Prints the folder that holds gif_lib.h. Does nothing when DIR already
# holds that version.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: giflib-source.sh DIR" >&2; exit 2; }
dir=$(realpath -m "$1")

# The build machine's own: with the arm64 one beside it (the release), the
# query for the bare name gives both.
version=$(dpkg-query -W -f='${Version}' "libgif-dev:$(dpkg --print-architecture)" 2>/dev/null) || {
  echo "giflib-source: libgif-dev is not installed (tools/install-deps.sh play)" >&2
  exit 1
}
source_dir=$dir/$version
if [ -f "$source_dir/gif_lib.h" ]; then
  echo "$source_dir"
  exit 0
fi

# The machine's Debian archives, as source archives.
apt_dir=$(mktemp -d)
trap 'rm -rf "$apt_dir"' EXIT
mkdir -p "$apt_dir/lists/partial"
found=
for list in /etc/apt/sources.list.d/*.sources; do
  [ -f "$list" ] || continue
  sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/$(basename "$list")"
  found=yes
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list"
  [ -s "$apt_dir/sources.list" ] && found=yes
fi
[ -n "$found" ] || { echo "giflib-source: apt has no Debian archive to take the source from" >&2; exit 1; }
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir"
  -o "Dir::State::Lists=$apt_dir/lists")
# As root apt fetches as its own user, who cannot reach these folders.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o "APT::Sandbox::User=root")
touch "$apt_dir/sources.list"
apt-get "${apt_options[@]}" -qq update >&2
mkdir -p "$dir"
work=$(mktemp -d "$dir/fetch.XXXXXX")
(cd "$work" && apt-get "${apt_options[@]}" -qq source --download-only "giflib=$version" >&2)
dpkg-source --no-check -x "$work"/giflib_*.dsc "$work/unpacked" >&2
rm -rf "$source_dir"
mv "$work/unpacked" "$source_dir"
rm -rf "$work"
echo "$source_dir"
