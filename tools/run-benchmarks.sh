#!/usr/bin/env bash
# Runs the drawing benchmarks of znv and of the libraries a host would pick
# instead, and prints one table: contender, case, ns per ink glyph, ratio to
# the floor, ratio to znv's ZNV_ExtTextOut, ink pixels of one frame. Then the
# panel of 50 labels and the text-length sweep against FreeType's cache, and
# the other znv figures: context creation and start, text extent, pixel
# formats, and the peak memory of a long run.
#
# Builds what it needs in build/bench-x64 (Linux) and build/bench-windows-i686
# (the Windows DLL and its bench, run under wine); ZNV_BUILD_DIR puts them in
# another folder than build. ZNV_SKIP_SETUP=1 skips installing packages.
#
#   bash tools/run-benchmarks.sh            # everything: the median of 3 rounds,
#                                           # at least 0.3 s a benchmark a round
#   ZNV_BENCH_MIN_TIME=0.05 ZNV_BENCH_REPETITIONS=1 bash tools/run-benchmarks.sh
#                                           # quicker, noisier
#   ZNV_BENCH_NO_WINE=1 bash tools/run-benchmarks.sh      # skip the wine row
#   ZNV_JOBS=4 bash tools/run-benchmarks.sh               # build with 4 jobs
#   ZNV_BENCH_MANY_FONTS=1 bash tools/run-benchmarks.sh   # context start over 2,000
#                                           # and 10,000 generated fonts too
#
# A part that does not build or run is reported and left out of the table;
# the script still prints what the other parts measured.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
min_time=${ZNV_BENCH_MIN_TIME:-0.3}
repetitions=${ZNV_BENCH_REPETITIONS:-3}
builds=${ZNV_BUILD_DIR:-build}
case $builds in /*) ;; *) builds="$root/$builds" ;; esac
linux=$builds/bench-x64
windows=$builds/bench-windows-i686
results=$linux/results
jobs=${ZNV_JOBS:-$(nproc)}

bash tools/setup-deps.sh bench || echo "note: setup-deps failed; trying with what is installed" >&2

mkdir -p "$results"
rm -f "$results"/*.json "$results"/*.tsv "$results"/*.log

# Linux: the contenders, and znv over its own platform library. Tests are
# not needed here, so a test in progress elsewhere cannot stop the run.
cmake --preset linux-x64 -B "$linux" -DZNV_BUILD_TESTS=OFF -DZNV_BUILD_BENCH=ON >"$results/configure.log" 2>&1 ||
  { cat "$results/configure.log" >&2; echo "configure of $linux failed" >&2; exit 1; }

programs=(freetype cairo sdl_ttf stb znv dashboard)
built=()
for p in "${programs[@]}"; do
  target=contender_${p}_bench
  if cmake --build "$linux" --target "$target" -j "$jobs" >"$results/build-$p.log" 2>&1; then
    built+=("$p")
  else
    echo "build of $target failed (see $results/build-$p.log); its rows are missing" >&2
  fi
done

# Rounds over all programs, so that a machine busy for a while slows every
# contender alike; the table takes each row's median over the rounds.
for round in $(seq 1 "$repetitions"); do
  for p in "${built[@]}"; do
    exe=$linux/bench/contenders/contender_${p}_bench
    filter=.
    [ "$p" = znv ] && filter='-znv/memory_long_run'
    echo "round $round: $p" >&2
    "$exe" --benchmark_min_time="$min_time" --benchmark_filter="$filter" \
      --benchmark_out="$results/$p-$round.json" --benchmark_out_format=json \
      >"$results/run-$p-$round.log" 2>&1 ||
      echo "contender_${p}_bench failed (see $results/run-$p-$round.log)" >&2
  done
done

if [[ " ${built[*]} " == *" znv "* ]]; then
  exe=$linux/bench/contenders/contender_znv_bench
  # The peak resident size is a process-wide figure: measure it alone.
  "$exe" --benchmark_filter='znv/memory_long_run' \
    --benchmark_out="$results/znv-memory.json" --benchmark_out_format=json \
    >"$results/run-znv-memory.log" 2>&1 ||
    echo "znv memory run failed (see $results/run-znv-memory.log)" >&2
  # Context creation over the machine's own fonts besides the fixed set.
  ZNV_BENCH_FONTCONFIG=/etc/fonts/fonts.conf "$exe" --benchmark_min_time="$min_time" \
    --benchmark_filter='znv/initialize_release' \
    --benchmark_out="$results/znv-installed.json" --benchmark_out_format=json \
    >"$results/run-znv-installed.log" 2>&1 ||
    echo "znv run over the installed fonts failed (see $results/run-znv-installed.log)" >&2
fi

# Context start: the first ZNV_Initialize of a process (fresh children), a
# later one and 1,000 live contexts, over the standard set and the
# machine's fonts; ZNV_BENCH_MANY_FONTS=1 adds 2,000 and 10,000 generated
# fonts (python3-fonttools; made once in the build folder).
if cmake --build "$linux" --target context_start_bench -j "$jobs" >"$results/build-start.log" 2>&1; then
  start=$linux/bench/context_start_bench
  sets=("standard:" "installed:/etc/fonts/fonts.conf")
  if [ -n "${ZNV_BENCH_MANY_FONTS:-}" ]; then
    for n in 2000 10000; do
      if [ -f "$linux/manyfonts-$n/fonts.conf" ] ||
        /usr/bin/python3 bench/make_many_fonts.py "$linux/manyfonts-$n" "$n" "$linux/fontsets/standard/fonts" \
          >>"$results/build-start.log" 2>&1; then
        sets+=("generated$n:$linux/manyfonts-$n/fonts.conf")
      fi
    done
  fi
  for entry in "${sets[@]}"; do
    ZNV_BENCH_SET=${entry%%:*} ZNV_BENCH_FONTCONFIG=${entry#*:} "$start" --benchmark_min_time="$min_time" \
      --benchmark_out="$results/start-${entry%%:*}.json" --benchmark_out_format=json \
      >"$results/run-start-${entry%%:*}.log" 2>&1 ||
      echo "context start over ${entry%%:*} failed (see $results/run-start-${entry%%:*}.log)" >&2
  done
else
  echo "build of context_start_bench failed (see $results/build-start.log); its rows are missing" >&2
fi

# Windows: znv.dll over the real gdi32, under wine, with the same font files.
if [ -z "${ZNV_BENCH_NO_WINE:-}" ]; then
  (
    set -e
    cmake --preset windows-i686 -B "$windows" -DZNV_BUILD_TESTS=OFF >"$results/configure-wine.log" 2>&1
    cmake --build "$windows" --target znv -j "$jobs" >"$results/build-wine.log" 2>&1
    dll=$(find "$windows" -name znv.dll | head -n 1)
    i686-w64-mingw32-g++-posix -std=c++17 -O2 -Wall -Wextra \
      -I"$root/include" -I"$root/bench/contenders" -I"$root/bench" \
      "$root/bench/contenders/wine/znv_wine_bench.cpp" "$dll" \
      -static-libgcc -static-libstdc++ -static -lgdi32 \
      -o "$windows/znv_wine_bench.exe" >>"$results/build-wine.log" 2>&1
    cp "$dll" "$windows/"
    export WINEPREFIX=$windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export FONTCONFIG_FILE=$linux/fontsets/standard/fonts.conf
    unset DISPLAY
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      sh "$root/tests/scripts/make-wine-prefix.sh" >/dev/null 2>&1
    fi
    echo "running znv_wine_bench.exe under wine" >&2
    wine "$windows/znv_wine_bench.exe" "$min_time" >"$results/wine.tsv" 2>"$results/run-wine.log"
  ) || echo "the Windows build or its wine run failed (see $results/*wine*.log); its rows are missing" >&2
fi

python3 - "$results" <<'EOF'
import glob, json, os, sys

results = sys.argv[1]
rows = {}    # (contender, case) -> (ns per glyph, ink)
extra = []   # (name, figure)

def microseconds(b):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    return b["real_time"] * scale

def load(name):
    path = os.path.join(results, name)
    if not os.path.exists(path):
        return []
    with open(path) as f:
        try:
            return json.load(f).get("benchmarks", [])
        except ValueError:
            return []

samples = {}  # benchmark name -> list of entries, one a round
for path in sorted(glob.glob(os.path.join(results, "*-[0-9]*.json"))):
    for b in load(os.path.basename(path)):
        samples.setdefault(b["name"], []).append(b)

def median_entry(entries):
    """The round whose figure is the median (an entry of its own, so that its
    counters belong together)."""
    key = "glyph_time" if "glyph_time" in entries[0] else "real_time"
    ordered = sorted(entries, key=lambda b: b.get(key, 0.0))
    return ordered[(len(ordered) - 1) // 2]

entries = [(name, median_entry(e), "the standard set") for name, e in samples.items()]
short = []  # (name, ns): the panel and the text-length sweep
for path in sorted(glob.glob(os.path.join(results, "start-*.json"))):
    for b in load(os.path.basename(path)):
        entries.append((b["name"], b, "start"))
for extra_file, fonts in (("znv-memory.json", "the standard set"),
                          ("znv-installed.json", "the machine's fonts")):
    for b in load(extra_file):
        entries.append((b["name"], b, fonts))

for name, b, fonts in entries:
    if b.get("error_occurred"):
        extra.append((b["name"], "error: " + b.get("error_message", "")))
        continue
    contender, _, case = b["name"].partition("/")
    if contender in ("dashboard", "sweep"):
        short.append((b["name"], microseconds(b) * 1e3))
    elif contender == "start":
        figure = "%.3f ms" % (microseconds(b) / 1e3) if case.startswith("first") else "%.3f us" % microseconds(b)
        if "heap_added_mib" in b:
            figure = "%.2f MiB of heap beyond one context" % b["heap_added_mib"]
        extra.append(("context " + case.replace("/iterations:10/manual_time", "").replace("/iterations:1", ""), figure))
    elif "glyph_time" in b and not contender.startswith("znv-format"):
        rows[(contender, case)] = (b["glyph_time"] * 1e9, int(b["ink_px"]))
    elif contender == "znv-format":
        extra.append((case.replace("16px_unrotated_format", "ZNV_ExtTextOut 16px unrotated, format "),
                      "%.1f ns per glyph, %d ink px" % (b["glyph_time"] * 1e9, b["ink_px"])))
    elif case == "initialize_release":
        extra.append(("ZNV_Initialize + ZNV_Release, " + fonts,
                      "%.1f us (ZNV_EnumFonts reports %d fonts)"
                      % (microseconds(b), b.get("fonts_reported", 0))))
    elif case.startswith("text_extent"):
        extra.append(("ZNV_GetTextExtent, paragraph, " + case.split("_")[-1],
                      "%.2f us (%d x %d)" % (microseconds(b), b["width"], b["height"])))
    elif case.startswith("memory_long_run"):
        extra.append(("long run: %d glyphs, 12 sizes, every frame a new angle" % b["glyphs_drawn"],
                      "maxrss %d KiB before, %d KiB halfway, %d KiB at the end; glyph cache "
                      "%d KiB of its %d KiB bound, %d glyphs evicted"
                      % (b["rss_before_kib"], b["rss_halfway_kib"], b["rss_peak_kib"],
                         b["cache_kib"], b["cache_bound_kib"], b["cache_evicted"])))

wine = os.path.join(results, "wine.tsv")
if os.path.exists(wine):
    for line in open(wine):
        parts = line.split()
        if len(parts) == 4:
            rows[(parts[0], parts[1])] = (float(parts[2]), int(parts[3]))

cases = ["16px_unrotated", "16px_rotated30", "16px_turning",
         "48px_unrotated", "48px_rotated30", "48px_turning"]
order = ["znv-ExtTextOut", "znv-DrwText", "znv-wine-ExtTextOut", "znv-wine-DrwText",
         "floor", "freetype-cache", "sdl2_ttf", "cairo", "stb_truetype", "freetype"]

print("| contender | case | ns per glyph | x floor | x znv | ink px |")
print("|---|---|---:|---:|---:|---:|")
for case in cases:
    floor = rows.get(("floor", case))
    znv = rows.get(("znv-ExtTextOut", case))
    for contender in order:
        r = rows.get((contender, case))
        if not r:
            continue
        ns, ink = r
        xf = "%.2f" % (ns / floor[0]) if floor else "-"
        xz = "%.2f" % (ns / znv[0]) if znv else "-"
        print("| %s | %s | %s | %s | %s | %d |" % (contender, case.replace("_", " "),
              format(round(ns, 1), ",.1f"), xf, xz, ink))
missing = [c for c in order if not any((c, k) in rows for k in cases)]
if missing:
    print("\nno figures for: " + ", ".join(missing))
if short:
    # Ratios to FreeType's cache + blit within the panel and at each length.
    times = dict(short)
    print("\n| many short calls | ns | x FreeType cache |")
    print("|---|---:|---:|")
    for name, ns in short:
        group, _, rest = name.partition("/")
        who, _, length = rest.partition("/")
        ref = times.get(group + "/freetype-cache" + ("/" + length if length else ""))
        ratio = "%.2f" % (ns / ref) if ref and ref > 1 else "-"
        print("| %s | %s | %s |" % (name, format(round(ns, 1), ",.1f"), ratio))
if extra:
    print("\n| znv | figure |")
    print("|---|---|")
    for name, figure in extra:
        print("| %s | %s |" % (name, figure))
EOF
