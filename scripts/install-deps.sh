#!/usr/bin/env bash
# Installs the Debian packages Merovin needs to build, run and test.
# Idempotent: only missing packages are installed, and the package lists are
# refreshed only when something has to be installed.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config lld
  # user interface, drawing, printing (print queues through libcups; the PDF printer for the tests)
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libcups2-dev cups printer-driver-cups-pdf
  fonts-ipafont fonts-ipafont-gothic fonts-ipafont-mincho
  # databases
  libsqlcipher-dev sqlcipher sqlite3 libssl-dev
  # Jet (.mdb) files of other systems, read through libmdb; mdb-tools check the test fixtures
  mdbtools-dev mdbtools
  # image files (TIFF through Qt's format plugins, GIF written with libgif) and scanning through
  # SANE; the tests scan from SANE's "test" backend of libsane1
  qt6-image-formats-plugins libgif-dev libsane-dev libsane1 sane-utils
  # archives, network, spreadsheets, xml
  libarchive-dev libcurl4-openssl-dev libxlsxwriter-dev libzip-dev libpugixml-dev libjsoncpp-dev
  # .xls and password-protected workbooks: the spreadsheet engine run headless
  libreoffice-calc-nogui python3-uno
  # tests and looking at output (python3 runs the test-fixture generators); a second mount of a
  # shared folder through FUSE, forwarding its locks or not, through sshfs to this computer (the
  # tests start an ssh server of their own on a free port), and a disk through a FUSE driver
  python3 libgtest-dev googletest xvfb xauth poppler-utils p7zip-full jlha-utils bindfs sshfs openssh-server ntfs-3g
  # walking the screens under a window manager on the virtual display: by hand (xdotool) and in
  # the tests, whose input goes through the X server's XTest extension (libXtst)
  openbox xdotool libxtst-dev
  # page pictures of printed forms compared with their reference pictures
  imagemagick
  # the map pages: the web engine with its script channel, and the map library with its pictures
  qt6-webengine-dev qt6-webchannel-dev libjs-leaflet
  # readings of Japanese names
  mecab mecab-ipadic-utf8 libmecab-dev
  # the fuzz targets (libFuzzer and the sanitizers' runtimes come with clang)
  clang libclang-rt-14-dev
  # the check of the built program's calls: its machine code (binutils) read back to the source
  # lines through the line tables (llvm-symbolizer)
  binutils llvm
  # the Debian package: its dependencies found by dpkg-shlibdeps, its checks (lintian, the menu
  # entry's validator, a clean Debian 12 root to install it in)
  dpkg-dev lintian desktop-file-utils debootstrap
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
