# Draws the player's button images: simple shapes, grey on transparent,
# with a teal "-pressed" variant.
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from pngshapes import *

speaker = union(rect(5, 12, 10, 20), tri((9, 12), (17, 5), (17, 27)), tri((9, 20), (17, 27), (9, 12)))

shapes = {
    'media-playback-start': tri((9, 5), (26, 16), (9, 27)),
    'media-playback-pause': union(rect(8, 6, 13, 26), rect(19, 6, 24, 26)),
    'media-playback-stop': rect(8, 8, 24, 24),
    'media-skip-backward': union(rect(6, 7, 9, 25), tri((25, 7), (10, 16), (25, 25))),
    'media-skip-forward': union(rect(23, 7, 26, 25), tri((7, 7), (22, 16), (7, 25))),
    'media-seek-backward': union(tri((16, 8), (3, 16), (16, 24)), tri((29, 8), (16, 16), (29, 24))),
    'media-seek-forward': union(tri((3, 8), (16, 16), (3, 24)), tri((16, 8), (29, 16), (16, 24))),
    'media-seek-preframe': union(tri((20, 7), (7, 16), (20, 25)), rect(22, 7, 25, 25)),
    'media-seek-nextframe': union(rect(7, 7, 10, 25), tri((12, 7), (25, 16), (12, 25))),
    'player-zoom-fit': union(rect(4, 7, 28, 9), rect(4, 23, 28, 25), rect(4, 7, 6, 25), rect(26, 7, 28, 25), rect(10, 12, 22, 20)),
    'player-zoom-fullscreen': union(rect(4, 4, 12, 6), rect(4, 4, 6, 12), rect(20, 4, 28, 6), rect(26, 4, 28, 12),
                                    rect(4, 26, 12, 28), rect(4, 20, 6, 28), rect(20, 26, 28, 28), rect(26, 20, 28, 28)),
    'player-zoom-set': union(ring(13, 13, 6.5, 9), line(19, 19, 27, 27, 4)),
    'player-volume': union(speaker, arc(17, 16, 4, 6), arc(17, 16, 8.5, 10.5)),
    'player-mute': union(speaker, line(20, 11, 28, 21, 2.5), line(28, 11, 20, 21, 2.5)),
}
no_pressed = {'media-playback-start', 'media-playback-pause', 'media-playback-stop',
              'media-skip-backward', 'media-skip-forward', 'player-mute'}

def render(f, colour):
    rows = []
    for py in range(S):
        row = []
        for px in range(S):
            n = sum(f(px + (i + 0.5) / SS, py + (j + 0.5) / SS) for i in range(SS) for j in range(SS))
            row.append((colour[0], colour[1], colour[2], round(255 * n / (SS * SS))))
        rows.append(row)
    return rows

for name, f in shapes.items():
    png(name + '.png', render(f, (180, 180, 180)))
    if name not in no_pressed:
        png(name + '-pressed.png', render(f, (63, 151, 141)))
