/*
 * Converts property-list values to plain C++ types and to and from XML text. The accessors are
 * lenient: they take what they can from a value and fall back to zero, false or nothing. The XML
 * reader is strict and stops with a message. Writing walks the value tree into a pugixml document
 * and saves that to a string. Reading goes through parsePlist, which checks size and nesting
 * before it builds a document, then hands the single root element to a Reader. One public reading
 * function fails on a bad value, the other needs a dictionary and skips its bad members.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/Base64.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace ns {

namespace {

// Unlike std::isspace, this does not depend on the locale and takes negative char values, so UTF-8
// bytes need no cast.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Converting a double outside the float range is undefined in C++; the
// platform gives an infinity, so do that explicitly.
float narrow(double d) {
    // NaN fails both comparisons and stays NaN through the cast. 1e39 is above the largest float,
    // about 3.4e38, and becomes infinity.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (d > kMax) return std::numeric_limits<float>::infinity();
    if (d < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

std::int64_t truncateToInteger(double d) {
    if (std::isnan(d)) return 0;
    // 2^63 is exact in a double; anything at or above it clamps.
    constexpr double kLimit = 9223372036854775808.0;
    if (d >= kLimit) return std::numeric_limits<std::int64_t>::max();
    // -2^63 itself is representable, so this comparison is strict where the upper one is not. The
    // cast then drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (d < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// The leading decimal number of a string, as the platform's string accessors
// read it: leading white space, an optional sign, digits with an optional
// fraction and exponent; the rest is ignored. No number gives 0.
template <class Real>
Real leadingReal(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    // The sign is consumed by hand because std::from_chars does not accept a leading '+'. Only one
    // is taken, so "+-5" has no digit next and gives 0.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Refuse "inf" and "nan": they are not number text to these readers.
    bool starts = i < s.size() && (isDigit(s[i]) || (s[i] == '.' && i + 1 < s.size() && isDigit(s[i + 1])));
    if (!starts) return 0;
    Real v = 0;
    auto res = std::from_chars(s.data() + i, s.data() + s.size(), v);
    // from_chars leaves v unchanged when the number is out of range, so a result has to be chosen
    // here: "1e400" gives infinity and "1e-400" gives 0.
    if (res.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the exponent's sign.
        std::string_view rest = s.substr(i);
        size_t e = rest.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < rest.size() && rest[e + 1] == '-';
        v = tiny ? Real(0) : std::numeric_limits<Real>::infinity();
    } else if (res.ec != std::errc()) {
        return 0;
    }
    return negative ? -v : v;
}

// Stops at the first character that is not a digit, so "12abc" gives 12 and "1e3" gives 1, where
// leadingReal would give 1000. Without digits the result is 0, and a number out of range clamps to
// the nearer limit.
std::int64_t leadingInteger(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the minimum fits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t acc = 0;
    bool overflow = false;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        int d = s[i] - '0';
        // Asks whether acc * 10 - d would pass the minimum without computing it. The division
        // rounds toward zero: with acc at -922337203685477580, a next digit 8 passes and lands
        // exactly on the minimum, while 9 compares against -922337203685477579 and overflows.
        if (acc < (kMin + d) / 10) {
            overflow = true;
            break;
        }
        acc = acc * 10 - d;
    }
    if (overflow) return negative ? kMin : std::numeric_limits<std::int64_t>::max();
    if (negative) return acc;
    // The minimum has no positive counterpart and negating it would overflow, so
    // "9223372036854775808" clamps to the maximum.
    return acc == kMin ? std::numeric_limits<std::int64_t>::max() : -acc;
}

// After white space and a sign, a first letter Y or T in either case means true; otherwise the
// leading number decides. "YES", "true" and "0.5" are true, while "no", "0" and an empty string
// are false.
bool stringBool(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i < s.size() && (s[i] == 'Y' || s[i] == 'y' || s[i] == 'T' || s[i] == 't')) return true;
    // The whole string is passed, not the rest from i, since leadingReal skips the white space and
    // the sign itself.
    return leadingReal<double>(s) != 0;
}

} // namespace

// Without a precision argument, to_chars writes the shortest text that reads back as the same
// float. 0.1f gives "0.1", whereas widening it to double first would give 0.10000000149011612.
std::string formatFloat(float f) {
    if (f == 0) f = 0; // no "-0"
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

std::string formatDouble(double d) {
    // -0.0 compares equal to 0, so this assignment replaces it with positive zero. The shortest
    // text of a double has at most 24 characters, so the buffer cannot run out and res.ec needs no
    // test.
    if (d == 0) d = 0;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

// Data, dates, arrays and dictionaries read as false whatever they hold. NaN differs from 0 and so
// reads as true.
bool Value::boolValue() const {
    switch (type()) {
    case Type::Boolean: return std::get<bool>(v_);
    case Type::Integer: return std::get<std::int64_t>(v_) != 0;
    case Type::Float: return std::get<float>(v_) != 0;
    case Type::Double: return std::get<double>(v_) != 0;
    case Type::String: return stringBool(std::get<std::string>(v_));
    default: return false;
    }
}

std::int64_t Value::integerValue() const {
    switch (type()) {
    case Type::Boolean: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return std::get<std::int64_t>(v_);
    case Type::Float: return truncateToInteger(std::get<float>(v_));
    case Type::Double: return truncateToInteger(std::get<double>(v_));
    // Read as an integer directly rather than through a double, which would lose digits above
    // 2^53.
    case Type::String: return leadingInteger(std::get<std::string>(v_));
    default: return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
    case Type::Boolean: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Float: return std::get<float>(v_);
    case Type::Double: return std::get<double>(v_);
    case Type::String: return leadingReal<double>(std::get<std::string>(v_));
    default: return 0;
    }
}

float Value::floatValue() const {
    switch (type()) {
    case Type::Boolean: return std::get<bool>(v_) ? 1.0f : 0.0f;
    case Type::Integer: return static_cast<float>(std::get<std::int64_t>(v_));
    case Type::Float: return std::get<float>(v_);
    case Type::Double: return narrow(std::get<double>(v_));
    // Parsed straight to float, so the decimal text is rounded once and not first to double and
    // then again. "1e39" gives infinity here but a finite number from doubleValue.
    case Type::String: return leadingReal<float>(std::get<std::string>(v_));
    default: return 0;
    }
}

// Booleans become "1" and "0", which the numeric accessors can read again. Data, dates and
// containers give no value, which stays distinct from an empty string.
std::optional<std::string> Value::stringValue() const {
    switch (type()) {
    case Type::Boolean: return std::string(std::get<bool>(v_) ? "1" : "0");
    case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
    case Type::Float: return formatFloat(std::get<float>(v_));
    case Type::Double: return formatDouble(std::get<double>(v_));
    case Type::String: return std::get<std::string>(v_);
    default: return std::nullopt;
    }
}

// Null means either that this value is not a dictionary or that the key is absent. Otherwise the
// pointer refers to the stored entry itself, so it must not be used once that entry is gone.
const Value* Value::find(std::string_view key) const {
    const auto* d = asDictionary();
    if (!d) return nullptr;
    auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
}

const char* typeName(Value::Type t) {
    switch (t) {
    case Value::Type::Boolean: return "boolean";
    case Value::Type::Integer: return "integer";
    case Value::Type::Float: return "float";
    case Value::Type::Double: return "double";
    case Value::Type::String: return "string";
    case Value::Type::Data: return "data";
    case Value::Type::Date: return "date";
    case Value::Type::Array: return "array";
    case Value::Type::Dictionary: return "dictionary";
    }
    return "unknown";
}

// ---- XML text ----

namespace {

// XML 1.0 cannot carry most control characters, and parsers fold "\r\n";
// such strings travel as base64 so that they come back byte for byte.
bool xmlSafe(std::string_view s) {
    for (char c : s) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters without this cast, sending all non-ASCII text to base64.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n') return false;
    }
    return true;
}

void setText(pugi::xml_node node, const std::string& s) {
    if (xmlSafe(s)) {
        // c_str() would cut the text at a zero byte, but xmlSafe has already refused any string
        // that contains one.
        node.text().set(s.c_str());
    } else {
        node.append_attribute("encoding") = "base64";
        node.text().set(base64Encode(Data(s.begin(), s.end())).c_str());
    }
}

// Appends one element for v and recurses into containers. The switch has fixed the type, so the
// pointers from asString, asData and the like are dereferenced without a null test.
void writeValue(pugi::xml_node parent, const Value& v) {
    switch (v.type()) {
    case Value::Type::Boolean:
        parent.append_child(v.boolValue() ? "true" : "false");
        break;
    case Value::Type::Integer:
        parent.append_child("integer").text().set(std::to_string(v.integerValue()).c_str());
        break;
    case Value::Type::Float: {
        auto n = parent.append_child("real");
        // This attribute is what makes the reader return a float; a <real> without it comes back
        // as a double.
        n.append_attribute("precision") = "single";
        n.text().set(formatFloat(v.floatValue()).c_str());
        break;
    }
    case Value::Type::Double:
        parent.append_child("real").text().set(formatDouble(v.doubleValue()).c_str());
        break;
    case Value::Type::String:
        setText(parent.append_child("string"), *v.asString());
        break;
    case Value::Type::Data:
        parent.append_child("data").text().set(base64Encode(*v.asData()).c_str());
        break;
    case Value::Type::Date:
        parent.append_child("date").text().set(formatDouble(v.asDate()->secondsSinceReferenceDate).c_str());
        break;
    case Value::Type::Array: {
        auto n = parent.append_child("array");
        for (const auto& item : *v.asArray()) writeValue(n, item);
        break;
    }
    case Value::Type::Dictionary: {
        auto n = parent.append_child("dict");
        for (const auto& [key, item] : *v.asDictionary()) {
            // Each key element is directly followed by its value element, the alternation that
            // readDictionary depends on.
            setText(n.append_child("key"), key);
            writeValue(n, item);
        }
        break;
    }
    }
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    // pugixml may hand over its output in several pieces, so each one is appended.
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Builds values from elements by recursive descent. An empty result comes with the reason in
// error, which the caller must fetch from there. The limits are held by reference and must outlive
// the reader.
class Reader {
public:
    explicit Reader(const PlistLimits& limits) : limits_(limits) {}

    // The root value has depth 1 and each array or dictionary reads its members at depth + 1. With
    // a limit of 2, an array of integers passes and an array of arrays of integers fails.
    std::optional<Value> read(pugi::xml_node el, int depth) {
        if (depth > limits_.maxDepth) return fail("values nested deeper than " + std::to_string(limits_.maxDepth));
        std::string_view name = el.name();
        if (name == "true" || name == "false") {
            if (hasContent(el)) return fail("<" + std::string(name) + "/> has content");
            return Value(name == "true");
        }
        if (name == "integer") {
            auto text = textOf(el);
            if (!text) return std::nullopt;
            std::string_view t = trim(*text);
            if (!t.empty() && t.front() == '+') t.remove_prefix(1);
            std::int64_t i = 0;
            auto res = std::from_chars(t.data(), t.data() + t.size(), i);
            // The trimmed text must be one number from end to end. "12abc", blank text and
            // anything outside 64 bits fail, whereas integerValue on the same string would take
            // 12, 0 or the nearest limit.
            if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
                return fail("bad integer \"" + std::string(*text) + "\"");
            return Value(i);
        }
        if (name == "real") {
            auto text = textOf(el);
            if (!text) return std::nullopt;
            std::string_view precision = el.attribute("precision").value();
            if (precision == "single") {
                auto f = parseReal<float>(*text);
                if (!f) return std::nullopt;
                return Value(*f);
            }
            // pugixml returns an empty string for a missing attribute, so a plain <real> is read
            // as a double.
            if (!precision.empty() && precision != "double")
                return fail("unknown precision \"" + std::string(precision) + "\"");
            auto d = parseReal<double>(*text);
            if (!d) return std::nullopt;
            return Value(*d);
        }
        if (name == "string") {
            auto s = stringOf(el);
            if (!s) return std::nullopt;
            return Value(std::move(*s));
        }
        if (name == "data") {
            auto text = textOf(el);
            if (!text) return std::nullopt;
            auto bytes = base64Decode(*text);
            if (!bytes) return fail("bad base64 in <data>");
            return Value(std::move(*bytes));
        }
        if (name == "date") {
            auto text = textOf(el);
            if (!text) return std::nullopt;
            auto d = parseReal<double>(*text);
            if (!d) return std::nullopt;
            return Value(Date{*d});
        }
        if (name == "array") {
            Array items;
            for (auto child : el.children()) {
                if (!isElement(child)) {
                    if (!ignorable(child)) return fail("text inside <array>");
                    continue;
                }
                auto item = read(child, depth + 1);
                if (!item) return std::nullopt;
                items.push_back(std::move(*item));
            }
            return Value(std::move(items));
        }
        // Passing null makes nested dictionaries strict even during a skipping read: one bad value
        // inside fails the whole nested dictionary, which the top level then skips as a single
        // member.
        if (name == "dict") return readDictionary(el, depth, nullptr);
        return fail("unknown element <" + std::string(name) + ">");
    }

    // With `skipped`, a member whose value cannot be read is noted there and
    // left out; the structure itself (keys and values in pairs) must hold.
    std::optional<Value> readDictionary(pugi::xml_node el, int depth, std::vector<SkippedMember>* skipped) {
        Dictionary dict;
        std::optional<std::string> key;
        for (auto child : el.children()) {
            if (!isElement(child)) {
                if (!ignorable(child)) return fail("text inside <dict>");
                continue;
            }
            // Whether key is set tells which half of a pair comes next. In
            // <key>a</key><key>b</key><integer>1</integer> the second <key> is read as the value
            // of a and fails as an unknown element. If that is skipped, the <integer> then stands
            // where a key is due, and the read fails after all.
            if (!key) {
                if (std::string_view(child.name()) != "key")
                    return fail("<" + std::string(child.name()) + "> where a <key> was expected");
                key = stringOf(child);
                if (!key) return std::nullopt;
                continue;
            }
            auto item = read(child, depth + 1);
            if (!item) {
                if (!skipped) return std::nullopt;
                // The reason moves into the record and error is cleared, so that a member already
                // dealt with leaves no message behind. A good value for the same key later in the
                // text is still stored, while this record remains.
                skipped->push_back({*key, error});
                error.clear();
                // A repeated key keeps its last value, a bad one included.
                dict.erase(*key);
                key.reset();
                continue;
            }
            // A repeated key keeps its last value, as the platform's reader does.
            dict.insert_or_assign(std::move(*key), std::move(*item));
            key.reset();
        }
        if (key) return fail("<key>" + *key + "</key> without a value");
        return Value(std::move(dict));
    }

    std::string error;

private:
    std::optional<Value> fail(std::string why) {
        error = std::move(why);
        return std::nullopt;
    }

    static bool isElement(pugi::xml_node n) { return n.type() == pugi::node_element; }

    // Blank text counts as nothing, but CDATA is refused even when blank. Blank text does turn up
    // here, because the parser is told to keep white space that is an element's only child, as in
    // <array> </array>.
    static bool ignorable(pugi::xml_node n) {
        if (n.type() != pugi::node_pcdata) return n.type() != pugi::node_cdata;
        return trim(n.value()).empty();
    }

    static bool hasContent(pugi::xml_node el) {
        for (auto child : el.children())
            if (!ignorable(child)) return true;
        return false;
    }

    // The character content of a leaf element; elements inside it are an error.
    std::optional<std::string> textOf(pugi::xml_node el) {
        std::string out;
        for (auto child : el.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                // Text and CDATA pieces are joined in document order, so a<![CDATA[b]]>c reads as
                // "abc".
                out += child.value();
            } else if (isElement(child)) {
                error = "element <" + std::string(child.name()) + "> inside <" + el.name() + ">";
                return std::nullopt;
            }
        }
        return out;
    }

    // Undoes setText for both keys and strings: without an encoding attribute the text is taken as
    // it stands, white space included, and with "base64" it is decoded to the original bytes.
    std::optional<std::string> stringOf(pugi::xml_node el) {
        auto text = textOf(el);
        if (!text) return std::nullopt;
        std::string_view encoding = el.attribute("encoding").value();
        if (encoding.empty()) return text;
        if (encoding != "base64") {
            error = "unknown encoding \"" + std::string(encoding) + "\"";
            return std::nullopt;
        }
        auto bytes = base64Decode(*text);
        if (!bytes) {
            error = "bad base64 in <" + std::string(el.name()) + ">";
            return std::nullopt;
        }
        return std::string(bytes->begin(), bytes->end());
    }

    // The strict counterpart of leadingReal: trailing characters and out-of-range numbers are
    // errors. from_chars accepts "inf" and "nan", so the infinities and NaN that formatDouble
    // writes can be read back.
    template <class Real>
    std::optional<Real> parseReal(std::string_view text) {
        std::string_view t = trim(text);
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        Real v = 0;
        auto res = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size()) {
            error = "bad number \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        return v;
    }

    const PlistLimits& limits_;
};

} // namespace

std::string xmlFromValue(const Value& v) {
    pugi::xml_document doc;
    // The declaration has to be the first child of the document. Without one, pugixml would write
    // its own, which does not name the encoding.
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(plist, v);
    StringWriter w;
    doc.save(w, "\t", pugi::format_default, pugi::encoding_utf8);
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // text would be copied.
    return std::move(w.out);
}

namespace {

// How deep the elements of the text nest, counted without building them:
// pugixml would otherwise hold every level in memory before the reader saw
// the depth. Comments, processing instructions, CDATA, the DOCTYPE and
// quoted attribute values are skipped; text that fools the count is not
// well-formed and fails in the parser anyway.
bool nestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    // Gives the index just after the end marker, or the size of the text when the marker is
    // missing, which makes the next search fail and ends the loop.
    auto skipPast = [&](size_t from, std::string_view end) {
        const size_t at = text.find(end, from);
        return at == std::string_view::npos ? text.size() : at + end.size();
    };
    for (size_t i = text.find('<'); i < text.size(); i = text.find('<', i)) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = skipPast(i + 2, "?>");
        } else if (rest.starts_with("<!")) {
            // A DOCTYPE; its internal subset may hold '>' inside brackets.
            const size_t bracket = text.find_first_of("[>", i);
            // In <!DOCTYPE plist [<!ENTITY a "b">]> the '[' comes before any '>', so the scan
            // first passes the ']' and then the '>' after it. Stopping at the first '>' would end
            // inside the subset.
            i = bracket != std::string_view::npos && text[bracket] == '['
                    ? skipPast(skipPast(bracket, "]"), ">")
                    : skipPast(i + 2, ">");
        } else if (rest.starts_with("</")) {
            --depth;
            i = skipPast(i + 2, ">");
        } else {
            size_t j = i + 1;
            // Holds the quote character that opened the current attribute value, or 0 outside one.
            // In <a b=">"> the first '>' is therefore not taken for the end of the tag.
            char quote = 0;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // The tag never closes, so there is no depth to judge, and the parser is left to
            // report the error.
            if (j >= text.size()) return false;
            // A self-closing tag opens no level and is not counted. With a value limit of 1,
            // <plist><array><true/></array></plist> thus passes here with a count of 2, and
            // Reader::read refuses the <true/> at depth 2.
            if (text[j - 1] != '/' && ++depth > maxDepth) return true;
            i = j + 1;
        }
    }
    return false;
}

// The one value inside <plist>, or an error.
Parsed<pugi::xml_node> plistRoot(const pugi::xml_document& doc) {
    using Result = Parsed<pugi::xml_node>;
    // An empty document gives a null node whose name is an empty string, so it ends in the same
    // error as a wrong root element.
    pugi::xml_node plist = doc.document_element();
    if (std::string_view(plist.name()) != "plist") return Result::failure("no <plist> element");
    pugi::xml_node root;
    for (auto child : plist.children()) {
        if (child.type() == pugi::node_element) {
            if (root) return Result::failure("more than one value in <plist>");
            root = child;
        } else if (child.type() != pugi::node_pcdata || !trim(child.value()).empty()) {
            return Result::failure("text inside <plist>");
        }
    }
    if (!root) return Result::failure("empty <plist>");
    // The node is only a handle into doc and may be used only as long as doc exists.
    return Result{root, {}};
}

// Parses the text and hands the root value's element to `read`.
template <class T, class Read>
Parsed<T> parsePlist(std::string_view text, const PlistLimits& limits, Read read) {
    using Result = Parsed<T>;
    // The size is tested first, so an oversized text is refused before it is scanned or parsed.
    if (text.size() > limits.maxBytes)
        return Result::failure("property list of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                               std::to_string(limits.maxBytes));
    // The <plist> element itself is one level above the values.
    if (nestsDeeperThan(text, limits.maxDepth + 1))
        return Result::failure("values nested deeper than " + std::to_string(limits.maxDepth));
    try {
        pugi::xml_document doc;
        // Keep a string made only of spaces; everything else is as usual.
        auto parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                                      pugi::encoding_auto);
        if (!parsed)
            return Result::failure("XML error at offset " + std::to_string(parsed.offset) + ": " +
                                   parsed.description());
        auto root = plistRoot(doc);
        if (!root) return Result::failure(root.error);
        // The document is destroyed on return, so read has to produce a result that owns its data
        // and keeps no nodes.
        return read(*root);
    } catch (const std::exception& e) {
        // Only an allocation failure can get here; it is still bad input.
        return Result::failure(std::string("cannot read property list: ") + e.what());
    }
}

} // namespace

Parsed<Value> valueFromXML(std::string_view text, const PlistLimits& limits) {
    return parsePlist<Value>(text, limits, [&](pugi::xml_node root) {
        Reader reader(limits);
        // The root counts as depth 1, in line with the pre-scan, which allows one extra level for
        // <plist>.
        auto v = reader.read(root, 1);
        if (!v) return Parsed<Value>::failure(reader.error);
        return Parsed<Value>{std::move(v), {}};
    });
}

Parsed<PartialDictionary> dictionaryFromXMLSkippingBadValues(std::string_view text, const PlistLimits& limits) {
    using Result = Parsed<PartialDictionary>;
    return parsePlist<PartialDictionary>(text, limits, [&](pugi::xml_node root) {
        if (std::string_view(root.name()) != "dict") return Result::failure("its top level is not a dictionary");
        Reader reader(limits);
        PartialDictionary out;
        // Only damage to the structure fails here, such as a key without a value; unreadable
        // members have gone to out.skipped. On failure the entries gathered so far are dropped
        // with out.
        auto v = reader.readDictionary(root, 1, &out.skipped);
        if (!v) return Result::failure(reader.error);
        // A successful readDictionary returns a dictionary, so the pointer is not null, and its
        // contents are moved out rather than copied.
        out.values = std::move(*v->asDictionary());
        return Result{std::move(out), {}};
    });
}

} // namespace ns
