// The device's lookup text read into keys, and the lookup's address built from a key: the
// table goes along, and nothing but an ID and a table of their exact forms reaches the address.

#include <gtest/gtest.h>

#include "platform/titles/DiscKey.h"
#include "tests/support/TableRows.h"

namespace titles {

// Checks the path from a device's lookup text to keys, from a key to the service's address, and
// from a key's table to track lengths. A table holds the first track, the last track, the lead-out
// and then one start per track, all in sectors. A key with an empty table is still usable: it
// gives an address without a table and no lengths. This printer sits in the key's own namespace,
// where gtest finds it by argument-dependent lookup when a comparison fails.
void PrintTo(const DiscKey& key, std::ostream* os) {
    *os << key.id << " [";
    for (int n : key.toc) *os << n << ' ';
    *os << ']';
}

namespace {

constexpr const char* kOwn = "KnpGsLhvH.lPrNc1PBL21lb9Bg4-";
constexpr const char* kOther = "49HHV7Eb8UKF3aQiNmu1GR8vKTY-";

struct KeysCase {
    const char* name;
    std::string text;
    // Compared in order. An empty toc stands for an ID whose table was absent or dropped.
    std::vector<DiscKey> keys;
};

// Each bad table breaks one rule: 1+3 calls for three starts but two follow, while 1+1 calls for
// one and gets two.
const KeysCase kKeys[] = {
    {"TwoKeysInTheirOrder",
     std::string(kOwn) + " 1+2+650+150+250\n" + kOther + " 1+2+12050+150+250\n",
     {{kOwn, {1, 2, 650, 150, 250}}, {kOther, {1, 2, 12050, 150, 250}}}},
    {"IdAloneWithoutFinalLineEnd", kOwn, {{kOwn, {}}}},
    {"DiscStartingAtTrackThree",
     std::string(kOwn) + " 3+4+900+150+400",
     {{kOwn, {3, 4, 900, 150, 400}}}},
    {"LineWithoutAnIdIsLeftOut",
     std::string("../etc 1+1+900+150\n") + kOwn + " 1+1+900+150\n",
     {{kOwn, {1, 1, 900, 150}}}},
    // A table of another form is dropped, the ID stays.
    {"TooFewStarts", std::string(kOwn) + " 1+3+900+150+400", {{kOwn, {}}}},
    {"TooManyStarts", std::string(kOwn) + " 1+1+900+150+400", {{kOwn, {}}}},
    {"StartsGoingDown", std::string(kOwn) + " 1+2+900+400+150", {{kOwn, {}}}},
    {"LeadOutBeforeTheLastStart", std::string(kOwn) + " 1+2+300+150+400", {{kOwn, {}}}},
    {"NotANumber", std::string(kOwn) + " 1+1+9e3+150", {{kOwn, {}}}},
    {"Negative", std::string(kOwn) + " 1+1+900+-150", {{kOwn, {}}}},
    {"BeyondAnyDisc", std::string(kOwn) + " 1+1+999999999+150", {{kOwn, {}}}},
    {"TrailingPlus", std::string(kOwn) + " 1+1+900+150+", {{kOwn, {}}}},
    {"TrackZero", std::string(kOwn) + " 0+1+900+150+400", {{kOwn, {}}}},
    {"Empty", "", {}},
};

class DiscKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(DiscKeys, AreReadFromTheDriversText) {
    EXPECT_EQ(discKeysFromText(GetParam().text), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(DiscKey, DiscKeys, ::testing::ValuesIn(kKeys), RowName{});

TEST(DiscKey, LookupCarriesTheTableAndNoStubs) {
    const QString service = QStringLiteral("https://db.example");
    EXPECT_EQ(
        lookupUrl(service, {kOwn, {1, 2, 650, 150, 250}}).toString(),
        QStringLiteral("https://db.example/ws/2/discid/KnpGsLhvH.lPrNc1PBL21lb9Bg4-"
                       "?toc=1+2+650+150+250&cdstubs=no&inc=recordings+artist-credits&fmt=json"));
    // Without a table the toc parameter is left out altogether, not sent empty.
    EXPECT_EQ(lookupUrl(service, {kOwn, {}}).toString(),
              QStringLiteral("https://db.example/ws/2/discid/KnpGsLhvH.lPrNc1PBL21lb9Bg4-"
                             "?cdstubs=no&inc=recordings+artist-credits&fmt=json"));
}

TEST(DiscKey, TrackLengthsFromTheTable) {
    // 100 sectors, 75 sectors (1 s) and 300 sectors to the lead-out.
    const DiscKey key{kOwn, {1, 3, 625, 150, 250, 325}};
    EXPECT_EQ(key.trackLengthsMs(), (std::vector<qint64>{1333, 1000, 4000}));
    const DiscKey withoutTable{kOwn, {}};
    EXPECT_TRUE(withoutTable.trackLengthsMs().empty());
}

}  // namespace
}  // namespace titles
