#ifndef FILTERTESTUTIL_H
#define FILTERTESTUTIL_H

#include "faketimelinehost.h"
#include "filtercontroller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class MultitrackModel;
class QImage;
class QmlMetadata;
class QUndoStack;

namespace Mlt {
class Producer;
class Service;
} // namespace Mlt

namespace FilterTest {

// A small filter catalogue, made in code, whose entries name real MLT
// services:
//   "brightness"          video, doubles "level" and "opacity" (1)
//   "gpuBlur"             video, needs the GPU (service "boxblur")
//   "audioGainVolume"     audio (service "volume"), double "level" (0)
//   "crop"                video, one per producer, ints "top" and "left" (0)
//   "affineSizePosition"  video (service "affine"), the five transform
//                         values and rect "transition.rect"
//   "dynamicText"         video (service "dynamictext"), string "argument"
//   "broken"              a service MLT does not have
//
// The entries are handed to the bench's filter controller, whose catalogue
// takes them over; those never handed over are deleted with this object.
class Catalogue
{
public:
    Catalogue();
    ~Catalogue();
    QmlMetadata* entry(const QString& id) const;
    const QList<QmlMetadata*>& entries() const { return m_entries; }
    // The ids above, in this order.
    static QStringList ids();

private:
    QList<QmlMetadata*> m_entries;
    QList<QPointer<QmlMetadata>> m_owned;
};

// What a filter test needs around a timeline model: the window's host with
// its filter controller, the catalogue, and (with a stack) the attached
// list's edits recorded as undo steps on it. Set up in the constructor,
// taken apart in the destructor; the model must outlive it.
//
// With a QML folder the catalogue is the one the program loads from that
// folder (its filter documents and the installed frei0r plug-ins) instead
// of the small one above.
class FilterBench
{
public:
    explicit FilterBench(MultitrackModel& model, QUndoStack* stack = nullptr,
                         const QString& qmlDir = QString());
    ~FilterBench();

    AttachedFiltersModel& list() { return *controller.attachedModel(); }
    // The entry of the catalogue the controller has.
    QmlMetadata* entry(const QString& id) const;
    // Selects the clip on the timeline and lists its filters, as the
    // timeline dock does when the user clicks a clip. False when there is
    // no such clip.
    bool showClip(int trackIndex, int clipIndex);

    MultitrackModel& model;
    Catalogue catalogue;
    FakeTimelineHost host;
    FilterController controller;

private:
    bool m_loaded = false;
};

// The producer of the clip (the entry's parent), or null.
std::unique_ptr<Mlt::Producer> clipProducer(MultitrackModel& model, int trackIndex, int clipIndex);

// The filters of a producer in MLT order, each as its catalogue id (else
// its service); filters MLT's loader attached (colour clips have several)
// are left out.
QStringList filterIds(Mlt::Service& service);
QStringList clipFilterIds(MultitrackModel& model, int trackIndex, int clipIndex);

// Mean luma (Rec. 709 weights of the RGB values) of a picture.
double meanLuma(const QImage& image);
// Renders one frame of a project with MLT's own renderer ("melt") as a PNG
// file; a null image when it could not, with melt's output in log.
QImage renderFrame(const QString& project, const QString& png, int frame, QByteArray* log);

} // namespace FilterTest

#endif // FILTERTESTUTIL_H
