/*
 * Turns the lexer's tokens into a sheet of tracks by recursive descent, one method per construct.
 * Statements before the first TRACK go to the header, and each TRACK then gathers statements up to
 * the next one. The methods share a position in the token list and the sheet being built; each
 * consumes what it recognises, and returns false once a problem is recorded, which stops the
 * callers in turn. No file is opened here: lengths stay as times or plain numbers for the layout
 * to convert.
 */
#include "platform/mci/cdaudio/source/image/toc/TocParser.h"

#include <algorithm>

namespace cdaudio {
namespace {

constexpr std::size_t kMaxTracks = 99;
// CD-TEXT blocks nest three deep (CD_TEXT, LANGUAGE, binary data); a little more is allowed.
constexpr int kMaxCdTextDepth = 8;

struct TrackMode {
    const char* name;
    bool audio;
    int sectorBytes;
};

// The size is what one sector takes up in the track's files, which the layout uses as its stride
// through audio and as its sector length in data tracks.
constexpr TrackMode kTrackModes[] = {
    {"AUDIO", true, 2352},        {"MODE1", false, 2048},          {"MODE1_RAW", false, 2352},
    {"MODE2", false, 2336},       {"MODE2_RAW", false, 2352},      {"MODE2_FORM1", false, 2048},
    {"MODE2_FORM2", false, 2324}, {"MODE2_FORM_MIX", false, 2336},
};

// Sub-channel data adds this many bytes to every sector in the files.
constexpr int kSubChannelBytes = 96;

const TrackMode* findMode(const std::string& word) {
    for (const TrackMode& m : kTrackModes)
        if (word == m.name) return &m;
    return nullptr;
}

bool isSubChannelMode(const std::string& word) {
    return word == "RW" || word == "RW_RAW";
}

bool isDiscType(const std::string& word) {
    return word == "CD_DA" || word == "CD_ROM" || word == "CD_ROM_XA";
}

class Parser {
public:
    explicit Parser(const std::vector<TocToken>& tokens) : tokens_(tokens) {}

    TocSheet run();

private:
    bool header();
    bool track();
    bool statement(TocTrack& t);
    bool flag(TocTrack& t, const std::string& word);
    bool fileItem(TocTrack& t, bool dataFile);
    bool silence(TocTrack& t, bool zero);
    bool start(TocTrack& t, bool pregap);
    bool cdText(TextFields& text);
    void cdTextItem(int depth, int language, TextFields& text);
    bool length(std::optional<TocLength>& out, bool required);
    bool string(std::string& out, const char* what);

    bool atEnd() const { return pos_ >= tokens_.size(); }
    bool atWord(const char* word) const {
        return !atEnd() && tokens_[pos_].kind == TocTokenKind::Word && tokens_[pos_].text == word;
    }
    // Past the last token the line of that last token is reported, so an unexpected end still
    // points into the text.
    int line() const {
        if (tokens_.empty()) return 1;
        return tokens_[std::min(pos_, tokens_.size() - 1)].line;
    }
    bool fail(const std::string& what) {
        sheet_.problem = "line " + std::to_string(line()) + ": " + what;
        return false;
    }

