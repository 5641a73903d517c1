#pragma once
// The news document: ASCII text that begins with "1235" and holds fields
// separated by ";;": the systems the notice is for, the alert's title, its
// text, the link of its first button and the seen-key, the name under
// which the notice is marked as shown.
//
// The document comes from the network, so reading it refuses anything a
// notice has no use for: other than ASCII, control characters, more than
// kMaximumLength bytes, a seen-key that is not a plain name. Such a
// document gives no notice, and the reason is told.

#include "platform/foundation/PropertyList.h"
#include "shell/QLNOSVersionFlags.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLNNewsNotice {
public:
    static constexpr std::string_view kPrefix = "1235";
    static constexpr std::string_view kSeparator = ";;";
    static constexpr std::size_t kMaximumLength = 64 * 1024;
    static constexpr std::size_t kMaximumSeenKeyLength = 128;

    // The notice of a document; none, with the reason in `problem`, when the
    // document is no notice.
    static std::optional<QLNNewsNotice> noticeWithData(const ns::Data& data, std::string* problem);
    explicit QLNNewsNotice(std::vector<std::string> fields) : fields_(std::move(fields)) {}

    // At least two.
    const std::vector<std::string>& fields() const { return fields_; }
    const std::string& osTag() const { return fields_[0]; }
    const std::string& title() const { return fields_[1]; }
    // From three fields on.
    std::optional<std::string> informativeText() const;
    // From five fields on.
    std::optional<std::string> link() const;
    // From four fields on: the last field.
    std::optional<std::string> seenKey() const;

    // Whether the notice is for the system the flags describe.
    bool isForSystem(const QLNOSVersionFlags& flags) const { return osTagMatches(osTag(), flags); }
    // The systems a tag names ("moj", "snoli" ...); any other tag names all.
    static bool osTagMatches(std::string_view tag, const QLNOSVersionFlags& flags);
    // A seen-key is a settings name: letters, digits, '_', '-' and '.'.
    static bool isUsableSeenKey(std::string_view key);

private:
    std::vector<std::string> fields_;
};
