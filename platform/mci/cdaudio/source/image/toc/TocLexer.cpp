#include "platform/mci/cdaudio/source/image/toc/TocLexer.h"

#include <cctype>

#include "platform/mci/MciPosition.h"

namespace cdaudio {
namespace {

// File names are at most a path's length; CD-TEXT strings far shorter.
constexpr std::size_t kMaxStringBytes = 4096;
// Times of real images are below 100 minutes; a limit keeps them far from overflowing too.
constexpr std::int64_t kMaxMinutes = 9999;
// Sample counts and byte offsets of real images have at most 11 digits; 12 keep every value
// far from overflowing once multiplied into bytes.
constexpr std::size_t kMaxDigits = 12;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    TocTokens run() {
        while (result_.problem.empty() && skipSpaceAndComments()) next();
        if (!result_.problem.empty()) result_.tokens.clear();
        return std::move(result_);
    }

private:
    bool skipSpaceAndComments();
    void next();
    void string();
    void numberOrTime();
    bool timeAhead() const;
    bool digits(std::int64_t& value);
    bool octalByteAt(std::size_t at, char& byte) const;
    void add(TocTokenKind kind, std::string text = {}, std::int64_t value = 0) {
        result_.tokens.push_back({kind, std::move(text), value, line_});
    }
    void fail(const std::string& what) {
        result_.problem = "line " + std::to_string(line_) + ": " + what;
    }
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    TocTokens result_;
};

// Returns false at the end of the text.
bool Lexer::skipSpaceAndComments() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '\n') {
            ++line_;
            ++pos_;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++pos_;
        } else if (c == '/' && peek(1) == '/') {
            while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        } else {
            return true;
        }
    }
    return false;
}

void Lexer::next() {
    const char c = text_[pos_];
    // A NUL byte may sit in a comment, which is skipped whatever it holds; anywhere else the
    // file is not text (and a NUL in a file name would cut the name short).
    if (c == '\0') return fail("not a text file (a NUL byte)");
    if (c == '"') return string();
    if (isDigit(c)) return numberOrTime();
    if (c == '#') {
        ++pos_;
        std::int64_t value = 0;
        if (digits(value)) add(TocTokenKind::ByteOffset, {}, value);
        return;
    }
    if (c == '{' || c == '}' || c == ':' || c == ',') {
        ++pos_;
        add(c == '{'   ? TocTokenKind::Open
            : c == '}' ? TocTokenKind::Close
            : c == ':' ? TocTokenKind::Colon
                       : TocTokenKind::Comma);
        return;
    }
    if (!isWordChar(c)) return fail("unexpected character '" + std::string(1, c) + "'");
    const std::size_t start = pos_;
    while (pos_ < text_.size() && isWordChar(text_[pos_])) ++pos_;
    add(TocTokenKind::Word, std::string(text_.substr(start, pos_ - start)));
}

// A string runs to the next unescaped quote on the same line; a backslash and three octal
// digits stand for that byte (how CD_TEXT strings hold letters beyond ASCII), and a backslash
// takes any other next character as it is.
void Lexer::string() {
    std::string value;
    for (++pos_; pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n'; ++pos_) {
        char c = text_[pos_];
        if (c == '\0') return fail("not a text file (a NUL byte)");
        if (c == '\\' && octalByteAt(pos_ + 1, c))
            pos_ += 3;
        else if (c == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] != '\n')
            c = text_[++pos_];
        if (value.size() == kMaxStringBytes)
            return fail("a string longer than " + std::to_string(kMaxStringBytes) + " characters");
        value += c;
    }
    if (peek() != '"') return fail("a string is not closed on its line");
    ++pos_;
    add(TocTokenKind::String, std::move(value));
}

bool Lexer::octalByteAt(std::size_t at, char& byte) const {
    if (at + 3 > text_.size()) return false;
    int value = 0;
    for (std::size_t i = at; i < at + 3; ++i) {
        if (text_[i] < '0' || text_[i] > '7') return false;
        value = value * 8 + (text_[i] - '0');
    }
    if (value > 0xff) return false;
    byte = static_cast<char>(value);
    return true;
}

bool Lexer::digits(std::int64_t& value) {
    const std::size_t start = pos_;
    value = 0;
    while (pos_ < text_.size() && isDigit(text_[pos_])) {
        if (pos_ - start == kMaxDigits) {
            fail("a number with more than " + std::to_string(kMaxDigits) + " digits");
            return false;
        }
        value = value * 10 + (text_[pos_++] - '0');
    }
    if (pos_ == start) fail("a digit is missing");
    return pos_ > start;
}

// True when the text ahead reads digits:digits:digits.
bool Lexer::timeAhead() const {
    std::size_t at = pos_;
    for (int part = 0; part < 3; ++part) {
        if (part > 0 && (at >= text_.size() || text_[at++] != ':')) return false;
        const std::size_t start = at;
        while (at < text_.size() && isDigit(text_[at])) ++at;
        if (at == start) return false;
    }
    return true;
}

// A plain number, or a time "m:s:f" with seconds below 60 and frames below 75.
void Lexer::numberOrTime() {
    const bool time = timeAhead();
    std::int64_t parts[3] = {0, 0, 0};
    for (int i = 0; i < (time ? 3 : 1); ++i) {
        if (i > 0) ++pos_;  // the colon
        if (!digits(parts[i])) return;
    }
    if (!time) return add(TocTokenKind::Number, {}, parts[0]);
    if (parts[0] > kMaxMinutes || !mci::msfFieldsInRange(parts[1], parts[2]))
        return fail("a time with more than " + std::to_string(kMaxMinutes) +
                    " minutes, 60 seconds or more, or 75 frames or more");
    add(TocTokenKind::Time, {}, mci::msfToFrames(parts[0], parts[1], parts[2]));
}

}  // namespace

TocTokens lexToc(std::string_view text) {
    return Lexer(text).run();
}

}  // namespace cdaudio
