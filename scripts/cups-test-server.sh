#!/usr/bin/env bash
# A private print server for the printing tests: cupsd with its own configuration, spool and socket
# under <dir>, and two PDF queues whose pages land as PDF files in <dir>/out:
#   MerovinPDF   the PDF printer as installed
#   MerovinTrays the same printer with paper bins (上段/下段/手差し) and duplex
# The tests reach it through CUPS_SERVER=<dir>/run/cups.sock. The system's own print server and its
# settings are left alone.
#
#   cups-test-server.sh start <dir>   starts it (or writes <dir>/skip with the reason it cannot)
#   cups-test-server.sh stop <dir>    stops it
#
# cupsd runs the PDF backend as root only: without root the tests that print are skipped with the
# reason. CI runs as root.
set -uo pipefail

action=${1:-}
dir=${2:-}
if [ -z "$action" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop <dir>" >&2
  exit 2
fi
# A link left to a folder that has since been removed is made again below.
if [ -L "$dir" ] && [ ! -d "$dir" ]; then rm -f "$dir"; fi
mkdir -p "$dir"
# Filters run as the print user, who must reach the folder: inside a private folder (a clone made
# in a mktemp folder) the server lives in a reachable folder of its own, linked from here.
if [ "$action" = start ] && [ "$(id -u)" -eq 0 ] && id lp >/dev/null 2>&1 && command -v runuser >/dev/null &&
  ! runuser -u lp -- test -x "$dir" 2>/dev/null; then
  reachable=$(mktemp -d /tmp/merovin-print-server.XXXXXX)
  chmod 0755 "$reachable"
  rm -rf "$dir"
  ln -s "$reachable" "$dir"
fi
dir=$(cd "$dir" && pwd -P)
# A short instance name per folder: the PDF backend reads its settings from /etc/cups/cups-pdf-<name>.conf.
instance="merovin-$(printf '%s' "$dir" | md5sum | cut -c1-10)"
backend_conf="/etc/cups/cups-pdf-$instance.conf"

stop() {
  if [ -f "$dir/run/cupsd.pid" ]; then
    pid=$(cat "$dir/run/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$dir/run/cupsd.pid"
  fi
  rm -f "$backend_conf"
}

skip() {
  echo "$1" > "$dir/skip"
  echo "print server not started: $1"
  exit 0
}

case "$action" in
stop)
  stop
  exit 0
  ;;
start) ;;
*)
  echo "unknown action $action" >&2
  exit 2
  ;;
esac

stop
rm -rf "$dir/conf" "$dir/spool" "$dir/cache" "$dir/log" "$dir/run" "$dir/out" "$dir/client" "$dir/skip"

[ "$(id -u)" -eq 0 ] || skip "the PDF printer backend runs only under a print server started as root; run the tests as root (CI does)"
cupsd=/usr/sbin/cupsd
[ -x "$cupsd" ] || skip "cupsd is not installed (scripts/install-deps.sh installs cups)"
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the PDF printer is not installed (scripts/install-deps.sh installs printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || skip "the PDF printer's description $ppd is missing"

mkdir -p "$dir/conf/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/log" "$dir/run" "$dir/out" "$dir/client"
# AppArmor, where it is on, confines cupsd and the PDF backend by their installed paths to the
# system's own folders: copies of both, run from here, print into this folder like everywhere else.
rm -rf "$dir/bin" "$dir/lib"
mkdir -p "$dir/bin" "$dir/lib/backend"
cp /usr/sbin/cupsd "$dir/bin/cupsd"
for sub in /usr/lib/cups/*; do
  [ "$(basename "$sub")" = backend ] || ln -s "$sub" "$dir/lib/$(basename "$sub")"
done
install -m 0700 /usr/lib/cups/backend/cups-pdf "$dir/lib/backend/cups-pdf"
cupsd="$dir/bin/cupsd"
# Filters run as the unprivileged print user: they read the spool and write temporary files.
chmod 0755 "$dir" "$dir/conf" "$dir/spool" "$dir/cache" "$dir/run" "$dir/bin" "$dir/lib" "$dir/lib/backend"
chmod 1777 "$dir/spool/tmp" "$dir/out"
chmod 0710 "$dir/spool" 2>/dev/null; chgrp lp "$dir/spool" 2>/dev/null

cat > "$dir/conf/cupsd.conf" <<EOF
Listen $dir/run/cups.sock
LogLevel warn
MaxLogSize 0
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat > "$dir/conf/cups-files.conf" <<EOF
ServerRoot $dir/conf
ServerBin $dir/lib
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/run
TempDir $dir/spool/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice No
Sandboxing Relaxed
EOF
cat > "$backend_conf" <<EOF
Out $dir/out
AnonDirName $dir/out
UserPrefix
Label 1
Grp root
EOF

# The PDF printer's description with paper bins and duplex added, for the tray queue, in Shift-JIS as a
# Japanese printer driver writes its names.
sed -e '/^\*% End of/d' -e 's/^\*LanguageEncoding:.*/*LanguageEncoding: JIS83-RKSJ/' \
    -e 's/^\*LanguageVersion:.*/*LanguageVersion: Japanese/' "$ppd" > "$dir/trays.ppd"
iconv -f UTF-8 -t SHIFT_JIS >> "$dir/trays.ppd" <<'EOF'
*OpenUI *InputSlot/給紙方法: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Lower
*InputSlot Upper/上段カセット: ""
*InputSlot Lower/下段カセット: ""
*InputSlot Manual/手差し(トレイ): ""
*CloseUI: *InputSlot
*OpenUI *Duplex/両面印刷: PickOne
*OrderDependency: 20 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/片面: ""
*Duplex DuplexNoTumble/長辺とじ: ""
*Duplex DuplexTumble/短辺とじ: ""
*CloseUI: *Duplex
EOF

setsid "$cupsd" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" < /dev/null > "$dir/log/cupsd.out" 2>&1 &
echo $! > "$dir/run/cupsd.pid"
for _ in $(seq 100); do [ -S "$dir/run/cups.sock" ] && break; sleep 0.1; done
[ -S "$dir/run/cups.sock" ] || skip "cupsd did not start: $(tail -3 "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')"

export CUPS_SERVER="$dir/run/cups.sock"
# The cairo renderer keeps the text of the pages readable in the PDF files that come out.
lpadmin -p MerovinPDF -E -v "cups-pdf:/$instance" -P "$ppd" -D "Merovin PDF" \
  -o pdftops-renderer-default=pdftocairo 2>"$dir/log/lpadmin.out" &&
  lpadmin -p MerovinTrays -E -v "cups-pdf:/$instance" -P "$dir/trays.ppd" -D "Merovin trays" \
    -o pdftops-renderer-default=pdftocairo 2>>"$dir/log/lpadmin.out" &&
  lpadmin -d MerovinPDF 2>>"$dir/log/lpadmin.out" ||
  skip "the test printers could not be set up: $(cat "$dir/log/lpadmin.out" | tr '\n' ' ')"
echo "print server at $CUPS_SERVER, pages in $dir/out"
