#!/usr/bin/env python3
"""The soak run's download site: a manifest that changes every minute and a site that fails now
and then, served on 127.0.0.1.

    soak-site.py DIR TOOLS_BIN SIGN_KEY PORT_FILE PUBLISHER

Every minute (a "generation") three plugins get a new version whose bundles are signed with
SIGN_KEY by the bundle's codesign and archived with its ditto, so the hub always has updates to
install; its list is stamped and signed with the same key by orvo-publish (PUBLISHER). Every fourth minute the site answers
503 to everything for 30 seconds. The chosen port is written to PORT_FILE.
"""

import http.server
import json
import os
import pathlib
import subprocess
import sys
import threading
import time

# orvo-publish, named on the command line.
PUBLISHER = []

PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>CFBundleExecutable</key>
  <string>{key}</string>
  <key>CFBundleIdentifier</key>
  <string>com.velquor.{identifier}</string>
  <key>CFBundleShortVersionString</key>
  <string>{version}</string>
</dict>
</plist>
"""
KEYS = ["Korvel", "Pellin", "Ferrin"]
START = time.time()


def generation():
    return int((time.time() - START) // 60)


def failing():
    minute = generation()
    return minute % 4 == 3 and (time.time() - START) % 60 < 30


def make_site(root, tools, sign_key, gen):
    site = root / ("gen-%d" % gen)
    if site.exists():
        return site
    partial = root / ("gen-%d.partial" % gen)
    items = {}
    for key in KEYS:
        version = "2.0.%d" % gen
        for kind in ("component", "vst3"):
            bundle = partial / "src" / key / ("%s.%s" % (key, kind))
            (bundle / "Contents" / "MacOS").mkdir(parents=True, exist_ok=True)
            (bundle / "Contents" / "Info.plist").write_text(PLIST.format(key=key, identifier="%s.%s" % (key.lower(), "au" if kind == "component" else kind), version=version))
            exe = bundle / "Contents" / "MacOS" / key
            exe.write_bytes(os.urandom(256 * 1024))
            exe.chmod(0o755)
            subprocess.run([str(tools / "codesign"), "--sign", str(sign_key), "--force", str(bundle)], check=True)
            out = partial / key / version
            out.mkdir(parents=True, exist_ok=True)
            subprocess.run([str(tools / "ditto"), "-c", "-k", "--keepParent", str(bundle),
                            str(out / (bundle.name + ".zip"))], check=True)
        rel = "%s/%s/" % (key, version)
        items[key] = {
            "version": version,
            "au": rel + key + ".component.zip",
            "auSize": (partial / key / version / (key + ".component.zip")).stat().st_size,
            "vst3": rel + key + ".vst3.zip",
            "vst3Size": (partial / key / version / (key + ".vst3.zip")).stat().st_size,
            "notes": "%s | Soak | Generation %d\n- Changed again\n" % (version, gen),
        }
    (partial / "manifest.json").write_text(json.dumps({"items": items, "hub": {"version": "1.7.0"}}))
    # Stamped and signed as the maker's site is, with the key the soaked build trusts.
    subprocess.run([str(PUBLISHER[0]), "sign", str(partial), "--manifest-key", str(sign_key)], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["rm", "-rf", str(partial / "src")], check=True)
    partial.rename(site)
    return site


def main(args):
    root, tools, sign_key, port_file, publisher = (pathlib.Path(a) for a in args[:5])
    PUBLISHER.append(publisher)
    root.mkdir(parents=True, exist_ok=True)
    make_site(root, tools, sign_key, 0)

    def refresh():
        while True:
            make_site(root, tools, sign_key, generation())
            time.sleep(5)

    threading.Thread(target=refresh, daemon=True).start()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def translate_path(self, path):
            gen = generation()
            site = root / ("gen-%d" % gen)
            if not site.exists():
                site = root / ("gen-%d" % max(gen - 1, 0))
            self.directory = str(site)
            return super().translate_path(path)

        def do_GET(self):
            if failing():
                self.send_error(503, "Down for a moment")
                return
            super().do_GET()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    port_file.write_text(str(server.server_address[1]))
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
