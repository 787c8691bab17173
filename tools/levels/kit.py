# Building blocks for the built-in levels: a canvas, kill rigs with their trigger plans, exact-count padding.
import random

from sim import (EMPTY, PLAYER, EARTH, YELLOW, OLIVE, STONE, BOMB, DIAMOND, HARD, SOFT, CRATE,
                 LIFE, W, H, CHAR)

# Every built-in level's row of counts: start (column, row) and the number of cells of each kind.
COUNT_KINDS = (EARTH, HARD, SOFT, STONE, BOMB, DIAMOND, CRATE, LIFE, YELLOW, OLIVE, EMPTY)
TABLE = {
    1: ((14, 3), (1743, 309, 2, 267, 9, 25, 1, 0, 5, 12, 26)),
    2: ((7, 4), (1730, 196, 0, 413, 8, 17, 1, 1, 16, 17, 0)),
    3: ((31, 4), (1743, 196, 0, 52, 14, 24, 0, 0, 37, 32, 301)),
    4: ((14, 3), (1905, 338, 10, 88, 12, 13, 1, 0, 9, 7, 16)),
    5: ((5, 2), (1760, 360, 15, 135, 11, 25, 0, 1, 12, 9, 71)),
    6: ((8, 4), (1739, 265, 3, 184, 27, 31, 1, 0, 29, 19, 101)),
    7: ((25, 12), (1675, 353, 24, 135, 19, 30, 0, 1, 11, 13, 138)),
    8: ((1, 10), (1879, 222, 0, 106, 0, 109, 2, 0, 16, 56, 9)),
    9: ((48, 37), (1726, 334, 5, 190, 12, 27, 1, 1, 25, 12, 66)),
    10: ((4, 4), (1696, 196, 0, 186, 0, 22, 0, 0, 32, 44, 223)),
    11: ((29, 3), (981, 811, 10, 94, 10, 37, 0, 0, 32, 32, 392)),
    12: ((20, 12), (1942, 196, 0, 159, 23, 25, 1, 1, 34, 18, 0)),
    13: ((53, 3), (1616, 595, 1, 76, 9, 18, 1, 1, 12, 13, 57)),
    14: ((3, 4), (1595, 326, 38, 216, 41, 36, 1, 1, 23, 23, 99)),
    15: ((55, 3), (1812, 258, 0, 178, 8, 35, 1, 0, 92, 10, 5)),
}


def wanted(level):
    start, counts = TABLE[level]
    return start, dict(zip(COUNT_KINDS, counts))


