#pragma once
// What the drag machinery outside the event taps reads of them: whether the
// left button holds a grabbed window, and whether a window moves with the
// modifier keys held.

class KDMoveListener {
public:
    // The listener the event taps reach, or null while there is none.
    static const KDMoveListener* current();
    static void setCurrent(const KDMoveListener* listener);

    virtual bool isStopDraggingActive() const = 0;
    virtual bool currentlyMoving() const = 0;

protected:
    KDMoveListener() = default;
    ~KDMoveListener() = default;
    KDMoveListener(const KDMoveListener&) = delete;
    KDMoveListener& operator=(const KDMoveListener&) = delete;
};
