#pragma once
// A named queue that runs its blocks one at a time, in order, off the main
// thread. Blocks queued before the queue object goes away still run.

#include <functional>
#include <memory>
#include <string>

namespace ns {

class SerialQueue {
public:
    explicit SerialQueue(std::string label);

    void async(std::function<void()> block);
    const std::string& label() const;
    // The label of the serial queue running the calling thread's block, or
    // empty when the caller is not on one.
    static std::string currentLabel();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace ns
