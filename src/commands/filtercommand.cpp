/*
 * Records one property change of a filter and writes the old or new value back on undo and redo.
 * Construction stores both values as QVariants and locates the filter by producer address and
 * listed index; each later access goes through filter(), which looks it up again. A transform
 * component is widened to a record of all five, so edits of different components can merge.
 * set_value() chooses the MLT setter by the variant's type, and notify() then refreshes the
 * engine, timeline and panel.
 */
#include "filtercommand.h"

#include "attachedfiltersmodel.h"
#include "filtercontroller.h"
#include "producerhelpers.h"
#include "timelinehost.h"

#include <logger.h>
#include <mltcontroller.h>

#include <Mlt.h>

double& MY_ROTATE_COMMAND::operator[](int i)
{
    switch (i) {
    case 0:
        return fix_rotate_x;
    case 1:
        return scale_x;
    case 2:
        return scale_y;
    case 3:
        return offsetx;
    // Index 4 lands here, and so would any index outside 0 to 4; callers keep to the range.
    default:
        return offsety;
    }
}

double MY_ROTATE_COMMAND::operator[](int i) const
{
    // The cast is harmless: the other overload only selects a field, and the value is returned as
    // a copy.
    return const_cast<MY_ROTATE_COMMAND&>(*this)[i];
}

