#ifndef FILENAMECODEC_H
#define FILENAMECODEC_H

#include "kettrin_global.h"

#include <QTextCodec>

// The locale codec of the program: UTF-8 that keeps every byte.
//
// Linux file names are bytes; Qt 5 turns the bytes of a name that are no
// UTF-8 (a name made under a Latin-1 locale, copied from an old disk) into
// U+FFFD and cannot give the name back, so such a file could be neither
// listed, opened from the command line nor handed to MLT. This codec reads
// each such byte as a lone low surrogate U+DC80..U+DCFF and writes that
// surrogate back as the byte, so QFile::decodeName and QFile::encodeName
// round-trip any name. Valid UTF-8 reads and writes exactly as with Qt's own
// codec.
class KETTRIN_EXPORT FileNameCodec : public QTextCodec
{
public:
    // Makes the codec the locale codec when the locale's is UTF-8 (as Qt 5
    // takes it on Linux also for the C locale). Call before the
    // application reads its arguments. Returns whether it was installed.
    static bool install();

    QByteArray name() const override;
    QList<QByteArray> aliases() const override;
    int mibEnum() const override;

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override;
    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override;
};

#endif // FILENAMECODEC_H
