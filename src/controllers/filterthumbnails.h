#ifndef FILTERTHUMBNAILS_H
#define FILTERTHUMBNAILS_H

// The thumbnails of the filter list: ":/icons/filters/<English filter
// name>.jpg", ":/icons/filters/Common.jpg" for a filter without one of its
// own, and ":/icons/filters/Audio.png" for every audio filter. They are drawn
// at build time (src/icons/filters/thumbnails.txt) and compiled into the
// static library orvanta_filterthumbnails, whose resources Qt registers only
// when asked: call this before the first look-up. Later calls do nothing.
void initFilterThumbnails();

#endif // FILTERTHUMBNAILS_H
