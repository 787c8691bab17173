# A model of the game's rules in cell units (falling, enemies, blasts, the player's keys) for level design checks.
"""A level designer's model of Delvaro's world tick and arrow keys.

It works in cells, not pixels, and keeps the object tables in slot order, so objects
are handled in the same order as in the game. It is a design aid: the game's own code
is the authority, and the recorded runs of the levels are made with the game's runner.
"""

EMPTY, PLAYER, EARTH, YELLOW, OLIVE, STONE, BOMB, DIAMOND, HARD, SOFT, CRATE, LIFE = range(12)

LEGEND = {'.': EMPTY, 'P': PLAYER, ':': EARTH, 'Y': YELLOW, 'V': OLIVE, 'o': STONE,
          'b': BOMB, '*': DIAMOND, '#': HARD, '=': SOFT, 'B': CRATE, '+': LIFE}
CHAR = {v: k for k, v in LEGEND.items()}
W, H = 60, 40

DIRS = {'L': (-1, 0), 'R': (1, 0), 'U': (0, -1), 'D': (0, 1)}
HEADING_STEP = {2: (0, 1), 4: (-1, 0), 6: (1, 0), 8: (0, -1)}
TURN = {YELLOW: {2: 4, 4: 8, 8: 6, 6: 2}, OLIVE: {2: 6, 6: 8, 8: 4, 4: 2}}
BLAST_ORDER = [(0, 0), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1)]


class Ended(Exception):
    """The level ended: won, or a life was lost (cause names how)."""

    def __init__(self, won, cause=''):
        super().__init__(cause or 'won')
        self.won = won
        self.cause = cause


class Table:
    """An object table: slots in order, None for a free slot."""

    def __init__(self):
        self.slots = []
        self.flag = []

    def add(self, x, y, flag=0):
        for i, s in enumerate(self.slots):
            if s is None:
                self.slots[i] = [x, y]
                self.flag[i] = flag
                return i
        self.slots.append([x, y])
        self.flag.append(flag)
        return len(self.slots) - 1

    def find(self, x, y):
        for i, s in enumerate(self.slots):
            if s is not None and s[0] == x and s[1] == y:
                return i
        return -1

    def remove(self, x, y):
        i = self.find(x, y)
        if i >= 0:
            self.slots[i] = None
        return i

    def count(self):
        return sum(1 for s in self.slots if s is not None)


def parse(text):
    rows = [line for line in text.split('\n') if line != '']
    if len(rows) != H or any(len(r) != W for r in rows):
        raise ValueError('a map is 40 lines of 60 characters')
    return [[LEGEND[rows[y][x]] for y in range(H)] for x in range(W)]


def to_text(grid):
    return ''.join(''.join(CHAR[grid[x][y]] for x in range(W)) + '\n' for y in range(H))


