#!/usr/bin/env python3
"""Page templates (.crf) from compact form descriptions.

Every printed form is described once in forms/<name>.json (frame, tables of rows and cells, captions,
named items, marks) and generated into data/Cor_V8/<file>.crf. The generated files are committed; the
test "crfkit_generated_files_are_current" runs this with --check and fails when one is stale.

    crfkit.py            writes every template
    crfkit.py --check    writes nothing; exit 1 naming each stale or missing template
    crfkit.py --form <description.json> --out <folder>   one description into another folder
    crfkit.py --blanks   lists every item the templates declare may print blank, with the reason (a
                         run of one name numbered on as one: 事情1〜21)

Description (all lengths in 1/100 mm, as in the templates):
    file, title, paper ("A4", "A3", "B4"...), orientation, font {name, size}
    fitted  ["B4", "A4"]: the smaller papers the engine fits the design to besides its own; what a
            memo "holds" stays readable on the smallest of them
    vars    {"j": [2, 3, 4, 5]}: lists that "each" repeats over; "{j}" in a text takes the value
    parts   in drawing order:
      {"caption": text, "box": [x, y, w, h], "size": n, "align": "center"}     fixed text
      {"line": [x1, y1, x2, y2], "width": n}                                  fixed line
      {"frame": [x, y, w, h], "width": n}                                     fixed rectangle
      {"item": name, "kind": "text"|"memo"|"picture"|"label", "box": [...], "align": ..., "size": n}
              ("valign": "top"|"middle"|"bottom", middle when omitted)
      {"strike": name, "line": [x1, y1, x2, y2], "visible": bool}   a named line the print screen shows or hides
              to strike text out ("more": [[x1, y1, x2, y2], ...] the further lines it strikes with it:
              a struck text is struck on every one of its lines)
              items take an optional "text" (the item's own content), "hidden" or "visible": false;
              kinds "line", "rect" and "ellipse" are shapes the print screen shows or hides
              ("line": its own "line", else the box's diagonal from bottom left to top right)
      {"mark": name, "at": [x, y], "word": text}   the check item a tick is drawn at and its option
              word just right of the tick ("w": the word's box width; "after": room left between them)
      {"circle": name, "box": [x, y, w, h], "word": text}   an option word and its hidden circle
              (the circle grows about its centre where the word would come within 0.5 pt of it);
              the circles of one choice are an option group (土地の種別_高級 of 土地の種別, Yes3 and
              No3 of 3), which prints blank when its print circles none: the check names it ("names"
              may give its words, else its name), unless "blank" says why it may stay unanswered
      {"table": {"x", "y", "widths": [...], "frame": pen width, "size": n, "rows": [...]}}
      {"item": name, "kind": "line", "line": [x1, y1, x2, y2]}   a named line the print screen shows or hides
      {"item": name, "kind": "label", "box": [...], "text": t}   a named fixed text ("text" on any item)
      {"layer": name, "visible": false, "parts": [...]}   a further layer (drawn by its name), hidden at first
      {"include": "<description>.json", "dx": n, "dy": n, "omit": [names]}
              another description's parts moved by (dx, dy), in its own font size (sheets that put
              two pages side by side); its layers join this form's; the items named in "omit", and
              the parts whose "group" is named there, are left out
    widths  column widths, or {"each": var, "widths": [...]} repeated per value
    rows    {"h": height, "cells": [...]} or {"list": lines, "h": line height, "cells": [...]}
            (a list row makes one list item per named cell, its lines one under the other)
    cells   "text" a caption (centred; ending "=" spread evenly, "<" left; "\n" breaks it where the
            form breaks it, each line kept whole), "" an empty cell,
            "@name" a named item (ending ">" right-aligned, "^" centred, "~" a memo),
            a table's "sizes" {"name": size} sets the font of the items it names (names as in "longest");
            a row's "pitch" spaces the lines of its memo cells, its "size" sets its items' font; its "itemTop" sets its items at the top
            of their cells, their first line's top that far below the row's (on the line of the texts a
            print draws at that height in the row)
            "*n" at the very end spans n columns; {"each": var, "cells": [...]} repeats
    longest {"name": value, ...}: the longest value the source of each item can hold (a number box's
            range in its print format, a field's length), which the kit prints whole on every
            template; a name may end in "*" (every item it begins); a value is a text, or a list of
            parts, each a text or "<character>*<count>" ("標*28")
    prose   ["name", ...]: memo items of prose whose field may hold more than its screen lets the
            user enter: what lies beyond that and does not fit is cut, ending in "…" (every other text
            an item prints is printed whole, which the layout check holds the tests to); names as in
            "longest"
    beyond  ["name", ...]: items whose screen takes more than the box a print fixes for it holds
            readably (a free text of a longer field in a row whose height the print gives): printed
            whole all the same, narrowed as far as it must; names as in "longest"
    screen  {"name": [lines, characters] or characters, ...}: what the screen lets the user enter
            into the source of each "prose" and "beyond" item (every one says): that many lines of
            that many full-width characters, or a field of that many characters however its lines
            run ([0, n] or n; Shift-JIS bytes halved). The kit prints each at that longest; prose is
            cut only beyond it; names as in "longest". Every screen has a limit: where no Part gives
            one, the item "holds" what its box does
    holds   ["name", ...]: memo items whose screen takes what their box holds readably (no Part gives
            it a limit): the kit works that out (box_holds: the lines of the box at its pitch, each as
            wide as the box at the readable floor) and writes it as the item's "longest" and its
            "screen" [0, n], where the screen reads its limit (MduPrint_V7::ScreenChars); the item is
            a value, printed whole (a text stored longer, from an older file, narrowed); names as in
            "longest"
    identifier ["name", ...]: codes and numbers never broken over lines (a standard land's number):
            one line, narrowed as far as a number may be; names as in "longest". An item that holds a
            land's, a case's or a point's number or a code (its name or what the check calls it says
            so: 標準地番号, 事例番号, 基準地番号, …コード) must be declared one
    names   {"name": "what the check calls it", ...}: the words the print check names the item by
            when the print would leave it blank (an item reached by the print with nothing in it is
            named before anything is output, under the land or case it was written for); names as
            in "longest"
    blank   {"name": "why", ...}: items that may print blank, with the reason (the check leaves them
            alone when they do); names as in "longest"
    choices {"pattern": "words", ...}: the ticks ("mark") of one choice, named by the check under
            its words when the print ticks none of them ("道路の種別"); every tick is one of a choice
            (an entry of "blank" under the words says why the choice may stay unanswered)
    zero    ["name", ...]: items whose printed zero ("0", "0.0", "0.00") stands for a figure that is
            not there: the check names them as it names a blank; names as in "longest"
    rows    ["name", ...]: items that are cells of a table's rows, numbered at the end of their names
            (A1 … I1 the first row, 事例番号3 the third slot): a row the print leaves wholly blank
            is an empty row, which the check does not name; names as in "longest" (a pattern takes
            the items whose names end in a number)
Every text, memo and list item is named by the check or may print blank: the kit refuses an item that
is neither (its "check" and its "blank" reason go into the template).
A text box (caption or item) whose side lies on a vertical rule is narrowed to keep PAD from it, so
that a text filling its box stays clear of the rule; the item's "cell" keeps the box as written. A
caption or item with "clear": n keeps n instead (a short word that needs the room up to its rule).
"""
import fnmatch
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
FORMS = os.path.join(HERE, "forms")
OUT = os.path.join(ROOT, "data", "Cor_V8")
PAD = 60  # text keeps this far from its cell's sides
MARK_WORD = 330  # an option word begins this far right of its tick's item


