#include "platform/data/ExceptionSink.h"

#include <QDebug>

#include <utility>

namespace quarvo::data {

namespace {
ExceptionSink& installedSink()
{
    static ExceptionSink sink;
    return sink;
}
}  // namespace

ExceptionSink setExceptionSink(ExceptionSink sink)
{
    ExceptionSink previous = std::move(installedSink());
    installedSink() = std::move(sink);
    return previous;
}

void passToExceptionSink(std::exception_ptr error) noexcept
{
    try {
        if (installedSink()) {
            // A copy, so that the sink may replace itself while it runs.
            const ExceptionSink sink = installedSink();
            sink(error);
            return;
        }
    } catch (...) {
        // The sink itself failed (no memory left to queue the failure): the log gets it.
    }
    // Writing to the log may fail too (no memory): nothing more can be done then.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Unhandled failure in a dataset's reaction:" << e.what();
        } catch (...) {
            qWarning().noquote() << "Unhandled failure in a dataset's reaction";
        }
    } catch (...) {
    }
}

}  // namespace quarvo::data
