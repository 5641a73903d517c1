#pragma once
// The record of a snapped window: what it looked like before the first snap
// and what the last snap gave it, so that snap back can restore the old size.

#include "platform/accessibility/Element.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/KeyedArchive.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class APIWindow : public ns::Coding {
public:
    explicit APIWindow(std::int64_t windowNumber = 0);
    APIWindow(std::int64_t windowNumber, ns::Size oldSize, ns::Size newSize, ns::Point oldPosition);

    static std::shared_ptr<APIWindow> initWithWindowNumber(std::int64_t windowNumber);
    static std::shared_ptr<APIWindow> initWithWindowNumber_oldSize_newSize_oldPosition(
        std::int64_t windowNumber, ns::Size oldSize, ns::Size newSize, ns::Point oldPosition);

    std::int64_t windowNumber = 0;
    ns::Size oldSize{-1, -1};
    ns::Size newSize{-1, -1};
    ns::Point resizedPosition{};
    ns::Point oldPosition{};
    bool dragSnapped = false;
    bool snappedByTitlebar = false;
    std::int64_t lastSnapPosition = -1;
    bool snappedViaNormalDrag = false;
    bool snappedViaSynthDrag = false;
    // The window's element the last snap went through. A later operation
    // given the same element finds this record without asking the window
    // list; it is not archived, since elements do not outlive the process.
    std::optional<ax::Element> element;

    // Same window number and exactly the same new size.
    bool isEqual(const APIWindow& other) const;
    std::string description() const;

    // Keyed coding: the keys are the property names.
    static constexpr const char* kClassName = "APIWindow";
    std::string className() const override { return kClassName; }
    void encodeWithCoder(ns::KeyedArchiver& coder) const override;
    static std::shared_ptr<APIWindow> initWithCoder(ns::KeyedUnarchiver& coder);
    static void registerForDecoding();
};
