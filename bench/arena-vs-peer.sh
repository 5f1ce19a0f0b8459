#!/bin/sh
# Our arena benchmark scene beside the Godot 3 peer running the same scene, interleaved, pinned to two
# cores. Prints every run's line, then per N the median over the rounds of each side's median and p99
# frame time and their ratio (ours / peer), then every round's hits and deaths of each side, a round
# whose figures differ from that side's first round flagged (the same seed should play the same run).
#   bench/arena-vs-peer.sh [N...]          (default: 50 200 500)
# Environment: ROUNDS (default 3), WARMUP (120), FRAMES (1200), SEED (1),
#   DASH_ARENA_BIN (default build/release/dashfield_arena_peer), PEER_DIR (the peer's folder),
#   CORES (the taskset list, default 0,1).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
rounds=${ROUNDS:-3}
warmup=${WARMUP:-120}
frames=${FRAMES:-1200}
seed=${SEED:-1}
cores=${CORES:-0,1}
ours=${DASH_ARENA_BIN:-$repo/build/release/dashfield_arena_peer}
[ $# -gt 0 ] || set -- 50 200 500
for n in "$@"; do
  case $n in ''|*[!0-9]*) echo "arena-vs-peer: N must be a number of enemies, not '$n'" >&2; exit 2 ;; esac
done
[ -x "$ours" ] || { echo "arena-vs-peer: no program at $ours (build the release preset first)" >&2; exit 2; }
command -v taskset >/dev/null || { echo "arena-vs-peer: taskset is not installed (util-linux)" >&2; exit 2; }

peer=
if [ -n "${PEER_DIR:-}" ]; then
  peer=$PEER_DIR
else
  for candidate in "$repo/../shared/peers/godot-arena" "$repo/../../shared/peers/godot-arena" \
                   /work/shared/peers/godot-arena; do
    if [ -x "$candidate/run.sh" ]; then peer=$candidate; break; fi
  done
fi
if ! command -v godot3-server >/dev/null; then
  echo "arena-vs-peer: godot3-server is not installed (apt-get install -y godot3-server): peer runs skipped, ours only"
  peer=
elif [ -z "$peer" ] || [ ! -x "$peer/run.sh" ]; then
  echo "arena-vs-peer: the peer's run.sh is not found (set PEER_DIR): peer runs skipped, ours only"
  peer=
fi

lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
args="warmup=$warmup frames=$frames seed=$seed"
round=1
while [ "$round" -le "$rounds" ]; do
  for n in "$@"; do
    # Alternate who goes first, so that a slow spell of the machine does not always land on one side.
    if [ $((round % 2)) -eq 1 ] || [ -z "$peer" ]; then order="ours peer"; else order="peer ours"; fi
    for side in $order; do
      if [ "$side" = ours ]; then
        # shellcheck disable=SC2086
        line=$(taskset -c "$cores" "$ours" "enemies=$n" $args 2>/dev/null)
      elif [ -n "$peer" ]; then
        # shellcheck disable=SC2086
        line=$(taskset -c "$cores" "$peer/run.sh" "$n" $args 2>/dev/null)
      else
        continue
      fi
      echo "round $round: $line"
      echo "$side $n $line" >> "$lines"
    done
  done
  round=$((round + 1))
done

echo
printf '%-6s %-28s %-28s %-8s %-8s %s\n' N "ours median/p99 ms" "peer median/p99 ms" median p99 "hits/deaths by round, ours | peer"
for n in "$@"; do
  awk -v n="$n" '
    function field(line, key,    i, f) {
      for (i = 1; i <= NF; ++i) { split($i, f, "="); if (f[1] == key) return f[2] }
      return ""
    }
    function median(list, count,    i, j, t) {
      for (i = 2; i <= count; ++i)
        for (j = i; j > 1 && list[j - 1] > list[j]; --j) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
      return count % 2 ? list[(count + 1) / 2] : (list[count / 2] + list[count / 2 + 1]) / 2
    }
    $2 == n {
      side = $1
      k = ++count[side]
      if (side == "ours") { om[k] = field($0, "median_us"); op[k] = field($0, "p99_us") }
      else { pm[k] = field($0, "median_us"); pp[k] = field($0, "p99_us") }
      hd[side, k] = field($0, "hits") "/" field($0, "deaths")
    }
    function rounds(side,    k, text) {
      text = ""
      for (k = 1; k <= count[side]; ++k)
        text = text sprintf(" %s%s", hd[side, k], hd[side, k] == hd[side, 1] ? "" : "(differs)")
      return text
    }
    END {
      if (!count["ours"]) exit
      oM = median(om, count["ours"]) / 1000; oP = median(op, count["ours"]) / 1000
      ours = sprintf("%.2f / %.2f", oM, oP)
      if (count["peer"]) {
        pM = median(pm, count["peer"]) / 1000; pP = median(pp, count["peer"]) / 1000
        peer = sprintf("%.2f / %.2f", pM, pP)
        rM = sprintf("%.3f", oM / pM); rP = sprintf("%.3f", oP / pP); peerHd = rounds("peer")
      } else { peer = "(skipped)"; rM = "-"; rP = "-"; peerHd = " -" }
      printf "%-6s %-28s %-28s %-8s %-8s%s |%s\n", n, ours, peer, rM, rP, rounds("ours"), peerHd
    }' "$lines"
done
