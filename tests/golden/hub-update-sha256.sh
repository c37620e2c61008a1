#!/bin/bash
STATUS="$1"; URL="$2"; SIZE="$3"; PID="$4"; APP="$5"; VERSION="$6"; RUNNING="$7"
LOCK="$8"; umask 022
START=$(ps -o lstart= -p "$PID" 2>/dev/null); ME="$$ $(ps -o lstart= -p $$ 2>/dev/null)"
same() { [ -n "$START" ] && [ "$(ps -o lstart= -p "$PID" 2>/dev/null)" = "$START" ]; }
lock() {  # the lock folder, taken over from a script that is gone
  local i h
  for i in 1 2 3 4 5 6; do
    mkdir -m 700 "$LOCK" 2>/dev/null && { echo "$ME" > "$LOCK/pid"; return 0; }
    h=$(cat "$LOCK/pid" 2>/dev/null)
    [ -z "$h" ] && [ $i -lt 4 ] && { sleep 0.2; continue; }
    [ -n "$h" ] && [ "$h" = "${h%% *} $(ps -o lstart= -p "${h%% *}" 2>/dev/null)" ] && return 1
    mv "$LOCK" "$LOCK.stale.$$" 2>/dev/null && rm -rf "$LOCK.stale.$$"
  done; return 1
}
unlock() { [ "$(cat "$LOCK/pid" 2>/dev/null)" = "$ME" ] && rm -rf "$LOCK"; }
lock || { echo "Another update of the hub is running."; exit 1; }
trap 'kill $(jobs -p) 2>/dev/null; [ -z "$T" ] || rm -rf "$T"; unlock' EXIT
echo running > "$STATUS"
info() {  # plist key
  LC_ALL=C tr '\t\r\n' '   ' < "$1" | LC_ALL=C sed -n "s/.*<key>$2<\/key> *<string>\([^<]*\)<\/string>.*/\1/p"
}
identity() {  # folder identifier executable product
  local p="$1/Contents/Info.plist" i= e=
  [ ! -L "$1/Contents" ] && [ -f "$p" ] && [ ! -L "$p" ] && i=$(info "$p" CFBundleIdentifier) && e=$(info "$p" CFBundleExecutable)
  [ -n "$2" ] && [ "$i" = "$2" ] || { echo "${1##*/} in the archive is ${i:-unnamed}, not $4"; return 1; }
  [ -n "$3" ] && [ "$e" = "$3" ] || { echo "${1##*/} in the archive runs ${e:-nothing}, not $3"; return 1; }
}
room() {  # bytes product folder...
  local need=$(( $1 * 2 + 67108864 )) p=$2 d k; shift 2
  for d in "$@"; do while [ ! -d "$d" ]; do d=$(dirname "$d"); done; k=$(df -Pk "$d" 2>/dev/null | awk 'NR == 2 { print $4 }'); [ "$(( ${k:-0} * 1024 ))" -ge "$need" ] || { echo "Not enough free space to install $p: it needs $(( (need + 999999) / 1000000 )) MB."; exit 1; }; done
}
[ "$SIZE" -gt 0 ] 2>/dev/null || { echo 'The download site gives no size or checksum for the hub update.'; echo failed > "$STATUS"; exit 1; }
T=$(mktemp -d /tmp/orvohub.XXXXXX)
( room $(( SIZE < 4294967296 ? SIZE : 4294967296 )) 'Orvo Hub' "$T" "${APP%/*}" ) || { echo failed > "$STATUS"; exit 1; }
( L=$(( $SIZE > 0 && $SIZE < 4294967296 ? $SIZE : 4294967296 )); ulimit -f $(( L / 1024 + 1 )); trap '' XFSZ; exec curl -fsSL --globoff --connect-timeout 30 --speed-limit 1024 --speed-time "${ORVO_STALL_SECONDS:-60}" --max-time $(( ${ORVO_TIME_LIMIT_SECONDS:-120} + L / 262144 )) --max-filesize $L "$URL" -o "$T/h.zip" ) & CP=$!
( while kill -0 $CP 2>/dev/null; do S=$(stat -f %z "$T/h.zip" 2>/dev/null || echo 0); [ "$SIZE" -gt 0 ] && echo "[ $((S*95/SIZE))%]"; sleep 0.4; done ) & PP=$!
wait $PP
wait $CP || { echo failed > "$STATUS"; exit 1; }
[ "$(shasum -a 256 "$T/h.zip" | cut -d' ' -f1)" = '5891b5b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03' ] || { echo "Checksum failed: $URL"; echo failed > "$STATUS"; exit 1; }
ditto -x -k "$T/h.zip" "$T/x" && [ -d "$T/x/Orvo Hub.app" ] || { echo failed > "$STATUS"; exit 1; }
chmod -R go-w "$T/x/Orvo Hub.app" || { echo failed > "$STATUS"; exit 1; }
identity "$T/x/Orvo Hub.app" 'com.velquor.orvohub' 'Orvo Hub' 'Orvo Hub' || { echo failed > "$STATUS"; exit 1; }
codesign --verify --deep --strict "$T/x/Orvo Hub.app" || { echo failed > "$STATUS"; exit 1; }
orvo-version-check "$T/x/Orvo Hub.app" "$VERSION" "$RUNNING" || { echo failed > "$STATUS"; exit 1; }
echo "[100%]"
echo done > "$STATUS"
osascript -e 'tell application id "com.velquor.orvohub" to quit' >/dev/null 2>&1
for i in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$PID" 2>/dev/null && same || break; sleep 0.5; done
same && kill "$PID" 2>/dev/null; sleep 0.5
N="$APP.orvo-new.$$"; O="$APP.orvo-old"; { [ -e "$APP" ] || [ ! -e "$O" ] || mv "$O" "$APP"; }; for L in "$APP.orvo-new."* "$O"; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; if ditto "$T/x/Orvo Hub.app" "$N" && /bin/bash -c 'if [ -e "$1" ] && command -v orvo-exchange >/dev/null; then orvo-exchange "$1" "$2"; case $? in 0) mv "$2" "$3"; exit 0;; 3) ;; *) exit 1;; esac; fi; { [ ! -e "$1" ] || mv "$1" "$3"; } && { mv "$2" "$1" || { mv "$3" "$1"; false; }; }' switch "$APP" "$N" "$O"; then for L in "$O"; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; true; else for L in "$N"; do [ -L "$L" ] || chmod -R u+w "$L" 2>/dev/null; rm -rf "$L"; done; { [ -e "$APP" ] || [ ! -e "$O" ] || mv "$O" "$APP"; }; rm -rf "$T"; echo failed > "$STATUS"; unlock; open "$APP"; exit 1; fi
xattr -dr com.apple.quarantine "$APP" 2>/dev/null
rm -rf "$T"
unlock
open "$APP"
