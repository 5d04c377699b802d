#!/bin/bash
# Plays a demonstration film in the real program under Xvfb and prints, per frame, the
# interval between presents and the main thread's CPU, as percentiles.
#
#   tools/frame_timing/frame_timing.sh [BUILD_DIR] [SECONDS] [WIDTHxHEIGHT]
#
# BUILD_DIR (default build) holds corvane and its " Data"; the program runs from a copy in a
# temporary folder whose packs link to those, so its preferences and films stay there. It
# starts on its own Xvfb (1920x1080, no window manager, so the window stays 640x480 unless
# WIDTHxHEIGHT resizes it: the scaled present); Return saves the preferences that a first
# start asks for, the D key of the main menu starts the next demonstration film, and after
# the level has loaded SECONDS (default 20) of play are measured. FT_Preload.c, loaded with LD_PRELOAD, notes each present (SDL's window-surface
# update or renderer present, whichever the program uses); a frame is the time from one
# present to the next. Needs Xvfb, python3, a C compiler, libX11 and libXtst.
# With FT_PERF=FILE set, perf records the program's main thread (call graphs through DWARF)
# over the measured seconds into FILE, for `perf report -i FILE`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
size=${3:-}
[ -x "$build/corvane" ] || { echo "frame_timing: no $build/corvane" >&2; exit 1; }

work=$(mktemp -d /tmp/frame_timing.XXXXXX)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/ft_preload.so" "$here/FT_Preload.c" -ldl

# The program's copy: the executable, the packs linked, the local folders empty.
mkdir -p "$work/app/ Data/Paks"
cp "$build/corvane" "$work/app/"
for pack in "$build/ Data/Paks/"*; do ln -s "$pack" "$work/app/ Data/Paks/"; done
(cd "$build/ Data" && find Local -type d) | while read -r folder; do mkdir -p "$work/app/ Data/$folder"; done

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

SDL_AUDIODRIVER=dummy FT_OUT="$work/presents" LD_PRELOAD="$work/ft_preload.so" \
    "$work/app/corvane" >"$work/program.log" 2>&1 &
program_pid=$!
python3 "$here/ft_x.py" wait Corvane 60
sleep 4
python3 "$here/ft_x.py" key Corvane Return
sleep 6
if [ -n "$size" ]; then
    python3 "$here/ft_x.py" resize Corvane "${size%x*}" "${size#*x}"
    sleep 1
fi
python3 "$here/ft_x.py" key Corvane d
sleep 5
start=$(python3 -c 'import time; print(time.monotonic_ns())')
if [ -n "${FT_PERF:-}" ]; then
    # The main thread's id is the process's.
    perf record -q -o "$FT_PERF" --call-graph dwarf -F 2000 -t "$program_pid" -- sleep "$seconds" \
        >"$work/perf.log" 2>&1 || { echo "frame_timing: perf failed" >&2; cat "$work/perf.log" >&2; }
else
    sleep "$seconds"
fi
end=$(python3 -c 'import time; print(time.monotonic_ns())')
kill -0 "$program_pid" 2>/dev/null || { echo "frame_timing: the program ended early" >&2; cat "$work/program.log" >&2; exit 1; }
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=

python3 - "$work/presents" "$start" "$end" "$build" "${size:-640x480}" <<'PY'
import sys
path, start, end, build, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
rows = []
with open(path) as f:
    for line in f:
        parts = line.split()
        if len(parts) == 3:
            rows.append(tuple(int(p) for p in parts))
rows = [r for r in rows if start <= r[0] <= end]
if len(rows) < 3:
    sys.exit("frame_timing: too few presents measured (%d)" % len(rows))
intervals = [(b[0] - a[0]) / 1e6 for a, b in zip(rows, rows[1:])]
cpu = [(b[1] - a[1]) / 1e6 for a, b in zip(rows, rows[1:])]
in_present = [r[2] / 1e6 for r in rows[1:]]

def pct(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100.0 * (len(s) - 1))))]

print("%s, window %s: %d frames in %.1f s (%.1f per second)" %
      (build, size, len(intervals), (rows[-1][0] - rows[0][0]) / 1e9, len(intervals) / ((rows[-1][0] - rows[0][0]) / 1e9)))
print("%-34s %8s %8s %8s %8s %8s" % ("per frame (ms)", "p10", "p50", "p90", "p99", "max"))
for name, values in (("present interval", intervals), ("main-thread CPU", cpu),
                     ("  of it in SDL's present call", in_present)):
    print("%-34s %8.3f %8.3f %8.3f %8.3f %8.3f" % ((name,) + tuple(pct(values, p) for p in (10, 50, 90, 99, 100))))
print("main-thread CPU over the run: %.1f %% of one core" % (100.0 * sum(cpu) / sum(intervals)))
PY
