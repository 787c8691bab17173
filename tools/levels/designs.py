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


def level11(c):
    """Labyrinth: solid brick with three earth bands of pens, joined by walled galleries
    with the diamonds on their floors and narrow gaps to dig through."""
    c.rect(1, 1, 58, 38, HARD, lock=False)
    c.rect(2, 2, 57, 12, EARTH, lock=False)
    c.rect(12, 20, 48, 26, EARTH, lock=False)
    c.rect(7, 33, 52, 37, EARTH, lock=False)
    c.g[29][3] = 1   # the start again, over the earth just drawn
    c.cave(2, 14, 57, 16, diamonds=14)
    c.cave(2, 28, 57, 30, diamonds=16)
    c.cave(2, 20, 4, 26)
    c.cave(51, 20, 57, 26)
    for (x, y) in ((5, 13), (30, 13), (54, 13), (30, 17), (30, 18), (30, 19), (20, 27), (40, 27),
                   (10, 31), (10, 32), (50, 31), (50, 32)):
        c.set(x, y, EARTH)
    # the galleries are walled above and below, apart from the gaps
    c.rect(1, 13, 58, 13, HARD)
    c.rect(1, 17, 58, 19, HARD)
    c.rect(1, 27, 58, 27, HARD)
    c.rect(1, 31, 58, 32, HARD)
    for (x, y) in ((5, 13), (30, 13), (54, 13), (30, 17), (30, 18), (30, 19), (20, 27), (40, 27),
                   (10, 31), (10, 32), (50, 31), (50, 32)):
        c.set(x, y, EARTH)
    for x in range(6, 58, 5):
        if x != 31:
            c.set(x, 18, SOFT)
    kinds = mix(64, 32)
    cols = (6, 13, 20, 27, 34, 41, 48, 55)
    for i, x in enumerate(cols):
        c.rig_bomb5(x, 8, tuple(kinds[5 * i:5 * i + 5]))
    c.rig_bomb5(16, 23, tuple(kinds[40:45]))
    c.rig_bomb5(44, 23, tuple(kinds[45:50]))
    for i, x in enumerate((22, 27, 33, 38)):
        c.rig_drop(x, 24, kinds[50 + i])
    for i, x in enumerate((9, 13, 17, 21, 25, 29, 33, 37, 41, 45)):
        c.rig_drop(x, 37, kinds[54 + i])
    c.walkway(1, 58, 11, 12)
    c.walkway(12, 48, 20, 21)
    c.walkway(7, 52, 33, 36)
    c.scatter(DIAMOND, 7, c.both(c.quiet, c.far_from((Y, O, BOMB, EMPTY), 2)))
    c.plan.append(('collect',))
    return c


def level12(c):
    """Packed earth: no open cell anywhere; bomb pens above and below, a row of single
    enemies under stones in the middle, and loose bombs buried in between."""
    kinds = mix(52, 34)
    i = 0
    for x in (6, 13, 27, 34, 41, 48, 55):
        c.rig_bomb4(x, 8, tuple(kinds[i:i + 4]))
        i += 4
    for x in (10, 20, 30, 40):
        c.rig_bomb4(x, 31, tuple(kinds[i:i + 4]))
        i += 4
    for x in (8, 14, 26, 32, 38, 44, 50, 56):
        c.rig_drop(x, 20, kinds[i])
        i += 1
    c.walkway(1, 58, 17, 21)
    safe = c.both(c.quiet, c.far_from((Y, O, BOMB), 3))
    c.scatter(DIAMOND, 25, safe)
    c.scatter(CRATE, 1, safe)
    c.scatter(LIFE, 1, safe)
    c.scatter(BOMB, 12, c.both(c.quiet, c.far_from((Y, O, BOMB, DIAMOND, CRATE, LIFE), 3)))
    c.plan.append(('collect',))
    return c


