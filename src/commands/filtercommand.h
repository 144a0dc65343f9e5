#ifndef FILTERCOMMAND_H
#define FILTERCOMMAND_H

#include "abstractcommand.h"
#include "filteraddress.h"

#include <QMetaType>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <memory>

class AttachedFiltersModel;

namespace Mlt {
class Filter;
}

// The five values of a transform filter that change together: a change of
// any of them is recorded with all five, so that runs of transform edits of
// one filter become one undo step. The fields follow Timeline::s_key_name.
struct MY_ROTATE_COMMAND
{
    double fix_rotate_x = 0.0;
    double scale_x = 0.0;
    double scale_y = 0.0;
    double offsetx = 0.0;
    double offsety = 0.0;

    // Component i (0 to 4) in the order of s_key_name.
    double& operator[](int i);
    double operator[](int i) const;

    friend bool operator==(const MY_ROTATE_COMMAND& a, const MY_ROTATE_COMMAND& b)
    {
        return a.fix_rotate_x == b.fix_rotate_x && a.scale_x == b.scale_x
            && a.scale_y == b.scale_y && a.offsetx == b.offsetx && a.offsety == b.offsety;
    }
};

Q_DECLARE_METATYPE(MY_ROTATE_COMMAND)

namespace Timeline {

// The transform properties, in the order of MY_ROTATE_COMMAND's fields.
extern const char* const s_key_name[5];

// The component (0 to 4) a transform property name addresses; -1 for a name
// that does not begin with "transition.", -2 for any other "transition." name.
int which_rotate_command(const QString& name);

// One property change of a filter attached to a timeline item, made by the
// filter panel before the command is pushed (so it skips its first redo).
// The filter is the one at filterIndex of the attached list when the command
// is made; undo and redo find it again on that same producer, whichever
// producer the list shows by then. Consecutive changes of one property of
// one filter merge, and so do consecutive transform changes of one filter.
class FilterCommand : public AbstractCommand
{
public:
    FilterCommand(MultitrackModel& model, AttachedFiltersModel& attachedFilters, int filterIndex,
                  QString name, double from, double to, bool skipFirstRedo,
                  AbstractCommand* parent = nullptr);
    FilterCommand(MultitrackModel& model, AttachedFiltersModel& attachedFilters, int filterIndex,
                  QString name, int from, int to, bool skipFirstRedo,
                  AbstractCommand* parent = nullptr);
    FilterCommand(MultitrackModel& model, AttachedFiltersModel& attachedFilters, int filterIndex,
                  QString name, QString from, QString to, bool skipFirstRedo,
                  AbstractCommand* parent = nullptr);
    FilterCommand(MultitrackModel& model, AttachedFiltersModel& attachedFilters, int filterIndex,
                  QString name, QRectF from, QRectF to, bool skipFirstRedo,
                  AbstractCommand* parent = nullptr);
    ~FilterCommand() override;

    int id() const override { return FilterId; }
    bool mergeWith(const QUndoCommand* other) override;

    // Builds the two transform records for a change of one transform
    // property from fromValue to toValue: 0, or -1 (no "transition." name,
    // or no filter) or -2 (not one of the five) with from and to unchanged.
    int transitionValue(QVariant& from, QVariant& to, QString name, double fromValue,
                        double toValue);
    // Writes a value (or the five values of a transform record) onto the
    // filter.
    void set_value(QVariant value);
    // Refreshes the engine, the filter panel and the clip on the timeline
    // (whose name may be its words).
    void notify();

    int filterIndex() const { return m_filterIndex; }
    QString name() const { return m_name; }
    QVariant from() const { return m_from; }
    QVariant to() const { return m_to; }

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    // The two values of one change. The typed constructors delegate to the
    // one taking this; being an aggregate, it cannot be reached by implicit
    // conversion, so it never joins the overloads callers choose among.
    struct Values
    {
        QVariant from;
        QVariant to;
    };
    FilterCommand(MultitrackModel& model, AttachedFiltersModel& attachedFilters, int filterIndex,
                  const QString& name, const Values& values, bool skipFirstRedo,
                  AbstractCommand* parent);

    // Records which filter of which producer the command is about.
    void locate();
    std::unique_ptr<Mlt::Filter> filter() const;
    // The words of a text template changed from one text to another: their
    // shadows say the new words too. Whether there was any.
    bool followShadows(const QString& from, const QString& to) const;

    AttachedFiltersModel& m_attachedFilters;
    int m_filterIndex;
    QString m_name;
    QVariant m_from;
    QVariant m_to;
    bool m_skipFirstRedo;
    FilterAddress m_address;
    // The filter's listed index on its producer; -1 for none.
    int m_listedIndex = -1;
};

} // namespace Timeline

#endif // FILTERCOMMAND_H
