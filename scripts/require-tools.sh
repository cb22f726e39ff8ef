# Sourced by the check scripts: `require_tools COMMAND...` names every command of the list
# that is not installed and ends the script, so that a missing tool is never reported as a
# fault of the program.
require_tools() {
    local tool missing=0
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "${0##*/}: $tool: command not found (scripts/install-deps.sh installs it)" >&2
            missing=1
        fi
    done
    [ $missing -eq 0 ] || exit 1
}
