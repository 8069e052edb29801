#!/usr/bin/env python3
"""Writes the browser build's index.html from the page's template.

Two things go into it at build time, so that they are there with the first paint:
- the loading look: the game's own preloader, as a light picture drawn from its art (the art the
  preloader's first frame places, and its loading bar's track and fill; not its title or buttons),
  letterboxed like the canvas, its bar's fill revealed from the left as the bytes come;
- the boot script (boot.js), given the size of every file the game starts with and the bytes of
  the content that arrives later (arriving.json), so the bar counts every byte of the visit from
  sizes the build knows, whatever a browser or a server says of them.
"""
import argparse
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from split_content import first_frame, is_preloader, placements, read_library, write_if_changed  # noqa: E402

SVG = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG)
# What the page fetches before the game's first frame, beside index.html itself.
BOOT_FILES = ("compositor.js", "picture-encoder.js", "page.js", "dressup.js", "dressup.data", "dressup.wasm", "arriving.json",
              "Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf")
STAGE = (1024, 768)


def fail(message):
    sys.exit(f"make_page: {message}")


def transform(placement):
    parts = []
    if placement.get("x", 0) or placement.get("y", 0):
        parts.append(f"translate({placement.get('x', 0)} {placement.get('y', 0)})")
    if placement.get("rotation", 0):
        parts.append(f"rotate({placement['rotation']})")
    if placement.get("scaleX", 1) != 1 or placement.get("scaleY", 1) != 1:
        parts.append(f"scale({placement.get('scaleX', 1)} {placement.get('scaleY', 1)})")
    return " ".join(parts)


class ArtFiles:
    """The content's SVG files, their elements by id, and their definitions with ids made unique."""

    def __init__(self, content):
        self.content = content
        self.files = {}
        self.defs = []

    def element(self, ref):
        path, _, ident = ref.partition("#")
        if path not in self.files:
            self.files[path] = self.load(path, f"a{len(self.files)}_")
        prefix, root = self.files[path]
        for e in root.iter():
            if e.get("id") == ident:
                return self.prefixed(e, prefix)
        fail(f"no '{ident}' in {path}")

    def load(self, path, prefix):
        try:
            root = ET.parse(os.path.join(self.content, path)).getroot()
        except (OSError, ET.ParseError) as e:
            fail(f"cannot read {path}: {e}")
        for defs in root.iter(f"{{{SVG}}}defs"):
            for d in defs:
                self.defs.append(self.prefixed(d, prefix))
        return prefix, root

    @staticmethod
    def prefixed(element, prefix):
        text = ET.tostring(element, encoding="unicode")
        text = re.sub(r'\bid="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', text)
        text = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", text)
        return re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', text)


def extends_chain(name, symbols):
    seen = []
    while isinstance(name, str) and name not in seen:
        seen.append(name)
        name = symbols[name].get("extends") if name in symbols else None
    return seen


def is_loading_bar(placement, symbols):
    return any(n.endswith("LoadingBar") for n in extends_chain(placement.get("symbol"), symbols))


def first_placements(symbol):
    frames = [k for k in symbol.get("frames") or [] if isinstance(k, dict)]
    return [p for p in (frames[0].get("placements") or []) if isinstance(p, dict)] if frames else []


def loading_look(content):
    """The look's SVG groups (background, bar track, the fill and its box in stage coordinates), or
    None where the document shows no preloader with a bar."""
    library = read_library(content)
    if library is None:
        return None
    symbols = library["symbols"]
    document = symbols.get(library.get("document"))
    if not isinstance(document, dict):
        return None
    preloader = next((p for p in first_frame(document) if is_preloader(p, symbols) and p.get("symbol") in symbols), None)
    if preloader is None:
        return None
    art = ArtFiles(content)
    look, bar = [], None
    for p in first_placements(symbols[preloader["symbol"]]):
        if isinstance(p.get("art"), str):
            look.append(f'<g transform="{transform(p)}">{art.element(p["art"])}</g>')
        elif is_loading_bar(p, symbols) and bar is None:
            bar = p
    if bar is None:
        return None
    track, fill = [], None
    for p in first_placements(symbols[bar["symbol"]]):
        if isinstance(p.get("art"), str):
            track.append(f'<g transform="{transform(p)}">{art.element(p["art"])}</g>')
        elif p.get("name") == "fill" and p.get("symbol") in symbols:
            fill = (p, [q for q in first_placements(symbols[p["symbol"]]) if isinstance(q.get("art"), str)])
    if not fill or not fill[1]:
        return None
    box = fill_box(content, fill[1][0]["art"])
    # The fill's box on the stage (the preloader, the bar and the fill placed without scale).
    at_x = preloader.get("x", 0) + bar.get("x", 0) + fill[0].get("x", 0)
    at_y = preloader.get("y", 0) + bar.get("y", 0) + fill[0].get("y", 0)
    stage_box = {"x": at_x + box[0], "y": at_y + box[1], "width": box[2], "height": box[3]}
    fill_art = "".join(f'<g transform="{transform(q)}">{art.element(q["art"])}</g>' for q in fill[1])
    placed = f'translate({at_x - fill[0].get("x", 0)} {at_y - fill[0].get("y", 0)})'
    background = first_fill(look[0]) if look else "#000000"
    return {
        "defs": used_defs(art.defs, "".join(look + track) + fill_art),
        "look": f'<g class="look" transform="{transform(preloader)}">{"".join(look)}<g class="bar" transform="{transform(bar)}">{"".join(track)}</g></g>',
        "fill": f'<clipPath id="loading-clip"><rect id="loading-fill" x="{stage_box["x"]}" y="{stage_box["y"]}" width="0" height="{stage_box["height"]}"/></clipPath>'
                f'<g class="bar" clip-path="url(#loading-clip)"><g transform="{placed}"><g transform="{transform(fill[0])}">{fill_art}</g></g></g>',
        "box": stage_box,
        "background": background,
    }


