# Sourced: start_xvfb FIRST LAST [WxHxDEPTH] starts a private X server on the first free
# display from :FIRST to :LAST and sets $display and $xvfb_pid; stop_xvfb ends it. The caller
# exports DISPLAY and sets its own trap.
#
# Tests start servers side by side, so "free" is decided by the server itself: a display is
# ours once its lock file names our server's pid (two scripts that both saw :N free race for
# the lock, and the loser's server exits and moves on to the next number).
start_xvfb() {
  display=""
  xvfb_pid=""
  local n i owner
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${3:-1024x768x24}" -noreset -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for i in $(seq 100); do
      if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
      owner=$(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock" || true)
      if [ "$owner" = "$xvfb_pid" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
        display=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "no free X display from :$1 to :$2" >&2
  exit 1
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
