#!/usr/bin/env bash
# Runs a command in a private network namespace in which only loopback is up,
# so that nothing it does can reach another machine: a connection to any
# other address fails at once with "network unreachable". Prints one line
# saying whether it runs isolated. Where the machine allows no network
# namespace (neither root rights nor user namespaces), the command runs as it
# is.
#   scripts/isolated.sh COMMAND [ARG ...]
set -euo pipefail

ip=$(PATH="$PATH:/usr/sbin:/sbin" command -v ip || true)

# Inside: bring loopback up, then run the command.
inside='"$0" link set lo up && exec "$@"'
# Without root rights the namespace is made as root of a new user namespace;
# the command then becomes the calling user again, with the rights it has
# outside.
as_caller=()
if [ "$(id -u)" -ne 0 ]; then
  as_caller=(unshare --map-user="$(id -u)" --map-group="$(id -g)")
fi

reason=
namespace=()
if [ -z "$ip" ]; then
  reason="the 'ip' program (iproute2) is missing"
elif ! command -v unshare >/dev/null; then
  reason="the 'unshare' program (util-linux) is missing"
else
  for candidate in "unshare --net" "unshare --map-root-user --net"; do
    read -ra namespace <<<"$candidate"
    if failure=$("${namespace[@]}" sh -c "$inside" "$ip" ${as_caller[@]+"${as_caller[@]}"} true 2>&1); then
      reason=
      break
    fi
    reason="this machine allows no private network namespace (${failure##*$'\n'})"
  done
fi

if [ -n "$reason" ]; then
  echo "isolated.sh: NOT isolated, runs with the machine's network: $reason" >&2
  exec "$@"
fi
echo "isolated.sh: runs isolated in a private network namespace (loopback only)" >&2
exec "${namespace[@]}" sh -c "$inside" "$ip" ${as_caller[@]+"${as_caller[@]}"} "$@"
