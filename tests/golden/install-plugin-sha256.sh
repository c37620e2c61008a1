#!/bin/bash
umask 022
T=${ORVO_JOB_FOLDER:-$(mktemp -d /tmp/orvo.XXXXXX)}
trap 'kill $(jobs -p) 2>/dev/null; chmod -R u+w "$T" 2>/dev/null; rm -rf "$T"' EXIT
get() {  # url size file base span
  ( L=$(( $2 > 0 && $2 < 4294967296 ? $2 : 4294967296 )); ulimit -f $(( L / 1024 + 1 )); trap '' XFSZ; exec curl -fsSL --globoff --connect-timeout 30 --speed-limit 1024 --speed-time "${ORVO_STALL_SECONDS:-60}" --max-time $(( ${ORVO_TIME_LIMIT_SECONDS:-120} + L / 262144 )) --max-filesize $L "$1" -o "$3" ) & CP=$!
  ( while kill -0 $CP 2>/dev/null; do S=$(stat -f %z "$3" 2>/dev/null || echo 0); [ "$2" -gt 0 ] && echo "[ $(( $4 + S * $5 / $2 ))%]"; sleep 0.4; done ) & PP=$!
  wait $PP
  wait $CP || { echo "Download failed: $1"; exit 1; }
}
bundle() {  # folder version
  local p="$1/Contents/Info.plist" v=
  [ -d "$1" ] && [ ! -L "$1" ] || { echo "${1##*/} in the archive is not a folder"; return 1; }
  [ ! -L "$1/Contents" ] && [ -f "$p" ] && [ ! -L "$p" ] && v=$(LC_ALL=C tr '\t\r\n' '   ' < "$p" | LC_ALL=C sed -n 's/.*<key>CFBundleShortVersionString<\/key> *<string>\([^<]*\)<\/string>.*/\1/p')
  [ -n "$2" ] && [ "$v" = "$2" ] || { echo "${1##*/} in the archive is not version $2"; return 1; }
}
info() {  # plist key
  LC_ALL=C tr '\t\r\n' '   ' < "$1" | LC_ALL=C sed -n "s/.*<key>$2<\/key> *<string>\([^<]*\)<\/string>.*/\1/p"
}
identity() {  # folder identifier executable product
  local p="$1/Contents/Info.plist" i= e=
  [ ! -L "$1/Contents" ] && [ -f "$p" ] && [ ! -L "$p" ] && i=$(info "$p" CFBundleIdentifier) && e=$(info "$p" CFBundleExecutable)
  [ -n "$2" ] && [ "$i" = "$2" ] || { echo "${1##*/} in the archive is ${i:-unnamed}, not $4"; return 1; }
  [ -n "$3" ] && [ "$e" = "$3" ] || { echo "${1##*/} in the archive runs ${e:-nothing}, not $3"; return 1; }
}
signed() {  # folder name [requirement]
  codesign --verify --deep --strict ${3:+-R="$3"} "$1" || { echo "Signature check failed: $2"; return 1; }
}
room() {  # bytes product folder...
  local need=$(( $1 * 2 + 67108864 )) p=$2 d k; shift 2
  for d in "$@"; do while [ ! -d "$d" ]; do d=$(dirname "$d"); done; k=$(df -Pk "$d" 2>/dev/null | awk 'NR == 2 { print $4 }'); [ "$(( ${k:-0} * 1024 ))" -ge "$need" ] || { echo "Not enough free space to install $p: it needs $(( (need + 999999) / 1000000 )) MB."; exit 1; }; done
}
room 3580245 'Korvel' "$T" "$HOME/Library/Audio/Plug-Ins/Components" "$HOME/Library/Audio/Plug-Ins/VST3"
get 'http://127.0.0.1:8000/Korvel/1.4.2/Korvel.component.zip' 1234567 "$T/au.zip" 0 45
[ "$(shasum -a 256 "$T/au.zip" | cut -d' ' -f1)" = '9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08' ] || { echo "Checksum failed: "'http://127.0.0.1:8000/Korvel/1.4.2/Korvel.component.zip'; exit 1; }
get 'http://127.0.0.1:8000/Korvel/1.4.2/Korvel.vst3.zip' 2345678 "$T/v3.zip" 45 45
[ "$(shasum -a 256 "$T/v3.zip" | cut -d' ' -f1)" = '60303ae22b998861bce3b28f33eec1be758a213c86c93c076dbe9f558c11c752' ] || { echo "Checksum failed: "'http://127.0.0.1:8000/Korvel/1.4.2/Korvel.vst3.zip'; exit 1; }
C="$HOME/Library/Audio/Plug-Ins/Components"; V="$HOME/Library/Audio/Plug-Ins/VST3"; mkdir -p "$C" "$V"
ditto -x -k "$T/au.zip" "$T/x" || exit 1
bundle "$T/x/Korvel.component" '1.4.2' && identity "$T/x/Korvel.component" 'com.velquor.korvel.au' 'Korvel' 'Korvel' || exit 1
{ [ -e "$C/Korvel.component" ] || [ ! -e "$C/.Korvel.component.orvo-old" ] || mv "$C/.Korvel.component.orvo-old" "$C/Korvel.component"; }; for L in "$C/.Korvel.component.orvo-new."* "$C/.Korvel.component.orvo-old"; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; if ditto "$T/x/Korvel.component" "$C/.Korvel.component.orvo-new."$$ && chmod -R go-w "$C/.Korvel.component.orvo-new."$$ && identity "$C/.Korvel.component.orvo-new."$$ 'com.velquor.korvel.au' 'Korvel' 'Korvel' && signed "$C/.Korvel.component.orvo-new."$$ 'Korvel.component' && /bin/bash -c 'if [ -e "$1" ] && command -v orvo-exchange >/dev/null; then orvo-exchange "$1" "$2"; case $? in 0) mv "$2" "$3"; exit 0;; 3) ;; *) exit 1;; esac; fi; { [ ! -e "$1" ] || mv "$1" "$3"; } && { mv "$2" "$1" || { mv "$3" "$1"; false; }; }' switch "$C/Korvel.component" "$C/.Korvel.component.orvo-new."$$ "$C/.Korvel.component.orvo-old"; then for L in "$C/.Korvel.component.orvo-old"; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; true; else for L in "$C/.Korvel.component.orvo-new."$$; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; { [ -e "$C/Korvel.component" ] || [ ! -e "$C/.Korvel.component.orvo-old" ] || mv "$C/.Korvel.component.orvo-old" "$C/Korvel.component"; }; exit 1; fi
ditto -x -k "$T/v3.zip" "$T/y" && bundle "$T/y/Korvel.vst3" '1.4.2' && identity "$T/y/Korvel.vst3" 'com.velquor.korvel.vst3' 'Korvel' 'Korvel' && { { [ -e "$V/Korvel.vst3" ] || [ ! -e "$V/.Korvel.vst3.orvo-old" ] || mv "$V/.Korvel.vst3.orvo-old" "$V/Korvel.vst3"; }; for L in "$V/.Korvel.vst3.orvo-new."* "$V/.Korvel.vst3.orvo-old"; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; if ditto "$T/y/Korvel.vst3" "$V/.Korvel.vst3.orvo-new."$$ && chmod -R go-w "$V/.Korvel.vst3.orvo-new."$$ && identity "$V/.Korvel.vst3.orvo-new."$$ 'com.velquor.korvel.vst3' 'Korvel' 'Korvel' && signed "$V/.Korvel.vst3.orvo-new."$$ 'Korvel.vst3' && /bin/bash -c 'if [ -e "$1" ] && command -v orvo-exchange >/dev/null; then orvo-exchange "$1" "$2"; case $? in 0) mv "$2" "$3"; exit 0;; 3) ;; *) exit 1;; esac; fi; { [ ! -e "$1" ] || mv "$1" "$3"; } && { mv "$2" "$1" || { mv "$3" "$1"; false; }; }' switch "$V/Korvel.vst3" "$V/.Korvel.vst3.orvo-new."$$ "$V/.Korvel.vst3.orvo-old"; then for L in "$V/.Korvel.vst3.orvo-old"; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; true; else for L in "$V/.Korvel.vst3.orvo-new."$$; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; { [ -e "$V/Korvel.vst3" ] || [ ! -e "$V/.Korvel.vst3.orvo-old" ] || mv "$V/.Korvel.vst3.orvo-old" "$V/Korvel.vst3"; }; false; fi; }; V3=$?
killall -9 AudioComponentRegistrar >/dev/null 2>&1
[ "$V3" = 0 ] || { echo "VST3 install failed: Korvel.vst3"; exit 1; }
chmod -R u+w "$T" 2>/dev/null; rm -rf "$T"
echo "[100%]"
echo "Installed Korvel "'1.4.2'
