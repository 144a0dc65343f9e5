#ifndef SERVICEPRESETWIDGET_H
#define SERVICEPRESETWIDGET_H

#include <QString>
#include <QWidget>

namespace Mlt {
class Properties;
}

namespace Ui {
class ServicePresetWidget;
}

// The preset row of a producer form: a list of the form's saved parameter
// sets and buttons to save and delete them. Each set is one file of MLT's
// "name=value" text in <data>/presets/<form>, where <form> is the object
// name the form had when it built the row (its designer name, which a host
// may change later). The row knows nothing of the form's parameters: the
// form hands it sets to save and takes back the sets chosen.
//
// A form embeds the row as "preset" and gets its signals by name
// (on_preset_selected, on_preset_saveClicked). In its constructor it calls
// saveDefaultPreset() with its initial parameters and then loadPresets().
//
// GUI thread only.
class ServicePresetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ServicePresetWidget(QWidget* parent = nullptr);
    ~ServicePresetWidget() override;

    // Fills the list from the folders: the plain files directly in
    // <data>/presets, then an empty entry and the form's own sets, each
    // group by name ignoring case. The defaults set is listed by its name
    // in the current language; each entry keeps its file name as its data.
    void loadPresets();
    // Writes the form's "(defaults)" set, making the folders as needed. Its
    // file is named "(defaults)" in every language, so that a run in another
    // language finds the same file; a file earlier versions wrote under the
    // current language's name for it goes.
    void saveDefaultPreset(Mlt::Properties& properties);
    // Asks for a name and writes the set under it, then lists it as the
    // current entry without loading it. The caller keeps the set.
    void savePreset(Mlt::Properties* properties);

    // Why a typed name cannot become a preset's file name (it would reach
    // outside the presets folder, hide the file or break a line); empty
    // when it can.
    static QString nameProblem(const QString& name);
    // Whether the preset file at path may be written: true when there is
    // none, else the user's answer to replacing the preset of that name.
    static bool mayReplace(QWidget* parent, const QString& path, const QString& name);

signals:
    // A set was chosen; properties is a new Mlt::Properties that the
    // receiver owns and deletes.
    void selected(void* properties);
    // The user asked to save; the form answers with savePreset().
    void saveClicked();

private slots:
    void on_presetCombo_activated(int index);
    void on_savePresetButton_clicked();
    void on_deletePresetButton_clicked();

private:
    // <data>/presets/<form>, or empty when the form's name cannot name a
    // folder there.
    QString formFolder() const;

    Ui::ServicePresetWidget* ui;
    QString m_widgetName;
};

#endif // SERVICEPRESETWIDGET_H
