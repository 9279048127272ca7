// A column that the live statement does not write is read only in grids, edit boxes and pick
// lists, so that typing into it can never be silently lost at the next save.
#include "MainFixture.h"

#include "platform/dataui/DataLink.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_LookupCombo.h"

#include <QLineEdit>

namespace quarvo::workspace {
namespace {

using WritableColumns = MainFixture;

// Each case connects as a role, applies the role gate and opens the row's dataset. It then checks
// one column two ways, through a grid model's item flags and through an edit box's data link, and
// both must match the expected writability.
TEST_F(WritableColumns, OnlyColumnsTheStatementWritesTakeTyping)
{
    struct Case {
        const char* role;
        // A pointer to a member of the store, so one table can name several data sources. It is
        // applied with .* to the fresh store of each case.
        data::DataSource core::TdmLocalStore::*source;
        const char* column;
        bool writable;
    };
    const Case cases[] = {
        {"DBADMIN", &core::TdmLocalStore::dsQBlocks, "HEIGHT", true},
        {"DBADMIN", &core::TdmLocalStore::dsQBlocks, "COMMENTS", true},
        {"DBADMIN", &core::TdmLocalStore::dsQBlocks, "RFIDFULL", false},       // "Full RFID"
        {"DBADMIN", &core::TdmLocalStore::dsQBlocks, "GROSSMASS", false},      // computed from the sizes
        {"DESKTOPUSER", &core::TdmLocalStore::dsQBlocks, "HEIGHT", false},     // the role's statement leaves it out
        {"DESKTOPUSER", &core::TdmLocalStore::dsQBlocks, "BLOCKNO", false},
        {"DESKTOPUSER", &core::TdmLocalStore::dsQBlocks, "COMMENTS", true},
        {"DBADMIN", &core::TdmLocalStore::dsQBPSalesItems, "BPITEMRATE", false},
        {"DBADMIN", &core::TdmLocalStore::dsQBPSalesItems, "TOTALCOST", false},  // calculated
        {"DBADMIN", &core::TdmLocalStore::dsQBPSalesItems, "BPITEMCOST", true},
        {"DBADMIN", &core::TdmLocalStore::dsQJScheduleItems, "SKETCH1", false},
        {"DBADMIN", &core::TdmLocalStore::dsQJScheduleItems, "COMMENT", true},
        {"DBADMIN", &core::TdmLocalStore::dsBlockPSRHead, "BPSRHEADREQUESTED", false},
    };
    for (const Case& c : cases) {
        // Labels every failure with its role and column, since all cases share the same
        // assertions.
        SCOPED_TRACE(std::string(c.role) + " " + c.column);
        // A new connection for every case, so the gating of one role cannot carry into the next.
        core::TdmLocalStore& s = connect(QString::fromLatin1(c.role));
        s.ApplyRoleGate();
        data::DataSource& source = s.*c.source;
        data::LiveQuery& q = *source.dataset();
        // A detail query is opened from its master's current row, so the master opens first when
        // there is one.
        if (q.masterSource() && q.masterSource()->dataset())
            q.masterSource()->dataset()->open();
        q.open();
        // Both checks are made on the current row, so a case without one stops here.
        ASSERT_GE(q.currentRow(), 0) << "the demo rows hold one";

        dataui::LiveQueryModel model;
        // Shows all columns, so modelColumn also finds computed ones such as GROSSMASS; a column
        // it cannot find gives a negative index.
        model.setAllColumns(true);
        model.setDataSource(&source);
        const int column = model.modelColumn(QString::fromLatin1(c.column));
        ASSERT_GE(column, 0);
        // Either flag counts as editable, so a boolean column shown as a check box is judged like
        // any other.
        const bool gridEdits = model.flags(model.index(q.currentRow(), column)) &
                               (Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        EXPECT_EQ(gridEdits, c.writable) << "grid";

        QLineEdit box;
        dataui::DataLink link(&box, [] {});
        link.setDataSource(&source);
        link.setDataField(QString::fromLatin1(c.column));
        EXPECT_EQ(link.canModify(), c.writable) << "edit box";
        // Drops the store before the next case connects, possibly as another role.
        store_.reset();
    }
}

// A pick list whose key column the row's statement does not write offers nothing to choose.
TEST_F(WritableColumns, APickListForAKeyTheStatementDoesNotWriteCannotChoose)
{
    // For each role, a lookup row whose key differs from the block's current stock code is chosen.
    // Only DBADMIN's statement writes LINKTOSTOCKCODE, so only there may the combo choose and the
    // value change.
    for (const char* role : {"DBADMIN", "DESKTOPUSER"}) {
        SCOPED_TRACE(role);
        core::TdmLocalStore& s = connect(QString::fromLatin1(role));
        s.ApplyRoleGate();
        s.IB_QBlocks.open();
        s.IB_QStockCodesLookup.open();
        dataui::TIB_LookupCombo combo;
        combo.setDataSource(&s.dsStockCodesLookup);
        const QVariant before = s.IB_QBlocks.value(QStringLiteral("LINKTOSTOCKCODE"));
        int other = 0;
        // Steps to the first lookup row whose key differs from the current one. If every row
        // matches, other reaches rowCount and the assert below stops the case, since such a choice
        // could not show a change.
        while (other < s.IB_QStockCodesLookup.rowCount() &&
               s.IB_QStockCodesLookup.value(other, s.IB_QStockCodesLookup.columnIndex(QStringLiteral("STOCKCODEIND"))) == before)
            ++other;
        ASSERT_LT(other, s.IB_QStockCodesLookup.rowCount());
        const bool writes = QLatin1String(role) == QLatin1String("DBADMIN");
        EXPECT_EQ(combo.canChoose(), writes);
        combo.choose(other);
        // For DESKTOPUSER the value must stay equal to before, so choosing on a read-only key has
        // no effect.
        EXPECT_EQ(s.IB_QBlocks.value(QStringLiteral("LINKTOSTOCKCODE")) != before, writes);
        // Drops the pending change made by choose before the store is reset.
        s.IB_QBlocks.cancelPending();
        store_.reset();
    }
}

}  // namespace
}  // namespace quarvo::workspace
