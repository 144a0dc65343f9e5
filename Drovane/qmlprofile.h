#ifndef QMLPROFILE_H
#define QMLPROFILE_H

#include "drovane_global.h"

#include <QObject>

// The video mode as QML sees it (context property "profile"). Every read
// goes to the controller's profile, which changes in place when the mode
// follows the opened media, so nothing here can go stale.
class DROVANE_EXPORT QmlProfile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int width READ width CONSTANT)
    Q_PROPERTY(int height READ height CONSTANT)
    Q_PROPERTY(double aspectRatio READ aspectRatio CONSTANT)
    Q_PROPERTY(double fps READ fps CONSTANT)

public:
    // Made on the first call, destroyed at process exit.
    static QmlProfile& singleton();

    int width() const;
    int height() const;
    double aspectRatio() const;
    double fps() const;

private:
    explicit QmlProfile(QObject* parent = nullptr);
    Q_DISABLE_COPY(QmlProfile)
};

#endif // QMLPROFILE_H
