/*
 * Shows an error in a modal alert and returns once it is dismissed.
 */
#include "platform/appkit/ErrorPresentation.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"

namespace ns {

bool presentError(const Error& error) {
    std::string informative = error.localizedFailureReason;
    if (!error.localizedRecoverySuggestion.empty()) {
        // The line break goes in only between two texts, so a suggestion without a reason doesn't
        // start with an empty line.
        if (!informative.empty()) informative += "\n";
        informative += error.localizedRecoverySuggestion;
    }
    Alert alert;
    alert.setAlertStyle(AlertStyle::Warning);
    alert.setMessageText(error.localizedDescription);
    alert.setInformativeText(informative);
    alert.addButtonWithTitle(Bundle::mainBundle().localizedStringForKey("OK"));
    alert.runModal();
    return false;
}

} // namespace ns
