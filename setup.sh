#!/usr/bin/env bash
# Set-up of CS48213 on Debian 12:
#   ./setup.sh run    install what is missing, build the two programs and their
#                     data, start the tool
#   ./setup.sh test   install what is missing (also what the tests use), build
#                     everything, run every test
#   ./setup.sh bench  install what is missing (also what the start-up measurement
#                     needs), build, run the benchmarks and bench/startup.sh
#   ./setup.sh deb    install what is missing (also lintian), build, make the Debian
#                     package build/cs48213_*.deb and check it with lintian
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

# What the build needs (the configuration step looks for the test and benchmark
# libraries too, so one build folder serves every mode).
packages=(
    g++ make cmake pkg-config
    qt6-base-dev libpugixml-dev libcurl4-openssl-dev libexpected-dev
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core
)
# The tests also use ip (a network namespace of their own), groff (the manual
# pages), desktop-file-validate (the menu entry), dpkg-parsechangelog and
# cpack's helpers (dpkg-shlibdeps, file) for the installed files.
test_packages=(iproute2 strace poppler-utils groff-base desktop-file-utils dpkg-dev file g++-mingw-w64-x86-64)
# The package: cpack's helpers, and lintian to check what it made.
deb_packages=(dpkg-dev file lintian)
# Only the start-up measurement needs these: an X server without a screen, the
# X Damage client library for its first-paint probe, and the X utilities.
bench_packages=(xvfb libxcb-damage0-dev x11-utils)
# Only the sanitizer and fuzz build needs clang: libFuzzer comes with it.
fuzz_packages=(clang libclang-rt-14-dev)
case "$mode" in
    test) packages+=("${test_packages[@]}") ;;
    deb) packages+=("${deb_packages[@]}") ;;
    bench) packages+=("${bench_packages[@]}") ;;
    fuzz) packages+=("${fuzz_packages[@]}" "${test_packages[@]}") ;;
esac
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
if [ "$mode" = run ]; then
    # Only what the tool needs to start: the tests, benchmarks, fuzz replays
    # and the picture maker wait for `./setup.sh test`.
    cmake --build build -j"$(nproc)" --target cs48213 cs48213-cli cs48213_data
else
    cmake --build build -j"$(nproc)"
fi

case "$mode" in
    run) exec ./build/bin/cs48213 ;;
    test) cd build && exec ctest --output-on-failure -j"$(nproc)" ;;
    bench) ./build/bench/cs48213_bench && exec bench/startup.sh ;;
    deb)
        (cd build && cpack -G DEB)
        # As a Debian maintainer would check it; any error or warning fails.
        exec lintian --pedantic --fail-on error,warning build/cs48213_*.deb ;;
esac
