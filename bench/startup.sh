#!/usr/bin/env bash
# Start-up of CS48213 measured against bare programs built with the same Qt.
#
#   bench/startup.sh [--rounds N] [--build DIR] [--timeout MS] [--frame FILE]
#
#   --rounds N    pairs of runs per comparison (default 10, or $ROUNDS)
#   --build DIR   the build folder (default: build beside this script's folder)
#   --timeout MS  longest wait for one start (default 10000); a program that
#                 has not drawn or ended by then is killed and the script fails
#   --frame FILE  also saves the frame the probe stops at for the tool's
#                 window, as a PPM picture, to see what was measured
#
# Needs a build (cmake --build build) and, for the window part, Xvfb and the
# probe build/bench/first_paint, which is built when libxcb-damage0-dev is
# installed (`./setup.sh bench` installs both). Without them only the command
# line part runs.
#
# What it measures, in pairs whose order alternates (A B, B A, A B, ...), so a
# drift of the machine's load hits both sides alike. Each ratio is the median
# of the pairs' own ratios, with its spread: the middle half of those pair
# ratios (25th to 75th percentile), from this one run.
#   Windows, start of build/bin/cs48213 to its main window's first drawn frame
#   (first_paint: an X client on a private Xvfb display that stops at the
#   first frame holding more than one colour, so a window still black or bare
#   background does not count; at that moment the program is stopped and its
#   CPU time (all threads), peak memory (VmHWM) and mapped image plug-ins are
#   read). The tool runs from copies in a temporary folder with the shipped
#   languages, one configuration beside it: build/bin is never written to.
#     against bare_window (a plain Qt window of the same title and client
#       size, one label, one button): time, CPU time, peak memory;
#     with 2,000 configurations beside it, against one;
#     with a language file as large as one may be (1 MiB) in two shapes:
#       as many entries as fit, each as long as one may be (4,096
#       characters), and a single entry filling it; against the shipped
#       English.lng.
#   Command line, timed from start to exit by timed_run:
#     `settings` against bare_core (a Qt Core process that starts its
#       application object and ends), and bare_core_gui (the same, linking
#       Qt's GUI module too) against bare_core: what linking the GUI module
#       would cost every command;
#     `build NAME` against bare_write (a Qt Core process writing files of the
#       images' sizes with write, fsync, rename and a folder sync);
#     `build NAME`, `settings` and `list` with 2,000 configurations against
#       one (`list` as milliseconds more per 1,000 configurations);
#     a bulk `set` of the 50 configurations of a tool's folder against 50
#       atomic durable writes of a file of ParGen.xml's size (file sync,
#       rename, folder sync each), one process each: the whole runs, and
#       what each configuration beyond the first costs (the run on 50 less
#       the run on one, over 49), which leaves out the start each program
#       pays once.
# The 2,000 configurations are copies of one, made with mkdir and tee. Temporary
# folders live under $TMPDIR (or /tmp): keep that on the kind of disk the tool
# is used from, since the writes sync.
#
# Every process it starts is ended before it returns, also on Ctrl-C.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
rounds=${ROUNDS:-10}
timeout_ms=10000
frame_file=
while (($#)); do
    case "$1" in
        --rounds) rounds=${2:?}; shift 2 ;;
        --build) build=${2:?}; shift 2 ;;
        --timeout) timeout_ms=${2:?}; shift 2 ;;
        --frame) frame_file=${2:?}; shift 2 ;;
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
bare_core="$build/bench/bare_core"
bare_core_gui="$build/bench/bare_core_gui"
timed_run="$build/bench/timed_run"
first_paint="$build/bench/first_paint"
for f in "$gui" "$cli" "$bare_window" "$bare_write" "$bare_core" "$bare_core_gui" "$timed_run"; do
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

