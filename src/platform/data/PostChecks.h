#pragma once

#include <functional>

namespace quarvo::data {

class LiveQuery;

// Checks run just before a live query posts its current row. A control over the query that still
// holds text refused while typing writes it again, and when that is refused too, stops the post
// by throwing (AbortError once it has said why), so that no row is stored while a box over it
// shows something other than what the row holds.
using PostCheck = std::function<void(LiveQuery&)>;
void addPostCheck(PostCheck check);
void runPostChecks(LiveQuery& query);

}  // namespace quarvo::data
