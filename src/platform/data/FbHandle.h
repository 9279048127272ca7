#pragma once

#include <utility>

namespace quarvo::data {

// Owns one reference to a Firebird interface object and gives it back when it goes out of scope,
// on every path, errors included. Reference-counted objects (attachments, transactions,
// statements, result sets, metadata) are given back with release(); builders and other
// disposable objects with dispose().
template <typename T, typename Free>
class FbOwned {
public:
    FbOwned() = default;
    explicit FbOwned(T* object) : object_(object) {}
    ~FbOwned() { reset(); }
    FbOwned(const FbOwned&) = delete;
    FbOwned& operator=(const FbOwned&) = delete;
    FbOwned(FbOwned&& other) noexcept : object_(other.take()) {}
    FbOwned& operator=(FbOwned&& other) noexcept
    {
        if (this != &other)
            reset(other.take());
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Gives back the object held (if any) and holds the new one.
    void reset(T* object = nullptr)
    {
        T* old = std::exchange(object_, object);
        if (old)
            Free{}(old);
    }
    // Hands the object over without giving it back (its owner has ended it, e.g. by commit()).
    T* take() { return std::exchange(object_, nullptr); }

    // Ends the object with a call that gives the object back itself when it succeeds (close(),
    // free(), detach(), rollback()). `end` gets the object and returns whether it succeeded; when
    // it did not, or threw, the object is given back here instead. Either way it is given back
    // exactly once and nothing is held afterwards; an exception from `end` goes on to the caller.
    template <typename End>
    bool endWith(End&& end)
    {
        if (!object_)
            return true;
        bool ended = false;
        try {
            ended = end(object_);
        } catch (...) {
            reset();
            throw;
        }
        if (ended)
            take();
        else
            reset();
        return ended;
    }

private:
    T* object_ = nullptr;
};

// How an object is given back; called only where the interface's full type is known.
struct FbRelease {
    template <typename T>
    void operator()(T* object) const
    {
        object->release();
    }
};

struct FbDispose {
    template <typename T>
    void operator()(T* object) const
    {
        object->dispose();
    }
};

template <typename T>
using FbRef = FbOwned<T, FbRelease>;
template <typename T>
using FbDisposable = FbOwned<T, FbDispose>;

}  // namespace quarvo::data
