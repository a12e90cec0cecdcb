#!/usr/bin/env bash
# Tries the Windows build under Wine, as a Windows user would meet it:
#  1. the core test executables,
#  2. the GUI's whole run on each example file through the real windows (Xvfb),
#  3. the installer, silently (/S), and a whole run of the installed program,
#     then its uninstaller,
#  4. each report compared from its second line with the Linux build's (the
#     first line names the input path, Z:\... under Wine),
#  5. the console twin: analyse on each example file, its report (from line 2)
#     and its draws byte-identical to the Linux build's (the engine brings its
#     own exp and log, so nothing may differ), and the matrix on the bfi subset,
#     pairwise and joint (with its draws);
#     in cmd.exe: Japanese file names, a bad line named with its file and line,
#     and the exit statuses as cmd.exe passes them on; the matrix on the SPSS
#     example and on Japanese SPSS files (UTF-8, code page 932), and an SVG
#     picture, against the Linux build's.
# Wine runs with code page 932 (LANG=ja_JP.UTF-8, compiled into a private
# LOCPATH, so the machine needs no Japanese locale) in a prefix of its own.
#
#   scripts/test-windows.sh [LINUX_BUILD]   (default: build; after build-windows.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
linux_build="${1:-build}"
build="$root/build-windows"
version="$(sed -n 's/^project(polychoric_bayes VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
dist="$build/polychoric-bayes-$version-win64"
setup="$build/dist/polychoric-bayes-$version-setup.exe"
out="$build/wine-run"
failed=0
# POLYCHORIC_WIN_GUI=0 leaves out the whole runs through the real windows (2,
# and the installed program's in 3) and starts the installed console twin instead.
gui="${POLYCHORIC_WIN_GUI:-1}"

log() { printf '[test-windows] %s\n' "$*"; }
fail() { printf '[test-windows] FAILED: %s\n' "$*"; failed=1; }
skip() { printf '[test-windows] skipped: %s\n' "$*"; }

# Built without the upstream sources in shared/vendor, the program offers no
# SVG or no SPSS and Stata files: the checks of those say so and are skipped.
without="$(scripts/build-windows.sh without)"
has_svg=1 has_readstat=1
if grep -q '^QtSvg:' <<<"$without"; then has_svg=0; fi
if grep -q '^ReadStat:' <<<"$without"; then has_readstat=0; fi

export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all
# No Mono or Gecko download prompts in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
export LOCPATH="$build/locale"
if [ ! -f "$LOCPATH/ja_JP.UTF-8/LC_CTYPE" ]; then
  mkdir -p "$LOCPATH"
  localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8"
fi
# (bash itself cannot see the private locale and would warn about it)
{ export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8; } 2>/dev/null
# The test executables find the program's DLLs and Qt's test library.
qt_prefix="$(scripts/build-windows.sh prefix)"
export WINEPATH="Z:${dist//\//\\};Z:${qt_prefix//\//\\}\\bin"
# Debian keeps wine64 and wineserver out of PATH.
export PATH="/usr/lib/wine:$PATH"
wine=wine64

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  log "making the Wine prefix"
  DISPLAY= "$wine" wineboot --init >/dev/null 2>&1
  wineserver -w
fi
rm -rf "$out"
mkdir -p "$out"

acp="$("$wine" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null |
  tr -d '\r' | awk '$1 == "ACP" { print $3 }')"
log "Windows code page: $acp"
[ "$acp" = 932 ] || fail "Wine's code page is '$acp', not 932: the Shift-JIS checks would mean nothing"

# ---- 1. test executables --------------------------------------------------------
for t in "$build"/test_*.exe; do
  name="$(basename "$t" .exe)"
  start=$SECONDS
  if QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="Z:${qt_prefix//\//\\}\\plugins" \
     "$wine" "$t" --gtest_brief=1 >"$out/$name.log" 2>&1; then
    log "$name passed ($((SECONDS - start)) s)"
  else
    tail -n 30 "$out/$name.log"
    fail "$name (log: $out/$name.log)"
  fi
