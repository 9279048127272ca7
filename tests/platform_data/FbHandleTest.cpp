#include "platform/data/FbHandle.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quarvo::data {
namespace {

// Stands in for a reference-counted interface object: counts how often it is given back.
struct CountedObject {
    int releases = 0;
    void release() { ++releases; }
};

// An object ended by a close, free or detach is given back by that call when it succeeds, and
// must then not be released again; when the call fails or throws it must be released once.
TEST(FbHandleTest, AnEndedObjectIsGivenBackExactlyOnceOnEveryPath)
{
    enum class Outcome { Succeeds, Fails, Throws };
    struct Case {
        Outcome outcome;
        int releases;
    };
    const Case cases[] = {{Outcome::Succeeds, 0}, {Outcome::Fails, 1}, {Outcome::Throws, 1}};
    for (const Case& c : cases) {
        CountedObject object;
        FbRef<CountedObject> handle(&object);
        int calls = 0;
        auto end = [&](CountedObject* o) {
            ++calls;
            EXPECT_EQ(o, &object);
            EXPECT_EQ(o->releases, 0) << "released before the ending call";
            if (c.outcome == Outcome::Throws)
                throw std::runtime_error("close failed");
            return c.outcome == Outcome::Succeeds;
        };
        if (c.outcome == Outcome::Throws)
            EXPECT_THROW(handle.endWith(end), std::runtime_error);
        else
            EXPECT_EQ(handle.endWith(end), c.outcome == Outcome::Succeeds);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(handle);
        handle.reset();
        EXPECT_EQ(object.releases, c.releases) << static_cast<int>(c.outcome);
        // An empty handle asks nothing of anyone.
        EXPECT_TRUE(handle.endWith(end));
        EXPECT_EQ(calls, 1);
    }
}

}  // namespace
}  // namespace quarvo::data
