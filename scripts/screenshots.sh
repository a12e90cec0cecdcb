#!/usr/bin/env bash
# Regenerates the screenshots in docs/images/ from the real program under Xvfb.
#
#   scripts/screenshots.sh [path/to/polychoric-bayes]     (default: build/polychoric-bayes)
#
# Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh installs them).
# Two runs: the taste/price example through to the graph window, its
# diagnostics window and the closing message, then a file with faulty codes for the data-error message.
# The report, the picture and the faulty file go to a temporary folder.
# There is no window manager under Xvfb: the script gives the graph window the
# whole screen when it asks to be maximised, as a desktop would.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/polychoric-bayes}"
out="$root/docs/images"
timeout_s="${POLYCHORIC_SHOT_TIMEOUT:-120}"
width=1280
height=800

fail() {
  echo "screenshots.sh: $*" >&2
  if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "visible windows:" >&2
    for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
      echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\"" >&2
    done
    /usr/bin/import -window root "${TMPDIR:-/tmp}/screenshots-failure.png" 2>/dev/null \
      && echo "the screen at the failure: ${TMPDIR:-/tmp}/screenshots-failure.png" >&2
  fi
  exit 1
}

[ -x "$program" ] || fail "no program at $program; build it first (scripts/run.sh builds build/polychoric-bayes)"
for tool in Xvfb xdotool /usr/bin/import /usr/bin/convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing; scripts/install-deps.sh installs it"
done
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"

