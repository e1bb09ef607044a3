# Shared by play.sh, test.sh and .ci/run: installs the Debian packages the
# build needs, then configures, builds and tests one build folder.
# Source it; it defines functions and changes nothing until they are called.

CITYBITE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CITYBITE_JOBS="${CITYBITE_JOBS:-$(nproc)}"

# citybite_install_packages [LIST]: the packages of LIST (default scripts/packages.txt).
citybite_install_packages() {
    local list="${1:-$CITYBITE_ROOT/scripts/packages.txt}"
    local missing=()
    local package
    while read -r package; do
        [[ -z "$package" || "$package" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done <"$list"
    ((${#missing[@]} == 0)) && return 0

    echo "Installing missing Debian packages: ${missing[*]}"
    local sudo=()
    if [[ "$(id -u)" != 0 ]]; then
        command -v sudo >/dev/null || {
            echo "error: not root and sudo is not installed; install as root: ${missing[*]}" >&2
            return 1
        }
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# citybite_build DIR [cmake options...] [-- ninja targets...]
citybite_build() {
    local dir="$1"
    shift
    local options=() targets=()
    while (($#)); do
        if [[ "$1" == "--" ]]; then
            shift
            targets=("$@")
            break
        fi
        options+=("$1")
        shift
    done
    cmake -S "$CITYBITE_ROOT" -B "$CITYBITE_ROOT/$dir" -G Ninja "${options[@]}"
    ninja -C "$CITYBITE_ROOT/$dir" -j "$CITYBITE_JOBS" "${targets[@]}"
}

# A hung test must not eat the whole CI budget.
citybite_ctest() {
    local dir="$1"
    ctest --test-dir "$CITYBITE_ROOT/$dir" --output-on-failure --timeout 300 -j "$(nproc)"
}
