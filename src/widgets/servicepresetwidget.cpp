#include "servicepresetwidget.h"
#include "ui_servicepresetwidget.h"

#include "dialogservice.h"

#include <Mlt.h>
#include <logger.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString presetsFolder()
{
    const QString data = QStandardPaths::standardLocations(QStandardPaths::DataLocation).value(0);
    return QDir(data).filePath(QStringLiteral("presets"));
}

// The file name of a form's defaults set, and the text translated to show it.
const char* const kDefaults = QT_TRANSLATE_NOOP("ServicePresetWidget", "(defaults)");

// Lists the files under their names, the defaults set under its name in the
// current language.
void addFiles(QComboBox* combo, const QStringList& files)
{
    for (const QString& file : files) {
        const bool defaults = file == QLatin1String(kDefaults);
        combo->addItem(defaults ? ServicePresetWidget::tr(kDefaults) : file, file);
    }
}

} // namespace

ServicePresetWidget::ServicePresetWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ServicePresetWidget)
    // Read once: the folder stays the form's designer name even when a host
    // renames the form afterwards.
    , m_widgetName(parent ? parent->objectName() : QString())
{
    ui->setupUi(this);
    // A child widget paints its style sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
}

ServicePresetWidget::~ServicePresetWidget()
{
    delete ui;
}

void ServicePresetWidget::loadPresets()
{
    ui->presetCombo->clear();
    const QDir presets(presetsFolder());
    if (!presets.exists())
        return;
    addFiles(ui->presetCombo, presets.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    const QString folder = formFolder();
    if (folder.isEmpty())
        return;
    const QDir form(folder);
    if (!form.exists() || !form.isReadable())
        return;
    // Choosing the empty entry loads nothing: it is where a form starts.
    ui->presetCombo->addItem(QString(), QString());
    addFiles(ui->presetCombo,
             form.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase));
}

void ServicePresetWidget::saveDefaultPreset(Mlt::Properties& properties)
{
    const QString folder = formFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        LOG_WARNING() << "no preset folder for" << m_widgetName;
        return;
    }
    const QDir dir(folder);
    const QString path = dir.filePath(QLatin1String(kDefaults));
    if (properties.save(path.toUtf8().constData()))
        LOG_WARNING() << "cannot write the preset" << path;
    // Earlier versions named the file in the language of the run, and a run
    // in another language then listed two defaults sets. The set is written
    // anew on every start, so the old file holds nothing of the user's.
    const QString translated = tr(kDefaults);
    if (translated != QLatin1String(kDefaults) && nameProblem(translated).isEmpty()
        && QFileInfo(dir.filePath(translated)).isFile())
        QFile::remove(dir.filePath(translated));
}

void ServicePresetWidget::savePreset(Mlt::Properties* properties)
{
    if (!properties)
        return;
    bool ok = false;
    const QString name = DialogService::instance()
                             .getText(this, tr("Save Preset"), tr("Name:"), QString(), &ok)
                             .trimmed();
    if (!ok || name.isEmpty())
        return;
    // The name becomes a file name in the form's folder: one that would
    // hide the file or reach outside the folder is refused, not mended.
    const QString problem = nameProblem(name);
    if (!problem.isEmpty()) {
        DialogService::warning(this, problem);
        return;
    }
    const QString folder = formFolder();
    if (folder.isEmpty()) {
        LOG_WARNING() << "no preset folder for" << m_widgetName;
        return;
    }
    const QString path = QDir(folder).filePath(name);
    if (!mayReplace(this, path, name))
        return;
    if (!QDir().mkpath(folder)) {
        LOG_WARNING() << "cannot make the preset folder" << folder;
        return;
    }
    if (properties->save(path.toUtf8().constData()))
        LOG_WARNING() << "cannot write the preset" << path;
    loadPresets();
    // Only made current: the form already shows what was saved.
    ui->presetCombo->setCurrentIndex(ui->presetCombo->findData(name));
}

void ServicePresetWidget::on_presetCombo_activated(int index)
{
    const QString name = ui->presetCombo->itemData(index).toString();
    // The empty entry stands for no preset. Loading it would give an empty
    // set, which resets a form's controls to their minimum and, where the
    // form edits a clip, writes those into the clip.
    if (name.isEmpty())
        return;
    const QString folder = formFolder();
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    // Also an entry listed from the presets folder itself is read from the
    // form's folder; a file missing there gives an empty set.
    auto properties = new Mlt::Properties;
    properties->load(QDir(folder).filePath(name).toUtf8().constData());
    emit selected(properties);
}

void ServicePresetWidget::on_savePresetButton_clicked()
{
    emit saveClicked();
}

void ServicePresetWidget::on_deletePresetButton_clicked()
{
    const int index = ui->presetCombo->currentIndex();
    const QString name = ui->presetCombo->itemData(index).toString();
    // The empty entry is no preset: there is nothing to delete.
    if (index < 0 || name.isEmpty())
        return;
    MessageBoxRequest request;
    request.parent = this;
    request.icon = QMessageBox::NoIcon;
    request.title = tr("Delete Preset");
    request.text = tr("Are you sure you want to delete %1?").arg(ui->presetCombo->itemText(index));
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    request.escapeButton = QMessageBox::No;
    if (DialogService::instance().message(request) != QMessageBox::Yes)
        return;
    const QString folder = formFolder();
    // A missing file is no error: the entry may come from the presets
    // folder itself.
    if (!folder.isEmpty() && QFileInfo(QDir(folder).filePath(name)).isFile())
        QDir(folder).remove(name);
    ui->presetCombo->removeItem(index);
    ui->presetCombo->setCurrentIndex(0);
}

QString ServicePresetWidget::formFolder() const
{
    if (m_widgetName.trimmed().isEmpty() || !nameProblem(m_widgetName).isEmpty())
        return QString();
    return QDir(presetsFolder()).filePath(m_widgetName);
}

QString ServicePresetWidget::nameProblem(const QString& name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return tr("The name of a preset cannot contain / or \\.");
    if (name.startsWith(QLatin1Char('.')))
        return tr("The name of a preset cannot begin with a dot.");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return tr("The name of a preset cannot contain control characters.");
    }
    return QString();
}

bool ServicePresetWidget::mayReplace(QWidget* parent, const QString& path, const QString& name)
{
    if (!QFileInfo::exists(path))
        return true;
    MessageBoxRequest request;
    request.parent = parent;
    request.icon = QMessageBox::Warning;
    request.text = tr("A preset named %1 already exists.\nDo you want to replace it?").arg(name);
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::No;
    request.escapeButton = QMessageBox::No;
    return DialogService::instance().message(request) == QMessageBox::Yes;
}
