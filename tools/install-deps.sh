#!/bin/sh
# Installs the Debian packages that building, running and testing the editor need.
# Run as root on Debian 12. Does nothing when everything is already installed.
set -eu

packages="
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libx11-dev libpcre2-dev
    libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-droid-fallback
    googletest libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    python3 python3-dev
    libcups2-dev libcairo2-dev cups-ipp-utils poppler-utils dbus-daemon
    xvfb xdotool x11-utils xfonts-base xclip
    desktop-file-utils appstream groff-base dpkg-dev
"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    echo "install-deps: installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    # shellcheck disable=SC2086
    apt-get install -y --no-install-recommends $missing
fi
