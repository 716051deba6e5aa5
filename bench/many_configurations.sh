#!/usr/bin/env bash
# What the number of configurations beside the one worked on costs the
# command line.
#
#   bench/many_configurations.sh [--rounds N] [--count N] [--build DIR] [--timeout MS]
#
#   --rounds N    pairs of runs per comparison (default 10, or $ROUNDS)
#   --count N     configurations beside the one worked on (default 2000)
#   --build DIR   the build folder (default: build beside this script's folder)
#   --timeout MS  longest wait for one run (default 30000)
#
# Two tool folders are prepared under $TMPDIR (or /tmp): "one" holds the
# configuration ONE only, "many" holds ONE and N more, each with ParGen.xml,
# bin/bank.bin, bin/bankK.bin and bin/previous/ as the tool leaves them.
# Three commands run on each, in pairs whose order alternates (one many,
# many one, ...) so a drift of the machine's load hits both sides alike,
# each timed from start to exit by build/bench/timed_run:
#   cs48213-cli --root DIR build ONE
#   cs48213-cli --root DIR settings
#   cs48213-cli --root DIR list
# It prints for each the median wall and CPU time with the spread (lowest and
# highest of the rounds), the ratio many / one, and for list (whose output
# grows with the list) the extra time per 1,000 configurations.
#
# Every process it starts is ended before it returns, also on Ctrl-C.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
rounds=${ROUNDS:-10}
count=2000
timeout_ms=30000
while (($#)); do
    case "$1" in
        --rounds) rounds=${2:?}; shift 2 ;;
        --count) count=${2:?}; shift 2 ;;
        --build) build=${2:?}; shift 2 ;;
        --timeout) timeout_ms=${2:?}; shift 2 ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "many_configurations.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
    esac
done
for n in "$rounds" "$count" "$timeout_ms"; do
    [[ $n =~ ^[1-9][0-9]*$ ]] || { echo "many_configurations.sh: $n is not a positive number" >&2; exit 2; }
done
build=$(cd "$build" && pwd)
cli="$build/bin/cs48213-cli"
timed_run="$build/bench/timed_run"
for f in "$cli" "$timed_run"; do
    [ -x "$f" ] || { echo "many_configurations.sh: $f is missing; build first (cmake --build build)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/cs48213-many.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# --- Tool folders ----------------------------------------------------------
for side in one many; do
    mkdir -p "$work/$side"
    "$cli" --root "$work/$side" new ONE >/dev/null
    "$cli" --root "$work/$side" set ONE Port_0_DevID=7 >/dev/null
    "$cli" --root "$work/$side" build ONE >/dev/null
    "$cli" --root "$work/$side" set ONE Port_0_DevID=8 >/dev/null
    "$cli" --root "$work/$side" build ONE >/dev/null   # leaves bin/previous
done
# The copies of ONE are made a few hundred at a time (one mkdir, one tee per
# file), not with a process per configuration.
template="$work/many/PROJECTS/ONE"
for ((first = 1; first <= count; first += 500)); do
    last=$((first + 499 > count ? count : first + 499))
    dirs=()
    for ((i = first; i <= last; i++)); do dirs+=("$work/many/PROJECTS/Configuration $i"); done
    mkdir -p "${dirs[@]/%//bin/previous}"
    for f in ParGen.xml bin/bank.bin bin/bankK.bin bin/previous/bank.bin bin/previous/bankK.bin; do
        tee "${dirs[@]/%//$f}" <"$template/$f" >/dev/null
    done
done
[ "$("$cli" --root "$work/many" list | wc -l)" -eq $((count + 1)) ] ||
    { echo "many_configurations.sh: the prepared folder does not list $((count + 1)) configurations" >&2; exit 1; }

# --- Measurement -----------------------------------------------------------
field() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" <<<"$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
lowest() { sort -g | head -1; }
highest() { sort -g | tail -1; }
values() { while read -r line; do field "$2" "$line"; done <"$work/$1.txt"; }

measure() { "$timed_run" --timeout "$timeout_ms" -- "$cli" --root "$work/$1" "${@:2}"; }
run_pairs() {   # run_pairs KEY ARGS...: appends to $work/KEY-one.txt and KEY-many.txt
    local key=$1 r first second
    shift
    measure one "$@" >/dev/null
    measure many "$@" >/dev/null
    for ((r = 0; r < rounds; r++)); do
        if ((r % 2 == 0)); then first=one second=many; else first=many second=one; fi
        measure "$first" "$@" >>"$work/$key-$first.txt"
        measure "$second" "$@" >>"$work/$key-$second.txt"
    done
}
run_pairs build build ONE
run_pairs settings settings
run_pairs list list

# --- Report ----------------------------------------------------------------
echo "CS48213 command line beside 1 and $((count + 1)) configurations ($rounds pairs each, alternating order)"
echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1), load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %-5s %26s %26s %8s\n' "" "" "one: median (low-high)" "many: median (low-high)" "ratio"
for key in build settings list; do
    for what in wall_ms cpu_ms; do
        o=$(values "$key-one" "$what" | median) m=$(values "$key-many" "$what" | median)
        printf '%-22s %-6s %9.1f (%5.1f-%6.1f) ms %9.1f (%5.1f-%6.1f) ms %7.2fx\n' \
            "$([ "$what" = wall_ms ] && echo "$key" || echo "")" "${what%_ms}" \
            "$o" "$(values "$key-one" "$what" | lowest)" "$(values "$key-one" "$what" | highest)" \
            "$m" "$(values "$key-many" "$what" | lowest)" "$(values "$key-many" "$what" | highest)" \
            "$(awk -v a="$m" -v b="$o" 'BEGIN { print (b > 0 ? a / b : 0) }')"
    done
done
lo=$(values list-one wall_ms | median) lm=$(values list-many wall_ms | median)
echo
echo "ratios many/one: build ONE $(awk -v a="$(values build-many wall_ms | median)" -v b="$(values build-one wall_ms | median)" 'BEGIN { printf "%.2fx", a / b }')," \
     "settings $(awk -v a="$(values settings-many wall_ms | median)" -v b="$(values settings-one wall_ms | median)" 'BEGIN { printf "%.2fx", a / b }');" \
     "list grows $(awk -v a="$lm" -v b="$lo" -v n="$count" 'BEGIN { printf "%.1f", (a - b) * 1000 / n }') ms per 1,000 configurations"
