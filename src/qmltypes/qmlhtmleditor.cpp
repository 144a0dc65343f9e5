/*
 * Stores the html text and signals only real changes; edit() has an empty body.
 */
#include "qmlhtmleditor.h"

QmlHtmlEditor::QmlHtmlEditor(QObject* parent)
    : QObject(parent)
{
}

void QmlHtmlEditor::setHtml(const QString& html)
{
    if (html == m_html)
        return;
    m_html = html;
    emit htmlChanged();
}

void QmlHtmlEditor::edit(const QString&) { }
