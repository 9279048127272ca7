#pragma once

namespace quarvo::test {

// How many times the process has turned a time between local time and UTC through the C
// library (mktime(), localtime_r()), each a look-up of the zone (with TZ unset, a check of the
// zone file). Counted by wrappers that pass every call on to the C library.
int zoneLookups();

}  // namespace quarvo::test
