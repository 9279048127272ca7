#pragma once

#include <firebird/Interface.h>

namespace quarvo::data {

// The process's Firebird master interface and the helpers every part of the layer needs.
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

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

}  // namespace quarvo::data