def used_defs(defs, drawn):
    """The definitions the drawn groups refer to, and those they refer to in turn."""
    by_id = {m.group(1): d for d in defs for m in [re.search(r'\bid="([^"]+)"', d)] if m}
    wanted, todo = [], re.findall(r'(?:url\(#|href="#)([^)"]+)', drawn)
    while todo:
        ident = todo.pop()
        if ident in by_id and ident not in wanted:
            wanted.append(ident)
            todo += re.findall(r'(?:url\(#|href="#)([^)"]+)', by_id[ident])
    return "".join(by_id[i] for i in wanted)


def fill_box(content, ref):
    """The box of the fill's first rectangle, in the art's own coordinates."""
    path, _, ident = ref.partition("#")
    root = ET.parse(os.path.join(content, path)).getroot()
    for e in root.iter():
        if e.get("id") == ident:
            rect = next(e.iter(f"{{{SVG}}}rect"), None)
            if rect is None:
                fail(f"the bar's fill {ref} has no rectangle to measure")
            return tuple(float(rect.get(k, 0)) for k in ("x", "y", "width", "height"))
    fail(f"no '{ident}' in {path}")


def first_fill(group):
    m = re.search(r'fill="(#[0-9a-fA-F]{6})"', group)
    return m.group(1).lower() if m else "#000000"


def look_svg(look):
    if look is None:
        return '<svg id="loading" data-background="#000000" aria-hidden="true"></svg>'
    return (f'<svg id="loading" data-background="{look["background"]}" viewBox="0 0 {STAGE[0]} {STAGE[1]}" '
            f'preserveAspectRatio="xMidYMid meet" aria-hidden="true"><defs>{look["defs"]}</defs>{look["look"]}{look["fill"]}</svg>')


def boot_sizes(out):
    files = {}
    for name in BOOT_FILES:
        path = os.path.join(out, name)
        if not os.path.isfile(path):
            fail(f"no {name} in {out}")
        files[name] = os.path.getsize(path)
    with open(os.path.join(out, "arriving.json"), encoding="utf-8") as f:
        content = sum(int(e["bytes"]) for e in json.load(f).get("files", []))
    return files, content


# A line of the boot script that holds only a comment: left out of the page, which every visit
# downloads (a third of the script's bytes). The script must hold no template literal, whose
# lines could look so.
COMMENT_LINE = re.compile(r"^[ \t]*//.*\n", re.M)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("template", help="the page's index.html with its @LOADING_LOOK@ and @BOOT@ places")
    parser.add_argument("boot", help="boot.js")
    parser.add_argument("content", help="the content folder the game plays")
    parser.add_argument("out", help="the build folder: its files are measured and its index.html written")
    args = parser.parse_args()
    with open(args.template, encoding="utf-8") as f:
        page = f.read()
    with open(args.boot, encoding="utf-8") as f:
        boot = f.read()
    for place in ("<!-- @LOADING_LOOK@ -->", "<!-- @BOOT@ -->"):
        if place not in page:
            fail(f"{args.template} has no {place}")
    look = loading_look(args.content)
    files, content = boot_sizes(args.out)
    build = {"files": files, "content": content, "fill": look["box"] if look else None}
    marker = 'var BUILD = {"files": {}, "content": 0, "fill": null};'
    if marker not in boot:
        fail(f"{args.boot} has no '{marker}'")
    boot = COMMENT_LINE.sub("", boot.replace(marker, f"var BUILD = {json.dumps(build)};"))
    if "`" in boot:
        fail(f"{args.boot} holds a backtick: a line left out as a comment could have been inside a template literal")
    page = page.replace("<!-- @LOADING_LOOK@ -->", look_svg(look)).replace("<!-- @BOOT@ -->", f"<script>\n{boot}</script>")
    write_if_changed(os.path.join(args.out, "index.html"), page)


if __name__ == "__main__":
    main()
