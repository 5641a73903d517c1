/*
 * Holds one unowned listener pointer, null at start; the latest setCurrent wins.
 */
#include "engine/KDMoveListener.h"

namespace {

const KDMoveListener* gCurrent = nullptr;

} // namespace

const KDMoveListener* KDMoveListener::current() { return gCurrent; }

void KDMoveListener::setCurrent(const KDMoveListener* listener) { gCurrent = listener; }
