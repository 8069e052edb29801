#!/usr/bin/env python3
"""Splits the content for the browser into what the program starts with and what arrives later.

The boot folder (packed into dressup.data, there before main() runs) holds the library, the
settings, the bitmaps and the vector art the preloader screen shows: the art of every symbol placed
on the document's first frame, and of every symbol no placement places (code makes those, a parent
gate on the preloader for one). A document without a preloader on its first frame goes on at once,
so it keeps all its art. The rest of the art and the sounds are copied beside the page and listed in
arriving.json with their sizes: the page fetches them while the game's preloader runs and counts
their bytes on its bar.

A library this script cannot follow (broken JSON, no document symbol) keeps all its art in the
boot folder: the program then reports its faults with their places, as the desktop does.
"""
import argparse
import json
import os
import re
import shutil
import sys

# What the desktop content holds that a page never reads.
SKIPPED_FOLDERS = {"samples", "tools", "sounds"}
SKIPPED_SUFFIXES = (".script", ".md", ".py", ".sh", ".jsonc")
SOUND_FOLDER = "sounds"
SOUND_SUFFIXES = (".ogg", ".wav")

# A JSON string, or a comment (// to the end of its line, or /* ... */).
STRING_OR_COMMENT = re.compile(r'"(?:[^"\\]|\\.)*"|//[^\n]*|/\*.*?\*/', re.S)


def read_library(content):
    try:
        with open(os.path.join(content, "library.json"), encoding="utf-8") as f:
            text = STRING_OR_COMMENT.sub(lambda m: m.group() if m.group().startswith('"') else " ", f.read())
        library = json.loads(text)
    except (OSError, ValueError):
        return None
    return library if isinstance(library, dict) and isinstance(library.get("symbols"), dict) else None


def placements(symbol):
    for key in symbol.get("frames") or []:
        if isinstance(key, dict):
            yield from (p for p in key.get("placements") or [] if isinstance(p, dict))


def art_file(placement):
    """The vector art file a placement shows, relative to the content folder, or None. Bitmaps
    are decoded as the library loads, so they are always packed."""
    if isinstance(placement.get("art"), str):
        return os.path.normpath(placement["art"].split("#", 1)[0])
    return None


def first_frame(document):
    """The placements of the document's first frame."""
    frames = [k for k in document.get("frames") or [] if isinstance(k, dict)]
    if not frames or frames[0].get("frame", 1) != 1:
        return []
    return [p for p in frames[0].get("placements") or [] if isinstance(p, dict)]


def is_preloader(placement, symbols):
    """Whether a placement is a preloader: an instance name with the part "preloader" (as the
    document looks for one), or a symbol made from a class so named."""
    if "preloader" in str(placement.get("name", "")).split("_"):
        return True
    name, seen = placement.get("symbol"), set()
    while isinstance(name, str) and name not in seen:
        if "preloader" in name.lower():
            return True
        seen.add(name)
        name = symbols[name].get("extends") if name in symbols else None
    return False


def boot_art(library):
    """The art files the program needs before its preloader can show, or None for all of them
    (also where no preloader holds the document until the rest has arrived)."""
    symbols = library["symbols"]
    document = symbols.get(library.get("document"))
    if not isinstance(document, dict) or not all(isinstance(s, dict) for s in symbols.values()):
        return None
    placed = {p["symbol"] for s in symbols.values() for p in placements(s) if isinstance(p.get("symbol"), str)}
    shown = first_frame(document)
    if not any(is_preloader(p, symbols) for p in shown):
        return None
    files = {art_file(p) for p in shown if art_file(p)}
    start = [p["symbol"] for p in shown if isinstance(p.get("symbol"), str)]
    start += [n for n in symbols if n not in placed and n != library.get("document")]
    seen = set()
    while start:
        name = start.pop()
        if name in seen or name not in symbols:
            continue
        seen.add(name)
        for p in placements(symbols[name]):
            if isinstance(p.get("symbol"), str):
                start.append(p["symbol"])
            elif art_file(p):
                files.add(art_file(p))
    return files


def inside(content, rel):
    real = os.path.realpath(os.path.join(content, rel))
    return os.path.isfile(real) and os.path.commonpath([real, os.path.realpath(content)]) == os.path.realpath(content)


def arriving_art(content, library):
    if library is None:
        return []
    boot = boot_art(library)
    if boot is None:
        return []
    named = {art_file(p) for s in library["symbols"].values() if isinstance(s, dict) for p in placements(s)} - {None}
    # A file that is missing or leads outside the folder stays for the program to report.
    return sorted(f for f in named - boot if not f.startswith("..") and inside(content, f))


def sounds(content):
    folder = os.path.join(content, SOUND_FOLDER)
    if not os.path.isdir(folder):
        return []
    return sorted(f"{SOUND_FOLDER}/{n}" for n in os.listdir(folder) if n.lower().endswith(SOUND_SUFFIXES))


def packed_files(content):
    for folder, dirs, names in os.walk(content):
        rel_folder = os.path.relpath(folder, content)
        if rel_folder == ".":
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS)
        for name in sorted(names):
            if not name.endswith(SKIPPED_SUFFIXES):
                yield os.path.normpath(os.path.join(rel_folder, name))


def mirror(content, files, target):
    """target holds exactly these files of the content, each as it is now."""
    wanted = set(files)
    for folder, _, names in os.walk(target):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.relpath(path, target) not in wanted:
                os.remove(path)
    for rel in files:
        source, copy = os.path.join(content, rel), os.path.join(target, rel)
        os.makedirs(os.path.dirname(copy), exist_ok=True)
        if not os.path.isfile(copy) or os.path.getmtime(copy) != os.path.getmtime(source) or os.path.getsize(copy) != os.path.getsize(source):
            shutil.copy2(source, copy)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("content", help="the content folder (library.json, art, sounds, settings)")
    parser.add_argument("boot", help="the folder to pack into dressup.data")
    parser.add_argument("out", help="the page's folder: content/ and arriving.json go there")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.content, "library.json")):
        sys.exit(f"split_content: no library.json in {args.content}")

    os.makedirs(args.out, exist_ok=True)
    later = arriving_art(args.content, read_library(args.content)) + sounds(args.content)
    mirror(args.content, [f for f in packed_files(args.content) if f not in later], args.boot)
    mirror(args.content, later, os.path.join(args.out, "content"))
    entries = [{"path": f"/content/{f}", "url": f"content/{f}", "bytes": os.path.getsize(os.path.join(args.content, f))} for f in later]
    write_if_changed(os.path.join(args.out, "arriving.json"), json.dumps({"files": entries}, indent=1) + "\n")


if __name__ == "__main__":
    main()
