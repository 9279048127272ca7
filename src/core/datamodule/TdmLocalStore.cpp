#include "core/datamodule/TdmLocalStore.h"

#include "core/datamodule/events/RecordEvents.h"
#include "core/users/UserAccountCalls.h"
#include "platform/data/DbError.h"
#include "platform/data/ExceptionSink.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>

namespace quarvo::core {

TdmLocalStore* dmLocalStore = nullptr;

namespace {
bool isLostLink(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const data::DbError& e) {
        return e.isConnectionLost();
    } catch (...) {
        return false;
    }
}

// What a dataset's reaction to another's move could not do (a detail's re-read) reaches the
// application's exception handler, as a failure of any command does. One move can fail in
// several datasets (every list that follows the moved one, when the connection is lost): the
// first failure is shown once, after the move is over, and the others of that moment are dropped.
// A lost link whose report comes after the store's connection was made anew (Test Connection
// reconnects before the queued report is shown) is dropped too: it no longer holds, and its box
// would offer to end the program.
void reportReactionFailure(std::exception_ptr error, const QPointer<TdmLocalStore>& store)
{
    static std::exception_ptr pending;
    if (!QCoreApplication::instance()) {
        ui::Application::handleException(error);
        return;
    }
    if (pending)
        return;
    pending = error;
    const int made = store ? store->IB_Connection1.connectCount() : 0;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [store, made] {
            const std::exception_ptr failure = std::exchange(pending, nullptr);
            if (store && store->IB_Connection1.connectCount() != made && isLostLink(failure))
                return;
            ui::Application::handleException(failure);
        },
        Qt::QueuedConnection);
}
}  // namespace

TdmLocalStore::TdmLocalStore(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmLocalStore"));
    setupProjectDatasets();
    setupAdministrationDatasets();
    setupProductDatasets();
    setupInventoryDatasets();
    setupCursors();
    setupEstimateDatasets();
    setupScheduleDatasets();
    setupSalesDatasets();
    setupSawRequestDatasets();
    setupSawLogDatasets();
    setupMovementDatasets();
    bindPreparationHandlers();
    bindBookmarkHandlers();
    installRecordEvents(*this);
    data::setExceptionSink([store = QPointer<TdmLocalStore>(this)](std::exception_ptr error) {
        reportReactionFailure(error, store);
    });
    dmLocalStore = this;
}

TdmLocalStore::~TdmLocalStore()
{
    if (dmLocalStore == this)
        dmLocalStore = nullptr;
}

QString TdmLocalStore::roleName() const
{
    return IB_Connection1.param(QStringLiteral("ROLE NAME"));
}

bool TdmLocalStore::GetUserInfo(const QString& gUserName, QString& gFirstName, QString& gMiddleName,
                                QString& gLastName, QString& gGroup)
{
    return core::GetUserInfo(*this, gUserName, gFirstName, gMiddleName, gLastName, gGroup);
}

void TdmLocalStore::AlterUser(const QString& gUserName, const QString& gPassword, const QString& gGroup,
                              const QString& gFirstName, const QString& gMiddleName, const QString& gLastName)
{
    core::AlterUser(*this, gUserName, gPassword, gGroup, gFirstName, gMiddleName, gLastName);
}

}  // namespace quarvo::core
