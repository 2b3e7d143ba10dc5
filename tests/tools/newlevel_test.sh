#!/usr/bin/env bash
# tools/newlevel on a copy of the source tree: each name it must refuse leaves the copy as it
# was, a failure after it began writing takes back all it wrote, and a run that succeeds
# writes the level and says only what it explains. The builds and the generators are stand-ins
# (a `cmake` first on PATH), so no case compiles more than the check of the code it would
# write; the spot's row comes from the real build's next_spot_row.
#
#   newlevel_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir="$1"
real_build="$2"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/newlevel-test.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# --- the copy, a pristine one beside it, and the stand-in build -----------------------------------
pristine="$tmp/pristine"
mkdir -p "$pristine/tests/scenarios" "$pristine/assets/images/tiles"
for d in app engine runtime levels map transit story tools; do cp -a "$source_dir/$d" "$pristine/"; done
cp -a "$source_dir/tests/levels" "$source_dir/tests/support" "$pristine/tests/"
cp -a "$source_dir/assets/documents" "$pristine/assets/"
cp -a "$source_dir/assets/images/tiles/mapui" "$pristine/assets/images/tiles/"
work="$tmp/work"
build="$tmp/build"
mkdir -p "$build" "$tmp/bin"
touch "$build/CMakeCache.txt"

cat >"$tmp/bin/cmake" <<'SH'
#!/usr/bin/env bash
# Stands in for `cmake --build DIR --target T... -jN`: records the call, fails the target
# named by FAIL_BUILD, and puts a program in place of each target.
echo "$*" >>"$CALLS"
dir="$2"
shift 2
for a in "$@"; do
  case "$a" in
    --target | -j*) ;;
    *)
      [[ "$a" == "${FAIL_BUILD:-}" ]] && { echo "gmake: *** [$a] Error 2"; exit 2; }
      # A Ctrl+C reaches newlevel as it reaches the build it waits for.
      [[ "$a" == "${INTERRUPT_BUILD:-}" ]] && { kill -INT "$PPID"; sleep 0.2; exit 130; }
      case "$a" in
        next_spot_row) mkdir -p "$dir/tools/spotrow" && ln -sf "$REAL_BUILD/tools/spotrow/next_spot_row" "$dir/tools/spotrow/" ;;
        assetgen) mkdir -p "$dir/tools/assetgen" && cp "$STANDINS/assetgen" "$dir/tools/assetgen/" ;;
        leveldoc_tool) mkdir -p "$dir/tools/leveldoc" && cp "$STANDINS/leveldoc" "$dir/tools/leveldoc/" ;;
      esac
      ;;
  esac
done
echo "-- GLOB mismatch!"
SH
mkdir -p "$tmp/standins"
cat >"$tmp/standins/assetgen" <<'SH'
#!/usr/bin/env bash
# The real tool's measure of a title; else draws the last spot's captions under the names the
# real one gives spot 1's and rewrites the tileset, as assetgen --only mapui does; or fails halfway.
[[ "${1:-}" == --title-fits ]] && exec "$REAL_BUILD/tools/assetgen/assetgen" "$@"
spot="$(sed -n 's/^ *{\.spot = \([0-9]*\),.*/\1/p' map/later_spots.h | tail -1)"
for f in assets/images/tiles/mapui/caption_1_*; do
  echo drawn >"assets/images/tiles/mapui/caption_${spot}_${f##*/caption_1_}"
done
echo '{}' >>assets/documents/tilesets/mapui.tsj
[[ "${FAIL_RUN:-}" != assetgen ]] || { echo "assetgen: mapui: the stand-in's own words"; exit 1; }
SH
cat >"$tmp/standins/leveldoc" <<'SH'
#!/usr/bin/env bash
# Writes the level's document and the map's, as leveldoc does; or fails after the first.
echo '{}' >"assets/documents/$3.tmj"
echo "wrote assets/documents/$3.tmj"
[[ "${FAIL_RUN:-}" != leveldoc ]] || { echo "leveldoc: owmap: the stand-in's own words" >&2; exit 1; }
echo '{}' >>assets/documents/owmap.tmj
echo "wrote assets/documents/owmap.tmj"
SH
chmod +x "$tmp/bin/cmake" "$tmp/standins/"*
# The sources are the copy's; the commands still run in the real build's folders.
sed -e "s|$real_build|@BUILD@|g" -e "s|$source_dir/|$work/|g" -e "s|@BUILD@|$real_build|g" \
  "$real_build/compile_commands.json" >"$build/compile_commands.json"
