/*
 * Turns the disc device's text into keys and each key into a lookup address. discKeysFromText
 * keeps the lines with a well-formed ID, tocFromText accepts a line's table whole or not at all,
 * and lookupUrl writes an accepted table back in the same order. That order, with first track,
 * last track and lead-out ahead of the starts, is what trackLengthsMs relies on for its indexes.
 */
#include "platform/titles/DiscKey.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/titles/ReleaseAnswer.h"

namespace titles {
namespace {

constexpr int kSectorsPerSecond = 75;
// A disc holds less than this many sectors (100 minutes with room to spare).
constexpr int kMostSectors = 100 * 60 * kSectorsPerSecond;

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so end must reach the text's end, or
    // "150x" would pass as 150.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        text.front() == '-' || value > kMostSectors)
        return std::nullopt;
    return value;
}

// "first+last+leadOut+start..." with the track numbers in range, one start per track, the
// starts increasing and the lead-out after the last.
std::vector<int> tocFromText(std::string_view text) {
    std::vector<int> toc;
    for (;;) {
        const std::size_t plus = text.find('+');
        const std::optional<int> value = number(text.substr(0, plus));
        if (!value || toc.size() > 102) return {};
        toc.push_back(*value);
        if (plus == std::string_view::npos) break;
        text.remove_prefix(plus + 1);
    }
    if (toc.size() < 4) return {};
    const int first = toc[0], last = toc[1];
    // Three leading numbers and last - first + 1 starts: "1+2+30000+150+15000" has 5 numbers,
    // which is 2 - 1 + 4.
    if (first < 1 || last < first || last > 99 ||
        toc.size() != static_cast<std::size_t>(last - first + 4))
        return {};
    for (std::size_t i = 4; i < toc.size(); ++i)
        if (toc[i] <= toc[i - 1]) return {};
    return toc.back() < toc[2] ? toc : std::vector<int>();
}

}  // namespace

std::vector<qint64> DiscKey::trackLengthsMs() const {
    std::vector<qint64> lengths;
    for (std::size_t i = 3; i < toc.size(); ++i) {
        // The last track ends at the lead-out, toc[2]. Starts 150 and 15000 with lead-out 30000
        // give 198000 and 200000 ms.
        const int end = i + 1 < toc.size() ? toc[i + 1] : toc[2];
        lengths.push_back(qint64{end - toc[i]} * 1000 / kSectorsPerSecond);
    }
    return lengths;
}

std::vector<DiscKey> discKeysFromText(std::string_view text) {
    std::vector<DiscKey> keys;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline; end + 1 would then pass the text's end, which
        // remove_prefix does not allow.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t space = std::min(line.find(' '), line.size());
        DiscKey key{std::string(line.substr(0, space)), {}};
        if (!isDiscId(key.id)) continue;
        if (space < line.size()) key.toc = tocFromText(line.substr(space + 1));
        keys.push_back(std::move(key));
    }
    return keys;
}

QUrl lookupUrl(const QString& serviceUrl, const DiscKey& key) {
    QString query;
    if (!key.toc.empty()) {
        QStringList numbers;
        for (int n : key.toc) numbers << QString::number(n);
        query = QStringLiteral("toc=") + numbers.join(QLatin1Char('+')) + QLatin1Char('&');
    }
    return QUrl(serviceUrl + QStringLiteral("/ws/2/discid/") + QString::fromStdString(key.id) +
                QLatin1Char('?') + query +
                QStringLiteral("cdstubs=no&inc=recordings+artist-credits&fmt=json"));
}

}  // namespace titles