class Canvas:
    """A map under construction. Cells marked `locked` are design; padding never touches them."""

    def __init__(self, level, seed=None):
        self.level = level
        self.g = [[EARTH] * H for _ in range(W)]
        self.locked = set()
        # cells the checking player must not dig through, each while its rig's trigger
        # (a stone, bomb or soft wall at a given cell) is still in place
        self.forbidden = {}
        self.clear = set()       # cells padding leaves as earth (walkways)
        self.vault_cells = set() # reached only once a door is blasted
        self.plan = []           # the intended way through, in order
        self.notes = []
        self.rng = random.Random(seed if seed is not None else 1000 + level)
        for x in range(W):
            for y in range(H):
                if x in (0, W - 1) or y in (0, H - 1):
                    self.g[x][y] = HARD
        (sx, sy), _ = wanted(level)
        self.start = (sx, sy)
        self.g[sx][sy] = PLAYER
        self.lock_box(sx - 1, sy - 1, sx + 1, sy + 1)

    # ---- plain drawing ----------------------------------------------------------------
    def inside(self, x, y):
        return 0 < x < W - 1 and 0 < y < H - 1

    def set(self, x, y, kind, lock=True):
        assert self.inside(x, y), (x, y)
        self.g[x][y] = kind
        if lock:
            self.locked.add((x, y))

    def get(self, x, y):
        return self.g[x][y]

    def rect(self, x0, y0, x1, y1, kind, lock=True):
        for x in range(x0, x1 + 1):
            for y in range(y0, y1 + 1):
                self.set(x, y, kind, lock)

    def frame(self, x0, y0, x1, y1, kind=HARD):
        for x in range(x0, x1 + 1):
            self.set(x, y0, kind)
            self.set(x, y1, kind)
        for y in range(y0, y1 + 1):
            self.set(x0, y, kind)
            self.set(x1, y, kind)

    def lock_box(self, x0, y0, x1, y1):
        for x in range(max(1, x0), min(W - 2, x1) + 1):
            for y in range(max(1, y0), min(H - 2, y1) + 1):
                self.locked.add((x, y))

    def draw(self, x0, y0, rows):
        """Draws text rows (legend characters; ' ' leaves a cell as it is) at (x0, y0)."""
        from sim import LEGEND
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != ' ':
                    self.set(x0 + dx, y0 + dy, LEGEND[ch])

    # ---- kill rigs ----------------------------------------------------------------------
    # Each rig seals its enemies in earth and adds the steps that kill them to the plan.

    def guard(self, cells, trigger):
        for cell in cells:
            self.forbidden[cell] = trigger

    def walkway(self, x0, x1, y0, y1):
        """Keeps padding stones out of a band, so the player can walk along it."""
        self.clear.update((x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1))

    def rig_drop(self, c, r, enemy, side='L'):
        """A stone two cells above a sealed enemy: standing beside the earth between them,
        eat it and the stone drops onto the enemy."""
        self.set(c, r - 2, STONE)
        self.set(c, r - 1, EARTH)
        self.set(c, r, enemy)
        for cell in ((c - 1, r), (c + 1, r), (c, r + 1)):
            if self.get(*cell) not in (HARD, SOFT, STONE):
                self.set(*cell, EARTH)
        self.lock_box(c - 1, r - 3, c + 1, r + 1)
        sx = c - 1 if side == 'L' else c + 1
        # the stand is reached from the side, along a lane kept clear of stones, never
        # down an open shaft
        self.walkway(max(1, sx - 4), min(W - 2, sx + 4), r - 4, r - 1)
        self.guard({(c, r - 2), (c, r - 1), (sx, r - 2)}, (c, r - 2, STONE))
        self.plan += [('go', sx, r - 1), ('eat', 'R' if side == 'L' else 'L'), ('wait', 3)]

    def rig_bomb5(self, c, r, enemies):
        """A bomb in a pen of five sealed enemies, an air pocket above it and a stone above
        that: eat the earth under the stone from the left and the stone sets the bomb off."""
        assert len(enemies) == 5
        self.rect(c - 2, r - 4, c + 2, r + 2, EARTH)
        self.set(c, r - 3, STONE)
        self.set(c, r - 1, EMPTY)
        self.set(c, r, BOMB)
        for (dx, dy), e in zip(((-1, 0), (1, 0), (-1, 1), (0, 1), (1, 1)), enemies):
            self.set(c + dx, r + dy, e)
        self.lock_box(c - 2, r - 4, c + 2, r + 2)
        # the stand is reached from the left, along a lane kept clear of stones
        self.walkway(max(1, c - 7), c - 1, r - 6, r - 1)
        self.guard({(c, y) for y in range(r - 3, r + 1)} | {(c - 1, r - 3)}, (c, r, BOMB))
        self.plan += [('go', c - 1, r - 2), ('eat', 'R'), ('wait', 5)]

    def rig_bomb4(self, c, r, enemies):
        """As rig_bomb5 without the air pocket: first eat the earth above the bomb from the
        left, then climb one cell and eat the earth under the stone."""
        assert len(enemies) == 4
        self.rect(c - 2, r - 4, c + 2, r + 2, EARTH)
        self.set(c, r - 3, STONE)
        self.set(c, r, BOMB)
        for (dx, dy), e in zip(((1, 0), (-1, 1), (0, 1), (1, 1)), enemies):
            self.set(c + dx, r + dy, e)
        self.lock_box(c - 2, r - 4, c + 2, r + 2)
        self.walkway(max(1, c - 7), c - 1, r - 6, r - 1)
        self.guard({(c, y) for y in range(r - 3, r + 1)} | {(c - 1, r - 1), (c - 1, r - 3)}, (c, r, BOMB))
        self.plan += [('go', c - 1, r - 2), ('key', 'D'), ('eat', 'R'), ('key', 'U'), ('eat', 'R'),
                      ('wait', 5)]

    # ---- rooms ----------------------------------------------------------------------------
    def cave(self, x0, y0, x1, y1, diamonds=0):
        """An open cave with an earth rim; diamonds lie on its floor, spread out."""
        self.rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, EARTH)
        self.rect(x0, y0, x1, y1, EMPTY)
        self.lock_box(x0 - 2, y0 - 2, x1 + 2, y1 + 2)
        if diamonds:
            step = (x1 - x0 + 1) / diamonds
            for i in range(diamonds):
                self.set(x0 + int(step * i + step / 2), y1, DIAMOND)

    def vault(self, x0, y0, x1, y1, door, diamonds, socket=False, wall=HARD, door_width=2):
        """A walled room of earth holding diamonds, entered through a two-cell soft-wall
        door in its top wall at column `door`. The door is blasted open by a bomb dropped
        down a short pit: a bomb thrown from the crate or the player's stock, or, with
        `socket`, a bomb left ready above an air pit, set off by eating the earth under it."""
        self.rect(x0, y0, x1, y1, EARTH)
        self.frame(x0, y0, x1, y1, wall)
        self.vault_cells.update((x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1))
        for i in range(door_width):
            self.set(door + i, y0, SOFT)
        self.rect(door - 2, y0 - 5, door + 2, y0 - 1, EARTH)
        self.lock_box(x0 - 1, y0 - 5, x1 + 1, y1 + 1)
        self.lock_box(door - 2, y0 - 5, door + 2, y0 - 1)
        inner = [(x, y) for y in (y1 - 1, y0 + 1) for x in range(x0 + 1, x1)]
        far = [c for c in inner if all(abs(c[0] - door - i) >= 2 for i in range(door_width))
               or c[1] > y0 + 2] or inner
        step = len(far) / diamonds
        for i in range(diamonds):
            self.set(*far[int(step * i)], DIAMOND)
        if socket:
            self.set(door, y0 - 4, BOMB)
            self.set(door, y0 - 2, EMPTY)
            self.set(door, y0 - 1, EMPTY)
            self.guard({(door, y0 - 3), (door, y0 - 4)}, (door, y0, SOFT))
            self.plan += [('go', door - 1, y0 - 3), ('eat', 'R'), ('wait', 6)]
        else:
            self.guard({(door, y0 - 1), (door, y0 - 2), (door, y0 - 3)}, (door, y0, SOFT))
            self.plan += [('go', door - 1, y0 - 3), ('key', 'R'), ('key', 'D'), ('key', 'D'),
                          ('key', 'U'), ('key', 'U'), ('key', 'L'), ('throw', 'R'), ('wait', 6)]
        self.plan += [('collect',)]

    # ---- padding to the exact counts ------------------------------------------------------
    def free_cells(self, test=None):
        cells = [(x, y) for x in range(1, W - 1) for y in range(1, H - 1)
                 if (x, y) not in self.locked and self.g[x][y] == EARTH]
        if test:
            cells = [c for c in cells if test(*c)]
        self.rng.shuffle(cells)
        return cells

    def around(self, x, y, r=1):
        return [self.g[a][b] for a in range(x - r, x + r + 1) for b in range(y - r, y + r + 1)
                if 0 <= a < W and 0 <= b < H and (a, b) != (x, y)]

    def count(self, kind):
        return sum(row.count(kind) for row in self.g)

    def erode(self):
        """Turns unlocked interior HardWall beside earth into earth until the HardWall
        count is met (for designs that start from solid wall and carve)."""
        _, want = wanted(self.level)
        extra = self.count(HARD) - want[HARD]
        while extra > 0:
            cells = [(x, y) for x in range(1, W - 1) for y in range(1, H - 1)
                     if self.g[x][y] == HARD and (x, y) not in self.locked
                     and any(self.g[a][b] == EARTH for a, b in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))]
            if not cells:
                raise ValueError('level %d: %d too many #' % (self.level, extra))
            cells.sort()
            self.rng.shuffle(cells)
            for (x, y) in cells[:extra]:
                self.g[x][y] = EARTH
            extra = self.count(HARD) - want[HARD]

    def pad(self, kind, test=None, lock=False):
        """Turns free earth into `kind` until the level's count is met."""
        _, want = wanted(self.level)
        need = want[kind] - self.count(kind)
        if need < 0:
            raise ValueError('level %d: %d too many %s' % (self.level, -need, CHAR[kind]))
        for (x, y) in self.free_cells(test):
            if need == 0:
                break
            if test and not test(x, y):   # earlier placements may have changed the answer
                continue
            self.set(x, y, kind, lock)
            need -= 1
        if need:
            raise ValueError('level %d: no room for %d more %s' % (self.level, need, CHAR[kind]))

    def scatter(self, kind, n, test=None):
        """Turns n cells of free earth into `kind` (locked), chosen by the level's seed."""
        placed = []
        for (x, y) in self.free_cells(test):
            if len(placed) == n:
                break
            if test and not test(x, y):
                continue
            self.set(x, y, kind)
            placed.append((x, y))
        if len(placed) < n:
            raise ValueError('level %d: no room for %d %s' % (self.level, n, CHAR[kind]))
        return placed

    def far_from(self, kinds, r):
        """A test: no cell of `kinds` within r cells (square)."""
        return lambda x, y: not any(k in kinds for k in self.around(x, y, r))

    def both(self, *tests):
        return lambda x, y: all(t(x, y) for t in tests)

    def quiet(self, x, y):
        """True when an object here would sit still and harm nothing: earth below, no air,
        enemy or object next to it."""
        if self.g[x][y + 1] not in (EARTH, HARD, SOFT):
            return False
        return all(k in (EARTH, HARD, STONE, SOFT) for k in self.around(x, y))

    def pocket_ok(self, x, y):
        """An air pocket that nothing can fall or roll into and no enemy can reach, off
        the walkways."""
        return (x, y) not in self.clear and all(k in (EARTH, HARD, SOFT) for k in self.around(x, y))

    def finish(self):
        """Pads stones, air pockets and walls to the exact counts; everything left is earth."""
        if self.count(HARD) > wanted(self.level)[1][HARD]:
            self.erode()
        self.pad(STONE, lambda x, y: self.quiet(x, y) and (x, y) not in self.clear
                 and not any(k in (DIAMOND, CRATE, LIFE) for k in self.around(x, y, 1)))
        self.pad(EMPTY, self.pocket_ok)
        self.pad(SOFT, self.pocket_ok)
        self.pad(HARD, self.pocket_ok)
        self.connect()
        return self

    # ---- keeping every goal reachable -------------------------------------------------------
    def passable(self, x, y):
        """A cell the player can dig or walk through on the way to a goal."""
        if (x, y) in self.forbidden or not self.inside(x, y):
            return False
        if self.g[x][y] not in (EMPTY, EARTH, DIAMOND, CRATE, LIFE, PLAYER):
            return False
        if self.g[x][y - 1] == BOMB:
            return False
        return not any(self.g[a][b] in (YELLOW, OLIVE) for a, b in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))

    def reach(self):
        seen = {self.start}
        todo = [self.start]
        while todo:
            x, y = todo.pop()
            for c in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if c not in seen and self.passable(*c):
                    seen.add(c)
                    todo.append(c)
        return seen

    def goals(self):
        cells = [(x, y) for x in range(W) for y in range(H) if self.g[x][y] in (DIAMOND, CRATE, LIFE)]
        cells += [(step[1], step[2]) for step in self.plan if step[0] == 'go']
        return cells

    def connect(self):
        """Moves padding stones that cut a goal off from the start to quiet cells that
        the start does reach, until every goal can be reached by digging."""
        import heapq
        for _ in range(200):
            seen = self.reach()
            lost = [g for g in self.goals() if g not in seen and not self.inside_vault(g)]
            if not lost:
                return
            goal = lost[0]
            # cheapest way from the goal back to the reached area, stones costing extra
            best = {goal: 0}
            prev = {goal: None}
            heap = [(0, goal)]
            end = None
            while heap:
                cost, (x, y) = heapq.heappop(heap)
                if (x, y) in seen:
                    end = (x, y)
                    break
                for c in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    if not self.inside(*c) or c in self.forbidden:
                        continue
                    k = self.g[c[0]][c[1]]
                    if k == STONE and c not in self.locked:
                        step = 10
                    elif self.passable(*c) or c in seen:
                        step = 1
                    else:
                        continue
                    if cost + step < best.get(c, 1 << 30):
                        best[c] = cost + step
                        prev[c] = (x, y)
                        heapq.heappush(heap, (cost + step, c))
            if end is None:
                raise ValueError('level %d: %s cannot be reached' % (self.level, goal))
            c = end
            moved = []
            while c is not None:
                if self.g[c[0]][c[1]] == STONE and c not in self.locked:
                    self.g[c[0]][c[1]] = EARTH
                    moved.append(c)
                c = prev[c]
            for _ in moved:
                spots = [s for s in self.free_cells(self.quiet) if s in seen]
                if not spots:
                    raise ValueError('level %d: no room to move a stone' % self.level)
                self.g[spots[0][0]][spots[0][1]] = STONE
        raise ValueError('level %d: goals stay cut off' % self.level)

    def inside_vault(self, cell):
        return cell in self.vault_cells

    def text(self):
        return ''.join(''.join(CHAR[self.g[x][y]] for x in range(W)) + '\n' for y in range(H))
