#!/usr/bin/env bash
# tools/run as a new user meets it: without a display it stops with a plain
# word, and a first-use set-up that fails keeps no database behind.
#   tst_run.sh ADMIN-TOOL
set -uo pipefail
admin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# No graphical session: exit 1 and a plain sentence, before anything is built.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/tools/run" 2>&1)
code=$?
[[ $code -eq 1 ]] || fail "without a display tools/run ended with $code"
[[ $out == *"needs a graphical session (X11 or Wayland)"* ]] || fail "without a display tools/run said: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/tools/run" 2>&1)
[[ $? -eq 1 && $out == *"graphical session"* ]] || fail "xcb without DISPLAY: $out"

source "$root/tools/lib/demoerp.sh"

# The first-use set-up in a shell of its own, as tools/run runs it.
first_use() {
  local database=$1 input=$2
  (dorvane_create_demo_erp "$admin" "$database") <<<"$input" >"$scratch/out" 2>&1
}

# No password given (the prompt read nothing), or an empty one: nothing is kept.
for input in "" $'\n'; do
  database="$scratch/data/erp.sqlite"
  unset DORVANE_ERP_PASSWORD
  if first_use "$database" "$input"; then fail "a set-up without a password succeeded"; fi
  for f in "$database" "$database-wal" "$database-shm"; do
    [[ ! -e $f ]] || fail "a failed set-up left $f"
  done
  grep -q "run tools/run again to start over" "$scratch/out" || fail "a failed set-up said: $(cat "$scratch/out")"
done

# Ctrl-C at the password prompt: the database goes as well.
cat >"$scratch/interrupted-admin" <<ADMIN
#!/usr/bin/env bash
if [[ \$3 == user ]]; then kill -INT \$PPID; exit 130; fi
exec "$admin" "\$@"
ADMIN
chmod +x "$scratch/interrupted-admin"
database="$scratch/interrupted.sqlite"
(unset DORVANE_ERP_PASSWORD; dorvane_create_demo_erp "$scratch/interrupted-admin" "$database") >/dev/null 2>&1
[[ ! -e $database ]] || fail "an interrupted set-up left the database"

# A good set-up keeps the database, with its planner.
database="$scratch/good/erp.sqlite"
DORVANE_ERP_PASSWORD=demo first_use "$database" "" || fail "the set-up failed: $(cat "$scratch/out")"
[[ -f $database ]] || fail "a good set-up kept no database"
out=$(printf 'x\n' | "$admin" --database "$database" user add planner --company 100 2>&1)
[[ $out == *"already exists"* ]] || fail "the planner is missing: $out"

if ((failures > 0)); then
  exit 1
fi
echo "PASS: tools/run"
