#!/usr/bin/env python3
"""Writes content/art/library-fragment.jsonc: library symbols (in the format of docs/content.md)
for the pieces whose structure follows from the art alone: the dress-up character and its 42
item elements in their depth order, the buttons with their three looks, the music and sound
switches, the star burst, the star and sparkle clips, the transition cover and the loading bar.
The units that place them are left to the full library. Class names of classes not yet in the
engine are marked in the comments at the top of the output; change them here and run again."""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "art", "library-fragment.jsonc")

# Where the character's art sits inside the body symbol: the dress-up unit places "char" at its
# own origin, and the star burst at char + (717.4, 373.4) then lands on the character's middle.
BODY_OFFSET = (567, 100)

ITEM_CLASS = "game_engine.items::Item"
DRESSUP_BODY_CLASS = "fclass.bodies::DressUpBody"
REPLACE_BODY_CLASS = "fclass.bodies::ReplaceBodyDressUp"
LOADING_BAR_CLASS = "game_engine.progress_bar::LoadingBar"
STEA2_CLASS = "fclass.bodies::Stea2"


def element(item, part):
    return "item_%d_1_%d" % (item, part)


def element_file(item):
    if item <= 6:
        return "hair.svg"
    if item <= 12 or item == 31:
        return "outfits.svg"
    if item <= 18:
        return "shoes.svg"
    if item <= 24:
        return "accessories.svg"
    return "bags.svg"


def parts_of(item):
    return [1, 2] if (1 <= item <= 6 or 8 <= item <= 12) else [1]


def body_layers():
    """The body's children, back to front: ("art", id) or ("item", item, part)."""
    layers = [("art", "character.svg", "body_shadow")]
    layers += [("item", h, 2) for h in range(1, 7)]
    layers += [("art", "character.svg", "body"), ("art", "character.svg", "body_leotard")]
    layers += [("item", s, 1) for s in range(13, 19)]
    layers += [("item", 31, 1)]
    layers += [("item", o, 2) for o in range(8, 13)]
    layers += [("item", o, 1) for o in range(7, 13)]
    layers += [("item", n, 1) for n in (19, 23)]
    layers += [("item", b, 1) for b in range(25, 31)]
    layers += [("item", h, 1) for h in range(1, 7)]
    layers += [("item", n, 1) for n in (21, 22, 20, 24)]
    return layers


def element_symbol_name(item, part):
    return "Item_%d_1_%d_" % (item, part)


