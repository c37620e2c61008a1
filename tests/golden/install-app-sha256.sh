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
room 987654 'Orvo Ledra' "$T" '/Users/sam/Applications'
get 'https://hub.velquor.com/Ledra/1.3.0/Orvo Ledra.app.zip' 987654 "$T/a.zip" 0 90
[ "$(shasum -a 256 "$T/a.zip" | cut -d' ' -f1)" = 'a4e624d686e03ed2767c0abd85c14426b0b1157d2ce81d27bb4fe4f6f01d688a' ] || { echo "Checksum failed: "'https://hub.velquor.com/Ledra/1.3.0/Orvo Ledra.app.zip'; exit 1; }
ditto -x -k "$T/a.zip" "$T/x" || exit 1
bundle "$T/x/Orvo Ledra.app" '1.3.0' && identity "$T/x/Orvo Ledra.app" 'com.velquor.ledra' 'Orvo Ledra' 'Orvo Ledra' || exit 1
mkdir -p "$HOME/Applications"
{ [ -e '/Users/sam/Applications/Orvo Ledra.app' ] || [ ! -e '/Users/sam/Applications/.Orvo Ledra.app.orvo-old' ] || mv '/Users/sam/Applications/.Orvo Ledra.app.orvo-old' '/Users/sam/Applications/Orvo Ledra.app'; }; for L in '/Users/sam/Applications/.Orvo Ledra.app.orvo-new.'* '/Users/sam/Applications/.Orvo Ledra.app.orvo-old'; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; if ditto "$T/x/Orvo Ledra.app" '/Users/sam/Applications/.Orvo Ledra.app.orvo-new.'$$ && chmod -R go-w '/Users/sam/Applications/.Orvo Ledra.app.orvo-new.'$$ && identity '/Users/sam/Applications/.Orvo Ledra.app.orvo-new.'$$ 'com.velquor.ledra' 'Orvo Ledra' 'Orvo Ledra' && signed '/Users/sam/Applications/.Orvo Ledra.app.orvo-new.'$$ 'Orvo Ledra.app' && /bin/bash -c 'if [ -e "$1" ] && command -v orvo-exchange >/dev/null; then orvo-exchange "$1" "$2"; case $? in 0) mv "$2" "$3"; exit 0;; 3) ;; *) exit 1;; esac; fi; { [ ! -e "$1" ] || mv "$1" "$3"; } && { mv "$2" "$1" || { mv "$3" "$1"; false; }; }' switch '/Users/sam/Applications/Orvo Ledra.app' '/Users/sam/Applications/.Orvo Ledra.app.orvo-new.'$$ '/Users/sam/Applications/.Orvo Ledra.app.orvo-old'; then for L in '/Users/sam/Applications/.Orvo Ledra.app.orvo-old'; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; true; else for L in '/Users/sam/Applications/.Orvo Ledra.app.orvo-new.'$$; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; { [ -e '/Users/sam/Applications/Orvo Ledra.app' ] || [ ! -e '/Users/sam/Applications/.Orvo Ledra.app.orvo-old' ] || mv '/Users/sam/Applications/.Orvo Ledra.app.orvo-old' '/Users/sam/Applications/Orvo Ledra.app'; }; exit 1; fi
chmod -R u+w "$T" 2>/dev/null; rm -rf "$T"
echo "[100%]"
echo "Installed Orvo Ledra "'1.3.0'
