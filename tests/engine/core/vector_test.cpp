// Vector growth, element lifetimes through growth, erase, resize and clear.
#include "engine/core/vector.h"

#include <gtest/gtest.h>

#include <string>

namespace lumora {
namespace {

// Counts live instances so that a lost or doubled destruction shows up.
struct Tracked {
    static inline int live = 0;
    int value;
    Tracked(int v = 0) : value(v) { ++live; }
    Tracked(const Tracked& other) : value(other.value) { ++live; }
    // Assignment leaves the count alone, since it neither starts nor ends the life of an object.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --live; }
};

class VectorTest : public testing::Test {
protected:
    void SetUp() override { Tracked::live = 0; }
    // Runs after the test body has returned, so the vectors declared there are already destroyed
    // and their elements must have gone with them.
    void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

TEST_F(VectorTest, NewVectorIsEmptyWithoutStorage) {
    Vector<int> v;
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v.capacity(), 0u);
    EXPECT_EQ(v.begin(), nullptr);
    EXPECT_EQ(v.end(), nullptr);
}

TEST_F(VectorTest, GrowsTo32ThenDoubles) {
    Vector<Tracked> v;
    v.push_back(Tracked(0));
    EXPECT_EQ(v.capacity(), 32u);
    for (int i = 1; i < 33; ++i)
        v.push_back(Tracked(i));
    EXPECT_EQ(v.capacity(), 64u);
    v.reserve(100);
    EXPECT_EQ(v.capacity(), 128u);
    // Doubling 128 gives 256, still below 300, so the capacity becomes exactly the request. The
    // reserve of 100 above was covered by doubling 64 to 128.
    v.reserve(300);
    EXPECT_EQ(v.capacity(), 300u);
    ASSERT_EQ(v.size(), 33u);
    EXPECT_EQ(v.end(), v.begin() + 33);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(v[i].value, i);
    EXPECT_EQ(Tracked::live, 33);
}

TEST_F(VectorTest, PushBackOfOwnElementSurvivesGrowth) {
    Vector<std::string> v;
    for (int i = 0; i < 32; ++i)
        v.push_back(std::string(40, static_cast<char>('a' + i % 26)));
    ASSERT_EQ(v.capacity(), 32u);
    // The argument refers to an element inside the full storage that this call replaces, so its
    // value has to be copied before the old elements go.
    v.push_back(v[0]);
    EXPECT_EQ(v.capacity(), 64u);
    EXPECT_EQ(v[32], std::string(40, 'a'));
}

TEST_F(VectorTest, EraseMovesTailDownAndDestroysLeftovers) {
    Vector<Tracked> v;
    for (int i = 0; i < 6; ++i)
        v.push_back(Tracked(i));
    // Takes out the values 1 and 2. The values 3, 4 and 5 move down two slots, which leaves two
    // objects at the end to destroy.
    v.erase(v.begin() + 1, v.begin() + 3);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v.end(), v.begin() + 4);
    EXPECT_EQ(v[0].value, 0);
    EXPECT_EQ(v[1].value, 3);
    EXPECT_EQ(v[3].value, 5);
    EXPECT_EQ(Tracked::live, 4);
    EXPECT_EQ(v.capacity(), 32u);
}

TEST_F(VectorTest, ResizeFillsAndShrinksCount) {
    Vector<Tracked> v;
    v.resize(3, Tracked(7));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].value, 7);
    // The fill value lies in the vector's own storage, and 40 elements do not fit into 32 slots,
    // so it must outlast the growth.
    v.resize(40, v[0]);
    EXPECT_EQ(v[39].value, 7);
    EXPECT_EQ(v.capacity(), 64u);
    v.resize(1);
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(v.capacity(), 64u);
    EXPECT_EQ(Tracked::live, 1);
    v.clear();
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v.end(), v.begin());
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(VectorTest, CopyIsIndependent) {
    Vector<Tracked> a;
    for (int i = 0; i < 5; ++i)
        a.push_back(Tracked(i));
    Vector<Tracked> b(a);
    b[0].value = 99;
    EXPECT_EQ(a[0].value, 0);
    a = b;
    EXPECT_EQ(a[0].value, 99);
    const Vector<Tracked>& same = a;  // self-assignment as aliasing brings it about
    a = same;
    EXPECT_EQ(a.size(), 5u);
    // Five elements in a and five in b: assigning over existing elements must not change how many
    // objects live.
    EXPECT_EQ(Tracked::live, 10);
}

}  // namespace
}  // namespace lumora