done
wineserver -w

# ---- 2. whole runs through the windows ----------------------------------------------
# The driver starts this like the program itself; Wine keeps the exit status.
# Under Wine the first dialogs open slowly and the clipboard cannot be read
# back (see the driver); paths are given as the program sees them (Z:\...).
export DRIVE_GUI_PATIENCE=3 DRIVE_GUI_READBACK=0
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# The graph window's picture is saved as SVG (picture_of names it) after each
# run, or as PNG by a build without QtSvg.
picture_ending=svg
[ "$has_svg" = 1 ] || picture_ending=png
picture_of() { printf '%s.%s' "${1%.report.txt}" "$picture_ending"; }
run_gui() {  # EXE INPUT REPORT SHOTS
  local wrapper="$out/run-$(basename "$(dirname "$1")").sh"
  printf '#!/bin/sh\nexec %s "%s"\n' "$wine" "$1" >"$wrapper"
  chmod +x "$wrapper"
  python3 scripts/drive_gui.py "$wrapper" "$(winpath "$2")" "$(winpath "$3")" --lang ja_JP.UTF-8 --timeout 900 \
    --bmp "$(winpath "$(picture_of "$3")")" --shots "$4" >"$4.log" 2>&1
  local rc=$?
  wineserver -w
  return $rc
}

reports=()
one_pair_examples=(examples/taste_price_sjis.txt examples/satisfaction_utf8_bom.txt examples/large_6x6.txt)
[ "$gui" = 1 ] || log "whole runs through the windows left out (POLYCHORIC_WIN_GUI=0)"
# The one-pair example files (examples/README.md); the folder holds other files too.
for input in "${one_pair_examples[@]}"; do
  [ "$gui" = 1 ] || break
  name="$(basename "$input" .txt)"
  start=$SECONDS
  if run_gui "$dist/polychoric-bayes.exe" "$root/$input" "$out/$name.report.txt" "$out/shots-$name" \
     && [ -s "$out/$name.report.txt" ]; then
    log "GUI run on $name wrote its report ($((SECONDS - start)) s)"
    reports+=("$name")
  else
    cat "$out/shots-$name.log"
    fail "GUI run on $name"
  fi
done

# ---- 3. installer -------------------------------------------------------------------
installed="$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Local/Programs/polychoric-bayes"
if [ -f "$setup" ]; then
  start=$SECONDS
  DISPLAY= "$wine" "$setup" /S
  for _ in $(seq 1 60); do
    [ -f "$installed/uninstall.exe" ] && break
    sleep 1
  done
  # Until every Wine process of the prefix has ended, the registry is not on
  # disk and a program started now would join the installer's display-less desktop.
  wineserver -w
  if [ -f "$installed/polychoric-bayes.exe" ] && [ -f "$installed/polychoric-bayes-cli.exe" -o ! -f "$dist/polychoric-bayes-cli.exe" ]; then
    log "installed silently in $((SECONDS - start)) s: $installed"
    grep -q 'polychoric-bayes' "$WINEPREFIX/user.reg" || fail "no uninstall entry in the registry"
    find "$WINEPREFIX/drive_c/users" -name 'polychoric-bayes.lnk' | grep -q . || fail "no Start-menu entry"
    input=examples/satisfaction_utf8_bom.txt
    if [ "$gui" != 1 ]; then
      "$wine" "$installed/polychoric-bayes-cli.exe" analyse "$(winpath "$root/$input")" \
        --report "$(winpath "$out/installed.report.txt")" --quiet >"$out/installed.log" 2>&1 || true
      "$wine" "$dist/polychoric-bayes-cli.exe" analyse "$(winpath "$root/$input")" \
        --report "$(winpath "$out/portable.report.txt")" --quiet >>"$out/installed.log" 2>&1 || true
      if [ -s "$out/installed.report.txt" ] &&
         cmp -s <(tail -n +2 "$out/installed.report.txt") <(tail -n +2 "$out/portable.report.txt"); then
        log "the installed console twin starts and writes the same report as the portable one"
      else
        cat "$out/installed.log"
        fail "the installed console twin's run"
      fi
    elif run_gui "$installed/polychoric-bayes.exe" "$root/$input" "$out/installed.report.txt" "$out/shots-installed" \
       && cmp -s <(tail -n +2 "$out/installed.report.txt") <(tail -n +2 "$out/satisfaction_utf8_bom.report.txt"); then
      log "the installed program starts and writes the same report as the portable one"
    else
      cat "$out/shots-installed.log"
      fail "the installed program's run"
    fi
    touch "$installed/my-own-report.txt"
    DISPLAY= "$wine" "$installed/uninstall.exe" /S
    for _ in $(seq 1 60); do
      [ ! -f "$installed/polychoric-bayes.exe" ] && break
      sleep 1
    done
    wineserver -w
    if [ -f "$installed/polychoric-bayes.exe" ] || [ ! -f "$installed/my-own-report.txt" ]; then
      fail "the uninstaller left the program or removed a file of the user's"
    else
      log "uninstalled; a file of the user's in the folder stays"
    fi
    rm -rf "$installed"
  else
    fail "setup.exe /S installed nothing in $installed"
  fi
