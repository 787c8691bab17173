# Writes the seed bitmaps in corpus/, one small file of each variant the level reader accepts.
# Run: python3 tests/fuzz/make_corpus.py
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
STD16 = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
         0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]


def index(x, y):
    """A level-like picture: a red ring, earth, some stones and diamonds, black gaps."""
    if x in (0, 59) or y in (0, 39):
        return 9
    if (x, y) == (14, 3):
        return 10
    if 10 <= y < 13 and 20 <= x < 40:
        return 0
    if (x * 7 + y * 3) % 11 == 0:
        return 8
    if (x + y * 5) % 17 == 0:
        return 12
    return 1


def rgb(x, y):
    return STD16[index(x, y)]


def palette(colours, entry=4):
    out = b""
    for c in colours:
        out += bytes([c & 0xFF, (c >> 8) & 0xFF, c >> 16]) + (b"\0" if entry == 4 else b"")
    return out


def info_header(size, w, h, bpp, comp, image, used, masks=b""):
    head = struct.pack("<IiiHHIIiiII", size, w, h, 1, bpp, comp, image, 3790, 3800, used, 0)
    if size > 40:
        head += masks + b"\0" * (size - 40 - len(masks))
        masks = b""
    return head + masks


def file(header, pal, pixels):
    off = 14 + len(header) + len(pal)
    total = off + len(pixels)
    return b"BM" + struct.pack("<IHHI", total, 0, 0, off) + header + pal + pixels


def rows(w, h, bpp, pixel, top_down=False):
    stride = (w * bpp + 31) // 32 * 4
    out = b""
    for r in range(h):
        y = r if top_down else h - 1 - r
        bits = 0
        nbits = 0
        row = b""
        for x in range(w):
            v = pixel(x, y)
            if bpp < 8:
                bits = (bits << bpp) | v
                nbits += bpp
                if nbits == 8:
                    row += bytes([bits])
                    bits = nbits = 0
            else:
                row += v.to_bytes(bpp // 8, "little")
        if nbits:
            row += bytes([bits << (8 - nbits)])
        out += row + b"\0" * (stride - len(row))
    return out


def rle(w, h, four):
    out = b""
    for r in range(h):
        row = [index(x, h - 1 - r) for x in range(w)]
        x = 0
        while x < w:
            n = 1
            while x + n < w and row[x + n] == row[x] and n < 255:
                n += 1
            if row[x] == 0 and n >= 4 and x + n < w:
                out += bytes([0, 2, n, 0])
            elif n >= 3:
                out += bytes([n, row[x] * 17 if four else row[x]])
            else:
                m = min(w - x, 5)
                lit = row[x:x + m]
                n = m
                if n >= 3:
                    data = bytes(lit) if not four else bytes(
                        (lit[i] << 4) | (lit[i + 1] if i + 1 < n else 0) for i in range(0, n, 2))
                    out += bytes([0, n]) + data + (b"\0" if len(data) % 2 else b"")
                else:
                    for v in lit:
                        out += bytes([1, v << 4 if four else v])
            x += n
        out += b"\0\0"
    return out + b"\0\1"


def masked(masks):
    def pixel(x, y):
        c = rgb(x, y)
        v = 0
        for i, m in enumerate(masks):
            shift = (m & -m).bit_length() - 1
            bits = bin(m).count("1")
            part = (c >> (16 - 8 * i)) & 0xFF
            v |= ((part >> (8 - bits)) if bits <= 8 else (part << (bits - 8))) << shift
        return v
    return pixel


def main():
    os.makedirs(HERE, exist_ok=True)
    seeds = {}
    px4 = rows(60, 40, 4, index)
    seeds["builtin4.bmp"] = file(info_header(40, 60, 40, 4, 0, len(px4), 16), palette(STD16), px4)
    mono = rows(60, 40, 1, lambda x, y: 1 if index(x, y) == 9 else 0)
    seeds["mono1.bmp"] = file(info_header(40, 60, 40, 1, 0, len(mono), 2), palette([0, 0xFF0000]), mono)
    r8 = rle(60, 40, False)
    seeds["rle8.bmp"] = file(info_header(40, 60, 40, 8, 1, len(r8), 16), palette(STD16), r8)
    r4 = rle(60, 40, True)
    seeds["rle4.bmp"] = file(info_header(40, 60, 40, 4, 2, len(r4), 16), palette(STD16), r4)
    m565 = (0xF800, 0x07E0, 0x001F)
    p565 = rows(60, 40, 16, masked(m565))
    seeds["bf565_v5.bmp"] = file(info_header(124, 60, 40, 16, 3, len(p565), 0,
                                             struct.pack("<IIII", *m565, 0)), b"", p565)
    p24 = rows(60, 40, 24, lambda x, y: rgb(x, y), top_down=True)
    seeds["rgb24_topdown.bmp"] = file(info_header(40, 60, -40, 24, 0, len(p24), 0), b"", p24)
    m32 = (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    p32 = rows(60, 40, 32, masked(m32[:3]))
    seeds["argb32.bmp"] = file(info_header(40, 60, 40, 32, 6, len(p32), 0, struct.pack("<IIII", *m32)),
                               b"", p32)
    p8 = rows(60, 40, 8, index)
    seeds["core8.bmp"] = file(struct.pack("<IHHHH", 12, 60, 40, 1, 8),
                              palette(STD16 + [0] * 240, entry=3), p8)
    seeds["wrong61x40.bmp"] = file(info_header(40, 61, 40, 4, 0, 0, 16), palette(STD16), b"")
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
