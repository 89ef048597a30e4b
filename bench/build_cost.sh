#!/usr/bin/env bash
# Processor seconds of each compile of one target, cold (ccache bypassed), so the cost of the
# build is watched as the code grows. Usage: bench/build_cost.sh [target-folder] [build-folder]
#   bench/build_cost.sh src/records        # every compile of the records library
#   bench/build_cost.sh tests/pos build    # the test folder of the sale screens
# Reads the build folder's compile_commands.json (scripts/lib.sh configures it); the batches of a
# batched build (kvt_batch/) are what is compiled there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-src/records}
build=${2:-$top/build}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: build first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 - "$build/compile_commands.json" "$top/$folder" "$(cd "$build" && pwd)/$folder" "$out" <<'PY'
import json, re, sys
cc, folder, batches, out = sys.argv[1:]
n = 0
for e in json.load(open(cc)):
    f = e['file']
    if '_autogen' in f: continue
    if not (f.startswith(folder + '/') or f.startswith(batches + '/kvt_batch/')):
        continue
    cmd = re.sub(r'^.*?/usr/bin/ccache ', '', e['command'])
    cmd = re.sub(r' -o \S+', ' -o /dev/null', cmd)
    cmd = re.sub(r' -MD -MT \S+ -MF \S+', ' ', cmd)
    open(f'{out}/{n:04d}.sh', 'w').write(f'cd {e["directory"]} && {cmd}\n# {f}\n')
    n += 1
PY
total=0
TIMEFORMAT='%U %S'
for s in "$out"/*.sh; do
  [ -e "$s" ] || { echo "no compile of $folder in $build" >&2; exit 1; }
  name=$(tail -n 1 "$s" | sed "s|^# $top/||; s|^# $build/||")
  t=$( { time bash "$s" >/dev/null 2>&1; } 2>&1 )
  secs=$(awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.1f", a[1] + a[2] }')
  total=$(awk -v a="$total" -v b="$secs" 'BEGIN { printf "%.1f", a + b }')
  printf '%6s s  %s\n' "$secs" "$name"
done
printf '%6s s  total of %s\n' "$total" "$folder"