def expand(seq, key, env):
    out = []
    for entry in seq:
        if isinstance(entry, dict) and "each" in entry:
            for value in env[entry["each"]]:
                sub = dict(env)
                sub["_" + entry["each"]] = value
                for e in expand(entry[key], key, sub):
                    out.append(subst(e, entry["each"], value))
        else:
            out.append(entry)
    return out


def subst(entry, var, value):
    if isinstance(entry, str):
        return entry.replace("{" + var + "}", str(value))
    return entry


def parse_cell(text):
    span = 1
    m = re.search(r"\*(\d+)$", text)
    if m:
        span = int(m.group(1))
        text = text[: m.start()]
    if text.startswith("@"):
        name, align, kind = text[1:], "left", "text"
        while name and name[-1] in ">^~":
            c = name[-1]
            name = name[:-1]
            if c == ">":
                align = "right"
            elif c == "^":
                align = "center"
            else:
                kind = "memo"
        return {"item": name, "align": align, "kind": kind, "span": span}
    align = "center"
    if text.endswith("="):
        text, align = text[:-1], "spread"
    elif text.endswith("<"):
        text, align = text[:-1], "left"
    return {"caption": text, "align": align, "span": span}


def shifted(part, dx, dy, size):
    """A part of an included description moved by (dx, dy), keeping its own font size."""
    p = dict(part)
    for key in ("box", "frame", "at"):
        if key in p:
            v = list(p[key])
            v[0] += dx
            v[1] += dy
            p[key] = v
    if "line" in p and isinstance(p["line"], list):
        x1, y1, x2, y2 = p["line"]
        p["line"] = [x1 + dx, y1 + dy, x2 + dx, y2 + dy]
    if "table" in p:
        t = dict(p["table"])
        t["x"] += dx
        t["y"] += dy
        t.setdefault("size", size)
        p["table"] = t
    elif "layer" in p:
        p["parts"] = [shifted(q, dx, dy, size) for q in p["parts"]]
    elif any(k in p for k in ("caption", "item", "mark", "circle")):
        p.setdefault("size", size)
    return p


