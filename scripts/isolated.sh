#!/usr/bin/env bash
# Runs a command in a private network namespace in which only loopback is up,
# so that nothing it does can reach another machine. Prints one line saying
# whether it runs isolated. Where the machine allows no network namespace
# (not root and no user namespaces), the command runs as it is.
#   scripts/isolated.sh COMMAND [ARG ...]
set -euo pipefail

ip=$(PATH="$PATH:/usr/sbin:/sbin" command -v ip || true)

# root makes the namespace itself; anyone else as root of a new user namespace
namespace=()
if [ "$(id -u)" -eq 0 ]; then
  namespace=(unshare --net)
else
  namespace=(unshare --map-root-user --net)
fi

# Inside: bring loopback up, then (without root) become the calling user
# again, so that the command runs with the rights it has outside.
inner='"$0" link set lo up && exec "$@"'
as_caller=()
if [ "$(id -u)" -ne 0 ]; then
  as_caller=(unshare --map-user="$(id -u)" --map-group="$(id -g)")
fi

reason=
if [ -z "$ip" ]; then
  reason="the 'ip' program (iproute2) is missing"
elif ! command -v unshare >/dev/null; then
  reason="the 'unshare' program (util-linux) is missing"
elif ! failure=$("${namespace[@]}" sh -c "$inner" "$ip" ${as_caller[@]+"${as_caller[@]}"} true 2>&1); then
  reason="this machine allows no private network namespace (${failure##*$'\n'})"
fi

if [ -n "$reason" ]; then
  echo "isolated.sh: NOT isolated, runs with the machine's network: $reason" >&2
  exec "$@"
fi
echo "isolated.sh: runs isolated in a private network namespace (loopback only)" >&2
exec "${namespace[@]}" sh -c "$inner" "$ip" ${as_caller[@]+"${as_caller[@]}"} "$@"
