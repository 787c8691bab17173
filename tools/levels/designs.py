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


def level5(c):
    """Brick quarters: a row of vaults along the top, each door with its own bomb ready
    above an air pit; pens below a long brick ledge."""
    c.vault(2, 8, 11, 12, 8, 3, socket=True)
    c.vault(14, 8, 23, 12, 17, 3, socket=True)
    c.vault(26, 8, 35, 12, 29, 3, socket=True)
    c.vault(38, 8, 47, 12, 41, 3, socket=True)
    c.vault(50, 8, 57, 12, 52, 3, socket=True)
    c.cave(15, 16, 44, 17, diamonds=6)
    c.rect(3, 20, 50, 20, HARD)
    kinds = mix(21, 12)
    for i, x in enumerate((10, 30, 50)):
        c.rig_bomb5(x, 27, tuple(kinds[5 * i:5 * i + 5]))
    for i, x in enumerate((15, 20, 25, 35, 40, 45)):
        c.rig_drop(x, 35, kinds[15 + i])
    c.walkway(1, 58, 32, 36)
    c.scatter(LIFE, 1, c.both(c.quiet, c.far_from((Y, O, BOMB), 3)))
    c.scatter(DIAMOND, 4, c.both(c.quiet, c.far_from((Y, O, BOMB, SOFT), 3)))
    c.scatter(BOMB, 3, c.both(c.quiet, c.far_from((Y, O, BOMB, DIAMOND, SOFT), 3)))
    c.plan.append(('collect',))
    return c


def level6(c):
    """Minefield: nine bomb pens under the roof, a strongroom at the bottom, and loose
    bombs buried all over that go off when dug out from under."""
    kinds = mix(48, 29)
    cols = (6, 13, 20, 27, 34, 41, 48, 55)
    for i, x in enumerate(cols):
        c.rig_bomb5(x, 12, tuple(kinds[5 * i:5 * i + 5]))
    c.rig_bomb5(50, 23, tuple(kinds[40:45]))
    for i, x in enumerate((10, 20, 30)):
        c.rig_drop(x, 23, kinds[45 + i])
    c.cave(5, 17, 45, 18, diamonds=10)
    c.set(4, 6, CRATE)
    c.plan.insert(0, ('go', 4, 6))
    c.vault(20, 30, 39, 36, 28, 6)
    c.walkway(1, 58, 20, 24)
    c.scatter(DIAMOND, 15, c.both(c.quiet, c.far_from((Y, O, BOMB, SOFT), 3)))
    c.scatter(BOMB, 18, c.both(c.quiet, c.far_from((Y, O, BOMB, DIAMOND, SOFT, EMPTY, CRATE), 3)))
    c.plan.append(('collect',))
    return c


def level7(c):
    """Citadel: the start overlooks a great hall; four strongrooms in the corners open with
    their own bombs; a strongroom of soft brick stands in the middle of the floor."""
    c.vault(2, 6, 11, 10, 5, 4, socket=True)
    c.vault(44, 6, 53, 10, 47, 4, socket=True)
    c.vault(2, 28, 11, 33, 5, 4, socket=True)
    c.vault(46, 28, 57, 33, 50, 4, socket=True)
    c.vault(26, 30, 31, 33, 28, 2, socket=True, wall=SOFT)
    c.cave(15, 14, 40, 16, diamonds=8)
    c.cave(15, 22, 40, 23, diamonds=4)
    kinds = mix(24, 11)
    for i, x in enumerate((5, 11, 47, 53)):
        c.rig_bomb5(x, 20, tuple(kinds[5 * i:5 * i + 5]))
    for i, x in enumerate((16, 21, 36, 41)):
        c.rig_drop(x, 38, kinds[20 + i])
    c.rect(14, 19, 41, 19, HARD)
    c.walkway(1, 58, 35, 38)
    c.scatter(LIFE, 1, c.both(c.quiet, c.far_from((Y, O, BOMB), 3)))
    c.scatter(BOMB, 10, c.both(c.quiet, c.far_from((Y, O, BOMB, DIAMOND, SOFT, EMPTY), 3)))
    c.plan.append(('collect',))
    return c


def level8(c):
    """Diamond mine: four long rows of sealed enemies under their stones, diamonds
    everywhere between them."""
    kinds = mix(72, 16)
    cols = list(range(4, 56, 3))
    assert len(cols) == 18
    i = 0
    for r in (8, 17, 26, 35):
        c.walkway(1, 58, r - 3, r + 1)
        for x in cols:
            c.rig_drop(x, r, kinds[i])
            i += 1
    c.scatter(CRATE, 2, c.both(c.quiet, c.far_from((Y, O), 2)))
    c.scatter(DIAMOND, 109, c.both(c.quiet, c.far_from((Y, O), 1)))
    c.plan.append(('collect',))
    return c


def level9(c):
    """Deep climb: the start is at the bottom; work up past ledges and pens to a vault
    under the roof, opened with bombs from the crate beside the start."""
    c.set(50, 37, CRATE)
    c.plan.append(('go', 50, 37))
    c.cave(40, 31, 57, 33, diamonds=6)
    c.rect(1, 28, 44, 28, HARD)
    c.rect(15, 18, 58, 18, HARD)
    kinds = mix(37, 25)
    for i, x in enumerate((5, 10, 15, 20, 25, 30)):
        c.rig_drop(x, 35, kinds[i])
    for i, x in enumerate((6, 14, 22, 30, 38)):
        c.rig_bomb5(x, 24, tuple(kinds[6 + 5 * i:11 + 5 * i]))
    for i, x in enumerate((25, 30, 35, 40, 45, 50)):
        c.rig_drop(x, 15, kinds[31 + i])
    c.vault(3, 6, 16, 11, 8, 6)
    c.walkway(1, 58, 32, 36)
    c.walkway(20, 58, 12, 16)
    c.scatter(LIFE, 1, c.both(c.quiet, c.far_from((Y, O, BOMB), 3)))
    c.scatter(DIAMOND, 15, c.both(c.quiet, c.far_from((Y, O, BOMB, SOFT), 3)))
    c.scatter(BOMB, 7, c.both(c.quiet, c.far_from((Y, O, BOMB, DIAMOND, SOFT, EMPTY, CRATE), 3)))
    c.plan.append(('collect',))
    return c


def level10(c):
    """Long galleries: four rows of sealed enemies, each to be crushed by its own stone,
    with open galleries between the rows; no bombs anywhere."""
    kinds = mix(76, 32)
    cols = list(range(3, 58, 3))
    assert len(cols) == 19
    i = 0
    for r in (8, 17, 26, 35):
        c.walkway(1, 58, r - 3, r + 1)
        for x in cols:
            c.rig_drop(x, r, kinds[i])
            i += 1
    c.cave(2, 11, 57, 12, diamonds=6)
    c.cave(2, 20, 57, 21, diamonds=6)
    c.scatter(DIAMOND, 10, c.both(c.quiet, c.far_from((Y, O, EMPTY), 2)))
    c.plan.append(('collect',))
    return c


BUILDERS.update({5: level5, 6: level6, 7: level7, 8: level8, 9: level9, 10: level10})
