#pragma once
// A URL made from its text, as URLWithString makes one: the text must be
// a well-formed absolute reference (a scheme, then only the characters a
// URL may hold, percent escapes complete), or there is no URL.

#include <optional>
#include <string>
#include <string_view>

namespace ns {

class URL {
public:
    static std::optional<URL> URLWithString(std::string_view text);

    const std::string& absoluteString() const { return text_; }
    // Lower case, without the colon: "https".
    const std::string& scheme() const { return scheme_; }
    // The host of an authority ("//host:port/..."), lower case; empty without one.
    const std::string& host() const { return host_; }
    // The path after the authority (or after the scheme without one).
    const std::string& path() const { return path_; }
    // An address for a web browser: http or https with a host.
    bool isWebAddress() const;

    friend bool operator==(const URL&, const URL&) = default;

private:
    URL() = default;
    std::string text_;
    std::string scheme_;
    std::string host_;
    std::string path_;
};

} // namespace ns
