#!/usr/bin/env bash
# make bench: runs the benchmarks on generated data kept in one folder, times
# the reference tools on the same files in the same run, and prints each
# figure next to its reference and their ratio.
set -euo pipefail
bench=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export QV_BENCH_DIR=$data

"$bench" --benchmark_format=json --benchmark_out="$data/result.json" --benchmark_out_format=json \
  --benchmark_format=console

topic=$(find "$data" -name 'Quin.enc' | head -1)

# Milliseconds per run of a command, best of five.
best_ms() {
  local best=""
  for _ in 1 2 3 4 5; do
    local t0 t1
    t0=$(date +%s%N)
    "$@" > /dev/null
    t1=$(date +%s%N)
    local ms=$(( (t1 - t0) / 1000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  awk -v us="$best" 'BEGIN { printf "%.3f", us / 1000 }'
}

grep_rare=$(best_ms grep -c -i -F "irish moss" "$topic" || true)
grep_missing=$(best_ms grep -c -i -F "mash tun" "$topic" || true)
grep_common=$(best_ms grep -c -i -F "yeast" "$topic" || true)

# Program figures from the JSON (real time, or the field given, in ms).
figure() {
  awk -v name="$1" -v field="${2:-real_time}" '
    /"name":/ { n = $0; sub(/.*"name": "/, "", n); sub(/".*/, "", n); sub(/\/iterations:[0-9]+$/, "", n) }
    $0 ~ "\"" field "\":" && n == name { t = $0; sub(/.*": /, "", t); sub(/,.*/, "", t); v = t }
    /"time_unit":/ && n == name { u = $0; sub(/.*"time_unit": "/, "", u); sub(/".*/, "", u);
      if (u == "us") v = v / 1000; else if (u == "ns") v = v / 1000000; print v; exit }
  ' "$data/result.json"
}

echo
echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores, $(uname -sr)"
printf '%-44s %12s %-26s %12s %8s\n' "Figure" "Program ms" "Reference" "Ref. ms" "Ratio"
row() {
  local label=$1 prog=$2 refname=$3 ref=$4
  awk -v l="$label" -v p="$prog" -v rn="$refname" -v r="$ref" \
    'BEGIN { printf "%-44s %12.3f %-26s %12.3f %7.1fx\n", l, p, rn, r, (r > 0 ? p / r : 0) }'
}
# A counter of a benchmark's JSON entry (the fresh-process measures).
counter() {
  awk -v name="$1" -v key="$2" '
    /"name":/ { n = $0; sub(/.*"name": "/, "", n); sub(/".*/, "", n); sub(/\/iterations:[0-9]+$/, "", n) }
    n == name && $0 ~ "\"" key "\":" { v = $0; sub(/.*": /, "", v); sub(/,.*/, "", v); print v; exit }
  ' "$data/result.json"
}

whole=$(figure BM_ReadFilesWhole)
blocks=$(figure BM_ReadRecipeFileInBlocks)
for m in 0 1 2 3 4; do
  row "Recipe list, 10,000 recipes, sort mode $m" "$(figure BM_BuildRecipeList/$m)" "QVRecipe.dat, 64 KB blocks" "$blocks"
done
fresh=BM_RecipeListFreshProcess
row "Recipe list in a fresh process (net)" "$(counter $fresh net_ms)" "same, own process" "$(counter $fresh read_ms)"
row "Recipe list window, by name" "$(figure BM_RecipeListWindow/0)" "QVRecipe.dat, 64 KB blocks" "$blocks"
row "Same, Show Batch Log Count" "$(figure BM_RecipeListWindow/1)" "the window without it" \
  "$(figure BM_RecipeListWindow/0)"
for slot in 1 5000 10000; do
  row "Open the recipe in slot $slot" "$(figure BM_LoadOneRecipe/$slot)" "raw read of its records" \
    "$(figure BM_ReadOneRecipesRecords/$slot)"
done
row "First recipe opened in a run (from the list)" "$(counter $fresh first_open_ms)" "its records, own process" \
  "$(counter $fresh records_ms)"
row "First recipe opened, no list built first" "$(counter $fresh cold_open_ms)" "its records, own process" \
  "$(counter $fresh records_ms)"
row "Load all 10,000 recipes one after another" "$(figure BM_LoadAllRecipes)" "raw read of the 3 files" "$whole"
logread=$(figure BM_ReadLogFileInBlocks)
row "Count the logs of every recipe (first scan)" "$(figure BM_BatchLogCountAllRecipes)" "log file, 64 KB blocks" "$logread"
row "List the logs of one recipe" "$(figure BM_LoadLogList)" "log file, 64 KB blocks" "$logread"
for n in 0 1000 32767; do
  open=BM_InventoryWindowOpen/$n/min_time:2.000/manual_time
  row "Inventory window, $n items per category" "$(counter $open best_ms)" "the 5 files, 64 KB blocks" \
    "$(counter $open read_ms)"
done
net=BM_InventoryWindowNet/min_time:3.000/manual_time
row "Inventory window at the item limit (net)" "$(counter $net net_ms)" "the 5 files, 64 KB blocks" \
  "$(counter $net read_ms)"
for n in 1000 32767; do
  row "Inventory lists read alone, $n items" "$(counter BM_InventoryLoad/$n/manual_time best_ms)" \
    "the 5 files, 64 KB blocks" "$(counter BM_InventoryLoad/$n/manual_time read_ms)"
done
row "Inventory files kept in large-page copies" \
  "$(counter BM_InventoryFilesKeptFreshProcess/1/iterations:1/manual_time best_ms)" "kept by readWholeFile" \
  "$(counter BM_InventoryFilesKeptFreshProcess/0/iterations:1/manual_time best_ms)"
row "Phrase search, rare phrase (20 MB)" "$(figure BM_SearchRarePhrase)" "grep -c -i -F" "$grep_rare"
row "Phrase search, common word" "$(figure BM_SearchCommonWord)" "grep -c -i -F" "$grep_common"
row "Phrase search, phrase in no topic" "$(figure BM_SearchMissingPhrase)" "grep -c -i -F" "$grep_missing"

# The recipe reader, best of its runs, next to the same text split at its
# line ends and each line lower-cased; the long posts' figures of the version
# before every number of a line was accounted for are in bench/README.md.
reader_row() {
  row "$1" "$(counter "$2/manual_time" best_ms)" "split and lower-cased" "$(counter "$2/manual_time" split_ms)"
}
reader_row "Recipe reader, 1 MB of lines, line by line" BM_ReaderEveryLine
reader_row "Recipe reader, 100,000 characters of lines" BM_ReaderWholeText
reader_row "Recipe reader, post and 30 KB of notes" BM_ReaderLongText/0
reader_row "Recipe reader, post and notes, 100,000 ch." BM_ReaderLongText/1
reader_row "Recipe reader, chat export of 30 KB" BM_ReaderLongText/2
reader_row "Recipe reader, brew log of figures, 30 KB" BM_ReaderLongText/3
reader_row "Recipe reader, thread of replies, 30 KB" BM_ReaderLongText/4
reader_row "Recipe reader, thread, 100,000 ch." BM_ReaderLongText/5
reader_row "Reader window, 100,000 characters of lines" BM_ReaderWindow
reader_row "Reader window, post and notes, 100,000 ch." BM_ReaderLongPostWindow
reader_row "Reader window, brew log, 100,000 ch." BM_ReaderNumbersLogWindow
reader_row "Reader window, thread, 100,000 ch." BM_ReaderThreadWindow

# Recipe changes, each one change through its journal: wall and CPU time
# (this thread's) and the bytes read, per change, as the library grows.
echo
printf '%-44s %12s %12s %12s\n' "Recipe change" "Wall ms" "CPU ms" "KB read"
for op in New Resave Delete; do
  case $op in
    New) what="New recipe stored" ;;
    Resave) what="Recipe re-saved" ;;
    Delete) what="Recipe deleted" ;;
  esac
  for n in 1000 10000 32000; do
    name=BM_Recipe$op/$n
    awk -v l="$what, $n recipes" -v w="$(figure "$name")" -v c="$(figure "$name" cpu_time)" \
      -v k="$(counter "$name" KB_read)" 'BEGIN { printf "%-44s %12.2f %12.2f %12.1f\n", l, w, c, k }'
  done
done

# Growth of the recipe list with the library: time per n log2 n, as a
# multiple of the figure at 1,000 recipes (1.0 everywhere is n log n growth).
echo
printf '%-44s %12s %26s\n' "Recipe list by name, growth" "Program ms" "per n log n, 1,000 = 1"
base=""
for n in 1000 2000 4000 8000 16000 32000; do
  t=$(figure BM_BuildRecipeListGrowth/$n)
  [ -z "$t" ] && continue
  per=$(awk -v t="$t" -v n="$n" 'BEGIN { printf "%.9f", t / (n * log(n) / log(2)) }')
  [ -z "$base" ] && base=$per
  awk -v l="$n recipes" -v t="$t" -v p="$per" -v b="$base" \
    'BEGIN { printf "%-44s %12.3f %26.2f\n", l, t, p / b }'
done

# Start-up: each figure is the median of 15 starts from a fresh process, next
# to the bare widgets window started alternately with it in the same run.
echo
for p in offscreen xcb; do
  for s in first second; do
    for m in mapped painted; do
      name="BM_StartUp/${p}_${s}_$m/iterations:1/manual_time"
      row "Start to main window $m, $s start, $p" "$(figure "$name")" "bare Qt window, same start" \
        "$(counter "$name" bare_ms)"
    done
  done
done

# What a brewer feels, against its budget: a window in a fresh process within
# 100 ms, an import of the item limit within 1 s, start-up within 1.5 times the
# bare window's; peak memory next to the bare window's.
echo
printf '%-52s %10s %10s %8s  %s\n' "Budget" "Figure" "Reference" "Ratio" "Within"
budget() {
  local label=$1 value=$2 ref=$3 limit=$4 kind=$5
  awk -v l="$label" -v v="$value" -v r="$ref" -v lim="$limit" -v k="$kind" 'BEGIN {
    if (v == "") { printf "%-52s %10s\n", l, "skipped"; exit }
    ratio = (r > 0 ? v / r : 0)
    ok = (k == "ratio" ? ratio <= lim : v <= lim)
    printf "%-52s %10.1f %10s %7.2fx  %s\n", l, v, (r > 0 ? sprintf("%.1f", r) : "-"), ratio,
      (k == "ratio" ? sprintf("%s (%.1fx)", ok ? "yes" : "NO", lim) : sprintf("%s (%d ms)", ok ? "yes" : "NO", lim)) }'
}
for p in offscreen xcb; do
  for s in first second; do
    name="BM_StartUp/${p}_${s}_painted/iterations:1/manual_time"
    budget "Start to main window painted, $s start, $p (ms)" "$(figure "$name")" "$(counter "$name" bare_ms)" 1.5 ratio
  done
done
budget "Recipe list, 10,000 recipes, painted (ms)" "$(counter $fresh list_ms)" "" 100 ms
budget "First recipe opened from the list (ms)" "$(counter $fresh first_open_ms)" "" 100 ms
budget "Inventory window, 32,767 items per category (ms)" \
  "$(counter BM_InventoryWindowFreshProcess/iterations:1/manual_time best_ms)" "" 100 ms
budget "Style browser (ms)" "$(counter BM_StyleBrowserFreshProcess/iterations:1/manual_time best_ms)" "" 100 ms
budget "Batch-log list, 10,000 logs in the file (ms)" \
  "$(counter BM_BatchLogListFreshProcess/iterations:1/manual_time best_ms)" "" 100 ms
budget "Recipe reader, 100,000 characters, its window (ms)" \
  "$(counter BM_ReaderWindowFreshProcess/iterations:1/manual_time best_ms)" "" 100 ms
budget "Recipe reader, long post, 100,000 ch., window (ms)" \
  "$(counter BM_ReaderLongPostWindowFreshProcess/iterations:1/manual_time best_ms)" "" 100 ms
budget "Recipe reader, brew log, 100,000 ch., window (ms)" \
  "$(counter BM_ReaderNumbersLogWindowFreshProcess/iterations:1/manual_time best_ms)" "" 100 ms
budget "Recipe reader, thread, 100,000 ch., window (ms)" \
  "$(counter BM_ReaderThreadWindowFreshProcess/iterations:1/manual_time best_ms)" "" 100 ms
budget "Import of 32,767 inventory rows (ms)" \
  "$(counter BM_InventoryImportFreshProcess/iterations:1/manual_time best_ms)" "" 1000 ms
echo
printf '%-52s %10s %10s %8s\n' "Peak memory" "MB" "Bare MB" "Ratio"
memory() {
  awk -v l="$1" -v v="$2" -v r="$3" 'BEGIN {
    if (v == "") { printf "%-52s %10s\n", l, "skipped"; exit }
    printf "%-52s %10.1f %10.1f %7.2fx\n", l, v, r, (r > 0 ? v / r : 0) }'
}
for p in offscreen xcb; do
  name="BM_StartUp/${p}_first_painted/iterations:1/manual_time"
  memory "At start, first start, $p" "$(counter "$name" peak_mb)" "$(counter "$name" bare_peak_mb)"
done
memory "With the 10,000-recipe list open, offscreen" "$(counter $fresh peak_mb)" \
  "$(counter BM_StartUp/offscreen_first_painted/iterations:1/manual_time bare_peak_mb)"
