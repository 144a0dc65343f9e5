#ifndef AUDIODOCKWIDGET_H
#define AUDIODOCKWIDGET_H

#include "basedockwidget.h"

class MainInterface;

// The music pieces and sound effects installed with the program, one class
// per folder, every item with the same audio picture. The files are the
// same in every language; only their display names change:
//   <resources>/template/audio/audioclass_name_translation_info.json
//   <resources>/template/audio/audiofile_name_translation_info.json
//   <resources>/template/audio/resource/<class>/<audio file>
class PALLISK_EXPORT AudioDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    explicit AudioDockWidget(MainInterface* mainInterface, QWidget* parent = nullptr);

protected:
    UnsortMap<QString, BaseItemModel*>* createAllClassesItemModel() override;
    // Appends the sound to the timeline.
    void addItemToTimeline(const QStandardItem* item) override;
    // Plays the sound in the program's preview player.
    void preview(const QStandardItem* item) override;

private:
    MainInterface* m_mainInterface;
};

#endif // AUDIODOCKWIDGET_H
