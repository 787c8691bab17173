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
