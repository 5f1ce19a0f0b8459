#!/bin/sh
# Frame time of the runner in the window host: 450x800 under Xvfb, Mesa's llvmpipe limited to two
# cores (taskset -c 0,1 and LP_NUM_THREADS=2), vsync off. Prints the median and 99th percentile frame
# time and the share spent in the simulation, our renderer and the UI (DASH_PROFILE=1).
#   bench/desktop-frame.sh [BINARY] [FRAMES]      (defaults: build/release/dashfield, 1200)
set -eu
binary=${1:-build/release/dashfield}
frames=${2:-1200}
for tool in xvfb-run taskset; do
  command -v "$tool" >/dev/null || { echo "desktop-frame: $tool is not installed" >&2; exit 2; }
done
[ -x "$binary" ] || { echo "desktop-frame: no program at $binary (build the release preset first)" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Steer from side to side, so that the run is a played one: pickups, obstacles, restarts.
: > "$scratch/input.txt"
t=1
while [ "$t" -lt 60 ]; do
  printf '%s tilt 0.35\n%s.5 tilt -0.35\n' "$t" "$t" >> "$scratch/input.txt"
  t=$((t + 1))
done

DASH_PROFILE=1 DASH_VSYNC=0 LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
  taskset -c 0,1 xvfb-run -a -s '-screen 0 1280x1024x24' \
  "$binary" --scene Runner --data-dir "$scratch/data" --input "$scratch/input.txt" --frames "$frames"
