# Shared by the README's commands: installs what is missing, then configures and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
    cmake g++ make pkg-config clang-format
    qt6-base-dev qt6-translations-l10n libsqlite3-dev libfreexl-dev libgsf-1-dev libxcb1-dev libjpeg-dev
    fonts-noto-cjk fonts-lato
    xvfb xdotool x11-utils libxcb-damage0-dev
)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

build() {
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$BUILD" -j "$(nproc)"
}

# A private X server for what needs a real display (the system-wide hotkeys, whole windows, the start-up
# benchmark); it ends with the calling script. Sets DISPLAY, or returns 1 when none could be started.
start_x_server() {
    local display=""
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || return 1
    # -noreset: the server keeps running between clients, so a test never meets it restarting.
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
    for _ in $(seq 50); do
        if xdpyinfo -display "$display" >/dev/null 2>&1; then
            export DISPLAY="$display"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
