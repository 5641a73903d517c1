/*
 * Turns attributed strings into the binary archive the header describes, and back. Writing goes
 * from runs to nested dictionaries and then through Writer, which appends tagged bytes to one
 * buffer. Reading checks the magic and version, walks the rest with Reader's single forward
 * cursor, and rebuilds the runs from the values it gets. Writer and Reader mirror each other tag
 * by tag, so a change to one needs its counterpart in the other. The reading code rejects input
 * through damaged(), which throws, so a caller gets a whole string or an exception, not a partial
 * result.
 */
#include "platform/appkit/TypedStream.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/UTF8.h"

#include <cmath>
#include <cstring>
#include <set>

namespace ns {

namespace {

constexpr char kMagic[] = "QLNTypedStream";
// sizeof counts the terminating NUL, which is not written: 15 - 1 = 14 bytes.
constexpr std::size_t kMagicLength = sizeof(kMagic) - 1;
constexpr std::uint8_t kVersion = 1;
// Either name is read into the same AttributedString; the archiver below writes only the first.
const std::set<std::string, std::less<>> kRootClasses = {"NSAttributedString", "NSMutableAttributedString"};

class Writer {
public:
    Data out;

    void byte(std::uint8_t b) { out.push_back(b); }
    // Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
    // 0x02. Testing at the end of the loop makes zero still take one byte.
    void varint(std::uint64_t v) {
        do {
            std::uint8_t b = v & 0x7F;
            v >>= 7;
            if (v) b |= 0x80;
            out.push_back(b);
        } while (v);
    }
    void raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    template <class T>
    void little(T v) {
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        // The build machines are little-endian; the format is too.
        raw(b, sizeof(T));
    }
    void text(std::string_view s) {
        varint(s.size());
        raw(s.data(), s.size());
    }
    // One tag byte, then the payload, with containers writing their elements by recursion. The
    // explicit template arguments fix each number's width, which the reader relies on since no
    // length is stored for numbers.
    void value(const Value& v) {
        switch (v.type()) {
        case Value::Type::Boolean: byte('b'); byte(v.boolValue() ? 1 : 0); break;
        case Value::Type::Integer: byte('i'); little<std::int64_t>(v.integerValue()); break;
        case Value::Type::Float: byte('f'); little<float>(v.floatValue()); break;
        case Value::Type::Double: byte('d'); little<double>(v.doubleValue()); break;
        case Value::Type::String: byte('s'); text(*v.asString()); break;
        case Value::Type::Data: byte('D'); varint(v.asData()->size()); raw(v.asData()->data(), v.asData()->size()); break;
        case Value::Type::Date: byte('T'); little<double>(v.asDate()->secondsSinceReferenceDate); break;
        case Value::Type::Array:
            byte('a');
            varint(v.asArray()->size());
            for (const Value& e : *v.asArray()) value(e);
            break;
        case Value::Type::Dictionary:
            byte('m');
            varint(v.asDictionary()->size());
            for (const auto& [k, e] : *v.asDictionary()) {
                text(k);
                value(e);
            }
            break;
        }
    }
};

// Being noreturn lets varint() and value() end in a call to it without a return statement.
[[noreturn]] void damaged(const std::string& why) {
    throw Exception(Exception::kInvalidArgument, "The archive cannot be read: " + why);
}

// Keeps only a reference to the bytes, so they must outlive the reader. Each advance is checked
// against left() first, so pos_ never passes the end and the unsigned subtraction in left() cannot
// wrap.
class Reader {
public:
    explicit Reader(const Data& d) : d_(d) {}

