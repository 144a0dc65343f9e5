#ifndef LAYOUTCHECK_H
#define LAYOUTCHECK_H

#include <QString>
#include <QStringList>

class QAbstractItemView;
class QImage;
class QLineEdit;
class QWidget;

// What a person would see of a shown window, checked on its widgets rather
// than by eye, so that a picture test fails when something is cut off.
namespace LayoutCheck {

// The faults of the visible widgets under top (top included), one line
// each, naming the widget by its path of object names; empty when there
// are none:
//  - a widget reaching out of its parent's rectangle, where that part of
//    it is cut off (the contents of a scroll area are left out: they
//    scroll);
//  - a widget smaller than its minimum size hint, where its layout could
//    not give it room: the end of a label's, button's or field's text is
//    cut off (a word-wrapped label must be as high as its lines need; a
//    combo box and a spin box's field are held to the text they show,
//    below);
//  - a combo box whose current text does not fit its field, where the
//    style elides it, or a spin box's or read-only field's value that
//    does not fit, where its start or end is out of sight.
// Call it once the window is shown and laid out.
QStringList faults(QWidget* top);

// True when the field shows its whole text, neither end scrolled out of
// sight.
bool showsWholeText(const QLineEdit* edit);

// The texts a person reads on the visible widgets under top, in the order
// of the widget tree: labels, buttons and group boxes without their
// mnemonic marks, combo boxes' current texts and fields' texts.
QStringList shownTexts(QWidget* top);

// The rows of the view's model (its top level) that a person cannot read
// whole, one line each with the row's text: a cell out of the view's
// visible area, or narrower than its text and icon need. Empty when every
// row shows whole.
QStringList itemFaults(QAbstractItemView* view);

// True when the picture is one colour all over: nothing was drawn.
bool isBlank(const QImage& picture);

// Saves the picture as <name>.png into the folder ORVANTA_PANEL_SCREENSHOTS
// names, for a person to look at; without it nothing is saved. False when
// it could not be saved.
bool savePicture(const QImage& picture, const QString& name);

// faults(top), and a line for each of the texts that no visible widget
// under top shows (see shownTexts).
QStringList problems(QWidget* top, const QStringList& texts = {});

// The window grabbed as a person sees it: a line when nothing was drawn,
// or when the picture could not be saved (see savePicture).
QStringList pictureProblems(QWidget* top, const QString& name);

} // namespace LayoutCheck

#endif // LAYOUTCHECK_H
