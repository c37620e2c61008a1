#!/usr/bin/env python3
"""A static site on 127.0.0.1 whose zip archives arrive slowly: the right Content-Length, then the
body a piece at a time, so a download is still under way whenever the test wants it to be.

    trickle-site.py ROOT [BYTES_PER_PIECE [SECONDS_BETWEEN]]

Prints "port N" once it listens; everything else it serves as a plain static server does."""
import functools
import http.server
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    piece = 1024
    pause = 0.5

    def do_GET(self):
        path = self.translate_path(self.path)
        if not path.endswith(".zip"):
            return super().do_GET()
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            return self.send_error(404)
        self.send_response(200)
        self.send_header("Content-Type", "application/zip")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            for start in range(0, len(data), self.piece):
                self.wfile.write(data[start:start + self.piece])
                self.wfile.flush()
                time.sleep(self.pause)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, fmt, *args):
        sys.stderr.write("%s\n" % (fmt % args))
        sys.stderr.flush()


def main():
    root = sys.argv[1]
    if len(sys.argv) > 2:
        Handler.piece = int(sys.argv[2])
    if len(sys.argv) > 3:
        Handler.pause = float(sys.argv[3])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
    server.daemon_threads = True
    print("port %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
