#!/bin/bash
T=$(mktemp -d /tmp/orvo.XXXXXX)
get() {  # url size file base span
  curl -fsSL "$1" -o "$3" & CP=$!
  while kill -0 $CP 2>/dev/null; do S=$(stat -f %z "$3" 2>/dev/null || echo 0); [ "$2" -gt 0 ] && echo "[ $(( $4 + S * $5 / $2 ))%]"; sleep 0.4; done
  wait $CP || { echo "Download failed: $1"; exit 1; }
}
get 'http://127.0.0.1:8000/Korvel/1.4.2/Korvel.component.zip' 1234567 "$T/au.zip" 0 45
get 'http://127.0.0.1:8000/Korvel/1.4.2/Korvel.vst3.zip' 2345678 "$T/v3.zip" 45 45
C="$HOME/Library/Audio/Plug-Ins/Components"; V="$HOME/Library/Audio/Plug-Ins/VST3"; mkdir -p "$C" "$V"
ditto -x -k "$T/au.zip" "$T/x" || exit 1
{ [ -e "$C/Korvel.component" ] || [ ! -e "$C/.Korvel.component.orvo-old" ] || mv "$C/.Korvel.component.orvo-old" "$C/Korvel.component"; }; rm -rf "$C/.Korvel.component.orvo-new."* "$C/.Korvel.component.orvo-old"; { ditto "$T/x/Korvel.component" "$C/.Korvel.component.orvo-new."$$ && /bin/bash -c '{ [ ! -e "$1" ] || mv "$1" "$3"; } && { mv "$2" "$1" || { mv "$3" "$1"; false; }; }' switch "$C/Korvel.component" "$C/.Korvel.component.orvo-new."$$ "$C/.Korvel.component.orvo-old"; } || { rm -rf "$C/.Korvel.component.orvo-new."$$; exit 1; }; rm -rf "$C/.Korvel.component.orvo-old"
ditto -x -k "$T/v3.zip" "$T/y" && { { [ -e "$V/Korvel.vst3" ] || [ ! -e "$V/.Korvel.vst3.orvo-old" ] || mv "$V/.Korvel.vst3.orvo-old" "$V/Korvel.vst3"; }; rm -rf "$V/.Korvel.vst3.orvo-new."* "$V/.Korvel.vst3.orvo-old"; { ditto "$T/y/Korvel.vst3" "$V/.Korvel.vst3.orvo-new."$$ && /bin/bash -c '{ [ ! -e "$1" ] || mv "$1" "$3"; } && { mv "$2" "$1" || { mv "$3" "$1"; false; }; }' switch "$V/Korvel.vst3" "$V/.Korvel.vst3.orvo-new."$$ "$V/.Korvel.vst3.orvo-old"; } || { rm -rf "$V/.Korvel.vst3.orvo-new."$$; false; }; rm -rf "$V/.Korvel.vst3.orvo-old"; }
killall -9 AudioComponentRegistrar >/dev/null 2>&1
rm -rf "$T"
echo "[100%]"
echo "Installed Korvel "'1.4.2'
