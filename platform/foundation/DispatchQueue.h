#pragma once
// The global concurrent queues. Blocks run on real worker threads; what they
// hand back with dispatchMain is ordered as if the work took no virtual time
// (see RunLoop.h).

#include <functional>

namespace ns {

enum class QueuePriority { High, Default, Low, Background };

void dispatchGlobal(std::function<void()> block, QueuePriority priority = QueuePriority::Default);

} // namespace ns
