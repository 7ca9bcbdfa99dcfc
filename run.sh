#!/usr/bin/env bash
# Builds the libraries, installs them with their headers, CMake package and
# pkg-config files into dist/, then builds the example against dist/ alone and
# runs it on a temporary machine.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  cat <<'TEXT'
Usage: ./run.sh [--help]

Installs the missing Debian packages (scripts/install-deps.sh), builds the
libraries (Release, in build/) and installs them into dist/:
  dist/lib/                the shared libraries and the language text tables
  dist/lib/Zelor/Product Data/
                           the product cabinet of each controller family
                           and of each product line (kq<id>QD.cab: its
                           model mapping and capability document, from
                           resources/products and its lines/lines.tsv)
  dist/include/            the public headers
  dist/lib/cmake/kq/       the CMake package (find_package(kq))
  dist/lib/pkgconfig/      kqplatform.pc, kqutil.pc, kqcore.pc, kqcoms.pc,
                           kqgui.pc
Then builds examples/ against dist/ (in build-example/) and runs it on a
temporary machine root seeded with one queue (examples/machine.txt) of a
Quenta model, whose driver folder gets the installed product cabinet
kqOBYCQD.cab: device_settings writes a device setting into the queue's printer data and
reads it back; print_settings builds the queue's data model from its
product data (what the model's printer offers: trays, finisher, colour,
two-sided printing, installable options), opens its document property sheet, where a scripted user chooses two-sided printing
and presses OK, changes two more job settings (copies, the secure-print job
type, whose rule holds the job), reads back what the model's rules make of
them and writes the settings file, the job ticket, the capability document
and a PNG of each page of the sheet into build-example/output/, naming the
job features each document holds;
print_dialog is a print dialog's plug-in hosting the data model and the
sheet: its paper and tray services answer from the product data, and the
saved settings the sheet asks it to store (Save As "Duplex", twice, the
second time replacing it) go into build-example/saved-settings/. A failure
is one line on standard error with its cause. A queue of another product
line: README.md, "The example".
Last, examples/installer/run-installer.sh builds a sample installation
medium from dist/bin's ZDriverInstaller, a silent configuration and the
Quenta product cabinet (the medium's product data and the driver package's
cabinet), starts one simulated printer (snmpd in a network namespace of its own, made by
unshare; without one it says why and skips), runs the installer unattended
and shows the print queue it made: name, driver, port and the model its
product data names (show_queues).

Environment:
  KQ_JOBS   number of build jobs (default: the number of cores, nproc)
TEXT
}

case "${1:-}" in
  -h|--help) usage; exit 0 ;;
  "") ;;
  *) echo "run.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

jobs="${KQ_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "run.sh: KQ_JOBS must be a positive number, not '$jobs'" >&2
  exit 2
fi

bash scripts/install-deps.sh
# Only what is installed and run: no tests, no benchmarks.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKQ_BUILD_TESTS=OFF -DKQ_BUILD_BENCH=OFF
cmake --build build -j "$jobs"
# A fresh dist/, so headers that moved or stopped being public do not linger.
rm -rf dist
cmake --install build --prefix "$PWD/dist"
echo "Installed into $PWD/dist"

# The example sees only dist/: no package registry, no build tree.
cmake -S examples -B build-example -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$PWD/dist" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
cmake --build build-example -j "$jobs"

machine=$(mktemp -d "${TMPDIR:-/tmp}/kq-example-XXXXXX")
trap 'rm -rf "$machine"' EXIT
# The queue's driver carries its model's product cabinet, as an installed
# driver package does.
drivers="$machine/drive_c/Windows/System32/spool/DRIVERS/x64/3"
mkdir -p "$drivers"
cp "$PWD/dist/lib/Zelor/Product Data/kqOBYCQD.cab" "$drivers/"
echo "Running the example on a temporary machine:"
KQ_MACHINE_ROOT="$machine" KQ_MACHINE_SEED="$PWD/examples/machine.txt" KQ_IDENTITY="operator,admin" \
  ./build-example/device_settings Example
rm -rf build-example/output
KQ_MACHINE_ROOT="$machine" KQ_MACHINE_SEED="$PWD/examples/machine.txt" KQ_IDENTITY="operator,admin" \
  ./build-example/print_settings build-example/output Example
rm -rf build-example/saved-settings
KQ_MACHINE_ROOT="$machine" KQ_MACHINE_SEED="$PWD/examples/machine.txt" KQ_IDENTITY="operator,admin" \
  ./build-example/print_dialog build-example/saved-settings Example
bash examples/installer/run-installer.sh "$PWD/dist" ./build-example/show_queues
