/*
 * Lets the user pick a source that is not a file, with a tree of kinds beside a stack of forms,
 * both built from one static table. offeredKinds() filters the table by the services and devices
 * present, and build() makes a page and a tree item for each kind left, tied together by the
 * page's object name. Selecting an item runs the slot that shows the page and keeps its form in
 * m_current. producer() asks that form for the result, and load() hands it an existing producer's
 * values.
 */
#include "openotherdialog.h"

#include "abstractproducerwidget.h"
#include "alsawidget.h"
#include "avfoundationproducerwidget.h"
#include "capturedevices.h"
#include "colorbarswidget.h"
#include "colorproducerwidget.h"
#include "decklinkproducerwidget.h"
#include "directshowvideowidget.h"
#include "gdigrabwidget.h"
#include "isingwidget.h"
#include "jackproducerwidget.h"
#include "lissajouswidget.h"
#include "networkproducerwidget.h"
#include "noisewidget.h"
#include "plasmawidget.h"
#include "pulseaudiowidget.h"
#include "toneproducerwidget.h"
#include "video4linuxwidget.h"
#include "x11grabwidget.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Lets a table row name a form class without creating a form: that happens only when build() calls
// the row's create function for an offered kind.
template <class Form>
QWidget* make(QWidget* parent)
{
    return new Form(parent);
}

// Makes the availability test of a table row. The name is copied into the returned function, which
// lives on in the static table long after this call.
std::function<bool(const OpenOtherDialog::Environment&)> service(const char* name)
{
    const QString wanted = QString::fromLatin1(name);
    return [wanted](const OpenOtherDialog::Environment& environment) {
        return environment.services.contains(wanted);
    };
}

std::function<bool(const OpenOtherDialog::Environment&)> platformInput(const char* format)
{
    const QString wanted = QString::fromLatin1(format);
    return [wanted](const OpenOtherDialog::Environment& environment) {
        // An environment without device information offers no platform input.
        return environment.devices && environment.devices->platformInputs.contains(wanted);
    };
}

bool always(const OpenOtherDialog::Environment&)
{
    return true;
}

// A capture of this platform through the media service that needs a device
// or a running service.
std::function<bool(const OpenOtherDialog::Environment&)>
captureWith(std::function<bool(const CaptureDevices&)> need)
{
    // The service and the device information are checked first, so need() is called only with
    // devices present.
    return [need](const OpenOtherDialog::Environment& environment) {
        return environment.services.contains(QStringLiteral("avformat")) && environment.devices
               && need(*environment.devices);
    };
}

// Turns the platform into a value at run time, so the table has the same rows everywhere and only
// the tests differ.
bool linuxOnly()
{
#ifdef Q_OS_LINUX
    return true;
#else
    return false;
#endif
}

// The SDI/HDMI service is packaged without its driver; only a card found
// makes the kind usable.
bool sdiCard(const OpenOtherDialog::Environment& environment)
{
    if (!environment.services.contains(QStringLiteral("decklink")) || !environment.devices)
        return false;
    // Empty names do not count: a list holding nothing else is the same as no card.
    for (const QString& card : environment.devices->sdiCards) {
        if (!card.isEmpty())
            return true;
    }
    return false;
}

// Gives null for a null widget and for one that is no producer form; the callers use this as their
// test.
AbstractProducerWidget* formOf(QWidget* widget)
{
    return dynamic_cast<AbstractProducerWidget*>(widget);
}

} // namespace

