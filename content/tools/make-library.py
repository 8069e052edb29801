#!/usr/bin/env python3
"""Writes content/library.json, the game's library of symbols.

The library is large and regular (42 item elements on two character symbols, 30 item buttons,
a dozen buttons of three looks each), so it is written by this script rather than by hand:
edit the script and run it again (`python3 content/tools/make-library.py`), then check the
result with `./dev check-content`.

Coordinates: the stage is 1024 x 768; the art of content/art is placed as content/art/README.md
describes (body pieces in body coordinates, screens in stage coordinates, controls centred on
their own origin).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "library.json")

# ---------------------------------------------------------------------------------------------
# Classes of the engine and of this game, by the qualified names the engine prints.
MAIN = "game_engine.main::Main"
GAME = "game_engine.main::Game"
PLATFORM_INFO_UI = "game_engine.info::PlatformInfoUI"
GAME_INFO_UI = "game_engine.info::GameInfoUI"
GAME_DISTRIBUTION_UI = "game_engine.tracking::GameDistributionUI"
SUNET = "fclass.sunet::Sunet"
PRELOADER_PIPSEL = "preloaders.pipsel::PreloaderPipsel"
LOADING_BAR = "game_engine.progress_bar::LoadingBar"
TRANSITION = "game_engine.elements::Transition"
ANIMATION = "game_engine.entity::Animation"
ENTITY = "game_engine.entity::Entity"
CLIP = "runtime.display::Clip"
TTS = "fclass.TTS::Tts"
CREDITS = "game_engine.units::Credits"
LEVEL_SELECT = "game_engine.units::LevelSelect"
STORY = "fclass.story::Story"
DRESSUP = "fclass.makeoverDressUpDoll::UpdatedDressUp"
END_SCREEN = "fclass.finalEndSinck::MyEndScreen"
PULSE_THUMB = "fclass.finalEndSinck::MyPulseThumb"
DRESSUP_BODY = "fclass.bodies::DressUpBody"
REPLACE_BODY = "fclass.bodies::ReplaceBodyDressUp"
STEA = "fclass.bodies::Stea"
STEA2 = "fclass.bodies::Stea2"
ITEM = "game_engine.items::Item"
DRESSUP_BUTTON = "units.dressup.util::DressupButton"
MOVIE_BUTTON = "game_engine.buttons::MovieButton"
YOUTUBE_BUTTON = "game_engine.buttons::YouTubeButton"
SAVE_BUTTON = "game_engine.buttons::SaveButton"
NEXT_BUTTON = "game_engine.buttons::NextButton"
BACK_BUTTON = "game_engine.buttons::BackButton"
CREDITS_BUTTON = "game_engine.buttons::CreditsButton"
PARENT_GATE = "game_engine.network::ParentGate"
SAVE_FEEDBACK = "fclass.finalEndSinck::SaveFeedback"
MUSIC_BUTTON = "game_engine.buttons::MusicButton"
SOUNDS_BUTTON = "game_engine.buttons::SoundsButton"
MOUSE_TRAIL = "particles::MouseTrail"
PARTICLE_EMITTER = "particles::ParticleEmitter"
PARTICLE = "particles::Particle"
LEVEL_CHOICE = "game_engine.units::LevelChoice"

# Classes above that the program does not have yet: the library leaves them out (or stands in
# for them) until they land. More can be named on the command line with --without CLASS.
MISSING = set()

STAGE_W, STAGE_H = 1024, 768

# Tight bounds (with strokes) of each item's elements together, in body coordinates, measured
# from content/art with the art importer: x, y, width, height. The item buttons scale the item
# into their 96 x 96 frame with these.
ITEM_BOUNDS = {}

# Body coordinates of the character symbol: its art is offset to (567, 100) inside a symbol that
# sits at its unit's origin, so the star burst at the character's position + (717.4, 373.4)
# lands on the middle of the character.
BODY_X, BODY_Y = 567, 100

ART = {
    "character": "art/character.svg",
    "hair": "art/hair.svg",
    "outfits": "art/outfits.svg",
    "shoes": "art/shoes.svg",
    "accessories": "art/accessories.svg",
    "bags": "art/bags.svg",
    "screens": "art/screens.svg",
    "buttons": "art/buttons.svg",
    "icons": "art/icons.svg",
    "deco": "art/decorations.svg",
    "preloader": "art/preloader.svg",
}


def art(file, element):
    return ART[file] + "#" + element


def item_file(item):
    if 1 <= item <= 6:
        return "hair"
    if 7 <= item <= 12 or item == 31:
        return "outfits"
    if 13 <= item <= 18:
        return "shoes"
    if 19 <= item <= 24:
        return "accessories"
    return "bags"


def has_second_part(item):
    return 1 <= item <= 6 or 8 <= item <= 12


def element_name(item, part):
    return "item_%d_1_%d" % (item, part)


def element_symbol(item, part):
    return "Item_%d_1_%d_" % (item, part)


# Back-to-front order of the character's pieces (content/art/README.md).
def body_layers():
    layers = [("art", "body_shadow")]
    layers += [("item", (h, 2)) for h in range(1, 7)]
    layers += [("art", "body"), ("art", "body_leotard")]
    layers += [("item", (s, 1)) for s in range(13, 19)]
    layers += [("item", (31, 1))]
    layers += [("item", (o, 2)) for o in range(8, 13)]
    layers += [("item", (o, 1)) for o in range(7, 13)]
    layers += [("item", (19, 1)), ("item", (23, 1))]
    layers += [("item", (b, 1)) for b in range(25, 31)]
    layers += [("item", (h, 1)) for h in range(1, 7)]
    layers += [("item", (n, 1)) for n in (21, 22, 20, 24)]
    return layers


# ---------------------------------------------------------------------------------------------
# Small builders.

class Frames:
    """Keyframes of one symbol, with placement ids handed out in order."""

    def __init__(self):
        self.frames = []
        self.next_id = 1

    def key(self, duration=1, label=None, actions=None, frame=None):
        k = {}
        if frame is not None:
            k["frame"] = frame
        if label:
            k["label"] = label
        if duration != 1:
            k["duration"] = duration
        if actions:
            k["actions"] = actions
        k["placements"] = []
        self.frames.append(k)
        return k

    def new_id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def place(self, key, what=None, pid=None, **look):
        p = {"id": pid if pid is not None else self.new_id()}
        if what:
            p.update(what)
        p.update(look)
        key["placements"].append(p)
        return p["id"]


def sym(symbols, name, extends, frames=None):
    s = {}
    if extends:
        s["extends"] = extends
    if frames is not None:
        # Drop empty placement lists for readability.
        out = []
        for k in frames.frames:
            k = dict(k)
            if not k["placements"]:
                del k["placements"]
            out.append(k)
        s["frames"] = out
    symbols[name] = s


def A(file, element):
    return {"art": art(file, element)}


def S(symbol):
    return {"symbol": symbol}


def look(x=None, y=None, scale=None, **more):
    d = {}
    if x is not None:
        d["x"] = x
    if y is not None:
        d["y"] = y
    if scale is not None:
        d["scaleX"] = scale
        d["scaleY"] = scale
    d.update(more)
    return d


# ---------------------------------------------------------------------------------------------
# Buttons.

def movie_button(symbols, name, base, face, icon=None, icon_scale=None):
    """A button of three frames (normal, hover, pressed) of class `base`: the face of buttons.svg
    with an icon."""
    f = Frames()
    for state, dy in (("normal", 0), ("hover", 0), ("pressed", 2)):
        k = f.key(label=state, actions=["stop"] if state == "normal" else None)
        f.place(k, A("buttons", "%s_%s" % (face, state)))
        if icon:
            f.place(k, A("icons", icon), **look(y=dy if dy else None, scale=icon_scale))
    sym(symbols, name, base, f)


def picture_button(symbols, name, element, extends=MOVIE_BUTTON, file="deco"):
    """A three-frame button that shows one picture: larger under the pointer, pressed down."""
    f = Frames()
    for state, scale, dy in (("normal", None, None), ("hover", 1.06, None), ("pressed", 0.98, 2)):
        k = f.key(label=state, actions=["stop"] if state == "normal" else None)
        f.place(k, A(file, element), **look(y=dy, scale=scale))
    sym(symbols, name, extends, f)


def switch_button(symbols, name, extends, icon_on, icon_off):
    """A two-frame switch: frame 1 on, frame 2 off."""
    f = Frames()
    for label, icon in (("on", icon_on), ("off", icon_off)):
        k = f.key(label=label, actions=["stop"] if label == "on" else None)
        f.place(k, A("buttons", "round_lilac_normal"))
        f.place(k, A("icons", icon))
    sym(symbols, name, extends, f)


def buttons(symbols):
    # The screens' standard buttons are smart buttons: each takes its action from the screen it
    # is on by its class (the screens also wire them by instance name; one handler runs once).
    movie_button(symbols, "NextButton_", NEXT_BUTTON, "round_pink", "icon_next")
    movie_button(symbols, "NextButtonYellow_", NEXT_BUTTON, "round_yellow", "icon_next")
    movie_button(symbols, "BackButton_", BACK_BUTTON, "round_blue", "icon_back")
    movie_button(symbols, "CreditsButton_", CREDITS_BUTTON, "round_blue", "icon_credits")
    movie_button(symbols, "HomeButton_", MOVIE_BUTTON, "round_blue", "icon_home")
    movie_button(symbols, "FacebookButton_", MOVIE_BUTTON, "round_lilac", "icon_globe")
    movie_button(symbols, "MoreGamesButton_", MOVIE_BUTTON, "round_lilac", "icon_joystick")
    movie_button(symbols, "YoutubeButton_", YOUTUBE_BUTTON, "round_lilac", "icon_video")
    movie_button(symbols, "RandomButton_", MOVIE_BUTTON, "round_mint", "icon_random")
    movie_button(symbols, "ResetButton_", MOVIE_BUTTON, "round_mint", "icon_reset")
    movie_button(symbols, "UndoButton_", MOVIE_BUTTON, "round_mint", "icon_undo")
    movie_button(symbols, "CloseButton_", MOVIE_BUTTON, "round_blue", "icon_close")
    movie_button(symbols, "SaveButton_", SAVE_BUTTON, "round_mint", "icon_save")
    movie_button(symbols, "PlayButton_", MOVIE_BUTTON, "round_yellow", "icon_play")
    movie_button(symbols, "NextPage_", MOVIE_BUTTON, "page", "icon_page_next")
    movie_button(symbols, "PrevPage_", MOVIE_BUTTON, "page", "icon_page_prev")
    for n, icon in enumerate(("icon_cat_hair", "icon_cat_outfit", "icon_cat_shoes",
                              "icon_cat_accessories", "icon_cat_bag"), start=1):
        movie_button(symbols, "CategoryButton%d_" % n, MOVIE_BUTTON, "cat_button", icon)
    picture_button(symbols, "LogoButton_", "portal_logo")
    picture_button(symbols, "CreditsLink", "studio_logo")
    switch_button(symbols, "MusicSwitch_", MUSIC_BUTTON, "icon_music_on", "icon_music_off")
    switch_button(symbols, "SoundsSwitch_", SOUNDS_BUTTON, "icon_sound_on", "icon_sound_off")
    for letter in LETTERS:
        tile_button(symbols, "KeyTile_%s_" % letter, {"text": letter})
    tile_button(symbols, "KeyTileBack_", {"icon": "icon_key_back"})
    for digit in range(10):
        tile_button(symbols, "NumberTile%d_" % digit, {"text": str(digit)})


LETTERS = "abcdefghijklmnopqrstuvwxyz"
TILE_SCALE = 0.95  # 68 x 68 art shown at 64.6 x 64.6
TOP_DEPTH = 100


def tile_button(symbols, name, face):
    """A letter or number tile: three looks of key_tile with one letter, digit or icon on top
    that stays one instance over the three frames (it only sits 2 lower when pressed)."""
    f = Frames()
    top = None
    for state, dy in (("normal", 0), ("hover", 0), ("pressed", 2)):
        k = f.key(label=state, actions=["stop"] if state == "normal" else None)
        f.place(k, A("buttons", "key_tile_%s" % state))
        if "icon" in face:
            f.place(k, A("icons", face["icon"]), **look(y=dy if dy else None, scale=0.8))
            continue
        field = {"font": "VAG Rounded", "size": 40, "color": "#6b4a7a", "bold": True, "align": "center",
                 "width": 60, "height": 52, "text": face["text"]}
        # In front of every look (the looks take new ids, so the default depth would bury it).
        if top is None:
            top = f.place(k, textField=field, depth=TOP_DEPTH, **look(-30, -30 + dy))
        else:
            f.place(k, pid=top, textField=field, depth=TOP_DEPTH, **look(-30, -30 + dy))
    sym(symbols, name, extends=MOVIE_BUTTON, frames=f)


def place_switches(f, key, music_at, sounds_at):
    """The music switch ("Music2") and the sound-effects switch ("Music")."""
    f.place(key, S("MusicSwitch_"), name="Music2", **look(*music_at))
    f.place(key, S("SoundsSwitch_"), name="Music", **look(*sounds_at))


def frame_buttons(f, key, spots):
    """The frame buttons of a screen at the given spots: name -> (x, y)."""
    symbols = {"facebook_button": "FacebookButton_", "youtube_button": "YoutubeButton_",
               "more_games_button": "MoreGamesButton_", "logo_button": "LogoButton_"}
    for name, (x, y) in spots.items():
        f.place(key, S(symbols[name]), name=name, **look(x, y))


# ---------------------------------------------------------------------------------------------
# Decorations.

def decorations(symbols):
    # A twinkling star that lets clicks through (frames 1 and 12 turn its pointer input off).
    f = Frames()
    k1 = f.key(duration=12)
    star = f.place(k1, A("deco", "stea_star"), **look(scale=0.8), tween=True)
    k2 = f.key(duration=12)
    f.place(k2, pid=star, **look(scale=1.1, rotation=20), tween=True)
    k3 = f.key()
    f.place(k3, pid=star, **look(scale=0.8))
    sym(symbols, STEA, None, f)

    # The sparkles: three twinkles that pulse in turn; pointer input off on frame 1.
    f = Frames()
    spots = ((0, 0, 1.0), (46, -30, 0.6), (-38, 26, 0.75))
    k1 = f.key(duration=10, actions=["pointerOff"])
    ids = [f.place(k1, A("deco", "sparkle"), **look(x, y, scale=s), tween=True) for x, y, s in spots]
    k2 = f.key(duration=10)
    for pid, (x, y, s) in zip(ids, spots):
        f.place(k2, pid=pid, **look(x, y, scale=s * 0.4, alpha=0.5), tween=True)
    k3 = f.key()
    for pid, (x, y, s) in zip(ids, spots):
        f.place(k3, pid=pid, **look(x, y, scale=s))
    sym(symbols, "Sparkles_", CLIP, f)

    # The star burst: a golden star grows and turns, a ring of dots spreads and fades, small
    # stars fly out. Frame 29 is its last frame (the class announces done there).
    f = Frames()
    k1 = f.key(duration=14)
    ring = f.place(k1, A("deco", "stea_ring"), **look(scale=0.2, alpha=1), tween=True)
    star = f.place(k1, A("deco", "stea_star"), **look(scale=0.2, rotation=-90), tween=True)
    small = []
    for dx, dy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        small.append((f.place(k1, A("deco", "stea_star_pink" if dx * dy > 0 else "stea_star_small"),
                              **look(0, 0, scale=0.3), tween=True), dx, dy))
    k2 = f.key(duration=14)
    f.place(k2, pid=ring, **look(scale=1.3, alpha=0.6), tween=True)
    f.place(k2, pid=star, **look(scale=1.2, rotation=0), tween=True)
    for pid, dx, dy in small:
        f.place(k2, pid=pid, **look(dx * 70, dy * 60, scale=1.0), tween=True)
    k3 = f.key()
    f.place(k3, pid=ring, **look(scale=1.8, alpha=0))
    f.place(k3, pid=star, **look(scale=0.6, rotation=30, alpha=0))
    for pid, dx, dy in small:
        f.place(k3, pid=pid, **look(dx * 110, dy * 95, scale=0.5, alpha=0))
    sym(symbols, STEA2, None, f)

    # The background cover: a heart grows over the stage by frame 35 ("fill"), holds, and
    # shrinks away by frame 80, where the clip stops and announces done.
    f = Frames()
    k1 = f.key(duration=34)
    heart = f.place(k1, A("deco", "cover_heart"), **look(STAGE_W / 2, STAGE_H / 2, scale=0.02), tween=True)
    k35 = f.key(duration=8, actions=[{"announceInfo": "fill"}])
    f.place(k35, pid=heart, **look(STAGE_W / 2, STAGE_H / 2, scale=1), tween=True)
    k43 = f.key(duration=37)
    f.place(k43, pid=heart, **look(STAGE_W / 2, STAGE_H / 2, scale=1), tween=True)
    k80 = f.key(actions=["stop", "announceDone"])
    f.place(k80, pid=heart, **look(STAGE_W / 2, STAGE_H / 2, scale=0.02, alpha=0))
    sym(symbols, "BackgroundCover_", CLIP, f)

    f = Frames()
    f.place(f.key(), S("BackgroundCover_"), name="cover")
    sym(symbols, "CoverAnimation_", ANIMATION, f)

    # The transition: frame 1 is the single-clip cover.
    f = Frames()
    f.place(f.key(actions=["stop"]), S("CoverAnimation_"), name="cover_animation", visible=False)
    sym(symbols, "Transition_", TRANSITION, f)

    # The invisible click surface of the sparkle effect.
    f = Frames()
    f.place(f.key(), A("deco", "glitz_mask"))
    sym(symbols, "GlitzMask_", CLIP, f)

    # Pointer effects: trail pieces, the particle model, the emitter.
    f = Frames()
    f.place(f.key(), A("deco", "particle"))
    sym(symbols, "Particle_", PARTICLE, f)
    f = Frames()
    f.place(f.key(), A("deco", "trail_heart"))
    sym(symbols, "TrailHeart", CLIP, f)
    f = Frames()
    f.place(f.key(), A("deco", "trail_star"))
    sym(symbols, "TrailStar", CLIP, f)
    if PARTICLE_EMITTER not in MISSING:
        f = Frames()
        f.place(f.key(), S("Particle_"), name="particle")
        sym(symbols, "ParticleEmitter1", PARTICLE_EMITTER, f)
    if MOUSE_TRAIL not in MISSING:
        sym(symbols, "MouseAnim1", MOUSE_TRAIL, Frames())


# ---------------------------------------------------------------------------------------------
# The character.

def character(symbols):
    for item in range(1, 32):
        for part in ((1, 2) if has_second_part(item) else (1,)):
            f = Frames()
            f.place(f.key(), A(item_file(item), element_name(item, part)))
            sym(symbols, element_symbol(item, part), ITEM, f)

    def body(name, extends, wear_all):
        f = Frames()
        k = f.key()
        for kind, what in body_layers():
            if kind == "art":
                f.place(k, A("character", what), **look(BODY_X, BODY_Y))
            else:
                item, part = what
                shown = {} if wear_all or item == 31 else {"visible": False}
                f.place(k, S(element_symbol(item, part)), name=element_name(item, part), **look(BODY_X, BODY_Y),
                        **shown)
        sym(symbols, name, extends, f)

    # The dress-up decides itself what the character wears; the end screen's placeholder, shown
    # only when no dressed character was handed on, wears the default set.
    body("Character_", DRESSUP_BODY, wear_all=True)
    body("CharacterPlaceholder_", REPLACE_BODY, wear_all=False)


# Items whose button shows a drawing of its own (file, element, its bounds in body units): the
# heart bag's long strap would leave the bag itself tiny on the button.
BUTTON_ART = {26: ("bags", "item_26_button", (182.5, 324.5, 55.0, 67.5))}


def item_button(symbols, item):
    """An item button: the white frame with the item's elements scaled into it."""
    if item in BUTTON_ART:
        file, element, (x, y, w, h) = BUTTON_ART[item]
        s = round(min(78.0 / w, 78.0 / h), 4)
        f = Frames()
        k = f.key()
        f.place(k, A("buttons", "item_button_normal"))
        f.place(k, A(file, element), **look(round(-(x + w / 2) * s, 2), round(-(y + h / 2) * s, 2), scale=s))
        sym(symbols, "ItemButton%d_" % item, DRESSUP_BUTTON, f)
        return
    x, y, w, h = ITEM_BOUNDS[item]
    s = round(min(78.0 / w, 78.0 / h), 4)
    cx, cy = x + w / 2, y + h / 2
    f = Frames()
    k = f.key()
    f.place(k, A("buttons", "item_button_normal"))
    parts = (2, 1) if has_second_part(item) else (1,)
    for part in parts:
        f.place(k, A(item_file(item), element_name(item, part)),
                **look(round(-cx * s, 2), round(-cy * s, 2), scale=s))
    # Shown while the item is worn, whichever page is open.
    f.place(k, S("WornMark_"), name="worn_mark", visible=False, **look(34, -34))
    sym(symbols, "ItemButton%d_" % item, DRESSUP_BUTTON, f)


