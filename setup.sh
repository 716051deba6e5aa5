#!/usr/bin/env bash
# Set-up of CS48213 on Debian 12:
#   ./setup.sh run    install what is missing, build, start the tool
#   ./setup.sh test   install what is missing, build, run every test
#   ./setup.sh bench  install what is missing (also what the start-up measurement
#                     needs), build, run the benchmarks and bench/startup.sh
#   ./setup.sh deb    install what is missing, build, make the Debian package build/cs48213_*.deb
#   ./setup.sh fuzz   install what is missing (also clang and its sanitizer and libFuzzer
#                     runtimes), build everything with the sanitizers and the libFuzzer
#                     targets in build-fuzz, run every test there, then each fuzz target
#                     for FUZZ_SECONDS (default 60) into a scratch folder
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
    run|test|bench|deb|fuzz) ;;
    *) echo "usage: $0 run|test|bench|deb|fuzz" >&2; exit 2 ;;
esac

# poppler-utils: the tests read the commissioning report back with pdftotext.
packages=(
    g++ make cmake pkg-config
    qt6-base-dev libpugixml-dev libcurl4-openssl-dev libexpected-dev
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core iproute2 poppler-utils
    dpkg-dev file
)
# Only the start-up measurement needs these: an X server without a screen, the
# X Damage client library for its first-paint probe, and the X utilities.
bench_packages=(xvfb libxcb-damage0-dev x11-utils)
if [ "$mode" = bench ]; then packages+=("${bench_packages[@]}"); fi
# Only the sanitizer and fuzz build needs clang: libFuzzer comes with it.
fuzz_packages=(clang libclang-rt-14-dev)
if [ "$mode" = fuzz ]; then packages+=("${fuzz_packages[@]}"); fi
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

if [ "$mode" = fuzz ]; then
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCS48213_FUZZ=ON
    cmake --build build-fuzz -j"$(nproc)"
    (cd build-fuzz && ctest --output-on-failure -j"$(nproc)")
    for target in build-fuzz/fuzz/fuzz_*; do
        name=${target##*/fuzz_}
        scratch=$(mktemp -d "/tmp/cs48213-fuzz-$name.XXXXXX")
        echo "== $name for ${FUZZ_SECONDS:-60} s, new inputs in $scratch"
        "$target" "$scratch" "fuzz/corpus/$name" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$scratch/"
    done
    exit 0
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

case "$mode" in
    run) exec ./build/bin/cs48213 ;;
    test) cd build && exec ctest --output-on-failure -j"$(nproc)" ;;
    bench) ./build/bench/cs48213_bench && exec bench/startup.sh ;;
    deb) cd build && exec cpack -G DEB ;;
esac