work="$(mktemp -d "${TMPDIR:-/tmp}/polychoric-shots.XXXXXX")"
# The file dialogs open in the program's working folder: show only the examples.
data="$work/data"
mkdir -p "$data"
cp "$root"/examples/*.txt "$data"/
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && { kill -CONT "$app_pid"; kill "$app_pid"; } 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number that nobody uses.
display=""
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display number between 91 and 140"
Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $display did not answer"

# Fixed surroundings: decimal point, a fresh file-dialog history.
export LANG=C.UTF-8
unset LC_ALL LC_NUMERIC LANGUAGE
export XDG_CONFIG_HOME="$work/xdg"
mkdir -p "$XDG_CONFIG_HOME" "$out"

# Prints the id of the first visible window whose title matches the regex;
# fails when none appears in time. The poll is short so that the graph
# window's maximise request is answered while the window waits for it.
wait_window() {
  local regex="$1" what="$2" limit="${3:-$timeout_s}" id=""
  local deadline=$(( $(date +%s) + limit ))
  while :; do
    id="$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null && fail "the program ended before $what appeared"
    [ "$(date +%s)" -ge "$deadline" ] && fail "$what did not appear within $limit s"
    sleep 0.01
  done
}

wait_gone() {
  local id="$1" what="$2" deadline=$(( $(date +%s) + timeout_s ))
  while xdotool getwindowname "$id" >/dev/null 2>&1 \
        && xdotool search --onlyvisible --name '.*' 2>/dev/null | grep -qx "$id"; do
    [ "$(date +%s)" -ge "$deadline" ] && fail "$what did not close within $timeout_s s"
    sleep 0.05
  done
}

# Keys go to the focused window only (XTEST); a short pause lets Qt settle.
focus() { xdotool windowfocus --sync "$1"; sleep 0.3; }
keys() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 25 "$1"; }

# A message box has an empty title, which the window system shows as the
# program's name; xdotool's --name search does not see that name.
message_box() {
  local what="$1" deadline=$(( $(date +%s) + timeout_s )) w
  while :; do
    for w in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
      if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = polychoric-bayes ]; then
        echo "$w"
        return 0
      fi
    done
    [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null && fail "the program ended before $what appeared"
    [ "$(date +%s)" -ge "$deadline" ] && fail "$what did not appear within $timeout_s s"
    sleep 0.05
  done
}

geometry() { xdotool getwindowgeometry --shell "$1"; }

# Screenshot of one window, cut from the whole screen so that windows drawn
# over it show as the user sees them.
shot_window() {
  local id="$1" file="$2" X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(geometry "$id")"
  /usr/bin/import -window root "$work/screen.png"
  /usr/bin/convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$file"
  echo "wrote docs/images/$file (${WIDTH}x${HEIGHT})"
}

shot_screen() {
  /usr/bin/import -window root "$out/$1"
  echo "wrote docs/images/$1"
}

start_program() {
  (cd "$data" && exec "$program") >"$work/program.log" 2>&1 &
  app_pid=$!
}

wait_program_end() {
  local deadline=$(( $(date +%s) + timeout_s ))
  while kill -0 "$app_pid" 2>/dev/null; do
    [ "$(date +%s)" -ge "$deadline" ] && fail "the program did not end within $timeout_s s after its last window"
    sleep 0.1
  done
  wait "$app_pid" || fail "the program ended with an error: $(cat "$work/program.log")"
  app_pid=""
}

# Go, then the input file in the open dialog and the report in the save dialog.
choose_files() {
  local main="$1" input="$2" report="$3" dialog
  focus "$main"
  keys space  # Go has the focus
  dialog="$(wait_window '^入力データファイル名' 'the open dialog')"
  focus "$dialog"
  type_text "$input"
  if [ "${4:-}" = shoot ]; then shot_window "$dialog" open-dialog.png; fi
  keys Return
  dialog="$(wait_window '^出力ファイル名$' 'the save dialog')"
  focus "$dialog"
  type_text "$report"
  keys Return
}

# ---- Run 1: the taste/price example ----------------------------------------
start_program
main="$(wait_window '^MyForm$' 'the main window (MyForm)')"
sleep 0.5
shot_window "$main" main-window.png

choose_files "$main" "$data/taste_price_sjis.txt" "$data/taste_price_report.txt" shoot
started=$(date +%s.%N)

# The progress windows come and go within a second or two: when one is on
# screen, hold the program still (SIGSTOP) for the grab, then let it go on.
# A grab taken before the window painted its text is blank: try the next one.
shot_progress() {
  local deadline=$(( $(date +%s) + timeout_s )) id geo spread
  while :; do
    xdotool search --onlyvisible --name '^Distri_r$' >/dev/null 2>&1 && return 1
    id="$(xdotool search --onlyvisible --name '^DispMessage$' 2>/dev/null | head -n 1 || true)"
    if [ -n "$id" ]; then
      kill -STOP "$app_pid"
      if geo="$(geometry "$id" 2>/dev/null)" && /usr/bin/import -window root "$work/progress.png" 2>/dev/null; then
        eval "$geo"
        /usr/bin/convert "$work/progress.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/progress-crop.png"
        spread="$(/usr/bin/convert "$work/progress-crop.png" -format '%[fx:standard_deviation > 0.01]' info:)"
        if [ "$spread" = 1 ]; then
          kill -CONT "$app_pid"
          cp "$work/progress-crop.png" "$out/progress-window.png"
          echo "wrote docs/images/progress-window.png (${WIDTH}x${HEIGHT})"
          return 0
        fi
      fi
      kill -CONT "$app_pid"
      sleep 0.05
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before the graph window appeared"
    [ "$(date +%s)" -ge "$deadline" ] && fail "neither a progress window nor the graph window appeared within $timeout_s s"
    sleep 0.01
  done
}
progress_shot=yes
shot_progress || progress_shot=no

graph="$(wait_window '^Distri_r$' 'the graph window (Distri_r)')"
# The graph window asks to be maximised; answer as a window manager would.
xdotool windowmove "$graph" 0 0 windowsize "$graph" "$width" "$height"
finished=$(date +%s.%N)
sleep 1.5
eval "$(geometry "$graph")"
[ "$WIDTH" -eq "$width" ] && [ "$HEIGHT" -eq "$height" ] \
  || fail "the graph window is ${WIDTH}x${HEIGHT}, not maximised to ${width}x${height}"
shot_screen graph-window.png
echo "estimation of the taste/price example (until the graph window): $(awk -v a="$started" -v b="$finished" 'BEGIN { printf "%.1f", b - a }') s"

# Another bandwidth: select the text box's text, type, Draw.
focus "$graph"
xdotool mousemove --sync 40 43 click 1  # the bandwidth box, top left
keys ctrl+a
type_text "0.02"
keys Tab space
sleep 2
shot_screen graph-window-kw0.02.png

# A bandwidth that is not a number shows a message and leaves the picture.
focus "$graph"
xdotool mousemove --sync 40 43 click 1
keys ctrl+a
type_text "abc"
keys Tab space
box="$(message_box 'the bandwidth message')"
sleep 0.3
shot_window "$box" bandwidth-message.png
focus "$box"
keys Return
wait_gone "$box" 'the bandwidth message'

# The diagnostics window, from the control after Close; Escape closes it.
focus "$graph"
xdotool mousemove --sync 40 43 click 1
keys Tab Tab Tab Tab space  # Draw, Save, Close, Diagnostics
diag="$(wait_window '^Diagnostics$' 'the diagnostics window')"
xdotool windowmove "$diag" 0 0 windowsize "$diag" 1240 720
sleep 1.5
shot_window "$diag" diagnostics-window.png
focus "$diag"
keys Escape
wait_gone "$diag" 'the diagnostics window'

# Close the graph window; the report is closed and the program says so.
focus "$graph"
xdotool mousemove --sync 40 43 click 1
keys Tab Tab Tab space  # Draw, Save, Close
box="$(message_box 'the report-saved message')"
sleep 0.3
shot_window "$box" report-saved.png
focus "$box"
keys Return
wait_program_end

grep -q '^GraphRho was called with kw = 0.02' <(tr -d '\r' <"$data/taste_price_report.txt") \
  || fail "the report lacks the redraw with kw = 0.02"

# ---- Run 2: codes outside their range ---------------------------------------
faulty="$data/faulty_codes.txt"
printf '%s\r\n' '/ Kx Ky' '3 3' '/ names' 'case first second' '/ data' \
  '1 1 1' '2 2 3' '3 0 2' '4 3 3' '5 2 4' '6 1 2' '/ end' >"$faulty"
start_program
main="$(wait_window '^MyForm$' 'the main window (MyForm)')"
sleep 0.5
choose_files "$main" "$faulty" "$data/faulty_report.txt"
box="$(message_box 'the data-error message')"
sleep 0.3
shot_window "$box" data-error-message.png
focus "$box"
keys Return
wait_program_end

[ "$progress_shot" = yes ] \
  || fail "every progress window closed before its screenshot; the other images are written, run the script again"
echo "done: $(ls "$out" | wc -l) images in docs/images"
