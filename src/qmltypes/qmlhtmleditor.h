#ifndef QMLHTMLEDITOR_H
#define QMLHTMLEDITOR_H

#include <QObject>
#include <QString>

// The rich-text editor a text filter panel opens for its text.
//
// For now it only keeps the text; the editor window comes with the text
// filters' own work.
class QmlHtmlEditor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)

public:
    explicit QmlHtmlEditor(QObject* parent = nullptr);

    QString html() const { return m_html; }
    void setHtml(const QString& html);

signals:
    void htmlChanged();

private:
    QString m_html;
};

#endif // QMLHTMLEDITOR_H
