/*
 * Holds one process-wide, non-owning pointer; whoever sets it must reset it before the object
 * dies.
 */
#include "engine/KDFrontmostApplication.h"

namespace {

KDFrontmostApplication* gCurrent = nullptr;

} // namespace

KDFrontmostApplication* KDFrontmostApplication::current() { return gCurrent; }

void KDFrontmostApplication::setCurrent(KDFrontmostApplication* application) { gCurrent = application; }
