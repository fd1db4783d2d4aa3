#!/usr/bin/env python3
"""Writes the map page's marker pictures (data/Map/Image): one pin colour per layer (and the capture
windows' point), and the case
slots a-e (transaction) and a-c (rental) as pins carrying their letter. 25 x 41 pixels, the point at
the bottom centre, as the page places them."""
import os
import struct
import zlib

W, H, S = 25, 41, 4  # size and supersampling

# 5 x 7 letters drawn white on the pin.
GLYPHS = {
    'a': ["     ", "     ", " ### ", "    #", " ####", "#   #", " ####"],
    'b': ["#    ", "#    ", "#### ", "#   #", "#   #", "#   #", "#### "],
    'c': ["     ", "     ", " ### ", "#    ", "#    ", "#    ", " ### "],
    'd': ["    #", "    #", " ####", "#   #", "#   #", "#   #", " ####"],
    'e': ["     ", "     ", " ### ", "#   #", "#####", "#    ", " ### "],
}


def inside(x, y):
    cx, cy, r = 12.5, 12.5, 11.5
    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
        return True
    # the point: a triangle from the circle's sides down to the tip
    if cy <= y <= 40:
        half = r * 0.86 * (40 - y) / (40 - cy)
        return abs(x - cx) <= half
    return False


def pin(fill, letter=None):
    dark = tuple(int(c * 0.55) for c in fill)
    rows = []
    for py in range(H):
        row = bytearray([0])
        for px in range(W):
            n = border = 0
            for sy in range(S):
                for sx in range(S):
                    x, y = px + (sx + 0.5) / S, py + (sy + 0.5) / S
                    if inside(x, y):
                        n += 1
                        # within 1.3 px of the edge: outline
                        if not all(inside(x + dx, y + dy) for dx, dy in ((1.3, 0), (-1.3, 0), (0, 1.3), (0, -1.3))):
                            border += 1
            a = n / (S * S)
            colour = dark if border * 2 > n else fill
            if letter is None:
                # a white dot in the middle of a plain pin
                if (px + 0.5 - 12.5) ** 2 + (py + 0.5 - 12.5) ** 2 <= 16:
                    colour = (255, 255, 255)
            else:
                g = GLYPHS[letter]
                gx, gy = (px - 8) // 2, (py - 5) // 2   # the glyph doubled, centred on the circle
                if 0 <= gx < 5 and 0 <= gy < 7 and 8 <= px < 18 and 5 <= py < 19 and g[gy][gx] == '#':
                    colour = (255, 255, 255)
            row += bytes(colour) + bytes([int(round(a * 255))])
        rows.append(bytes(row))
    raw = b''.join(rows)

    def chunk(kind, data):
        c = struct.pack('>I', len(data)) + kind + data
        return c + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'Map', 'Image')
    os.makedirs(out, exist_ok=True)
    layers = {
        '対象地': (220, 30, 30),     # the standard land: red
        '取引': (30, 90, 220),       # transaction cases: blue
        '公示地': (20, 150, 60),     # published points: green
        '基準地': (0, 140, 150),     # benchmark points: teal
        '賃': (230, 120, 0),         # rental cases: orange
        '鑑定地': (140, 50, 170),    # appraised lands: purple
        'キャプチャー': (230, 0, 120),  # the point of a capture window and of the nearest search: magenta
    }
    for name, colour in layers.items():
        with open(os.path.join(out, name + '.png'), 'wb') as f:
            f.write(pin(colour))
    for letter in 'abcde':
        with open(os.path.join(out, letter + '.png'), 'wb') as f:
            f.write(pin(layers['取引'], letter))
    for letter in 'abc':
        with open(os.path.join(out, '賃' + letter + '.png'), 'wb') as f:
            f.write(pin(layers['賃'], letter))


if __name__ == '__main__':
    main()
