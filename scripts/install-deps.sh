#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Packages already present are skipped. As root it runs apt-get itself;
# otherwise it prints the one line to run and fails.
set -euo pipefail

packages=(
  build-essential cmake g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
  g++-mingw-w64-x86-64-posix wine64
  qt6-base-dev qt6-svg-dev libtbb-dev libboost-math-dev libcli11-dev
  libreadstat-dev libcsv-dev libeigen3-dev nlohmann-json3-dev
  xvfb xauth xdotool imagemagick
  fonts-ipafont-gothic fonts-vlgothic
  locales
  dpkg-dev ninja-build
  # GNU time: the peak memory of bench/matrix_memory.sh.
  time
  # The Windows build (scripts/build-windows.sh) and its tests under Wine.
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  wine64 wine nsis zip xz-utils
  # zlib for Windows, for ReadStat's compressed SPSS files (.zsav).
  libz-mingw-w64-dev
  # The Python package (python/) and its tests.
  python3-dev python3-pybind11 pybind11-dev python3-numpy python3-pandas python3-pytest
  python3-setuptools python3-venv
  # The matrix on a one-node Slurm cluster (scripts/test-slurm.sh).
  slurm-wlm munge
  # The R package (r/), its check and tests, and the guide's factor analysis.
  r-base-core r-base-dev r-cran-rcpp r-cran-testthat r-cran-polycor r-cran-posterior
  r-cran-psych r-cran-lavaan
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  sudo sh -c '$line'" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
