#!/usr/bin/env bash
# Makes sure the Debian packages a task needs are present. Installs the
# missing ones when it can (root with apt-get), otherwise stops and names
# exactly what is missing.
#   deps.sh run        building and running pbond
#   deps.sh test       and the tests (the default)
#   deps.sh bench      the benchmark and its peers (whiptail, dialog)
#   deps.sh package    and the Debian package
#   deps.sh fuzz       and the fuzz targets (clang)
set -euo pipefail

# command or file to look for, and the package that provides it
needs=(
  "cmd:cmake:cmake"
  "cmd:g++:g++"
  "cmd:ninja:ninja-build"
  # pbond's start-up functions put together at the link (CMakeLists.txt)
  "cmd:ld.lld:lld"
  "file:/usr/include/ncursesw/ncurses.h:libncurses-dev"
  "file:/usr/include/alsa/asoundlib.h:libasound2-dev"
  "file:/usr/include/zlib.h:zlib1g-dev"
  "file:/usr/include/SDL2/SDL.h:libsdl2-dev"
  "file:/usr/include/boost/math/distributions/binomial.hpp:libboost-math-dev"
  "file:/usr/include/eigen3/Eigen/Dense:libeigen3-dev"
  # pbond fetch: libcurl's header to build, its library (dlopen) to run.
  "pkg:libcurl4-openssl-dev:libcurl4-openssl-dev"
)
case "${1:-test}" in
run) ;;
test)
  needs+=(
    "cmd:tmux:tmux"
    "file:/usr/share/consolefonts/Lat15-VGA16.psf.gz:console-setup-linux"
    "cmd:Xvfb:xvfb"
    "cmd:xdotool:xdotool"
    "cmd:xwininfo:x11-utils"
    "cmd:openbox:openbox"
    "cmd:import:imagemagick"
    "cmd:pkg-config:pkg-config"
    "cmd:python3:python3"
    "file:/usr/bin/time:time"
    "cmd:strace:strace"
    "file:/usr/include/gtest/gtest.h:libgtest-dev"
    "file:/usr/include/vterm.h:libvterm-dev"
    "file:/usr/share/terminfo/x/xterm-kitty:kitty-terminfo"
    "file:/usr/include/X11/extensions/Xdamage.h:libxdamage-dev"
    "file:/usr/include/X11/extensions/XTest.h:libxtst-dev"
    "cmd:scdoc:scdoc"
    "cmd:man:man-db"
    "cmd:appstreamcli:appstream"
    "cmd:desktop-file-validate:desktop-file-utils"
    "cmd:rsvg-convert:librsvg2-bin"
  )
  ;;
# The benchmark: the tests' packages and the peers it measures beside pbond.
bench) needs+=("cmd:tmux:tmux" "file:/usr/include/gtest/gtest.h:libgtest-dev" "file:/usr/include/vterm.h:libvterm-dev"
  "cmd:pkg-config:pkg-config" "cmd:whiptail:whiptail" "cmd:dialog:dialog") ;;
package) needs+=("cmd:scdoc:scdoc" "cmd:dpkg-shlibdeps:dpkg-dev" "cmd:lintian:lintian" "cmd:appstreamcli:appstream") ;;
fuzz) needs+=("cmd:clang++:clang" "clangrt:libclang_rt.fuzzer-$(uname -m).a:libclang-rt-14-dev") ;;
*)
  echo "usage: deps.sh [run | test | bench | package | fuzz]" >&2
  exit 2
  ;;
esac

missing=()
for need in "${needs[@]}"; do
  IFS=: read -r kind what package <<<"$need"
  case "$kind" in
  cmd) command -v "$what" >/dev/null 2>&1 || missing+=("$package") ;;
  # A runtime library of clang's own: where it lives depends on clang's
  # version, so clang says (a bare name back means it has none).
  clangrt)
    found=$(clang++ -print-file-name="$what" 2>/dev/null || true)
    [[ "$found" == /* && -e "$found" ]] || missing+=("$package")
    ;;
  # A package by its name, where its files' place depends on the machine.
  pkg) dpkg-query -W -f='${Status}' "$what" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package") ;;
  *) [[ -e "$what" ]] || missing+=("$package") ;;
  esac
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ "$(id -u)" == 0 ]] && command -v apt-get >/dev/null 2>&1; then
  echo "pbond: installing missing packages: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
else
  echo "pbond: missing Debian packages: ${missing[*]}" >&2
  echo "pbond: install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
