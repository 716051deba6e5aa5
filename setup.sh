#!/usr/bin/env bash
# Set-up of CS48213 on Debian 12:
#   ./setup.sh run    install what is missing, build, start the tool
#   ./setup.sh test   install what is missing, build, run every test
#   ./setup.sh bench  install what is missing (also what the start-up measurement
#                     needs), build, run the benchmarks and bench/startup.sh
#   ./setup.sh deb    install what is missing, build, make the Debian package build/cs48213_*.deb
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
    run|test|bench|deb) ;;
    *) echo "usage: $0 run|test|bench|deb" >&2; exit 2 ;;
esac

packages=(
    g++ make cmake pkg-config
    qt6-base-dev libpugixml-dev libcurl4-openssl-dev libexpected-dev
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core iproute2
    dpkg-dev file
)
# Only the start-up measurement needs these: an X server without a screen, the
# X Damage client library for its first-paint probe, and the X utilities.
bench_packages=(xvfb libxcb-damage0-dev x11-utils)
if [ "$mode" = bench ]; then packages+=("${bench_packages[@]}"); fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

case "$mode" in
    run) exec ./build/bin/cs48213 ;;
    test) cd build && exec ctest --output-on-failure -j"$(nproc)" ;;
    bench) ./build/bench/cs48213_bench && exec bench/startup.sh ;;
    deb) cd build && exec cpack -G DEB ;;
esac