# The item buttons of each holder page, and where the six of a page stand.
PAGES = [list(range(1, 7)), list(range(7, 13)), list(range(13, 19)), list(range(19, 25)), list(range(25, 31))]


def button_spot(i):
    return 130 + (i % 3) * 120, 330 + (i // 3) * 120


# The paging arrows at 86 stage pixels (44 CSS pixels on a phone in landscape), within the panel.
PAGE_ARROW_SCALE = 1.2
PAGE_ARROW_Y = 546


def item_holder(symbols):
    mark = Frames()
    mark.place(mark.key(), A("deco", "worn_mark"))
    sym(symbols, "WornMark_", CLIP, mark)
    for item in range(1, 31):
        item_button(symbols, item)
    f = Frames()
    for page, items in enumerate(PAGES, start=1):
        k = f.key(label="page_%d" % page, actions=["stop"])
        for i, item in enumerate(items):
            x, y = button_spot(i)
            f.place(k, S("ItemButton%d_" % item), name="item_%d_1" % item, **look(x, y))
        if page < len(PAGES):
            f.place(k, S("NextPage_"), name="nextMove", **look(420, PAGE_ARROW_Y, scale=PAGE_ARROW_SCALE))
        if page > 1:
            f.place(k, S("PrevPage_"), name="prevMove", **look(80, PAGE_ARROW_Y, scale=PAGE_ARROW_SCALE))
    sym(symbols, "ItemButtons_", ENTITY, f)


# ---------------------------------------------------------------------------------------------
# Screens.

def title(symbols):
    f = Frames()
    k = f.key(actions=["stop"])
    f.place(k, A("screens", "bg_title"))
    for x, y, s in ((300, 180, 0.7), (700, 210, 0.9), (210, 470, 0.6), (830, 420, 0.7)):
        f.place(k, S(STEA), **look(x, y, scale=s))
    f.place(k, A("deco", "title_logo"), **look(512, 300))
    for x, y in ((640, 150), (380, 120), (560, 420)):
        f.place(k, S("Sparkles_"), **look(x, y))
    f.place(k, S("NextButton_"), name="next_button", **look(512, 580))
    f.place(k, S("CreditsButton_"), name="credits_button", **look(80, 690))
    place_switches(f, k, (850, 60), (950, 60))
    frame_buttons(f, k, {"facebook_button": (740, 690), "youtube_button": (840, 690),
                         "more_games_button": (940, 690), "logo_button": (110, 60)})
    sym(symbols, "TitleScreen_", TTS, f)


def words(size, color, width, height, text):
    """A centred line of the game's rounded bold type."""
    return {"font": "VAG Rounded", "size": size, "color": color, "bold": True, "align": "center",
            "width": width, "height": height, "text": text}


def credits(symbols):
    f = Frames()
    k = f.key(actions=["stop"])
    f.place(k, A("screens", "bg_credits"))
    f.place(k, name="game_title", textField=words(64, "#ff5f9e", 900, 84, "Baby Fashion Party"), **look(62, 108))
    f.place(k, name="made_by", textField=words(30, "#6b4a7a", 600, 44, "a game by"), **look(212, 200))
    f.place(k, S("CreditsLink"), name="korvel_logo_button", **look(512, 330, scale=1.6))
    f.place(k, name="studio_name", textField=words(48, "#6b4a7a", 700, 64, "Korvel Studios"), **look(162, 440))
    # The screen's own sparkle surface stays hidden: the game's, above every screen, takes the
    # clicks (a shown one here would catch the presses meant for the logo).
    f.place(k, S("GlitzMask_"), name="glitzMask", **look(512, 125, scale=0.5), alpha=0, visible=False)
    f.place(k, S("BackButton_"), name="back_button", **look(80, 690))
    frame_buttons(f, k, {"facebook_button": (840, 690), "youtube_button": (940, 690),
                         "logo_button": (512, 560)})
    sym(symbols, "Credits_", CREDITS, f)


def story(symbols):
    f = Frames()
    k = f.key(actions=["stop"])
    f.place(k, A("screens", "bg_story"))
    # The baby sleeps between the cradle and its front rails, above the letter tiles' card.
    f.place(k, A("screens", "story_crib"))
    f.place(k, A("screens", "story_baby"), name="baby")
    f.place(k, A("screens", "story_crib_rails"))
    f.place(k, S("Sparkles_"), **look(300, 190, scale=0.8))
    f.place(k, A("deco", "name_panel"), **look(512, NAME_Y))
    f.place(k, name="textUsed", textField={"font": "VAG Rounded", "size": 45, "color": "#FFFFFF", "bold": True,
                                            "align": "center", "width": 560, "height": 64, "maxChars": 10,
                                            "letterSpacing": 10, "text": ""}, **look(232, NAME_Y - 30))
    f.place(k, S("NextButton_"), name="next_button", **look(950, NAME_Y))
    keyboard(f, k)
    place_switches(f, k, (70, 60), (170, 60))
    frame_buttons(f, k, {"logo_button": (535, 60), "facebook_button": (960, 60),
                         "youtube_button": (960, 160), "more_games_button": (960, 260)})
    sym(symbols, "Unit_Stor", STORY, f)


# A phone in landscape shows the stage at about half size: tiles of 87 stage pixels are 44 CSS
# pixels there, the least a child's finger hits reliably. Nine to a row keeps them on the card.
KEY_SCALE = 1.28  # 68 x 68 art shown at 87 x 87
KEY_PITCH = 98
KEY_ROWS_Y = (393, 487, 581)
KEYS_PER_ROW = 9
NAME_Y = 695


def keyboard(f, key):
    """The letter tiles on their card: a to i, j to r, then s to z and the backspace tile."""
    f.place(key, A("deco", "keyboard_panel"), name="keyboard_panel", **look(512, KEY_ROWS_Y[1]))
    keys = [(l, "KeyTile_%s_" % l) for l in LETTERS] + [("back", "KeyTileBack_")]
    rows = [keys[i:i + KEYS_PER_ROW] for i in range(0, len(keys), KEYS_PER_ROW)]
    for row, y in zip(rows, KEY_ROWS_Y):
        first = 512 - (len(row) - 1) * KEY_PITCH / 2
        for i, (label, symbol) in enumerate(row):
            f.place(key, S(symbol), name="key_" + label, **look(first + i * KEY_PITCH, y, scale=KEY_SCALE))


def dressup(symbols):
    item_holder(symbols)
    f = Frames()
    k = f.key(actions=["stop"])
    f.place(k, A("screens", "bg_dressup"))
    f.place(k, A("deco", "items_panel"), **look(250, 400))
    for c in range(5):
        f.place(k, S("CategoryButton%d_" % (c + 1)), name="cat_%d" % (c + 1), **look(70 + c * 90, 150))
    f.place(k, S("ItemButtons_"), name="item_buttons")
    f.place(k, S("Character_"), name="char")
    f.place(k, S("GlitzMask_"), name="glitzMask", **look(717, 380), alpha=0, visible=False)
    f.place(k, S("RandomButton_"), name="random_button", **look(960, 300))
    f.place(k, S("ResetButton_"), name="reset_but", **look(960, 400))
    f.place(k, S("UndoButton_"), name="undo_button", **look(960, 500))
    place_switches(f, k, (860, 90), (960, 90))
    f.place(k, S("NextButtonYellow_"), name="next_button", **look(960, 690))
    frame_buttons(f, k, {"facebook_button": (70, 690), "youtube_button": (170, 690),
                         "more_games_button": (270, 690), "logo_button": (420, 690)})
    sym(symbols, "dressupUnitz", DRESSUP if DRESSUP not in MISSING else "units.dressup::Dressup", f)



def end_screen(symbols):
    f = Frames()
    k = f.key(actions=["stop"])
    f.place(k, A("screens", "bg_end"))
    f.place(k, S("CharacterPlaceholder_"), name="char", params={"unit": 5}, **look(180 - BODY_X, 0))
    f.place(k, A("deco", "name_panel"), **look(700, 230, scale=0.85))
    f.place(k, name="textUsed", textField={"font": "VAG Rounded", "size": 40, "color": "#FFFFFF", "bold": True,
                                            "align": "center", "width": 440, "height": 60, "letterSpacing": 8,
                                            "text": ""}, **look(480, 203))
    for n, (x, picture, name, location) in enumerate(((620, "thumb_picture_1", "cupcakes", "cooking-games/"),
                                                      (800, "thumb_picture_2", "fashion", "dress-up-games/")),
                                                     start=1):
        thumb = Frames()
        tk = thumb.key()
        thumb.place(tk, A("deco", "thumb_frame"))
        thumb.place(tk, A("deco", picture))
        sym(symbols, "Thumb%d_" % n, PULSE_THUMB, thumb)
        f.place(k, S("Thumb%d_" % n), name="thumb%d" % n, params={"thumb_name": name, "location": location},
                **look(x, 440))
    # The button bar is a panel that the picture leaves out.
    bar = Frames()
    bar.place(bar.key(), A("deco", "end_panel"))
    sym(symbols, "EndPanel_", CLIP, bar)
    f.place(k, S("EndPanel_"), name="interfata_saveI", **look(512, 700))
    f.place(k, S("HomeButton_"), name="gobacktounit", **look(120, 700))
    f.place(k, S("SaveButton_"), name="save_button", **look(512, 700))
    frame_buttons(f, k, {"facebook_button": (800, 700), "youtube_button": (900, 700),
                         "more_games_button": (700, 700), "logo_button": (300, 700)})
    place_switches(f, k, (860, 60), (960, 60))
    # What a save shows afterwards: a flash over the stage and the saved mark (never in the picture).
    flash = Frames()
    flash.place(flash.key(), A("deco", "save_flash"), **look(STAGE_W / 2, STAGE_H / 2))
    sym(symbols, "SaveFlash_", CLIP, flash)
    mark = Frames()
    mark.place(mark.key(), A("deco", "saved_mark"))
    sym(symbols, "SavedMark_", CLIP, mark)
    feedback = Frames()
    fk = feedback.key()
    feedback.place(fk, S("SaveFlash_"), name="save_flash", visible=False)
    # The mark sits just above the camera, clear of the character, the thumbs and the buttons.
    feedback.place(fk, S("SavedMark_"), name="saved_mark", visible=False, **look(560, 588, scale=0.6))
    sym(symbols, "SaveFeedback_", SAVE_FEEDBACK, feedback)
    f.place(k, S("SaveFeedback_"), name="save_feedback")
    sym(symbols, "EndScreen_", END_SCREEN, f)


GATE_TILE_SCALE = 1.28  # 68 x 68 art shown at 87 x 87, as the story's letter tiles: one finger's width on a phone


def parent_gate(symbols):
    """The gate in front of every link while PARENT_GATE is on: a multiplication in words answered with
    number tiles."""
    f = Frames()
    k = f.key(actions=["stop"])
    f.place(k, A("deco", "gate_panel"), **look(STAGE_W / 2, STAGE_H / 2))
    f.place(k, name="gate_hint", textField=words(30, "#6b4a7a", 480, 44, "Ask a grown-up"), **look(272, 170))
    f.place(k, name="question", textField=words(44, "#ff5f9e", 480, 64, ""), **look(272, 224))
    f.place(k, name="answer", textField=dict(words(56, "#6b4a7a", 200, 72, ""), letterSpacing=8), **look(452, 290))
    f.place(k, name="answer_label", textField=words(56, "#6b4a7a", 120, 72, "="), **look(362, 290))
    for i, digit in enumerate((1, 2, 3, 4, 5, 6, 7, 8, 9, 0)):
        x, y = 320 + (i % 5) * 96, 446 + (i // 5) * 96
        f.place(k, S("NumberTile%d_" % digit), name="num_%d" % digit, **look(x, y, scale=GATE_TILE_SCALE))
    f.place(k, S("CloseButton_"), name="gate_close", **look(752, 170))
    sym(symbols, PARENT_GATE, None, f)


def level_select(symbols):
    # One level choice: open (frame 1) with the button that chooses it, locked (frame 2).
    c = Frames()
    open_key = c.key(label="open", actions=["stop"])
    c.place(open_key, S("PlayButton_"), name="choose_button")
    locked_key = c.key(label="locked", actions=["stop"])
    c.place(locked_key, A("buttons", "round_lilac_normal"), alpha=0.6)
    c.place(locked_key, A("icons", "icon_star"), alpha=0.6)
    sym(symbols, "LevelChoice_", LEVEL_CHOICE, c)
    f = Frames()
    k = f.key(actions=["stop"])
    f.place(k, A("screens", "bg_credits"))
    f.place(k, S("LevelChoice_"), name="level_1", params={"id": 1, "body_frame": 5}, **look(512, 384))
    f.place(k, S("BackButton_"), name="back_button", **look(80, 690))
    sym(symbols, "LevelSelect_", LEVEL_SELECT, f)


# ---------------------------------------------------------------------------------------------
# The game timeline and the document.

# Where the sparkle surface lies on each unit: over decoration only, never over a control.
GLITZ_SPOTS = {
    1: dict(x=512, y=300, scaleX=1.2, scaleY=0.6),     # the title logo
    2: dict(x=512, y=125, scaleX=1.2, scaleY=0.25),    # the stars above the studio's logo
    3: dict(x=512, y=125, scaleX=1.2, scaleY=0.25),
    4: dict(x=270, y=222, scaleX=1.0, scaleY=0.37),    # the window, below the sound switches, above the letter tiles
    5: dict(x=717, y=395, scaleX=0.88, scaleY=0.85),   # the character, below the music switch
    6: dict(x=330, y=375, scaleX=0.85, scaleY=0.88),   # the character on the show stage
}


def game(symbols):
    f = Frames()
    units = [
        ("TitleScreen_", {"transition_no": 1, "next_frame": 4, "through_LS": False}),
        ("Credits_", {"transition_no": 1}),
        ("LevelSelect_", {"transition_no": 1}),
        ("Unit_Stor", {"transition_no": 1, "next_frame": 5, "through_LS": False}),
        ("dressupUnitz", {"transition_no": 1, "next_frame": 6, "through_LS": False}),
        ("EndScreen_", {"transition_no": 1, "next_frame": 1, "through_LS": False}),
    ]
    labels = ["title", "credits", "level_select", "story", "dressup", "end"]
    glitz = 200
    for n, ((symbol, params), label) in enumerate(zip(units, labels), start=1):
        k = f.key(label=label, actions=["stop"])
        f.place(k, S(symbol), pid=n, name="unit", params=params)
        spot = dict(GLITZ_SPOTS[n])
        if n == 1:
            f.place(k, S("GlitzMask_"), pid=glitz, name="glitzMask", **spot)
        else:
            f.place(k, pid=glitz, **spot)
    first = f.frames[0]["placements"]
    if PARTICLE_EMITTER not in MISSING:
        # The particles wait at the emitter's origin until the first burst (a burst starts them
        # at the pointer wherever the emitter is), so the emitter stands off the stage.
        first.append({"id": 210, "symbol": "ParticleEmitter1", "name": "particles", "duration": 6, "x": -60, "y": -60,
                      "params": {"particleNumber": 14, "particleName": "particle"}})
    first.append({"id": 220, "symbol": "Transition_", "name": "transition", "duration": 6})
    if MOUSE_TRAIL not in MISSING:
        first.append({"id": 215, "symbol": "MouseAnim1", "name": "mouse_trail", "duration": 6,
                      "params": {"class_name": "TrailHeart, TrailStar", "clones_number": 6, "delay": 2,
                                 "_speed": 2, "_fade": True, "_scale": True, "_shuffle": False}})
    sym(symbols, "Game_", GAME, f)


def preloader(symbols):
    # The loading bar: the white track, the striped fill, and the mask that uncovers the fill.
    f = Frames()
    k = f.key()
    f.place(k, A("preloader", "loading_bar_track"))
    fill = Frames()
    fill.place(fill.key(), A("preloader", "loading_bar_fill"))
    sym(symbols, "LoadingFill_", CLIP, fill)
    mask = Frames()
    mask.place(mask.key(), A("preloader", "loading_bar_mask"))
    sym(symbols, "LoadingMask_", CLIP, mask)
    f.place(k, S("LoadingFill_"), name="fill")
    f.place(k, S("LoadingMask_"), name="n_mask")
    sym(symbols, "LoadingBar_", LOADING_BAR, f)

    # Link buttons of the portal: round badges that show a game category each.
    for n, (face, icon) in enumerate((("round_lilac", "icon_joystick"), ("round_pink", "icon_heart"),
                                      ("round_yellow", "icon_star"), ("round_blue", "icon_video")), start=1):
        b = Frames()
        bk = b.key()
        b.place(bk, A("buttons", face + "_normal"))
        b.place(bk, A("icons", icon))
        sym(symbols, "PortalLink%d_" % n, CLIP, b)
    logo = Frames()
    logo.place(logo.key(), A("deco", "portal_logo"))
    sym(symbols, "PortalLogo_", CLIP, logo)
    t = Frames()
    t.place(t.key(), A("deco", "title_logo"))
    sym(symbols, "PreloaderTitle_", CLIP, t)

    # The preloader's timeline: 92 frames of loading (the title gently bobbing), then the play
    # button grows in over frames 93 to 112. A later keyframe repeats the look of what it keeps.
    f = Frames()
    k1 = f.key(duration=46)
    kept = [(f.place(k1, A("screens", "bg_preloader")), {})]
    title_id = f.place(k1, S("PreloaderTitle_"), name="title_clip", **look(512, 250, scale=0.8), tween=True)
    for what, spot in ((A("preloader", "loading_card"), look(512, 560)),
                       (dict(S("LoadingBar_"), name="loading_bar"), look(512, 505))):
        kept.append((f.place(k1, what, **spot), spot))
    for n in range(1, 5):
        spot = look(70, 150 + (n - 1) * 110)
        kept.append((f.place(k1, S("PortalLink%d_" % n), name="button_%d" % n, **spot), spot))
    spot = look(920, 60)
    kept.append((f.place(k1, S("PortalLogo_"), name="logo", **spot), spot))

    def keep(key):
        for pid, spot in kept:
            f.place(key, pid=pid, **spot)

    k47 = f.key(duration=46)
    keep(k47)
    f.place(k47, pid=title_id, **look(512, 238, scale=0.84), tween=True)
    k93 = f.key(duration=19)
    keep(k93)
    f.place(k93, pid=title_id, **look(512, 250, scale=0.8))
    play = f.place(k93, S("PlayButton_"), name="play_button", **look(512, 605, scale=0.1), tween=True)
    k112 = f.key()
    keep(k112)
    f.place(k112, pid=title_id, **look(512, 250, scale=0.8))
    f.place(k112, pid=play, **look(512, 605, scale=1))
    sym(symbols, "PreloaderPipsel_", PRELOADER_PIPSEL, f)


def document(symbols):
    f = Frames()
    k1 = f.key(label="preload")
    f.place(k1, S(PLATFORM_INFO_UI), name="platform_info", params={"platform": "web"})
    f.place(k1, S(GAME_INFO_UI), name="game_info",
            params={"game_name": "Baby Fashion Party", "game_content": "simple", "portal": "pipsel",
                    "tracking": True, "save_name": "baby_fashion_party"})
    f.place(k1, S(GAME_DISTRIBUTION_UI), name="gd_info", params={"gid": "b4a7c1e2d9f04e6a8c3b5d7e9f1a2c4e"})
    if SUNET not in MISSING:
        f.place(k1, S(SUNET), name="sounds")
    if PRELOADER_PIPSEL not in MISSING:
        f.place(k1, S("PreloaderPipsel_"), name="preloader", params={"delay": 2})
    k2 = f.key(label="game")
    f.place(k2, S("Game_"), name="game")
    sym(symbols, MAIN, None, f)


def main(argv):
    args = argv[1:]
    while args:
        if args[0] == "--without" and len(args) > 1:
            MISSING.add(args[1])
            args = args[2:]
        else:
            sys.exit("usage: make-library.py [--without CLASS]...")
    with open(os.path.join(HERE, "item-bounds.json")) as fh:
        for key, value in json.load(fh).items():
            ITEM_BOUNDS[int(key)] = value

    symbols = {}
    buttons(symbols)
    decorations(symbols)
    character(symbols)
    title(symbols)
    credits(symbols)
    level_select(symbols)
    story(symbols)
    dressup(symbols)
    end_screen(symbols)
    parent_gate(symbols)
    game(symbols)
    if PRELOADER_PIPSEL not in MISSING:
        preloader(symbols)
    document(symbols)

    library = {
        "stage": {"width": STAGE_W, "height": STAGE_H, "frameRate": 30, "color": "#FFF4F8"},
        "document": MAIN,
        "symbols": symbols,
        "sounds": {"Click": "sounds/Click.ogg", "Music": "sounds/Music.ogg",
                   "PutItemDressup": "sounds/PutItemDressup.ogg"},
    }
    text = json.dumps(library, indent=1)
    with open(OUT, "w") as fh:
        fh.write("// The game's library. Written by content/tools/make-library.py: edit that script and run\n")
        fh.write("// it again rather than editing this file.\n")
        fh.write(text)
        fh.write("\n")


if __name__ == "__main__":
    main(sys.argv)
