/*
 * Builds the label/value rows that describe a connection and shows them in a two-column list
 * window. connectionStatus first reports what needs no server query: the client library version
 * and the server name. When the connection is down it stops there, adding only the stored database
 * path. Otherwise it reads the rest in one query, on a short read-only transaction that it commits
 * itself. TfrmStatus calls it once, in its constructor, so the list is a snapshot and is not
 * refreshed while the window stays open.
 */
#include "core/monitor/TfrmStatus.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Firebird.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quarvo::core {

QList<QPair<QString, QString>> connectionStatus(data::Connection& connection)
{
    QList<QPair<QString, QString>> rows;
    // The client version packs the major number in the high byte and the minor number in the low
    // byte: 1029 (4*256+5) is shown as 4.5.
    const unsigned client = data::fb().util()->getClientVersion();
    rows.append({QStringLiteral("Client library"), QStringLiteral("Firebird client %1.%2").arg(client >> 8).arg(client & 0xFF)});
    const QString server = connection.param(QStringLiteral("SERVER"));
    rows.append({QStringLiteral("Server"), server.isEmpty() ? QStringLiteral("(embedded engine)") : server});
    if (!connection.connected()) {
        rows.append({QStringLiteral("Database"), connection.param(QStringLiteral("PATH"))});
        rows.append({QStringLiteral("Connection"), QStringLiteral("not connected")});
        return rows;
    }
    // This counts only the program's own transactions that are active on this connection, and it
    // runs before the reading transaction below exists, so that transaction is not included.
    int programTransactions = 0;
    for (const data::Transaction* t : connection.transactions())
        programTransactions += t->active() ? 1 : 0;

    data::Transaction read(connection, data::Isolation::ReadCommitted, /*readOnly=*/true);
    // The columns are, in order: engine version, database file, ODS major, ODS minor, page size,
    // attachment id, user, role, and this attachment's transaction count. The rows below read them
    // back by these positions.
    const QVariantList info = data::selectRow(read, QStringLiteral(
        "SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION'), D.MON$DATABASE_NAME, D.MON$ODS_MAJOR, D.MON$ODS_MINOR, "
        "D.MON$PAGE_SIZE, CURRENT_CONNECTION, CURRENT_USER, CURRENT_ROLE, "
        "(SELECT COUNT(*) FROM MON$TRANSACTIONS T WHERE T.MON$ATTACHMENT_ID = CURRENT_CONNECTION) "
        "FROM MON$DATABASE D"));
    read.commit();
    rows.append({QStringLiteral("Server version"), QStringLiteral("Firebird ") + info.value(0).toString()});
    rows.append({QStringLiteral("Database"), info.value(1).toString().trimmed()});
    rows.append({QStringLiteral("On-disk structure"), QStringLiteral("%1.%2").arg(info.value(2).toInt()).arg(info.value(3).toInt())});
    rows.append({QStringLiteral("Page size"), info.value(4).toString()});
    rows.append({QStringLiteral("Attachment"), info.value(5).toString()});
    rows.append({QStringLiteral("User"), info.value(6).toString().trimmed()});
    rows.append({QStringLiteral("Role"), info.value(7).toString().trimmed()});
    // The server counts this window's own reading transaction too.
    rows.append({QStringLiteral("Open transactions (server)"), QString::number(info.value(8).toInt() - 1)});
    rows.append({QStringLiteral("Open transactions (program)"), QString::number(programTransactions)});
    return rows;
}

TfrmStatus::TfrmStatus(data::Connection& connection, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("Application/Interbase Status Information"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* list = new QTreeWidget(this);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Item"), QStringLiteral("Value")});
    list->setRootIsDecorated(false);
    // The rows are only added after connectionStatus has returned, so a server error never leaves
    // a partial list; the window shows a single Error row instead and still opens.
    try {
        for (const auto& [label, value] : connectionStatus(connection))
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{label, value}));
    } catch (const data::DbError& error) {
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Error"), error.text()}));
    }
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    resize(560, 340);
}

}  // namespace quarvo::core
