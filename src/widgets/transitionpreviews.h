#ifndef TRANSITIONPREVIEWS_H
#define TRANSITIONPREVIEWS_H

// The transition panel's preview animations: ":/transitions/<n>.gif" for
// entry n of its wipe list (0 the dissolve, 1 the cut, n >= 2 MLT's luma
// n - 1). They are drawn at build time (scripts/make-transition-previews)
// and compiled into the static library orvanta_transitionpreviews, whose
// resources Qt registers only when asked: call this before the first
// look-up. Later calls do nothing.
void initTransitionPreviews();

#endif // TRANSITIONPREVIEWS_H
