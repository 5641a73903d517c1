#include "platform/foundation/URL.h"

#include <cctype>

namespace ns {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters of RFC 3986 outside percent escapes: unreserved,
// general and sub-delimiters.
bool isURLCharacter(char c) {
    if (isAlpha(c) || isDigit(c)) return true;
    switch (c) {
    case '-': case '.': case '_': case '~':
    case ':': case '/': case '?': case '#': case '[': case ']': case '@':
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
        return true;
    default: return false;
    }
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::optional<URL> URL::URLWithString(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0])) return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // The length is tested first, so a text ending in "%4" fails before anything past its
            // end is read.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
            i += 2;
        } else if (!isURLCharacter(text[i])) {
            return std::nullopt;
        }
    }
    URL url;
    url.text_ = std::string(text);
    url.scheme_ = lower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        // Without any of these the authority runs to the end of the text; "//host?q" gives a host
        // and an empty path.
        const std::size_t end = rest.find_first_of("/?#");
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        // The last '@' counts, so a user part that holds one itself is not taken for the host.
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        std::string_view host = authority;
        // Colons inside brackets do not start a port: "[::1]:80" gives the host "[::1]", brackets
        // included.
        if (host.starts_with('[')) {
            const std::size_t close = host.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = host.substr(0, close + 1);
        } else if (const std::size_t port = host.find(':'); port != std::string_view::npos) {
            for (char c : host.substr(port + 1))
                if (!isDigit(c)) return std::nullopt;
            host = host.substr(0, port);
        }
        url.host_ = lower(host);
    }
    const std::size_t query = rest.find_first_of("?#");
    url.path_ = std::string(rest.substr(0, query));
    return url;
}

bool URL::isWebAddress() const { return (scheme_ == "http" || scheme_ == "https") && !host_.empty(); }

} // namespace ns
