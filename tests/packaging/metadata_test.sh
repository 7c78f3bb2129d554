#!/usr/bin/env bash
# The desktop program's metadata as the desktop's tools read it: the
# AppStream metainfo validates, the desktop entry validates and names the
# icon, and every PNG of the icon is the size its folder says.
# Skipped (77) where appstreamcli, desktop-file-validate or ImageMagick's
# identify is missing.
set -euo pipefail
packaging="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../packaging" && pwd)"
for tool in appstreamcli desktop-file-validate identify; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done
appstreamcli validate --no-net "$packaging/io.github.pbond.pbond.metainfo.xml"
desktop-file-validate "$packaging/pbond.desktop"
grep -qx 'Icon=pbond' "$packaging/pbond.desktop" || { echo "FAIL: the desktop entry names no icon" >&2; exit 1; }
for png in "$packaging"/icons/pbond-*.png; do
    size=${png##*-}
    size=${size%.png}
    [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] || { echo "FAIL: $png is not ${size}x${size}" >&2; exit 1; }
done
echo "PASS"