// Each row holds the group, item text, page name, form name, create function and availability
// test. The page name is the key between tree and stack, so it must differ in every row, while
// item texts may repeat, as "Screen" does. The texts are only marked for translation here; build()
// translates them, so the static table is not tied to the language in use when it was first made.
const QVector<OpenOtherDialog::SourceKind>& OpenOtherDialog::sourceKinds()
{
    // In the order of the pages; the tree lists each group's items in this
    // order too.
    static const QVector<SourceKind> kinds = {
        {TopLevel, QT_TRANSLATE_NOOP("OpenOtherDialog", "Network"), "networkTab",
         "networkWidget", make<NetworkProducerWidget>, always},
        {Device, QT_TRANSLATE_NOOP("OpenOtherDialog", "SDI/HDMI"), "decklinkTab",
         "decklinkWidget", make<DecklinkProducerWidget>, sdiCard},
        {Device, QT_TRANSLATE_NOOP("OpenOtherDialog", "DirectShow"), "dshowVideoTab",
         "dshowVideoWidget", make<DirectShowVideoWidget>, platformInput("dshow")},
        {Device, QT_TRANSLATE_NOOP("OpenOtherDialog", "OS X A/V Device"), "avfoundationTab",
         "avfoundationWidget", make<AvfoundationProducerWidget>, platformInput("avfoundation")},
        {Generator, QT_TRANSLATE_NOOP("OpenOtherDialog", "Color"), "colorTab", "colorWidget",
         make<ColorProducerWidget>, service("color")},
        {Generator, QT_TRANSLATE_NOOP("OpenOtherDialog", "Noise"), "noiseTab", "noiseWidget",
         make<NoiseWidget>, service("noise")},
        {Generator, QT_TRANSLATE_NOOP("OpenOtherDialog", "Ising"), "isingTab", "isingWidget",
         make<IsingWidget>, service("frei0r.ising0r")},
        {Generator, QT_TRANSLATE_NOOP("OpenOtherDialog", "Lissajous"), "lissajousTab",
         "lissajousWidget", make<LissajousWidget>, service("frei0r.lissajous0r")},
        {Generator, QT_TRANSLATE_NOOP("OpenOtherDialog", "Plasma"), "plasmaTab", "plasmaWidget",
         make<PlasmaWidget>, service("frei0r.plasma")},
        {Device, QT_TRANSLATE_NOOP("OpenOtherDialog", "Video4Linux"), "v4lTab", "v4lWidget",
         make<Video4LinuxWidget>,
         captureWith([](const CaptureDevices& d) { return linuxOnly() && !d.videoDevices.isEmpty(); })},
        {Generator, QT_TRANSLATE_NOOP("OpenOtherDialog", "Color Bars"), "colorbarsTab",
         "colorbarsWidget", make<ColorBarsWidget>, service("frei0r.test_pat_B")},
        {Device, QT_TRANSLATE_NOOP("OpenOtherDialog", "PulseAudio"), "pulseTab", "pulseWidget",
         make<PulseAudioWidget>, captureWith([](const CaptureDevices& d) { return d.pulseServer; })},
        {Device, QT_TRANSLATE_NOOP("OpenOtherDialog", "JACK Audio"), "jackTab", "jackWidget",
         make<JackProducerWidget>, captureWith([](const CaptureDevices& d) { return d.jackServer; })},
        {Device, QT_TRANSLATE_NOOP("OpenOtherDialog", "ALSA Audio"), "alsaTab", "alsaWidget",
         make<AlsaWidget>, captureWith([](const CaptureDevices&) { return linuxOnly(); })},
        {Device, QT_TRANSLATE_NOOP("OpenOtherDialog", "Screen"), "x11grabTab", "x11grabWidget",
         make<X11grabWidget>, captureWith([](const CaptureDevices& d) { return d.x11Display; })},
        {Device, QT_TRANSLATE_NOOP("OpenOtherDialog", "Screen"), "gdigrabTab", "gdigrabWidget",
         make<GDIgrabWidget>, platformInput("gdigrab")},
        {Generator, QT_TRANSLATE_NOOP("OpenOtherDialog", "Audio Tone"), "toneTab", "toneWidget",
         make<ToneProducerWidget>, service("tone")},
    };
    return kinds;
}

QVector<OpenOtherDialog::SourceKind> OpenOtherDialog::offeredKinds(const Environment& environment)
{
    QVector<SourceKind> offered;
    for (const SourceKind& kind : sourceKinds()) {
        // A row without a test is offered in any environment.
        if (!kind.available || kind.available(environment))
            offered << kind;
    }
    return offered;
}

