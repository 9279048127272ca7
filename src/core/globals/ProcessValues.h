#pragma once

#include <QString>

// Values shared by the whole process that are never stored: false, zero or empty at start.
namespace quarvo::core {

// Start-up flags.
inline bool bConnectionOK = false;
inline bool bLoginAccepted = false;
inline bool bLoginAborted = false;
inline QString HomeDrive;

// Set when the user has changed their password in this run.
inline bool bPasswordChanged = false;

// Block filters of the main window, read by the block list's statement.
inline bool FilterAudit = false;
inline bool FilterOutstanding = false;
inline bool FilterFinalNoTag = false;

// Reporting month 1 to 12, set when the main window is created.
inline int ReportMonth = 0;

// Page range of the next report; 0 means not set.
inline int ReportFirstPage = 0;
inline int ReportLastPage = 0;

inline bool ReportCurrentRoundOnly = false;
inline bool ReportAlwaysPreview = false;

// The user's names kept by "Edit Login" for e-mailing a report.
inline QString UserFirstName;
inline QString UserLastName;

// Whether user alert mails are sent. Off: this installation sends no alerts.
inline bool EmailAlertsActive = false;

// Work-area numbers as the setting LastPanel stores them.
enum WorkArea { waInventory = 0, waAdministration = 1, waProducts = 2, waEstimates = 3, waByProductSales = 4,
                waSchedules = 5 };

// Resets every value to its start state (for tests that run several start-ups in one process).
void resetProcessValues();

}  // namespace quarvo::core
