#ifndef FILTERDOCKWIDGET_H
#define FILTERDOCKWIDGET_H

#include "basedockwidget.h"
#include "filterinfo.h"

#include <QList>
#include <QScriptEngine>

#include <memory>

class MainInterface;

// The video (type 0) or audio (type 1) filters of the program's catalogue,
// by category. The dock reads no folders: it stays empty until the program
// hands it its part of the catalogue (setFiltersInfo(), then setupUi()). A
// click plays the filter's preview clip, the add button or a double click
// attaches the filter to the selected clip, and a drag carries the filter's
// catalogue index.
//
// Filter names arrive in English; the program's translation script
// (<qml>/views/filter/translateTool.js, global functions transEn2Ch and
// transEn2Short) gives the name shown. A name the script cannot give
// (no script, no function, an error or an empty answer) shows as it came.
// The script's engine is made, and the script read, when the first name
// is translated: a dock never shown needs neither, and making them held
// up the window's first picture.
class PALLISK_EXPORT FilterDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    enum FilterType { VideoFilter = 0, AudioFilter = 1 };

    FilterDockWidget(int type, MainInterface* mainInterface, QWidget* parent = nullptr);

    int type() const { return m_type; }

    // The program's QML folder: from the executable's folder one level up,
    // then into Resources, share, orvanta and qml, skipping a step whose
    // folder does not exist; or the folder a test has set.
    QString getQmlDirPath() const;
    // Evaluates the translation script at path, after the dock's own; an
    // unreadable file is logged and leaves the engine as it was.
    void readTranslatJsFile(QString path);
    // Plays the preview clip at path in the program's preview player.
    void previewFilter(QString path);
    // Keeps the list unless it is the list kept already.
    void setFiltersInfo(QList<FilterInfo> list);
    QList<FilterInfo> filtersInfo() const { return m_filtersInfo; }

    // Points every filter dock made afterwards at another QML folder (tests
    // use a fixture script); an empty path goes back to the program's.
    static void setQmlDirPath(const QString& path);

protected:
    UnsortMap<QString, BaseItemModel*>* createAllClassesItemModel() override;
    // Attaches the filter to the clip selected on the timeline.
    void addItemToTimeline(const QStandardItem* item) override;
    void preview(const QStandardItem* item) override;

private:
    QString translatedName(const QString& name);
    // The engine, made with the dock's script on the first call.
    QScriptEngine& scriptEngine();
    void evaluateFile(const QString& path);

    MainInterface* m_mainInterface;
    int m_type;
    QList<FilterInfo> m_filtersInfo;
    // The script of the QML folder the dock was made for.
    QString m_scriptPath;
    std::unique_ptr<QScriptEngine> m_scriptEngine;
};

#endif // FILTERDOCKWIDGET_H
