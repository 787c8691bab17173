# The designs of the built-in levels 2 to 15, one function each, built on kit.Canvas.
from kit import Canvas
from sim import (EMPTY, EARTH, YELLOW as Y, OLIVE as O, STONE, BOMB, DIAMOND, HARD, SOFT, CRATE,
                 LIFE)


def level2(c):
    """Stone garden: solid earth, every enemy sealed under its own stone."""
    for r in (12, 31):
        c.walkway(1, 58, r - 3, r + 1)
    c.walkway(1, 58, 15, 18)
    for i, x in enumerate(range(14, 47, 4)):
        c.rig_drop(x, 12, Y if i % 2 else O)
    for i, x in enumerate((12, 24, 36, 48)):
        c.rig_bomb4(x, 21, (Y, O, Y, O))
    for i, x in enumerate(range(10, 53, 6)):
        c.rig_drop(x, 31, Y if i % 2 == 0 else O)
    safe = c.both(c.quiet, c.far_from((Y, O, BOMB), 2))
    c.scatter(DIAMOND, 17, safe)
    c.scatter(CRATE, 1, safe)
    c.scatter(LIFE, 1, safe)
    c.scatter(BOMB, 4, c.both(c.quiet, c.far_from((Y, O, BOMB, DIAMOND), 3)))
    c.plan.append(('collect',))
    return c


BUILDERS = {2: level2}


def build(n):
    return BUILDERS[n](Canvas(n)).finish()


def mix(n, yellow, offset=0):
    """n enemy kinds with `yellow` of them yellow, spread evenly."""
    out = []
    for i in range(n):
        out.append(Y if (i * yellow) // n != ((i + 1) * yellow) // n else O)
    return out


def deal(kinds, sizes):
    """Splits a list of kinds into consecutive groups of the given sizes."""
    out, i = [], 0
    for s in sizes:
        out.append(tuple(kinds[i:i + s]))
        i += s
    assert i == len(kinds), (i, len(kinds))
    return out


def level3(c):
    """Hive halls: two rows of bomb pens, caves between them with the diamonds."""
    kinds = mix(69, 37)
    groups = deal(kinds, [5] * 13 + [4])
    cols = (6, 14, 22, 30, 38, 46, 54)
    for i, x in enumerate(cols):
        c.rig_bomb5(x, 13, groups[i])
    for i, x in enumerate(cols):
        if i < 6:
            c.rig_bomb5(x, 31, groups[7 + i])
        else:
            c.rig_bomb4(x, 31, groups[13])
    c.cave(3, 19, 56, 21, diamonds=12)
    c.cave(3, 2, 20, 4, diamonds=5)
    c.cave(42, 2, 56, 4, diamonds=5)
    c.cave(20, 37, 40, 37, diamonds=2)
    c.plan.append(('collect',))
    return c


def level4(c):
    """Vaults: five walled rooms of diamonds behind soft-wall doors; bomb crate near the start."""
    c.set(17, 3, CRATE)
    c.plan.append(('go', 17, 3))
    c.vault(3, 8, 12, 13, 6, 3)
    c.vault(24, 8, 33, 13, 27, 3)
    c.vault(45, 8, 55, 13, 48, 3)
    c.vault(10, 28, 20, 34, 13, 2)
    c.vault(38, 28, 48, 34, 41, 2)
    kinds = mix(16, 9)
    c.rig_bomb5(20, 20, tuple(kinds[0:5]))
    c.rig_bomb5(40, 20, tuple(kinds[5:10]))
    for i, x in enumerate((26, 30, 34)):
        c.rig_drop(x, 25, kinds[10 + i])
    for i, x in enumerate((25, 30, 35)):
        c.rig_drop(x, 37, kinds[13 + i])
    c.walkway(1, 58, 34, 37)
    c.scatter(BOMB, 10, c.both(c.quiet, c.far_from((Y, O, BOMB, DIAMOND, SOFT, CRATE), 3)))
    c.plan.append(('collect',))
    return c


BUILDERS.update({3: level3, 4: level4})
