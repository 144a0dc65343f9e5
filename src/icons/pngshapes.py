# Shared by the icon drawing scripts: shapes as inside-tests on a 32-pixel
# square, and a writer for RGBA PNG files. The images are drawn once and
# kept in the tree; the build does not run these scripts.
import zlib, struct, math

S = 32
SS = 4  # samples per pixel along each axis, for smooth edges

def png(path, pixels):
    raw = b''.join(b'\x00' + bytes(sum((list(p) for p in row), [])) for row in pixels)
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', S, S, 8, 6, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

def tri(a, b, c):
    def inside(x, y):
        def s(p, q):
            return (q[0]-p[0])*(y-p[1]) - (q[1]-p[1])*(x-p[0])
        d1, d2, d3 = s(a, b), s(b, c), s(c, a)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
    return inside

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1

def disc(cx, cy, r):
    return lambda x, y: math.hypot(x-cx, y-cy) <= r

def ring(cx, cy, r0, r1):
    return lambda x, y: r0 <= math.hypot(x-cx, y-cy) <= r1

def arc(cx, cy, r0, r1):
    return lambda x, y: x > cx and abs(y-cy) < (x-cx) * 1.2 and r0 <= math.hypot(x-cx, y-cy) <= r1

def line(x0, y0, x1, y1, w):
    def inside(x, y):
        dx, dy = x1-x0, y1-y0
        t = max(0, min(1, ((x-x0)*dx + (y-y0)*dy) / (dx*dx + dy*dy)))
        return math.hypot(x - (x0+t*dx), y - (y0+t*dy)) <= w/2
    return inside

def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)
