#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 like `python3 -m http.server`, at a human pace:

    demo-server.py FOLDER PORT [MIB_PER_SECOND]

Each reply's body goes out in 64 KiB pieces, each when the bytes sent so far are due at the
given rate (default 3 MiB/s), so the demo's progress bars move as they do on a real link. Small
files such as the manifest still arrive at once. Logs each request to stderr as http.server does.
"""

import functools
import http.server
import sys
import time

PIECE = 64 * 1024


class PacedHandler(http.server.SimpleHTTPRequestHandler):
    rate = 3 * 1024 * 1024

    def copyfile(self, source, outputfile):
        started = time.monotonic()
        sent = 0
        while True:
            piece = source.read(PIECE)
            if not piece:
                break
            outputfile.write(piece)
            sent += len(piece)
            # Paced against the start, so sleeps that overrun do not add up.
            due = started + sent / self.rate
            wait = due - time.monotonic()
            if wait > 0:
                time.sleep(wait)


def main(args):
    if len(args) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    folder, port = args[0], int(args[1])
    if len(args) == 3:
        PacedHandler.rate = float(args[2]) * 1024 * 1024
    handler = functools.partial(PacedHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
