#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportRun.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

class QWidget;

namespace quarvo::data {
class Transaction;
}

namespace quarvo::reports {

// How a report is launched. Every report and sheet the program previews goes through
// launchReport(), and a report written straight to a file is made by the same makeReport();
// the switches below give the variants (main-window commands use the defaults; sheets printed
// from production windows switch some steps off).
struct LaunchOptions {
    // Show the report options dialog first when the setting UseReportDialog is on.
    bool optionsDialog = true;
    // The report reads in a transaction of its own, made for this launch like the one given
    // (off: in the one given), so that no other launch ends it while the report still reads.
    bool reportTransaction = true;
    // Fill the frame's logo (RptLogo, loaded from LogoFilePath) and title lines
    // (QRLabelMainText, QRLabelSecondText, in the font TitlesFont).
    bool frame = true;
    // Stretch the logo to its frame (off: the picture keeps its size).
    bool stretchLogo = true;
    // Apply the page range last confirmed in the options dialog.
    bool pageRange = true;
    // Hourglass while the report is set up.
    bool busyCursor = true;
};

// The report logo named by LogoFilePath cannot be read. The user is told which file, in a box of
// its own: a setting to mend, not a failure of the program.
class LogoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What happened to a launch request.
enum class LaunchResult {
    Previewed,    // the preview window is open and owns the report
    Cancelled,    // the options dialog was cancelled; nothing else happened
    AlreadyOpen,  // a report of this class is still previewed: that preview was brought to the front
    Failed        // the set-up failed; the error went to the application's error handler
};

// The outside world of the launch sequence. The program's own host uses the settings, the
// options dialog, the data module's report transaction, the preview window and the
// application's error handler; tests install their own.
class LaunchHost {
public:
    virtual ~LaunchHost() = default;
    virtual void setBusyCursor(bool busy);
    virtual bool useReportDialog() const;
    // Shows the options dialog modally over `owner`; true when it closed with OK.
    virtual bool confirmOptions(QWidget* owner);
    // A new transaction for one report, on the connection of `like` and of its kind.
    virtual std::unique_ptr<data::Transaction> newReportTransaction(data::Transaction& like);
    virtual QString logoFilePath() const;
    virtual QString mainText() const;
    virtual QString secondText() const;
    virtual QString titlesFont() const;
    // The page range confirmed last (0 = not set).
    virtual int firstPage() const;
    virtual int lastPage() const;
    virtual void processEvents();
    // Shows the report in a preview window, which takes it over and frees it when it closes;
    // `closed` runs then. Generates the pages; a failure of the report is thrown once the window
    // has closed. Returns the window (null when the host shows none).
    virtual QWidget* preview(std::unique_ptr<report::Printable> report, QWidget* owner, std::function<void()> closed);
    // Tells the user why a report failed. A failure of one report ends only that report: the
    // application's handler, whose boxes may end the program, hears only of failures that
    // concern more than the report (the server gone, a login refused, no access).
    virtual void reportError(std::exception_ptr error);
};

// The host in force; setLaunchHost(nullptr) restores the program's own.
LaunchHost& launchHost();
void setLaunchHost(LaunchHost* host);

// One preview per report class: the registry of report classes being previewed.
namespace registry {
bool isOpen(const QString& reportClass);
// The preview window of an open report class, or null.
QWidget* window(const QString& reportClass);
// Every open report class.
QStringList openClasses();
// Closes the preview of a report class at once, so that the class can be launched again with
// what is current now. False when a preview stays open (it is still generating its pages).
bool closePreview(const QString& reportClass);
}  // namespace registry

// Builds a report for one launch in `run`, the run its queries are given (they read in the run's
// transaction); may throw (the launcher hands the error on). A query it opens already works in
// the run: a stalled link shows the waiting state, whose Cancel ends this launch.
using ReportFactory = std::function<std::unique_ptr<report::Printable>(report::ReportRun& run)>;
// The command's own set-up: parameters, labels, enabled bands, SQL lines, opening queries.
using ReportSetup = std::function<void(report::Printable&)>;

// The launch sequence. When `reportClass` is already being previewed, brings that preview
// to the front and returns AlreadyOpen without any other step. Otherwise: hourglass; the
// options dialog (when asked and the setting is on; Cancel ends here); makeReport(); the page
// range; preview. A failure after the dialog frees the report, restores the cursor and goes to
// the host's error handler.
LaunchResult launchReport(const QString& reportClass, data::Transaction& transaction, const ReportFactory& create,
                          const ReportSetup& setup, const LaunchOptions& options = {}, QWidget* owner = nullptr);

// The report of one launch, with the run it works in: the run with its own transaction like
// `transaction` (or reading in `transaction` itself, as `options` say); create the report in it,
// which keeps the run; logo and title lines; `setup`. May throw; throws data::AbortError when the
// run was cancelled meanwhile (the user cancelled a wait of the set-up).
std::unique_ptr<report::Printable> makeReport(LaunchHost& host, data::Transaction& transaction,
                                              const ReportFactory& create, const ReportSetup& setup,
                                              const LaunchOptions& options);

// The box text for a report that failed for a reason of its own.
QString reportFailedText(const QString& why);

// Steps 5 and 6 on their own, for reports that set up their frame themselves: loads the logo
// into every item named RptLogo (throws std::runtime_error naming the file when it cannot be
// read) and sets the title lines.
void applyFrame(report::Printable& report, const LaunchHost& host, bool stretchLogo);

}  // namespace quarvo::reports
