/*
 * Registers levelFor() as the level policy of three panel classes; the policy drops its argument
 * and asks for the shielding level at each call.
 */
#include "snapareas/panels/PanelSetLevel.h"

#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/FontPanel.h"
#include "platform/appkit/OpenPanel.h"

ns::WindowLevel PanelSetLevel::levelFor(ns::WindowLevel) { return ns::shieldingWindowLevel(); }

void PanelSetLevel::install() {
    ns::ColorPanel::setLevelPolicy(&PanelSetLevel::levelFor);
    ns::FontPanel::setLevelPolicy(&PanelSetLevel::levelFor);
    ns::OpenPanel::setLevelPolicy(&PanelSetLevel::levelFor);
}
