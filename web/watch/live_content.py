"""Live reload for web/serve.py --watch: the content folder is watched while the browser build is
served, and every change reaches the open pages.

A change is checked by the program's own check (dressup --check-content). Content that passes is
split again as the browser build splits it (web/boot/split_content.py) into a new generation of
the server's own, never into the build folder: the files still arriving (content/, arriving.json)
are served from it in place of the build's, and the boot files, which the build packed into
dressup.data with the program, are handed to the page by its watch script (watch.js), which
writes them over the packed ones before the program starts. So no change of content relinks the
program. The pages hear of it through server-sent events on /__watch/events: "reload" (they reload
and go back to the screen that was on show) or "fault" (the check's lines, shown over the game,
which plays on with the content before).
"""
import json
import os
import re
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SPLIT_SCRIPT = os.path.join(os.path.dirname(HERE), "boot", "split_content.py")
WATCH_SCRIPT = os.path.join(HERE, "watch.js")
PREFIX = "/__watch/"
# The watch script goes into the page right after the boot script, inline, so it runs before the
# boot script runs the page's own scripts (page.js and the program come by fetch).
AFTER_BOOT_TAG = '<script src="register-sw.js"'
# The build's sizes as web/boot/make_page.py wrote them into the boot script.
BUILD_SIZES = re.compile(r'var BUILD = (\{.*?\});')
# In watch mode the game's offline worker, which answers from its cache first, would hide every
# change: this one replaces it, drops its caches and lets every request through.
PASS_THROUGH_WORKER = b"""// Served by web/serve.py --watch in place of the offline worker: nothing is cached.
self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names.map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});
"""
POLL_SECONDS = 0.3
PING_SECONDS = 15
CHECK_SECONDS = 120


def snapshot(content):
    """Every file's path, size and time; editors' hidden and backup files left out."""
    files = {}
    for folder, dirs, names in os.walk(content):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in names:
            if name.startswith(".") or name.endswith("~"):
                continue
            path = os.path.join(folder, name)
            try:
                stat = os.stat(path)
            except OSError:
                continue
            files[os.path.relpath(path, content)] = (stat.st_size, stat.st_mtime_ns)
    return files


def inside(folder, rel):
    """The file rel names under folder, or None when it leads out of it or is not there."""
    real = os.path.realpath(os.path.join(folder, rel))
    if os.path.commonpath([real, os.path.realpath(folder)]) != os.path.realpath(folder) or not os.path.isfile(real):
        return None
    return real


def files_under(folder):
    for base, _, names in os.walk(folder):
        for name in names:
            yield os.path.relpath(os.path.join(base, name), folder).replace(os.sep, "/")


