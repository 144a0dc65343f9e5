#ifndef CAPTUREFORMSTYLE_H
#define CAPTUREFORMSTYLE_H

#include <QString>

class QLabel;
class QWidget;

// The look the capture forms share with the other clip panels: the dark
// page, light grey texts, the grey fields and buttons, and a bold centred
// title in the highlight colours.
namespace CaptureFormStyle {

// Gives the form (whose object name must be set) the panel's style sheet.
void apply(QWidget* form);

// A new title label with the text, for the top of the form.
QLabel* title(const QString& text, QWidget* parent);

} // namespace CaptureFormStyle

#endif // CAPTUREFORMSTYLE_H
