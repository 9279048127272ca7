#include "core/datamodule/TdmLocalStore.h"

#include "core/datamodule/events/RecordEvents.h"
#include "core/users/UserAccountCalls.h"

namespace quarvo::core {

TdmLocalStore* dmLocalStore = nullptr;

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
