#pragma once
// A panel an application has one of, made on first use, such as the colour
// and font panels. Every panel of the class takes its class's level policy
// for each level asked of it (setLevel), the floating level it is made with
// included; a new policy applies at once to the level last asked for.
//
// P names its panel's content view and frame (makeShared); the members are
// defined in SharedPanel+Members.h, instantiated by each panel's own source.

#include "platform/appkit/Panel.h"
#include "platform/appkit/WindowLevel.h"

#include <memory>

namespace ns {

template <class P>
class SharedPanel : public Panel {
public:
    // The application's panel of this class; made on first use.
    static P& shared();
    static bool sharedExists();

    // Null takes the level asked for.
    using LevelPolicy = WindowLevelPolicy;
    static void setLevelPolicy(LevelPolicy policy);
    void setLevel(WindowLevel level) override;

protected:
    // Titled, closable, a utility window.
    SharedPanel(const Rect& contentRect, const std::string& title);
    // The view that fills the content and resizes with it.
    View* panelContent() const { return content_.get(); }

private:
    static std::shared_ptr<P>& instance();
    static PanelLevelPolicySlot& levelPolicy();

    WindowLevel requestedLevel_ = kNormalWindowLevel;
    std::shared_ptr<View> content_;
};

} // namespace ns