def longest_value(spec):
    """The text a "longest" entry stands for: a text, or parts "<character>*<count>" and texts."""
    out = ""
    for part in spec if isinstance(spec, list) else [spec]:
        m = re.fullmatch(r"(.)\*(\d+)", part)
        out += m.group(1) * int(m.group(2)) if m else part
    return out


def declared(name, table):
    """The entry of a "longest" or "prose" table that names an item: its exact name, else the
    longest pattern ("*", "?", "[…]") that matches it."""
    if name in table:
        return name
    best = None
    for key in table:
        if any(c in key for c in "*?[") and fnmatch.fnmatchcase(name, key) and (best is None or len(key) > len(best)):
            best = key
    return best


def with_includes(parts, env, decl=None):
    out = []
    for part in parts:
        if "include" not in part:
            out.append(part)
            continue
        with open(os.path.join(FORMS, part["include"]), encoding="utf-8") as f:
            inner = json.load(f)
        env.update(inner.get("vars", {}))
        if decl is not None:  # the included form's declarations hold for its items here too
            for key, value in inner.get("longest", {}).items():
                decl["longest"].setdefault(key, value)
            for key in inner.get("prose", []):
                decl["prose"].setdefault(key, True)
            for key in inner.get("beyond", []):
                decl["beyond"].setdefault(key, True)
            for key, value in inner.get("screen", {}).items():
                decl["screen"].setdefault(key, value)
            for key in inner.get("identifier", []):
                decl["identifier"].setdefault(key, True)
            for key in inner.get("holds", []):
                decl["holds"].setdefault(key, True)
            for key, value in inner.get("names", {}).items():
                decl["names"].setdefault(key, value)
            for key, value in inner.get("blank", {}).items():
                decl["blank"].setdefault(key, value)
            for key in inner.get("zero", []):
                decl["zero"].setdefault(key, True)
            for key in inner.get("rows", []):
                decl["rows"].setdefault(key, True)
        omit = set(part.get("omit", []))
        size = inner["font"]["size"]
        for q in with_includes(inner["parts"], env, decl):
            if q.get("item") in omit or q.get("group") in omit:
                continue
            out.append(shifted(q, part.get("dx", 0), part.get("dy", 0), size))
    return out


def keep_clear_of_rules(layers):
    """Text boxes whose side lies on a vertical rule of the form (a positioned item or caption against
    its cell's rule) are narrowed to keep PAD from it, so that a text filling its box keeps 0.5 pt
    and more clear of the rule. The item's "cell" stays as written (the position check's)."""
    rules = []
    for layer in layers:
        for d in layer["drawing"]:
            if "line" in d and d["line"][0] == d["line"][2]:
                x, y1, y2 = d["line"][0], min(d["line"][1], d["line"][3]), max(d["line"][1], d["line"][3])
                rules.append((x, y1, y2, d["pen"]["width"] / 2))
            elif "rect" in d:
                x, y, w, h = d["rect"]
                for rx in (x, x + w):
                    rules.append((rx, min(y, y + h), max(y, y + h), d["pen"]["width"] / 2))
    reach = 18 + 30  # 0.5 pt and the ink's reach past the box, beside half the pen

    def narrowed(box, pad=PAD):
        x, y, w, h = box
        x0, x1 = x, x + w
        for rx, ry0, ry1, half in rules:
            if min(ry1, y + h) - max(ry0, y) < h / 2:
                continue
            if x - half - reach < rx < x + half + reach:
                x0 = max(x0, rx + half + pad - 5)
            if x + w - half - reach < rx < x + w + half + reach:
                x1 = min(x1, rx - half - pad + 5)
        if (x0, x1) == (x, x + w) or x1 - x0 < w / 2:
            return box
        return [int(x0), y, int(x1 - x0), h]

    for layer in layers:
        for d in layer["drawing"]:
            if "text" in d and "box" in d:
                d["box"] = narrowed(d["box"], d.pop("_clear", PAD))
        for item in layer["items"]:
            # (A mark's item is where its tick is drawn, no text box.)
            if item.get("kind", "text") in ("text", "memo", "label", "list") and "box" in item and "mark" not in item:
                item["box"] = narrowed(item["box"], item.pop("_clear", PAD))


def text_width(text, size):
    """The width of a text at a font size: half-width characters take half the size."""
    return sum(size / 2 if ord(c) < 0x100 or 0xFF61 <= ord(c) <= 0xFF9F else size for c in text)


CIRCLE_CLEAR = 18 + 8 + 5  # 0.5 pt, half the circle's pen and a little, between the word's ink and the circle


def ink_reach(word, size):
    """How far a word's ink reaches from its middle, across and up, with the circle's clearance."""
    return text_width(word, size) / 2 + CIRCLE_CLEAR, 0.54 * size + CIRCLE_CLEAR


