#!/usr/bin/env python3
"""Makes a browser build installable and playable offline.

Writes into the build folder: the app icons and favicon (rendered with rsvg-convert from the art
web/offline/icon_art.py chooses: the content's WEB_ICON, else its title screen's art), the web app
manifest, the service worker with this build's file list and version, its registration script, and
a .br and .gz copy of every file that compresses (web/serve.py sends those; any static server that
serves precompressed files can too).
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from icon_art import IconError, icon_art  # noqa: E402
ROOT = os.path.dirname(os.path.dirname(HERE))

ICON_SIZES = (192, 512)
FAVICON_SIZES = (16, 32, 48)
# The title screen's sky.
SKY = ("#b8e2ff", "#e8e4ff", "#ffe2ee")
BACKGROUND = "#e8e4ff"
THEME = "#b89af0"

COMPRESSIBLE = {".html", ".js", ".mjs", ".wasm", ".json", ".webmanifest", ".svg", ".css", ".txt", ".ttf", ".wav", ".data"}
GENERATED_SUFFIXES = (".br", ".gz")
WORKER = "sw.js"


def fail(message):
    sys.exit(f"make_offline: {message}")


# A JSON string, or a // comment to the end of its line.
STRING_OR_COMMENT = re.compile(r'"(?:[^"\\]|\\.)*"|//[^\n]*')


def read_settings(content):
    """content/settings.json is JSON with // comments."""
    path = os.path.join(content, "settings.json")
    with open(path, encoding="utf-8") as f:
        text = STRING_OR_COMMENT.sub(lambda m: "" if m.group().startswith("//") else m.group(), f.read())
    try:
        return json.loads(text)
    except json.JSONDecodeError as e:
        fail(f"{path}: {e}")


def run(cmd):
    try:
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    except FileNotFoundError:
        fail(f"{cmd[0]} is missing (./dev web installs it)")
    except subprocess.CalledProcessError as e:
        fail(f"{' '.join(cmd)} failed: {e.stderr.strip()}")


def icon_svg(logo_png, logo_w, logo_h, size):
    # The logo sits in the middle 70%, inside the circle a maskable icon keeps.
    scale = 0.70 * size / max(logo_w, logo_h)
    w, h = logo_w * scale, logo_h * scale
    return f"""<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{size}" height="{size}">
  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="{SKY[0]}"/><stop offset="0.6" stop-color="{SKY[1]}"/><stop offset="1" stop-color="{SKY[2]}"/>
  </linearGradient></defs>
  <rect width="{size}" height="{size}" fill="url(#sky)"/>
  <image xlink:href="{logo_png}" x="{(size - w) / 2:.2f}" y="{(size - h) / 2:.2f}" width="{w:.2f}" height="{h:.2f}"/>
</svg>"""


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def ico_from_pngs(pngs):
    """An .ico holding PNG images (every current browser reads them)."""
    header = struct.pack("<HHH", 0, 1, len(pngs))
    entries, offset = b"", 6 + 16 * len(pngs)
    for size, data in pngs:
        dim = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return header + entries + b"".join(data for _, data in pngs)


def make_icons(out, content, settings):
    try:
        art_file, art_id = icon_art(content, settings)
    except IconError as e:
        fail(str(e))
    source = os.path.join(content, art_file)
    with tempfile.TemporaryDirectory() as tmp:
        logo = os.path.join(tmp, "logo.png")
        run(["rsvg-convert"] + (["--export-id", art_id] if art_id else []) + ["--width", "1024", "--keep-aspect-ratio", source, "-o", logo])
        logo_w, logo_h = png_size(logo)
        for size in ICON_SIZES + FAVICON_SIZES:
            svg = os.path.join(tmp, f"icon-{size}.svg")
            with open(svg, "w", encoding="utf-8") as f:
                f.write(icon_svg("logo.png", logo_w, logo_h, size))
            run(["rsvg-convert", svg, "-o", os.path.join(tmp, f"icon-{size}.png")])
        for size in ICON_SIZES:
            shutil.copyfile(os.path.join(tmp, f"icon-{size}.png"), os.path.join(out, f"icon-{size}.png"))
        pngs = []
        for size in FAVICON_SIZES:
            with open(os.path.join(tmp, f"icon-{size}.png"), "rb") as f:
                pngs.append((size, f.read()))
        with open(os.path.join(out, "favicon.ico"), "wb") as f:
            f.write(ico_from_pngs(pngs))