export CALLS="$tmp/calls" REAL_BUILD="$real_build" STANDINS="$tmp/standins" BUILD="$build"

# Runs newlevel in a fresh copy, or in the copy as it stands; its status, output and the calls
# to cmake are kept.
run() {
  rm -rf "$work"
  cp -a "$pristine" "$work"
  run_again "$@"
}
run_again() {
  rm -f "$CALLS"
  touch "$CALLS"
  set +e
  (cd "$work" && PATH="$tmp/bin:$PATH" tools/newlevel "$@") >"$tmp/out" 2>&1
  status=$?
  set -e
}
unchanged() { diff -r -q "$pristine" "$work" >"$tmp/diff" 2>&1; }
said() { grep -qF -- "$1" "$tmp/out"; }

# --- names refused before anything is written ----------------------------------------------------
refusals=(
  "class|\"class\" is a C++ keyword"
  "while|\"while\" is a C++ keyword"
  "Caps|is no level name"
  "my_level|is no level name"
  "abcdefghijklmnopqrstuvwxyzabcdefg|longer than 32"
  "guide|the tests' guide level"
  "dt2|levels/dt2 is there already"
  "owmap|tools/leveldoc/levels/owmap.cpp is there already"
  "firstCourse|does not compile, so nothing was written"
  "assert|does not compile, so nothing was written"
)
for r in "${refusals[@]}"; do
  name="${r%%|*}" words="${r#*|}"
  run "$name"
  ((status != 0)) || fail "$name: taken"
  said "$words" || fail "$name: said $(cat "$tmp/out"), not \"$words\""
  unchanged || fail "$name: left the tree changed: $(cat "$tmp/diff")"
done
# A title wider than the caption it is drawn into, named with its width by the caption's font.
run cliffhop "Second In A Row, With A Rather Long Title For The Panel"
((status == 2)) || fail "a long title: ended with $status, not 2: $(cat "$tmp/out")"
said "the title \"Second In A Row, With A Rather Long Title For The Panel\" is " ||
  fail "a long title: said $(cat "$tmp/out")"
said "wider than its 200-unit caption" || fail "a long title: said $(cat "$tmp/out"), not the caption's width"
unchanged || fail "a long title: left the tree changed: $(cat "$tmp/diff")"
for bad in "--jobs 0 lvl" "--jobs many lvl" "--frobnicate lvl" "" "a b c"; do
  # shellcheck disable=SC2086
  run $bad
  ((status == 2)) || fail "\"$bad\": ended with $status, not 2 (a usage error)"
  unchanged || fail "\"$bad\": left the tree changed"
done

# The row's tool refuses what the game has by any other name: a scene, a transit, a document.
for taken in "spc1|the game has a scene \"spc1\"" "owmap|scene \"spc1\" reads a document \"owmap\"" \
  "dt2load|the transit table has a scene \"dt2load\""; do
  if "$real_build/tools/spotrow/next_spot_row" "${taken%%|*}" T >/dev/null 2>"$tmp/out"; then
    fail "next_spot_row took ${taken%%|*}"
  fi
  said "${taken#*|}" || fail "next_spot_row ${taken%%|*}: said $(cat "$tmp/out")"
done

# --- a failure after the writing began takes it all back -----------------------------------------
for failing in "FAIL_BUILD=leveldoc_tool|the build of assetgen leveldoc_tool failed" \
  "FAIL_RUN=assetgen|drawing its caption" "FAIL_RUN=leveldoc|writing its document" \
  "INTERRUPT_BUILD=leveldoc_tool|interrupted while building assetgen and leveldoc"; do
  setting="${failing%%|*}" words="${failing#*|}"
  export "${setting?}"
  JOBS=3 run cliffhop
  unset FAIL_BUILD FAIL_RUN INTERRUPT_BUILD
  grep -q -- "-j3" "$CALLS" || fail "$setting: JOBS=3 did not reach the build: $(cat "$CALLS")"
  ((status != 0)) || fail "$setting: taken"
  said "$words" || fail "$setting: said $(cat "$tmp/out"), not \"$words\""
  said "failed" && [[ "$setting" == INTERRUPT* ]] && fail "$setting: an interruption said to have failed: $(cat "$tmp/out")"
  said "all it wrote is taken back" || fail "$setting: did not say it took back what it wrote"
  [[ "$setting" != FAIL_RUN* ]] || said "the stand-in's own words" || fail "$setting: hid the tool's own words: $(cat "$tmp/out")"
  unchanged || fail "$setting: left the tree changed: $(cat "$tmp/diff")"
