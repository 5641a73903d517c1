/*
 * Builds the snapping record of one application, writes it to a keyed archive and reads it back.
 * Reading starts from the same zeroed record that the factory makes and overwrites it key by key,
 * so a key spelled differently in the encoder and the decoder would lose its value without an
 * error. Numbers that would spoil later frame arithmetic are replaced on the way in, logged, and
 * noted on the unarchiver. Registration ties the archived class name to the reader, so it has to
 * happen before such records are unarchived.
 */
#include "shell/input/QLNApp.h"

#include "platform/foundation/Log.h"

#include <cmath>
#include <mutex>

std::shared_ptr<QLNApp> QLNApp::initWithBundleIdentifier_windowSnappingEnabled(
    std::optional<std::string> bundleIdentifier, bool windowSnappingEnabled) {
    auto app = std::make_shared<QLNApp>(std::move(bundleIdentifier));
    // The constructor leaves the fractions at their in-class 0.5, so all six must be cleared here;
    // the remaining fields already start at zero or false.
    app->leftSnapSize = app->rightSnapSize = 0;
    app->topLeftSnapSize = app->topRightSnapSize = 0;
    app->bottomLeftSnapSize = app->bottomRightSnapSize = 0;
    app->windowSnappingDisabled = !windowSnappingEnabled;
    return app;
}

void QLNApp::encodeWithCoder(ns::KeyedArchiver& coder) const {
    // The key lacks the "s" of the field name. Stored records use this spelling, so the encoder
    // and initWithCoder must keep it alike.
    coder.encodeBool(specificSnapsUsed, "specificSnapUsed");
    coder.encodeBool(windowSnappingDisabled, "windowSnappingDisabled");
    coder.encodeFloat(static_cast<float>(leftSnapSize), "leftSnapSize");
    coder.encodeFloat(static_cast<float>(rightSnapSize), "rightSnapSize");
    coder.encodeString(ns::stringFromRect(topSnapSize), "topSnapSize");
    coder.encodeFloat(static_cast<float>(topLeftSnapSize), "topLeftSnapSize");
    coder.encodeFloat(static_cast<float>(topRightSnapSize), "topRightSnapSize");
    coder.encodeFloat(static_cast<float>(bottomRightSnapSize), "bottomRightSnapSize");
    coder.encodeFloat(static_cast<float>(bottomLeftSnapSize), "bottomLeftSnapSize");
    coder.encodeSize(minSize, "minSize");
    // Without an identifier the key is left out altogether, which the reader turns back into an
    // empty optional.
    if (appIdentifier) coder.encodeString(*appIdentifier, "appIdentifier");
}

namespace {

std::string describe(const std::optional<std::string>& app) {
    return app.value_or("an application without identifier");
}

// The settings file can be edited by hand; a fraction that would make frames
// of infinite or undefined size is taken as missing.
double finiteOrZero(ns::KeyedUnarchiver& coder, double v, std::string_view key, const std::optional<std::string>& app) {
    if (std::isfinite(v)) return v;
    ns::log("QLNApp: " + std::string(key) + " of " + describe(app) + " is not a finite number; using 0");
    coder.noteDefaulted(key, "not a finite number");
    return 0;
}

} // namespace

ns::CodingPtr QLNApp::initWithCoder(ns::KeyedUnarchiver& coder) {
    auto app = initWithBundleIdentifier_windowSnappingEnabled(std::nullopt, true);
    app->specificSnapsUsed = coder.decodeBoolForKey("specificSnapUsed");
    app->windowSnappingDisabled = coder.decodeBoolForKey("windowSnappingDisabled");
    // Read before the fractions, because the lambda below names the application in its log lines
    // through this field.
    app->appIdentifier = coder.decodeStringForKey("appIdentifier");
    const auto& id = app->appIdentifier;
    auto fraction = [&](std::string_view key) {
        return finiteOrZero(coder, static_cast<double>(coder.decodeFloatForKey(key)), key, id);
    };
    app->leftSnapSize = fraction("leftSnapSize");
    app->rightSnapSize = fraction("rightSnapSize");
    // Absent text leaves the zero rectangle from the factory in place.
    if (auto text = coder.decodeStringForKey("topSnapSize")) app->topSnapSize = ns::rectFromString(*text);
    app->topLeftSnapSize = fraction("topLeftSnapSize");
    app->topRightSnapSize = fraction("topRightSnapSize");
    app->bottomRightSnapSize = fraction("bottomRightSnapSize");
    app->bottomLeftSnapSize = fraction("bottomLeftSnapSize");
    // The size text never reads as infinite; a negative size is no minimum.
    ns::Size size = coder.decodeSizeForKey("minSize");
    // Written as a negated test so that NaN, which fails every comparison, is rejected too. One
    // bad side discards both: -1 by 200 becomes 0 by 0.
    if (!(size.width >= 0 && size.height >= 0)) {
        ns::log("QLNApp: minSize of " + describe(id) + " is " + ns::stringFromSize(size) + "; using none");
        coder.noteDefaulted("minSize", "a negative size");
        size = {};
    }
    app->minSize = size;
    return app;
}

void QLNApp::registerForArchiving() {
    static std::once_flag once;
    std::call_once(once, [] { ns::KeyedUnarchiver::registerClass(std::string(kClassName), &QLNApp::initWithCoder); });
}
