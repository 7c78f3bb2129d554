#!/usr/bin/env bash
# Builds the Debian package pbond_<version>_<arch>.deb in the top folder and
# checks it with lintian (an error fails). Release build for /usr, with
# Debian's hardening flags; the tests are not built.
#   scripts/package.sh
#   sudo apt install ./pbond_*.deb          then: man pbond, pbond
#   sudo apt remove pbond
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PBOND_PACKAGE_BUILD_DIR:-$top/build-package}"
"$top/scripts/deps.sh" package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
appstreamcli validate --no-net "$top/packaging/io.github.pbond.pbond.metainfo.xml"
rm -rf "$build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DPBOND_TESTS=OFF -DPBOND_BENCH=OFF >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB >/dev/null)
package=$(cd "$build" && ls pbond_*.deb)
cp "$build/$package" "$top/$package"

# lintian exits non-zero on an error; warnings and notes are only shown.
lintian --fail-on error --tag-display-limit 0 "$top/$package"
echo "pbond: built $top/$package"
