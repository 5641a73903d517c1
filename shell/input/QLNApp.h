#pragma once
// The per-application settings record: how windows of one application snap.
//
// A default-made record (and one made with just an identifier) has the
// values of a record made for an application seen for the first time:
// fractions 0.5, snapping on. The archive's initialiser and
// initWithBundleIdentifier_windowSnappingEnabled start every other field at
// zero, as the records stored at quit expect when a key is missing.
//
// In memory the fractions are doubles; the archive keeps them as
// single-precision floats, so a stored 0.3 comes back as the nearest float.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/KeyedArchive.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLNApp final : public ns::Coding {
public:
    static constexpr std::string_view kClassName = "QLNApp";

    QLNApp() = default;
    explicit QLNApp(std::optional<std::string> identifier) : appIdentifier(std::move(identifier)) {}

    // The identifier and the snapping switch; every other field zero.
    static std::shared_ptr<QLNApp> initWithBundleIdentifier_windowSnappingEnabled(
        std::optional<std::string> bundleIdentifier, bool windowSnappingEnabled);

    std::optional<std::string> appIdentifier;
    double leftSnapSize = 0.5;
    double rightSnapSize = 0.5;
    double topLeftSnapSize = 0.5;
    double topRightSnapSize = 0.5;
    // Stored with the record; nothing reads them.
    double bottomLeftSnapSize = 0.5;
    double bottomRightSnapSize = 0.5;
    ns::Rect topSnapSize{};
    bool specificSnapsUsed = false;
    // Window snapping is off while this application is frontmost.
    bool windowSnappingDisabled = false;
    // Smallest window size the application accepts; zero: none known.
    ns::Size minSize{};

    std::string className() const override { return std::string(kClassName); }
    void encodeWithCoder(ns::KeyedArchiver& coder) const override;
    // Never declines: a missing key reads as NO, 0, the zero rectangle or
    // size, or no identifier; a number that is not finite reads as 0.
    static ns::CodingPtr initWithCoder(ns::KeyedUnarchiver& coder);
    // Makes the class known to the unarchiver; safe to call repeatedly.
    static void registerForArchiving();
};
