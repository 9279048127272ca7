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

void passToExceptionSink(std::exception_ptr error)
{
    if (installedSink()) {
        // A copy, so that the sink may replace itself while it runs.
        const ExceptionSink sink = installedSink();
        sink(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Unhandled failure in a dataset's reaction:" << e.what();
    } catch (...) {
        qWarning().noquote() << "Unhandled failure in a dataset's reaction";
    }
}

}  // namespace quarvo::data