else
  fail "no installer at $setup"
fi

# ---- 4. the same reports as the Linux build ------------------------------------------
if [ -x "$linux_build/polychoric-bayes" ]; then
  for name in "${reports[@]}"; do
    if ! DRIVE_GUI_PATIENCE=1 DRIVE_GUI_READBACK=1 python3 scripts/drive_gui.py "$linux_build/polychoric-bayes" "$root/examples/$name.txt" \
         "$out/$name.linux.txt" --lang ja_JP.UTF-8 --timeout 900 >"$out/$name.linux.log" 2>&1; then
      fail "Linux GUI run on $name"
      continue
    fi
    if cmp -s <(tail -n +2 "$out/$name.report.txt") <(tail -n +2 "$out/$name.linux.txt"); then
      log "$name: the report is byte-identical to the Linux build's from its second line"
    else
      diff <(tail -n +2 "$out/$name.report.txt") <(tail -n +2 "$out/$name.linux.txt") | head -n 8 || true
      fail "$name: the GUI's report differs from the Linux build's from its second line (first differing lines above)"
    fi
    # Save in the graph window wrote an SVG drawing: the Linux command line's
    # picture of the same size has its structure.
    if [ "$has_svg" = 0 ]; then
      skip "$name: the graph window's SVG picture (the build has no QtSvg)"
      continue
    fi
    picture="$(picture_of "$out/$name.report.txt")"
    size="$(sed -n 's/^ *viewBox="0 0 \([0-9]*\) \([0-9]*\)".*/\1x\2/p' "$picture" 2>/dev/null | head -n 1)"
    if [ -n "$size" ] &&
       "$linux_build/polychoric-bayes" analyse "$root/examples/$name.txt" --report "$out/$name.svg-size.linux.txt" \
         --picture "$out/$name.linux.svg" --size "$size" --quiet &&
       python3 tests/cross/same_svg_structure.py "$out/$name.linux.svg" "$picture"; then
      log "$name: the graph window's Save wrote an SVG picture ($size) with the structure of Linux's at that size"
    else
      fail "$name: the graph window's SVG picture ('$size') differs from the Linux build's (above)"
    fi
  done
else
  log "no Linux build at $linux_build: reports not compared"
fi

# ---- 5. the console twin against the Linux build -------------------------------------
cli="$dist/polychoric-bayes-cli.exe"
if [ ! -f "$cli" ]; then
  fail "no console twin at $cli"
elif [ ! -x "$linux_build/polychoric-bayes" ]; then
  log "no Linux build at $linux_build: the console twin's outputs not compared"
