#ifndef CUSTOMPROFILEDIALOG_H
#define CUSTOMPROFILEDIALOG_H

#include <QDialog>
#include <QScopedPointer>

namespace Mlt {
class Profile;
}
namespace Ui {
class CustomProfileDialog;
}

// Makes a video mode of the user's own: the fields start from the current
// video mode, and OK saves them as a profile file named as the user typed
// the name (see VideoModes). The live video mode is left alone; the caller
// applies the new mode when that is what the user asked for.
//
// A name that cannot be a file name, or that names a mode already there and
// is not to replace it, keeps the dialog open. An empty name closes it as
// accepted without saving anything.
class CustomProfileDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomProfileDialog(QWidget* parent = nullptr);
    ~CustomProfileDialog() override;

    QString profileName() const;
    // The file the mode was saved to; empty until OK saved one.
    QString savedPath() const { return m_savedPath; }
    // Sets the dialog's values on a profile (explicit from then on).
    void applyTo(Mlt::Profile& profile) const;

    // The frame rate a typed number of frames per second stands for: the
    // NTSC rates by their usual decimals, other rates in thousandths.
    static void frameRate(double fps, int* numerator, int* denominator);
    // The pixel aspect of a frame shown at the display aspect.
    static void sampleAspect(int width, int height, int aspectNum, int aspectDen, int* numerator,
                             int* denominator);

public slots:
    void accept() override;

private:
    QScopedPointer<Ui::CustomProfileDialog> ui;
    QString m_savedPath;
};

#endif // CUSTOMPROFILEDIALOG_H
