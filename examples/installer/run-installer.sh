#!/usr/bin/env bash
# The driver installer's example: builds a sample installation medium from
# the installed ZDriverInstaller and this folder's silent configuration,
# starts one simulated printer (snmpd in a network namespace of its own,
# made by unshare), runs the installer unattended against it and shows the
# print queue it made: name, driver, port and the model its product data
# names.
#
# Usage: run-installer.sh <prefix> <show_queues program>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
show=$2

for tool in snmpd unshare ip; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "installer example: skipped, it needs $tool (scripts/install-deps.sh installs it)"
    exit 0
  fi
done
# A network namespace of its own: as root directly, else inside a user
# namespace of the caller.
namespace=(unshare --net)
if [ "$(id -u)" -ne 0 ]; then namespace=(unshare --user --map-root-user --net); fi
if ! "${namespace[@]}" true 2>/dev/null; then
  echo "installer example: skipped, this system does not let $(id -un) make a network namespace" \
       "(unshare --net failed; user namespaces may be switched off)"
  exit 0
fi

machine=$(mktemp -d "${TMPDIR:-/tmp}/kq-installer-example-XXXXXX")
trap 'rm -rf "$machine"' EXIT

# The medium on drive D: of the machine root.
medium="$machine/drive_d"
installer="$medium/Windows Utilities/Installer64"
mkdir -p "$installer" "$medium/Drivers/Velora" "$medium/Windows Utilities/LanguageFiles/en-us"
cp "$prefix/bin/ZDriverInstaller" "$installer/ZDriverInstaller.exe"
cp "$here/ZDriverInstaller.xml" "$installer/"
cp "$prefix/lib/Zelor/Language Data/V5.0/en-us/kqtxt.txt" "$medium/Windows Utilities/LanguageFiles/en-us/kqtxt.dll"
cp "$here/velora.inf" "$medium/Drivers/Velora/"
for file in unidrv.dll unidrvui.dll zOBYCxqd.gpd; do echo "example driver file" > "$medium/Drivers/Velora/$file"; done
# The model's product cabinet, as the package installs it: in the driver
# package, and as the medium's product data, which identifies the printer.
cabinet="$prefix/lib/Zelor/Product Data/kqOBYCQD.cab"
cp "$cabinet" "$medium/Drivers/Velora/"
cp "$cabinet" "$installer/ProductData.cab"
for library in libkqutil.so libkqcore.so libkqgui.so; do cp "$prefix/lib/$library" "$medium/Drivers/Velora/"; done

echo "Installing the simulated printer from the medium $medium:"
KQ_MACHINE_ROOT="$machine" KQ_IDENTITY="operator,admin" HERE="$here" INSTALLER="$installer/ZDriverInstaller.exe" \
  "${namespace[@]}" bash -c '
    set -euo pipefail
    ip link set lo up
    agent=$(mktemp -d "${TMPDIR:-/tmp}/kq-agent-XXXXXX")
    SNMP_PERSISTENT_DIR="$agent" MIBS= snmpd -f -C -c "$HERE/snmpd.conf" -Lf "$agent/snmpd.log" -M "$agent" -m "" \
      -I -hr_device,hr_system,hr_storage,hr_swrun,hr_swinst,hr_disk,hr_partition,hr_network,hr_print,hr_proc,hr_filesys,hr_other &
    pid=$!
    for _ in $(seq 100); do grep -q "NET-SNMP version" "$agent/snmpd.log" 2>/dev/null && break; sleep 0.05; done
    status=0
    "$INSTALLER" || status=$?
    kill "$pid"; wait "$pid" 2>/dev/null || true
    rm -rf "$agent"
    echo "the installer ended with $status"
  '
KQ_MACHINE_ROOT="$machine" KQ_IDENTITY="operator,admin" "$show"
