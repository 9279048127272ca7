#pragma once

#include "core/datamodule/LocalStoreTotals.h"
#include "platform/data/Connection.h"
#include "platform/data/Cursor.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Transaction.h"

#include <QObject>

namespace quarvo::core {

// The data module: the one shared connection, its transactions, and every shared dataset,
// cursor and data source that the windows bind to. Created once at start (dmLocalStore).
// The running totals of the record events are the public fields it inherits.
class TdmLocalStore : public QObject, public LocalStoreTotals {
    Q_OBJECT
public:
    explicit TdmLocalStore(QObject* parent = nullptr);
    ~TdmLocalStore() override;

    // --- connection and transactions -----------------------------------------------------
    data::Connection IB_Connection1;
    data::Transaction IB_Transaction1{IB_Connection1, data::Isolation::ReadCommitted};
    data::Transaction IB_TransactionReport{IB_Connection1, data::Isolation::ReadCommitted, /*readOnly=*/true};
    data::Transaction IB_TransactionUserManagement{IB_Connection1, data::Isolation::Concurrency};

    // --- projects, administration, products and inventory ----------------------------------
    data::LiveQuery IB_QProject{IB_Transaction1};
    data::LiveQuery IB_QWorkOrders{IB_Transaction1};
    data::LiveQuery IB_QProjOffsLookup{IB_Transaction1};
    data::LiveQuery IB_QProjOffsEdit{IB_Transaction1};
    data::LiveQuery IB_QStockCodes{IB_Transaction1};
    data::LiveQuery IB_QStoneGroupLookup{IB_Transaction1};
    data::LiveQuery IB_QStoneDescLookup{IB_Transaction1};
    data::LiveQuery IB_QStockTypeLookup{IB_Transaction1};
    data::LiveQuery IB_QWarehouse{IB_Transaction1};
    data::LiveQuery IB_QArea{IB_Transaction1};
    data::LiveQuery IB_QProducts{IB_Transaction1};
    data::LiveQuery IB_QProdItems{IB_Transaction1};
    data::LiveQuery IB_QProdItemsQGrp{IB_Transaction1};
    data::LiveQuery IB_QProdItemsRGrp{IB_Transaction1};
    data::LiveQuery IB_QProdItemsQRGrp{IB_Transaction1};
    data::LiveQuery IB_QBlocks{IB_Transaction1};
    data::LiveQuery IB_QSlabs{IB_Transaction1};
    data::LiveQuery IB_QItems{IB_Transaction1};
    data::LiveQuery IB_QTransactionsBlock{IB_Transaction1};
    data::LiveQuery IB_QTransactionsSlab{IB_Transaction1};
    data::LiveQuery IB_QTransactionsItem{IB_Transaction1};
    data::LiveQuery IB_QTransTypeLookup{IB_Transaction1};
    data::LiveQuery IB_QTransTypeLookupSlab{IB_Transaction1};
    data::LiveQuery IB_QTransTypeLookupItem{IB_Transaction1};
    data::LiveQuery IB_QLocationLookup{IB_Transaction1};
    data::LiveQuery IB_QStockCodesLookup{IB_Transaction1};
    data::LiveQuery IB_QSearchStoneDesc{IB_Transaction1};
    data::LiveQuery IB_QTransactionGantt{IB_Transaction1};

