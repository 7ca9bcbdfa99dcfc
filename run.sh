#!/usr/bin/env bash
# Builds the package and installs it into dist/.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKQ_BUILD_TESTS=OFF
cmake --build build
cmake --install build --prefix "$PWD/dist"
echo "Installed into $PWD/dist"
