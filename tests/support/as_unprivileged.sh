#!/bin/sh
# Runs single tests of file errors again as the user nobody. Root reads and
# writes every file, so under root those tests skip themselves; this runs them
# where they mean something. Arguments: pairs of test program and test name.
# Exit 77 (skipped) when not root or when nobody cannot run the programs.
[ "$(id -u)" = 0 ] || { echo "not root: the tests ran as they are"; exit 77; }
command -v setpriv >/dev/null || { echo "setpriv is not installed"; exit 77; }
# A scratch folder of nobody's own: a machine's /tmp is not always writable by everyone.
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch" && chown 65534:65534 "$scratch" || { echo "cannot give nobody a scratch folder"; exit 77; }
as_nobody() {
    env HOME="$scratch" TMPDIR="$scratch" XDG_RUNTIME_DIR= setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}
status=0
while [ $# -ge 2 ]; do
    program=$1 name=$2
    shift 2
    as_nobody test -x "$program" || { echo "nobody cannot run $program"; exit 77; }
    out=$(as_nobody "$program" --gtest_filter="$name" 2>&1)
    code=$?
    echo "$out"
    if [ $code -ne 0 ]; then
        status=1
    elif ! echo "$out" | grep -q "^\[  PASSED  \] 1 test"; then
        echo "$name did not run"
        status=1
    fi
done
exit $status
