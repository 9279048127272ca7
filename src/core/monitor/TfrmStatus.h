#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

namespace quarvo::data {
class Connection;
}

namespace quarvo::core {

// What the status window lists about a connection: the client library and server versions,
// the database and its on-disk structure and page size, the attachment with its user and role,
// and the open transactions (the program's own on this connection, and the server's count).
QList<QPair<QString, QString>> connectionStatus(data::Connection& connection);

// "Application/Interbase Status Information": a modeless window that stays on top and frees
// itself when closed; a new one for every request.
class TfrmStatus : public QDialog {
    Q_OBJECT
public:
    TfrmStatus(data::Connection& connection, QWidget* owner);
};

}  // namespace quarvo::core
