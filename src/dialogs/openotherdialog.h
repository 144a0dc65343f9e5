#ifndef OPENOTHERDIALOG_H
#define OPENOTHERDIALOG_H

#include <QDialog>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

class AbstractProducerWidget;
class CaptureDevices;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Mlt {
class Producer;
class Profile;
} // namespace Mlt

// "Open Other": opens a source that is not a file, a network stream, a
// capture device or a generator. A tree lists the kinds of source this
// machine has, under "Device" and "Generator"; a stack of producer forms
// shows the form of the chosen kind, and after OK the caller asks for the
// form's new producer.
//
// Each kind is one entry of sourceKinds(): its place in the tree, its page,
// how its form is made, and what it needs (an MLT service, a capture card,
// an input of the platform). A kind whose need is not met gets neither an
// item nor a page.
class OpenOtherDialog : public QDialog
{
    Q_OBJECT

public:
    enum Group { TopLevel, Device, Generator };

    // What a kind may need: the producer services of the engine's
    // repository and the devices of this machine.
    struct Environment
    {
        QSet<QString> services;
        const CaptureDevices* devices = nullptr;
    };

    struct SourceKind
    {
        Group group;
        // Translated in the context "OpenOtherDialog".
        const char* item;
        const char* page;
        const char* form;
        std::function<QWidget*(QWidget* parent)> create;
        std::function<bool(const Environment&)> available;
    };

    // Every kind the dialog knows, in the order of its pages.
    static const QVector<SourceKind>& sourceKinds();
    // The kinds offered in the environment, in page order.
    static QVector<SourceKind> offeredKinds(const Environment& environment);

    // With no services given, the engine's repository answers; the devices
    // are CaptureDevices::current().
    explicit OpenOtherDialog(QWidget* parent = nullptr);
    OpenOtherDialog(const QSet<QString>& services, QWidget* parent = nullptr);
    ~OpenOtherDialog() override;

    // Shows the page of the kind producer is of, with its values; a
    // producer of no offered kind leaves the page as it is, and its form is
    // given the values (the network form shows its address).
    void load(Mlt::Producer* producer);
    // The current form's new producer, which the caller owns; null when
    // the dialog offers no form.
    Mlt::Producer* producer(Mlt::Profile& profile) const;

    // The form of the page shown, or null.
    QWidget* currentForm() const { return m_current; }

private slots:
    void on_treeWidget_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

private:
    void build(const QSet<QString>& services);
    void selectTreeWidget(const QString& text);

    QTreeWidget* m_tree;
    QStackedWidget* m_stack;
    QWidget* m_current = nullptr;
};

#endif // OPENOTHERDIALOG_H
