#pragma once
// A release's cover as the cache keeps it: a whole PNG of at most kStoredCoverSide pixels a
// side, what the media panel shows at most, so that showing it never decodes more. A picture
// from the network is sized from its header before anything is decoded, and one naming more
// than kLargestCoverSide a side is not decoded at all. A PNG is checked whole (its chunks'
// checksums) before its decoder sees it, as the decoder would print its own complaint about a
// cut or damaged file on stderr.

#include <QByteArray>
#include <optional>

namespace titles {

constexpr int kLargestCoverSide = 4096;
constexpr int kStoredCoverSide = 500;

// The picture as the PNG to keep, scaled down to kStoredCoverSide; nothing when it is no
// picture, is damaged, or is larger than kLargestCoverSide a side.
std::optional<QByteArray> coverToStore(const QByteArray& picture);

// Whether bytes read back from the cache are a kept cover: a whole PNG within
// kStoredCoverSide a side.
bool isStoredCover(const QByteArray& bytes);

}  // namespace titles
