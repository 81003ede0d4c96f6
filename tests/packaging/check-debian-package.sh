#!/usr/bin/env bash
# check-debian-package.sh CPACK CPACK_CONFIG VERSION SCRATCH: builds the Debian package from the
# build tree's programs (nothing is rebuilt), unpacks it into a scratch root and checks its
# control fields, that it holds exactly the installed files, and that the installed command
# line runs on the system's libraries alone.
set -euo pipefail
source "${0%/*}/require-tool.sh"
require_tool dpkg-deb
require_tool dpkg
require_tool readelf
cpack=$1 config=$2 version=$3 scratch=$4
app=io.github.veltrano.Veltrano
icon_sizes=(16 22 24 32 48 64 128 256)

rm -rf "$scratch"
mkdir -p "$scratch"
"$cpack" -G DEB --config "$config" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$scratch/cpack.log")"
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
[ "$(basename "$deb")" = "veltrano_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "unexpected package name $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = veltrano ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = sound ] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "the package has no description"
depends=$(field Depends)
for library in libqt6widgets6 libportaudio2 libsamplerate0 zlib1g; do
  grep -qE "(^|[,|] *)$library( |,|\$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
expected=(
  usr/bin/veltrano
  usr/bin/veltrano-cli
  usr/share/applications/$app.desktop
  usr/share/metainfo/$app.metainfo.xml
  usr/share/mime/packages/$app.xml
  usr/share/icons/hicolor/scalable/apps/$app.svg
  usr/share/man/man1/veltrano.1.gz
  usr/share/man/man1/veltrano-cli.1.gz
)
for size in "${icon_sizes[@]}"; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app.png")
done
installed=$(cd "$root" && find . -type f -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$wanted" ] ||
  fail "the package's files differ from the expected ones:$(diff <(echo "$wanted") <(echo "$installed"))"

# Each bitmap icon is a PNG of its folder's size (width and height sit at bytes 16..23).
for size in "${icon_sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/$app.png
  read -r -a header <<<"$(od -An -v -w24 -tu1 -N24 "$png")"
  [ "${header[1]} ${header[2]} ${header[3]}" = "80 78 71" ] || fail "$png is not a PNG"
  width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
  height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
  [ "$width x $height" = "$size x $size" ] || fail "$png is $width x $height"
done
for page in "$root"/usr/share/man/man1/*.gz; do
  gzip -t "$page" || fail "$page is not a gzip file"
done

# The programs find their libraries where the system keeps them, never through a search path
# into the build tree.
for program in veltrano veltrano-cli; do
  [ -x "$root/usr/bin/$program" ] || fail "$program is not executable"
  paths=$(readelf --dynamic "$root/usr/bin/$program" | grep -E '\((RPATH|RUNPATH)\)' || true)
  [ -z "$paths" ] || fail "$program carries a library search path: $paths"
done
printed=$(env -u LD_LIBRARY_PATH "$root/usr/bin/veltrano-cli" --version) ||
  fail "the installed veltrano-cli does not run"
[ "$printed" = 1406 ] || fail "the installed veltrano-cli --version printed '$printed'"