# run_pairs CASE A B: calls measure_A / measure_B in alternating order, once
# each as a warm-up that is not counted, then --rounds pairs, and appends each
# result line to $work/CASE.A.txt and $work/CASE.B.txt, a pair per line number.
run_pairs() {
    local c=$1 a=$2 b=$3 r first second
    "measure_$a" >/dev/null
    "measure_$b" >/dev/null
    : >"$work/$c.$a.txt"
    : >"$work/$c.$b.txt"
    for ((r = 0; r < rounds; r++)); do
        if ((r % 2 == 0)); then first=$a second=$b; else first=$b second=$a; fi
        "measure_$first" >>"$work/$c.$first.txt"
        "measure_$second" >>"$work/$c.$second.txt"
    done
}
values() { while read -r line; do field "$3" "$line"; done <"$work/$1.$2.txt"; }
med() { values "$1" "$2" "$3" | median; }
# quartiles: "p25 p50 p75" of numbers on standard input.
quartiles() {
    sort -g | awk '{ v[NR] = $1 }
        function q(p,   i, f) { i = 1 + p * (NR - 1); f = int(i); return v[f] + (i - f) * (v[f + 1 < NR ? f + 1 : NR] - v[f]) }
        END { printf "%.2f %.2f %.2f\n", q(0.25), q(0.5), q(0.75) }'
}
# pair_ratios CASE A B KEY: the ratio A/B of each pair, one a line.
pair_ratios() { paste <(values "$1" "$2" "$4") <(values "$1" "$3" "$4") | awk '$2 > 0 { print $1 / $2 }'; }
# ratio_of CASE A B KEY: "1.12x (1.05-1.20)", the median pair ratio and the
# middle half of the pair ratios.
ratio_of() { pair_ratios "$@" | quartiles | awk '{ printf "%.2fx (%.2f-%.2f)", $2, $1, $3 }'; }
row() { printf '%-44s %9.1f %-3s %9.1f %-3s  %s\n' "$1" "$2" "$4" "$3" "$4" "$5"; }
kib_to_mib() { awk -v k="$1" 'BEGIN { print k / 1024 }'; }

# make_configurations TOOL_FOLDER COUNT: COUNT-1 copies of the configuration
# Bench beside it, by mkdir and tee (no command of the tool is used).
make_configurations() {
    local projects="$1/PROJECTS" count=$2 f
    local names=()
    for ((i = 2; i <= count; i++)); do names+=("$projects/Copy $i"); done
    (cd "$projects/Bench" && find . -type d) | while read -r d; do
        mkdir -p "${names[@]/%//$d}"
    done
    (cd "$projects/Bench" && find . -type f ! -name '*.lock') | while read -r f; do
        tee "${names[@]/%//$f}" <"$projects/Bench/$f" >/dev/null
    done
}

# --- Tool folders --------------------------------------------------------------
# one/: the tool beside one configuration; many/: beside 2,000 (copies);
# fifty/: beside 50, for the bulk set.
bulk=50
for t in one many fifty; do
    mkdir -p "$work/$t/LANGUAGE"
    cp "$gui" "$cli" "$work/$t/"
    touch "$work/$t/portable"   # its data stays in the copy's folder, not the user's
    [ -d "$build/bin/LANGUAGE" ] && cp "$build/bin/LANGUAGE/"* "$work/$t/LANGUAGE/"
    "$work/$t/cs48213-cli" new Bench >/dev/null
    "$work/$t/cs48213-cli" set Bench >/dev/null
