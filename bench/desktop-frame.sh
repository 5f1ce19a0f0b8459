#!/bin/sh
# Frame time of a played scene in the window host under Xvfb, Mesa's llvmpipe limited to two cores
# (taskset -c 0,1 and LP_NUM_THREADS=2; CORES=LIST pins to other cores, as many threads as it names),
# vsync off. The runner is steered from side to side so that the run is a played one: pickups, crashes,
# restarts and the advertisement after the fourth crash; the arena is played by the bot, so that enemies
# crowd the screen, die and are fired at.
# Two passes: every frame timed as a player's (median, 99th percentile, worst), then a shorter one with
# every frame split to show the share of the simulation, our renderer and the UI.
#   bench/desktop-frame.sh [--scene Runner|Arena] [--size WxH] [--seconds S] [BINARY]
#   (defaults: the runner, 450x800, 40 seconds of play, build/release/dashfield)
set -eu
scene=Runner
size=450x800
seconds=40
binary=build/release/dashfield
cores=${CORES:-0,1}
while [ $# -gt 0 ]; do
  case "$1" in
    --scene) scene=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    -*) echo "desktop-frame: unknown option $1" >&2; exit 2 ;;
    *) binary=$1; shift ;;
  esac
done
for tool in xvfb-run taskset; do
  command -v "$tool" >/dev/null || { echo "desktop-frame: $tool is not installed" >&2; exit 2; }
done
threads=$(taskset -c "$cores" nproc 2>/dev/null) ||
  { echo "desktop-frame: CORES must be a taskset list of cores of this machine, not '$cores'" >&2; exit 2; }
[ -x "$binary" ] || { echo "desktop-frame: no program at $binary (build the release preset first)" >&2; exit 2; }
width=${size%x*}
height=${size#*x}
# The virtual screen holds the whole window.
screen_w=$(( width > 1280 ? width : 1280 ))
screen_h=$(( height > 1024 ? height : 1024 ))

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: > "$scratch/input.txt"
t=1
while [ "$t" -lt "$seconds" ]; do
  printf '%s tilt 0.35\n%s.5 tilt -0.35\n' "$t" "$t" >> "$scratch/input.txt"
  t=$((t + 1))
done

run() {
  rm -rf "$scratch/data"
  DASH_PROFILE=$1 DASH_VSYNC=0 LP_NUM_THREADS=$threads SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
    taskset -c "$cores" xvfb-run -a -s "-screen 0 ${screen_w}x${screen_h}x24" \
    "$binary" --scene "$scene" --size "$size" --data-dir "$scratch/data" $player --seconds "$2" |
    grep '^profile'
}
case "$scene" in
  Runner) player="--input $scratch/input.txt" ;;
  *) player=--bot ;;
esac
run 1 "$seconds"
run split $(( seconds / 3 > 5 ? seconds / 3 : 5 ))
