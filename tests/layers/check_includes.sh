#!/bin/sh
# Includes only go down the layers:
#   src/core      -> core
#   src/platform  -> core, platform
#   src/report    -> core, report
#   src/gui       -> core, report, gui
#   cli/          -> core, platform, report, cli's own files
#   app/          -> everything
#   fuzz/         -> core, and the plain functions of gui/widgets
# and nothing in src/core sees a widget or the HTTP library. Inside src/core
# the folders are ranked, and a folder includes only its own rank and below:
#   util < services < texts < params < image < update < config < startup
# (a header straight in src/core, such as the configured BuildConfig.h, ranks
# with util).
# Usage: check_includes.sh SOURCE_ROOT. Prints every offending line; exit 1 if any.
root=${1:-.}
status=0
offend() { echo "$1"; status=1; }

check() {   # check FOLDER ALLOWED-PREFIX-REGEX
    folder=$1 allowed=$2
    [ -d "$root/$folder" ] || return 0
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$folder" --include='*.h' --include='*.cpp' |
    while IFS= read -r line; do
        target=$(printf '%s\n' "$line" | sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/')
        case $target in
            */*) printf '%s\n' "$target" | grep -qE "^($allowed)/" || echo "$line" ;;
            *) ;;   # a header beside the file
        esac
    done
}

out=$(
    check src/core 'core'
    check src/platform 'core|platform'
    check src/report 'core|report'
    check src/gui 'core|report|gui'
    check cli 'core|platform|report|commands'
    check fuzz 'core|gui/widgets'
)
[ -n "$out" ] && offend "includes that go up or sideways:
$out"

# The rank of a folder of src/core; empty for a folder without one.
rank() {
    case $1 in
        util|'') echo 0 ;; services) echo 1 ;; texts) echo 2 ;; params) echo 3 ;;
        image) echo 4 ;; update) echo 5 ;; config) echo 6 ;; startup) echo 7 ;;
    esac
}
ranks=$(
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"core/' "$root/src/core" --include='*.h' --include='*.cpp' --include='*.in' |
    while IFS= read -r line; do
        file=${line%%:*}
        from=${file#"$root/src/core/"}
        case $from in */*) from=${from%%/*} ;; *) from= ;; esac
        target=$(printf '%s\n' "$line" | sed -E 's/.*#[[:space:]]*include[[:space:]]*"core\/([^"]+)".*/\1/')
        case $target in */*) to=${target%%/*} ;; *) to= ;; esac
        fromRank=$(rank "$from") toRank=$(rank "$to")
        if [ -z "$fromRank" ]; then
            echo "$line   (src/core/$from has no rank)"
        elif [ -z "$toRank" ]; then
            echo "$line   (core/$to has no rank)"
        elif [ "$toRank" -gt "$fromRank" ]; then
            echo "$line   (${from:-core} may not include ${to:-core})"
        fi
    done
)
[ -n "$ranks" ] && offend "includes that go up inside src/core (util < services < texts < params < image < update < config < startup):
$ranks"

widgets=$(grep -rnE '#[[:space:]]*include[[:space:]]*<(QtWidgets/|QtGui/|Q(Widget|Application|Dialog|Label|PushButton|LineEdit|ComboBox|CheckBox|MessageBox|Painter|Pixmap|Image|Icon|Font|Palette|Screen|Window|Style)\b|curl/)' \
    "$root/src/core" --include='*.h' --include='*.cpp')
[ -n "$widgets" ] && offend "src/core uses a widget, GUI or curl header:
$widgets"

# A window includes no other window's header; only the main window, which
# owns the dialogs, includes theirs.
siblings=$(
    for f in "$root"/src/gui/*Dialog.h "$root"/src/gui/*Dialog.cpp; do
        [ -f "$f" ] || continue
        own=$(basename "$f" | sed -E 's/\.(h|cpp)$//')
        grep -nE '#[[:space:]]*include[[:space:]]*"gui/(MainWindow|[A-Za-z]+Dialog)\.h"' "$f" |
            grep -v "gui/$own\.h" | sed "s|^|$f:|"
    done
)
[ -n "$siblings" ] && offend "a window includes another window's header:
$siblings"

# core/util/FilesDetail.h is the inside of Files.cpp and its Windows part;
# everything else goes through Files.h.
details=$(
    grep -rlE '#[[:space:]]*include[[:space:]]*"core/util/FilesDetail\.h"' \
        "$root/src" "$root/cli" "$root/app" "$root/tests" "$root/fuzz" "$root/bench" 2>/dev/null |
    while IFS= read -r f; do
        case $f in
            "$root/src/core/util/Files.cpp" | "$root/src/core/util/FilesWindows.cpp") ;;
            *) echo "$f" ;;
        esac
    done
)
[ -n "$details" ] && offend "core/util/FilesDetail.h is for Files.cpp and FilesWindows.cpp only:
$details"

forms=$(grep -rn 'ctx_\.forms' "$root/src" "$root/cli" "$root/app" 2>/dev/null)
[ -n "$forms" ] && offend "windows reach each other through the context:
$forms"

[ $status = 0 ] && echo "layers: every include goes down"
exit $status
