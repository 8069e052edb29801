"""Which art of a content folder the browser build's icons are drawn from.

The content names it in settings.json ("WEB_ICON": "art/file.svg#id", or a whole SVG file);
otherwise it is the first art of the library's title screen (a symbol made as
game_engine.units::TitleScreen).
"""

import json
import os
import re

TITLE_SCREEN = "game_engine.units::TitleScreen"
STRING_OR_COMMENT = re.compile(r'"(?:[^"\\]|\\.)*"|//[^\n]*')


class IconError(Exception):
    pass


def read_jsonc(path):
    with open(path, encoding="utf-8") as f:
        text = STRING_OR_COMMENT.sub(lambda m: "" if m.group().startswith("//") else m.group(), f.read())
    try:
        return json.loads(text)
    except json.JSONDecodeError as e:
        raise IconError(f"{path}: {e}")


def split_art(art):
    """"art/a.svg#id" -> ("art/a.svg", "id"); a whole file has no id."""
    file, _, element = art.partition("#")
    return file, element or None


def makes_title_screen(symbols, name, seen=()):
    symbol = symbols.get(name)
    if symbol is None or name in seen:
        return False
    base = symbol.get("extends", "")
    return base == TITLE_SCREEN or makes_title_screen(symbols, base, seen + (name,))


def title_art(content):
    library = read_jsonc(os.path.join(content, "library.json"))
    symbols = library.get("symbols", {})
    for name in symbols:
        if not makes_title_screen(symbols, name):
            continue
        for key in symbols[name].get("frames", []):
            for placement in key.get("placements", []):
                if "art" in placement:
                    return split_art(placement["art"])
    raise IconError(f"{content}: no WEB_ICON in settings.json and no art on a title screen ({TITLE_SCREEN}) to draw the icon from")


def icon_art(content, settings):
    """(file relative to the content folder, element id or None)."""
    named = settings.get("WEB_ICON")
    art = split_art(named) if named else title_art(content)
    if not os.path.isfile(os.path.join(content, art[0])):
        raise IconError(f"{content}: the icon's art file {art[0]} is missing")
    return art
