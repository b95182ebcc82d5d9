#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset fuzz, build/fuzz) and runs each for SECONDS (default 60;
# CI runs 60, a nightly run 600) from its seed corpora: the shipped content, fuzz/corpus/ and what
# earlier runs found (build/fuzz/corpus/, kept between runs; FUZZ_FRESH=1 starts from the seeds).
# Harnesses run side by side, FUZZ_PARALLEL at a time (default 5). Prints executions, coverage
# and crashes per harness; fails when any harness crashes, leaks, times out or runs out of memory
# (the input is kept as build/fuzz/artifacts/<harness>-crash-..., replay: build/fuzz/fuzz/<harness> FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
parallel="${FUZZ_PARALLEL:-5}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzzers -j"${FUZZ_BUILD_JOBS:-$(nproc)}"

# harness | seed folders | dictionary
harnesses=(
  "AutomationRequestFuzzer|fuzz/corpus/automation|fuzz/json.dict"
  "SceneDocumentFuzzer|content/scenes content/templates|fuzz/json.dict"
  "ServerConfigurationFuzzer|content/server/ads|fuzz/json.dict"
  "PromotionDocumentFuzzer|content/server/promo/list0 content/server/promo/list1|fuzz/json.dict"
  "PictureFuzzer|content/server/promo/icons content/server/promo/banners fuzz/corpus/picture|fuzz/image.dict"
)
runs=build/fuzz/runs
artifacts=build/fuzz/artifacts
[ "${FUZZ_FRESH:-0}" = 1 ] && rm -rf build/fuzz/corpus
mkdir -p "$runs" "$artifacts"

run_one() {
  local name="$1" seeds="$2" dict="$3"
  local corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  # -timeout: an input that holds one run for 10 s is a stall; -rss_limit_mb: a runaway allocation.
  # shellcheck disable=SC2086
  build/fuzz/fuzz/"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
    -dict="$dict" -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
    "$corpus" $seeds >"$runs/$name.log" 2>&1
}

pids=()
names=()
for entry in "${harnesses[@]}"; do
  IFS='|' read -r name seeds dict <<<"$entry"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_one "$name" "$seeds" "$dict" &
  pids+=($!)
  names+=("$name")
done

failed=0
printf '%-28s %12s %9s %7s %7s %7s %8s\n' harness executions exec/s cov ft corpus crashes
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  rc=0
  wait "${pids[$i]}" || rc=$?
  log="$runs/$name.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  crashes=0
  if [ "$rc" -ne 0 ]; then
    crashes=1
    failed=1
  fi
  printf '%-28s %12s %9s %7s %7s %7s %8s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$crashes"
  if [ "$rc" -ne 0 ]; then
    echo "--- $name failed (exit $rc); the end of $log:"
    grep -E 'ERROR|SUMMARY|==[0-9]+==|Test unit written|#0 |#1 |#2 |#3 |#4 ' "$log" | head -40
  fi
done
exit "$failed"
