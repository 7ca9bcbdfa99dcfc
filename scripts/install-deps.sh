#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing
# (ccache too: every build compiles through it when it is there).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  libgtest-dev libgmock-dev
  libsqlite3-dev sqlite3
  libxml2-dev libxml2-utils
  zlib1g-dev cabextract gcab
  libssl-dev
  python3 valgrind
  ghostscript libjpeg62-turbo-dev libtiff-dev
  libbenchmark-dev libcups2-dev
  clang libclang-rt-14-dev llvm-14 lld
  libldap-dev libsasl2-dev slapd ldap-utils
  libfreetype-dev libpng-dev libgif-dev fonts-dejavu-core gifsicle
  libsnmp-dev snmpd snmp iproute2 iptables nftables
  libcurl4-openssl-dev uuid-dev libgsoap-dev gsoap openssl libxmlrpc-epi-dev libexpat1-dev
  liblitehtml-dev libgumbo-dev libcairo2-dev
  python3-aiosmtpd zxing-cpp-tools poppler-utils
  pciutils
  tango-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