done
# Interrupted before it writes: nothing to take back, and it says so.
INTERRUPT_BUILD=next_spot_row run cliffhop
((status == 130)) || fail "interrupted at its first build: ended with $status, not 130"
said "interrupted before it wrote anything" || fail "interrupted at its first build: said $(cat "$tmp/out")"
said "failed" && fail "interrupted at its first build: said to have failed: $(cat "$tmp/out")"
unchanged || fail "interrupted at its first build: left the tree changed: $(cat "$tmp/diff")"

# --- a run that succeeds ---------------------------------------------------------------------------
# --jobs wins over JOBS.
JOBS=3 run --jobs 2 cliffhop "Cliff Hop"
((status == 0)) || fail "cliffhop: ended with $status: $(cat "$tmp/out")"
for f in levels/cliffhop/cliffhop_level.cpp levels/cliffhop/cliffhop_level.h tools/leveldoc/levels/cliffhop.cpp \
  tests/levels/cliffhop_route.cpp tests/levels/cliffhop_route.h assets/documents/cliffhop.tmj; do
  [[ -f "$work/$f" ]] || fail "cliffhop: no $f"
done
grep -q '"Cliff Hop"' "$work/map/later_spots.h" || fail "cliffhop: no spot row titled \"Cliff Hop\""
grep -q 'fromMap("cliffhopload", "cliffhop", both)' "$work/transit/transit_table.cpp" || fail "cliffhop: no load row"
grep -v -- "-j2" "$CALLS" && fail "cliffhop: a build at other cores than --jobs 2 gives (above)"
# Every line it prints is its own, saying what it does; CMake's and the tools' go to its log.
grep -v -e '^newlevel: ' -e '^Next: ' -e '^To start over' -e '^  git checkout -- ' -e '^  rm -rf ' "$tmp/out" &&
  fail "cliffhop: printed lines it does not explain (above)"
# Starting over as it says gives the tree back, the runs step 3 records with it (the copy has
# no history: its files stand in for what git checkout gives back).
(
  cd "$work"
  touch tests/scenarios/cliffhop-clear.json tests/scenarios/cliffhop-fail.json
  eval "$(sed -n 's/^  rm -rf /rm -rf /p' "$tmp/out")"
  for f in $(sed -n 's/^  git checkout -- //p' "$tmp/out"); do cp -a "$pristine/$f" "$f"; done
)
unchanged || fail "starting over as it says left: $(cat "$tmp/diff")"

# Two levels one after the other, each taken out again as docs/first-level.md's "Start over"
# says (its two commands, the level's name and spot put in): git finds the tree as committed.
page_start_over() {
  awk '/^## Start over/ {on = 1; next} on && /^## / {exit} on && /^    / {print}' "$source_dir"/docs/first-level.md |
    sed -e 's/^    //' | sed -e ':a' -e '/\\$/N; s/\\\n *//; ta' |
    sed -e "s/mylevel/$1/g" -e "s/caption_N_/caption_$2_/g"
}
[[ "$(page_start_over x 1 | grep -c '^git checkout -- \|^rm -rf ')" == 2 ]] ||
  fail "docs/first-level.md's \"Start over\" gives no git checkout and rm -rf: $(page_start_over x 1)"
rm -rf "$work"
cp -a "$pristine" "$work"
git -C "$work" init -q
git -C "$work" add -A
git -C "$work" -c user.name=t -c user.email=t@t commit -qm pristine
for name in cliffhop secondhop; do
  run_again "$name"
  ((status == 0)) || fail "$name: ended with $status: $(cat "$tmp/out")"
  spot="$(sed -n "s/^newlevel: \"$name\" at spot \([0-9]*\),.*/\1/p" "$tmp/out")"
  touch "$work/tests/scenarios/$name-clear.json" "$work/tests/scenarios/$name-fail.json"
  (cd "$work" && eval "$(page_start_over "$name" "$spot")")
  left="$(git -C "$work" status --porcelain)"
  [[ -z "$left" ]] || fail "$name: the page's start-over leaves: $left"
done

((failures == 0)) || exit 1
echo "newlevel: every case held"
