#pragma once
// Typed-stream archives (the platform's older, unkeyed archiver) of
// attributed strings: what a Snap Area's label is stored as.
//
// The format is ours: the magic "QLNTypedStream" and a version byte (1),
// then one item:
//   'C' name fields   an object: its class name, a count, then key and item
//   's' text          UTF-8        'D' bytes   data
//   'i' 8 bytes       integer      'f' 4 bytes float     'd' 8 bytes double
//   'b' 1 byte        boolean      'T' 8 bytes date (a double)
//   'a' count items   array        'm' count (key item)... dictionary
// Counts and lengths are unsigned LEB128 varints, numbers little-endian, a
// key is a length and its UTF-8 text. The root is an object of class
// "NSAttributedString" with the field "runs": an array of dictionaries
// {"text", "attributes"}, the attributes a dictionary under the platform's
// names: "NSFont" {"name", "size", "bold"}, "NSColor" and
// "NSBackgroundColor" [r, g, b, a], "NSShadow" {"offset": [w, h], "blur",
// "color"}, "NSParagraphStyle" {"alignment"}.
//
// Archives come from a file the user can edit, so the unarchiver trusts
// nothing: only the attributed-string classes are made, lengths and counts
// are checked against the bytes left, depth and sizes are bounded, text must
// be UTF-8, and attributes must be known, of their kind and finite. Anything
// else raises an ns::Exception, as the platform's unarchiver does.

#include "platform/appkit/AttributedString.h"
#include "platform/foundation/PropertyList.h"

#include <cstddef>

namespace ns {

// Text attributes as the archive's dictionaries, and back; the reader
// raises for what it does not know.
Dictionary dictionaryFromTextAttributes(const TextAttributes& attributes);
TextAttributes textAttributesFromDictionary(const Dictionary& attributes);

class Archiver {
public:
    static Data archivedDataWithRootObject(const AttributedString& root);
};

class Unarchiver {
public:
    static constexpr std::size_t kMaxBytes = 1u << 20;
    static constexpr int kMaxDepth = 16;

    // Raises ns::Exception (NSInvalidArgumentException) for damaged data or
    // a root of a class it does not make.
    static AttributedString unarchiveObjectWithData(const Data& data);
};

} // namespace ns
