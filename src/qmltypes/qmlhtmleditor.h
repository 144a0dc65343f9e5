#ifndef QMLHTMLEDITOR_H
#define QMLHTMLEDITOR_H

#include <QObject>
#include <QString>

// The rich-text editor a text filter panel opens for its text (QML type
// "HtmlEditor").
//
// For now there is no editor window: edit() opens nothing and neither
// closed() nor saved() is emitted, so a panel waiting on them simply keeps
// its text. The html property keeps whatever text the panel hands over.
class QmlHtmlEditor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)

public:
    explicit QmlHtmlEditor(QObject* parent = nullptr);

    QString html() const { return m_html; }
    void setHtml(const QString& html);

    // Would open the file in the editor; accepts any path and does nothing.
    Q_INVOKABLE void edit(const QString& file);

signals:
    void htmlChanged();
    void closed();
    void saved();

private:
    QString m_html;
};

#endif // QMLHTMLEDITOR_H
