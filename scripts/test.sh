#!/usr/bin/env bash
# Installs what is missing, builds everything (Release, warnings as errors)
# and runs the whole test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

citybite_install_packages
citybite_build build -DCMAKE_BUILD_TYPE=Release -DCITYBITE_WERROR=ON
citybite_ctest build
