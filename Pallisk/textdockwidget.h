#ifndef TEXTDOCKWIDGET_H
#define TEXTDOCKWIDGET_H

#include "basedockwidget.h"

class MainInterface;

// The text and credit templates installed with the program, one class per
// folder, each template with its thumbnail. Chinese has templates of its
// own; every other language shows the English ones:
//   <resources>/template/text/textclass_name_translation_info.json
//   <resources>/template/text/textfile_name_translation_info.json
//   <resources>/template/text/template[_en]/<class>/<template file>
//   <resources>/template/text/thumbnail[_en]/<class>/<base name>.jpg
// where the base name is the file name up to its first dot.
class PALLISK_EXPORT TextDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    explicit TextDockWidget(MainInterface* mainInterface, QWidget* parent = nullptr);

protected:
    UnsortMap<QString, BaseItemModel*>* createAllClassesItemModel() override;
    // Appends the template to the timeline.
    void addItemToTimeline(const QStandardItem* item) override;
    // Plays the template in the program's preview player.
    void preview(const QStandardItem* item) override;

private:
    MainInterface* m_mainInterface;
};

#endif // TEXTDOCKWIDGET_H
