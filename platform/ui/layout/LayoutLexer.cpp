/*
 * Turns text into tokens on demand, scanning forward with one position and one line counter.
 * next() skips blanks and comments, then picks a lexing method from the first character, and that
 * method moves the position past what it accepts. The first error is stored and repeated by each
 * later call, so scanning never resumes after it. Reads go through peek() or follow an atEnd()
 * check, which keeps them inside the text.
 */
#include "platform/ui/layout/LayoutLexer.h"

#include <cstdio>
#include <utility>

namespace layout {
namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameChar(char c) {
    return isLetter(c) || isDigit(c);
}

// Shows a stray byte in a message: printable ASCII as itself, anything else as hex, so that a
// message never carries a control character or half of a multi-byte sequence.
std::string describeCharacter(char c) {
    // Where char is signed, a byte such as 0xC3 would be negative without the cast and print as
    // 0xFFFFFFC3.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7f) return "'" + std::string(1, c) + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

std::string unknownEscape(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7f) return "Unknown escape sequence '\\" + std::string(1, c) + "'";
    return "Unknown escape sequence '\\' before " + describeCharacter(c);
}

}  // namespace

char LayoutLexer::peek(std::size_t ahead) const {
    // The '\0' given past the end is no name character, digit or dot, so the scanning loops stop
    // there without a bounds test. A real NUL byte in the text looks the same, so code that must
    // tell the two apart asks atEnd().
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
}

Token LayoutLexer::make(TokenKind kind, std::string text) const {
    return Token{kind, std::move(text), line_};
}

Token LayoutLexer::error(std::string message) {
    failed_ = true;
    // Copied, not moved, because the token returned now needs the message too.
    failure_ = message;
    return make(TokenKind::Error, std::move(message));
}

Token LayoutLexer::next() {
    if (failed_) return make(TokenKind::Error, failure_);
    skipBlanksAndComments();
    if (atEnd()) return make(TokenKind::End);
    const char c = peek();
    if (isLetter(c)) return lexIdentifier();
    if (isDigit(c) || c == '-') return lexInteger();
    if (c == '"') return lexString();
    return lexPunctuation();
}

void LayoutLexer::skipBlanksAndComments() {
    while (!atEnd()) {
        const char c = peek();
        if (c == '\n') {
            // The line counter goes up only here: comments and strings stop in front of a newline
            // and never consume it.
            ++line_;
            ++pos_;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++pos_;
        } else if (c == '#') {
            while (!atEnd() && peek() != '\n') ++pos_;
        } else {
            return;
        }
    }
}

Token LayoutLexer::lexIdentifier() {
    const std::size_t start = pos_;
    while (isNameChar(peek())) ++pos_;
    // Dotted parts address sub-objects; each part must itself be a name.
    while (peek() == '.') {
        // Looking past the dot before consuming it refuses "Font.", "Font..Height" and "Font.2"
        // alike.
        if (!isLetter(peek(1))) return error("Expected a name after '.'");
        ++pos_;
        while (isNameChar(peek())) ++pos_;
    }
    return make(TokenKind::Identifier, std::string(text_.substr(start, pos_ - start)));
}

Token LayoutLexer::lexInteger() {
    const std::size_t start = pos_;
    if (peek() == '-') {
        if (!isDigit(peek(1))) return error("Unexpected character '-'");
        ++pos_;
    }
    while (isDigit(peek())) ++pos_;
    // "12px" is a typo, not the integer 12 followed by a name.
    if (isLetter(peek()) || peek() == '.') return error("Invalid number");
    // Only the spelling has been checked; the parser converts the digits and finds out whether
    // they fit.
    return make(TokenKind::Integer, std::string(text_.substr(start, pos_ - start)));
}

Token LayoutLexer::lexString() {
    const int startLine = line_;
    ++pos_;  // the opening quote
    std::string value;
    while (true) {
        if (atEnd() || peek() == '\n') {
            line_ = startLine;
            return error("Unterminated string");
        }
        const char c = text_[pos_++];
        if (c == '"') return Token{TokenKind::String, std::move(value), startLine};
        if (c != '\\') {
            value += c;
            continue;
        }
        const char escaped = peek();
        // At the end of the text peek() gives '\0', which also lands in this branch, so the end
        // must be ruled out before the escape is called unknown.
        if (escaped != '"' && escaped != '\\') {
            if (atEnd() || escaped == '\n') return error("Unterminated string");
            return error(unknownEscape(escaped));
        }
        value += escaped;
        ++pos_;
    }
}

Token LayoutLexer::lexPunctuation() {
    const char c = text_[pos_];
    TokenKind kind;
    switch (c) {
        case '@':
            kind = TokenKind::At;
            break;
        case ':':
            kind = TokenKind::Colon;
            break;
        case '{':
            kind = TokenKind::LeftBrace;
            break;
        case '}':
            kind = TokenKind::RightBrace;
            break;
        case '[':
            kind = TokenKind::LeftBracket;
            break;
        case ']':
            kind = TokenKind::RightBracket;
            break;
        case ',':
            kind = TokenKind::Comma;
            break;
        default:
            return error("Unexpected character " + describeCharacter(c));
    }
    ++pos_;
    return make(kind, std::string(1, c));
}

}  // namespace layout