    // Held by reference, so the token list must outlive the parser.
    const std::vector<TocToken>& tokens_;
    std::size_t pos_ = 0;
    TocSheet sheet_;
};

// The first loop stops only at TRACK, at the end or on failure, and a successful track() does too,
// so each track() call starts on a TRACK word. After a failure no half-read tracks are handed out.
// The sheet is moved out, so a parser serves for one run.
TocSheet Parser::run() {
    bool ok = true;
    while (ok && !atEnd() && !atWord("TRACK")) ok = header();
    while (ok && !atEnd()) ok = track();
    if (ok && sheet_.tracks.empty()) sheet_.problem = "the TOC file lists no tracks";
    if (!sheet_.problem.empty()) sheet_.tracks.clear();
    return std::move(sheet_);
}

bool Parser::header() {
    const TocToken& t = tokens_[pos_];
    if (t.kind != TocTokenKind::Word) return fail("expected a keyword");
    // Tested before the position moves on, because cdText() steps over its own keyword.
    if (t.text == "CD_TEXT") return cdText(sheet_.text);
    ++pos_;
    if (isDiscType(t.text)) return true;
    if (t.text != "CATALOG") {
        // Steps back so that fail() reports the line of the unknown keyword, not that of the token
        // after it.
        --pos_;
        return fail("unknown keyword " + t.text + " before the first TRACK");
    }
    // The number is checked for form and then dropped; the sheet does not keep it.
    std::string catalog;
    if (!string(catalog, "a catalog number after CATALOG")) return false;
    if (catalog.size() != 13 ||
        !std::all_of(catalog.begin(), catalog.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fail("a catalog number must be 13 digits");
    return true;
}

bool Parser::track() {
    TocTrack t;
    t.line = line();
    ++pos_;  // TRACK
    const TrackMode* mode = atEnd() ? nullptr : findMode(tokens_[pos_].text);
    // The kind is tested as well as the text, since a quoted "AUDIO" carries the same text as the
    // word.
    if (mode == nullptr || tokens_[pos_].kind != TocTokenKind::Word)
        return fail("expected a track mode after TRACK");
    ++pos_;
    t.audio = mode->audio;
    t.sectorBytes = mode->sectorBytes;
    if (!atEnd() && isSubChannelMode(tokens_[pos_].text)) {
        // For example, AUDIO with RW gives 2352 + 96 = 2448 bytes per sector in the file.
        t.sectorBytes += kSubChannelBytes;
        ++pos_;
    }
    while (!atEnd() && !atWord("TRACK"))
        if (!statement(t)) return false;
    if (sheet_.tracks.size() == kMaxTracks) return fail("more than 99 tracks");
    // The track joins the sheet only once all its statements have been read.
    sheet_.tracks.push_back(std::move(t));
    return true;
}

bool Parser::statement(TocTrack& t) {
    const TocToken& token = tokens_[pos_];
    if (token.kind != TocTokenKind::Word) return fail("expected a keyword");
    const std::string& word = token.text;
    if (word == "CD_TEXT") return cdText(t.text);
    if (word == "FIFO") return fail("FIFO input is not supported");
    if (isDiscType(word) || word == "CATALOG")
        return fail(word + " is only allowed before the first TRACK");
    // The refusals above come before this step so that they report the keyword's own line; the
    // handlers below start at the first argument.
    ++pos_;
    if (word == "FILE" || word == "AUDIOFILE" || word == "DATAFILE")
        return fileItem(t, word == "DATAFILE");
    if (word == "START" || word == "PREGAP") return start(t, word == "PREGAP");
    if (word == "SILENCE" || word == "ZERO") return silence(t, word == "ZERO");
    // The time must be there and well formed but is not stored, so an INDEX does not change the
    // layout.
    if (word == "INDEX") {
        std::optional<TocLength> at;
        if (!length(at, true)) return false;
        return at->sectors || fail("INDEX needs a time m:s:f");
    }
    return flag(t, word);
}

// Handles the words that take no part in the layout. Only pre-emphasis is kept, the last setting
// winning; the copy and channel flags are accepted without effect, and an ISRC needs just a quoted
// string.
bool Parser::flag(TocTrack& t, const std::string& word) {
    if (word == "NO") {
        if (atWord("PRE_EMPHASIS"))
            t.preEmphasis = false;
        else if (!atWord("COPY"))
            return fail("expected COPY or PRE_EMPHASIS after NO");
        ++pos_;
        return true;
    }
    if (word == "PRE_EMPHASIS") {
        t.preEmphasis = true;
        return true;
    }
    if (word == "COPY" || word == "TWO_CHANNEL_AUDIO" || word == "FOUR_CHANNEL_AUDIO") return true;
    if (word == "ISRC") {
        std::string isrc;
        return string(isrc, "an ISRC code after ISRC");
    }
    --pos_;
    return fail("unknown keyword " + word);
}

// FILE|AUDIOFILE "name" [#offset] start [length]; DATAFILE "name" [#offset] [length].
bool Parser::fileItem(TocTrack& t, bool dataFile) {
    TocItem item;
    item.line = line();
    if (!string(item.name, "a file name")) return false;
    // The lexer refuses a raw NUL, but the escape \000 in a string still yields one.
    if (item.name.find('\0') != std::string::npos) return fail("a file name with a NUL byte");
    if (!atEnd() && tokens_[pos_].kind == TocTokenKind::ByteOffset)
        item.offset = tokens_[pos_++].value;
    // A DATAFILE has no start field, so its start keeps the default. In an audio track, FILE
    // "a.bin" #100 0 0:2:0 skips 100 bytes, starts at sample 0 and runs for 2 * 75 = 150 sectors.
    if (!dataFile) {
        std::optional<TocLength> from;
        if (!length(from, true)) return false;
        item.start = *from;
    }
    // Without a length the item's stays empty, and the layout then takes the rest of the file; a
    // written length of 0 has the same effect there.
    if (!length(item.length, false)) return false;
    t.items.push_back(std::move(item));
    return true;
}

// SILENCE length; ZERO [data mode] [sub-channel mode] length. The modes change nothing here:
// the sectors are silent whatever they are.
bool Parser::silence(TocTrack& t, bool zero) {
    while (zero && !atEnd() && tokens_[pos_].kind == TocTokenKind::Word &&
           (findMode(tokens_[pos_].text) || isSubChannelMode(tokens_[pos_].text)))
        ++pos_;
    TocItem item{true, {}, 0, {}, {}, line()};
    if (!length(item.length, true)) return false;
    t.items.push_back(std::move(item));
    return true;
}

// START [m:s:f] ends the pregap at that length, or where the track has got to; PREGAP m:s:f
// is a pregap of silence and must come before the track's data.
bool Parser::start(TocTrack& t, bool pregap) {
    // Either field being set means the pregap is already decided, so the two are never both
    // filled.
    if (t.pregapSectors || t.startAfter) return fail("a track may have one START or PREGAP");
    if (pregap && !t.items.empty()) return fail("PREGAP must come before the track's data");
    std::optional<TocLength> at;
    if (!length(at, pregap)) return false;
    if (at && !at->sectors) return fail("START and PREGAP need a time m:s:f");
    // PREGAP 0:2:0 adds 150 silent sectors as the first item and also sets the pregap to 150,
    // whereas START 0:2:0 adds nothing and only marks a point in the track's own data.
    if (pregap) t.items.push_back({true, {}, 0, {}, at, line()});
    if (at)
        t.pregapSectors = at->value;
    else
        t.startAfter = t.items.size();
    return true;
}

// CD_TEXT { ... }: the title and performer of its first language block (LANGUAGE 0) are kept;
// everything else in it is skipped, braces and all.
bool Parser::cdText(TextFields& text) {
    ++pos_;
    if (atEnd() || tokens_[pos_].kind != TocTokenKind::Open)
        return fail("expected { after CD_TEXT");
    int depth = 0;
    int language = -1;  // the LANGUAGE block being read, at depth 2
    do {
        if (atEnd()) return fail("a CD_TEXT block is not closed");
        // Looks at the current token before it is consumed and the depth changes. In { LANGUAGE 0
        // { TITLE "A" } } the first brace gives depth 1, the language becomes 0, the second brace
        // gives depth 2 where the title is taken, and the closing braces lead back to 0 and end
        // the loop.
        cdTextItem(depth, language, text);
        const TocToken& token = tokens_[pos_++];
        if (depth == 1 && token.kind == TocTokenKind::Word && token.text == "LANGUAGE" &&
            !atEnd() && tokens_[pos_].kind == TocTokenKind::Number)
            language = static_cast<int>(tokens_[pos_].value);
        if (token.kind == TocTokenKind::Open && ++depth > kMaxCdTextDepth)
            return fail("CD_TEXT blocks nested too deeply");
        // Leaving a language block forgets its number, so a later block at depth 2 without a
        // LANGUAGE of its own is not taken for language 0.
        if (token.kind == TocTokenKind::Close && --depth == 1) language = -1;
    } while (depth > 0);
    return true;
}

// TITLE "..." or PERFORMER "..." directly inside LANGUAGE 0.
void Parser::cdTextItem(int depth, int language, TextFields& text) {
    // Two tokens are read below, so both must exist. The position is left alone; the loop in
    // cdText() consumes them.
    if (depth != 2 || language != 0 || pos_ + 1 >= tokens_.size()) return;
    const TocToken& key = tokens_[pos_];
    const TocToken& value = tokens_[pos_ + 1];
    if (key.kind != TocTokenKind::Word || value.kind != TocTokenKind::String) return;
    if (key.text == "TITLE") text.title = textFromImage(value.text);
    if (key.text == "PERFORMER") text.performer = textFromImage(value.text);
}

// An absent optional length succeeds and leaves `out` untouched, which is how callers tell it from
// a given one. A time 0:2:0 becomes 150 sectors; a number keeps its value, its unit depending on
// the track: 588 in an audio track means 588 * 4 = 2352 bytes, one sector.
bool Parser::length(std::optional<TocLength>& out, bool required) {
    const bool present = !atEnd() && (tokens_[pos_].kind == TocTokenKind::Number ||
                                      tokens_[pos_].kind == TocTokenKind::Time);
    if (!present) return !required || fail("expected a time m:s:f or a number");
    const TocToken& t = tokens_[pos_++];
    out = TocLength{t.kind == TocTokenKind::Time, t.value};
    return true;
}

bool Parser::string(std::string& out, const char* what) {
    if (atEnd() || tokens_[pos_].kind != TocTokenKind::String)
        return fail(std::string("expected ") + what + " in quotes");
    out = tokens_[pos_++].text;
    return true;
}

}  // namespace

TocSheet parseToc(const std::vector<TocToken>& tokens) {
    return Parser(tokens).run();
}

}  // namespace cdaudio
