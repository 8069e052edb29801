#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1.

A file's precompressed sibling (NAME.br, NAME.gz, written by web/offline/make_offline.py) is sent
with its Content-Encoding when the browser accepts it, so no compression happens per request.
Every answer says no-cache: the browser revalidates, and a new build (and its service worker) is
seen on the next visit.
"""
import argparse
import http.server
import json
import os
import signal
import sys
import threading
from functools import partial

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".ico": "image/x-icon",
    ".ogg": "audio/ogg",
    ".wav": "audio/wav",
    ".ttf": "font/ttf",
    ".woff2": "font/woff2",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}

# Preferred first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def quality(params):
    for p in params:
        key, _, value = p.partition("=")
        if key.strip().lower() == "q":
            try:
                return float(value)
            except ValueError:
                return 0.0
    return 1.0


def accepted_encodings(header):
    """The codings an Accept-Encoding header allows (q=0 refuses one)."""
    accepted = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        if name and quality(fields[1:]) > 0:
            accepted.add(name)
    return accepted


class BuildHandler(http.server.SimpleHTTPRequestHandler):
    # HTTP/1.1: a browser revalidates an HTTP/1.0 answer by its date alone, never by its entity tag.
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    quiet = False
    access_log = None
    live = None
    access_lock = threading.Lock()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in accepted and os.path.isfile(path + suffix):
                return self.send_file(path, path + suffix, coding)
        return self.send_file(path, path, None)

    def send_file(self, path, served_path, coding):
        # Revalidation by an entity tag of the file's (and its sent copy's) nanosecond time: a
        # Last-Modified date has whole seconds, so a file rebuilt within the second of the copy a
        # browser holds would be answered "not modified" and the old build kept.
        try:
            f = open(served_path, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            stat, source = os.fstat(f.fileno()), os.stat(path)
            tag = f'"{source.st_mtime_ns:x}-{source.st_size:x}-{stat.st_mtime_ns:x}-{coding or "identity"}"'
            if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
                f.close()
                self.send_response(304)
                self.send_header("ETag", tag)
                self.end_headers()
                return None
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_header("Content-Length", str(stat.st_size))
            self.send_header("ETag", tag)
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)

    def do_GET(self):
        if self.live and self.live.answer(self):
            return
        self.body_bytes, self.body_encoding, self.status = 0, None, None
        super().do_GET()
        if self.access_log:
            self.record()

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def record(self):
        entry = {"path": self.path.split("?")[0], "status": self.status, "bytes": self.body_bytes,
                 "encoding": self.body_encoding}
        with self.access_lock, open(self.access_log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def copyfile(self, source, outputfile):
        # Counts what goes over the wire for the access log.
        start = source.tell()
        super().copyfile(source, outputfile)
        self.body_bytes = source.tell() - start

    def send_header(self, keyword, value):
        if keyword.lower() == "content-encoding":
            self.body_encoding = value
        super().send_header(keyword, value)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build on 127.0.0.1.")
    parser.add_argument("port", nargs="?", type=int, default=8000, help="port (0: any free port; default 8000)")
    parser.add_argument("--dir", default="build/web", help="folder to serve (default build/web)")
    parser.add_argument("--quiet", action="store_true", help="do not log each request")
    parser.add_argument("--access-log", help="append one JSON line per answer (path, status, body bytes, encoding)")
    parser.add_argument("--watch", metavar="CONTENT", help="watch this content folder and reload the open pages at every change")
    parser.add_argument("--checker", default="build/dressup", help="with --watch: the program whose --check-content checks a change")
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"serve: no web build in {args.dir} (run ./dev web first)")
    if not 0 <= args.port <= 65535:
        sys.exit(f"serve: {args.port} is not a port")

    BuildHandler.quiet = args.quiet
    BuildHandler.access_log = args.access_log
    if args.watch:
        BuildHandler.live = watched_content(args)
    handler = partial(BuildHandler, directory=args.dir)
    try:
        server = Server(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.exit(f"serve: cannot listen on 127.0.0.1:{args.port}: {e.strerror}")
    host, port = server.server_address[:2]
    print(f"Serving {args.dir} at http://{host}:{port}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
        if BuildHandler.live:
            BuildHandler.live.close()


def watched_content(args):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "watch"))
    from live_content import LiveContent
    if not os.path.isfile(os.path.join(args.watch, "library.json")):
        sys.exit(f"serve: no library.json in {args.watch}")
    if not os.access(args.checker, os.X_OK):
        sys.exit(f"serve: no program at {args.checker} to check the content with (./dev build makes it)")
    live = LiveContent(args.watch, args.checker, args.dir)
    # Stopped by a signal, the server still removes its generations of the content.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    live.start()
    print(f"Watching {args.watch}: the open pages reload at every change", flush=True)
    return live


if __name__ == "__main__":
    main()