    data::DataSource dsQProject{QStringLiteral("dsQProject"), &IB_QProject};
    data::DataSource dsQWorkOrders{QStringLiteral("dsQWorkOrders"), &IB_QWorkOrders};
    data::DataSource dsQProjOffsLookup{QStringLiteral("dsQProjOffsLookup"), &IB_QProjOffsLookup};
    data::DataSource dsQProjOffsEdit{QStringLiteral("dsQProjOffsEdit"), &IB_QProjOffsEdit};
    data::DataSource dsQStockCodes{QStringLiteral("dsQStockCodes"), &IB_QStockCodes};
    data::DataSource dsStoneGroupLookup{QStringLiteral("dsStoneGroupLookup"), &IB_QStoneGroupLookup};
    data::DataSource dsStoneDescLookup{QStringLiteral("dsStoneDescLookup"), &IB_QStoneDescLookup};
    data::DataSource dsQStockTypeLookup{QStringLiteral("dsQStockTypeLookup"), &IB_QStockTypeLookup};
    data::DataSource dsQWarehouse{QStringLiteral("dsQWarehouse"), &IB_QWarehouse};
    data::DataSource dsArea{QStringLiteral("dsArea"), &IB_QArea};
    data::DataSource dsQProducts{QStringLiteral("dsQProducts"), &IB_QProducts};
    data::DataSource dsQProdItems{QStringLiteral("dsQProdItems"), &IB_QProdItems};
    data::DataSource dsQProdItemsGrp{QStringLiteral("dsQProdItemsGrp"), &IB_QProdItemsQGrp};
    data::DataSource dsQBlocks{QStringLiteral("dsQBlocks"), &IB_QBlocks};
    data::DataSource dsQSlabs{QStringLiteral("dsQSlabs"), &IB_QSlabs};
    data::DataSource dsQItems{QStringLiteral("dsQItems"), &IB_QItems};
    data::DataSource dsQTransactionsBlock{QStringLiteral("dsQTransactionsBlock"), &IB_QTransactionsBlock};
    data::DataSource dsQTransactionsSlab{QStringLiteral("dsQTransactionsSlab"), &IB_QTransactionsSlab};
    data::DataSource dsQTransactionsItem{QStringLiteral("dsQTransactionsItem"), &IB_QTransactionsItem};
    data::DataSource dsTransTypeLookup{QStringLiteral("dsTransTypeLookup"), &IB_QTransTypeLookup};
    data::DataSource dsTransTypeLookupSlab{QStringLiteral("dsTransTypeLookupSlab"), &IB_QTransTypeLookupSlab};
    data::DataSource dsTransTypeLookupItem{QStringLiteral("dsTransTypeLookupItem"), &IB_QTransTypeLookupItem};
    data::DataSource dsLocationLookup{QStringLiteral("dsLocationLookup"), &IB_QLocationLookup};
    data::DataSource dsStockCodesLookup{QStringLiteral("dsStockCodesLookup"), &IB_QStockCodesLookup};
    data::DataSource dsSearchStoneDesc{QStringLiteral("dsSearchStoneDesc"), &IB_QSearchStoneDesc};

    // --- estimates, schedules, sales, saw requests, saw logs and movement slips -----------
    data::LiveQuery IB_QEstimates{IB_Transaction1};
    data::LiveQuery IB_QEstimateItems{IB_Transaction1};
    data::LiveQuery IB_QJSchedule{IB_Transaction1};
    data::LiveQuery IB_QJScheduleItems{IB_Transaction1};
    data::LiveQuery IB_QProductTypeLookup{IB_Transaction1};
    data::LiveQuery IB_QProductTypeLookup2{IB_Transaction1};
    data::LiveQuery IB_QStockCodesLookup2{IB_Transaction1};
    data::LiveQuery IB_QStockCodesLookup3{IB_Transaction1};
    data::LiveQuery IB_QStockCodeLookupNew{IB_Transaction1};
    data::LiveQuery IB_QWorkOrderLookup{IB_Transaction1};
    data::LiveQuery IB_QWorkOrderLookup2{IB_Transaction1};
    data::LiveQuery IB_QProjectLookup{IB_Transaction1};
    data::LiveQuery IB_QBPSales{IB_Transaction1};
    data::LiveQuery IB_QBPSalesItems{IB_Transaction1};
    data::LiveQuery IB_QBPSalesName{IB_Transaction1};
    data::LiveQuery IB_QStockBPSales{IB_Transaction1};
    data::LiveQuery IB_QGSRequest{IB_Transaction1};
    data::LiveQuery IB_QGSRequestItems{IB_Transaction1};
    data::LiveQuery IB_QStoneDescLookup2{IB_Transaction1};
    data::LiveQuery IB_QIssueto{IB_Transaction1};
    data::LiveQuery IB_QCutDir{IB_Transaction1};
    data::LiveQuery IB_QBlockSawLog{IB_Transaction1};
    data::LiveQuery IB_QGSList{IB_Transaction1};
    data::LiveQuery IB_QProjectLookup3{IB_Transaction1};
    data::LiveQuery IB_QWorkOrderLookup4{IB_Transaction1};
    data::LiveQuery IB_QSlabSawLog{IB_Transaction1};
    data::LiveQuery IB_QBSList{IB_Transaction1};
    data::LiveQuery IB_QScheduleLookup{IB_Transaction1};
    data::LiveQuery IB_QItemLookup{IB_Transaction1};
    data::LiveQuery IB_QBlockPSRHead{IB_Transaction1};
    data::LiveQuery IB_QBlockPSR{IB_Transaction1};
    data::LiveQuery IB_QBlockLookup{IB_Transaction1};
    data::LiveQuery IB_QWorkOrderLookup5{IB_Transaction1};

