# Steps for scripts/test and scripts/play (sourced, not run). Each step prints one line as it starts
# and one as it ends, with its time; what it printed goes to build/logs/NAME.log and is shown only when
# it fails, and then the script stops.
#
#   step NAME COMMAND [ARGS...]
#
# A step's end line may carry a short summary (tests passed, fuzz targets clean), found in its log by
# step_summary below.

step_logs=${step_logs:-build/logs}
mkdir -p "$step_logs"

step() {
  local name=$1 log="$step_logs/$1.log"
  shift
  local started=$SECONDS status=0
  printf '%s %-18s started\n' "$(date +%H:%M:%S)" "$name"
  "$@" >"$log" 2>&1 || status=$?
  local took=$((SECONDS - started))
  if ((status == 0)); then
    printf '%s %-18s ok in %s%s\n' "$(date +%H:%M:%S)" "$name" "$(step_duration "$took")" "$(step_summary "$log")"
    return 0
  fi
  {
    printf '%s %-18s FAILED after %s (exit status %s): %s\n' "$(date +%H:%M:%S)" "$name" \
      "$(step_duration "$took")" "$status" "$*"
    # ctest's lines for the tests that passed only hide the ones that failed.
    grep -v -E '^ *Start +[0-9]+:|Test +#[0-9]+: .* Passed' "$log" || true
    echo "(all of it in $log)"
  } >&2
  exit 1
}

step_duration() {
  if (($1 < 60)); then echo "$1 s"; else printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); fi
}

step_summary() {
  local tests fuzzed
  tests=$(grep -h -o -E '[0-9]+ tests failed out of [0-9]+' "$1" | tail -1 | sed -E 's/.* ([0-9]+)$/\1/')
  if [[ -n $tests ]]; then echo ": $tests tests passed"; return; fi
  fuzzed=$(grep -c ': no finding$' "$1" || true)
  if ((fuzzed > 0)); then echo ": $fuzzed fuzz targets, no finding"; fi
}
