/*
 * Keeps one list of post checks for the whole program and runs them, in the order they were added,
 * on a query about to post.
 */
#include "platform/data/PostChecks.h"

#include <vector>

namespace quarvo::data {

namespace {
std::vector<PostCheck>& postChecks()
{
    static std::vector<PostCheck> checks;
    return checks;
}
}  // namespace

void addPostCheck(PostCheck check)
{
    postChecks().push_back(std::move(check));
}

void runPostChecks(LiveQuery& query)
{
    for (const PostCheck& check : postChecks())
        check(query);
}

}  // namespace quarvo::data
