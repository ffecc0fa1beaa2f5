#include "platform/titles/NetworkText.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace titles {
namespace {

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// Embeddings and overrides (LRE RLE PDF LRO RLO), and isolates (LRI RLI FSI PDI).
bool isBidiFormat(char32_t c) {
    return (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// An HTTP date in its preferred form, "Sun, 06 Nov 1994 08:49:37 GMT"; invalid when it is not.
QDateTime httpDate(const QByteArray& value) {
    QString text = QString::fromLatin1(value);
    if (!text.endsWith(QLatin1String(" GMT"))) return {};
    text.chop(4);
    QDateTime date = QLocale::c().toDateTime(text, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    date.setTimeSpec(Qt::UTC);
    return date;
}

}  // namespace

std::string shownText(const QString& text) {
    QString out;
    qsizetype characters = 0;
    const QList<uint> codes = text.toUcs4();
    for (const uint code : codes) {
        if (characters == kLongestField) break;
        const auto c = static_cast<char32_t>(code);
        if (isBidiFormat(c)) continue;
        if (isControl(c))
            out += QLatin1Char(' ');
        else
            out += QString::fromUcs4(&c, 1);
        ++characters;
    }
    return out.toStdString();
}

std::optional<int> retryWaitSeconds(const QByteArray& retryAfter, const QDateTime& now) {
    const QByteArray value = retryAfter.trimmed();
    if (!value.isEmpty() &&
        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Read digit by digit: a number of any length that passes the bound is too long,
        // however many digits follow.
        int seconds = 0;
        for (const char c : value) {
            seconds = seconds * 10 + (c - '0');
            if (seconds > kLongestRetryWaitS) return std::nullopt;
        }
        return std::max(seconds, 1);
    }
    const QDateTime date = httpDate(value);
    if (!date.isValid()) return 1;
    const qint64 seconds = now.secsTo(date);
    if (seconds > kLongestRetryWaitS) return std::nullopt;
    return static_cast<int>(std::max<qint64>(seconds, 1));
}

}  // namespace titles
