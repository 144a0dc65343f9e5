/*
 * Loads JSON name tables and looks up display names in them by the settings' language. Callers
 * pass readJsonFile a fresh object, so a failed read leaves it empty and getTranslationStr then
 * returns each name unchanged.
 */
#include "translationhelper.h"

#include "tamselsettings.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

void TranslationHelper::readJsonFile(QString path, QJsonObject& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Error::could't open" << path;
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "Error::json error!";
        return;
    }
    out = document.object();
}

QString TranslationHelper::getTranslationStr(QString name, QJsonObject json)
{
    if (json.isEmpty()) {
        qDebug() << "Error::QJsonObject is empty!";
        return name;
    }
    if (!json.contains(name))
        return name;
    const QJsonObject texts = json.value(name).toObject();
    const QString language = isChineseLanguage() ? QStringLiteral("zh_CN") : QStringLiteral("en");
    const QString text = texts.value(language).toString();
    // For Chinese, {"zh_CN": "", "en": "Love"} fails this test and gives "Love" below. For another
    // language the line below reads the same "en" text again.
    if (!text.isEmpty())
        return text;
    return texts.value(QStringLiteral("en")).toString();
}

bool TranslationHelper::isChineseLanguage()
{
    const QString language = TamselSettings::singleton().language();
    return language == QLatin1String("zh_CN") || language == QLatin1String("zh");
}
