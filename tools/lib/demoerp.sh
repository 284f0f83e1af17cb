# The demo ERP that tools/run sets up on first use: the database with its
# demo service department, and the planner who logs in to it.

dorvane_demo_host=localhost
dorvane_demo_runtime=erprun
dorvane_demo_environment=demo
dorvane_demo_user=planner
dorvane_demo_companies=(100 200)

# The database being set up, while it is not complete.
dorvane_partial_database=

dorvane_discard_partial_erp() {
  if [[ -n $dorvane_partial_database ]]; then
    rm -f -- "$dorvane_partial_database" "$dorvane_partial_database-wal" \
      "$dorvane_partial_database-shm" "$dorvane_partial_database-journal"
    echo "The demo ERP database was not set up, and nothing of it was kept; run tools/run again to start over." >&2
    dorvane_partial_database=
  fi
}

# dorvane_create_demo_erp ADMIN-TOOL DATABASE
# Creates the demo database and its planner, whose password is
# $DORVANE_ERP_PASSWORD or asked for. A set-up that fails or is interrupted
# (a mistyped repetition, no input, Ctrl-C) leaves no database behind, so
# that the next run asks again instead of keeping a database nobody can log
# in to.
dorvane_create_demo_erp() {
  local admin=$1 database=$2
  local company_args=() c
  for c in "${dorvane_demo_companies[@]}"; do company_args+=(--company "$c"); done

  echo "Creating the demo ERP database in $database"
  dorvane_partial_database=$database
  trap dorvane_discard_partial_erp EXIT
  trap 'exit 130' INT TERM
  "$admin" --database "$database" init --demo --host "$dorvane_demo_host" --runtime "$dorvane_demo_runtime" \
    --environment "$dorvane_demo_environment" || exit 1
  if [[ -n ${DORVANE_ERP_PASSWORD:-} ]]; then
    printf '%s\n' "$DORVANE_ERP_PASSWORD" |
      "$admin" --database "$database" user add "$dorvane_demo_user" "${company_args[@]}" || exit 1
  else
    echo "Choose a password for the demo planner '$dorvane_demo_user'."
    "$admin" --database "$database" user add "$dorvane_demo_user" "${company_args[@]}" || exit 1
  fi
  dorvane_partial_database=
  trap - EXIT INT TERM
}
