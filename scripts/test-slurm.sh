#!/usr/bin/env bash
# The matrix on a real Slurm cluster of one node: a configuration in a
# temporary folder (SLURM_CONF points at it; /etc/slurm is not touched), a
# munged unless one answers, slurmctld and slurmd started here and stopped by
# their process ids when the test ends, also when it fails. The shipped bfi
# subset is submitted in 4 shards through scripts/slurm/submit-matrix.sh with
# MaxArraySize 3 (two arrays); shard 2 fails once, as on a node that breaks
# down, so the merge must not run; --resubmit runs shard 2 again with a new
# merge, whose files must be those of a run on one machine.
#
#   scripts/test-slurm.sh PROGRAM
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
data="$root/examples/bfi_agreeableness_conscientiousness.csv"
log() { printf 'test-slurm: %s\n' "$*"; }
fail() { log "FAILED: $*"; exit 1; }

for tool in slurmctld slurmd sbatch scontrol squeue munged munge unmunge; do
  if ! command -v "$tool" >/dev/null; then
    log "skipped: $tool is not installed (Debian's slurm-wlm and munge; scripts/install-deps.sh installs them as root)"
    exit 0
  fi
done

tmp="$(mktemp -d /tmp/polychoric-slurm.XXXXXX)"
started=()  # process ids of the daemons started here, stopped in reverse
stop_all() {
  local status=$?
  if [ -n "${SLURM_CONF:-}" ] && [ ${#started[@]} -gt 0 ]; then
    scancel --quiet --full "--user=$(id -un)" 2>/dev/null || true
  fi
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null || true
  done
  for pid in "${started[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ]; then
    for f in "$tmp"/*.log "$tmp"/run*.out; do
      [ -f "$f" ] && { echo "---- $f"; tail -n 20 "$f"; }
    done
  fi
  rm -rf "$tmp"
  exit "$status"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# ---- munge: the one that answers, or one started here -----------------------
if munge -n 2>/dev/null | unmunge >/dev/null 2>&1; then
  log "munged answers already"
else
  if [ ! -s /etc/munge/munge.key ]; then
    mkdir -p /etc/munge
    mungekey --create --keyfile=/etc/munge/munge.key
    chown munge:munge /etc/munge/munge.key
    chmod 0400 /etc/munge/munge.key
  fi
  mkdir -p /run/munge /var/log/munge /var/lib/munge
  chown munge:munge /run/munge /var/log/munge /var/lib/munge
  # setpriv replaces itself with munged, so that $! is munged's own id.
  setpriv --reuid=munge --regid=munge --init-groups munged --foreground >"$tmp/munged.log" 2>&1 &
  started+=($!)
  for _ in $(seq 50); do
    munge -n 2>/dev/null | unmunge >/dev/null 2>&1 && break
    sleep 0.1
  done
  munge -n | unmunge >/dev/null || fail "munged did not start"
  log "munged started (pid ${started[-1]})"
fi

# ---- a one-node cluster -------------------------------------------------------
read -r ctld_port slurmd_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
cpus="$(nproc)"
host="$(hostname -s)"
mkdir -p "$tmp/state" "$tmp/spool"
export SLURM_CONF="$tmp/slurm.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=polychoric-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
ReturnToService=2
MinJobAge=3600
MaxArraySize=3
NodeName=pbnode NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=pbnode Default=YES MaxTime=INFINITE State=UP
CONF
slurmctld -D -c -f "$SLURM_CONF" >"$tmp/slurmctld.out" 2>&1 &
started+=($!)
slurmd -D -N pbnode -f "$SLURM_CONF" >"$tmp/slurmd.out" 2>&1 &
started+=($!)
for _ in $(seq 120); do
  [ "$(sinfo -h -n pbnode -o %t 2>/dev/null)" = idle ] && break
  sleep 0.5
done
[ "$(sinfo -h -n pbnode -o %t 2>/dev/null)" = idle ] || fail "the node did not become idle"
log "slurmctld (pid ${started[-2]}, port $ctld_port) and slurmd (pid ${started[-1]}) up, $cpus CPUs"

state() { scontrol show job "$1" -o 2>/dev/null | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p' | head -n1; }
# Waits until job $1 (every task of an array) has ended; at most $2 seconds.
wait_ended() {
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt "$deadline" ]; do
    if ! scontrol show job "$1" -o 2>/dev/null | grep -qE 'JobState=(PENDING|RUNNING|CONFIGURING|COMPLETING)'; then
      return 0
    fi
    sleep 1
  done
  fail "job $1 still not ended after $2 s"
}
# A pending merge whose dependency can never be met ends as cancelled, or
# waits for ever; either way it must not run.
merge_held() {
  local deadline=$((SECONDS + 60)) s reason
  while [ $SECONDS -lt "$deadline" ]; do
    s="$(state "$1")"
    reason="$(scontrol show job "$1" -o | sed -n 's/.*Reason=\([A-Za-z_]*\).*/\1/p')"
    [ "$s" = CANCELLED ] || { [ "$s" = PENDING ] && [ "$reason" = DependencyNeverSatisfied ]; } && return 0
    [ "$s" = PENDING ] || fail "the merge job $1 is $s after a failed shard"
    sleep 1
  done
  fail "the merge job $1 waits for a dependency after a failed shard"
}

# ---- the reference: one machine ---------------------------------------------------
start=$SECONDS
"$program" matrix "$data" --out "$tmp/one" --quiet
log "one machine: $((SECONDS - start)) s"

# ---- 4 shards, shard 2 failing once ---------------------------------------------------
cat >"$tmp/flaky" <<FLAKY
#!/bin/bash
# The program, except that shard 2 fails the first time, as on a node that breaks down.
for a in "\$@"; do
  if [ "\$a" = 2/4 ] && [ ! -e "$tmp/failed-once" ]; then
    touch "$tmp/failed-once"
    echo "node failure" >&2
    exit 1
  fi
done
exec "$program" "\$@"
FLAKY
chmod +x "$tmp/flaky"
per_task=$((cpus >= 2 ? 2 : 1))
start=$SECONDS
POLYCHORIC_BAYES="$tmp/flaky" scripts/slurm/submit-matrix.sh "$data" "$tmp/run" 4 --cpus-per-task="$per_task" \
  >"$tmp/submitted.out"
cat "$tmp/submitted.out"
mapfile -t arrays < <(sed -n 's/^array job \([0-9]*\):.*/\1/p' "$tmp/submitted.out")
merge="$(sed -n 's/^merge job \([0-9]*\):.*/\1/p' "$tmp/submitted.out")"
[ ${#arrays[@]} -eq 2 ] || fail "4 shards under MaxArraySize 3 were not split into two arrays"
grep -q "^array job ${arrays[0]}: shards 0-2 of 4$" "$tmp/submitted.out" || fail "the first array is not shards 0-2"
grep -q "^array job ${arrays[1]}: shards 3 of 4$" "$tmp/submitted.out" || fail "the second array is not shard 3"
for a in "${arrays[@]}"; do wait_ended "$a" 600; done
merge_held "$merge"
for k in 0 1 3; do
  [ -f "$tmp/run.shard-$k-of-4.json" ] || fail "shard $k of 4 was not written"
done
[ ! -e "$tmp/run.shard-2-of-4.json" ] || fail "the failed shard left a file"
[ ! -e "$tmp/run-pairs.csv" ] && [ ! -e "$tmp/run.json" ] || fail "a merge ran after a failed shard"
grep -q "shard 0 of 4 on .*, $per_task threads" "$tmp"/run.shard-log-"${arrays[0]}"_0.out ||
  fail "the task did not run on its --cpus-per-task threads"
log "shard 2 failed, shards 0, 1 and 3 written, the merge held: $((SECONDS - start)) s"

# ---- the failed shard again, and a new merge ----------------------------------------------
start=$SECONDS
POLYCHORIC_BAYES="$program" MERGE_OPTIONS="--time=10 --job-name=merge-again" scripts/slurm/submit-matrix.sh --resubmit "$data" "$tmp/run" 4 --cpus-per-task="$per_task" >"$tmp/resubmitted.out"
cat "$tmp/resubmitted.out"
[ "$(grep -c '^array job' "$tmp/resubmitted.out")" -eq 1 ] &&
  grep -q '^array job [0-9]*: shards 2 of 4$' "$tmp/resubmitted.out" || fail "the resubmission is not shard 2 alone"
merge="$(sed -n 's/^merge job \([0-9]*\):.*/\1/p' "$tmp/resubmitted.out")"
scontrol show job "$merge" -o | grep -q 'JobName=merge-again ' || fail "the merge job did not take \$MERGE_OPTIONS"
wait_ended "$merge" 600
[ "$(state "$merge")" = COMPLETED ] || fail "the merge job $merge ended $(state "$merge")"
log "shard 2 again and the merge: $((SECONDS - start)) s"

cmp "$tmp/one-pairs.csv" "$tmp/run-pairs.csv" || fail "the merged pairs differ from one machine's"
cmp "$tmp/one-matrix.csv" "$tmp/run-matrix.csv" || fail "the merged matrix differs from one machine's"
python3 - "$tmp/one.json" "$tmp/run.json" <<'PY' || fail "the merged JSON differs from one machine's"
import json, sys
one, run = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:])
assert run["settings"].pop("shards") == 4
for doc in (one, run):
    doc.pop("seconds"), doc.pop("data_file"), doc["settings"].pop("jobs")
sys.exit(0 if one == run else 1)
PY
log "the merged files are those of one machine"
