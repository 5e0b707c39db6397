#!/bin/sh
# Runs one test program in a fresh working folder of its own. The core library
# creates its log files in the working folder when it loads, and ctest runs
# the cases of one program as parallel processes: each needs its own folder so
# that no process truncates the log another one is reading.
dir=$(mktemp -d "${TMPDIR:-/tmp}/zelvan-test.XXXXXX") || exit 1
cd "$dir" || exit 1
"$@"
status=$?
cd / && rm -rf "$dir"
exit $status
