#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and runs it. Arguments go
# to the citybite command (see `scripts/play.sh --help`); with none, the game
# opens in a window when there is a display, and otherwise the autopilot plays
# one delivery headless and prints how it goes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

citybite_install_packages
citybite_build build -DCMAKE_BUILD_TYPE=Release -- citybite
if (($# == 0)); then
    if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
        set -- --window
    else
        set -- --autopilot
    fi
fi
exec "$CITYBITE_ROOT/build/citybite" "$@"