namespace Timeline {

// The order must match the cases of MY_ROTATE_COMMAND::operator[], because one index is used for
// both. Swapping two names would write one component's value to another property.
const char* const s_key_name[5] = {"transition.fix_rotate_x", "transition.scale_x",
                                    "transition.scale_y", "transition.offsetx",
                                    "transition.offsety"};

namespace {

const QLatin1String kTransformPrefix("transition.");

// Registered under its own name, so that a QVariant can carry it and queued
// or QML code can name it.
int rotateCommandType()
{
    // The static local makes the registration run once, on the first call, and later calls return
    // the same type id.
    static const int type = qRegisterMetaType<MY_ROTATE_COMMAND>("MY_ROTATE_COMMAND");
    return type;
}

bool holdsRecord(const QVariant& value)
{
    return value.userType() == rotateCommandType() || value.canConvert<MY_ROTATE_COMMAND>();
}

} // namespace

int which_rotate_command(const QString& name)
{
    if (!name.startsWith(kTransformPrefix))
        return -1;
    // "transition.scale_y" gives 2, while a name such as "transition.other" passes the prefix
    // test, matches nothing and gives -2.
    for (int i = 0; i < 5; ++i) {
        if (name == QLatin1String(s_key_name[i]))
            return i;
    }
    return -2;
}

FilterCommand::FilterCommand(MultitrackModel& model, AttachedFiltersModel& attachedFilters,
                             int filterIndex, const QString& name, const Values& values,
                             bool skipFirstRedo, AbstractCommand* parent)
    : AbstractCommand(model, parent)
    , m_attachedFilters(attachedFilters)
    , m_filterIndex(filterIndex)
    , m_name(name)
    , m_from(values.from)
    , m_to(values.to)
    , m_skipFirstRedo(skipFirstRedo)
{
    setText(QObject::tr("Change Filter"));
    // This has to happen in the shared constructor: the constructor for doubles calls
    // transitionValue() right after it, which needs the filter to be found.
    locate();
}

FilterCommand::FilterCommand(MultitrackModel& model, AttachedFiltersModel& attachedFilters,
                             int filterIndex, QString name, double from, double to,
                             bool skipFirstRedo, AbstractCommand* parent)
    : FilterCommand(model, attachedFilters, filterIndex, name, Values{from, to}, skipFirstRedo,
                    parent)
{
    LOG_DEBUG() << (QStringLiteral("FilterCommand: ") + name).toUtf8().constData();
    // A transform component is recorded as the whole transform record, so
    // that undo puts back all five values; any other name, or a transform
    // name transitionValue refuses (leaving both untouched), keeps the two
    // plain numbers.
    transitionValue(m_from, m_to, name, from, to);
}

// The variant keeps the type it was built from, so an int is later written with the int setter and
// not as a double.
FilterCommand::FilterCommand(MultitrackModel& model, AttachedFiltersModel& attachedFilters,
                             int filterIndex, QString name, int from, int to, bool skipFirstRedo,
                             AbstractCommand* parent)
    : FilterCommand(model, attachedFilters, filterIndex, name, Values{from, to}, skipFirstRedo,
                    parent)
{
}

FilterCommand::FilterCommand(MultitrackModel& model, AttachedFiltersModel& attachedFilters,
                             int filterIndex, QString name, QString from, QString to,
                             bool skipFirstRedo, AbstractCommand* parent)
    : FilterCommand(model, attachedFilters, filterIndex, name, Values{from, to}, skipFirstRedo,
                    parent)
{
}

FilterCommand::FilterCommand(MultitrackModel& model, AttachedFiltersModel& attachedFilters,
                             int filterIndex, QString name, QRectF from, QRectF to,
                             bool skipFirstRedo, AbstractCommand* parent)
    : FilterCommand(model, attachedFilters, filterIndex, name, Values{from, to}, skipFirstRedo,
                    parent)
{
}

FilterCommand::~FilterCommand() = default;

void FilterCommand::locate()
{
    // Registers the record type before a value of it can be stored in a variant.
    rotateCommandType();
    Mlt::Producer* producer = m_attachedFilters.producer();
    if (!producer || !producer->is_valid())
        return;
    m_address = FilterAddress(m_model, *producer);
    // A row without a position leaves m_listedIndex at -1. filter() then returns null and the
    // setters do nothing.
    const int mltIndex = m_attachedFilters.mltIndex(m_filterIndex);
    if (mltIndex >= 0)
        m_listedIndex = FilterAddress::listedIndex(*producer, mltIndex);
}

std::unique_ptr<Mlt::Filter> FilterCommand::filter() const
{
    return m_address.filter(m_model, m_listedIndex);
}

int FilterCommand::transitionValue(QVariant& from, QVariant& to, QString name, double fromValue,
                                   double toValue)
{
    if (!name.startsWith(kTransformPrefix))
        return -1;
    const int k = which_rotate_command(name);
    if (k < 0)
        return -2;
    const std::unique_ptr<Mlt::Filter> target = filter();
    if (!target)
        return -1;
    // The four other components are read from the filter, and component k is overwritten in both
    // records, so it does not matter whether the panel has written it yet. For scale_x from 1 to 2
    // on a filter whose offsetx is 10 and whose other components are unset, before is 0, 1, 1, 10,
    // 0 and after is 0, 2, 1, 10, 0.
    MY_ROTATE_COMMAND before;
    for (int i = 0; i < 5; ++i) {
        // An unset scale is 1, any other unset component 0.
        const bool isScale = i == 1 || i == 2;
        before[i] = target->property_exists(s_key_name[i]) ? target->get_double(s_key_name[i])
                                                           : (isScale ? 1.0 : 0.0);
    }
    MY_ROTATE_COMMAND after = before;
    before[k] = fromValue;
    after[k] = toValue;
    from = QVariant::fromValue(before);
    to = QVariant::fromValue(after);
    return 0;
}

void FilterCommand::set_value(QVariant value)
{
    const std::unique_ptr<Mlt::Filter> target = filter();
    if (!target)
        return;
    // A record is written whole and m_name is not consulted, because after a merge the name may be
    // that of a different component than the one changed last.
    if (holdsRecord(value)) {
        const MY_ROTATE_COMMAND record = value.value<MY_ROTATE_COMMAND>();
        for (int i = 0; i < 5; ++i)
            target->set(s_key_name[i], record[i]);
        return;
    }
    // A property needs a name.
    if (m_name.isEmpty())
        return;
    const QByteArray name = m_name.toUtf8();
    // A value of a type not handled here writes nothing.
    switch (int(value.type())) {
    case QVariant::Int:
        target->set(name.constData(), value.toInt());
        break;
    case QVariant::Double:
        target->set(name.constData(), value.toDouble());
        break;
    case QVariant::String: {
        // The old text is copied out before the write, since set() replaces the stored string and
        // the shadows are recognised by the old words.
        const QString before = QString::fromUtf8(target->get(name.constData()));
        target->set(name.constData(), value.toString().toUtf8().constData());
        followShadows(before, value.toString());
        break;
    }
    case QVariant::RectF: {
        const QRectF rect = value.toRectF();
        // MLT rectangles carry a fifth number, the opacity, which is written as fully opaque.
        target->set(name.constData(), rect.x(), rect.y(), rect.width(), rect.height(), 1.0);
        break;
    }
    default:
        break;
    }
}

bool FilterCommand::followShadows(const QString& from, const QString& to) const
{
    // A text template draws some of its words a second time, under them and
    // offset, as their shadow: a plain MLT "text" filter of the same clip
    // (which no panel lists) saying the same words.
    if (m_name != QLatin1String("argument") || from == to)
        return false;
    // Only a change to the "argument" of a dynamictext filter has shadows to follow; another
    // filter may use the same property name for something else.
    const std::unique_ptr<Mlt::Filter> words = filter();
    if (!words || qstrcmp(words->get("mlt_service"), "dynamictext") != 0)
        return false;
    const std::unique_ptr<Mlt::Service> service = m_address.producer(m_model);
    if (!service || !service->is_valid())
        return false;
    Mlt::Producer producer(*service);
    if (!ProducerIsTextTemplate(producer))
        return false;
    bool followed = false;
    const QByteArray oldText = from.toUtf8();
    const QByteArray newText = to.toUtf8();
    // Walks the whole MLT list, not the listed filters, and updates each plain text filter whose
    // words equal the old ones exactly. A text filter with other words is left alone.
    for (int i = 0; i < producer.filter_count(); ++i) {
        const std::unique_ptr<Mlt::Filter> shadow(producer.filter(i));
        if (shadow && shadow->is_valid() && qstrcmp(shadow->get("mlt_service"), "text") == 0
            && oldText == shadow->get("argument")) {
            shadow->set("argument", newText.constData());
            followed = true;
        }
    }
    return followed;
}

void FilterCommand::notify()
{
    if (Mlt::Controller* engine = Mlt::Controller::singleton())
        engine->refreshConsumer(false);
    // Goes by the recorded address, so the clip is refreshed even when the panel shows another
    // producer.
    m_address.notifyTimeline(m_model);
    FilterController* controller = m_model.host() ? m_model.host()->filterController() : nullptr;
    if (controller)
        controller->refreshCurrentFilter(m_filterIndex);
}

void FilterCommand::redo_impl()
{
    if (m_skipFirstRedo) {
        // The panel has written the value itself, but not onto shadows.
        m_skipFirstRedo = false;
        // The old words come from m_from, because the filter itself already holds the new ones.
        // The engine is refreshed only if a shadow really changed.
        if (m_from.type() == QVariant::String && m_to.type() == QVariant::String
            && followShadows(m_from.toString(), m_to.toString())) {
            if (Mlt::Controller* engine = Mlt::Controller::singleton())
                engine->refreshConsumer(false);
        }
        return;
    }
    set_value(m_to);
    notify();
}

void FilterCommand::undo_impl()
{
    // For a transform this puts back all five components, including those changed by commands
    // merged into this one.
    set_value(m_from);
    notify();
}

bool FilterCommand::mergeWith(const QUndoCommand* other)
{
    // The id check is what makes the cast below valid, as equal ids are taken to mean the same
    // class.
    if (!other || other->id() != id())
        return false;
    const auto* that = static_cast<const FilterCommand*>(other);
    if (that->m_filterIndex != m_filterIndex || m_name.isEmpty())
        return false;
    // The same row of another producer is another filter.
    if (that->m_address != m_address || that->m_listedIndex != m_listedIndex)
        return false;
    // Both sides must hold records. A transform change that stayed a plain number writes just its
    // own property, so merging it with another component would lose one of the two.
    const bool transforms = which_rotate_command(m_name) >= 0
                            && which_rotate_command(that->m_name) >= 0 && holdsRecord(m_to)
                            && holdsRecord(that->m_to);
    if (!transforms && that->m_name != m_name)
        return false;
    // Only the end value moves on; m_from stays, so undo returns to the state before the first
    // change. Merging 1 to 2 with 2 to 5 leaves 1 to 5. For transforms, scale_x from 1 to 2 and
    // then offsetx from 0 to 10 end in a record with both new values.
    m_to = that->m_to;
    return true;
}

} // namespace Timeline