def make_manifest(out, settings):
    name = settings.get("WINDOW_TITLE") or "Dress-up"
    manifest = {
        "name": name,
        "short_name": name,
        "start_url": ".",
        "scope": ".",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": BACKGROUND,
        "theme_color": THEME,
        # The art fills the square with the logo in the middle, so each icon serves both purposes.
        "icons": [
            {"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": purpose}
            for purpose in ("any", "maskable")
            for s in ICON_SIZES
        ],
    }
    with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


def build_files(out):
    """Every file the page may fetch, relative to the build folder, in a stable order."""
    files = []
    for folder, dirs, names in os.walk(out):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in names:
            if name.startswith(".") or name == WORKER or name.endswith(GENERATED_SUFFIXES):
                continue
            files.append(os.path.relpath(os.path.join(folder, name), out).replace(os.sep, "/"))
    return sorted(files)


def build_version(out, files, template):
    digest = hashlib.sha256(template.encode())
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(out, rel), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    return digest.hexdigest()[:16]


def file_digests(out, files):
    """Each file's SHA-256: the worker takes the page's own copy of a file only when it matches."""
    digests = {}
    for rel in files:
        with open(os.path.join(out, rel), "rb") as f:
            digests[rel] = hashlib.sha256(f.read()).hexdigest()
    return digests


# What the page must say for the browser to install the game and keep it.
PAGE_LINKS = ('rel="manifest" href="manifest.webmanifest"', 'src="register-sw.js"', 'href="favicon.ico"')


def check_page(out):
    with open(os.path.join(out, "index.html"), encoding="utf-8") as f:
        page = f.read()
    missing = [link for link in PAGE_LINKS if link not in page]
    if missing:
        fail(f"{out}/index.html lacks {', '.join(missing)}: the page could not be installed or kept offline")


def make_worker(out):
    with open(os.path.join(HERE, "service-worker.js"), encoding="utf-8") as f:
        template = f.read()
    files = build_files(out)
    version = build_version(out, files, template)
    # "./" is how the page is usually opened: the folder's address, not index.html.
    urls = ["./"] + files
    worker = (template.replace("@VERSION@", version).replace("@FILES@", json.dumps(urls, indent=2))
              .replace("@DIGESTS@", json.dumps(file_digests(out, files), indent=1)))
    with open(os.path.join(out, WORKER), "w", encoding="utf-8") as f:
        f.write(worker)
    return version, len(urls)


def up_to_date(target, source):
    return os.path.isfile(target) and os.path.getmtime(target) >= os.path.getmtime(source)


def precompress(out):
    """A .gz and .br copy beside each compressible file, kept only where they are smaller."""
    for rel in build_files(out) + [WORKER]:
        path = os.path.join(out, rel)
        if os.path.splitext(rel)[1] not in COMPRESSIBLE:
            continue
        size = os.path.getsize(path)
        gz, br = path + ".gz", path + ".br"
        if not up_to_date(gz, path):
            with open(path, "rb") as f, open(gz, "wb") as g:
                g.write(gzip.compress(f.read(), compresslevel=9, mtime=0))
        if not up_to_date(br, path):
            run(["brotli", "--force", "--quality=11", "--output=" + br, path])
        for copy in (gz, br):
            if os.path.getsize(copy) >= size:
                os.remove(copy)


def remove_stale_copies(out):
    for folder, _, names in os.walk(out):
        for name in names:
            if name.endswith(GENERATED_SUFFIXES) and not os.path.isfile(os.path.join(folder, name[:-3])):
                os.remove(os.path.join(folder, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.build, "index.html")):
        fail(f"no index.html in {args.build}")

    check_page(args.build)
    settings = read_settings(args.content)
    make_icons(args.build, args.content, settings)
    make_manifest(args.build, settings)
    shutil.copyfile(os.path.join(HERE, "register-sw.js"), os.path.join(args.build, "register-sw.js"))
    version, count = make_worker(args.build)
    remove_stale_copies(args.build)
    precompress(args.build)
    print(f"offline: {count} addresses precached, version {version}")


if __name__ == "__main__":
    main()
