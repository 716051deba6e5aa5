#!/usr/bin/env bash
# Start-up of CS48213 measured against bare programs built with the same Qt.
#
#   bench/startup.sh [--rounds N] [--build DIR] [--timeout MS]
#
#   --rounds N    pairs of runs per comparison (default 10, or $ROUNDS)
#   --build DIR   the build folder (default: build beside this script's folder)
#   --timeout MS  longest wait for one start (default 10000); a program that
#                 has not drawn or ended by then is killed and the script fails
#
# Needs a build (cmake --build build) and, for the window part, Xvfb and the
# probe build/bench/first_paint, which is built when libxcb-damage0-dev is
# installed (`./setup.sh bench` installs both). Without them only the command
# line part runs.
#
# What it measures, in pairs whose order alternates (A B, B A, A B, ...), so a
# drift of the machine's load hits both sides alike; it prints medians:
#   1. Windows: start of build/bin/cs48213 to the first drawing on its main
#      window, against bare_window (a plain Qt window of the same title and
#      client size, one label, one button). The drawing is seen by first_paint,
#      an X client waiting for the window's first Damage event on a private
#      Xvfb display; at that moment the program is stopped and its CPU time
#      (all threads) and peak memory (VmHWM of /proc/PID/status) are read.
#      The tool runs from a copy in a temporary folder, because its folder is
#      the folder of the program: build/bin is never written to.
#   2. Command line: `cs48213-cli --root DIR build NAME` on a prepared
#      temporary tool folder, against bare_write (a Qt Core process writing
#      files of the same two sizes with write, fdatasync, rename and a folder
#      sync). Timed from start to exit by timed_run.
# and prints the three ratios tool / bare: start to first paint, peak memory
# at first paint, build time. Temporary folders live under $TMPDIR (or /tmp):
# keep that on the kind of disk the tool is used from, since the build syncs.
#
# Every process it starts is ended before it returns, also on Ctrl-C.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
rounds=${ROUNDS:-10}
timeout_ms=10000
while (($#)); do
    case "$1" in
        --rounds) rounds=${2:?}; shift 2 ;;
        --build) build=${2:?}; shift 2 ;;
        --timeout) timeout_ms=${2:?}; shift 2 ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "startup.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
    esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "startup.sh: --rounds needs a positive number" >&2; exit 2; }
[[ $timeout_ms =~ ^[1-9][0-9]*$ ]] || { echo "startup.sh: --timeout needs a positive number" >&2; exit 2; }
build=$(cd "$build" && pwd)

gui="$build/bin/cs48213"
cli="$build/bin/cs48213-cli"
bare_window="$build/bench/bare_window"
bare_write="$build/bench/bare_write"
timed_run="$build/bench/timed_run"
first_paint="$build/bench/first_paint"
for f in "$gui" "$cli" "$bare_window" "$bare_write" "$timed_run"; do
    [ -x "$f" ] || { echo "startup.sh: $f is missing; build first (cmake --build build)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/cs48213-startup.XXXXXX")
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Qt warns about a missing runtime folder on every start; give both sides one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One measurement line "key=value ..." -> the value of one key.
field() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" <<<"$2"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }

# run_pairs NAME_A NAME_B: calls measure_NAME_A / measure_NAME_B in alternating
# order, once each as a warm-up that is not counted, then --rounds pairs, and
# appends each result line to $work/NAME.txt.
run_pairs() {
    local a=$1 b=$2 r first second
    "measure_$a" >/dev/null
    "measure_$b" >/dev/null
    for ((r = 0; r < rounds; r++)); do
        if ((r % 2 == 0)); then first=$a second=$b; else first=$b second=$a; fi
        "measure_$first" >>"$work/$first.txt"
        "measure_$second" >>"$work/$second.txt"
    done
}
med() { while read -r line; do field "$2" "$line"; done <"$work/$1.txt" | median; }

# --- Windows ---------------------------------------------------------------
gui_done=
if [ ! -x "$first_paint" ]; then
    echo "startup.sh: $first_paint is not built (install libxcb-damage0-dev and rebuild): window part skipped" >&2
elif ! command -v Xvfb >/dev/null; then
    echo "startup.sh: Xvfb is not installed (apt-get install xvfb): window part skipped" >&2
else
    # -displayfd: the server picks a free display number itself and writes it
    # once it accepts clients. -noreset: it stays up between clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "startup.sh: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
    export QT_QPA_PLATFORM=xcb

    mkdir "$work/gui"
    cp "$gui" "$work/gui/"
    touch "$work/gui/portable"   # its data stays in the copy's folder, not the user's
    measure_tool_window() { "$first_paint" --timeout "$timeout_ms" --min-size 100x100 -- "$work/gui/cs48213"; }
    measure_bare_window() { "$first_paint" --timeout "$timeout_ms" --min-size 100x100 -- "$bare_window"; }
    run_pairs tool_window bare_window
    gui_done=1
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
fi

# --- Command line ------------------------------------------------------------
mkdir -p "$work/cli" "$work/bare"
"$cli" --root "$work/cli" new Bench >/dev/null
"$cli" --root "$work/cli" set Bench >/dev/null
measure_tool_build() { "$timed_run" --timeout "$timeout_ms" -- "$cli" --root "$work/cli" build Bench; }
measure_bare_build() { "$timed_run" --timeout "$timeout_ms" -- "$bare_write" "$work/bare"; }
run_pairs tool_build bare_build
[ "$(stat -c %s "$work/cli/PROJECTS/Bench/bin/bank.bin")" = "$(stat -c %s "$work/bare/bank.bin")" ] &&
    [ "$(stat -c %s "$work/cli/PROJECTS/Bench/bin/bankK.bin")" = "$(stat -c %s "$work/bare/bankK.bin")" ] ||
    { echo "startup.sh: the bare program's files differ in size from the tool's images" >&2; exit 1; }

# --- Report ------------------------------------------------------------------
qt=$(pkg-config --modversion Qt6Core 2>/dev/null || echo "?")
echo "CS48213 start-up against bare programs (Qt $qt; $rounds pairs each, alternating order; medians)"
echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1), load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-36s %12s %12s %8s\n' "" "tool" "bare" "ratio"
row() { printf '%-36s %9.1f %-2s %9.1f %-2s %8s\n' "$1" "$2" "$4" "$3" "$4" "$(ratio "$2" "$3")"; }
if [ -n "$gui_done" ]; then
    tw=$(med tool_window wall_ms) bw=$(med bare_window wall_ms)
    tc=$(med tool_window cpu_ms) bc=$(med bare_window cpu_ms)
    th=$(med tool_window hwm_kib) bh=$(med bare_window hwm_kib)
    row "GUI start to first paint" "$tw" "$bw" ms
    row "  CPU time until then" "$tc" "$bc" ms
    row "GUI peak memory at first paint" "$(awk -v k="$th" 'BEGIN { print k / 1024 }')" \
        "$(awk -v k="$bh" 'BEGIN { print k / 1024 }')" MiB
fi
cw=$(med tool_build wall_ms) cbw=$(med bare_build wall_ms)
cc=$(med tool_build cpu_ms) cbc=$(med bare_build cpu_ms)
row "CLI build, start to exit" "$cw" "$cbw" ms
row "  CPU time" "$cc" "$cbc" ms
echo
if [ -n "$gui_done" ]; then
    echo "ratios: GUI time $(ratio "$tw" "$bw"), GUI peak memory $(ratio "$th" "$bh"), CLI build time $(ratio "$cw" "$cbw")"
else
    echo "ratios: CLI build time $(ratio "$cw" "$cbw") (window part skipped)"
fi
