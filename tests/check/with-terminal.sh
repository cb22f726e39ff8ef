#!/usr/bin/env bash
# Runs a command on a terminal of its own, a pseudo-terminal that `script` makes: Wine gives
# a Windows program a console only when it runs on a terminal. What the program prints goes
# through that terminal, control sequences and all; the exit status is the command's.
#
# Usage: tests/check/with-terminal.sh COMMAND [ARGUMENTS...]
set -euo pipefail
command -v script >/dev/null || { echo "with-terminal: no script here (Debian: bsdutils)" >&2; exit 1; }
exec script --quiet --return --command "$(printf '%q ' "$@")" /dev/null </dev/null