def keep_circles_in_cells(layers):
    """A circled choice's circle stays 0.5 pt clear of the rules of its cell: where it would reach
    them it is made lower and wider (or narrower and taller), still clear of its word."""
    hrules, vrules = [], []
    for layer in layers:
        for d in layer["drawing"]:
            half = d.get("pen", {}).get("width", 10) / 2
            if "line" in d:
                x1, y1, x2, y2 = d["line"]
                if y1 == y2:
                    hrules.append((y1, min(x1, x2), max(x1, x2), half))
                elif x1 == x2:
                    vrules.append((x1, min(y1, y2), max(y1, y2), half))
            elif "rect" in d:
                x, y, w, h = d["rect"]
                hrules += [(y, x, x + w, half), (y + h, x, x + w, half)]
                vrules += [(x, y, y + h, half), (x + w, y, y + h, half)]
    keep = 18 + 8 + 2
    for layer in layers:
        for item in layer["items"]:
            ink = item.pop("_ink", None)
            if ink is None:
                continue
            x, y, w, h = item["box"]
            cx, cy = x + w / 2, y + h / 2
            up = min([cy - ry - half for ry, a, b, half in hrules if a <= cx <= b and ry < cy] or [1e9])
            down = min([ry - half - cy for ry, a, b, half in hrules if a <= cx <= b and ry > cy] or [1e9])
            left = min([cx - rx - half for rx, a, b, half in vrules if a <= cy <= b and rx < cx] or [1e9])
            right = min([rx - half - cx for rx, a, b, half in vrules if a <= cy <= b and rx > cx] or [1e9])
            amax, bmax = min(left, right) - keep, min(up, down) - keep
            a, b = w / 2, h / 2
            rx, ry = ink
            if b > bmax and bmax > ry:
                b = bmax
                a = max(a, rx / (1 - (ry / b) ** 2) ** 0.5)
            if a > amax and amax > rx:
                a = amax
                b = max(b, ry / (1 - (rx / a) ** 2) ** 0.5)
            a, b = int(a), int(b)
            item["box"] = [int(cx - a), int(cy - b), 2 * a, 2 * b]


