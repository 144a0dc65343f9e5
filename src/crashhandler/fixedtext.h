#ifndef FIXEDTEXT_H
#define FIXEDTEXT_H

#include <cstddef>
#include <cstdint>

namespace CrashManager {

// Text built into a buffer the caller owns, for code that runs in a signal
// handler: no allocation, no locale, no stdio, only plain stores. Whatever
// does not fit is cut off and the text remembers it, so a path that would
// overflow its buffer is noticed instead of written past the end. The buffer
// always stays terminated.
class FixedText
{
public:
    // The capacity counts the terminating zero; it must be at least 1.
    FixedText(char* buffer, size_t capacity);

    FixedText& append(const char* text);
    FixedText& appendDecimal(uint64_t value);
    // Lower-case hexadecimal, padded with zeros to at least minDigits.
    FixedText& appendHex(uint64_t value, int minDigits = 1);

    // False once anything had to be cut off.
    bool fits() const { return m_fits; }
    size_t length() const { return m_length; }
    const char* text() const { return m_buffer; }

    // Writes the whole text to a file descriptor, retrying interrupted and
    // partial writes. Returns false when the descriptor refuses it.
    static bool write(int fd, const char* text);
    static bool write(int fd, const char* text, size_t length);

private:
    void put(char c);

    char* m_buffer;
    size_t m_capacity;
    size_t m_length = 0;
    bool m_fits = true;
};

} // namespace CrashManager

#endif // FIXEDTEXT_H
