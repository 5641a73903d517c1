/*
 * Checks a store that makes one object per type on first request and destroys the objects newest
 * first. The small types below report their destruction to a shared list, so the order can be
 * compared after the store has gone. Two of them call back into a store from their own destructor
 * or constructor.
 */
#include "platform/foundation/ProcessState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by the destructors in all tests here, so a test that reads it must clear it first.
std::vector<std::string> gone;

struct First {
    ~First() { gone.push_back("first"); }
    int value = 1;
};

struct Second {
    ~Second() { gone.push_back("second"); }
};

// Asks for a piece nobody made yet while it goes.
struct Late {
    ~Late() { gone.push_back("late"); }
};

struct Reaching {
    ns::ProcessState* state = nullptr;
    ~Reaching() {
        gone.push_back("reaching");
        if (state) state->piece<Late>();
    }
};

// Asks for another piece while it is being made.
struct Nesting {
    Nesting() { ns::processState("Test").piece<First>().value = 7; }
};

TEST(ProcessState, APieceIsMadeOnceAndTheNewestGoesFirst) {
    gone.clear();
    {
        ns::ProcessState state;
        EXPECT_EQ(state.existingPiece<First>(), nullptr);
        First& first = state.piece<First>();
        first.value = 5;
        EXPECT_EQ(&state.piece<First>(), &first);
        EXPECT_EQ(state.existingPiece<First>(), &first);
        EXPECT_EQ(state.piece<First>().value, 5);
        state.piece<Second>();
        // Made last, so it goes first. Its destructor then makes Late, which is now the newest and
        // goes before Second.
        state.piece<Reaching>().state = &state;
    }
    // What a piece makes as it goes goes too.
    EXPECT_EQ(gone, (std::vector<std::string>{"reaching", "late", "second", "first"}));
}

TEST(ProcessState, EachStateHasItsOwnPieces) {
    ns::ProcessState one, two;
    one.piece<First>().value = 3;
    EXPECT_EQ(two.piece<First>().value, 1);
    EXPECT_NE(&one.piece<First>(), &two.piece<First>());
}

TEST(ProcessState, APieceMayAskForAnotherWhileItIsMade) {
    ns::ProcessState state;
    // Nesting's constructor looks the state up through the global pointer, so it must be set
    // before the piece is requested.
    ns::detail::setProcessState(&state);
    state.piece<Nesting>();
    EXPECT_EQ(state.piece<First>().value, 7);
    // The state is a local variable; the global pointer must not outlive it, and the death test
    // needs it null.
    ns::detail::setProcessState(nullptr);
}

TEST(ProcessStateDeathTest, WithoutARunningProgramTheFamilyIsNamed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(ns::currentProcessState(), nullptr);
    EXPECT_DEATH(ns::processState("Carbon"), "the Carbon interface was called, but no system backend");
}

} // namespace
