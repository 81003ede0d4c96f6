#!/usr/bin/env bash
# check-debian-package.sh CPACK CPACK_CONFIG VERSION SCRATCH [PYTHON]: builds the Debian package from the
# build tree's programs (nothing is rebuilt), unpacks it into a scratch root and checks its
# control fields, that it holds exactly the installed files, and that the installed command
# line runs on the system's libraries alone. With PYTHON (the interpreter the Python module was
# built for) the package carries the module, which must import from the scratch root.
set -euo pipefail
source "${0%/*}/require-tool.sh"
require_tool dpkg-deb
require_tool dpkg
require_tool readelf
cpack=$1 config=$2 version=$3 scratch=$4 python=${5:-}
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
libraries=(libqt6widgets6 libportaudio2 libsamplerate0 zlib1g)
[ -z "$python" ] || libraries+=(python3-numpy)
for library in "${libraries[@]}"; do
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
modules=usr/lib/python3/dist-packages
if [ -n "$python" ]; then
  expected+=("$modules/veltrano$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')")
fi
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

# The programs and the Python module find their libraries where the system keeps them, never through a search path
# into the build tree.
for program in veltrano veltrano-cli; do
  [ -x "$root/usr/bin/$program" ] || fail "$program is not executable"
done
for binary in "$root"/usr/bin/* "$root/$modules"/veltrano*.so; do
  [ -e "$binary" ] || continue
  paths=$(readelf --dynamic "$binary" | grep -E '\((RPATH|RUNPATH)\)' || true)
  [ -z "$paths" ] || fail "${binary#"$root"/} carries a library search path: $paths"
done
printed=$(env -u LD_LIBRARY_PATH "$root/usr/bin/veltrano-cli" --version) ||
  fail "the installed veltrano-cli does not run"
[ "$printed" = 1406 ] || fail "the installed veltrano-cli --version printed '$printed'"
[ -n "$python" ] || exit 0
# The installed module imports (python3 -c "import veltrano") and synthesizes.
synthesized=$(cd "$scratch" && env -u LD_LIBRARY_PATH PYTHONPATH="$root/$modules" \
  "$python" -c 'import veltrano; print(len(veltrano.synthesize(veltrano.Table())[0]) > 0)') ||
  fail "the installed module does not import"
[ "$synthesized" = True ] || fail "the installed module synthesized nothing"
