# Sourced by the stress tests and scripts/bench. await_message_wait PID [SECONDS]
# returns once the host program PID blocks in the host layer's wait for its
# next message (ppoll): its window is made and its signals are caught, so
# SIGINT now closes it. Fails when that does not happen within SECONDS (20).
await_message_wait() {
  local pid=$1 tries=$(( ${2:-20} * 20 )) call
  while (( tries-- > 0 )); do
    kill -0 "$pid" 2>/dev/null || return 1
    read -r call _ <"/proc/$pid/syscall" 2>/dev/null || call=
    [ "$call" = 271 ] && return 0  # ppoll on x86-64
    sleep 0.05
  done
  return 1
}