    data::DataSource dsQEstimates{QStringLiteral("dsQEstimates"), &IB_QEstimates};
    data::DataSource dsQEstimateItems{QStringLiteral("dsQEstimateItems"), &IB_QEstimateItems};
    data::DataSource dsQJSchedule{QStringLiteral("dsQJSchedule"), &IB_QJSchedule};
    data::DataSource dsQJScheduleItems{QStringLiteral("dsQJScheduleItems"), &IB_QJScheduleItems};
    data::DataSource dsQProductTypeLookup{QStringLiteral("dsQProductTypeLookup"), &IB_QProductTypeLookup};
    data::DataSource dsProductTypeLookup2{QStringLiteral("dsProductTypeLookup2"), &IB_QProductTypeLookup2};
    data::DataSource dsQStockCodeLookup2{QStringLiteral("dsQStockCodeLookup2"), &IB_QStockCodesLookup2};
    data::DataSource dsQStockCodeLookup3{QStringLiteral("dsQStockCodeLookup3"), &IB_QStockCodesLookup3};
    data::DataSource dsQStockCodeLookupNew{QStringLiteral("dsQStockCodeLookupNew"), &IB_QStockCodeLookupNew};
    data::DataSource dsWorkOrderLookup{QStringLiteral("dsWorkOrderLookup"), &IB_QWorkOrderLookup};
    data::DataSource dsWorkOrderLookup2{QStringLiteral("dsWorkOrderLookup2"), &IB_QWorkOrderLookup2};
    data::DataSource dsProjectLookup{QStringLiteral("dsProjectLookup"), &IB_QProjectLookup};
    data::DataSource dsQBPSales{QStringLiteral("dsQBPSales"), &IB_QBPSales};
    data::DataSource dsQBPSalesItems{QStringLiteral("dsQBPSalesItems"), &IB_QBPSalesItems};
    data::DataSource dsBPSalesName{QStringLiteral("dsBPSalesName"), &IB_QBPSalesName};
    data::DataSource dsStockBPSales{QStringLiteral("dsStockBPSales"), &IB_QStockBPSales};
    data::DataSource dsQGSRequest{QStringLiteral("dsQGSRequest"), &IB_QGSRequest};
    data::DataSource dsQRequestitems{QStringLiteral("dsQRequestitems"), &IB_QGSRequestItems};
    data::DataSource dsQStoneDescLookup2{QStringLiteral("dsQStoneDescLookup2"), &IB_QStoneDescLookup2};
    data::DataSource dsQIssueto{QStringLiteral("dsQIssueto"), &IB_QIssueto};
    data::DataSource dsCutDir{QStringLiteral("dsCutDir"), &IB_QCutDir};
    data::DataSource dsBlockSawLog{QStringLiteral("dsBlockSawLog"), &IB_QBlockSawLog};
    data::DataSource dsGSList{QStringLiteral("dsGSList"), &IB_QGSList};
    data::DataSource dsProjectLookup3{QStringLiteral("dsProjectLookup3"), &IB_QProjectLookup3};
    data::DataSource dsWorkOrderLookup4{QStringLiteral("dsWorkOrderLookup4"), &IB_QWorkOrderLookup4};
    data::DataSource dsSlabSawLog{QStringLiteral("dsSlabSawLog"), &IB_QSlabSawLog};
    data::DataSource dsBSList{QStringLiteral("dsBSList"), &IB_QBSList};
    data::DataSource dsScheduleLookup{QStringLiteral("dsScheduleLookup"), &IB_QScheduleLookup};
    data::DataSource dsItemLookup{QStringLiteral("dsItemLookup"), &IB_QItemLookup};
    data::DataSource dsBlockPSRHead{QStringLiteral("dsBlockPSRHead"), &IB_QBlockPSRHead};
    data::DataSource dsBlockPSR{QStringLiteral("dsBlockPSR"), &IB_QBlockPSR};
    data::DataSource dsBlockLookup{QStringLiteral("dsBlockLookup"), &IB_QBlockLookup};
    data::DataSource dsWorkOrderLookup5{QStringLiteral("dsWorkOrderLookup5"), &IB_QWorkOrderLookup5};

    // --- cursors -----------------------------------------------------------------------------
    data::Cursor IB_Cursor1{IB_Transaction1};
    data::Cursor IB_CUserAudit{IB_TransactionUserManagement};
    data::Cursor IB_CUserUpdate{IB_TransactionUserManagement};
    data::Cursor IB_CUpdSchedule{IB_Transaction1};
    data::Cursor IB_CUpdGoodsOut{IB_Transaction1};

    // Every live query of the module, in declaration order.
    QList<data::LiveQuery*> allQueries();

    // Applies the record filters anew to the nine filtered lists.
    void SetActiveFilter();
    // The same for the block movement slips alone.
    void SetPSActiveFilter();

    // The current user's account details and their change (see core/users/UserAccountCalls.h).
    bool GetUserInfo(const QString& gUserName, QString& gFirstName, QString& gMiddleName, QString& gLastName,
                     QString& gGroup);
    void AlterUser(const QString& gUserName, const QString& gPassword, const QString& gGroup,
                   const QString& gFirstName, const QString& gMiddleName, const QString& gLastName);
    // The nine lists that SetActiveFilter prepares anew, in its order.
    QList<data::LiveQuery*> activeFilterQueries();