def symbols():
    syms = {}
    # every element is an Item entity showing its own art
    for item in range(1, 32):
        for part in parts_of(item):
            syms[element_symbol_name(item, part)] = {
                "extends": ITEM_CLASS,
                "frames": [{"placements": [{"id": 1, "art": "art/%s#%s" % (element_file(item), element(item, part))}]}],
            }
    # the two character classes declare the same children, so the dressed body can stand in for
    # the end screen's placeholder
    placements = []
    x, y = BODY_OFFSET
    for pid, layer in enumerate(body_layers(), start=1):
        if layer[0] == "art":
            placements.append({"id": pid, "art": "art/%s#%s" % (layer[1], layer[2]), "x": x, "y": y})
        else:
            item, part = layer[1], layer[2]
            placements.append({"id": pid, "symbol": element_symbol_name(item, part), "name": element(item, part),
                               "x": x, "y": y})
    syms["DressUpChar_"] = {"extends": DRESSUP_BODY_CLASS, "frames": [{"placements": placements}]}
    syms["EndScreenChar_"] = {"extends": REPLACE_BODY_CLASS, "frames": [{"placements": placements}]}

    # buttons: three frames (normal, hover, pressed), a look with an icon on top
    def movie_button(cls, look, icon, extra=None):
        frames = []
        # each look needs a placement id of its own; the icon stays one instance above them
        for look_id, state in enumerate(("normal", "hover", "pressed"), start=1):
            p = [{"id": look_id, "art": "art/buttons.svg#%s_%s" % (look, state)}]
            if icon:
                p.append({"id": 10, "art": "art/icons.svg#%s" % icon, "y": 2 if state == "pressed" else 0})
            frames.append({"label": state, "placements": p})
        sym = {"extends": cls, "frames": frames}
        if extra:
            sym.update(extra)
        return sym

    B = "game_engine.buttons::"
    buttons = {
        "NextButton_": (B + "NextButton", "round_pink", "icon_next"),
        "NextButtonDressup_": (B + "NextButton", "round_yellow", "icon_next"),
        "BackButton_": (B + "BackButton", "round_blue", "icon_back"),
        "ReplayButton_": (B + "ReplayButton", "round_blue", "icon_replay"),
        "CreditsButton_": (B + "CreditsButton", "round_blue", "icon_credits"),
        "SaveButton_": (B + "SaveButton", "round_mint", "icon_save"),
        "HomeButton_": (B + "MovieButton", "round_blue", "icon_home"),
        "RandomButton_": (B + "MovieButton", "round_mint", "icon_random"),
        "ResetButton_": (B + "MovieButton", "round_mint", "icon_reset"),
        "FacebookButton_": (B + "MovieButton", "round_lilac", "icon_globe"),
        "YouTubeButton_": (B + "YouTubeButton", "round_lilac", "icon_video"),
        "MoreGamesButton_": (B + "MovieButton", "round_lilac", "icon_joystick"),
        "PlayButton_": (B + "MovieButton", "round_yellow", "icon_play"),
        "CategoryHair_": (B + "MovieButton", "cat_button", "icon_cat_hair"),
        "CategoryOutfits_": (B + "MovieButton", "cat_button", "icon_cat_outfit"),
        "CategoryShoes_": (B + "MovieButton", "cat_button", "icon_cat_shoes"),
        "CategoryAccessories_": (B + "MovieButton", "cat_button", "icon_cat_accessories"),
        "CategoryBags_": (B + "MovieButton", "cat_button", "icon_cat_bag"),
        "PageNext_": (B + "MovieButton", "page", "icon_page_next"),
        "PagePrev_": (B + "MovieButton", "page", "icon_page_prev"),
        "PortalLink1_": (B + "MovieButton", "round_pink", "icon_heart"),
        "PortalLink2_": (B + "MovieButton", "round_yellow", "icon_star"),
        "PortalLink3_": (B + "MovieButton", "round_lilac", "icon_joystick"),
        "PortalLink4_": (B + "MovieButton", "round_mint", "icon_cat_outfit"),
    }
    for name, (cls, look, icon) in buttons.items():
        syms[name] = movie_button(cls, look, icon)
    # the logo button keeps its logo on all three frames and grows a little under the pointer
    syms["LogoButton_"] = {"extends": B + "LogoButton", "frames": [
        {"label": s, "placements": [{"id": 1, "art": "art/decorations.svg#portal_logo", "scaleX": k, "scaleY": k}]}
        for s, k in (("normal", 1), ("hover", 1.08), ("pressed", 0.96))]}
    syms["StudioLogoButton_"] = {"extends": B + "MovieButton", "frames": [
        {"label": s, "placements": [{"id": 1, "art": "art/decorations.svg#studio_logo", "scaleX": k, "scaleY": k}]}
        for s, k in (("normal", 1), ("hover", 1.08), ("pressed", 0.96))]}
    # the item button frame: the full library adds the item's own art on top of each frame
    syms["ItemButtonFrame_"] = movie_button("runtime.display::Clip", "item_button", None)

    # the two switches: frame 1 on, frame 2 off
    for name, cls, on, off in (("MusicSwitch_", B + "MusicButton", "icon_music_on", "icon_music_off"),
                               ("SoundsSwitch_", B + "SoundsButton", "icon_sound_on", "icon_sound_off")):
        syms[name] = {"extends": cls, "frames": [
            {"label": label, "placements": [{"id": 1, "art": "art/buttons.svg#round_lilac_normal"},
                                            {"id": 2 if label == "on" else 3, "art": "art/icons.svg#%s" % icon}]}
            for label, icon in (("on", on), ("off", off))]}

    # the star burst: a ring spreads and fades while six stars fly out, turning; done on frame 29
    ring = {"id": 1, "art": "art/decorations.svg#stea_ring", "scaleX": 0.2, "scaleY": 0.2, "tween": True}
    stars = []
    pieces = ["stea_star", "stea_star_pink", "stea_star_small"]
    import math
    for k in range(6):
        a = math.radians(k * 60 - 90)
        stars.append((k + 2, pieces[k % 3], round(90 * math.cos(a), 1), round(90 * math.sin(a), 1)))
    first = [ring] + [{"id": pid, "art": "art/decorations.svg#%s" % art, "scaleX": 0.3, "scaleY": 0.3,
                       "tween": True} for pid, art, _, _ in stars]
    middle = [{"id": 1, "scaleX": 1.6, "scaleY": 1.6, "alpha": 0}] + [
        {"id": pid, "x": x * 0.8, "y": y * 0.8, "scaleX": 1, "scaleY": 1, "rotation": 144, "tween": True}
        for pid, _, x, y in stars]
    last = [{"id": pid, "x": x, "y": y, "scaleX": 0.6, "scaleY": 0.6, "rotation": 216, "alpha": 0}
            for pid, _, x, y in stars]
    syms[STEA2_CLASS] = {"frames": [
        {"frame": 1, "duration": 18, "actions": ["pointerOff"], "placements": first},
        {"frame": 19, "duration": 10, "placements": middle},
        {"frame": 29, "actions": ["stop", "announceDone"], "placements": last},
    ]}
    # the star clip and the sparkles clip twinkle and never take the pointer
    syms["Stea"] = {"extends": "runtime.display::Clip", "frames": [
        {"frame": 1, "duration": 11, "actions": ["pointerOff"],
         "placements": [{"id": 1, "art": "art/decorations.svg#stea_star", "tween": True}]},
        {"frame": 12, "duration": 12, "actions": ["pointerOff"],
         "placements": [{"id": 1, "scaleX": 1.3, "scaleY": 1.3, "rotation": 36, "tween": True}]},
        {"frame": 24, "placements": [{"id": 1, "rotation": 72}]},
    ]}
    syms["Sparkles_"] = {"extends": "runtime.display::Clip", "frames": [
        {"frame": 1, "duration": 10, "actions": ["pointerOff"],
         "placements": [{"id": 1, "art": "art/decorations.svg#sparkle", "scaleX": 0.4, "scaleY": 0.4, "tween": True}]},
        {"frame": 11, "duration": 10, "placements": [{"id": 1, "scaleX": 1, "scaleY": 1, "tween": True}]},
        {"frame": 21, "placements": [{"id": 1, "scaleX": 0.4, "scaleY": 0.4}]},
    ]}

    # the cover: a heart grows over the stage by frame 35 ("fill"), shrinks away by frame 80
    syms["CoverTimeline_"] = {"extends": "runtime.display::Clip", "frames": [
        {"frame": 1, "duration": 34, "placements": [
            {"id": 1, "art": "art/decorations.svg#cover_heart", "scaleX": 0.02, "scaleY": 0.02, "tween": True}]},
        {"frame": 35, "duration": 10, "actions": [{"announceInfo": "fill"}], "placements": [
            {"id": 1, "scaleX": 1, "scaleY": 1, "tween": True}]},
        {"frame": 45, "duration": 35, "placements": [{"id": 1, "scaleX": 1, "scaleY": 1, "tween": True}]},
        {"frame": 80, "actions": ["stop", "announceDone"], "placements": [
            {"id": 1, "scaleX": 0.02, "scaleY": 0.02, "alpha": 0}]},
    ]}
    syms["CoverAnimation_"] = {"extends": "game_engine.entity::Animation", "frames": [
        {"placements": [{"id": 1, "symbol": "CoverTimeline_", "name": "cover"}]}]}
    syms["Transition_"] = {"extends": "game_engine.elements::Transition", "frames": [
        {"placements": [{"id": 1, "symbol": "CoverAnimation_", "x": 512, "y": 384, "visible": False}]}]}

    # the loading bar: track, the fill and the mask of the fill's size that slides over it
    syms["LoadingFill_"] = {"extends": "runtime.display::Clip", "frames": [
        {"placements": [{"id": 1, "art": "art/preloader.svg#loading_bar_fill"}]}]}
    syms["LoadingBar_"] = {"extends": LOADING_BAR_CLASS, "frames": [{"placements": [
        {"id": 1, "art": "art/preloader.svg#loading_bar_track"},
        {"id": 2, "symbol": "LoadingFill_", "name": "fill"},
        {"id": 3, "art": "art/preloader.svg#loading_bar_mask", "name": "n_mask"},
    ]}]}
    return syms


HEADER = """// A DRAFT of library symbols for the game's own art, made by content/tools/make-library-fragment.py
// (run it again after changing the art or a class name). It is not loaded by the game: the full
// content/library.json takes these symbols and adds the units that place them.
//
// Classes named here that the engine did not have when this was written: %s (items),
// %s and %s (the two character classes), %s, %s. The others are
// registered classes.
//
// The character's art and elements sit at %s inside the body symbols, so that the dress-up unit
// places "char" at its own origin (its star burst, at char + (717.4, 373.4), then lands on the
// character) and the end screen places its placeholder at (x - %d, y - %d) to show the character
// with its top-left at (x, y).
//
// Masks: the format has no mask key, so the loading bar's "n_mask" is only placed here; the
// progress bar sets it as the mask of "fill" (or makes its own, as it does without one).
""" % (ITEM_CLASS, DRESSUP_BODY_CLASS, REPLACE_BODY_CLASS, LOADING_BAR_CLASS, STEA2_CLASS,
       str(BODY_OFFSET), BODY_OFFSET[0], BODY_OFFSET[1])


def main():
    with open(OUT, "w") as f:
        f.write(HEADER)
        json.dump({"symbols": symbols()}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