OpenOtherDialog::OpenOtherDialog(QWidget* parent)
    : QDialog(parent)
{
    // Without a repository the set stays empty, which drops every kind that asks for a service and
    // leaves the network and the platform inputs.
    QSet<QString> services;
    if (Mlt::Repository* repository = Mlt::Controller::singleton()->repository()) {
        // The list of producers is a new object that belongs to the caller, so the scoped pointer
        // deletes it.
        QScopedPointer<Mlt::Properties> producers(repository->producers());
        for (int i = 0; i < producers->count(); ++i)
            services << QString::fromUtf8(producers->get_name(i));
    }
    build(services);
}

// Takes the service names as given instead of asking the MLT repository; the devices are still
// those found on this machine.
OpenOtherDialog::OpenOtherDialog(const QSet<QString>& services, QWidget* parent)
    : QDialog(parent)
{
    build(services);
}

OpenOtherDialog::~OpenOtherDialog() = default;

void OpenOtherDialog::build(const QSet<QString>& services)
{
    setObjectName(QStringLiteral("OpenOtherDialog"));
    setWindowTitle(tr("Open Other"));
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(true);
    resize(730, 478);

    auto layout = new QVBoxLayout(this);
    auto splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    m_tree = new QTreeWidget(splitter);
    // The slot on_treeWidget_currentItemChanged() is connected through this name, so the two must
    // change together.
    m_tree->setObjectName(QStringLiteral("treeWidget"));
    m_tree->setColumnCount(1);
    m_tree->header()->setVisible(false);
    m_tree->setRootIsDecorated(false);
    // The user cannot fold the groups; expandAll() below opens them once, and they stay open.
    m_tree->setItemsExpandable(false);
    m_tree->setExpandsOnDoubleClick(false);
    m_stack = new QStackedWidget(splitter);
    m_stack->setObjectName(QStringLiteral("methodTabWidget"));
    splitter->addWidget(m_tree);
    splitter->addWidget(m_stack);
    // Index 1 is the stack: it takes the extra width when the dialog grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 530});
    layout->addWidget(splitter, 1);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Indexed by the group value. TopLevel gets no node, so its entry stays null and its kinds
    // must take the other branch below.
    QTreeWidgetItem* groups[3] = {nullptr, nullptr, nullptr};
    groups[Device] = new QTreeWidgetItem({tr("Device")});
    groups[Generator] = new QTreeWidgetItem({tr("Generator")});

    const CaptureDevices devices = CaptureDevices::current();
    Environment environment;
    environment.services = services;
    // The environment only points to the local devices object, which must live until
    // offeredKinds() has run its tests.
    environment.devices = &devices;
    QTreeWidgetItem* first = nullptr;
    for (const SourceKind& kind : offeredKinds(environment)) {
        auto page = new QWidget(m_stack);
        page->setObjectName(QLatin1String(kind.page));
        auto pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        // The form has to be a direct child of the page, since the slot that looks for it searches
        // only that level.
        QWidget* form = kind.create(page);
        form->setObjectName(QLatin1String(kind.form));
        pageLayout->addWidget(form);
        m_stack->addWidget(page);

        auto item = new QTreeWidgetItem({tr(kind.item)});
        // The page name marks an item as a kind. Group nodes carry no such data, which is how the
        // slot and the sorting loop tell them apart.
        item->setData(0, Qt::UserRole, QString::fromLatin1(kind.page));
        if (kind.group == TopLevel)
            m_tree->addTopLevelItem(item);
        else
            groups[kind.group]->addChild(item);
        // Remembers the item to select at the start: the first one offered, unless that one sits
        // in a group and a top-level kind follows. A parent shows that an item is in a group.
        if (!first || (kind.group == TopLevel && first->parent()))
            first = item;
    }
    // Both groups are added even when no kind was put into them.
    m_tree->addTopLevelItem(groups[Device]);
    m_tree->addTopLevelItem(groups[Generator]);
    // The top-level kind (the network) sorts first, before the groups.
    for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i) {
        if (m_tree->topLevelItem(i)->data(0, Qt::UserRole).isValid())
            m_tree->insertTopLevelItem(0, m_tree->takeTopLevelItem(i));
    }
    m_tree->expandAll();

    // Finds the tree by its object name, so it must run after the names are set. It must also come
    // before the first selection, or the slot would miss it and m_current would not get the form
    // of the first page.
    QMetaObject::connectSlotsByName(this);
    if (first)
        m_tree->setCurrentItem(first);
}

