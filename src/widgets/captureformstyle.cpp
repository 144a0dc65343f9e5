/*
 * Dresses a capture form in two separate steps, both working on widgets the caller owns or
 * parents. apply() puts one style sheet on the form, and its rules reach the child widgets by
 * class. title() makes a label whose object name is the one the sheet singles out, so the two
 * depend on the same "titleLabel" string.
 */
#include "captureformstyle.h"

#include "abstractproducerwidget.h"

#include <util.h>

#include <QLabel>
#include <QWidget>

namespace CaptureFormStyle {

void apply(QWidget* form)
{
    // A plain QWidget subclass paints a style sheet background only with this attribute.
    form->setAttribute(Qt::WA_StyledBackground, true);
    // The name becomes an id selector, "#MyForm{...}" for a form named MyForm, so the dark
    // background applies to the form and not to its children.
    form->setStyleSheet(
        QStringLiteral("#%1{background-color:rgb(26,30,34);}"
                       "QLabel,QCheckBox,QGroupBox{color:rgb(185,185,185);}"
                       // The title keeps the highlight colours of its palette.
                       "QLabel#titleLabel{color:palette(highlighted-text);"
                       "background-color:palette(highlight);}"
                       "QLineEdit{color:rgb(225,225,225);background-color:rgb(40,44,48);"
                       "border:1px solid black;border-radius:3px;padding:1px 3px;}"
                       "QSpinBox,QDoubleSpinBox{color:rgb(225,225,225);"
                       "background-color:rgb(40,44,48);}"
                       "QSpinBox:disabled{color:rgb(110,110,110);}"
                       "QComboBox{color:rgb(185,185,185);background-color:rgb(82,82,82);"
                       "border:1px solid black;border-radius:3px;padding:1px 4px;min-width:7em;}"
                       "QComboBox QAbstractItemView{color:rgb(185,185,185);"
                       "background-color:rgb(82,82,82);"
                       "selection-background-color:rgb(15,114,103);}"
                       "QPushButton{border-radius:3px;border:1px solid black;"
                       "background-color:rgb(82,82,82);color:rgb(185,185,185);"
                       "padding:3px 14px;}"
                       "QPushButton:pressed{background-color:rgb(15,114,103);}")
            .arg(form->objectName()));
}

QLabel* title(const QString& text, QWidget* parent)
{
    // This name has to match the sheet's QLabel#titleLabel rule; otherwise the title takes the
    // grey of the general QLabel rule.
    QLabel* label = AbstractProducerWidget::titleLabel(text, QStringLiteral("titleLabel"), parent);
    label->setMinimumHeight(28);
    Util::setColorsToHighlight(label, QPalette::Window);
    return label;
}

} // namespace CaptureFormStyle
