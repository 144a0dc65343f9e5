#ifndef IMAGESEQUENCE_H
#define IMAGESEQUENCE_H

#include <QString>

// A numbered image sequence found from one of its pictures: the last run of
// digits in the file's name numbers the pictures. The pattern names the
// sequence as MLT's still-image producers read it: the run is replaced by
// "%", the run's own digits and "d" ("img_0001.png" gives "img_%0001d.png"),
// which those producers take as the first number and its width, so a saved
// project plays the sequence from the right picture whatever its first
// number.
class ImageSequence
{
public:
    // Looks for the digits in file's name; without any, isValid() is false.
    explicit ImageSequence(const QString& file);

    bool isValid() const { return m_count > 0; }
    // The run of digits as written in the name, leading zeros kept.
    QString digits() const { return m_digits; }
    // The number the run gives, in ASCII digits (any decimal digit counts).
    QString first() const { return m_first; }
    QString pattern() const;
    // The name of the k-th picture from the first: the number first + k,
    // padded with zeros to the run's width.
    QString fileAt(qint64 k) const;
    // How many pictures follow one another from the first without a gap.
    // Reads the file system once per picture and one more.
    int countFiles() const;

private:
    // The folder part with its last separator, empty for a bare name.
    QString m_folder;
    QString m_before;
    QString m_after;
    QString m_digits;
    QString m_first;
    int m_count = 0;
};

#endif // IMAGESEQUENCE_H
