#pragma once

#include <exception>
#include <functional>

namespace quarvo::data {

// Where the dataset layer hands an exception it caught in a reaction to another object's signal
// (a detail reading its rows again when its master moves, a lookup following its key): an
// exception must not unwind through Qt's signal code, so it is caught inside the reaction and
// passed on here. The program installs the application's exception handler, which shows it
// exactly as an exception escaping an event handler is shown; without one it is written to the
// log.
using ExceptionSink = std::function<void(std::exception_ptr)>;

// Installs the sink (empty: back to the log); returns the previous one.
ExceptionSink setExceptionSink(ExceptionSink sink);

// Passes an exception to the sink in force. Never throws, so that a destructor may call it.
void passToExceptionSink(std::exception_ptr error) noexcept;

}  // namespace quarvo::data
