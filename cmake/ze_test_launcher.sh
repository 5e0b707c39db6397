#!/bin/sh
# Runs one test program in a fresh working folder of its own. The core library
# creates its log files in the working folder when it loads, and ctest runs
# the cases of one program as parallel processes: each needs its own folder so
# that no process truncates the log another one is reading.
#
# With ZE_OWN_SCREEN set (the drawing tests), the case also gets a virtual X
# server of its own. Cases run side by side: on one shared screen a window of
# one case covers another case's window, and the toolkit does not paint a
# window that is covered, so a test waiting for its paint or reading its
# pixels would depend on what else runs.
#
# With ZE_OWN_NET set (the cases whose programs take fixed UDP ports), the
# case runs in a network namespace of its own, with a loopback of its own, so
# that cases side by side each have those ports to themselves. ZE_OWN_NET
# holds the unshare options that the build found to work. Such a case gets a
# screen of its own too.
if [ -n "${ZE_OWN_NET:-}" ] && [ -z "${ZE_IN_OWN_NET:-}" ]; then
    ZE_IN_OWN_NET=1
    export ZE_IN_OWN_NET
    PATH=$PATH:/usr/sbin:/sbin
    # The options are words of their own.
    # shellcheck disable=SC2086
    exec unshare $ZE_OWN_NET sh -c 'ip link set lo up && exec "$@"' sh "$0" "$@"
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/zelvan-test.XXXXXX") || exit 1
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        # A server that has not ended within a few seconds is ended outright.
        kill "$xvfb" 2>/dev/null
        n=0
        while kill -0 "$xvfb" 2>/dev/null && [ $n -lt 50 ]; do
            sleep 0.1
            n=$((n + 1))
        done
        kill -9 "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
        xvfb=
    fi
    rm -rf "$dir" "$dir.display" "$dir.xvfb"
}
trap 'cleanup; exit 130' INT
trap 'cleanup; exit 143' TERM

if [ -n "${ZE_OWN_SCREEN:-}${ZE_OWN_NET:-}" ] && command -v Xvfb >/dev/null 2>&1; then
    # The server writes its display number once it takes clients. Many
    # servers starting at once in network namespaces of their own now and
    # then fail at their start ("Failed to activate virtual core keyboard"):
    # a server that ended before it took clients is started again, a few
    # times, before the case runs on the shared screen (where another case's
    # window of the same name may be taken for its own).
    end=$(($(date +%s) + 60))
    tries=0
    while [ -z "$xvfb" ] && [ $tries -lt 5 ] && [ "$(date +%s)" -lt "$end" ]; do
        tries=$((tries + 1))
        : >"$dir.display"
        Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp -noreset \
            3>"$dir.display" >/dev/null 2>"$dir.xvfb" &
        xvfb=$!
        while ! grep -q '^[0-9][0-9]*$' "$dir.display" 2>/dev/null; do
            if ! kill -0 "$xvfb" 2>/dev/null || [ "$(date +%s)" -ge "$end" ]; then
                kill "$xvfb" 2>/dev/null
                wait "$xvfb" 2>/dev/null
                xvfb=
                break
            fi
            sleep 0.05
        done
    done
    if [ -n "$xvfb" ]; then
        DISPLAY=":$(cat "$dir.display")" && export DISPLAY
    else
        echo "ze_test_launcher: no screen of its own after $tries start(s) ($(grep -v '^(EE) *$' "$dir.xvfb" 2>/dev/null | tail -n 1)); the case runs on DISPLAY=${DISPLAY:-}" >&2
    fi
fi

# With ZE_CORE_BACKTRACE set (the benchmarks), a program that a signal ends
# leaves its core in the folder, and the threads' stacks are printed from it
# before the folder goes, so that a crash seen once in a run tells where it
# was. Only where the system writes cores into the working folder.
backtrace=
if [ -n "${ZE_CORE_BACKTRACE:-}" ] && command -v gdb >/dev/null 2>&1; then
    case "$(cat /proc/sys/kernel/core_pattern 2>/dev/null)" in
        '' | /* | '|'*) ;;
        *)
            # (The shells that run this, dash and bash, both know it.)
            # shellcheck disable=SC3045
            ulimit -c unlimited 2>/dev/null && backtrace=1
            ;;
    esac
fi

cd "$dir" || exit 1
"$@"
status=$?
if [ -n "$backtrace" ] && [ "$status" -gt 128 ]; then
    for core in "$dir"/core*; do
        [ -f "$core" ] || continue
        echo "ze_test_launcher: $1 was ended by signal $((status - 128)); its threads:" >&2
        gdb -q -batch -ex "thread apply all bt 40" "$1" "$core" >&2 2>&1
    done
fi
cd / && cleanup
exit $status
