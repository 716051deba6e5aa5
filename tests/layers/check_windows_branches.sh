#!/bin/sh
# Compiles every source file with a Windows branch for a Windows target, so a
# branch that no Linux build sees cannot rot: mingw-w64 (the posix thread model,
# the win32 one has no std::mutex) checks the syntax against the Qt 6 headers.
# Usage: check_windows_branches.sh SOURCE_ROOT BUILD_DIR
# Exit 0 when every file compiles, 1 when one does not, 77 (skipped) when the
# cross compiler or the Qt headers are missing.
root=${1:-.}
build=${2:-$root/build}
cxx=${CS48213_MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
qt=${CS48213_QT_INCLUDE:-/usr/include/x86_64-linux-gnu/qt6}

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "skipped: $cxx is missing (Debian package g++-mingw-w64-x86-64)"
    exit 77
fi
if [ ! -f "$qt/QtCore/qglobal.h" ]; then
    echo "skipped: no Qt 6 headers in $qt"
    exit 77
fi

# The header-only libraries come from the host, one by one: adding the host's
# whole /usr/include would put glibc's headers before mingw's own.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/cs48213-mingw.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
for header in /usr/include/tl /usr/include/pugixml.hpp /usr/include/pugiconfig.hpp \
              /usr/include/x86_64-linux-gnu/curl /usr/include/curl; do
    [ -e "$header" ] && ln -s "$header" "$scratch/"
done

# UNICODE: Qt builds for Windows use the wide Win32 functions.
flags="-fsyntax-only -std=c++20 -DUNICODE -D_UNICODE -DQT_NO_DEBUG
    -I$root/src -I$root/cli -I$build/src -I$scratch
    -I$qt -I$qt/QtCore -I$qt/QtGui -I$qt/QtWidgets -I$qt/QtNetwork"

files=$(cd "$root" && grep -rlE 'Q_OS_WIN|_WIN32' src cli app --include='*.cpp' | sort)
if [ -z "$files" ]; then
    echo "no file with a Windows branch found under $root"
    exit 1
fi
status=0
for f in $files; do
    # shellcheck disable=SC2086
    if out=$("$cxx" $flags "$root/$f" 2>&1); then
        echo "ok      $f"
    else
        echo "FAILED  $f"
        printf '%s\n' "$out" | grep -E 'error|required from' | head -20
        status=1
    fi
done
exit $status
