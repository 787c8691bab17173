# Writes the built-in levels 2 to 15 from their designs and checks each: counts, ring, a quiet start, a winning plan.
"""Usage: python3 tools/levels/make_levels.py [--write] [--keys DIR] [LEVEL ...]

Without --write it only builds the designs and compares them with assets/levels/.
Every level is checked: its counts against the table, the HardWall ring, one start,
nothing moving by itself in the first six seconds, and its plan played through to a
win by the rules model in sim.py, starting with no bombs in hand. --keys writes each
winning run to DIR as a delvaro-sim script (replay.py plays them in the game).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import designs  # noqa: E402
from kit import wanted, COUNT_KINDS  # noqa: E402
from sim import (World, Ended, parse, play, PLAYER, HARD, W, H, CHAR, STONE, BOMB, DIAMOND,  # noqa: E402
                 YELLOW, OLIVE)

LEVELS = os.path.join(HERE, '..', '..', 'assets', 'levels')


def check_counts(level, text):
    problems = []
    grid = parse(text)
    start, want = wanted(level)
    have = {k: 0 for k in COUNT_KINDS}
    starts = []
    for x in range(W):
        for y in range(H):
            k = grid[x][y]
            if k == PLAYER:
                starts.append((x, y))
            else:
                have[k] += 1
    for k in COUNT_KINDS:
        if have[k] != want[k]:
            problems.append('%s: %d, want %d' % (CHAR[k], have[k], want[k]))
    if starts != [start]:
        problems.append('starts %s, want %s' % (starts, start))
    ring = [(x, y) for x in range(W) for y in range(H)
            if (x in (0, W - 1) or y in (0, H - 1)) and grid[x][y] != HARD]
    if ring:
        problems.append('ring broken at %s' % ring[:5])
    return problems


def check_quiet_start(text, ticks=40):
    """Idle for `ticks` ticks: no life lost, and no stone, diamond, bomb or enemy moves
    anywhere (every enemy starts sealed)."""
    w = World(parse(text))
    before = {k: [s and tuple(s) for s in w.tables[k].slots] for k in (STONE, BOMB, DIAMOND)}
    home = {k: [s and tuple(s) for s in w.tables[k].slots] for k in (YELLOW, OLIVE)}
    try:
        for _ in range(ticks):
            w.tick()
            for k in (YELLOW, OLIVE):
                for s, h in zip(w.tables[k].slots, home[k]):
                    if s and tuple(s) != h:
                        return ['an enemy walks from %s to (%d,%d) by tick %d' % (h, s[0], s[1], w.ticks)]
    except Ended as e:
        return ['idle player: %s at tick %d' % (e.cause or 'level won', w.ticks)]
    moved = []
    for k in (STONE, BOMB, DIAMOND):
        after = [s and tuple(s) for s in w.tables[k].slots]
        for a, b in zip(before[k], after):
            if a != b:
                moved.append('%s %s -> %s' % (CHAR[k], a, b))
    return ['moves by itself: ' + ', '.join(moved[:5])] if moved else []


KEY_NAMES = {'L': 'Left', 'R': 'Right', 'U': 'Up', 'D': 'Down'}


def sim_script(n, keys):
    """A delvaro-sim script that plays the winning keys on built-in level n, one per tick."""
    lines = ['# Level %d won in %d ticks: the winning run of the rules model, one key per tick.' % (n, len(keys)),
             'start %d' % n]
    for k in keys:
        if k != '.':
            mod = ' shift' if k.startswith('S+') else ' ctrl' if k.startswith('C+') else ''
            lines.append('key %s%s' % (KEY_NAMES[k[-1]], mod))
        lines.append('tick')
    lines.append('dump')
    return '\n'.join(lines) + '\n'


def main(argv):
    write = '--write' in argv
    keys_dir = None
    if '--keys' in argv:
        keys_dir = argv[argv.index('--keys') + 1]
    numbers = [int(a) for a in argv if a.isdigit() and (keys_dir is None or a != keys_dir)]
    numbers = numbers or list(range(2, 16))
    failed = False
    for n in numbers:
        canvas = designs.build(n)
        text = canvas.text()
        path = os.path.join(LEVELS, 'level%d.txt' % n)
        problems = check_counts(n, text) + check_quiet_start(text)
        # the plan must win with no bombs carried in from earlier levels
        won, cause, world, keys = play(text, canvas.plan, canvas.forbidden, bombs=0)
        if not won:
            problems.append('plan fails at tick %d, player (%d,%d): %s' % (world.ticks, world.px, world.py, cause))
        if write:
            with open(path, 'w') as f:
                f.write(text)
        else:
            with open(path) as f:
                if f.read() != text:
                    problems.append('differs from %s (run with --write)' % path)
        if keys_dir and won:
            os.makedirs(keys_dir, exist_ok=True)
            with open(os.path.join(keys_dir, 'level%d.sim' % n), 'w') as f:
                f.write(sim_script(n, keys))
        status = 'ok' if not problems else 'FAIL'
        print('level %2d: %s  (%d ticks, bombs left %d)' % (n, status, world.ticks, world.bombs))
        for p in problems:
            print('    ' + p)
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
