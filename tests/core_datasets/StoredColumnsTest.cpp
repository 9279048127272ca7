// What the datasets write back: a column the server computes (an expression of the select or of
// a view) is shown, never stored, so that saving a row never replaces a stored value with one
// computed from other columns (a part block's entered mass from its current sizes).
#include "StoreFixture.h"

#include "platform/data/WriteStatement.h"

namespace quarvo::core {
namespace {

using StoredColumns = StoreFixture;

// Computed values these statements store on purpose: derived values that follow their sources
// at every save (standard costs, the tax of a sale), and a column's own value rounded or
// upper-cased.
bool storedOnPurpose(const QString& query, const QString& column)
{
    static const QStringList items = {QStringLiteral("CALPROCCOST"), QStringLiteral("CALSTONECOST")};
    static const QStringList sale = {QStringLiteral("BPENTEREDBY"), QStringLiteral("BPTRANSPORTATION"),
                                     QStringLiteral("BPGST"), QStringLiteral("BPCOSTPERM")};
    if (query == QLatin1String("IB_QEstimateItems") || query == QLatin1String("IB_QJScheduleItems"))
        return items.contains(column);
    return query == QLatin1String("IB_QBPSales") && sale.contains(column);
}

TEST_F(StoredColumns, NoStatementWritesAColumnTheServerComputes)
{
    TdmLocalStore& s = connect(QStringLiteral("DBADMIN"));
    s.ApplyRoleGate();
    for (data::LiveQuery* q : s.allQueries()) {
        q->open();
        for (const QString& sql : {q->editSql(), q->insertSql()}) {
            for (const QString& name : data::writtenParameters(sql)) {
                const int c = q->columnIndex(name);
                const data::ColumnInfo* info = c >= 0 ? q->columnInfo(c) : nullptr;
                if (!info || q->decl(name).computed || storedOnPurpose(q->name(), name))
                    continue;  // not a select column, declared never written back, or on purpose
                bool stored = !info->field.isEmpty() && !info->relation.isEmpty();
                if (stored)
                    stored = !value(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS F JOIN RDB$RELATIONS R ON "
                                                   "R.RDB$RELATION_NAME = F.RDB$RELATION_NAME WHERE F.RDB$RELATION_NAME = ? "
                                                   "AND F.RDB$FIELD_NAME = ? AND R.RDB$VIEW_BLR IS NOT NULL AND "
                                                   "F.RDB$BASE_FIELD IS NULL"),
                                    {info->relation, info->field})
                                   .isValid();
                EXPECT_TRUE(stored) << q->name().toStdString() << " writes " << name.toStdString() << " ("
                                    << info->relation.toStdString() << "." << info->field.toStdString() << ")";
            }
        }
        q->close();
    }
}

// Saving a block, slab or billet after changing one column leaves its stored mass alone, for
// the full statements and for the restricted ones of other roles.
TEST_F(StoredColumns, AnEditOfOneColumnKeepsTheStoredMass)
{
    struct Case {
        const char* role;
        data::LiveQuery TdmLocalStore::*query;
        const char* table;
        const char* key;
        const char* column;  // the one column changed
        QVariant value;
    };
    const Case cases[] = {
        {"DBADMIN", &TdmLocalStore::IB_QBlocks, "TBLBLOCK", "BLOCKIND", "COMMENTS", QStringLiteral("mass check")},
        {"DESKTOPUSER", &TdmLocalStore::IB_QBlocks, "TBLBLOCK", "BLOCKIND", "COMMENTS", QStringLiteral("mass check")},
        {"DBADMIN", &TdmLocalStore::IB_QSlabs, "TBLSLAB", "SLABIND", "COMMENT", QStringLiteral("mass check")},
        {"DESKTOPUSER", &TdmLocalStore::IB_QSlabs, "TBLSLAB", "SLABIND", "LOCROW", 7},
        {"DBADMIN", &TdmLocalStore::IB_QItems, "TBLITEM", "ITEMIND", "UNITNAME", QStringLiteral("mass check")},
        {"DESKTOPUSER", &TdmLocalStore::IB_QItems, "TBLITEM", "ITEMIND", "UNITNAME", QStringLiteral("mass check")},
        {"DBADMIN", &TdmLocalStore::IB_QBlockSawLog, "TBLBLOCK", "BLOCKIND", "COMMENTS", QStringLiteral("mass check")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " " + c.table + "." + c.column);
        TdmLocalStore& s = connect(QString::fromLatin1(c.role));
        s.ApplyRoleGate();
        // One block with a slab and a billet, each with an entered mass that the sizes do not give.
        sql(QStringLiteral("DELETE FROM TBLITEM"));
        sql(QStringLiteral("DELETE FROM TBLSLAB"));
        sql(QStringLiteral("DELETE FROM TBLBLOCK"));
        sql(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, \"LENGTH\", WIDTH, HEIGHT, GROSSMASS, PARTIALVOL, "
                           "BLOCKACTIVE, LOGACTIVE) VALUES (1, '0117', 1000, 1000, 1000, 6.813, 2, 'Y', -1)"));
        sql(QStringLiteral("INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, \"LENGTH\", WIDTH, HEIGHT, "
                           "GROSSMASS, SLABACTIVE) VALUES (1, '0117-01', 1, 1, 2000, 900, 30, 6.813, 'Y')"));
        sql(QStringLiteral("INSERT INTO TBLITEM (ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSLAB, \"LENGTH\", WIDTH, HEIGHT, "
                           "GROSSMASS, ITEMACTIVE) VALUES (1, '0117-01-1', 1, 1, 600, 400, 30, 6.813, 'Y')"));
        s.IB_Transaction1.commit();
        s.IB_QBlocks.open();
        s.IB_QSlabs.open();
        s.IB_QItems.open();
        data::LiveQuery& q = s.*c.query;
        q.open();
        ASSERT_TRUE(q.locate({QString::fromLatin1(c.key)}, {1}));
        q.setValue(QString::fromLatin1(c.column), c.value);
        s.IB_Transaction1.commit();
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1")
                            .arg(QString::fromLatin1(c.column), QString::fromLatin1(c.table), QString::fromLatin1(c.key)))
                      .toString(),
                  c.value.toString());
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT GROSSMASS FROM %1 WHERE %2 = 1")
                                   .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.key)))
                             .toDouble(),
                         6.813);
        store_.reset();
    }
}

}  // namespace
}  // namespace quarvo::core
