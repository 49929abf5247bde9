# A throwaway PostgreSQL cluster on loopback for the tests: lanxi_pg_start DIR sets PGHOST,
# PGPORT and PGUSER; lanxi_pg_stop ends it and removes its files.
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

lanxi_pg_start() {
  local want=$1 bin
  bin=$(lanxi_pg_bin)
  [ -n "$bin" ] || { echo "PostgreSQL server not installed" >&2; return 1; }
  LANXI_PG_DIR=$want
  mkdir -p "$want" 2>/dev/null || true
  # the cluster's owner must be able to reach the folder; otherwise use a private temp folder
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$want" 2>/dev/null || true
    runuser -u postgres -- test -w "$want" 2>/dev/null || { LANXI_PG_DIR=$(mktemp -d); chown postgres "$LANXI_PG_DIR"; }
  fi
  rm -rf "$LANXI_PG_DIR"/data
  lanxi_pg_as "$bin/initdb" -D "$LANXI_PG_DIR/data" -U postgres --auth=trust --encoding=UTF8 --no-locale >/dev/null
  PGPORT=$(lanxi_free_port)
  lanxi_pg_as "$bin/pg_ctl" -D "$LANXI_PG_DIR/data" -l "$LANXI_PG_DIR/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $PGPORT -k $LANXI_PG_DIR -c fsync=off -c max_connections=300 -c synchronous_commit=off -c full_page_writes=off" start >/dev/null
  export PGHOST=127.0.0.1 PGPORT PGUSER=postgres
  LANXI_PG_BIN=$bin
}

lanxi_pg_stop() {
  [ -n "${LANXI_PG_DIR:-}" ] || return 0
  lanxi_pg_as "$LANXI_PG_BIN/pg_ctl" -D "$LANXI_PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$LANXI_PG_DIR/data"
  LANXI_PG_DIR=
}
