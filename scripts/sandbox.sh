# Sourced by scripts/run (and by its test): the sandbox server started on
# loopback, and the app opened against it once it listens.

# run_with_sandbox SANDBOX APP [app arguments...]
#
# Starts the sandbox program SANDBOX on port QUORVEL_SANDBOX_PORT (8443 by
# default), waits until it listens, then runs APP against it; the sandbox
# stops when the shell exits. The sandbox writes its CA
# file once it listens. A sandbox that ends first (its port held by another
# program, say) has said why on its console; one that has not listened after
# SANDBOX_WAIT_TENTHS tenths of a second (300) is given up. Either way APP is
# never run against a server whose certificate it was not given: the
# function says so and returns 1.
run_with_sandbox() {
  local sandbox="$1" app="$2"
  shift 2
  local run_dir port tries
  run_dir="$(mktemp -d)"
  port="${QUORVEL_SANDBOX_PORT:-8443}"
  tries="${SANDBOX_WAIT_TENTHS:-300}"
  "$sandbox" --port "$port" --ca-out "$run_dir/ca.pem" --key "${QUORVEL_APP_KEY:-}" --secret "${QUORVEL_APP_SECRET:-}" &
  SANDBOX_PID=$!
  trap 'kill "$SANDBOX_PID" 2>/dev/null || true' EXIT

  local try
  for ((try = 0; try < tries; ++try)); do
    [ -s "$run_dir/ca.pem" ] && break
    kill -0 "$SANDBOX_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$run_dir/ca.pem" ]; then
    local status=0
    if kill -0 "$SANDBOX_PID" 2>/dev/null; then
      echo "scripts/run: the sandbox did not start listening on port $port within $((tries / 10)).$((tries % 10)) s; the app is not opened." >&2
    else
      wait "$SANDBOX_PID" || status=$?
      echo "scripts/run: the sandbox ended (status $status) before it listened on port $port; the app is not opened." >&2
    fi
    return 1
  fi

  export QUORVEL_API_SERVER="https://127.0.0.1:$port/"
  export QUORVEL_TEST_SERVER="https://127.0.0.1:$port/"
  export QUORVEL_CA_FILE="$run_dir/ca.pem"
  export QUORVEL_HOME="${QUORVEL_HOME:-$HOME/.local/share/quorvel-sandbox}"
  export QTWEBENGINE_DISABLE_SANDBOX=1
  local status=0
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    xvfb-run -a "$app" "$@" || status=$?
  else
    "$app" "$@" || status=$?
  fi
  return "$status"
}
