#!/usr/bin/env python3
"""Writes the program's icons as small SVG files and the resource file that
names them under the image paths the program uses (":/icons/.../x.png").

Run from the repository root after changing a glyph:
    python3 scripts/make-icons.py
The SVG files and src/shell.qrc are committed; the build only compiles them.
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
OUT = os.path.join(ROOT, 'icons', 'shell')

NORMAL = '#d2d2d2'
PRESSED = '#8e353e'
DISABLED = '#5a5a5a'
ACTIVE = '#4aa3f0'
# The check and radio marks of the panels: the teal of their sliders.
CHECKED = '#0f7267'

# Glyphs on a 32 x 32 canvas; {c} is the drawing colour.
G = {
    'plus': '<path d="M16 6v20M6 16h20" stroke="{c}" stroke-width="4" stroke-linecap="round"/>',
    'minus': '<path d="M6 16h20" stroke="{c}" stroke-width="4" stroke-linecap="round"/>',
    'mic': '<rect x="12" y="4" width="8" height="15" rx="4" fill="{c}"/>'
           '<path d="M8 15a8 8 0 0 0 16 0M16 23v5M11 28h10" fill="none" stroke="{c}" stroke-width="2.5"/>',
    'undo': '<path d="M10 9 4 15l6 6" fill="none" stroke="{c}" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M5 15h13a8 8 0 0 1 0 16h-4" fill="none" stroke="{c}" stroke-width="3"/>',
    'redo': '<path d="M22 9l6 6-6 6" fill="none" stroke="{c}" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M27 15H14a8 8 0 0 0 0 16h4" fill="none" stroke="{c}" stroke-width="3"/>',
    'save': '<path d="M5 5h18l4 4v18H5z" fill="none" stroke="{c}" stroke-width="2.5"/>'
            '<rect x="10" y="5" width="11" height="7" fill="{c}"/><rect x="9" y="18" width="14" height="9" fill="{c}"/>',
    'export': '<path d="M6 18v8h20v-8" fill="none" stroke="{c}" stroke-width="2.5"/>'
              '<path d="M16 4v16M10 10l6-6 6 6" fill="none" stroke="{c}" stroke-width="3"/>',
    'search': '<circle cx="13" cy="13" r="8" fill="none" stroke="{c}" stroke-width="3"/>'
              '<path d="M19 19l8 8" stroke="{c}" stroke-width="4" stroke-linecap="round"/>',
    'forum': '<path d="M4 6h24v14H14l-6 6v-6H4z" fill="none" stroke="{c}" stroke-width="2.5" stroke-linejoin="round"/>',
    'mail': '<rect x="4" y="8" width="24" height="16" fill="none" stroke="{c}" stroke-width="2.5"/>'
            '<path d="M4 8l12 10 12-10" fill="none" stroke="{c}" stroke-width="2.5"/>',
    'file': '<path d="M8 3h11l6 6v20H8z" fill="none" stroke="{c}" stroke-width="2.5" stroke-linejoin="round"/>'
            '<path d="M13 14l7 4-7 4z" fill="{c}"/>',
    'vfilter': '<rect x="4" y="7" width="24" height="18" rx="2" fill="none" stroke="{c}" stroke-width="2.5"/>'
               '<circle cx="13" cy="16" r="5" fill="{c}" opacity="0.6"/><circle cx="19" cy="16" r="5" fill="{c}" opacity="0.6"/>',
    'afilter': '<path d="M4 16h4l3-8 4 16 4-12 3 4h6" fill="none" stroke="{c}" stroke-width="2.5" stroke-linejoin="round"/>',
    'text': '<path d="M6 7h20M16 7v19M11 26h10" fill="none" stroke="{c}" stroke-width="3.5" stroke-linecap="round"/>',
    'sticker': '<path d="M16 4l3.5 7.5 8 1-6 5.5 1.5 8L16 22l-7 4 1.5-8-6-5.5 8-1z" fill="{c}"/>',
    'audio': '<path d="M12 24V7l14-3v17" fill="none" stroke="{c}" stroke-width="2.5"/>'
             '<circle cx="9" cy="24" r="4" fill="{c}"/><circle cx="23" cy="21" r="4" fill="{c}"/>',
    'props': '<path d="M6 9h20M6 16h20M6 23h20" stroke="{c}" stroke-width="2.5"/>'
             '<circle cx="11" cy="9" r="3" fill="{c}"/><circle cx="21" cy="16" r="3" fill="{c}"/><circle cx="14" cy="23" r="3" fill="{c}"/>',
    'remove': '<path d="M8 3h11l6 6v20H8z" fill="none" stroke="{c}" stroke-width="2.5"/><path d="M12 18h9" stroke="{c}" stroke-width="3"/>',
    'cut': '<circle cx="9" cy="24" r="4" fill="none" stroke="{c}" stroke-width="2.5"/><circle cx="23" cy="24" r="4" fill="none" stroke="{c}" stroke-width="2.5"/>'
           '<path d="M11 21 24 4M21 21 8 4" stroke="{c}" stroke-width="2.5"/>',
    'copy': '<rect x="4" y="4" width="16" height="18" fill="none" stroke="{c}" stroke-width="2.5"/>'
            '<rect x="12" y="10" width="16" height="18" fill="none" stroke="{c}" stroke-width="2.5"/>',
    'paste': '<rect x="6" y="6" width="20" height="22" fill="none" stroke="{c}" stroke-width="2.5"/><rect x="11" y="3" width="10" height="6" fill="{c}"/>',
    'fullscreen': '<path d="M4 12V4h8M20 4h8v8M28 20v8h-8M12 28H4v-8" fill="none" stroke="{c}" stroke-width="3"/>',
    'recent': '<circle cx="16" cy="16" r="11" fill="none" stroke="{c}" stroke-width="2.5"/><path d="M16 9v8l5 3" fill="none" stroke="{c}" stroke-width="2.5"/>',
    'playlist': '<path d="M4 8h16M4 15h16M4 22h10" stroke="{c}" stroke-width="2.5"/><path d="M20 18l8 5-8 5z" fill="{c}"/>',
    'history': '<path d="M6 16a10 10 0 1 0 3-7" fill="none" stroke="{c}" stroke-width="2.5"/><path d="M4 5v6h6" fill="none" stroke="{c}" stroke-width="2.5"/>'
               '<path d="M16 10v7l4 2" fill="none" stroke="{c}" stroke-width="2.5"/>',
    'filter': '<path d="M4 5h24l-9 11v9l-6 3V16z" fill="none" stroke="{c}" stroke-width="2.5" stroke-linejoin="round"/>',
    'timeline': '<rect x="3" y="6" width="14" height="7" fill="{c}"/><rect x="12" y="17" width="17" height="7" fill="{c}"/><path d="M22 3v26" stroke="{c}" stroke-width="2"/>',
    'info': '<circle cx="16" cy="16" r="12" fill="none" stroke="{c}" stroke-width="2.5"/><path d="M16 14v9" stroke="{c}" stroke-width="3"/><circle cx="16" cy="9.5" r="2" fill="{c}"/>',
    'meter': '<rect x="5" y="14" width="5" height="14" fill="{c}"/><rect x="13" y="8" width="5" height="20" fill="{c}"/><rect x="21" y="4" width="5" height="24" fill="{c}"/>',
    'down': '<path d="M6 11l10 10 10-10z" fill="{c}"/>',
    'up': '<path d="M6 21l10-10 10 10z" fill="{c}"/>',
    'speed': '<path d="M5 23a11 11 0 1 1 22 0" fill="none" stroke="{c}" stroke-width="2.5" stroke-linecap="round"/>'
             '<path d="M16 23l6-8" stroke="{c}" stroke-width="3" stroke-linecap="round"/><circle cx="16" cy="23" r="2.5" fill="{c}"/>',
    'key': '<path d="M16 4l12 12-12 12L4 16z" fill="none" stroke="{c}" stroke-width="3" stroke-linejoin="round"/>',
    'key_on': '<path d="M16 4l12 12-12 12L4 16z" fill="{c}" stroke="{c}" stroke-width="3" stroke-linejoin="round"/>',
    # The add button drawn over the hovered item of a resource dock.
    'add_badge': '<circle cx="16" cy="16" r="14" fill="{c}" stroke="#ffffff" stroke-width="1.5"/>'
                 '<path d="M16 9v14M9 16h14" stroke="#ffffff" stroke-width="3.5" stroke-linecap="round"/>',
    'spot': '<circle cx="16" cy="16" r="11" fill="none" stroke="{c}" stroke-width="3.5"/>',
    'spot_on': '<circle cx="16" cy="16" r="11" fill="none" stroke="{c}" stroke-width="3.5"/>'
               '<circle cx="16" cy="16" r="6" fill="{c}"/>',
}

# (resource path, glyph, colour, pixel size)
ICONS = []
def light(name, glyph, colour=NORMAL, size=32):
    ICONS.append(('light/%dx%d/%s.png' % (size, size, name), glyph, colour, size))

def button(name, glyph, disable=False):
    light(name, glyph)
    light(name + '-pressed', glyph, PRESSED)
    if disable:
        light(name + '-disable', glyph, DISABLED)

button('toolbar-add', 'plus')
button('toolbar-audio-record', 'mic')
button('toolbar-undo', 'undo', True)
button('toolbar-redo', 'redo', True)
button('toolbar-save', 'save')
button('toolbar-export', 'export')
light('toolbar-forum', 'forum')
light('toolbar-mail', 'mail')
light('list-add', 'plus')
light('document-remove', 'remove')
light('edit-undo', 'undo')
light('edit-redo', 'redo')
for name, glyph, active in (('file', 'file', 'file-highlight'),
                            ('video_filter', 'vfilter', 'video_filter_on'),
                            ('audio_filter', 'afilter', 'audio_filter_on'),
                            ('text', 'text', 'text-highlight'),
                            ('anim-stickers', 'sticker', 'anim-stickers-highlight'),
                            ('audio', 'audio', 'audio-highlight'),
                            ('show-properties', 'props', 'show-properties-highlight')):
    light(name, glyph)
    light(active, glyph, ACTIVE)
light('audio-meter', 'meter', size=16)
light('down', 'down', size=8)
light('up', 'up', size=8)
# The transition panel's check box (a key frame diamond) and radio buttons.
light('key', 'key', size=14)
light('key_on', 'key_on', CHECKED, size=14)
light('spot', 'spot', size=12)
light('spot_on', 'spot_on', CHECKED, size=12)
# The glyph in the middle of the resource docks' empty search fields: drawn
# small, since a style sheet's background image is not scaled to the field.
ICONS.append(('light/32x32/search-icon.png', 'search', '#9a9a9a', 16))
# The add button of the resource docks' items.
light('filter_add', 'add_badge', ACTIVE)
# The media clip panel's speed row.
light('speed_icon', 'speed')
for name, glyph in (('edit-cut', 'cut'), ('edit-copy', 'copy'), ('edit-paste', 'paste'),
                    ('view-fullscreen', 'fullscreen'), ('document-open-recent', 'recent'),
                    ('view-media-playlist', 'playlist'), ('view-history', 'history'),
                    ('view-filter', 'filter'), ('view-time-schedule', 'timeline')):
    ICONS.append(('oxygen/32x32/actions/%s.png' % name, glyph, NORMAL, 32))
ICONS.append(('oxygen/32x32/status/dialog-information.png', 'info', NORMAL, 32))

LOGO = ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
        '<rect x="2" y="2" width="60" height="60" rx="14" fill="#1d5fa8"/>'
        '<circle cx="32" cy="32" r="19" fill="none" stroke="#ffffff" stroke-width="7"/>'
        '<path d="M28 24l12 8-12 8z" fill="#ffffff"/></svg>\n')

SPLASH = ('<svg xmlns="http://www.w3.org/2000/svg" width="700" height="540" viewBox="0 0 700 540">'
          '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
          '<stop offset="0" stop-color="#23364d"/><stop offset="1" stop-color="#0f1720"/></linearGradient></defs>'
          '<rect width="700" height="540" fill="url(#g)"/>'
          '<g transform="translate(286,140) scale(2)">'
          '<rect x="2" y="2" width="60" height="60" rx="14" fill="#1d5fa8"/>'
          '<circle cx="32" cy="32" r="19" fill="none" stroke="#ffffff" stroke-width="7"/>'
          '<path d="M28 24l12 8-12 8z" fill="#ffffff"/></g>'
          '<text x="350" y="340" text-anchor="middle" font-family="sans-serif" font-size="48" fill="#ffffff">Orvanta</text>'
          '<rect x="150" y="380" width="400" height="4" fill="#4aa3f0"/></svg>\n')


def svg(glyph, colour, size):
    body = G[glyph].format(c=colour)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 32 32">%s</svg>\n'
            % (size, size, body))


# Makes the light icons a theme of their own, so icons asked for by theme
# name come from it while it is the active theme.
LIGHT_INDEX = """[Icon Theme]
Name=light
Comment=The program's own light icons, for its dark interface
Directories=16x16,32x32