class LiveContent:
    def __init__(self, content, checker, build):
        self.content = os.path.realpath(content)
        self.checker = checker
        self.build = build
        self.work = tempfile.mkdtemp(prefix="dressup-watch-")
        # A server started again gives other names to its generations: a page of the one before reloads.
        self.started = f"{int(time.time() * 1000):x}"
        self.count = 0
        self.generation = None
        self.fault = None
        self.lock = threading.Lock()
        self.listeners = set()

    # ---- the content

    def start(self):
        self.rebuild()
        threading.Thread(target=self.watch, daemon=True).start()

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def watch(self):
        seen = snapshot(self.content)
        while True:
            time.sleep(POLL_SECONDS)
            now = snapshot(self.content)
            if now == seen:
                continue
            # A save often comes as several writes: the folder is read once it has settled.
            time.sleep(POLL_SECONDS)
            settled = snapshot(self.content)
            if settled != now:
                continue
            seen = settled
            self.changed()

    def changed(self):
        fault = self.check()
        if fault:
            with self.lock:
                self.fault = fault
            print(f"[watch] {fault}", flush=True)
            self.send("fault", {"text": fault})
            return
        self.rebuild()
        print(f"[watch] content reloaded from {self.content}", flush=True)
        self.send("reload", {"generation": self.generation})

    def check(self):
        """The check's lines when the content has faults, else None."""
        try:
            run = subprocess.run([self.checker, "--check-content", self.content], stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True, timeout=CHECK_SECONDS)
        except subprocess.TimeoutExpired:
            return f"the content check took longer than {CHECK_SECONDS} s"
        if run.returncode == 0:
            return None
        return run.stdout.strip() or f"the content check failed ({run.returncode})"

    def rebuild(self):
        """Splits the content into a new generation; the one before stays for pages still loading it."""
        self.count += 1
        name = f"{self.started}-{self.count}"
        target = os.path.join(self.work, name)
        split = subprocess.run([sys.executable, SPLIT_SCRIPT, self.content, os.path.join(target, "boot"),
                                os.path.join(target, "out")], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if split.returncode:
            shutil.rmtree(target, ignore_errors=True)
            print(f"[watch] the content could not be split: {split.stdout.strip()}", flush=True)
            return
        with self.lock:
            old, self.generation, self.fault = self.generation, name, None
        for kept in os.listdir(self.work):
            if kept not in (name, old):
                shutil.rmtree(os.path.join(self.work, kept), ignore_errors=True)

    def generation_dir(self, name=None):
        with self.lock:
            return os.path.join(self.work, name or self.generation)

    # ---- the pages

    def send(self, event, data):
        with self.lock:
            for listener in list(self.listeners):
                listener.put((event, data))

    def answer(self, handler):
        """Answers the requests watch mode changes; False for those the build folder answers."""
        path = handler.path.split("?", 1)[0].split("#", 1)[0]
        if path in ("/", "/index.html"):
            return self.send_page(handler)
        if path == "/sw.js":
            return send_bytes(handler, PASS_THROUGH_WORKER, "text/javascript; charset=utf-8")
        if path == "/arriving.json" or path.startswith("/content/"):
            return self.send_file(handler, os.path.join(self.generation_dir(), "out"), path[1:])
        if not path.startswith(PREFIX):
            return False
        what = path[len(PREFIX):]
        if what == "watch.js":
            with open(WATCH_SCRIPT, "rb") as f:
                return send_bytes(handler, f.read(), "text/javascript; charset=utf-8")
        if what == "boot.json":
            return send_bytes(handler, json.dumps(self.boot_list()).encode(), "application/json")
        if what == "events":
            return self.stream_events(handler)
        if what.startswith("boot/"):
            name, _, rel = what[len("boot/"):].partition("/")
            if os.path.isdir(os.path.join(self.work, name)) and "/" not in name and name not in ("", ".", ".."):
                return self.send_file(handler, os.path.join(self.work, name, "boot"), rel)
        handler.send_error(404, "File not found")
        return True

    def send_page(self, handler):
        with open(os.path.join(self.build, "index.html"), encoding="utf-8") as f:
            page = f.read()
        at = page.find(AFTER_BOOT_TAG)
        if at < 0:
            at = page.find("</body>")
        with open(WATCH_SCRIPT, encoding="utf-8") as f:
            tag = "<script>\n" + f.read().replace("</", "<\\/") + "</script>\n"
        page = self.with_current_sizes(page[:at] + tag + page[at:])
        return send_bytes(handler, page.encode(), "text/html; charset=utf-8")

    def with_current_sizes(self, page):
        """The boot script checks every file it fetches against the sizes the build wrote into the
        page: arriving.json and the content it lists are the watched content's now."""
        match = BUILD_SIZES.search(page)
        if not match:
            return page
        build = json.loads(match.group(1))
        listed = os.path.join(self.generation_dir(), "out", "arriving.json")
        try:
            with open(listed, "rb") as f:
                text = f.read()
        except OSError:
            return page
        build["files"]["arriving.json"] = len(text)
        build["content"] = sum(int(e["bytes"]) for e in json.loads(text).get("files", []))
        return page[:match.start(1)] + json.dumps(build) + page[match.end(1):]

    def send_file(self, handler, folder, rel):
        real = inside(folder, rel)
        if not real:
            handler.send_error(404, "File not found")
            return True
        with open(real, "rb") as f:
            return send_bytes(handler, f.read(), handler.guess_type(real))

    def boot_list(self):
        with self.lock:
            name = self.generation
        folder = os.path.join(self.work, name)
        boot = sorted(files_under(os.path.join(folder, "boot")))
        with open(os.path.join(folder, "out", "arriving.json"), encoding="utf-8") as f:
            arriving = [entry["path"] for entry in json.load(f)["files"]]
        return {"generation": name, "arriving": arriving,
                "files": [{"path": f"/content/{rel}", "url": f"__watch/boot/{name}/{rel}"} for rel in boot]}

    def stream_events(self, handler):
        handler.send_response(200)
        handler.send_header("Content-Type", "text/event-stream")
        handler.send_header("Connection", "close")
        handler.end_headers()
        handler.close_connection = True
        events = queue.Queue()
        with self.lock:
            self.listeners.add(events)
            events.put(("state", {"generation": self.generation, "fault": self.fault}))
        try:
            while True:
                try:
                    event, data = events.get(timeout=PING_SECONDS)
                    handler.wfile.write(f"event: {event}\ndata: {json.dumps(data)}\n\n".encode())
                except queue.Empty:
                    handler.wfile.write(b": still here\n\n")
                handler.wfile.flush()
        except OSError:
            pass
        finally:
            with self.lock:
                self.listeners.discard(events)
        return True


def send_bytes(handler, data, content_type):
    handler.send_response(200)
    handler.send_header("Content-Type", content_type)
    handler.send_header("Content-Length", str(len(data)))
    handler.end_headers()
    handler.wfile.write(data)
    return True