    std::size_t left() const { return d_.size() - pos_; }
    bool atEnd() const { return pos_ == d_.size(); }
    std::uint8_t byte() {
        if (left() < 1) damaged("it ends early");
        return d_[pos_++];
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Shifts run from 0 to 63, so at most ten bytes are read and the shift stays below the 64
        // bits of v.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        damaged("a length is too long");
    }
    // A count of things that each take at least one byte.
    std::size_t count() {
        const std::uint64_t n = varint();
        // Compared in 64 bits before the cast can narrow it, and before a caller allocates: with 5
        // bytes left, a claimed count of 1000000 stops here instead of reaching reserve().
        if (n > left()) damaged("a count is larger than the data");
        return static_cast<std::size_t>(n);
    }
    template <class T>
    T little() {
        if (left() < sizeof(T)) damaged("it ends early");
        T v;
        std::memcpy(&v, d_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    std::string text() {
        const std::size_t n = count();
        // count() has already held n to the bytes left, so the range lies inside the data; zero
        // gives an empty string.
        std::string s(reinterpret_cast<const char*>(d_.data() + pos_), n);
        pos_ += n;
        if (!isValidUTF8(s)) damaged("a text is not UTF-8");
        return s;
    }
    Value value(int depth) {
        // Bounds the recursion, and so the stack, whatever the input claims. What the archiver
        // writes reaches depth 6 at most: runs 1, run 2, attributes 3, shadow 4, offset 5, its
        // number 6.
        if (depth > Unarchiver::kMaxDepth) damaged("it nests too deeply");
        const std::uint8_t tag = byte();
        switch (tag) {
        case 'b': {
            const std::uint8_t b = byte();
            if (b > 1) damaged("a boolean is neither 0 nor 1");
            return Value(b == 1);
        }
        case 'i': return Value(little<std::int64_t>());
        case 'f': return Value(little<float>());
        case 'd': return Value(little<double>());
        case 's': return Value(text());
        case 'D': {
            const std::size_t n = count();
            Data bytes(d_.begin() + static_cast<std::ptrdiff_t>(pos_), d_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
            pos_ += n;
            return Value(std::move(bytes));
        }
        case 'T': return Value(Date{little<double>()});
        case 'a': {
            const std::size_t n = count();
            Array a;
            a.reserve(n);
            for (std::size_t i = 0; i < n; ++i) a.push_back(value(depth + 1));
            return Value(std::move(a));
        }
        case 'm': {
            const std::size_t n = count();
            Dictionary m;
            for (std::size_t i = 0; i < n; ++i) {
                std::string key = text();
                Value v = value(depth + 1);
                // emplace leaves an existing key alone and reports false, which is how a repeated
                // key is noticed.
                if (!m.emplace(std::move(key), std::move(v)).second) damaged("a dictionary has a key twice");
            }
            return Value(std::move(m));
        }
        // An object is legal only as the root, whose tag the unarchiver consumes itself, so a
        // nested one gets its own message.
        case 'C': damaged("it holds an object where only values may stand");
        default: damaged("it holds an unknown type tag " + std::to_string(tag));
        }
    }

private:
    const Data& d_;
    std::size_t pos_ = 0;
};

Value colorValue(const Color& c) { return Value(Array{Value(c.red), Value(c.green), Value(c.blue), Value(c.alpha)}); }

// Takes null so that callers can pass the result of find() directly; a missing entry is then
// refused like a wrong type, a NaN or an infinity.
double finite(const Value* v, const char* what) {
    if (!v || !v->isReal() || !std::isfinite(v->doubleValue())) damaged(std::string("its ") + what + " is not a number");
    return v->doubleValue();
}

Color colorFrom(const Value& v) {
    const Array* a = v.asArray();
    if (!a || a->size() != 4) damaged("a colour is not four components");
    Color c;
    c.red = finite(&(*a)[0], "colour");
    c.green = finite(&(*a)[1], "colour");
    c.blue = finite(&(*a)[2], "colour");
    c.alpha = finite(&(*a)[3], "colour");
    return c;
}

} // namespace

// An attribute that is not set leaves no key, so after reading it is unset again rather than a
// default.
Dictionary dictionaryFromTextAttributes(const TextAttributes& t) {
    Dictionary d;
    if (t.font)
        d["NSFont"] = Value(Dictionary{{"name", Value(t.font->family)}, {"size", Value(t.font->size)}, {"bold", Value(t.font->bold)}});
    if (t.foregroundColor) d["NSColor"] = colorValue(*t.foregroundColor);
    if (t.backgroundColor) d["NSBackgroundColor"] = colorValue(*t.backgroundColor);
    if (t.shadow)
        d["NSShadow"] = Value(Dictionary{{"offset", Value(Array{Value(t.shadow->offset.width), Value(t.shadow->offset.height)})},
                                         {"blur", Value(t.shadow->blurRadius)},
                                         {"color", colorValue(t.shadow->color)}});
    // The enum's number goes into the archive, so reordering TextAlignment would change the
    // meaning of stored archives.
    if (t.alignment) d["NSParagraphStyle"] = Value(Dictionary{{"alignment", Value(static_cast<std::int64_t>(*t.alignment))}});
    return d;
}

TextAttributes textAttributesFromDictionary(const Dictionary& d) {
    TextAttributes t;
    for (const auto& [key, v] : d) {
        if (key == "NSFont") {
            const Value* name = v.find("name");
            const Value* bold = v.find("bold");
            // name and bold are checked here and size by finite() below; with exactly three
            // entries, no room is left for an unknown key.
            if (!v.isDictionary() || !name || !name->isString() || !bold || !bold->isBool() || v.asDictionary()->size() != 3)
                damaged("a font is not a name, a size and a weight");
            const double size = finite(v.find("size"), "font size");
            // Zero is refused and 10000 is still accepted.
            if (!(size > 0 && size <= 10000)) damaged("a font size is out of range");
            t.font = Font{*name->asString(), size, bold->boolValue()};
        } else if (key == "NSColor") {
            t.foregroundColor = colorFrom(v);
        } else if (key == "NSBackgroundColor") {
            t.backgroundColor = colorFrom(v);
        } else if (key == "NSShadow") {
            const Value* offset = v.find("offset");
            const Value* color = v.find("color");
            if (!v.isDictionary() || v.asDictionary()->size() != 3 || !offset || !offset->isArray() ||
                offset->asArray()->size() != 2 || !color)
                damaged("a shadow is not an offset, a blur and a colour");
            Shadow s;
            s.offset = {finite(&(*offset->asArray())[0], "shadow offset"), finite(&(*offset->asArray())[1], "shadow offset")};
            s.blurRadius = finite(v.find("blur"), "shadow blur");
            s.color = colorFrom(*color);
            t.shadow = s;
        } else if (key == "NSParagraphStyle") {
            const Value* alignment = v.find("alignment");
            // The range is checked before the cast, with Natural taken as the highest enumerator;
            // a value added after it would be refused until this bound moves.
            if (!v.isDictionary() || v.asDictionary()->size() != 1 || !alignment || !alignment->isInteger() ||
                alignment->integerValue() < 0 || alignment->integerValue() > static_cast<std::int64_t>(TextAlignment::Natural))
                damaged("a paragraph style is not an alignment");
            t.alignment = static_cast<TextAlignment>(alignment->integerValue());
        } else {
            // Unknown attributes are refused, not skipped, so one added to
            // dictionaryFromTextAttributes needs a branch here too.
            damaged("it holds the unknown attribute " + key);
        }
    }
    return t;
}

Data Archiver::archivedDataWithRootObject(const AttributedString& root) {
    Writer w;
    w.raw(kMagic, kMagicLength);
    w.byte(kVersion);
    // The root object is written by hand because Writer::value() has no case for objects.
    w.byte('C');
    w.text("NSAttributedString");
    // The field count, which must match the number of key and item pairs that follow.
    w.varint(1);
    w.text("runs");
    Array runs;
    for (const auto& r : root.runs())
        runs.push_back(Value(Dictionary{{"text", Value(r.text)},
                                        {"attributes", Value(dictionaryFromTextAttributes(r.attributes))}}));
    w.value(Value(std::move(runs)));
    // A member of a local is not moved implicitly on return; without std::move the buffer would be
    // copied.
    return std::move(w.out);
}

AttributedString Unarchiver::unarchiveObjectWithData(const Data& data) {
    if (data.size() > kMaxBytes) damaged("it is larger than " + std::to_string(kMaxBytes) + " bytes");
    // The size test comes first so that memcmp and the version byte read below stay inside the
    // data; the shortest input that passes is 15 bytes.
    if (data.size() < kMagicLength + 1 || std::memcmp(data.data(), kMagic, kMagicLength) != 0)
        damaged("it is not a typed stream");
    if (data[kMagicLength] != kVersion) damaged("it is of another version");
    // A named copy, because Reader refers to it for the rest of the function.
    Data body(data.begin() + static_cast<std::ptrdiff_t>(kMagicLength + 1), data.end());
    Reader r(body);
    if (r.byte() != 'C') damaged("its root is not an object");
    const std::string cls = r.text();
    if (!kRootClasses.contains(cls)) damaged("its root is of the class " + cls + ", which is not allowed here");
    const std::size_t fields = r.count();
    // Empty until the field is seen, which tells a missing "runs" from an empty array and lets a
    // second one be refused.
    std::optional<Array> runs;
    for (std::size_t i = 0; i < fields; ++i) {
        const std::string key = r.text();
        // Starts at depth 1, the root object counting as level 0.
        Value v = r.value(1);
        if (key == "runs" && v.isArray() && !runs)
            runs = *v.asArray();
        else
            damaged("its root has the unexpected field " + key);
    }
    if (!r.atEnd()) damaged("bytes follow its root");
    AttributedString out;
    // A root without fields gives an empty string. value_or returns a new array, which the
    // range-for keeps alive through the loop.
    for (const Value& run : runs.value_or(Array{})) {
        const Value* text = run.find("text");
        const Value* attributes = run.find("attributes");
        if (!run.isDictionary() || run.asDictionary()->size() != 2 || !text || !text->isString() || !attributes ||
            !attributes->isDictionary())
            damaged("a run is not a text with attributes");
        out.append(AttributedString(*text->asString(), textAttributesFromDictionary(*attributes->asDictionary())));
    }
    return out;
}

} // namespace ns
