#include "stickerdocument.h"

#include "util.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QImageReader>
#include <QStringList>

namespace {

QList<QDomElement> elements(const QDomNodeList& nodes)
{
    QList<QDomElement> result;
    for (int i = 0; i < nodes.size(); ++i)
        result << nodes.at(i).toElement();
    return result;
}

QList<QDomElement> childProperties(const QDomElement& parent)
{
    QList<QDomElement> result;
    for (QDomElement child = parent.firstChildElement(QStringLiteral("property")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("property")))
        result << child;
    return result;
}

// A property's value is its text; a property element without content has
// no value to change.
void setValue(QDomElement& property, const QString& value)
{
    QDomNode text = property.firstChild();
    if (!text.isNull())
        text.setNodeValue(value);
}

void appendProperty(QDomDocument& document, QDomElement& producer, const QString& name,
                    const QString& value)
{
    QDomElement property = document.createElement(QStringLiteral("property"));
    property.setAttribute(QStringLiteral("name"), name);
    property.appendChild(document.createTextNode(value));
    producer.appendChild(property);
}

// The resource and the hash property among the properties, in document
// order: a later match of a kind already found replaces the earlier one
// until both kinds are found.
void findMarkers(const QList<QDomElement>& properties, QDomElement& resource, QDomElement& hash)
{
    for (const QDomElement& property : properties) {
        const QString name = property.attribute(QStringLiteral("name"));
        if (name.contains(QLatin1String("resource")))
            resource = property;
        else if (name.contains(QLatin1String("orvanta:hash")))
            hash = property;
        if (!resource.isNull() && !hash.isNull())
            break;
    }
}

// Type B keeps the rectangle's position and makes it a quarter of the
// frame. A value without a position (fewer than two parts) is left alone.
QString quarterRect(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char(' '));
    if (parts.size() < 2)
        return value;
    return parts.at(0) + QLatin1Char(' ') + parts.at(1) + QStringLiteral(" 0.25 0.25 1");
}

void placeByClass(QDomElement& producer, const QString& classType)
{
    const bool fullFrame = classType == QLatin1String("A");
    if (!fullFrame && classType != QLatin1String("B"))
        return;
    for (QDomElement filter : elements(producer.elementsByTagName(QStringLiteral("filter")))) {
        if (!filter.text().contains(QLatin1String("affineSizePosition")))
            continue;
        // Only the first size-and-position filter places the sticker.
        for (QDomElement property : elements(filter.elementsByTagName(QStringLiteral("property")))) {
            const QString name = property.attribute(QStringLiteral("name"));
            if (name.contains(QLatin1String("transition.distort"))) {
                setValue(property, fullFrame ? QStringLiteral("1") : QStringLiteral("0"));
            } else if (name.contains(QLatin1String("transition.rect_anim_relative"))) {
                if (fullFrame)
                    setValue(property, QStringLiteral("0.0 0.0 1.0 1.0 1"));
                else if (!property.text().contains(QLatin1String("~=")))
                    setValue(property, quarterRect(property.text()));
            }
        }
        return;
    }
}

} // namespace

QString StickerDocument::build(const QString& animationFile, const QString& pictureFile,
                               const QString& classType)
{
    QFile file(animationFile);
    if (animationFile.isEmpty() || pictureFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    QDomDocument document;
    QString error;
    if (!document.setContent(&file, &error)) {
        qDebug() << "Error::QDomDocument error!！";
        qDebug() << error;
        return QString();
    }
    file.close();

    QImageReader reader(pictureFile);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    const QString width = QString::number(size.isValid() ? size.width() : 0);
    const QString height = QString::number(size.isValid() ? size.height() : 0);
    const QString hash = Util::getFileHash(pictureFile);

    // Every producer gets the picture; the document becomes one clip, made
    // once from the whole document.
    bool placed = false;
    for (QDomElement producer : elements(document.elementsByTagName(QStringLiteral("producer")))) {
        appendProperty(document, producer, QStringLiteral("orvanta:template"),
                       QStringLiteral("template"));
        appendProperty(document, producer, QStringLiteral("orvanta:imageW"), width);
        appendProperty(document, producer, QStringLiteral("orvanta:imageH"), height);
        placeByClass(producer, classType);

        // The producer's own properties come first: a filter's property
        // whose name merely contains "resource" must not take the picture
        // in place of the producer's resource.
        QDomElement resource;
        QDomElement hashProperty;
        findMarkers(childProperties(producer), resource, hashProperty);
        if (resource.isNull() || hashProperty.isNull()) {
            QDomElement anyResource;
            QDomElement anyHash;
            findMarkers(elements(producer.elementsByTagName(QStringLiteral("property"))),
                        anyResource, anyHash);
            if (resource.isNull())
                resource = anyResource;
            if (hashProperty.isNull())
                hashProperty = anyHash;
        }
        if (resource.isNull() || hashProperty.isNull())
            continue;
        setValue(resource, pictureFile);
        setValue(hashProperty, hash);
        placed = true;
    }
    return placed ? document.toString(1) : QString();
}
