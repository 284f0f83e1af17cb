#!/usr/bin/env bash
# tools/run as a new user meets it: without a display it stops with a plain
# word, a first-use set-up that fails keeps no database behind, and the
# password given for the set-up reaches neither the build nor the board.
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

# The whole script on a first use, with the build and the board stood in
# for: the password sets up the planner and goes no further.
fake="$scratch/fake"
mkdir -p "$fake/tools/lib" "$fake/build/release/platform/erpserver" "$fake/build/release/app" "$fake/work"
cp "$root/tools/run" "$fake/tools/run"
cp "$root/tools/lib/demoerp.sh" "$fake/tools/lib/demoerp.sh"
cat >"$fake/tools/lib/setup.sh" <<SETUP
DORVANE_ROOT="$fake"
dorvane_install_packages() { :; }
dorvane_build() { env >"$fake/build.env"; }
SETUP
cat >"$fake/build/release/platform/erpserver/dorvane-erp" <<ADMIN
#!/usr/bin/env bash
env >>"$fake/admin.env"
exec "$admin" "\$@"
ADMIN
cat >"$fake/build/release/app/dorvane" <<BOARD
#!/usr/bin/env bash
env >"$fake/board.env"
BOARD
chmod +x "$fake/build/release/platform/erpserver/dorvane-erp" "$fake/build/release/app/dorvane"
database="$fake/data/erp.sqlite"
(cd "$fake/work" && DISPLAY=:99 DORVANE_ERP_PASSWORD=demo DORVANE_ERP_DATABASE=$database "$fake/tools/run") \
  >"$scratch/out" 2>&1 || fail "tools/run failed: $(cat "$scratch/out")"
[[ -f $fake/board.env ]] || fail "tools/run did not start the board: $(cat "$scratch/out")"
for step in build admin board; do
  if grep -q '^DORVANE_ERP_PASSWORD=' "$fake/$step.env" 2>/dev/null; then
    fail "the password reached the $step"
  fi
done
out=$(printf 'x\n' | "$admin" --database "$database" user add planner --company 100 2>&1)
[[ $out == *"already exists"* ]] || fail "the first use made no planner: $out"

if ((failures > 0)); then
  exit 1
fi
echo "PASS: tools/run"