else
  for input in "${one_pair_examples[@]}"; do
    name="$(basename "$input" .txt)"
    start=$SECONDS
    if ! "$wine" "$cli" analyse "$(winpath "$root/$input")" --report "$(winpath "$out/$name.cli.txt")" \
         --draws "$(winpath "$out/$name.cli.csv")" --quiet >"$out/$name.cli.log" 2>&1; then
      cat "$out/$name.cli.log"
      fail "polychoric-bayes-cli.exe analyse $name"
      continue
    fi
    secs=$((SECONDS - start))
    "$linux_build/polychoric-bayes" analyse "$root/$input" --report "$out/$name.cli.linux.txt" \
      --draws "$out/$name.cli.linux.csv" --quiet
    if cmp -s <(tail -n +2 "$out/$name.cli.txt") <(tail -n +2 "$out/$name.cli.linux.txt") &&
       cmp -s "$out/$name.cli.csv" "$out/$name.cli.linux.csv"; then
      log "$name: the console twin's report (from line 2) and draws are byte-identical to Linux's (${secs} s)"
    else
      diff <(tail -n +2 "$out/$name.cli.txt") <(tail -n +2 "$out/$name.cli.linux.txt") | head -n 8 || true
      cmp "$out/$name.cli.csv" "$out/$name.cli.linux.csv" || true
      fail "$name: the console twin's report or draws differ from the Linux build's"
    fi
  done
  # In a Windows console (cmd.exe): file names in Japanese, and one outside code
  # page 932 (é), reach the file functions whole; a bad line is named with the
  # file and its line number; cmd.exe passes the exit status on.
  jdir="$out/日本語"
  mkdir -p "$jdir"
  cp examples/taste_price_sjis.txt "$jdir/味と価格.txt"
  # Line 12 is the case "3 3 2": its second code becomes a full-width question mark.
  iconv -f CP932 -t UTF-8 examples/taste_price_sjis.txt | sed '12s/^3 3 2\r$/3 3 ？\r/' |
    iconv -f UTF-8 -t CP932 >"$jdir/壊れた.txt"
  cmp -s examples/taste_price_sjis.txt "$jdir/壊れた.txt" && fail "line 12 of taste_price_sjis.txt is no longer '3 3 2': the bad-line check means nothing"
  rc=0
  "$wine" cmd /c "$(winpath "$cli")" analyse "$(winpath "$jdir/味と価格.txt")" --report "$(winpath "$jdir/結果_é.txt")" --quiet \
    >"$out/japanese.log" 2>&1 || rc=$?
  first="$(head -n 1 "$jdir/結果_é.txt" 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r')"
  if [ "$rc" = 0 ] && [ "$first" = "Input Data File = $(winpath "$jdir/味と価格.txt")" ]; then
    log "console twin in cmd.exe: Japanese input and report names (é included) work, exit status 0"
  else
    cat "$out/japanese.log"
    fail "console twin with Japanese file names: exit status $rc, report's first line '$first'"
  fi
  rc=0
  "$wine" cmd /c "$(winpath "$cli")" analyse "$(winpath "$jdir/壊れた.txt")" --report "$(winpath "$jdir/壊れた結果.txt")" \
    >"$out/bad-line.log" 2>&1 || rc=$?
  if [ "$rc" = 1 ] && grep -qF "$(winpath "$jdir/壊れた.txt"), line 12: " "$out/bad-line.log" && [ ! -e "$jdir/壊れた結果.txt" ]; then
    log "console twin in cmd.exe: a bad line is named by file and line 12 (UTF-8), exit status 1, no report"
  else
    cat "$out/bad-line.log"
    fail "console twin on a bad line: exit status $rc (1 expected), message above"
  fi
  rc=0
  "$wine" cmd /c "$(winpath "$cli")" analyse --no-such-option >"$out/usage.log" 2>&1 || rc=$?
  [ "$rc" = 2 ] || fail "console twin's usage error: exit status $rc through cmd.exe (2 expected)"

  # The matrix in cmd.exe on a Japanese-named CSV (three items, so it is quick)
  # and a Japanese-named folder: the file functions must get the names whole.
  cut -d, -f1-3 examples/bfi_agreeableness_conscientiousness.csv >"$jdir/性格_回答.csv"
  mkdir -p "$jdir/フォルダ.csv"
  rc=0
  "$wine" cmd /c "$(winpath "$cli")" matrix "$(winpath "$jdir/性格_回答.csv")" --out "$(winpath "$jdir/行列")" --quiet \
    >"$out/japanese-matrix.log" 2>&1 || rc=$?
  "$linux_build/polychoric-bayes" matrix "$jdir/性格_回答.csv" --out "$out/japanese-matrix.linux" --quiet
  if [ "$rc" = 0 ] && [ -s "$jdir/行列-matrix.csv" ] && cmp -s "$jdir/行列-matrix.csv" "$out/japanese-matrix.linux-matrix.csv" &&
     grep -qF "日本語\\\\性格_回答.csv" "$jdir/行列.json"; then
    log "console twin in cmd.exe: matrix on a Japanese-named CSV, its matrix as on Linux and its name whole in the JSON"
  else
    cat "$out/japanese-matrix.log"
    fail "console twin's matrix on a Japanese-named CSV: exit status $rc"
  fi
  rc=0
  "$wine" cmd /c "$(winpath "$cli")" matrix "$(winpath "$jdir/フォルダ.csv")" --out "$(winpath "$jdir/フォルダ行列")" \
    >"$out/japanese-folder.log" 2>&1 || rc=$?
  if [ "$rc" = 1 ] && grep -qF "$(winpath "$jdir/フォルダ.csv"): is a folder, not a data file." "$out/japanese-folder.log"; then
    log "console twin in cmd.exe: a Japanese-named folder given to matrix is named as a folder (UTF-8), exit status 1"
  else
    cat "$out/japanese-folder.log"
    fail "console twin's matrix on a Japanese-named folder: exit status $rc (1 expected), message above"
  fi

  # The matrix: its files must be written; each pair's figures as on Linux.
  matrix_as_on_linux() {  # INPUT NAME WHAT
    local input="$1" name="$2" what="$3" start=$SECONDS secs
    if "$wine" "$cli" matrix "$(winpath "$root/$input")" --out "$(winpath "$out/$name")" --quiet >"$out/$name.log" 2>&1 &&
       [ -s "$out/$name-matrix.csv" ] && [ -s "$out/$name-pairs.csv" ] && [ -s "$out/$name.json" ]; then
      secs=$((SECONDS - start))
      "$linux_build/polychoric-bayes" matrix "$root/$input" --out "$out/$name.linux" --quiet
      if cmp -s "$out/$name-matrix.csv" "$out/$name.linux-matrix.csv" && cmp -s "$out/$name-pairs.csv" "$out/$name.linux-pairs.csv"; then
        log "matrix on $what: its matrix and pairs files are byte-identical to Linux's (${secs} s)"
      else
        fail "matrix on $what: its matrix or pairs file differs from the Linux build's"
      fi
    else
      cat "$out/$name.log"
      fail "polychoric-bayes-cli.exe matrix on $input"
    fi
  }
  matrix_as_on_linux examples/bfi_agreeableness_conscientiousness.csv bfi "the bfi subset"
  # The joint model: a few sweeps of its chains on five items of the bfi
  # subset, whose missing answers it augments; its files and every kept
  # matrix as the Linux build writes them (blocks of cases on streams of
  # their own, so the threads of either machine change nothing).
  joint_options=(--items A1,A2,A3,C1,C2 --model joint --warmup 20 --sweeps 30 --quiet)
  start=$SECONDS
  if "$wine" "$cli" matrix "$(winpath "$root/examples/bfi_agreeableness_conscientiousness.csv")" \
       --out "$(winpath "$out/joint")" --draws "$(winpath "$out/joint-draws.csv")" "${joint_options[@]}" >"$out/joint.log" 2>&1 &&
     [ -s "$out/joint-draws.csv" ]; then
    secs=$((SECONDS - start))
    "$linux_build/polychoric-bayes" matrix "$root/examples/bfi_agreeableness_conscientiousness.csv" \
      --out "$out/joint.linux" --draws "$out/joint.linux-draws.csv" "${joint_options[@]}"
    if cmp -s "$out/joint-matrix.csv" "$out/joint.linux-matrix.csv" && cmp -s "$out/joint-pairs.csv" "$out/joint.linux-pairs.csv" &&
       cmp -s "$out/joint-draws.csv" "$out/joint.linux-draws.csv"; then
      log "matrix --model joint on the bfi subset: its matrix, pairs and draws files are byte-identical to Linux's (${secs} s)"
    else
      fail "matrix --model joint on the bfi subset: its matrix, pairs or draws file differs from the Linux build's"
    fi
  else
    cat "$out/joint.log"
    fail "polychoric-bayes-cli.exe matrix --model joint on the bfi subset"
  fi
  if [ "$has_readstat" = 1 ]; then
    # The shipped SPSS example: value labels, system- and user-missing answers.
    matrix_as_on_linux examples/synthetic_survey_missing.sav survey "the SPSS example"

    # Japanese item names and value labels in an SPSS file of today (UTF-8) and
    # of an older Japanese SPSS (code page 932): decoded as the fixture script
    # wrote them, the same on both builds.
    sav="$out/japanese-sav"
    python3 tests/cross/make_japanese_sav.py "$sav"
    items_of() {
      python3 -c 'import json, sys
items = json.load(open(sys.argv[1], encoding="utf-8"))["items"]
print(json.dumps([{"name": i["name"], "categories": i["category_names"]} for i in items], ensure_ascii=False))' "$1"
    }
    expected_items="$(python3 -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1], encoding="utf-8")), ensure_ascii=False))' "$sav/expected.json")"
    for code in utf8 cp932; do
      rc=0
      "$wine" "$cli" matrix "$(winpath "$sav/japanese_$code.sav")" --out "$(winpath "$sav/$code")" --quiet >"$sav/$code.log" 2>&1 || rc=$?
      "$linux_build/polychoric-bayes" matrix "$sav/japanese_$code.sav" --out "$sav/$code.linux" --quiet
      if [ "$rc" = 0 ] && [ "$(items_of "$sav/$code.json")" = "$expected_items" ] &&
         [ "$(items_of "$sav/$code.linux.json")" = "$expected_items" ] &&
         cmp -s "$sav/$code-matrix.csv" "$sav/$code.linux-matrix.csv" && cmp -s "$sav/$code-pairs.csv" "$sav/$code.linux-pairs.csv"; then
        log "SPSS file in $code: Japanese item names and value labels decoded as written, its matrix files as on Linux"
      else
        cat "$sav/$code.log"
        printf '  expected: %s\n  Windows:  %s\n' "$expected_items" "$(items_of "$sav/$code.json" 2>&1)"
        fail "SPSS file in $code: exit status $rc, or its names, labels or matrix files differ (above)"
      fi
    done
  else
    skip "the SPSS example and the Japanese SPSS files (the build has no ReadStat)"
  fi

  # An SVG picture: the same elements, shapes and coordinates as Linux's (the
  # texts' positions may follow Wine's font metrics).
  input=examples/satisfaction_utf8_bom.txt
  if [ "$has_svg" = 0 ]; then
    skip "the console twin's SVG picture (the build has no QtSvg)"
  elif "$wine" "$cli" analyse "$(winpath "$root/$input")" --report "$(winpath "$out/svg.report.txt")" \
       --picture "$(winpath "$out/picture.svg")" --quiet >"$out/svg.log" 2>&1; then
    "$linux_build/polychoric-bayes" analyse "$root/$input" --report "$out/svg.report.linux.txt" \
      --picture "$out/picture.linux.svg" --quiet
    if python3 tests/cross/same_svg_structure.py "$out/picture.linux.svg" "$out/picture.svg"; then
      log "the console twin's SVG picture has the Linux build's structure"
    else
      fail "the console twin's SVG picture differs from the Linux build's (above)"
    fi
  else
    cat "$out/svg.log"
    fail "polychoric-bayes-cli.exe analyse --picture picture.svg"
  fi
fi
wineserver -w

[ "$failed" = 0 ] && log "all Windows checks passed" || { log "some Windows checks failed"; exit 1; }