[16x16]
Size=16
Context=Actions
Type=Threshold

[32x32]
Size=32
Context=Actions
Type=Threshold
"""


def main():
    entries = []
    with open(os.path.join(OUT, 'light', 'index.theme'), 'w') as f:
        f.write(LIGHT_INDEX)
    entries.append(('icons/light/index.theme', 'icons/shell/light/index.theme'))
    for path, glyph, colour, size in ICONS:
        target = os.path.join(OUT, path[:-4] + '.svg')
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, 'w') as f:
            f.write(svg(glyph, colour, size))
        entries.append(('icons/' + path, 'icons/shell/' + path[:-4] + '.svg'))
    with open(os.path.join(OUT, 'orvanta-pro-logo-64.svg'), 'w') as f:
        f.write(LOGO)
    entries.append(('icons/orvanta-pro-logo-64.png', 'icons/shell/orvanta-pro-logo-64.svg'))
    with open(os.path.join(OUT, 'splash.svg'), 'w') as f:
        f.write(SPLASH)
    entries.append(('splash.png', 'icons/shell/splash.svg'))
    lines = ['<!-- Written by scripts/make-icons.py: the images are SVG, named as the',
             '     program asks for them. -->', '<RCC>', '    <qresource prefix="/">']
    for alias, source in sorted(entries):
        lines.append('        <file alias="%s">%s</file>' % (alias, source))
    lines += ['    </qresource>', '</RCC>', '']
    with open(os.path.join(ROOT, 'shell.qrc'), 'w') as f:
        f.write('\n'.join(lines))


if __name__ == '__main__':
    main()
