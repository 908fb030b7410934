#!/usr/bin/env bash
# Runs every built fuzz target for a while: run-fuzz.sh BIN_DIR FUZZ_DIR SECONDS.
# Each starts from its checked-in seeds (FUZZ_DIR/corpus/<name>) plus a working
# corpus kept in the build folder; an input that fails is saved under
# FUZZ_DIR/crashes/<name>/ so the test run replays it from then on.
set -uo pipefail
bin_dir=$1
fuzz_dir=$2
seconds=${3:-60}
failed=()
shopt -s nullglob
for exe in "$bin_dir"/qv_fuzz_*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  name=${exe##*/qv_fuzz_}
  work="$bin_dir/work/$name"
  crashes="$fuzz_dir/crashes/$name"
  mkdir -p "$work" "$crashes"
  echo "== fuzz $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_QPA_PLATFORM=offscreen \
    "$exe" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$work" "$fuzz_dir/corpus/$name" || failed+=("$name")
  # An empty crash folder is not kept.
  rmdir "$crashes" 2>/dev/null || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]} (inputs under $fuzz_dir/crashes/)"
  exit 1
fi
echo "every fuzz target ran ${seconds}s without a failure"
