#!/usr/bin/env python3
"""Writes the two animations of the restaurant creation's success state:
assets/json/congratulations_badge.json (a ticked badge whose rays turn) and
assets/json/congratulations_bg.json (confetti falling over the whole screen, looping).
Run from the repository's root: python3 tools/lottie/congratulations.py"""
import json
import math
import random

ORANGE = [0.957, 0.518, 0.102, 1]
BLUE = [0.0, 0.224, 0.302, 1]
WHITE = [1, 1, 1, 1]
COLOURS = [ORANGE, BLUE, [0.133, 0.694, 0.298, 1], [0.918, 0.263, 0.208, 1], [0.984, 0.737, 0.02, 1],
           [0.259, 0.522, 0.957, 1]]


def static(v):
    return {"a": 0, "k": v}


def keys(frames):
    """[(t, value)] as old-style keyframes with ease."""
    out = []
    for (t, v), (_, nxt) in zip(frames, frames[1:]):
        out.append({"t": t, "s": v, "e": nxt, "i": {"x": [0.4], "y": [1]}, "o": {"x": [0.6], "y": [0]}})
    out.append({"t": frames[-1][0], "s": frames[-1][1]})
    return {"a": 1, "k": out}


def transform(p=(0, 0), s=(100, 100), r=0, o=100):
    return {"ty": "tr", "p": static(list(p)), "a": static([0, 0]), "s": static(list(s)), "r": static(r),
            "o": static(o), "sk": static(0), "sa": static(0), "nm": "Transform"}


def layer(ind, name, shapes, p, s=None, r=None, o=None, op=90, ip=0):
    return {"ddd": 0, "ind": ind, "ty": 4, "nm": name, "sr": 1,
            "ks": {"o": o or static(100), "r": r or static(0), "p": p if isinstance(p, dict) else static(p),
                   "a": static([0, 0, 0]), "s": s or static([100, 100, 100])},
            "ao": 0, "shapes": shapes, "ip": ip, "op": op, "st": 0, "bm": 0}


def path(points, closed=True):
    zero = [[0, 0]] * len(points)
    return {"ty": "sh", "ks": static({"i": zero, "o": zero, "v": points, "c": closed}), "nm": "Path"}


def group(items, name="Group"):
    return {"ty": "gr", "it": items + [transform()], "nm": name}


def fill(colour):
    return {"ty": "fl", "c": static(colour), "o": static(100), "r": 1, "nm": "Fill"}


def stroke(colour, width):
    return {"ty": "st", "c": static(colour), "o": static(100), "w": static(width), "lc": 2, "lj": 2, "nm": "Stroke"}


def rect(w, h, r=0):
    return {"ty": "rc", "d": 1, "p": static([0, 0]), "s": static([w, h]), "r": static(r), "nm": "Rect"}


def ellipse(d):
    return {"ty": "el", "d": 1, "p": static([0, 0]), "s": static([d, d]), "nm": "Ellipse"}


def placed(items, p=(0, 0), r=0, name="Group"):
    return {"ty": "gr", "it": items + [transform(p=p, r=r)], "nm": name}


def badge():
    frames = 90
    # Twelve rays round the disc; a turn of one ray's step per loop repeats seamlessly.
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        rays.append(placed([rect(10, 26, 5), fill(ORANGE)], p=(118 * math.sin(a), -118 * math.cos(a)), r=i * 30,
                           name="Ray"))
    # The disc with a white ring, and a tick of two rounded bars.
    disc = [placed([ellipse(96), fill(ORANGE)], name="Inner"),
            placed([ellipse(112), fill(WHITE)], name="Ring"),
            placed([ellipse(150), fill(ORANGE)], name="Disc")]
    tick = [placed([rect(14, 34, 7), fill(WHITE)], p=(-14, 8), r=-45, name="Short"),
            placed([rect(14, 62, 7), fill(WHITE)], p=(10, -2), r=40, name="Long")]
    return {"v": "5.5.2", "fr": 30, "ip": 0, "op": frames, "w": 300, "h": 300, "nm": "congratulations_badge",
            "ddd": 0, "assets": [],
            "layers": [layer(1, "tick", tick, [150, 150, 0], op=frames),
                       layer(2, "disc", disc, [150, 150, 0], op=frames),
                       layer(3, "rays", rays, [150, 150, 0], r=keys([(0, [0]), (frames, [30])]), op=frames)]}


def confetti():
    random.seed(7)
    frames = 120
    size = 600
    layers = []
    for i in range(36):
        x = random.uniform(10, size - 10)
        drift = random.uniform(-60, 60)
        start = random.randint(0, frames - 1)
        colour = COLOURS[i % len(COLOURS)]
        w, h = random.choice([(10, 16), (8, 8), (6, 18)])
        spin = random.choice([-1, 1]) * random.randint(180, 540)
        piece = [group([{"ty": "rc", "d": 1, "p": static([0, 0]), "s": static([w, h]), "r": static(2), "nm": "Piece"},
                        fill(colour)])]
        # Each piece falls once per loop, linearly, starting at the top at its own frame; before
        # that frame it finishes the fall of the previous loop.
        top, bottom = -30, size + 30
        linear = {"i": {"x": [1], "y": [1]}, "o": {"x": [0], "y": [0]}}
        if start == 0:
            kp = {"a": 1, "k": [dict({"t": 0, "s": [x, top, 0], "e": [x + drift, bottom, 0]}, **linear),
                                {"t": frames, "s": [x + drift, bottom, 0]}]}
        else:
            part = (frames - start) / frames
            wrap = [x + drift * part, top + (bottom - top) * part, 0]
            kp = {"a": 1, "k": [dict({"t": 0, "s": wrap, "e": [x + drift, bottom, 0]}, **linear),
                                dict({"t": start, "s": [x, top, 0], "e": wrap}, **linear),
                                {"t": frames, "s": wrap}]}
        rot = keys([(0, [0]), (frames, [spin])])
        layers.append(layer(i + 1, "piece%d" % i, piece, kp, r=rot, op=frames))
    return {"v": "5.5.2", "fr": 30, "ip": 0, "op": frames, "w": size, "h": size, "nm": "congratulations_bg",
            "ddd": 0, "assets": [], "layers": layers}


if __name__ == "__main__":
    for name, data in (("congratulations_badge", badge()), ("congratulations_bg", confetti())):
        with open("assets/json/%s.json" % name, "w") as f:
            json.dump(data, f, separators=(",", ":"))
            f.write("\n")
