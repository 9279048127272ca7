#pragma once

#include "platform/data/FbHandle.h"

#include <firebird/Interface.h>

namespace quarvo::data {

// The process's Firebird master interface and the helpers every part of the layer needs. The
// master and its utility interface belong to the client library; the dispatcher is deliberately
// kept for the life of the process, never released: link checks on detached threads may still
// attach through it while the program ends.
class FirebirdApi {
public:
    Firebird::IMaster* master() const { return master_; }
    Firebird::IUtil* util() const { return util_; }
    Firebird::IProvider* provider() const { return provider_; }

private:
    friend FirebirdApi& fb();
    FirebirdApi();
    Firebird::IMaster* master_;
    Firebird::IUtil* util_;
    Firebird::IProvider* provider_;
};

FirebirdApi& fb();

// A status wrapper that throws DbError (not FbException) on failure.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    // Throws DbError when the last call failed.
    void check();
    // Whether the last call failed (for calls whose failure is not reported).
    bool failed() const { return wrapper_.getState() & Firebird::IStatus::STATE_ERRORS; }

private:
    FbDisposable<Firebird::IStatus> status_;
    Firebird::CheckStatusWrapper wrapper_;
};

}  // namespace quarvo::data
