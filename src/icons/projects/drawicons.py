# Draws the status images of the missing-files table: a red disc with a
# cross (missing), a green disc with a tick (same file found) and an amber
# disc with a bar (another file chosen).
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from pngshapes import *

icons = {
    'task-reject': ((200, 40, 40), union(line(10, 10, 22, 22, 4), line(22, 10, 10, 22, 4))),
    'task-complete': ((40, 160, 60), union(line(8.5, 16.5, 14, 22, 4), line(14, 22, 24, 10, 4))),
    'task-attempt': ((230, 150, 20), line(9, 16, 23, 16, 4.5)),
}

def render(colour, mark):
    back = disc(16, 16, 14.5)
    rows = []
    for py in range(S):
        row = []
        for px in range(S):
            b = m = 0
            for i in range(SS):
                for j in range(SS):
                    x, y = px + (i + 0.5) / SS, py + (j + 0.5) / SS
                    if back(x, y):
                        b += 1
                        if mark(x, y):
                            m += 1
            a = b / (SS * SS)
            if b == 0:
                row.append((0, 0, 0, 0))
                continue
            f = m / b
            c = tuple(round(colour[k] * (1 - f) + 255 * f) for k in range(3))
            row.append(c + (round(255 * a),))
        rows.append(row)
    return rows

for name, (colour, mark) in icons.items():
    png(name + '.png', render(colour, mark))
