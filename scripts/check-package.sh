#!/usr/bin/env bash
# Builds the Debian package from BUILD_DIR, installs it with apt-get, starts the
# installed program under Xvfb until its main window shows, then removes it.
# Needs root (apt-get); without it the check is skipped with a note.
set -euo pipefail
build_dir="${1:-build}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Package check skipped: installing a .deb needs root."
  exit 0
fi
if dpkg-query -W -f='${Status}' polychoric-bayes 2>/dev/null | grep -q 'install ok installed'; then
  echo "polychoric-bayes is already installed on this machine; the package check would replace it." >&2
  exit 1
fi

(cd "$build_dir" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build_dir"/polychoric-bayes_*.deb | head -n 1)"
echo "Installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$(realpath "$deb")" >/dev/null

status=0
log="$(mktemp)"
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash -c '
  /usr/bin/polychoric-bayes & pid=$!
  if timeout 30 xdotool search --sync --onlyvisible --name "^MyForm$" >/dev/null; then
    echo "The installed program shows its main window."
    kill "$pid"; wait "$pid" 2>/dev/null || true
  else
    echo "The installed program did not show its main window." >&2
    kill "$pid" 2>/dev/null || true
    exit 1
  fi' >"$log" 2>&1 || status=$?
cat "$log"
# The command line of the installed program, with no display at all, and its manual page.
work="$(mktemp -d)"
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/polychoric-bayes analyse \
    /usr/share/doc/polychoric-bayes/examples/taste_price_sjis.txt --report "$work/report.txt" \
    --picture "$work/density.png" --quiet && [ -s "$work/report.txt" ] && [ -s "$work/density.png" ]; then
  echo "The installed command line analyses an example without a display."
else
  echo "The installed command line failed on an example." >&2
  status=1
fi
rm -rf "$work"
if [ -f /usr/share/man/man1/polychoric-bayes.1.gz ]; then
  echo "The manual page is installed."
else
  echo "The manual page is missing from the package." >&2
  status=1
fi
DEBIAN_FRONTEND=noninteractive apt-get remove -y polychoric-bayes >/dev/null
exit "$status"
