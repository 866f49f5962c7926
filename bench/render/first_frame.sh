#!/usr/bin/env bash
# Process start to first presented frame of the renderer's test scene (a
# five-device rack with its interface, 1280x720), median of N runs.
#   bench/render/first_frame.sh BUILD_DIR [RUNS]
# Run under xvfb-run, or without DISPLAY for SDL's offscreen driver.
set -euo pipefail
build=${1:?build dir}
runs=${2:-9}
viewer="$build/bench/render/spindrel-render-view"
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s.%N)
  shown=$("$viewer" --first-frame /dev/null 2>/dev/null)
  times+=("$(echo "$shown - $start" | bc -l)")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "first frame: median %.0f ms (min %.0f, max %.0f, %d runs)\n", a[int((NR + 1) / 2)] * 1000, a[1] * 1000, a[NR] * 1000, NR }'
