#!/usr/bin/env python3
"""Draws the pictures of the factory default skin (plugins/data/Skins/default/) and writes them
as PNG files. Standard library only; run by hand when the artwork changes:

    tools/skin-art/make_default_skin_art.py plugins/data/Skins/default
"""
import math
import os
import struct
import sys
import zlib

SUPER = 4  # samples per pixel along each axis


def write_png(path, width, height, rgba):
    """rgba: bytes of width*height*4, not premultiplied, rows from the top."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 at a sample point; supersampled."""
    out = bytearray(width * height * 4)
    n = SUPER * SUPER
    for py in range(height):
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(SUPER):
                for sx in range(SUPER):
                    cr, cg, cb, ca = shade(px + (sx + 0.5) / SUPER, py + (sy + 0.5) / SUPER)
                    r += cr * ca
                    g += cg * ca
                    b += cb * ca
                    a += ca
            i = (py * width + px) * 4
            if a > 0:
                out[i] = min(255, int(r / a * 255 + 0.5))
                out[i + 1] = min(255, int(g / a * 255 + 0.5))
                out[i + 2] = min(255, int(b / a * 255 + 0.5))
            out[i + 3] = min(255, int(a / n * 255 + 0.5))
    return out


def over(top, bottom):
    tr, tg, tb, ta = top
    br, bg, bb, ba = bottom
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0, 0, 0, 0)
    return ((tr * ta + br * ba * (1 - ta)) / a, (tg * ta + bg * ba * (1 - ta)) / a,
            (tb * ta + bb * ba * (1 - ta)) / a, a)


ACCENT = (1.0, 0.56, 0.16)
START = math.radians(225)  # the lowest value, measured counter-clockwise from the right
SWEEP = math.radians(270)


FOCUS = (0.62, 0.80, 1.0)  # the ring round a control that has the keyboard focus


def knob_frame(size, value, bipolar=False, focus=False):
    """A bipolar knob's ring fills from the centre of the sweep (a value of 0 dB or 0 %) towards
    the value; a plain one's from the lowest value. A focused knob has a thin ring outside it."""
    c = size / 2.0
    outer = c - 1.0
    track_in, track_out = outer - 5.0, outer - 1.5
    body = outer - 7.0
    angle_value = START - SWEEP * value

    def shade(x, y):
        dx, dy = x - c, c - y
        d = math.hypot(dx, dy)
        colour = (0, 0, 0, 0)
        if focus and outer - 0.9 <= d <= outer + 0.6:
            colour = FOCUS + (1.0,)
        if track_in <= d <= track_out:
            a = math.atan2(dy, dx)
            # position along the sweep, 0 at the start
            along = (START - a) % (2 * math.pi)
            if along <= SWEEP:
                if bipolar:
                    low, high = sorted((SWEEP * 0.5, SWEEP * value))
                    lit = low <= along <= high
                else:
                    lit = along <= SWEEP * value
                colour = (ACCENT + (1.0,)) if lit else (0.22, 0.23, 0.26, 1.0)
        if d <= body:
            t = (dy / body + 1) / 2  # lighter at the top
            grey = 0.20 + 0.14 * t
            colour = (grey, grey, grey + 0.02, 1.0)
            if d >= body - 1.2:
                colour = (0.08, 0.08, 0.09, 1.0)
            # pointer: a short line from near the centre towards the value
            ux, uy = math.cos(angle_value), math.sin(angle_value)
            along = dx * ux + dy * uy
            across = abs(-dx * uy + dy * ux)
            if body * 0.35 <= along <= body - 3.0 and across <= 1.4:
                colour = (0.95, 0.95, 0.95, 1.0)
        return colour

    return render(size, size, shade)


def knob_strip(size, frames, bipolar=False, focus=False):
    strip = bytearray()
    for i in range(frames):
        strip += knob_frame(size, i / (frames - 1), bipolar, focus)
    return strip


def button_frame(width, height, on, hover=False, focus=False):
    """A pill with a round thumb on the side of its state: left for off, right for on."""
    radius = height / 2.0 - 1
    thumb = radius - 2.5
    thumb_x = width - radius - 1 if on else radius + 1

    def distance(x, y):
        cx = min(max(x, radius + 1), width - radius - 1)
        return math.hypot(x - cx, y - height / 2.0)

    def shade(x, y):
        d = distance(x, y)
        if d > radius:
            return (0, 0, 0, 0)
        if math.hypot(x - thumb_x, y - height / 2.0) <= thumb:
            g = 1.0 if hover else 0.93
            return (g, g, g, 1.0)
        if focus and d >= radius - 1.2:
            return FOCUS + (1.0,)
        if on:
            base = ACCENT
        else:
            g = 0.30 if hover else 0.24
            base = (g, g, g + 0.02)
        t = 1 - y / height
        return (min(1, base[0] + 0.08 * t), min(1, base[1] + 0.08 * t), min(1, base[2] + 0.08 * t), 1.0)

    return render(width, height, shade)


def menu_icon(size, state, focus=False):
    light = {0: 0.75, 1: 1.0, 2: 0.6}[state]

    def shade(x, y):
        colour = (0, 0, 0, 0)
        d = math.hypot(x - size / 2.0, y - size / 2.0)
        if d <= size / 2.0 - 0.5:
            g = 0.30 if state == 1 else 0.24
            colour = (g, g, g + 0.02, 1.0)
            if focus and d >= size / 2.0 - 1.7:
                colour = FOCUS + (1.0,)
        for row in (0.33, 0.5, 0.67):
            if abs(y - size * row) <= 1.0 and size * 0.28 <= x <= size * 0.72:
                colour = (light, light, light, 1.0)
        return colour

    return render(size, size, shade)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    size, frames = 56, 64
    # An odd number of frames for the bipolar knobs, so that the centre (0 dB, 0 %) has a frame
    # of its own: an empty ring.
    bipolar_frames = frames + 1
    for suffix, focus in (("", False), ("_focus", True)):
        write_png(os.path.join(folder, "knob%s.png" % suffix), size, size * frames,
                  knob_strip(size, frames, False, focus))
        write_png(os.path.join(folder, "knob_bipolar%s.png" % suffix), size, size * bipolar_frames,
                  knob_strip(size, bipolar_frames, True, focus))
    bw, bh = 40, 20
    for suffix, hover, focus in (("", False, False), ("_hover", True, False), ("_focus", False, True)):
        write_png(os.path.join(folder, "switch%s.png" % suffix), bw, bh * 2,
                  button_frame(bw, bh, False, hover, focus) + button_frame(bw, bh, True, hover, focus))
    write_png(os.path.join(folder, "menu.png"), 22, 22, menu_icon(22, 0))
    write_png(os.path.join(folder, "menu_hover.png"), 22, 22, menu_icon(22, 1))
    write_png(os.path.join(folder, "menu_pushed.png"), 22, 22, menu_icon(22, 2))
    write_png(os.path.join(folder, "menu_focus.png"), 22, 22, menu_icon(22, 0, True))


if __name__ == "__main__":
    main()
