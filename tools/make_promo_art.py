#!/usr/bin/env python3
"""Draws the cross-promotion pictures of the maker's other games served from content/server/promo/.

Every promoted game gets a square icon (icons/<game>.png, 256 x 256) and a wide picture for the
promotional interstitial (banners/<game>.png, 640 x 360). The art is flat shapes with one pixel of
antialiasing, drawn here without any image library; shapes are sized by the picture's height and
placed by its width, so icon and banner show the same scene. Deterministic: the same script gives
the same bytes.

    tools/make_promo_art.py          # writes the PNGs
    tools/make_promo_art.py --check  # only verifies the committed PNGs are what the script draws
"""

import argparse
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROMO = os.path.join(ROOT, "content", "server", "promo")

ICON = (256, 256)
BANNER = (640, 360)


def hex_color(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


class Canvas:
    """RGB pixels, rows top to bottom; shapes blend in with a coverage of 0..1 per pixel."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = bytearray(width * height * 3)

    def blend(self, x, y, color, a):
        if a <= 0.0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        i = (y * self.w + x) * 3
        if a >= 1.0:
            self.px[i:i + 3] = bytes(color)
            return
        for k in range(3):
            self.px[i + k] = int(self.px[i + k] + (color[k] - self.px[i + k]) * a + 0.5)

    def vgradient(self, top, bottom, y0=0.0, y1=None):
        y1 = self.h if y1 is None else y1
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            t = (y + 0.5 - y0) / max(1.0, y1 - y0)
            c = tuple(int(top[k] + (bottom[k] - top[k]) * t + 0.5) for k in range(3))
            row = bytes(c) * self.w
            self.px[y * self.w * 3:(y + 1) * self.w * 3] = row

    def circle(self, cx, cy, r, color, alpha=1.0):
        for y in range(max(0, int(cy - r - 1)), min(self.h, int(cy + r + 2))):
            for x in range(max(0, int(cx - r - 1)), min(self.w, int(cx + r + 2))):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, color, alpha * min(1.0, max(0.0, r - d + 0.5)))

    def polygon(self, points, color, alpha=1.0):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        n = len(points)
        offsets = (0.25, 0.75)
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            for x in range(max(0, int(min(xs))), min(self.w, int(max(xs)) + 1)):
                hits = 0
                for oy in offsets:
                    py = y + oy
                    for ox in offsets:
                        px = x + ox
                        inside = False
                        j = n - 1
                        for i in range(n):
                            xi, yi = points[i]
                            xj, yj = points[j]
                            if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                                inside = not inside
                            j = i
                        hits += inside
                if hits:
                    self.blend(x, y, color, alpha * hits / 4.0)

    def rect(self, x0, y0, x1, y1, color, alpha=1.0):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], color, alpha)

    def band(self, y_of_x, thickness, color, alpha=1.0):
        """A wavy band one `thickness` tall whose top follows y_of_x(x)."""
        for x in range(self.w):
            top = y_of_x(x + 0.5)
            for y in range(max(0, int(top)), min(self.h, int(top + thickness) + 1)):
                cover = min(1.0, max(0.0, y + 1 - top)) * min(1.0, max(0.0, top + thickness - y))
                self.blend(x, y, color, alpha * cover)

    def below(self, y_of_x, color):
        """Fills everything below the curve y_of_x(x)."""
        for x in range(self.w):
            top = y_of_x(x + 0.5)
            for y in range(max(0, int(top)), self.h):
                self.blend(x, y, color, min(1.0, max(0.0, y + 1 - top)))

    def png(self):
        raw = bytearray()
        stride = self.w * 3
        for y in range(self.h):
            raw.append(0)
            raw += self.px[y * stride:(y + 1) * stride]

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


# ----------------------------------------------------------------------------------------------
# The games. Each draws on a canvas; s is the picture's height, cx its horizontal middle.

def farm_tractor(c):
    s, cx = c.h, c.w / 2
    c.vgradient(hex_color("#8FD3F4"), hex_color("#E8F6FF"), 0, s * 0.62)
    c.circle(c.w - s * 0.2, s * 0.18, s * 0.09, hex_color("#FFD23F"))
    c.below(lambda x: s * 0.58 + s * 0.03 * math.sin(x / s * 5.0), hex_color("#7BC043"))
    for k in range(5):
        c.band(lambda x, k=k: s * (0.68 + 0.07 * k) + s * 0.01 * math.sin(x / s * 7.0 + k), s * 0.025,
               hex_color("#5E9E2F"))
    g = s * 0.78
    c.rect(cx - s * 0.22, g - s * 0.22, cx + s * 0.10, g - s * 0.06, hex_color("#D7263D"))
    c.rect(cx - s * 0.02, g - s * 0.38, cx + s * 0.14, g - s * 0.20, hex_color("#D7263D"))
    c.rect(cx + 0.01 * s, g - s * 0.35, cx + s * 0.11, g - s * 0.24, hex_color("#BDE4F4"))
    c.rect(cx - s * 0.19, g - s * 0.31, cx - s * 0.16, g - s * 0.22, hex_color("#3D3D3D"))
    c.circle(cx + s * 0.06, g - s * 0.06, s * 0.13, hex_color("#2B2B2B"))
    c.circle(cx + s * 0.06, g - s * 0.06, s * 0.06, hex_color("#F4B942"))
    c.circle(cx - s * 0.17, g - s * 0.02, s * 0.07, hex_color("#2B2B2B"))
    c.circle(cx - s * 0.17, g - s * 0.02, s * 0.03, hex_color("#F4B942"))


def harbour_park(c):
    s, cx = c.h, c.w / 2
    c.vgradient(hex_color("#FFB88C"), hex_color("#FFE5B4"), 0, s * 0.5)
    c.circle(cx - s * 0.25, s * 0.42, s * 0.12, hex_color("#FF7F50"))
    c.vgradient(hex_color("#1E6FA8"), hex_color("#0B3C5D"), s * 0.5, s)
    for k in range(4):
        c.band(lambda x, k=k: s * (0.58 + 0.1 * k) + s * 0.012 * math.sin(x / s * 9.0 + 2 * k), s * 0.012,
               hex_color("#8EC9F0"), 0.6)
    c.rect(cx + s * 0.05, s * 0.46, cx + c.w, s * 0.52, hex_color("#8B5E3C"))
    for k in range(6):
        px = cx + s * (0.08 + 0.12 * k)
        c.rect(px, s * 0.52, px + s * 0.025, s * 0.66, hex_color("#6B4226"))
    hull = [(cx - s * 0.34, s * 0.60), (cx + s * 0.02, s * 0.60), (cx - s * 0.04, s * 0.70), (cx - s * 0.28, s * 0.70)]
    c.polygon(hull, hex_color("#FFFFFF"))
    c.rect(cx - s * 0.24, s * 0.54, cx - s * 0.08, s * 0.60, hex_color("#F2F2F2"))
    c.rect(cx - s * 0.21, s * 0.555, cx - s * 0.11, s * 0.585, hex_color("#1E6FA8"))
    c.polygon([(cx - s * 0.17, s * 0.54), (cx - s * 0.17, s * 0.26), (cx - s * 0.02, s * 0.52)], hex_color("#F9F9F9"))


def offroad_cargo(c):
    s, cx = c.h, c.w / 2
    c.vgradient(hex_color("#6EC6FF"), hex_color("#D6F0FF"), 0, s * 0.75)
    c.polygon([(cx - s * 0.9, s * 0.6), (cx - s * 0.35, s * 0.18), (cx + s * 0.1, s * 0.6)], hex_color("#7A8B99"))
    c.polygon([(cx - s * 0.47, s * 0.28), (cx - s * 0.35, s * 0.18), (cx - s * 0.23, s * 0.28)], hex_color("#FFFFFF"))
    c.polygon([(cx - s * 0.1, s * 0.6), (cx + s * 0.45, s * 0.25), (cx + s * 1.0, s * 0.6)], hex_color("#5C6B78"))
    c.below(lambda x: s * 0.62 - s * 0.06 * math.sin(x / s * 3.0 + 1.0), hex_color("#8D6E63"))
    c.band(lambda x: s * 0.74 - s * 0.05 * math.sin(x / s * 3.0 + 1.0), s * 0.05, hex_color("#6D4C41"))
    g = s * 0.72
    c.rect(cx - s * 0.28, g - s * 0.26, cx + s * 0.08, g - s * 0.08, hex_color("#FFC107"))
    for k in range(3):
        c.circle(cx - s * 0.22 + k * s * 0.1, g - s * 0.30, s * 0.05, hex_color("#8B5A2B"))
    c.rect(cx + s * 0.08, g - s * 0.22, cx + s * 0.26, g - s * 0.08, hex_color("#FFA000"))
    c.rect(cx + s * 0.12, g - s * 0.20, cx + s * 0.22, g - s * 0.14, hex_color("#BDE4F4"))
    for wx in (cx - s * 0.2, cx - s * 0.02, cx + s * 0.17):
        c.circle(wx, g - s * 0.06, s * 0.065, hex_color("#263238"))
        c.circle(wx, g - s * 0.06, s * 0.025, hex_color("#B0BEC5"))


def lighthouse_keeper(c):
    s, cx = c.h, c.w / 2
    c.vgradient(hex_color("#0D1B2A"), hex_color("#415A77"), 0, s * 0.7)
    for k in range(14):
        c.circle((k * 97.3 % 1.0) * c.w + (k * 13) % 7, s * (0.05 + (k * 0.37 % 0.45)), s * 0.007, (255, 255, 255))
    c.circle(c.w - s * 0.18, s * 0.16, s * 0.07, hex_color("#F1FAEE"))
    c.polygon([(cx + s * 0.02, s * 0.25), (cx + s * 0.9, s * 0.05), (cx + s * 0.9, s * 0.38)], hex_color("#FFF3B0"), 0.35)
    c.polygon([(cx - s * 0.02, s * 0.25), (cx - s * 0.9, s * 0.1), (cx - s * 0.9, s * 0.34)], hex_color("#FFF3B0"), 0.2)
    c.vgradient(hex_color("#1B263B"), hex_color("#0D1B2A"), s * 0.7, s)
    c.polygon([(cx - s * 0.35, s * 0.9), (cx - s * 0.15, s * 0.66), (cx + s * 0.2, s * 0.68), (cx + s * 0.38, s * 0.9)],
              hex_color("#33415C"))
    c.polygon([(cx - s * 0.08, s * 0.68), (cx - s * 0.05, s * 0.3), (cx + s * 0.05, s * 0.3), (cx + s * 0.08, s * 0.68)],
              hex_color("#F1FAEE"))
    for band_y in (0.38, 0.52):
        c.rect(cx - s * 0.09, s * band_y, cx + s * 0.09, s * (band_y + 0.06), hex_color("#E63946"))
    c.rect(cx - s * 0.06, s * 0.22, cx + s * 0.06, s * 0.3, hex_color("#FFD166"))
    c.polygon([(cx - s * 0.08, s * 0.22), (cx, s * 0.15), (cx + s * 0.08, s * 0.22)], hex_color("#E63946"))
    c.band(lambda x: s * 0.9 + s * 0.02 * math.sin(x / s * 12.0), s * 0.02, hex_color("#778DA9"), 0.8)


def river_rafting(c):
    s, cx = c.h, c.w / 2
    c.vgradient(hex_color("#A8E6CF"), hex_color("#DCEDC1"), 0, s * 0.35)
    c.rect(0, s * 0.35, c.w, s, hex_color("#2E86AB"))
    for k in range(6):
        c.band(lambda x, k=k: s * (0.45 + 0.09 * k) + s * 0.015 * math.sin(x / s * 14.0 + 3 * k), s * 0.012,
               hex_color("#FFFFFF"), 0.7)
    # The banks go on last so that the white water stays in the river.
    c.polygon([(0, s * 0.35), (cx - s * 0.2, s * 0.35), (cx - s * 0.9, s), (0, s)], hex_color("#3E7C59"))
    c.polygon([(c.w, s * 0.35), (cx + s * 0.2, s * 0.35), (cx + s * 0.9, s), (c.w, s)], hex_color("#3E7C59"))
    for rx, ry, rr in ((-0.3, 0.62, 0.05), (0.28, 0.8, 0.06), (0.12, 0.48, 0.03)):
        c.circle(cx + s * rx, s * ry, s * rr, hex_color("#6C757D"))
    c.polygon([(cx - s * 0.22, s * 0.7), (cx + s * 0.2, s * 0.62), (cx + s * 0.24, s * 0.72), (cx - s * 0.18, s * 0.82)],
              hex_color("#F77F00"))
    for hx in (-0.1, 0.05):
        c.circle(cx + s * hx, s * 0.63, s * 0.035, hex_color("#FCBF49"))
        c.rect(cx + s * (hx - 0.03), s * 0.66, cx + s * (hx + 0.03), s * 0.72, hex_color("#D62828"))
    c.polygon([(cx + s * 0.08, s * 0.56), (cx + s * 0.1, s * 0.55), (cx - s * 0.02, s * 0.8), (cx - s * 0.04, s * 0.79)],
              hex_color("#5C4033"))


def boat_fishing(c):
    s, cx = c.h, c.w / 2
    c.vgradient(hex_color("#4FC3F7"), hex_color("#B3E5FC"), 0, s * 0.55)
    c.circle(cx + s * 0.62, s * 0.18, s * 0.08, hex_color("#FFEB3B"))
    c.polygon([(cx - s * 0.9, s * 0.55), (cx - s * 0.6, s * 0.4), (cx - s * 0.3, s * 0.55)], hex_color("#43A047"))
    c.vgradient(hex_color("#0277BD"), hex_color("#01579B"), s * 0.55, s)
    c.polygon([(cx - s * 0.3, s * 0.55), (cx + s * 0.25, s * 0.55), (cx + s * 0.18, s * 0.68), (cx - s * 0.22, s * 0.68)],
              hex_color("#ECEFF1"))
    c.rect(cx - s * 0.12, s * 0.45, cx + s * 0.08, s * 0.55, hex_color("#FF7043"))
    c.rect(cx - s * 0.08, s * 0.47, cx + s * 0.04, s * 0.51, hex_color("#B3E5FC"))
    # The rod, and its line down into the water.
    c.polygon([(cx + s * 0.1, s * 0.47), (cx + s * 0.11, s * 0.45), (cx + s * 0.39, s * 0.22), (cx + s * 0.4, s * 0.235)],
              hex_color("#5D4037"))
    c.rect(cx + s * 0.39, s * 0.23, cx + s * 0.39 + max(1.5, s * 0.005), s * 0.72, hex_color("#FFFFFF"), 0.8)
    for k in range(3):
        c.band(lambda x, k=k: s * (0.74 + 0.08 * k) + s * 0.012 * math.sin(x / s * 10.0 + k), s * 0.01,
               hex_color("#81D4FA"), 0.6)
    c.polygon([(cx + s * 0.5, s * 0.8), (cx + s * 0.62, s * 0.75), (cx + s * 0.7, s * 0.8), (cx + s * 0.62, s * 0.85)],
              hex_color("#FFB300"))
    c.polygon([(cx + s * 0.7, s * 0.8), (cx + s * 0.76, s * 0.76), (cx + s * 0.76, s * 0.84)], hex_color("#FFB300"))


GAMES = {
    "farmtractor": farm_tractor,
    "harbourpark": harbour_park,
    "offroadcargo": offroad_cargo,
    "lighthousekeeper": lighthouse_keeper,
    "riverrafting": river_rafting,
}
# The running app itself: a promotional document may name it, so its wide picture is served too.
BANNER_ONLY = {"boatfishing": boat_fishing}


def pictures():
    for name, draw in GAMES.items():
        yield os.path.join("icons", name + ".png"), draw, ICON
        yield os.path.join("banners", name + ".png"), draw, BANNER
    for name, draw in BANNER_ONLY.items():
        yield os.path.join("banners", name + ".png"), draw, BANNER


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="verify the committed pictures")
    args = parser.parse_args()
    stale = []
    for relative, draw, (w, h) in pictures():
        canvas = Canvas(w, h)
        draw(canvas)
        data = canvas.png()
        path = os.path.join(PROMO, relative)
        if args.check:
            with open(path, "rb") as f:
                if f.read() != data:
                    stale.append(relative)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(f"{relative}: {w} x {h}, {len(data)} bytes")
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
