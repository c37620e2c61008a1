#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, and only those that are
# missing, so a second run goes straight to the build. On a Mac nothing is installed: it says
# what is missing of what a Mac developer brings (docs/mac.md).
set -euo pipefail

if [ "$(uname -s)" = Darwin ]; then
    missing=()
    xcode-select -p >/dev/null 2>&1 || missing+=("Xcode's command-line tools (xcode-select --install)")
    for tool in cmake python3 curl; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    # The manifest's JSON reader, header-only: Homebrew's nlohmann-json.
    brew_prefix=$(brew --prefix 2>/dev/null || true)
    [ -n "$brew_prefix" ] && [ -f "$brew_prefix/include/nlohmann/json.hpp" ] ||
        missing+=("nlohmann-json (brew install nlohmann-json)")
    # The list's signature check; a universal release brings its own (docs/trust-manifest.md).
    pkg-config --exists libsodium 2>/dev/null || missing+=("libsodium (brew install libsodium pkg-config)")
    # The tests and the benchmarks are part of every build. CMake finds each by its package file,
    # under Homebrew's prefix, MacPorts' or one of CMAKE_PREFIX_PATH.
    prefixes=()
    IFS=: read -r -a prefixes <<<"${CMAKE_PREFIX_PATH:-}"
    prefixes+=(${brew_prefix:+"$brew_prefix"} /opt/homebrew /usr/local /opt/local)
    has_package() {
        local prefix
        for prefix in "${prefixes[@]}"; do
            [ -n "$prefix" ] && [ -f "$prefix/lib/cmake/$1/$2" ] && return 0
        done
        return 1
    }
    has_package GTest GTestConfig.cmake || missing+=("GoogleTest (brew install googletest)")
    has_package benchmark benchmarkConfig.cmake || missing+=("Google Benchmark (brew install google-benchmark)")
    [ ${#missing[@]} -eq 0 ] && exit 0
    echo "Missing on this Mac: ${missing[*]}" >&2
    exit 1
fi

packages=(
    cmake ninja-build g++ pkg-config make git
    juce-modules-source libcurl4-gnutls-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libxrender-dev
    libasound2-dev libjpeg-dev libpng-dev zlib1g-dev
    libgtest-dev googletest libbenchmark-dev
    nlohmann-json3-dev
    # The hub checks the signature of the site's list with libsodium; the publisher makes it.
    libsodium-dev
    clang-format
    # g++ brings the sanitizer runtimes of make test SANITIZE=...; make fuzz needs clang's own,
    # and llvm's symbolizer names the functions in a crash's stack.
    clang libclang-rt-14-dev llvm
    xvfb xauth xdotool x11-utils xclip xdg-utils imagemagick fonts-dejavu-core procps
    python3 curl zip unzip openssl perl mount
    # A test refuses the install script's shell new processes, as a system short of memory does.
    strace
    nodejs
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
