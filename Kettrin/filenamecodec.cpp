#include "filenamecodec.h"

namespace {

// Lone low surrogates stand for the bytes 0x80..0xFF that are no UTF-8.
const ushort kEscapeBase = 0xDC00;

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that the lead byte starts, 0 when the
// byte starts none. The second byte's range rules out overlong forms,
// encoded surrogates and code points beyond U+10FFFF.
int sequenceLength(uchar lead, uchar* secondMin, uchar* secondMax)
{
    *secondMin = 0x80;
    *secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0)
            *secondMin = 0xA0;
        else if (lead == 0xED)
            *secondMax = 0x9F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0)
            *secondMin = 0x90;
        else if (lead == 0xF4)
            *secondMax = 0x8F;
        return 4;
    }
    return 0;
}

void appendCodePoint(QString& out, uint code)
{
    if (QChar::requiresSurrogates(code)) {
        out.append(QChar(QChar::highSurrogate(code)));
        out.append(QChar(QChar::lowSurrogate(code)));
    } else {
        out.append(QChar(ushort(code)));
    }
}

void appendUtf8(QByteArray& out, uint code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

// What a stream's state keeps between chunks: the bytes of a cut sequence
// (at most three, packed into one word) and whether the start was read.
const int kPendingBytes = 0;
const int kHeaderRead = 1;

void keepPending(QTextCodec::ConverterState* state, const uchar* bytes, int count)
{
    uint packed = 0;
    for (int k = 0; k < count; ++k)
        packed |= uint(bytes[k]) << (8 * k);
    state->state_data[kPendingBytes] = packed;
    state->remainingChars = count;
}

} // namespace

bool FileNameCodec::install()
{
    QTextCodec* current = QTextCodec::codecForLocale();
    if (!current || current->mibEnum() != 106)
        return false;
    // Qt keeps the codecs it is given for the life of the program.
    static FileNameCodec* codec = new FileNameCodec;
    QTextCodec::setCodecForLocale(codec);
    return true;
}

QByteArray FileNameCodec::name() const
{
    return QByteArrayLiteral("UTF-8 with byte escapes");
}

QList<QByteArray> FileNameCodec::aliases() const
{
    return {};
}

int FileNameCodec::mibEnum() const
{
    // Private use range of MIB numbers: it must not be taken for UTF-8 by
    // code that looks codecs up by number.
    return 3000 + 106;
}

QString FileNameCodec::convertToUnicode(const char* in, int length, ConverterState* state) const
{
    // A sequence cut by the end of a chunk waits in the state for the next.
    QByteArray bytes;
    if (state && state->remainingChars > 0) {
        for (int i = 0; i < state->remainingChars; ++i)
            bytes.append(char((state->state_data[kPendingBytes] >> (8 * i)) & 0xFF));
        state->remainingChars = 0;
    }
    bytes.append(in, length);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int size = bytes.size();
    int i = 0;
    if (state && !(state->flags & IgnoreHeader) && !state->state_data[kHeaderRead]) {
        // A byte order mark at the start of a stream is no text.
        if (size < 3 && size > 0 && data[0] == 0xEF && (size < 2 || data[1] == 0xBB)) {
            keepPending(state, data, size);
            return QString();
        }
        if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
            i = 3;
        if (size > 0)
            state->state_data[kHeaderRead] = 1;
    }
    QString out;
    out.reserve(size);
    while (i < size) {
        const uchar lead = data[i];
        if (lead < 0x80) {
            out.append(QChar(lead));
            ++i;
            continue;
        }
        uchar secondMin, secondMax;
        const int needed = sequenceLength(lead, &secondMin, &secondMax);
        bool valid = needed > 0;
        int available = 1;
        for (int k = 1; valid && k < needed && i + k < size; ++k, ++available) {
            const uchar byte = data[i + k];
            valid = k == 1 ? byte >= secondMin && byte <= secondMax : isContinuation(byte);
        }
        if (valid && available < needed) {
            if (state) {
                keepPending(state, data + i, available);
                break;
            }
            valid = false;
        }
        if (!valid) {
            out.append(QChar(ushort(kEscapeBase + lead)));
            ++i;
            continue;
        }
        uint code = lead & (0xFF >> (needed + 1));
        for (int k = 1; k < needed; ++k)
            code = (code << 6) | (data[i + k] & 0x3F);
        appendCodePoint(out, code);
        i += needed;
    }
    return out;
}

QByteArray FileNameCodec::convertFromUnicode(const QChar* in, int length, ConverterState* state) const
{
    QByteArray out;
    out.reserve(length * 3);
    int i = 0;
    ushort pendingHigh = 0;
    if (state && state->remainingChars > 0) {
        pendingHigh = ushort(state->state_data[0]);
        state->remainingChars = 0;
    }
    auto take = [&](ushort unit) {
        if (pendingHigh) {
            const ushort high = pendingHigh;
            pendingHigh = 0;
            if (QChar::isLowSurrogate(unit)) {
                appendUtf8(out, QChar::surrogateToUcs4(high, unit));
                return;
            }
            out.append('?');
        }
        if (QChar::isHighSurrogate(unit)) {
            pendingHigh = unit;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            // A byte of a name that was no UTF-8 goes back as it was.
            out.append(char(uchar(unit - kEscapeBase)));
        } else if (QChar::isLowSurrogate(unit)) {
            out.append('?');
        } else {
            appendUtf8(out, unit);
        }
    };
    for (; i < length; ++i)
        take(in[i].unicode());
    if (pendingHigh) {
        if (state) {
            state->state_data[0] = pendingHigh;
            state->remainingChars = 1;
        } else {
            out.append('?');
        }
    }
    return out;
}