def level13(c):
    """Fortress: a walled courtyard of diamonds with one soft-brick gate, between two
    solid bastions; pens along the roof and the cellar."""
    c.set(56, 3, CRATE)
    c.plan.append(('go', 56, 3))
    c.vault(15, 14, 44, 25, 38, 10, door_width=1)
    c.rect(3, 14, 10, 25, HARD)
    c.rect(49, 14, 56, 25, HARD)
    c.rect(1, 29, 58, 30, HARD)
    for x in (2, 57):
        c.set(x, 29, EARTH)
        c.set(x, 30, EARTH)
    kinds = mix(25, 12)
    for i, x in enumerate((8, 20, 32)):
        c.rig_bomb5(x, 7, tuple(kinds[5 * i:5 * i + 5]))
    for i, x in enumerate(range(5, 55, 5)):
        c.rig_drop(x, 37, kinds[15 + i])
    c.cave(5, 32, 50, 32)
    c.walkway(1, 58, 33, 36)
    c.scatter(LIFE, 1, c.both(c.quiet, c.far_from((Y, O, BOMB), 3)))
    c.scatter(DIAMOND, 8, c.both(c.quiet, c.far_from((Y, O, BOMB, SOFT, EMPTY), 3)))
    c.scatter(BOMB, 6, c.both(c.quiet, c.far_from((Y, O, BOMB, DIAMOND, SOFT, EMPTY, CRATE), 3)))
    c.plan.append(('collect',))
    return c


def level14(c):
    """Powder keg: strongrooms of brick and of soft brick along the roof, two rows of bomb
    pens, and thirty-one loose bombs packed in the earth."""
    c.set(5, 4, CRATE)
    c.plan.append(('go', 5, 4))
    c.vault(10, 7, 19, 11, 13, 4)
    c.vault(40, 7, 49, 11, 43, 4)
    c.vault(24, 7, 29, 10, 26, 2, socket=True, wall=SOFT)
    c.vault(52, 7, 57, 10, 54, 2, socket=True, wall=SOFT)
    kinds = mix(46, 23)
    for i, x in enumerate((6, 14, 22, 30, 38, 46)):
        c.rig_bomb5(x, 18, tuple(kinds[5 * i:5 * i + 5]))
    c.rect(1, 23, 50, 23, HARD)
    for i, x in enumerate((10, 22, 34, 46)):
        c.rig_bomb4(x, 30, tuple(kinds[30 + 4 * i:34 + 4 * i]))
    c.cave(3, 35, 35, 37, diamonds=10)
    c.walkway(1, 58, 12, 13)
    c.scatter(LIFE, 1, c.both(c.quiet, c.far_from((Y, O, BOMB), 3)))
    c.scatter(DIAMOND, 14, c.both(c.quiet, c.far_from((Y, O, BOMB, SOFT, EMPTY), 3)))
    c.scatter(BOMB, 29, c.both(c.quiet, c.far_from((Y, O, BOMB, DIAMOND, SOFT, EMPTY, CRATE, LIFE), 2)))
    c.plan.append(('collect',))
    return c


def level15(c):
    """The horde: a hundred and two enemies sealed in rows and pens from the roof to the
    floor; every one has its stone or its bomb, and there is no room to spare."""
    kinds = mix(102, 92)
    i = 0
    for r in (8, 15, 22):
        c.walkway(1, 58, r - 3, r + 1)
        for x in range(3, 58, 3):
            c.rig_drop(x, r, kinds[i])
            i += 1
    c.rect(1, 25, 50, 25, HARD)
    for x in (5, 12, 19, 26, 33):
        c.rig_bomb5(x, 30, tuple(kinds[i:i + 5]))
        i += 5
    for x in (40, 47, 54):
        c.rig_bomb4(x, 30, tuple(kinds[i:i + 4]))
        i += 4
    for x in (4, 10, 16, 22, 28, 34, 40, 46):
        c.rig_drop(x, 37, kinds[i])
        i += 1
    c.walkway(1, 58, 34, 36)
    c.scatter(CRATE, 1, c.both(c.quiet, c.far_from((Y, O, BOMB), 2)))
    c.scatter(DIAMOND, 35, c.both(c.quiet, c.far_from((Y, O, BOMB), 2)))
    c.plan.append(('collect',))
    return c


BUILDERS.update({11: level11, 12: level12, 13: level13, 14: level14, 15: level15})
