#pragma once
// Access to the committed resource files and to fields of their headers, for the tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

namespace picture_files {

inline QByteArray read(const QString& name) {
    QFile file(QStringLiteral(RIZUR_SOURCE_DIR "/resources/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline std::uint32_t le16(const QByteArray& d, int at) {
    return std::uint32_t(std::uint8_t(d.at(at))) | std::uint32_t(std::uint8_t(d.at(at + 1))) << 8;
}

inline std::uint32_t le32(const QByteArray& d, int at) {
    return le16(d, at) | le16(d, at + 2) << 16;
}

inline void putLe32(QByteArray& d, int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = char(v >> (8 * i));
}

// Where the parts of one of our icon files begin.
inline constexpr int kIconInfo = 22;
inline constexpr int kIconPalette = kIconInfo + 40;
inline constexpr int kIconIndices = kIconPalette + 1024;
inline constexpr int kIconMask = kIconIndices + 1024;

inline const char* const kIcons[] = {"play.ico", "pause.ico", "stop.ico",
                                     "prev.ico", "next.ico",  "mainicon.ico"};

}  // namespace picture_files
