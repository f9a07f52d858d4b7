#pragma once
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes as the program meets text: decoded as UTF-8 (what a scanner, a box or
// a file gives), and cut into several texts at each byte 0x01 for the calls that take more
// than one.
namespace fuzz {

inline QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QStringList texts(const uint8_t *data, size_t size, int n)
{
    QStringList parts = text(data, size).split(QChar(0x01));
    while (parts.size() < n) parts << QString();
    return parts;
}

}  // namespace fuzz