class World:
    def __init__(self, grid, lives=3, bombs=5):
        self.grid = [[EMPTY] * H for _ in range(W)]
        self.tables = {BOMB: Table(), DIAMOND: Table(), STONE: Table(), YELLOW: Table(), OLIVE: Table()}
        self.heading = {YELLOW: [], OLIVE: []}
        self.queue_a, self.queue_b = Table(), Table()
        self.phase = 1
        self.moved = 0
        self.lives, self.bombs = lives, bombs
        self.diamonds = self.yellow = self.olive = 0
        self.px = self.py = -1
        self.ticks = 0
        for x in range(W):
            for y in range(H):
                k = grid[x][y]
                if k == PLAYER:
                    if self.px < 0:
                        self.px, self.py = x, y
                        self.grid[x][y] = PLAYER
                    continue
                self.grid[x][y] = k
                if k in self.tables:
                    self.tables[k].add(x, y)
                    if k in self.heading:
                        self.heading[k].append(8)
                if k == DIAMOND:
                    self.diamonds += 1
                elif k == YELLOW:
                    self.yellow += 1
                elif k == OLIVE:
                    self.olive += 1
        if self.px < 0:
            self.px, self.py = 1, 1
            self.grid[1][1] = PLAYER

    def clone(self):
        other = World.__new__(World)
        other.__dict__.update(self.__dict__)
        other.grid = [col[:] for col in self.grid]
        other.tables = {}
        for k, t in self.tables.items():
            c = Table()
            c.slots = [s and s[:] for s in t.slots]
            c.flag = t.flag[:]
            other.tables[k] = c
        other.heading = {k: v[:] for k, v in self.heading.items()}
        for name in ('queue_a', 'queue_b'):
            c = Table()
            c.slots = [s and s[:] for s in getattr(self, name).slots]
            c.flag = getattr(self, name).flag[:]
            setattr(other, name, c)
        return other

    # ---- helpers ----------------------------------------------------------------
    def at(self, x, y):
        if 0 <= x < W and 0 <= y < H:
            return self.grid[x][y]
        return HARD

    def won(self):
        return self.diamonds == 0 and self.yellow == 0 and self.olive == 0

    def win_check(self):
        if self.won():
            raise Ended(True)

    def lose(self, cause):
        raise Ended(False, cause)

    def current_queue(self):
        return self.queue_a if self.phase == 1 else self.queue_b

    def other_queue(self):
        return self.queue_b if self.phase == 1 else self.queue_a

    def kill(self, kind, x, y):
        if kind == YELLOW:
            self.yellow -= 1
        else:
            self.olive -= 1
        self.tables[kind].remove(x, y)

    # ---- the tick -----------------------------------------------------------------
    def tick(self):
        self.ticks += 1
        self.moved = 0
        for kind in (BOMB, DIAMOND, STONE):
            self.fall_pass(kind)
        queue = self.current_queue()
        for i, s in enumerate(queue.slots):
            if s is None:
                continue
            x, y = s
            queue.slots[i] = None
            self.exploy(x, y)
        for kind in (YELLOW, OLIVE):
            self.enemy_phase(kind)
        self.phase ^= 1

    def move_object(self, table, i, kind, nx, ny):
        x, y = table.slots[i]
        table.slots[i] = [nx, ny]
        table.flag[i] = 1
        self.grid[nx][ny] = kind
        self.grid[x][y] = EMPTY

    def fall_pass(self, kind):
        table = self.tables[kind]
        for i in range(len(table.slots)):
            s = table.slots[i]
            if s is None:
                continue
            x, y = s
            below = self.at(x, y + 1)
            if below == EMPTY:
                self.move_object(table, i, kind, x, y + 1)
                continue
            if table.flag[i]:
                if kind == BOMB:
                    self.current_queue().add(x, y)
                    continue
                if below in (YELLOW, OLIVE):
                    self.kill(below, x, y + 1)
                    self.win_check()
                    self.move_object(table, i, kind, x, y + 1)
                    continue
                if below == LIFE:
                    self.move_object(table, i, kind, x, y + 1)
                    continue
                if below in (BOMB, CRATE):
                    self.current_queue().add(x, y + 1)
                    table.slots[i] = None
                    continue
                if below == PLAYER:
                    self.lose('a diamond fell on the head' if kind == DIAMOND else 'a stone fell on the head')
            if below in (STONE, BOMB, DIAMOND, HARD):
                if self.at(x + 1, y) == EMPTY and self.at(x + 1, y + 1) == EMPTY:
                    self.move_object(table, i, kind, x + 1, y)
                    continue
                if self.at(x - 1, y) == EMPTY and self.at(x - 1, y + 1) == EMPTY:
                    self.move_object(table, i, kind, x - 1, y)
                    continue
            table.flag[i] = 0

    def exploy(self, x, y):
        self.tables[BOMB].remove(x, y)
        for dx, dy in BLAST_ORDER:
            cx, cy = x + dx, y + dy
            if not (0 <= cx < W and 0 <= cy < H):
                continue
            k = self.grid[cx][cy]
            if k == HARD:
                continue
            if k in (BOMB, CRATE):
                if dx != 0 and dy != 0:
                    self.other_queue().add(cx, cy)
                self.tables[BOMB].remove(cx, cy)
            elif k == STONE:
                self.tables[STONE].remove(cx, cy)
            elif k in (YELLOW, OLIVE):
                self.kill(k, cx, cy)
                self.win_check()
            elif k == DIAMOND:
                self.lose('a blast destroyed a diamond at (%d,%d)' % (cx, cy))
            elif k == PLAYER:
                self.lose('caught in a blast')
            self.grid[cx][cy] = EMPTY

    def enemy_phase(self, kind):
        table = self.tables[kind]
        heads = self.heading[kind]
        for i in range(len(table.slots)):
            s = table.slots[i]
            if s is None:
                continue
            x, y = s
            dx, dy = HEADING_STEP[heads[i]]
            t = self.at(x + dx, y + dy)
            if t == EMPTY:
                table.slots[i] = [x + dx, y + dy]
                self.grid[x + dx][y + dy] = kind
                self.grid[x][y] = EMPTY
            elif t == PLAYER:
                self.lose('caught by an enemy')
            else:
                heads[i] = TURN[kind][heads[i]]

    # ---- the arrow keys -------------------------------------------------------------
    def key(self, d, ctrl=False, shift=False):
        if self.moved:
            return False
        dx, dy = DIRS[d]
        horizontal = dy == 0
        nx, ny = self.px + dx, self.py + dy
        n = self.at(nx, ny)
        if horizontal:
            self.moved = 1
        if n in (HARD, STONE, BOMB, SOFT):
            bx, by = nx + dx, ny
            if horizontal and n in (STONE, BOMB) and self.at(bx, by) == EMPTY:
                t = self.tables[n]
                i = t.find(nx, ny)
                if i >= 0:
                    t.slots[i] = [bx, by]
                self.grid[bx][by] = n
                self.grid[nx][ny] = PLAYER
                self.grid[self.px][self.py] = EMPTY
                self.px = nx
                return True
            return False
        self.moved = 1
        if ctrl:
            if self.bombs > 0 and n in (EMPTY, EARTH):
                self.bombs -= 1
                self.tables[BOMB].add(nx, ny)
                self.grid[nx][ny] = BOMB
                return True
            return False
        if shift:
            if n not in (EARTH, DIAMOND, CRATE, LIFE):
                return False
            if n == LIFE:
                self.lives += 1
            elif n == CRATE:
                self.bombs += 5
            elif n == DIAMOND:
                self.diamonds -= 1
                self.win_check()
                self.tables[DIAMOND].remove(nx, ny)
            self.grid[nx][ny] = EMPTY
            return True
        if n == CRATE:
            self.bombs += 5
        elif n == DIAMOND:
            self.diamonds -= 1
            self.win_check()
            self.tables[DIAMOND].remove(nx, ny)
        elif n == LIFE:
            self.lives += 1
        if n in (YELLOW, OLIVE):
            self.lose('walked into an enemy')
        self.grid[nx][ny] = PLAYER
        self.grid[self.px][self.py] = EMPTY
        self.px, self.py = nx, ny
        self.win_check()
        return True


