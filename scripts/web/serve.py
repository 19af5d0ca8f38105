#!/usr/bin/env python3
"""Serves the browser build's page folder on 127.0.0.1, sending the brotli or gzip copy of a file beside it when
the browser takes that encoding (the build writes both), with the types browsers want (application/wasm).

    python3 scripts/web/serve.py build/web [--port 8080]

--port 0 picks a free port. The address is printed once the server listens ("serving DIR at URL").
"""
import argparse
import http.server
import os
import socketserver
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}
# Best first: what a browser takes decides which copy goes out.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class PageHandler(http.server.BaseHTTPRequestHandler):
    root = "."

    def do_GET(self):
        self.send(head_only=False)

    def do_HEAD(self):
        self.send(head_only=True)

    def send(self, head_only):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        name = os.path.basename(path)
        extension = os.path.splitext(name)[1]
        # Only the page's own files, by name: nothing below or above the folder, no listings.
        if "/" in path.lstrip("/") or extension not in TYPES:
            self.send_error(404)
            return
        plain = os.path.join(self.root, name)
        if not os.path.isfile(plain):
            self.send_error(404)
            return
        accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")]
        chosen, encoding = plain, None
        for candidate, suffix in ENCODINGS:
            if candidate in accepted and os.path.isfile(plain + suffix):
                chosen, encoding = plain + suffix, candidate
                break
        with open(chosen, "rb") as source:
            body = source.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES[extension])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if not head_only:
            self.wfile.write(body)

    def log_message(self, format, *args):
        if os.environ.get("PEDALWING_SERVE_QUIET") != "1":
            super().log_message(format, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.folder, "index.html")):
        sys.exit(f"serve: no index.html in {options.folder}: build it first (bash scripts/build-web.sh)")
    PageHandler.root = os.path.abspath(options.folder)
    with Server(("127.0.0.1", options.port), PageHandler) as server:
        url = f"http://127.0.0.1:{server.server_address[1]}/"
        print(f"serving {options.folder} at {url}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
