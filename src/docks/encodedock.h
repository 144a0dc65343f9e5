#ifndef ENCODEDOCK_H
#define ENCODEDOCK_H

#include <QDockWidget>
#include <QSet>
#include <QString>
#include <QVector>

class AdvancedDock;
class EncodeJob;
class QButtonGroup;
class QDomElement;
class QModelIndex;
class QStandardItemModel;

namespace Mlt {
class Properties;
class Service;
} // namespace Mlt

namespace Ui {
class EncodeDock;
}

// The Export window. It lists the export presets by category (the user's
// own presets in the Custom list, MLT's stock presets in the lists their
// "meta.preset.category" names), keeps the current preset (a working copy
// of the chosen one, adjusted to the project's video mode), summarises it,
// lends it to the Export Settings window, and turns the timeline into an
// export job on the job queue.
//
// What the summary shows is what the export renders: the resolution, frame
// rate and audio settings shown are those of the current preset, which is
// what the export document's consumer carries.
//
// GUI thread only.
class EncodeDock : public QDockWidget
{
    Q_OBJECT

public:
    // The lists, by category number. List 7 has no button.
    enum Category {
        CustomCategory = 0,
        VideoCategory = 1,
        AudioCategory = 2,
        DeviceCategory = 3,
        TvCategory = 4,
        LosslessCategory = 5,
        WebCategory = 6,
        UnlistedCategory = 7,
        CategoryCount = 8
    };
    // Item roles of the preset lists.
    enum PresetRole { PresetKeyRole = Qt::UserRole + 1, PresetIndexRole = Qt::UserRole + 2 };

    explicit EncodeDock(QWidget* parent = nullptr);
    ~EncodeDock() override;

    // The list of a category (null outside 0 to 7).
    QStandardItemModel* presetList(int category) const;
    int currentCategory() const { return m_currentCategory; }
    // The working preset; null until a preset has been chosen.
    Mlt::Properties* currentPreset() const { return m_currentPreset; }
    QString extension() const { return m_extension; }
    QString outputFileName() const { return m_outputFilename; }
    AdvancedDock* advancedDock() const { return m_advancedDock; }

    // Queues the export of the timeline to target (the int is not used).
    // Nothing is queued without a timeline or a current preset.
    Q_INVOKABLE void enqueueMelt(const QString& target, int = -1);
    // The export job for service, not yet queued; null when no document can
    // be made (no current preset, nothing to write, a document without a
    // video mode).
    EncodeJob* createMeltJob(Mlt::Service* service, const QString& target);
    // Writes the current preset into the consumer element.
    void collectProperties(QDomElement& node);

    // The export document for service: the project XML with the consumer
    // element, retimed to the export frame rate. Empty when it cannot be
    // made.
    QString exportDocument(Mlt::Service* service, const QString& target);

signals:
    // Declared for the main window's capture wiring; the Export window
    // itself records nothing.
    void captureStateChanged(bool started);
    void encodeButtonClicked();

public slots:
    // The main window calls this when a producer has been opened or a clip
    // copied: the timeline's duration may have changed.
    void onProducerOpened();
    // The video mode changed: the stock preset follows it, and the summary
    // shows it.
    void onProfileChanged();
    void onUpdateAdvancedSetting(QString strFps);

private slots:
    void onResetCurrentPreset();
    void onAddCustomPreset(QString newPreset);
    void on_presetsList_clicked(const QModelIndex& index);
    void on_advancedButton_clicked();
    void on_encodeButton_clicked();
    void on_removePresetButton_clicked();
    void on_changeButtonGroup(int index);
    void on_visibilityChanged(bool bVisble);

private:
    void loadPresets();
    void loadPresetFromProperties(Mlt::Properties& preset);
    void setCurrentPreset(Mlt::Properties* preset);
    void resetOptions();
    // Gives a stock preset the project's video mode where the preset does
    // not fix it itself.
    void applyProfile();
    // Whether the chosen preset sets its own video rate control (a quality
    // or a bitrate), which no default may join.
    bool presetOwnsRateControl() const;
    void showRowsOfCategory(int category);
    void updateDuration();
    // Why Export File cannot export now (no preset, nothing on the
    // timeline); empty when it can.
    QString exportProblem() const;
    // The job, queued; false when none could be made.
    bool queueExport(const QString& target);
    static QString customPresetFolder();

    Ui::EncodeDock* ui;
    AdvancedDock* m_advancedDock = nullptr;
    Mlt::Properties* m_presets = nullptr;
    Mlt::Properties* m_profiles = nullptr;
    QString m_extension;
    QString m_outputFilename;
    Mlt::Properties* m_currentPreset = nullptr;
    // The names the chosen preset itself sets; the adjustments leave them.
    QSet<QString> m_presetOwnKeys;
    // The video mode applyProfile() last gave the current preset.
    QString m_appliedProfile;
    QVector<QStandardItemModel*> m_presetLists;
    int m_currentCategory = VideoCategory;
    QButtonGroup* m_buttonGroup = nullptr;
    bool m_firstShow = true;
};

#endif // ENCODEDOCK_H
