# Draws the status images of the missing-files table: a red disc with a
# cross (missing), a green disc with a tick (same file found) and an amber
# disc with a bar (another file chosen).
import zlib, struct, math

S = 32
SS = 4

def png(path, pixels):
    raw = b''.join(b'\x00' + bytes(sum((list(p) for p in row), [])) for row in pixels)
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', S, S, 8, 6, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

def disc(cx, cy, r):
    return lambda x, y: math.hypot(x-cx, y-cy) <= r

def line(x0, y0, x1, y1, w):
    def inside(x, y):
        dx, dy = x1-x0, y1-y0
        t = max(0, min(1, ((x-x0)*dx + (y-y0)*dy) / (dx*dx + dy*dy)))
        return math.hypot(x - (x0+t*dx), y - (y0+t*dy)) <= w/2
    return inside

def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)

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
