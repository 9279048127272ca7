/*
 * Defines mktime() and localtime_r() over the C library's own, so each call in the process bumps
 * one atomic counter, read by zoneLookups(), and then passes on.
 */
#include "support/ZoneLookups.h"

#include <dlfcn.h>
#include <time.h>

#include <atomic>

namespace {
std::atomic<int> lookups{0};
}

extern "C" time_t mktime(struct tm* tm)
{
    ++lookups;
    // Looked up once, past this definition.
    static auto real = reinterpret_cast<time_t (*)(struct tm*)>(dlsym(RTLD_NEXT, "mktime"));
    return real(tm);
}

extern "C" struct tm* localtime_r(const time_t* t, struct tm* result)
{
    ++lookups;
    static auto real = reinterpret_cast<struct tm* (*)(const time_t*, struct tm*)>(dlsym(RTLD_NEXT, "localtime_r"));
    return real(t, result);
}

namespace quarvo::test {

int zoneLookups()
{
    return lookups;
}

}  // namespace quarvo::test
