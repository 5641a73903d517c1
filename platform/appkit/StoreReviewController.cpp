/*
 * Passes each review request straight to the backend and always reports the prompt available.
 */
#include "platform/appkit/StoreReviewController.h"

#include "platform/appkit/Backend.h"

namespace ns {

bool StoreReviewController::isAvailable() { return true; }

void StoreReviewController::requestReview() { backend().requestReview(); }

} // namespace ns
