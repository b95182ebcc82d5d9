# Sourced by the replay tests: replays a recording into a fresh profile and compares what both runs
# leave, the preference store (every key, type and value) and the analytics record, by their hashes;
# prints the replay's last lines or the first differences and fails when they differ.
# usage: replay_matches TIDEWATER_EXE RECORDED_DIR TAPE REPLAYED_DIR
replay_matches() {
  local exe="$1" recorded="$2" tape="$3" replayed="$4"
  mkdir -p "$replayed"
  "$exe" --replay "$tape" --data-dir "$replayed" >"$replayed.log" 2>&1 || {
    tail -20 "$replayed.log"
    return 1
  }
  test -s "$recorded/analytics.jsonl"
  local a b
  a="$("$exe" prefs list --data-dir "$recorded")"
  b="$("$exe" prefs list --data-dir "$replayed")"
  if [ "$(sha256sum <<<"$a")" != "$(sha256sum <<<"$b")" ]; then
    diff <(echo "$a") <(echo "$b") | head -20
    return 1
  fi
  if [ "$(sha256sum <"$recorded/analytics.jsonl")" != "$(sha256sum <"$replayed/analytics.jsonl")" ]; then
    diff "$recorded/analytics.jsonl" "$replayed/analytics.jsonl" | head -20
    return 1
  fi
}
