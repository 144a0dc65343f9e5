/*
 * Makes one random filter edit on a random clip through the attached-filters list and returns its
 * undo command without pushing it. randomFilterCommand selects the clip and points the controller
 * at it, then either lets the list attach, detach or move a filter, with a temporary recorder
 * catching the command, or has parameterEdit write a value and build the command itself. The
 * list's own recorders are put back before it returns, while the selection stays on the drawn
 * clip.
 */
#include "randomfilteredit.h"

#include "commandtestutil.h"

#include "attachedfiltersmodel.h"
#include "filtercommand.h"
#include "filtercontroller.h"
#include "filtereditrecorder.h"
#include "filtertestutil.h"
#include "multitrackmodel.h"

#include <qmlkeyframesparameter.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QList>
#include <QRectF>
#include <QScopedPointer>

#include <memory>

namespace CommandTest {

namespace {

// A new value for one parameter of the row's filter, written as a panel
// writes it, and its undo step.
QUndoCommand* parameterEdit(MultitrackModel& model, AttachedFiltersModel& list, int row,
                            std::mt19937& random, QString* description)
{
    // The metadata says which parameters there are and the filter holds their values; both are
    // looked up by the same row and have to belong together.
    QmlMetadata* entry = list.getMetadata(row);
    std::unique_ptr<Mlt::Filter> filter(list.getFilter(row));
    if (!entry || !filter || entry->keyframes()->paramCount() == 0)
        return nullptr;
    const QmlKeyframesParameter* parameter =
        entry->keyframes()->paramAt(randomInt(random, 0, entry->keyframes()->paramCount() - 1));
    const QString name = parameter->property();
    const QByteArray key = name.toUtf8();
    // Only values the filter has: an undo writes the old value back, and a
    // value that was never set would come back as one.
    if (name.isEmpty() || !filter->property_exists(key.constData()))
        return nullptr;
    const QString type = parameter->paraType();
    *description = QStringLiteral("set %1 of filter %2").arg(name).arg(row);
    if (type == QLatin1String("double")) {
        // The draw below runs from 0 to 6 and has to follow the length of this array.
        static const double values[] = {0, 0.25, 0.5, 1, 1.5, 2, 40};
        // The old value has to be read before the write below, because the command needs it for
        // undo and the filter no longer has it afterwards. The same order holds for the other
        // types.
        const double from = filter->get_double(key.constData());
        const double to = values[randomInt(random, 0, 6)];
        filter->set(key.constData(), to);
        return new Timeline::FilterCommand(model, list, row, name, from, to, true);
    }
    if (type == QLatin1String("int")) {
        const int from = filter->get_int(key.constData());
        const int to = randomInt(random, 0, 50);
        filter->set(key.constData(), to);
        return new Timeline::FilterCommand(model, list, row, name, from, to, true);
    }
    if (type == QLatin1String("rect")) {
        const mlt_rect old = filter->get_rect(key.constData());
        const QRectF from(old.x, old.y, old.w, old.h);
        // Width and height start at 10, so the new rectangle is never empty.
        const QRectF to(randomInt(random, 0, 100), randomInt(random, 0, 100), randomInt(random, 10, 640),
                        randomInt(random, 10, 360));
        filter->set(key.constData(), to.x(), to.y(), to.width(), to.height(), 1.0);
        return new Timeline::FilterCommand(model, list, row, name, from, to, true);
    }
    // Any other type is handled as text. The old value is copied into a QString first, since the
    // pointer that get returns may not outlive the set below.
    const QString from = QString::fromUtf8(filter->get(key.constData()));
    const QString to = QStringLiteral("text %1").arg(randomInt(random, 0, 9));
    filter->set(key.constData(), to.toUtf8().constData());
    return new Timeline::FilterCommand(model, list, row, name, from, to, true);
}

} // namespace

QUndoCommand* randomFilterCommand(MultitrackModel& model, FilterController& filters,
                                  std::mt19937& random, QString* description)
{
    const int tracks = model.trackList().size();
    // Drawn in the test catalogue's own order, so a seed replays the same
    // edits whatever order the catalogue sorts its entries in.
    QList<QmlMetadata*> catalogue;
    for (const QString& id : FilterTest::Catalogue::ids()) {
        // Ids that the controller does not know are skipped, so the draw further down is among
        // entries it can attach.
        if (QmlMetadata* entry = filters.metadataForUniqueId(id.toUtf8().constData()))
            catalogue << entry;
    }
    if (tracks == 0 || catalogue.isEmpty())
        return nullptr;
    const int trackIndex = randomInt(random, 0, tracks - 1);
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(trackIndex);
    QList<int> clips;
    // Keeps the same entries as clipEntries does: playlist indexes without blanks and transitions.
    for (int i = 0; playlist && i < playlist->count(); ++i) {
        if (!playlist->is_blank(i) && !model.isTransition(*playlist, i))
            clips << i;
    }
    if (clips.isEmpty())
        return nullptr;
    const int clipIndex = clips.at(randomInt(random, 0, clips.size() - 1));
    // clip_info returns a new object that the caller has to free, which the scoped pointer does on
    // each way out.
    QScopedPointer<Mlt::ClipInfo> info(playlist->clip_info(clipIndex));
    if (!info || !info->producer)
        return nullptr;

    // Listed as the timeline lists a clicked clip.
    Mlt::Producer producer(info->producer);
    // The wrapper shares the clip's producer, so the mark lands on the project itself. Its leading
    // underscore makes strip leave it out of compared texts.
    producer.set("_orvanta:multitrack-item", 1);
    model.setSelection(trackIndex, clipIndex);
    model.setSelectedProducer(&producer);
    filters.setProducer(&producer);
    AttachedFiltersModel& list = *filters.attachedModel();
    // Compares the services underneath, as two wrappers around one producer are different objects.
    // If the list did not take this clip, an edit would land on something else.
    if (!list.producer() || list.producer()->get_service() != producer.get_service())
        return nullptr;

    // The list's own undo steps are caught here instead of being pushed.
    QUndoCommand* command = nullptr;
    const AttachedFiltersModel::AttachRecorder attachRecorder = list.attachRecorder();
    const AttachedFiltersModel::MoveRecorder moveRecorder = list.moveRecorder();
    // The callback holds a reference to the local command, so it must not stay installed after
    // this function ends. There is no return between here and the restore below.
    Timeline::FilterEditRecorder::install(list, model, [&command](QUndoCommand* recorded) {
        // If one edit records more than one command, the last is kept and the earlier ones are
        // freed.
        delete command;
        command = recorded;
    });
    const QString where = QStringLiteral(" on clip %1 of %2").arg(clipIndex).arg(trackIndex);
    const int rows = list.rowCount();
    // A clip without filters can only get one attached. Otherwise 3 and 4 both mean a parameter
    // edit, which makes that two draws in five.
    const int kind = rows == 0 ? 0 : randomInt(random, 0, 4);
    if (kind == 0) {
        QmlMetadata* entry = catalogue.at(randomInt(random, 0, catalogue.size() - 1));
        *description = QStringLiteral("attach %1").arg(entry->uniqueId());
        list.add(entry);
    } else if (kind == 1) {
        const int row = randomInt(random, 0, rows - 1);
        *description = QStringLiteral("detach filter %1").arg(row);
        list.remove(row);
    } else if (kind == 2) {
        const int from = randomInt(random, 0, rows - 1);
        const int to = randomInt(random, 0, rows - 1);
        *description = QStringLiteral("move filter %1 to %2").arg(from).arg(to);
        list.move(from, to);
    } else {
        // This command comes straight from parameterEdit and does not pass through the recorder.
        command = parameterEdit(model, list, randomInt(random, 0, rows - 1), random, description);
    }
    list.setAttachRecorder(attachRecorder);
    list.setMoveRecorder(moveRecorder);
    *description += where;
    // Still null when the list recorded nothing or parameterEdit found no value to change,
    // although description may already hold text by then.
    return command;
}

} // namespace CommandTest