def circle_around(box, word, size):
    """The box of an ellipse around a word centred in box: the word's ink (its em squares across,
    nearly its height, drawn a little above the box's middle) 0.5 pt and half the pen clear inside
    it; the box as given when it is large enough, else grown evenly about its centre."""
    x, y, w, h = box
    rx, ry = ink_reach(word, size)
    t = ((rx / (w / 2)) ** 2 + (ry / (h / 2)) ** 2) ** 0.5
    if t <= 1:
        return box
    gw, gh = int(round(w * t)), int(round(h * t))
    return [x - (gw - w) // 2, y - (gh - h) // 2, gw, gh]


# What a land's, a case's or a published point's number or a code is called: never broken over lines.
NUMBER_ITEM = re.compile(r"(標準地|鑑定地|基準地|公示地|地点|事例)番号|コード|^(公|基)番号")

FIVE_POINTS = 2540 / 72 * 5  # units
EDGE_CLEAR = 38  # 0.5 pt and half a rule, between a memo's ink and the rules at its box's edges


def readable_floor(height):
    """The least share of its natural width a character keeps (render.h, ReadableFloor): 60 %, never
    under 5 pt unless the font is smaller itself."""
    share = FIVE_POINTS / max(1, height)
    return 1.0 if share > 1 else max(share, 0.6)


PAPER_MM = {"A3": (297, 420), "B4": (257, 364), "A4": (210, 297), "B5": (182, 257), "A5": (148, 210)}


def fitted_scale(desc):
    """The least scale the engine prints the design at: 1, or that of the smallest paper it is fitted
    to ("fitted": an A3 design printed on B4 or A4 as well)."""
    own = PAPER_MM[desc.get("paper", "A4")]
    scale = 1.0
    for paper in desc.get("fitted", []):
        other = PAPER_MM[paper]
        scale = min(scale, other[0] / own[0], other[1] / own[1])
    return scale


def box_holds(item, scale=1.0):
    """The full-width characters a memo's box holds readably, as the engine sets them: its lines (at
    the item's pitch; without one, 1.2 font heights with the ink clear of the rules at its top and
    foot), each as wide as the box at the readable floor, which holds on the smallest paper the
    design is fitted to (`scale`)."""
    size = item["font"]["size"]
    width = item["font"].get("width", size)
    x, y, w, h = item["box"]
    if item.get("pitch"):
        lines = max(1, int(h / item["pitch"]))
    else:
        lines = max(1, int((h - 2 * EDGE_CLEAR - size) / (1.2 * size)) + 1)
    per_line = int(w / (width * readable_floor(size * scale)) + 1e-9)
    return lines * per_line


def font(size, name):
    return {"name": name, "size": size}


def build(desc):
    fname = desc["font"]["name"]
    fsize = desc["font"]["size"]
    env = dict(desc.get("vars", {}))
    decl = {"longest": dict(desc.get("longest", {})), "prose": {k: True for k in desc.get("prose", [])},
            "beyond": {k: True for k in desc.get("beyond", [])}, "screen": dict(desc.get("screen", {})),
            "identifier": {k: True for k in desc.get("identifier", [])}, "holds": {k: True for k in desc.get("holds", [])},
            "names": dict(desc.get("names", {})), "blank": dict(desc.get("blank", {})),
            "zero": {k: True for k in desc.get("zero", [])}, "rows": {k: True for k in desc.get("rows", [])}}
    desc = dict(desc, parts=with_includes(desc["parts"], env, decl))
    thin = {"style": "solid", "width": 10}
    layers = []
    built = []
    names = set()
    drawing, items = [], []

    def add_item(item):
        if item["name"] in names:
            raise SystemExit("%s: item %s appears twice" % (desc["file"], item["name"]))
        names.add(item["name"])
        items.append(item)

    pending = [{"name": "レイヤ1", "parts": desc["parts"]}]
    while pending:
      current = pending.pop(0)
      drawing, items = [], []
      for part in current["parts"]:
        if "strike" in part:  # before "line": a strike part carries its line
            x1, y1, x2, y2 = part["line"]
            strike = {"name": part["strike"], "kind": "line", "line": part["line"],
                      "cell": [min(x1, x2), min(y1, y2), abs(x2 - x1), abs(y2 - y1)], "strike": True}
            if part.get("more"):
                strike["strikes"] = part["more"]
            strike.update({"pen": {"style": "solid", "width": part.get("width", 15)}, "visible": part.get("visible", True)})
            add_item(strike)
        elif "caption" in part:
            drawing.append({"text": part["caption"], "box": part["box"], "align": part.get("align", "center"),
                            "font": font(part.get("size", fsize), fname)})
            if "clear" in part:
                drawing[-1]["_clear"] = part["clear"]
        elif "line" in part and "item" not in part:
            drawing.append({"line": part["line"], "pen": {"style": "solid", "width": part.get("width", 10)}})
        elif "frame" in part:
            drawing.append({"rect": part["frame"], "pen": {"style": "solid", "width": part.get("width", 40)}})
        elif "item" in part and part.get("kind") == "line" and "line" in part:
            x1, y1, x2, y2 = part["line"]
            add_item({"name": part["item"], "kind": "line", "line": part["line"],
                      "cell": [min(x1, x2), min(y1, y2), abs(x2 - x1), abs(y2 - y1)],
                      "pen": {"style": "solid", "width": part.get("width", 10)}})
        elif "item" in part:
            x, y, w, h = part["box"]
            item = {"name": part["item"], "kind": part.get("kind", "text"), "box": part["box"], "cell": part["box"]}
            if item["kind"] in ("line", "rect", "ellipse"):
                # A shape the print screen shows or hides; a line runs from the box's bottom left
                # to its top right (a strike through the box).
                item["pen"] = {"style": "solid", "width": part.get("width", 15)}
                if item["kind"] == "line":
                    item["line"] = [x, y + h, x + w, y]
            elif item["kind"] != "picture":
                item.update({"align": part.get("align", "left"), "font": font(part.get("size", fsize), fname)})
            if "text" in part:
                item["text"] = part["text"]
            if "valign" in part:
                item["valign"] = part["valign"]
            if part.get("visible") is False or part.get("hidden"):
                item["visible"] = False
            if part.get("pitch"):
                item["pitch"] = part["pitch"]
            if "clear" in part:
                item["_clear"] = part["clear"]
            add_item(item)
        elif "layer" in part:
            # A further layer the print screen shows or hides, with its own parts.
            pending.append({"name": part["layer"], "parts": part["parts"], "visible": part.get("visible", True)})
        elif "mark" in part:
            x, y = part["at"]
            # The tick is drawn from (x+80, y+160) up to (x+310, y-40); the word follows it, from
            # x + MARK_WORD (where the stroke has risen above the word's top), never under it.
            # "after" puts the word that much further right (an item, such as 方路地's digit,
            # stands between the tick and its word).
            size = part.get("size", fsize)
            ww = part.get("w", int(text_width(part["word"], size)) + 40)
            drawing.append({"text": part["word"], "box": [x + MARK_WORD + part.get("after", 0), y - 40, ww, 300],
                            "align": "left", "font": font(size, fname)})
            add_item({"name": part["mark"], "kind": "label", "box": [x, y, 400, 300], "mark": part["word"],
                      "font": font(fsize, fname)})
        elif "circle" in part:
            # A circled choice: the word, and around it the hidden circle the print screen shows,
            # grown about its centre where the word would come closer to it than 0.5 pt.
            size = part.get("size", fsize)
            drawing.append({"text": part["word"], "box": part["box"], "align": "center",
                            "font": font(size, fname)})
            add_item({"name": part["circle"], "kind": "ellipse", "box": circle_around(part["box"], part["word"], size),
                      "mark": part["word"], "visible": False, "pen": {"style": "solid", "width": 15},
                      "_ink": ink_reach(part["word"], size)})
        elif "table" in part:
            t = part["table"]
            widths = expand(t["widths"], "widths", env)
            edges = [t["x"]]
            for w in widths:
                edges.append(edges[-1] + w)
            size = t.get("size", fsize)
            y = t["y"]
            for row in t["rows"]:
                cells = [parse_cell(c) for c in expand(row["cells"], "cells", env)]
                lines = row.get("list", 0)
                h = row["h"] * (lines or 1)
                col = 0
                for c in cells:
                    x0, x1 = edges[col], edges[col + c["span"]]
                    col += c["span"]
                    drawing.append({"rect": [x0, y, x1 - x0, h], "pen": thin})
                    if "caption" in c and c["caption"]:
                        # A caption the form breaks ("年間\n変動率") is drawn a line at a time, the lines
                        # together in the middle of the cell: a word is never broken where a box wraps it.
                        parts = c["caption"].split("\n")
                        line_h = int(size * 1.25) if len(parts) > 1 else h
                        top = y + (h - line_h * len(parts)) // 2 if len(parts) > 1 else y
                        for k, text in enumerate(parts):
                            drawing.append({"text": text, "box": [x0 + PAD, top + k * line_h, x1 - x0 - 2 * PAD, line_h],
                                            "align": c["align"], "font": font(size, fname)})
                    elif "item" in c:
                        key = declared(c["item"], t.get("sizes", {}))
                        own = t["sizes"][key] if key else row.get("size", size)
                        item = {"name": c["item"], "kind": "list" if lines else c["kind"],
                                "box": [x0 + PAD, y, x1 - x0 - 2 * PAD, h], "cell": [x0, y, x1 - x0, h],
                                "align": c["align"], "font": font(own, fname)}
                        if lines:
                            item["lines"] = lines
                        if c["kind"] == "memo" and row.get("pitch"):
                            item["pitch"] = row["pitch"]
                        if row.get("itemTop"):  # the row's items start on the line its drawn texts take
                            # (an item set smaller keeps its baseline there: five sixths of a font's
                            # height lie above it)
                            top = row["itemTop"] + (row.get("size", size) - own) * 5 // 6
                            item["box"] = [item["box"][0], y + top, item["box"][2], h - top]
                            item["valign"] = "top"
                        add_item(item)
                if lines:  # the lines of a list row, ruled across the table
                    for k in range(1, lines):
                        ly = y + k * row["h"]
                        drawing.append({"line": [t["x"], ly, edges[-1], ly], "pen": {"style": "dot", "width": 5}})
                if col != len(widths):
                    raise SystemExit("%s: a row of the table at y %d fills %d of %d columns"
                                     % (desc["file"], t["y"], col, len(widths)))
                y += h
            if t.get("frame"):
                drawing.append({"rect": [t["x"], t["y"], edges[-1] - t["x"], y - t["y"]],
                                "pen": {"style": "solid", "width": t["frame"]}})
        else:
            raise SystemExit("%s: unknown part %r" % (desc["file"], part))
      built.append({"name": current["name"], "visible": current.get("visible", True), "drawing": drawing, "items": items})

    keep_clear_of_rules(built)
    keep_circles_in_cells(built)
    # What each item's source holds at its longest, and the memos of prose that may be cut.
    used = set()
    for layer in built:
        for item in layer["items"]:
            if item.get("kind", "text") not in ("text", "memo", "list"):
                continue
            key = declared(item["name"], decl["longest"])
            if key is not None:
                item["longest"] = longest_value(decl["longest"][key])
                used.add(("longest", key))
            key = declared(item["name"], decl["holds"])
            if key is not None:
                if item["kind"] != "memo" or "longest" in item:
                    raise SystemExit("%s: item %s takes what its box holds but is no memo, or has a longest value"
                                     % (desc["file"], item["name"]))
                n = box_holds(item, fitted_scale(desc))
                item["longest"] = "字" * n
                item["screen"] = [0, n]
                used.add(("holds", key))
            key = declared(item["name"], decl["prose"])
            if key is not None and (item["kind"] == "memo" or key == item["name"]):  # a pattern names memos only
                if item["kind"] != "memo" or "longest" in item:
                    raise SystemExit("%s: item %s is prose but no memo, or has a longest value" % (desc["file"], item["name"]))
                item["prose"] = True
                used.add(("prose", key))
            key = declared(item["name"], decl["beyond"])
            if key is not None:
                if "longest" in item or item.get("prose"):
                    raise SystemExit("%s: item %s is beyond its box but has a longest value or is prose" % (desc["file"], item["name"]))
                item["beyond"] = True
                used.add(("beyond", key))
            key = declared(item["name"], decl["screen"])
            if key is not None:
                if not item.get("prose") and not item.get("beyond"):
                    raise SystemExit("%s: item %s says what its screen takes but is neither prose nor beyond its box"
                                     % (desc["file"], item["name"]))
                value = decl["screen"][key]
                if not isinstance(value, (list, int)):
                    raise SystemExit("%s: item %s: a screen takes lines of characters or a field of characters, not %r "
                                     "(a memo whose screen has no limit of its own \"holds\" what its box does)" % (desc["file"], item["name"], value))
                lines, chars = value if isinstance(value, list) else (0, value)
                item["screen"] = [lines, chars]
                used.add(("screen", key))
            elif item.get("prose") or item.get("beyond"):
                raise SystemExit("%s: item %s is %s but does not say what its screen takes"
                                 % (desc["file"], item["name"], "prose" if item.get("prose") else "beyond its box"))
            key = declared(item["name"], decl["identifier"])
            if key is not None:
                item["identifier"] = True
                used.add(("identifier", key))
            key = declared(item["name"], decl["names"])
            if key is not None:
                if not isinstance(decl["names"][key], str) or not decl["names"][key].strip():
                    raise SystemExit("%s: names gives item %s no words" % (desc["file"], item["name"]))
                item["check"] = decl["names"][key]
                used.add(("names", key))
            key = declared(item["name"], decl["blank"])
            if key is not None:
                if not isinstance(decl["blank"][key], str) or not decl["blank"][key].strip():
                    raise SystemExit("%s: item %s may print blank but says not why" % (desc["file"], item["name"]))
                item["blank"] = decl["blank"][key]
                used.add(("blank", key))
            key = declared(item["name"], decl["zero"])
            if key is not None:
                if "check" not in item:
                    raise SystemExit("%s: item %s prints a zero for no figure but the check names it not"
                                     % (desc["file"], item["name"]))
                item["zero"] = True
                used.add(("zero", key))
            key = declared(item["name"], decl["rows"])
            if key is not None:
                m = re.search(r"([0-9]+)$", item["name"])
                if not m and key == item["name"]:
                    raise SystemExit("%s: item %s is a row's cell but its name ends in no row number" % (desc["file"], item["name"]))
                if m:  # (a pattern leaves the items that end in no number out)
                    item["row"] = m.group(1)
                    used.add(("rows", key))
            if "check" not in item and "blank" not in item:
                raise SystemExit("%s: item %s is neither named by the print check (\"names\") nor declared to "
                                 "print blank (\"blank\", with the reason)" % (desc["file"], item["name"]))
            if not item.get("identifier") and (NUMBER_ITEM.search(item.get("check", "")) or
                                                NUMBER_ITEM.search(re.sub(r"[0-9０-９_-]+$", "", item["name"]))):
                raise SystemExit("%s: item %s holds a number or code (%s) but is not declared an identifier"
                                 % (desc["file"], item["name"], item.get("check", item["name"])))
    name_choice_groups(desc, built, decl, used)
    name_tick_choices(desc, built, decl, used)
    for table in ("longest", "prose", "beyond", "screen", "identifier", "holds", "names", "blank", "zero", "rows"):
        for key in decl[table]:
            if (table, key) not in used and key in desc.get(table, {}):
                raise SystemExit("%s: %s names %s, which is no item of the form" % (desc["file"], table, key))
    crf = {
        "format": "merovin-crf",
        "version": 1,
        "generated": "src/tools/crfkit/forms/" + desc["_source"] + " (crfkit.py; do not edit)",
        "title": desc["title"],
        "paper": desc["paper"],
        "orientation": desc.get("orientation", "portrait"),
        "font": font(fsize, fname),
        "layers": built,
    }
    # One drawing entry or item per line: small files whose diffs show what changed.
    one = lambda v: json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    head = ",\n".join(' "%s": %s' % (k, one(v)) for k, v in crf.items() if k != "layers")
    body = ",\n".join('  {"name": ' + one(layer["name"]) + ('' if layer["visible"] else ', "visible": false')
                       + ',\n   "drawing": [\n    '
                       + ",\n    ".join(one(d) for d in layer["drawing"]) + '\n   ],\n   "items": [\n    '
                       + ",\n    ".join(one(i) for i in layer["items"]) + "\n   ]}" for layer in built)
    return "{\n" + head + ',\n "layers": [\n' + body + "\n ]\n}\n"


def choice_group(name):
    """The option group a circled choice is one of: 土地の種別_高級 → 土地の種別; Yes3 and No3 → 3;
    登記有無1 → 登記有無."""
    if "_" in name:
        return name.rsplit("_", 1)[0]
    m = re.match(r"^(?:Yes|No)([0-9]+)$", name)
    return m.group(1) if m else re.sub(r"[0-9]+$", "", name) or name


def name_choice_groups(desc, built, decl, used):
    """Each circled choice's option group ("group"), which prints blank when the print circles none of
    its words: the check names the group ("check": the words of "names" for the group, else its name
    with its words), unless "blank" says why it may stay unanswered. A strike line Line<n>-<k> on a
    form whose choices <n> are a group strikes that question out: it answers the group too."""
    groups = {}
    for layer in built:
        for item in layer["items"]:
            if item.get("kind") == "ellipse" and "mark" in item:
                groups.setdefault(choice_group(item["name"]), []).append(item)
    for group, items in groups.items():
        words = "・".join(dict.fromkeys(i["mark"] for i in items))
        key = declared(group, decl["blank"])
        if key is not None:
            reason = decl["blank"][key]
            if not isinstance(reason, str) or not reason.strip():
                raise SystemExit("%s: choice %s may print blank but says not why" % (desc["file"], group))
            used.add(("blank", key))
            for i in items:
                i.update({"group": group, "blank": reason})
            continue
        key = declared(group, decl["names"])
        if key is not None:
            used.add(("names", key))
            what = decl["names"][key]
        else:
            what = "項目" + group + "（" + words + "）" if group.isdigit() else group.replace("_", "の")
        for i in items:
            i.update({"group": group, "check": what})
    for layer in built:
        for item in layer["items"]:
            m = re.match(r"^Line([0-9]+)-[0-9]+$", item["name"])
            if item.get("strike") and m and m.group(1) in groups:
                item["group"] = m.group(1)


def name_tick_choices(desc, built, decl, used_decl):
    """Each tick ("mark") of a choice of "choices", with the choice's words as its group and what the
    check calls it (or its "blank" reason): a choice the print ticks none of prints blank. A tick of
    no choice is refused, and so is a choice of no tick."""
    choices = desc.get("choices", {})
    used = set()
    for layer in built:
        for item in layer["items"]:
            if item.get("kind") != "label" or "mark" not in item:
                continue
            key = declared(item["name"], choices)
            if key is None:
                raise SystemExit("%s: tick %s is of no choice (\"choices\")" % (desc["file"], item["name"]))
            words = choices[key]
            if not isinstance(words, str) or not words.strip():
                raise SystemExit("%s: choice %s gives no words" % (desc["file"], key))
            used.add(key)
            item["group"] = words
            reason = decl["blank"].get(words)
            if reason is not None:
                used_decl.add(("blank", words))
                if not isinstance(reason, str) or not reason.strip():
                    raise SystemExit("%s: choice %s may print blank but says not why" % (desc["file"], words))
                item["blank"] = reason
            else:
                item["check"] = words
    for key in choices:
        if key not in used:
            raise SystemExit("%s: choices names %s, which is no tick of the form" % (desc["file"], key))


def blank_list(forms):
    """Each template's items that may print blank: the items of each "blank" declaration, its reason."""
    out = []
    for path in forms:
        with open(path, encoding="utf-8") as f:
            desc = json.load(f)
        desc["_source"] = os.path.basename(path)
        crf = json.loads(build(desc))
        by_reason = {}
        for layer in crf["layers"]:
            for item in layer["items"]:
                if "blank" in item:
                    by_reason.setdefault(item["blank"], []).append(item["name"])
        for reason, names in by_reason.items():
            out.append("%s\t%s\t%s" % (desc["file"], numbered_runs(names), reason))
    return out


def numbered_runs(names):
    """Item names with the runs of one name numbered on written as one: 事情1〜21, 事例番号2-1〜14."""
    groups = {}
    for name in names:
        m = re.match(r"^(.*?)(\d+)$", name)
        stem, n = (m.group(1), int(m.group(2))) if m and m.group(1) else (name, None)
        groups.setdefault(stem, []).append(n)
    shown = []
    for stem, numbers in groups.items():
        if None in numbers:
            shown.append(stem)
            numbers = [n for n in numbers if n is not None]
        runs = []
        for n in sorted(set(numbers)):
            if runs and n == runs[-1][1] + 1:
                runs[-1][1] = n
            else:
                runs.append([n, n])
        shown += ["%s%d" % (stem, a) if a == b else "%s%d〜%d" % (stem, a, b) for a, b in runs]
    return ", ".join(shown)


def main():
    args = sys.argv[1:]
    if "--blanks" in args:
        print("\n".join(blank_list([os.path.join(FORMS, n) for n in sorted(os.listdir(FORMS)) if n.endswith(".json")])))
        return 0
    check = "--check" in args
    forms, out = [os.path.join(FORMS, n) for n in sorted(os.listdir(FORMS)) if n.endswith(".json")], OUT
    if "--form" in args:  # one description, written into a folder of the caller's (the kit's own tests)
        forms = [args[args.index("--form") + 1]]
        out = args[args.index("--out") + 1]
    stale = []
    for path in forms:
        with open(path, encoding="utf-8") as f:
            desc = json.load(f)
        desc["_source"] = os.path.basename(path)
        text = build(desc)
        target = os.path.join(out, desc["file"])
        current = None
        if os.path.exists(target):
            with open(target, encoding="utf-8") as f:
                current = f.read()
        if current == text:
            continue
        if check:
            stale.append(desc["file"])
        else:
            with open(target + ".tmp", "w", encoding="utf-8") as f:
                f.write(text)
            os.replace(target + ".tmp", target)
            print("wrote", target)
    if stale:
        print("stale templates (run src/tools/crfkit/crfkit.py and commit):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
