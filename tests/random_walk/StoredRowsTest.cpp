// The walk's reading of its database after the walk (tests/walk/StoredRows.h): rows nobody typed
// that a fault stores fail the walk, the blank rows the "New ..." commands make on purpose do
// not while the commands ran as often. Each case stores rows on a copy of the demo database as
// the program or a fault would, then reads it as the walk does.
#include "support/TestDatabase.h"
#include "walk/StoredRows.h"

#include "platform/data/Connection.h"

#include <gtest/gtest.h>

namespace {

using quarvo::test::TempDatabase;
using quarvo::walk::StoredRows;

const QString kNewSale = QStringLiteral("New By-Product Sale");

// A new sale as New By-Product Sale stores it: blank, with a blank first item.
const QStringList newBlankSale = {
    QStringLiteral("INSERT INTO TBLBYPRODSALES (BPSALESIND, BPLOCKSTATE) VALUES (GEN_ID(GEN_TBLBYPRODSALES_BPSALESIND, 1), 'N')"),
    QStringLiteral("INSERT INTO TBLBYPRODITEMS (BPITEMIND, LINKTOBPSALE, BPITEMPAL, BPINCPROC, BPITEMCOST) VALUES "
                   "(GEN_ID(GEN_TBLBYPRODITEMS_BPITEMIND, 1), GEN_ID(GEN_TBLBYPRODSALES_BPSALESIND, 0), 'N', 'N', 0)"),
};

// A blank item added to sale `sale` (an expression) as Down and Enter stored it.
QString blankSaleItem(const QString& sale)
{
    return QStringLiteral("INSERT INTO TBLBYPRODITEMS (BPITEMIND, LINKTOBPSALE, BPITEMPAL, BPINCPROC, BPITEMCOST) VALUES "
                          "(GEN_ID(GEN_TBLBYPRODITEMS_BPITEMIND, 1), %1, 'N', 'N', 0)")
        .arg(sale);
}

// An item of estimate 1 numbered `number` (an expression), nothing else filled.
QString estimateItem(const QString& number)
{
    return QStringLiteral("INSERT INTO TBLESTITEM (JSITEMIND, LINKTOJS, ITEMNO, JSITEMCOMP) VALUES "
                          "(GEN_ID(GEN_TBLESTITEM_JSITEMIND, 1), 1, %1, 'N')")
        .arg(number);
}

const QString blankProject = QStringLiteral(
    "INSERT INTO TBLPROJECT (PROJIND, PROJTYPE, PROJGROUPTYPE, PROJPROG, PROJECTACTIVE) VALUES "
    "(GEN_ID(GEN_TBLPROJECT_PROJIND, 1), 'Y', 'N', 'N', 'Y')");

struct Case {
    const char* name;
    QStringList statements;
    QHash<QString, int> runs;
    QStringList faults;  // a part of each fault line expected, in order
};

}  // namespace

TEST(StoredRows, RowsNobodyTypedFailTheWalkUnlessACommandMadeThemOnPurpose)
{
    const QList<Case> cases = {
        {"nothing stored", {}, {}, {}},
        {"a sale and first item made blank by the command", newBlankSale, {{kNewSale, 1}}, {}},
        {"two such sales, the command run twice", newBlankSale + newBlankSale, {{kNewSale, 2}}, {}},
        {"a blank sale and first item, the command never run", newBlankSale, {},
         {QStringLiteral("1 (TBLBYPRODSALES 4), but \"New By-Product Sale\" ran 0 times")}},
        {"two such sales, the command run once", newBlankSale + newBlankSale, {{kNewSale, 1}},
         {QStringLiteral("2 (TBLBYPRODSALES 4, TBLBYPRODSALES 5)")}},
        {"a second blank item under the command's sale", newBlankSale + QStringList{blankSaleItem(QStringLiteral("4"))},
         {{kNewSale, 1}}, {QStringLiteral("TBLBYPRODITEMS BPITEMIND 6 (in TBLBYPRODSALES BPSALESIND 4)")}},
        {"a blank item in a sale the database held", {blankSaleItem(QStringLiteral("3"))}, {{kNewSale, 5}},
         {QStringLiteral("a row nobody typed is stored: TBLBYPRODITEMS BPITEMIND 5 (in TBLBYPRODSALES BPSALESIND 3)")}},
        {"a typed item in a sale the database held",
         {QStringLiteral("INSERT INTO TBLBYPRODITEMS (BPITEMIND, LINKTOBPSALE, BPITEMLENGTH) VALUES "
                         "(GEN_ID(GEN_TBLBYPRODITEMS_BPITEMIND, 1), 3, 1200)")},
         {}, {}},
        {"a blank project", {blankProject}, {}, {QStringLiteral("TBLPROJECT PROJIND 5")}},
        {"a work order typed under a blank project",
         {blankProject, QStringLiteral("INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO) VALUES "
                                       "(GEN_ID(GEN_TBLWORKORDER_WOIND, 1), 5, 'WNEW')")},
         {}, {QStringLiteral("TBLPROJECT PROJIND 5")}},
        {"an estimate item with the number the program gives", {estimateItem(QStringLiteral("5"))}, {},
         {QStringLiteral("TBLESTITEM JSITEMIND 7 (in TBLESTIMATE JOBIND 1)")}},
        {"an estimate item with its number typed over", {estimateItem(QStringLiteral("1000000000"))}, {}, {}},
        {"a blank first cost line of a product made by New Product",
         {QStringLiteral("INSERT INTO TBLPRODUCTS (PRODIND, SHORTID) VALUES (GEN_ID(GEN_TBLPRODUCTS_PRODIND, 1), 'XXX')"),
          QStringLiteral("INSERT INTO TBLPRODUCTITEMS (PRODITEMIND, LINKTOPRODUCT, SMALLPRODIND, BASIS) VALUES "
                         "(GEN_ID(GEN_TBLPRODUCTITEMS_ID, 1), GEN_ID(GEN_TBLPRODUCTS_PRODIND, 0), 1, 'N')")},
         {{QStringLiteral("New Product"), 1}}, {}},
        {"items left behind by a deleted sale",
         {QStringLiteral("ALTER TRIGGER TBLBYPRODSALES_AD INACTIVE"), QStringLiteral("DELETE FROM TBLBYPRODSALES WHERE BPSALESIND = 1")},
         {}, {QStringLiteral("sale items without their sale: 2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDatabase db(true);
        const StoredRows stored(db.path());
        {
            auto connection = db.connect();
            for (const QString& statement : c.statements)
                connection->executeImmediate(statement);
        }
        const QStringList faults = stored.faults(c.runs);
        EXPECT_EQ(faults.size(), c.faults.size()) << faults.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < faults.size() && i < c.faults.size(); ++i)
            EXPECT_TRUE(faults[i].contains(c.faults[i])) << faults[i].toStdString() << "\nexpected: " << c.faults[i].toStdString();
    }
}
