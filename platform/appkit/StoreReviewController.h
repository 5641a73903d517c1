#pragma once
// The system's prompt that asks the user to rate this program. The system
// decides whether it really shows it; where there is no such prompt the
// request does nothing.

namespace ns {

class StoreReviewController {
public:
    // Whether the system offers the prompt at all.
    static bool isAvailable();
    static void requestReview();
};

} // namespace ns
