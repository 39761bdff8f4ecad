/*
 * Tests UniqueHandle and UniquePointer against a fake resource. Its traits record every close in a
 * shared list that is cleared before each test, so each test checks which handles were closed and
 * in what order.
 */
#include "base/unique_handle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace dorvane {
namespace {

// A resource that records what was closed; 0 and -1 own nothing, 13 refuses to close.
std::vector<int> closed;

struct FakeTraits {
  using Handle = int;
  static int Invalid() { return -1; }
  // Only positive values count as owned, so 0 and -1 are both empty.
  static bool Valid(int handle) { return handle > 0; }
  static bool Close(int handle) {
    closed.push_back(handle);
    return handle != 13;
  }
};
using Owner = UniqueHandle<FakeTraits>;

class UniqueHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { closed.clear(); }
};

TEST_F(UniqueHandleTest, ClosesWhatItOwnsOnceAndNothingElse) {
  {
    Owner none;
    Owner zero(0);  // another value that owns nothing
    Owner one(1);
    EXPECT_FALSE(none.Valid());
    EXPECT_FALSE(zero.Valid());
    EXPECT_TRUE(one.Valid());
  }
  EXPECT_EQ(closed, std::vector<int>{1});
}

TEST_F(UniqueHandleTest, MovingHandsTheHandleOver) {
  Owner first(1);
  Owner second(std::move(first));
  EXPECT_FALSE(first.Valid());  // NOLINT(bugprone-use-after-move): the moved-from owner is empty
  EXPECT_EQ(second.Get(), 1);
  Owner third(2);
  third = std::move(second);  // closes 2, takes 1
  EXPECT_EQ(closed, std::vector<int>{2});
  EXPECT_EQ(third.Get(), 1);
}

TEST_F(UniqueHandleTest, ReleaseResetReceiveAndClose) {
  Owner owner(1);
  // Release gives up ownership without closing, so 1 never appears in closed.
  EXPECT_EQ(owner.Release(), 1);
  EXPECT_FALSE(owner.Valid());
  owner.Reset(2);
  owner.Reset(3);
  *owner.Receive() = 4;  // closes 3 first
  EXPECT_EQ(owner.Get(), 4);
  EXPECT_TRUE(owner.Close());
  EXPECT_TRUE(owner.Close()) << "closing nothing succeeds";
  owner.Reset(13);
  // 13 is closed but refuses; the owner is empty afterwards all the same.
  EXPECT_FALSE(owner.Close()) << "the system's refusal comes back";
  EXPECT_FALSE(owner.Valid());
  // 2 is closed by the second Reset, 3 by Receive, and 4 and 13 by Close; the empty Close adds
  // nothing.
  EXPECT_EQ(closed, (std::vector<int>{2, 3, 4, 13}));
}

int freed = 0;
void Free(void* pointer) {
  // Null is not counted, so the empty pointer's destruction cannot raise the count above 1.
  if (pointer != nullptr) ++freed;
}

TEST_F(UniqueHandleTest, PointersAreFreedByTheirFunction) {
  int value = 7;
  {
    UniquePointer<int, &Free> pointer(&value);
    EXPECT_EQ(*pointer.operator->(), 7);
    UniquePointer<int, &Free> empty;
    EXPECT_FALSE(empty.Valid());
  }
  EXPECT_EQ(freed, 1);
}

}  // namespace
}  // namespace dorvane