void OpenOtherDialog::on_treeWidget_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    // There is no current item when the selection is lost, for example when the tree is emptied.
    if (!current)
        return;
    const QVariant page = current->data(0, Qt::UserRole);
    // A group has no page: the page shown stays.
    if (!page.isValid())
        return;
    for (int i = 0; i < m_stack->count(); ++i) {
        QWidget* widget = m_stack->widget(i);
        // Pages are found by name and not by position, because the tree groups its items while the
        // stack keeps the order of the table.
        if (widget->objectName() == page.toString()) {
            m_stack->setCurrentIndex(i);
            const QList<QWidget*> forms =
                widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (QWidget* form : forms) {
                // Takes the first child that is a producer form and passes over other widgets on
                // the page. If there were none, m_current would keep the form chosen before.
                if (formOf(form)) {
                    m_current = form;
                    break;
                }
            }
            return;
        }
    }
}

// Selects the first item inside a group whose shown text equals the given one, so the text must
// already be translated. Making it current runs the slot, which shows the page and updates
// m_current before this returns. When nothing matches, the selection stays.
void OpenOtherDialog::selectTreeWidget(const QString& text)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_tree->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j) {
            if (top->child(j)->text(0) == text) {
                m_tree->setCurrentItem(top->child(j));
                return;
            }
        }
    }
}

// Finds the kind that a producer came from, selects it and fills its form. A null or invalid
// producer changes nothing.
void OpenOtherDialog::load(Mlt::Producer* producer)
{
    if (!producer || !producer->is_valid())
        return;
    const QString s = QString::fromUtf8(producer->get("mlt_service"));
    const QString r = QString::fromUtf8(producer->get("resource"));
    // The order of the tests matters. Captures opened through avformat are known by their resource
    // prefix, so those come before the service name: "pulse:default" with the service "avformat"
    // has to give PulseAudio and not Network. startsWith() on the service also accepts longer
    // names such as "avformat-novalidate".
    const char* name = nullptr;
    if (r.startsWith(QLatin1String("video4linux2:")))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "Video4Linux");
    else if (r.startsWith(QLatin1String("pulse:")))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "PulseAudio");
    else if (r.startsWith(QLatin1String("jack:")))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "JACK Audio");
    else if (r.startsWith(QLatin1String("alsa:")))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "ALSA Audio");
    else if (r.startsWith(QLatin1String("dshow:")))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "DirectShow");
    else if (r.startsWith(QLatin1String("x11grab:")) || r.startsWith(QLatin1String("gdigrab:")))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "Screen");
    else if (s.startsWith(QLatin1String("avformat")))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "Network");
    else if (s == QLatin1String("decklink") || r.contains(QLatin1String("decklink")))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "SDI/HDMI");
    else if (s == QLatin1String("color"))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "Color");
    else if (s == QLatin1String("noise"))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "Noise");
    else if (s == QLatin1String("frei0r.ising0r"))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "Ising");
    else if (s == QLatin1String("frei0r.lissajous0r"))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "Lissajous");
    else if (s == QLatin1String("frei0r.plasma"))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "Plasma");
    else if (s == QLatin1String("frei0r.test_pat_B"))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "Color Bars");
    else if (s == QLatin1String("tone"))
        name = QT_TRANSLATE_NOOP("OpenOtherDialog", "Audio Tone");
    // The names above are only marked for translation. tr() gives the same text that build() put
    // into the tree, as long as these strings equal the ones in the table.
    if (name)
        selectTreeWidget(tr(name));
    // Read after the selection, because selectTreeWidget() may have changed m_current to another
    // form.
    if (AbstractProducerWidget* form = formOf(m_current))
        form->loadPreset(*producer);
}

// Has the form on the current page make a producer for the given profile. The result is null when
// there is no such form, so callers must check it.
Mlt::Producer* OpenOtherDialog::producer(Mlt::Profile& profile) const
{
    AbstractProducerWidget* form = formOf(m_current);
    return form ? form->producer(profile) : nullptr;
}
