# A throwaway PostgreSQL cluster on loopback for the tests: lanxi_pg_start DIR sets PGHOST,
# PGPORT, PGUSER and LANXI_TEST_PGPORT; lanxi_pg_stop ends it and removes its files, also
# after a start that failed half-way.
lanxi_pg_bin() { ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1; }

lanxi_pg_as() {  # runs a command as the cluster's owner (initdb refuses root)
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

lanxi_free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$(( 20000 + RANDOM % 30000 ))
    (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null || { echo $p; return 0; }
  done
  return 1
}

LANXI_PG_DIR=${LANXI_PG_DIR:-}
LANXI_PG_BIN=${LANXI_PG_BIN:-}

lanxi_pg_start() {
  local want=$1 port try
  LANXI_PG_BIN=$(lanxi_pg_bin)
  [ -n "$LANXI_PG_BIN" ] || { echo "PostgreSQL server not installed" >&2; return 1; }
  LANXI_PG_DIR=$want
  mkdir -p "$want" 2>/dev/null || true
  # the cluster's owner must be able to reach the folder; otherwise use a private temp folder
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$want" 2>/dev/null || true
    runuser -u postgres -- test -w "$want" 2>/dev/null || { LANXI_PG_DIR=$(mktemp -d); chown postgres "$LANXI_PG_DIR"; }
  fi
  rm -rf "$LANXI_PG_DIR"/data
  if ! lanxi_pg_as "$LANXI_PG_BIN/initdb" -D "$LANXI_PG_DIR/data" -U postgres --auth=trust \
      --encoding=UTF8 --no-locale >"$LANXI_PG_DIR/initdb.log" 2>&1; then
    echo "initdb failed:" >&2; cat "$LANXI_PG_DIR/initdb.log" >&2
    lanxi_pg_stop; return 1
  fi
  # A port found free may be taken before the server binds it: try a few.
  for try in 1 2 3 4 5; do
    port=$(lanxi_free_port) || break
    if lanxi_pg_as "$LANXI_PG_BIN/pg_ctl" -D "$LANXI_PG_DIR/data" -l "$LANXI_PG_DIR/server.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $LANXI_PG_DIR -c fsync=off -c max_connections=300 -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null 2>&1; then
      export PGHOST=127.0.0.1 PGPORT=$port PGUSER=postgres LANXI_TEST_PGPORT=$port
      return 0
    fi
    echo "PostgreSQL did not start on port $port (try $try):" >&2
    tail -n 3 "$LANXI_PG_DIR/server.log" >&2 2>/dev/null || true
    lanxi_pg_as "$LANXI_PG_BIN/pg_ctl" -D "$LANXI_PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  done
  lanxi_pg_stop; return 1
}

lanxi_pg_stop() {
  [ -n "${LANXI_PG_DIR:-}" ] || return 0
  if [ -n "${LANXI_PG_BIN:-}" ] && [ -d "$LANXI_PG_DIR/data" ]; then
    lanxi_pg_as "$LANXI_PG_BIN/pg_ctl" -D "$LANXI_PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$LANXI_PG_DIR/data"
  LANXI_PG_DIR=
}
