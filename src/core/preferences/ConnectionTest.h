#pragma once

#include <QString>

namespace quarvo::data { class Connection; }

namespace quarvo::core {

class IMainWindow;

// The two marks the connection test leaves on the dialog.
struct ConnectionTestFlags {
    bool bTestSuccess = false;
    bool bTestConn = false;
};

// The nominated database of the test: the "Server Name" box (empty: the embedded engine on a
// local file) and the database box.
struct ConnectionTarget {
    QString server;
    QString path;
};

// Gives the dialog's private connection its fixed parameters.
void setUpPrivateConnection(data::Connection& con);

// "Test Connection": asks to proceed, saves the edits when any are unsaved and the program's
// link still answers (on a lost link nothing is tried), logs in to the nominated database on
// the private connection, says that it passed and what becomes of the edits (saved before the
// test; carried over, to be posted again and saved on the new connection; lost, for rows
// written by other statements), then moves the program's connection there with that login and
// saves the settings. Returns false when the user did not confirm. A failure shows the error box, clears
// bConnectionOK and both flags, puts the program's connection back as it was and throws again;
// when the program is left without a connection while it holds the edits of the one before,
// it says that they are not saved and wait for the next connection.
bool runConnectionTest(data::Connection& privateConnection, data::Connection& moduleConnection,
                       const ConnectionTarget& target, ConnectionTestFlags& flags, IMainWindow* main);

}  // namespace quarvo::core