# ---- a simple player for checking plans -------------------------------------------------

WALKABLE = (EMPTY, EARTH, DIAMOND, CRATE, LIFE)
FALLING = (STONE, BOMB, DIAMOND)


class Runner:
    """Plays a plan, one key per tick, and records the keys it pressed.

    A plan is a list of steps:
      ('go', x, y)        walk there by a safe path (re-planned every tick)
      ('eat', d) ('throw', d) ('key', d)   one key, d in L R U D
      ('wait', n)         n ticks without a key
      ('collect',)        walk to every reachable diamond, nearest first
    `forbidden` cells are never dug or walked through by 'go' and 'collect'.
    """

    def __init__(self, world, forbidden=(), log=None):
        self.w = world
        # cell -> (x, y, kind): the cell is kept out of paths while that cell holds that kind
        self.forbidden = dict(forbidden) if isinstance(forbidden, dict) else {c: None for c in forbidden}
        self.allowed = set()
        self.keys = []
        self.log = log

    def press(self, d, ctrl=False, shift=False):
        self.keys.append(('C+' if ctrl else 'S+' if shift else '') + d)
        self.w.key(d, ctrl, shift)
        self.w.tick()

    def idle(self, n=1):
        for _ in range(n):
            self.keys.append('.')
            self.w.tick()

    def kept_out(self, c):
        if c not in self.forbidden:
            return False
        t = self.forbidden[c]
        return t is None or self.w.at(t[0], t[1]) == t[2]

    def danger(self, x, y):
        w = self.w
        for dx, dy in DIRS.values():
            if w.at(x + dx, y + dy) in (YELLOW, OLIVE):
                return True
        above = w.at(x, y - 1)
        if above in FALLING:
            t = w.tables[above]
            i = t.find(x, y - 1)
            if i >= 0 and t.flag[i]:
                return True
        return False

    def path(self, goal):
        """Cheapest safe path of moves from the player to a cell satisfying goal(x, y).
        Stepping down from under something that can fall costs extra."""
        import heapq
        w = self.w
        start = (w.px, w.py)
        best = {start: 0}
        prev = {start: None}
        heap = [(0, start)]
        found = None
        while heap:
            cost, (x, y) = heapq.heappop(heap)
            if cost > best[(x, y)]:
                continue
            if (x, y) != start and goal(x, y):
                found = (x, y)
                break
            for d, (dx, dy) in DIRS.items():
                c = (x + dx, y + dy)
                if self.kept_out(c):
                    continue
                k = w.at(*c)
                push = (k in (STONE, BOMB) and dy == 0 and c not in best
                        and w.at(c[0] + dx, c[1]) == EMPTY)
                if (k not in WALKABLE and not push) or self.danger(*c):
                    continue
                # a bomb above a cell we leave would fall and blow up beside us
                if w.at(c[0], c[1] - 1) == BOMB and c not in self.allowed:
                    continue
                step = 1
                if d == 'D' and w.at(x, y - 1) in FALLING:
                    step += 12
                if cost + step < best.get(c, 1 << 30):
                    best[c] = cost + step
                    prev[c] = ((x, y), d)
                    heapq.heappush(heap, (cost + step, c))
        if found is None:
            return None
        moves = []
        c = found
        while prev[c] is not None:
            c, d = prev[c]
            moves.append(d)
        return moves[::-1]

    def near_trouble(self):
        w = self.w
        for x in range(w.px - 5, w.px + 6):
            for y in range(w.py - 12, w.py + 6):
                k = w.at(x, y)
                if k in (YELLOW, OLIVE) and abs(y - w.py) <= 5:
                    return True
                if k in FALLING and abs(x - w.px) <= 3 and y - w.py <= 4:
                    return True
        return False

    def trial(self, moves, rest=1):
        """Plays `moves` (one per tick) and `rest` idle ticks on a copy of the world.
        Returns None when that costs no life, else the index of the move during or
        after which the life was lost."""
        if not self.near_trouble():
            return None
        w = self.w.clone()
        i = 0
        try:
            for i, d in enumerate(moves):
                w.key(d)
                w.tick()
            i = len(moves)
            for _ in range(rest):
                w.tick()
        except Ended as e:
            return None if e.won else min(i, max(len(moves) - 1, 0))
        return None

    def step_towards(self, p, goal=None):
        """Follows a path whose moves all turn out safe, blocking the cell where a life
        would be lost and looking for another path; else waits, else any safe move."""
        blocked = set()
        while p and goal:
            bad = self.trial(p[:40], rest=3 if len(p) <= 40 else 1)
            if bad is None:
                self.press(p[0])
                return
            if len(blocked) >= 8:
                break
            x, y = self.w.px, self.w.py
            for d in p[:bad + 1]:
                x, y = x + DIRS[d][0], y + DIRS[d][1]
            blocked.add((x, y))
            saved = dict(self.forbidden)
            self.forbidden.update({b: None for b in blocked})
            try:
                p = self.path(goal)
            finally:
                self.forbidden = saved
        if self.trial([], rest=2) is None:
            self.idle()
            return
        for d in DIRS:
            if self.trial([d], rest=2) is None:
                self.press(d)
                return
        self.idle()

    def go(self, x, y, limit=600):
        for _ in range(limit):
            if (self.w.px, self.w.py) == (x, y):
                return True
            goal = lambda a, b: (a, b) == (x, y)  # noqa: E731
            self.step_towards(self.path(goal), goal)
        raise RuntimeError('cannot reach (%d,%d) from (%d,%d)' % (x, y, self.w.px, self.w.py))

    def collect(self, patience=150):
        """Walks to the nearest reachable diamond, again and again; a diamond that takes
        longer than `patience` ticks is left for a later collect."""
        skipped = set()
        while True:
            goal = lambda a, b: self.w.at(a, b) == DIAMOND and (a, b) not in skipped  # noqa: E731
            p = self.path(goal)
            if p is None:
                return
            x, y = self.w.px, self.w.py
            for d in p:
                x, y = x + DIRS[d][0], y + DIRS[d][1]
            target = (x, y)
            left = self.w.diamonds
            for _ in range(patience):
                self.step_towards(self.path(lambda a, b: (a, b) == target), lambda a, b: (a, b) == target)
                if self.w.diamonds < left or self.w.at(*target) != DIAMOND:
                    break
            else:
                skipped.add(target)

    def run(self, plan):
        for step in plan:
            op = step[0]
            if self.log:
                self.log('t=%d at (%d,%d): %r' % (self.w.ticks, self.w.px, self.w.py, step))
            if op == 'go':
                self.go(step[1], step[2])
            elif op == 'eat':
                self.press(step[1], shift=True)
            elif op == 'throw':
                self.press(step[1], ctrl=True)
            elif op == 'key':
                self.press(step[1])
            elif op == 'wait':
                self.idle(step[1])
            elif op == 'collect':
                self.collect()
            else:
                raise ValueError(op)


def play(text, plan, forbidden=(), bombs=5, log=None):
    """Plays a plan on a map. Returns (won, cause, world, keys)."""
    world = World(parse(text), bombs=bombs)
    runner = Runner(world, forbidden, log)
    try:
        runner.run(plan)
        runner.collect()
        runner.idle(40)
    except Ended as e:
        return e.won, e.cause, world, runner.keys
    except RuntimeError as e:
        return False, str(e), world, runner.keys
    return False, 'plan ended with %d diamonds, %d yellow, %d olive left' % (
        world.diamonds, world.yellow, world.olive), world, runner.keys
