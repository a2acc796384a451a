#!/usr/bin/env bash
# Builds every artifact of a release into dist/, the same bytes on every run
# from the same source:
#
#   ship_VERSION_amd64.deb, ship_VERSION_arm64.deb   the game for Debian
#   ship-VERSION-windows-x64.zip                      the game for Windows
#   ship-VERSION-web.zip                              the web site
#   ship-VERSION.tar.gz                               the source (git archive)
#   SHA256SUMS                                        the checksums of all five
#
# Runs from a clone with no uncommitted changes or from an unpacked source
# archive, and installs what is missing first (tools/install-deps.sh
# release). VERSION is the project's (CMakeLists.txt), which
# packaging/debian/changelog's latest entry must match; every date in the
# artifacts is SOURCE_DATE_EPOCH, by default that entry's date.
#
# The builds go to build-release/ (amd64, arm64, windows, web), and a second
# run rebuilds only what changed. Other folders, e.g. builds the test suite
# has already made, are given as AMD64_BUILD, ARM64_BUILD, WINDOWS_BUILD and
# WEB_BUILD: a folder that is configured already is built as it is, not
# configured again. DIST_DIR puts the artifacts elsewhere.
set -Eeuo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
jobs=$(nproc)
builds=build-release
amd64=${AMD64_BUILD:-$builds/amd64}
arm64=${ARM64_BUILD:-$builds/arm64}
windows=${WINDOWS_BUILD:-$builds/windows}
web=${WEB_BUILD:-$builds/web}
dist=${DIST_DIR:-dist}

fail() {
  echo "release: $*" >&2
  exit 1
}
# Each step is announced, and says how long it took when the next begins.
step_name='' step_start=$SECONDS
step() {
  [ -z "$step_name" ] || echo "release: $step_name took $((SECONDS - step_start)) s"
  step_name=$1 step_start=$SECONDS
  echo "== release: $step_name"
}
# A command that fails says so above; this line says in which step.
trap '[ -z "$step_name" ] || echo "release: the step \"$step_name\" failed" >&2' ERR

tools/install-deps.sh release

# The source: HEAD of a clone whose tracked files are as committed, or the
# files of an unpacked archive (.gitignore keeps the builds out).
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  changes=$(git status --porcelain --untracked-files=no)
  [ -z "$changes" ] || fail "the clone has uncommitted changes (commit or stash them first):
$changes"
  from_clone=yes
else
  from_clone=
fi

changelog=packaging/debian/changelog
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$changelog" -S Timestamp)}
[[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH is not a number of seconds: '$SOURCE_DATE_EPOCH'"
# Times that tools write as local time (a .zip's) are the same everywhere.
export TZ=UTC LC_ALL=C.UTF-8
umask 022

# Configures FOLDER with the extra arguments unless it is configured already,
# then builds it.
build() {
  local folder=$1
  shift
  if [ ! -f "$folder/CMakeCache.txt" ]; then
    cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release -DSHIP_BUILD_TESTS=OFF "$@" >/dev/null
  fi
  cmake --build "$folder" -j"$jobs"
}

step "amd64 build in $amd64"
build "$amd64"
# The version, as the build has it.
facts=$amd64/package-facts.sh
[ -f "$facts" ] || fail "$facts is missing: $amd64 is not a build of this project"
# shellcheck source=/dev/null
version=$(. "$facts" && echo "$version")
changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "$changelog's latest entry is $changelog_version, the project's version is $version"
echo "release: ship $version, dated $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC')"
host_icon_tool=$(realpath "$amd64/ship-icon")

step "arm64 cross build in $arm64"
build "$arm64" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DSHIP_HOST_ICON_TOOL="$host_icon_tool"

step "Windows cross build in $windows"
# giflib from Debian's source, as tools/build-windows.sh builds it.
build "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DSHIP_HOST_ICON_TOOL="$host_icon_tool" \
  -DSHIP_GIFLIB_SOURCE="$(tools/giflib-source.sh "$windows/giflib")"

step "browser build in $web"
if [ -f "$web/CMakeCache.txt" ]; then
  BUILD_DIR=$web tools/build-web.sh >/dev/null
else
  BUILD_DIR=$web tools/build-web.sh -DSHIP_BUILD_TESTS=OFF >/dev/null
fi

step "packing into $dist/"
rm -rf "$dist"
mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for arch in amd64 arm64; do
  folder=${!arch}
  (cd "$folder" && cpack -G DEB -B "$scratch/deb-$arch") >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack could not pack $folder"; }
  mv "$scratch/deb-$arch/ship_${version}_$arch.deb" "$dist/" ||
    fail "cpack made no ship_${version}_$arch.deb in $folder"
done

# The zips: what the Windows build installs (as build-windows.sh packs it), and the
# site, each under a folder of the archive's own name. Packed by Debian's
# own python3, whatever other one comes first on PATH, so that the zip
# writer is the same on every machine of the release's Debian.
windows_name=ship-$version-windows-x64
tools/release/windows-zip.sh "$windows" "$dist/$windows_name.zip"
web_name=ship-$version-web
cp -r "$web/site" "$scratch/$web_name"
/usr/bin/python3 tools/release/pack_zip.py "$dist/$web_name.zip" "$scratch/$web_name"

# The source, as git archive gives it, of a commit made for the release: the
# source's tree, dated SOURCE_DATE_EPOCH, with no parent. A clone and the
# archive unpacked elsewhere give the same tree, so the same commit and the
# same archive.
export GIT_AUTHOR_NAME="Ship developers" GIT_AUTHOR_EMAIL=ship@example.org
export GIT_COMMITTER_NAME=$GIT_AUTHOR_NAME GIT_COMMITTER_EMAIL=$GIT_AUTHOR_EMAIL
export GIT_AUTHOR_DATE="@$SOURCE_DATE_EPOCH +0000" GIT_COMMITTER_DATE="@$SOURCE_DATE_EPOCH +0000"
if [ -n "$from_clone" ]; then
  tree=$(git rev-parse 'HEAD^{tree}')
else
  # A repository of its own for the unpacked files, with no user's or
  # system's settings (a global ignore list could leave a file out).
  export GIT_DIR=$scratch/source.git GIT_WORK_TREE=$root GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
  git init -q
  git add -A
  tree=$(git write-tree)
fi
commit=$(git commit-tree -m "ship $version" "$tree")
git archive --format=tar --prefix="ship-$version/" "$commit" | gzip -9n >"$dist/ship-$version.tar.gz"
unset GIT_DIR GIT_WORK_TREE

(cd "$dist" && sha256sum ship_"$version"_amd64.deb ship_"$version"_arm64.deb \
  "$windows_name.zip" "$web_name.zip" "ship-$version.tar.gz" >SHA256SUMS)
step "done: $dist/SHA256SUMS"
cat "$dist/SHA256SUMS"
