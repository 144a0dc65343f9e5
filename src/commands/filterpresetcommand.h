#ifndef FILTERPRESETCOMMAND_H
#define FILTERPRESETCOMMAND_H

#include "abstractcommand.h"
#include "filteraddress.h"

#include <QStringList>

namespace Mlt {
class Filter;
}

namespace Timeline {

// Whole property texts of a filter of a timeline item set at once (a preset
// applied, a keyframe's interpolation changed), made by the filter panel
// before the command is pushed. Undo puts back each property's text as it
// was (keyframes included) and clears the ones the filter did not have.
class FilterPresetCommand : public AbstractCommand
{
public:
    // names, with the texts before (a null text: the property was not set)
    // and after, in the same order; text names the step in the history.
    FilterPresetCommand(MultitrackModel& model, Mlt::Filter& filter, const QStringList& names,
                        const QStringList& from, const QStringList& to, const QString& text,
                        bool skipFirstRedo, AbstractCommand* parent = nullptr);

protected:
    void redo_impl() override;
    void undo_impl() override;

private:
    void apply(const QStringList& texts);

    QStringList m_names;
    QStringList m_from;
    QStringList m_to;
    bool m_skipFirstRedo;
    FilterAddress m_address;
    int m_listedIndex = -1;
};

} // namespace Timeline

#endif // FILTERPRESETCOMMAND_H