done
make_configurations "$work/many" 2000
make_configurations "$work/fifty" "$bulk"
[ "$(ls "$work/many/PROJECTS" | wc -l)" = 2000 ] || { echo "startup.sh: the 2,000 configurations were not made" >&2; exit 1; }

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

    # Language folders of their own, each file as large as one may be
    # (1 MiB): entries as long as one may be (4,096 characters of words) as
    # many as fit, and one entry filling the file.
    for t in long huge; do
        mkdir -p "$work/$t/LANGUAGE"
        cp "$gui" "$work/$t/"
        touch "$work/$t/portable"
        cp -r "$work/one/PROJECTS" "$work/$t/"
        rm -f "$work/$t/PROJECTS/Bench/"*.lock
    done
    language_limit=$((1024 * 1024))
    awk -v limit="$language_limit" 'BEGIN { s = ""; while (length(s) < 4096) s = s "Parola " ; s = substr(s, 1, 4096);
                 for (i = 0; i < 1200; i++) { line = sprintf("STR%d = ", i); bytes += length(line) + 4096 + 6;
                     if (bytes > limit) break; printf "%s\302\266%s\302\266\r\n", line, s } }' >"$work/long/LANGUAGE/English.lng"
    { printf 'STR0 = \302\266'; head -c $((language_limit - 64)) /dev/zero | tr '\0' 'W'; printf '\302\266\r\n'; } \
        >"$work/huge/LANGUAGE/English.lng"
    for t in long huge; do
        [ "$(stat -c %s "$work/$t/LANGUAGE/English.lng")" -le "$language_limit" ] ||
            { echo "startup.sh: the $t language file is over the limit" >&2; exit 1; }
    done
    long_texts=$(grep -c '^STR' "$work/long/LANGUAGE/English.lng")

    window() { "$first_paint" --timeout "$timeout_ms" --min-size 100x100 -- "$@"; }
    measure_tool_window() { window "$work/one/cs48213"; }
    measure_bare_window() { window "$bare_window"; }
    measure_many_window() { window "$work/many/cs48213"; }
    measure_long_window() { window "$work/long/cs48213"; }
    measure_huge_window() { window "$work/huge/cs48213"; }
    run_pairs bare tool_window bare_window
    run_pairs many many_window tool_window
    run_pairs long long_window tool_window
    run_pairs huge huge_window tool_window
    # The frame the probe stops at, kept to look at (not counted).
    if [ -n "$frame_file" ]; then
        "$first_paint" --timeout "$timeout_ms" --min-size 100x100 --save "$frame_file" -- "$work/one/cs48213" >/dev/null
    fi
    gui_done=1
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
fi

# --- Command line ------------------------------------------------------------
mkdir -p "$work/bare"
measure_tool_build() { "$timed_run" --timeout "$timeout_ms" -- "$work/one/cs48213-cli" build Bench; }
measure_bare_build() { "$timed_run" --timeout "$timeout_ms" -- "$bare_write" "$work/bare"; }
measure_many_build() { "$timed_run" --timeout "$timeout_ms" -- "$work/many/cs48213-cli" build Bench; }
measure_one_settings() { "$timed_run" --timeout "$timeout_ms" -- "$work/one/cs48213-cli" settings; }
measure_many_settings() { "$timed_run" --timeout "$timeout_ms" -- "$work/many/cs48213-cli" settings; }
measure_one_list() { "$timed_run" --timeout "$timeout_ms" -- "$work/one/cs48213-cli" list; }
measure_many_list() { "$timed_run" --timeout "$timeout_ms" -- "$work/many/cs48213-cli" list; }
measure_bare_core() { "$timed_run" --timeout "$timeout_ms" -- "$bare_core"; }
measure_bare_core_gui() { "$timed_run" --timeout "$timeout_ms" -- "$bare_core_gui"; }
run_pairs core one_settings bare_core
run_pairs core_gui bare_core_gui bare_core
run_pairs build tool_build bare_build
[ "$(stat -c %s "$work/one/PROJECTS/Bench/bin/bank.bin")" = "$(stat -c %s "$work/bare/bank.bin")" ] &&
    [ "$(stat -c %s "$work/one/PROJECTS/Bench/bin/bankK.bin")" = "$(stat -c %s "$work/bare/bankK.bin")" ] ||
    { echo "startup.sh: the bare program's files differ in size from the tool's images" >&2; exit 1; }
run_pairs build_many many_build tool_build
run_pairs settings many_settings one_settings
run_pairs list many_list one_list

# Bulk set: the 50 configurations of fifty/, against 50 folders of bare writes.
set_names=(Bench)
for ((i = 2; i <= bulk; i++)); do set_names+=("Copy $i"); done
bare_folders=()
for ((i = 1; i <= bulk; i++)); do mkdir -p "$work/bare-set/$i"; bare_folders+=("$work/bare-set/$i"); done
pargen_bytes=$(stat -c %s "$work/fifty/PROJECTS/Bench/ParGen.xml")
set_value=1
measure_tool_set() {
    set_value=$((set_value % 200 + 1))   # a new value each run, so every file really changes
    "$timed_run" --timeout $((timeout_ms * 5)) -- "$work/fifty/cs48213-cli" set "${set_names[@]}" -- "Port_0_DevID=$set_value"
}
measure_bare_set() { "$timed_run" --timeout $((timeout_ms * 5)) -- "$bare_write" --each "$pargen_bytes" "${bare_folders[@]}"; }
run_pairs set tool_set bare_set
# The same on one configuration and one folder: what a bulk run costs beyond
# the program's start, per configuration, is the difference over bulk - 1.
measure_tool_set1() {
    set_value=$((set_value % 200 + 1))
    "$timed_run" --timeout "$timeout_ms" -- "$work/fifty/cs48213-cli" set Bench -- "Port_0_DevID=$set_value"
}
measure_bare_set1() { "$timed_run" --timeout "$timeout_ms" -- "$bare_write" --each "$pargen_bytes" "${bare_folders[0]}"; }
run_pairs set1 tool_set1 bare_set1