    // The connection's role ("ROLE NAME"), compared exactly by every role rule.
    QString roleName() const;
    // Start-up role gate for ENQUIRER and ACCOUNTS, run once after the second connection:
    // clears the statements of the gated queries (in their order), removes the block list's
    // after-scroll handler, makes the slabs read only; ACCOUNTS keeps the sales lock update.
    void ApplyRoleGate();
    // The 26 queries whose statements the gate clears, in order.
    QList<data::LiveQuery*> roleGateQueries();

    // Statement-preparation handlers: the record filters and the role rules. Each acts only
    // when the preparing query is the one it is named after.
    void IB_QProjectPrepareSQL(data::LiveQuery& sender);
    void IB_QProductsPrepareSQL(data::LiveQuery& sender);
    void IB_QWarehousePrepareSQL(data::LiveQuery& sender);
    void IB_QProjOffsEditPrepareSQL(data::LiveQuery& sender);
    void IB_QBlocksPrepareSQL(data::LiveQuery& sender);
    void IB_QSlabsPrepareSQL(data::LiveQuery& sender);
    void IB_QItemsPrepareSQL(data::LiveQuery& sender);
    void IB_QProdItemsPrepareSQL(data::LiveQuery& sender);
    void IB_QJSchedulePrepareSQL(data::LiveQuery& sender);
    void IB_QEstimatesPrepareSQL(data::LiveQuery& sender);
    void IB_QGSRequestPrepareSQL(data::LiveQuery& sender);
    void IB_QBPSalesPrepareSQL(data::LiveQuery& sender);
    void IB_QBlockPSRHeadPrepareSQL(data::LiveQuery& sender);

    // Before-close handlers that keep the current row's bookmark in its setting.
    void IB_QBlocksBeforeClose(data::LiveQuery& sender);
    void IB_QSearchStoneDescBeforeClose(data::LiveQuery& sender);
    void IB_QEstimatesBeforeClose(data::LiveQuery& sender);
    void IB_QBPSalesBeforeClose(data::LiveQuery& sender);
    void IB_QProductsBeforeClose(data::LiveQuery& sender);
    void IB_QJScheduleBeforeClose(data::LiveQuery& sender);
    void IB_QStockCodesBeforeClose(data::LiveQuery& sender);
    void IB_QGSRequestBeforeClose(data::LiveQuery& sender);
    void IB_QItemsBeforeClose(data::LiveQuery& sender);

    // Re-reads the officer pick list after an officer is posted.
    void IB_QProjOffsEditAfterPost(data::LiveQuery& sender);
    // The two-group summary shows only groups whose total is not 0.
    bool IB_QProdItemsQRGrpFilterRecord(data::LiveQuery& sender);

    // --- start-up and shutdown (defined in datamodule/startup/) -------------------------------
    // The start-up sequence: settings and installation values, the command line (`arguments`,
    // without the program name), the login and the silent connection, the role gate, the
    // filters and the projects. Run once, after the record events are bound.
    void DataModuleCreate(const QStringList& arguments);
    // Disconnects once; a dead server's attachment is released all the same.
    void DataModuleDestroy();
    // Refuses every connection attempt silently once a login was cancelled or the program ends.
    void IB_Connection1BeforeConnect();
    // The error box after the last refused login, then the end of the program.
    void IB_Connection1LoginFailure();
    // Asks the application to end (empty: the application is asked to quit).
    std::function<void()> onTerminate;
    // Closes the main window; false when there is none yet.
    std::function<bool()> closeMainWindow;
    // Set once start-up or a failed login has asked the application to end.
    bool terminationAsked = false;
    // Where the schema cache would go (the dataset layer keeps none; the preferences show it).
    QString SchemaCacheFolder;

private:
    // Binds the preparation and before-close handlers of this module's and the planning
    // datasets (run after every set-up function).
    void bindPreparationHandlers();
    void bindBookmarkHandlers();
    // Points the schedules at the current project exactly while FilterProject is on.
    void followProjectFilter();
    // Condition of the block search on the current stone description.
    QString blockSearchCondition() const;
    // The role rules applied at preparation.
    void applyProductRoleRule(data::LiveQuery& query);
    void applySlabRoleRule(data::LiveQuery& query);
    void applyItemRoleRule(data::LiveQuery& query);
    void applyBlockRoleRule(data::LiveQuery& query);
    // Statements, keys, links, orders, declarations and grid columns of each group.
    void setupProjectDatasets();
    void setupAdministrationDatasets();
    void setupProductDatasets();
    void setupInventoryDatasets();
    void setupCursors();
    void setupEstimateDatasets();
    void setupScheduleDatasets();
    void setupSalesDatasets();
    void setupSawRequestDatasets();
    void setupSawLogDatasets();
    void setupMovementDatasets();
};

// The single instance, set while it exists.
extern TdmLocalStore* dmLocalStore;

}  // namespace quarvo::core
