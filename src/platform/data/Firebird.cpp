/*
 * Keeps the process-wide Firebird master, utility and dispatcher, made on the first fb() call, and
 * a Status whose check() throws DbError.
 */
#include "platform/data/Firebird.h"

#include "platform/data/DbError.h"

namespace quarvo::data {

FirebirdApi::FirebirdApi()
    : master_(Firebird::fb_get_master_interface()),
      util_(master_->getUtilInterface()),
      provider_(master_->getDispatcher())
{
}

FirebirdApi& fb()
{
    static FirebirdApi api;
    return api;
}

Status::Status() : status_(fb().master()->getStatus()), wrapper_(status_.get()) {}

Status::~Status() = default;

void Status::check()
{
    if (failed()) {
        DbError error = DbError::fromStatus(&wrapper_);
        // Cleared after the error is built, so the same Status serves the next call.
        wrapper_.init();
        throw error;
    }
}

}  // namespace quarvo::data
