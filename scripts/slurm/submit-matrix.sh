#!/bin/bash
# Submits a matrix split into SHARDS shards to Slurm: job arrays whose tasks
# each run one shard on their --cpus-per-task threads, and a merge job that
# starts once every task has ended well (--dependency=afterok) and writes
# PREFIX-pairs.csv, PREFIX-matrix.csv and PREFIX.json. Prints the job ids.
#
#   submit-matrix.sh [--resubmit] DATA PREFIX SHARDS [sbatch options...] [-- matrix options...]
#
# The sbatch options go to every job (--cpus-per-task, --time, --mem,
# --partition, --account ...); the matrix options to every shard (--items,
# --encoding ...). An array holds at most the cluster's MaxArraySize tasks
# (scontrol show config; $MAX_ARRAY_SIZE overrides it); more shards are
# submitted as several arrays. With --resubmit only the shards whose files
# are missing are submitted again, with a new merge: a failed task leaves its
# merge waiting for ever (or cancelled), and the shards that ended are kept.
# $MERGE_OPTIONS (such as "--mem=4G --time=1:00:00") go to the merge job
# only, after the others: merging a bank holds every pair in memory at once.
# The program is $POLYCHORIC_BAYES, or polychoric-bayes on the PATH.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
usage() {
  echo "usage: $(basename "$0") [--resubmit] DATA PREFIX SHARDS [sbatch options...] [-- matrix options...]" >&2
  exit 2
}
resubmit=0
if [ "${1:-}" = --resubmit ]; then
  resubmit=1
  shift
fi
[ $# -ge 3 ] || usage
data="$1" prefix="$2" shards="$3"
shift 3
sbatch_options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  sbatch_options+=("$1")
  shift
done
[ "${1:-}" = -- ] && shift
matrix_options=("$@")

if ! [[ "$shards" =~ ^[1-9][0-9]{0,6}$ ]] || [ "$shards" -gt 1000000 ]; then
  echo "SHARDS $shards: give the number of shards as a whole number from 1 to 1000000" >&2
  exit 2
fi
[ -f "$data" ] || { echo "$data: no such data file" >&2; exit 1; }
data="$(cd "$(dirname "$data")" && pwd)/$(basename "$data")"
[ -d "$(dirname "$prefix")" ] || { echo "$prefix: the folder $(dirname "$prefix") does not exist" >&2; exit 1; }
prefix="$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")"
program="${POLYCHORIC_BAYES:-$(command -v polychoric-bayes || true)}"
if [ -z "$program" ] || [ ! -x "$program" ]; then
  echo "polychoric-bayes is not on the PATH; set POLYCHORIC_BAYES to the program" >&2
  exit 1
fi
POLYCHORIC_BAYES="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
export POLYCHORIC_BAYES  # sbatch passes the environment on to the jobs

max_array="${MAX_ARRAY_SIZE:-$(scontrol show config 2>/dev/null | awk '$1 == "MaxArraySize" { print $3 }')}"
[[ "$max_array" =~ ^[1-9][0-9]*$ ]] || max_array=1001  # Slurm's default

# The shards to run: all, or those without their file.
todo=()
for ((k = 0; k < shards; k++)); do
  if [ "$resubmit" = 0 ] || [ ! -f "$prefix.shard-$k-of-$shards.json" ]; then
    todo+=("$k")
  fi
done

# "3,7,12-15" of ascending numbers.
ranges() {
  local out="" first="" last=""
  for n in "$@"; do
    if [ -n "$last" ] && [ "$n" -eq $((last + 1)) ]; then
      last="$n"
      continue
    fi
    [ -n "$first" ] && out+="${out:+,}$first$([ "$last" != "$first" ] && echo "-$last")"
    first="$n" last="$n"
  done
  [ -n "$first" ] && out+="${out:+,}$first$([ "$last" != "$first" ] && echo "-$last")"
  echo "$out"
}

submit() {  # prints the new job's id
  local id
  id="$(sbatch --parsable "$@")" || exit 1
  echo "${id%%;*}"
}

ids=()
block=0
while [ $((block * max_array)) -lt "$shards" ]; do
  offset=$((block * max_array))
  indices=()
  for k in "${todo[@]}"; do
    if [ "$k" -ge "$offset" ] && [ "$k" -lt $((offset + max_array)) ]; then
      indices+=($((k - offset)))
    fi
  done
  if [ ${#indices[@]} -gt 0 ]; then
    id="$(submit --array="$(ranges "${indices[@]}")" --output="$prefix.shard-log-%A_%a.out" \
      "${sbatch_options[@]}" "$here/matrix.sbatch" shard "$data" "$prefix" "$shards" "$offset" \
      "${matrix_options[@]}")"
    shown=()
    for i in "${indices[@]}"; do shown+=($((i + offset))); done
    echo "array job $id: shards $(ranges "${shown[@]}") of $shards"
    ids+=("$id")
  fi
  block=$((block + 1))
done

dependency=()
if [ ${#ids[@]} -gt 0 ]; then
  dependency=(--dependency="afterok:$(IFS=:; echo "${ids[*]}")" --kill-on-invalid-dep=yes)
fi
read -r -a merge_options <<<"${MERGE_OPTIONS:-}"
id="$(submit "${dependency[@]}" --output="$prefix.merge-log-%j.out" "${sbatch_options[@]}" \
  --cpus-per-task=1 --job-name=polychoric-merge "${merge_options[@]}" "$here/matrix.sbatch" merge "$prefix")"
echo "merge job $id: writes $prefix-pairs.csv, $prefix-matrix.csv and $prefix.json once every shard has ended well"
