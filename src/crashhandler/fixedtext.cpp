/*
 * Builds text byte by byte in the caller's buffer. The append methods all go through put(), which
 * moves the terminating zero along and clears m_fits at the first byte without room; their loops
 * then stop, so the buffer holds a prefix of what was asked. The two write() functions use no
 * object state and loop over the system call.
 */
#include "fixedtext.h"

#include <cerrno>
#include <unistd.h>

namespace CrashManager {

FixedText::FixedText(char* buffer, size_t capacity)
    : m_buffer(buffer)
    , m_capacity(capacity)
{
    m_buffer[0] = '\0';
}

void FixedText::put(char c)
{
    // One byte stays for the terminating zero.
    if (m_length + 1 >= m_capacity) {
        // With a capacity of 8, seven characters fit; the eighth call finds 7 + 1 >= 8 and stores
        // nothing.
        m_fits = false;
        return;
    }
    m_buffer[m_length++] = c;
    m_buffer[m_length] = '\0';
}

FixedText& FixedText::append(const char* text)
{
    if (!text)
        return *this;
    for (; *text != '\0' && m_fits; ++text)
        put(*text);
    return *this;
}

FixedText& FixedText::appendDecimal(uint64_t value)
{
    // The largest 64-bit value has 20 decimal digits.
    char digits[24];
    int count = 0;
    // The loop body runs once even for 0, which gives "0". Digits come lowest first, 407 as 7, 0,
    // 4, so they are put out from the end.
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0 && m_fits)
        put(digits[--count]);
    return *this;
}

FixedText& FixedText::appendHex(uint64_t value, int minDigits)
{
    static const char kDigits[] = "0123456789abcdef";
    char digits[16];
    int count = 0;
    do {
        digits[count++] = kDigits[value & 0xf];
        value >>= 4;
    } while (value != 0);
    // For 0x2f and minDigits 4, count is 2 and two zeros go first: "002f". A longer number makes
    // pad negative and gets no zeros.
    for (int pad = minDigits - count; pad > 0 && m_fits; --pad)
        put('0');
    while (count > 0 && m_fits)
        put(digits[--count]);
    return *this;
}

bool FixedText::write(int fd, const char* text)
{
    size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return write(fd, text, length);
}

bool FixedText::write(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0) {
            // A signal came before any byte was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        text += written;
        length -= size_t(written);
    }
    return true;
}

} // namespace CrashManager
