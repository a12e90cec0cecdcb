#!/bin/bash
# One task of a matrix split over a Slurm job array, or the merge that
# follows them; scripts/slurm/submit-matrix.sh submits both.
#
#   sbatch --array=0-(M-1) matrix.sbatch shard DATA PREFIX SHARDS OFFSET [matrix options...]
#   sbatch --dependency=afterok:JOB matrix.sbatch merge PREFIX
#
# Task I of the array runs shard OFFSET+I of SHARDS (an array is kept below
# the cluster's MaxArraySize by starting several, each with its offset) on
# the task's --cpus-per-task threads. The program is $POLYCHORIC_BAYES, or
# polychoric-bayes on the PATH.
#SBATCH --job-name=polychoric-matrix
set -u
program="${POLYCHORIC_BAYES:-polychoric-bayes}"
mode="${1:-}"
case "$mode" in
shard)
  [ $# -ge 5 ] || { echo "usage: matrix.sbatch shard DATA PREFIX SHARDS OFFSET [matrix options...]" >&2; exit 2; }
  data="$2" prefix="$3" shards="$4" offset="$5"
  shift 5
  shard=$((offset + ${SLURM_ARRAY_TASK_ID:?this task is not part of a job array}))
  threads="${SLURM_CPUS_PER_TASK:-1}"
  echo "shard $shard of $shards on $(hostname), $threads threads"
  "$program" matrix "$data" --out "$prefix" --shard "$shard/$shards" --jobs "$threads" "$@"
  status=$?
  case "$status" in
  0) exit 0 ;;
  3 | 4)
    # The shard file is whole: the rows of the pairs without an estimate say
    # why, and running it again would give the same. The merge tells it.
    echo "exit status $status: some pairs of shard $shard have no estimate; their rows say why"
    exit 0
    ;;
  *) exit "$status" ;;
  esac
  ;;
merge)
  [ $# -eq 2 ] || { echo "usage: matrix.sbatch merge PREFIX" >&2; exit 2; }
  exec "$program" merge "$2"
  ;;
*)
  echo "usage: matrix.sbatch shard DATA PREFIX SHARDS OFFSET [matrix options...] | merge PREFIX" >&2
  exit 2
  ;;
esac
