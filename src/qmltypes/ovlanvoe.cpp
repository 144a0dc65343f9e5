/*
 * Registers C++ types for use in QML under two module names, then calls registerTimelineItems().
 * This has to happen before the engine loads a document that imports these types, since it cannot
 * resolve a name not yet registered.
 */
#include "ovlanvoe.h"

#include "attachedfiltersmodel.h"
#include "colorpickeritem.h"
#include "colorwheelitem.h"
#include "filesavedialog.h"
#include "metadatamodel.h"
#include "qmlfile.h"
#include "qmlhtmleditor.h"
#include "qmlkeyframesmetadata.h"
#include "qmlkeyframesparameter.h"
#include "qmlmetadata.h"
#include "qmltextmetadata.h"
#include "timelineitems.h"

#include <QtQml>

OvLanvoe::OvLanvoe(QObject* parent)
    : Lanvoe(parent)
{
}

OvLanvoe::~OvLanvoe() = default;

void OvLanvoe::registerCommonTypes()
{
    const char* const module = "com.orvanta.qml";
    qmlRegisterType<QmlFile>(module, 1, 0, "File");
    qmlRegisterType<QmlHtmlEditor>(module, 1, 0, "HtmlEditor");
    qmlRegisterType<QmlMetadata>(module, 1, 0, "Metadata");
    qmlRegisterType<QmlTextMetaData>(module, 1, 0, "TextMetadata");
    // QML gets no name for this type: a document can use an object reached through a property but
    // cannot create one.
    qmlRegisterAnonymousType<QmlKeyframesMetadata>(module, 1);
    qmlRegisterType<QmlKeyframesParameter>(module, 1, 0, "Parameter");
    qmlRegisterType<OvLanvoe>(module, 1, 0, "Utilities");
    qmlRegisterType<FileSaveDialog>(module, 1, 0, "FileSaveDialog");
    // The name is known to QML, so its enums can be used, but creating an object fails with the
    // given message.
    qmlRegisterUncreatableType<MetadataModel>(module, 1, 0, "MetadataModel",
                                              "You cannot create a MetadataModel from QML.");
    qmlRegisterUncreatableType<AttachedFiltersModel>(
        module, 1, 0, "AttachedFiltersModel", "You cannot create a AttachedFiltersModel from QML.");
    qmlRegisterType<ColorPickerItem>("Orvanta.Controls", 1, 0, "ColorPickerItem");
    qmlRegisterType<ColorWheelItem>("Orvanta.Controls", 1, 0, "ColorWheelItem");
    registerTimelineItems();
}
