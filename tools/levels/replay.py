# Plays the recorded level runs (runs/levelN.sim) in the real game through delvaro-sim and reports each outcome.
"""Usage: python3 tools/levels/replay.py PATH/TO/delvaro-sim [LEVEL ...]

A run passes when the game's first message is the one for a completed level (or for the
completed game after level 15): no life was lost on the way.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main(argv):
    if not argv:
        print(__doc__.strip())
        return 2
    runner = argv[0]
    numbers = [int(a) for a in argv[1:]] or list(range(2, 16))
    failed = False
    for n in numbers:
        script = os.path.join(HERE, 'runs', 'level%d.sim' % n)
        r = subprocess.run([runner, script], capture_output=True, text=True)
        messages = [line for line in r.stdout.split('\n') if line.startswith('message:')]
        first = messages[0] if messages else '(no message)'
        ok = r.returncode == 0 and ('Вы прошли Уровень %d!' % n in first or 'Вы прошли все уровни' in first)
        print('level %2d: %s  %s' % (n, 'won' if ok else 'FAIL', first))
        failed = failed or not ok
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
