#!/usr/bin/env bash
# Builds the shipped Murivo.exe from the last commit and packs it for
# Windows users:
#   build/release/Murivo-<version>-setup.exe   the setup program (dist/setup.nsi)
#   build/release/Murivo-<version>-win32.zip   Murivo/Murivo.exe, Murivo/ReadMe.txt,
#                                               Murivo/Licenses/ (the libraries' notices)
#   build/release/SHA256SUMS
# The exe is stripped, names no folder of this machine, and is the same byte
# for byte wherever the commit is built: its time stamps come from the
# commit; so are the setup program and the zip. --check builds both a
# second time in another folder and compares.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MURIVO_BUILD:-$root/build}
out=$build/release
check=N
case ${1:-} in
  --check) check=Y ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

"$root/tools/install-deps.sh"
commit=$(git -C "$root" rev-parse --short HEAD)
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  echo "Note: uncommitted changes are not part of the release, which is built from $commit." >&2
fi

# Exports the commit into $1/source and builds $1/build/Murivo.exe and the
# setup program there.
build_exe() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir/source" "$dir/build/_deps"
  git -C "$root" archive HEAD | tar -x -C "$dir/source"
  # What the normal build has already fetched (the libjpeg source); its
  # digest is checked again where it is used.
  [ -d "$build/_deps/download" ] && cp -a "$build/_deps/download" "$dir/build/_deps/"
  cmake -S "$dir/source" -B "$dir/build" -DCMAKE_TOOLCHAIN_FILE="$dir/source/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DMURIVO_RELEASE=ON -DMURIVO_SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" \
    -DBUILD_TESTING=OFF >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log" >&2; exit 1; }
  cmake --build "$dir/build" --target Murivo setup -j "$(nproc)" >"$dir/build.log" 2>&1 \
    || { cat "$dir/build.log" >&2; exit 1; }
}

echo "Building the release of $commit in $out/staging"
build_exe "$out/staging"
# The version as the build read it from res/version.h.
version=$(cat "$out/staging/build/version.txt")
echo "Murivo $version"
exe=$out/staging/build/Murivo.exe
setup=Murivo-$version-setup.exe

python3 "$out/staging/source/tests/pe/check_exe.py" "$exe" --release --timestamp "$SOURCE_DATE_EPOCH" \
  --forbid "$root" --forbid "$build" --forbid "$out/staging" >"$out/check.log" 2>&1 \
  || { cat "$out/check.log" >&2; exit 1; }
python3 "$out/staging/source/tests/pe/check_exe.py" "$out/staging/build/$setup" \
  --setup "$out/staging/source/res/murivo.ico" >>"$out/check.log" 2>&1 \
  || { cat "$out/check.log" >&2; exit 1; }
echo "PE properties of the program and the setup program checked: $out/check.log"

if [ $check = Y ]; then
  other=$(mktemp -d "${TMPDIR:-/tmp}/murivo-release-check.XXXXXX")
  echo "Building it again in $other"
  build_exe "$other/elsewhere"
  if cmp "$exe" "$other/elsewhere/build/Murivo.exe" &&
     cmp "$out/staging/build/$setup" "$other/elsewhere/build/$setup"; then
    echo "Reproducible: both builds give the same bytes"
    rm -rf "$other"
  else
    echo "NOT reproducible: the two builds differ (kept in $other)" >&2
    exit 1
  fi
fi

# The notices of libjpeg-turbo, zlib, libpng, giflib and libwebp, which the
# build copied from their Debian source trees: all of them, or no release.
notices=("$out/staging/build/notices/"*.txt)
if [ "${#notices[@]}" -ne 7 ] || [ ! -f "${notices[0]}" ]; then
  echo "The libraries' notices are not all in $out/staging/build/notices (a library not built from its source tree?)" >&2
  exit 1
fi
zip=Murivo-$version-win32.zip
python3 "$out/staging/source/tools/pack_zip.py" "$out/$zip" "$SOURCE_DATE_EPOCH" "$exe" "$out/staging/source/dist/ReadMe.txt" \
  "${notices[@]}"
cp "$out/staging/build/$setup" "$out/$setup"
(cd "$out" && sha256sum "$setup" "$zip" >SHA256SUMS)
echo "Packed: $out/$setup"
echo "        $out/$zip"
echo "        $out/SHA256SUMS:"
sed 's/^/          /' "$out/SHA256SUMS"
echo "Murivo.exe: $(stat -c %s "$exe") bytes, sha256 $(sha256sum "$exe" | cut -d' ' -f1)"
