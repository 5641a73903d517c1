#pragma once
// The defaults the start-up registers in the volatile registration domain:
// every setting a reader needs before the user has written it. A value the
// user or the program wrote wins over these; none of them reaches disk.
//
// Types are kept as readers see them on the platform: floats stay single
// precision (0.26 reads as 0.25999999046325684 through doubleValue), the two
// preview colours are keyed archives of colour objects, the Snap Area
// colours are colour strings.

#include "platform/appkit/ColorObject.h"
#include "platform/foundation/PropertyList.h"

class QLNRegisteredDefaults {
public:
    // The two archived colours of the registration: white for the preview's
    // border, a translucent blue for its fill.
    static ns::ColorObject previewBorderColor();
    static ns::ColorObject previewBackgroundColor();

    // The dictionary with the two archived colours given (the start-up makes
    // them a step before it registers).
    static ns::Dictionary dictionaryWithArchivedColors(const ns::Data& previewBorderColorData,
                                                       const ns::Data& previewBackgroundColorData);
    // The same, archiving the two colours itself.
    static ns::Dictionary dictionary();
};