# --- Report ------------------------------------------------------------------
qt=$(pkg-config --modversion Qt6Core 2>/dev/null || echo "?")
echo "CS48213 start-up and writes against bare programs and against one configuration"
echo "(Qt $qt; $rounds pairs per line, alternating order; medians; a ratio is the median of the pairs' ratios,"
echo " in brackets the middle half of them, 25th to 75th percentile)"
echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1), load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
printf '%-44s %13s %13s  %s\n' "" "tool" "yardstick" "ratio (spread)"
if [ -n "$gui_done" ]; then
    echo "Window, start to first drawn frame"
    row "  against a bare Qt window: time" "$(med bare tool_window wall_ms)" "$(med bare bare_window wall_ms)" ms \
        "$(ratio_of bare tool_window bare_window wall_ms)"
    row "    CPU time until then" "$(med bare tool_window cpu_ms)" "$(med bare bare_window cpu_ms)" ms \
        "$(ratio_of bare tool_window bare_window cpu_ms)"
    row "    peak memory then" "$(kib_to_mib "$(med bare tool_window hwm_kib)")" "$(kib_to_mib "$(med bare bare_window hwm_kib)")" MiB \
        "$(ratio_of bare tool_window bare_window hwm_kib)"
    row "  2,000 configurations against one: time" "$(med many many_window wall_ms)" "$(med many tool_window wall_ms)" ms \
        "$(ratio_of many many_window tool_window wall_ms)"
    row "    CPU time" "$(med many many_window cpu_ms)" "$(med many tool_window cpu_ms)" ms \
        "$(ratio_of many many_window tool_window cpu_ms)"
    row "  $long_texts texts of 4,096 chars vs English.lng" "$(med long long_window wall_ms)" "$(med long tool_window wall_ms)" ms \
        "$(ratio_of long long_window tool_window wall_ms)"
    row "    CPU time" "$(med long long_window cpu_ms)" "$(med long tool_window cpu_ms)" ms \
        "$(ratio_of long long_window tool_window cpu_ms)"
    row "  one text filling 1 MiB vs English.lng" "$(med huge huge_window wall_ms)" "$(med huge tool_window wall_ms)" ms \
        "$(ratio_of huge huge_window tool_window wall_ms)"
    row "    CPU time" "$(med huge huge_window cpu_ms)" "$(med huge tool_window cpu_ms)" ms \
        "$(ratio_of huge huge_window tool_window cpu_ms)"
    row "    peak memory then" "$(kib_to_mib "$(med huge huge_window hwm_kib)")" "$(kib_to_mib "$(med huge tool_window hwm_kib)")" MiB \
        "$(ratio_of huge huge_window tool_window hwm_kib)"
    frames=$(cat "$work"/{bare,many,long,huge}.*_window.txt | sed -n 's/.*frames=\([0-9]*\).*/\1/p' | sort -n | uniq -c | awk '{ printf "%s%s runs after %s report(s)", sep, $1, $2; sep = ", " }')
    plugins=$(cat "$work"/*.{tool,many,long,huge}_window.txt | sed -n 's/.*plugins=\([0-9]*\).*/\1/p' | sort -n | uniq -c | awk '{ printf "%s%s runs with %s", sep, $1, $2; sep = ", " }')
    colours=$(values bare tool_window colours | median)
    echo "  the frames measured: $frames; the tool's had $colours colours (median)"
    echo "  image plug-ins mapped in the tool at that frame: $plugins"
fi
echo "Command line, start to exit"
row "  settings against a bare Qt Core program" "$(med core one_settings wall_ms)" "$(med core bare_core wall_ms)" ms \
    "$(ratio_of core one_settings bare_core wall_ms)"
row "    CPU time" "$(med core one_settings cpu_ms)" "$(med core bare_core cpu_ms)" ms \
    "$(ratio_of core one_settings bare_core cpu_ms)"
row "  bare Qt Core program linking Qt GUI too" "$(med core_gui bare_core_gui wall_ms)" "$(med core_gui bare_core wall_ms)" ms \
    "$(ratio_of core_gui bare_core_gui bare_core wall_ms)"
row "    CPU time" "$(med core_gui bare_core_gui cpu_ms)" "$(med core_gui bare_core cpu_ms)" ms \
    "$(ratio_of core_gui bare_core_gui bare_core cpu_ms)"
row "  build against bare writes: time" "$(med build tool_build wall_ms)" "$(med build bare_build wall_ms)" ms \
    "$(ratio_of build tool_build bare_build wall_ms)"
row "    CPU time" "$(med build tool_build cpu_ms)" "$(med build bare_build cpu_ms)" ms \
    "$(ratio_of build tool_build bare_build cpu_ms)"
row "  build, 2,000 configurations against one" "$(med build_many many_build wall_ms)" "$(med build_many tool_build wall_ms)" ms \
    "$(ratio_of build_many many_build tool_build wall_ms)"
row "    CPU time" "$(med build_many many_build cpu_ms)" "$(med build_many tool_build cpu_ms)" ms \
    "$(ratio_of build_many many_build tool_build cpu_ms)"
row "  settings, 2,000 configurations against one" "$(med settings many_settings wall_ms)" "$(med settings one_settings wall_ms)" ms \
    "$(ratio_of settings many_settings one_settings wall_ms)"
row "    CPU time" "$(med settings many_settings cpu_ms)" "$(med settings one_settings cpu_ms)" ms \
    "$(ratio_of settings many_settings one_settings cpu_ms)"
list_growth=$(paste <(values list many_list wall_ms) <(values list one_list wall_ms) | awk '{ print ($1 - $2) / 2 }' | quartiles |
    awk '{ printf "%+.1f ms per 1,000 (%+.1f to %+.1f)", $2, $1, $3 }')
row "  list, 2,000 configurations against one" "$(med list many_list wall_ms)" "$(med list one_list wall_ms)" ms "$list_growth"
row "  set on $bulk configurations against $bulk writes" "$(med set tool_set wall_ms)" "$(med set bare_set wall_ms)" ms \
    "$(ratio_of set tool_set bare_set wall_ms)"
row "    the whole run per configuration" "$(awk -v t="$(med set tool_set wall_ms)" -v n="$bulk" 'BEGIN { print t / n }')" \
    "$(awk -v t="$(med set bare_set wall_ms)" -v n="$bulk" 'BEGIN { print t / n }')" ms "(the same ratio)"
# Per configuration beyond the start: (run on bulk - run on one) / (bulk - 1),
# for each round, the tool's against the bare program's of the same round.
slopes() {
    paste <(values set "tool_$1" wall_ms) <(values set1 "tool_${1}1" wall_ms) \
        <(values set "bare_$1" wall_ms) <(values set1 "bare_${1}1" wall_ms) |
        awk -v n="$bulk" '{ print ($1 - $2) / (n - 1), ($3 - $4) / (n - 1) }'
}
slope_tool=$(slopes set | cut -d' ' -f1 | median)
slope_bare=$(slopes set | cut -d' ' -f2 | median)
slope_ratio=$(slopes set | awk '$2 > 0 { print $1 / $2 }' | quartiles | awk '{ printf "%.2fx (%.2f-%.2f)", $2, $1, $3 }')
row "    each configuration beyond the first" "$slope_tool" "$slope_bare" ms "$slope_ratio"
row "  set on one configuration against one write" "$(med set1 tool_set1 wall_ms)" "$(med set1 bare_set1 wall_ms)" ms \
    "$(ratio_of set1 tool_set1 bare_set1 wall_ms)"
