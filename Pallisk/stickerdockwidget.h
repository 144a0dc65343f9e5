#ifndef STICKERDOCKWIDGET_H
#define STICKERDOCKWIDGET_H

#include "basedockwidget.h"

#include <QIcon>

class MainInterface;
class QComboBox;

// Ready-made pictures (stickers) by class, and the animations that place
// them. The animation chosen in the top bar makes every sticker that is
// previewed, added or dragged a clip of the picture moved and sized by it
// (see StickerDocument). The material:
//   <resources>/template/sticker/animation/<animation>.mlt
//   <resources>/template/sticker/animation_name_translation_info.json
//   <resources>/template/sticker/image/<class>/<picture>
//   <resources>/template/sticker/imageclass_name_translation_info.json
//   <resources>/template/sticker/imageclass_property_info.json
// The last gives each class folder its type, {"<class>": {"type": "A"}}:
// "A" stretches the picture over the frame, "B" makes it a quarter of it.
// Whenever the dock appears a tip points to a guide for pictures of one's
// own, until the user turns it off.
class PALLISK_EXPORT StickerDockWidget : public BaseDockWidget
{
    Q_OBJECT

public:
    explicit StickerDockWidget(MainInterface* mainInterface, QWidget* parent = nullptr);

    // The program's media handle of the sticker clip that the animation
    // makes of the picture, or null (no interface, no animation or picture,
    // an animation document that makes no clip, or none made by the
    // program). The caller frees it with MainInterface::destroyFileHandle.
    static void* createFileHandle(MainInterface* mainInterface, const QString& animationFile,
                                  const QString& pictureFile);
    // The type of the class folder from the class type file, or an empty
    // string.
    static QString getImageClassType(const QString& className);
    // The picture scaled over a 120 x 80 field of the list's dark grey; a
    // field of the palette's Base colour when it cannot be read.
    static QIcon getListViewItemIcon(const QString& path);

    QComboBox* animationComboBox() const { return m_animationComboBox; }

signals:
    void currentSelectedAnimationChanged(QString& strAnimationFilePath);

protected:
    void setupTopBarUi() override;
    UnsortMap<QString, BaseItemModel*>* createAllClassesItemModel() override;
    void addItemToTimeline(const QStandardItem* item) override;
    void preview(const QStandardItem* item) override;
    void resizeEvent(QResizeEvent* event) override;

protected slots:
    void onDockWidgetVisibilityChanged(bool bVisible) override;

private slots:
    void onAnimationComboBoxCurrentIndexChanged(int nIndex);
    void onAnimationComboBoxActivated(int nIndex);

private:
    void setupAnimationComboboxData();
    QString currentAnimationFile() const;
    static QString stickerFolder();

    MainInterface* m_mainInterface;
    QComboBox* m_animationComboBox = nullptr;
    QString m_lastPreviewedPicture;
    bool m_tipShowing = false;
};

#endif // STICKERDOCKWIDGET_H
