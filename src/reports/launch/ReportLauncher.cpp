#include "reports/launch/ReportLauncher.h"

#include "core/failures/FailureClass.h"
#include "core/settings/Settings.h"
#include "platform/data/DbError.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"
#include "reports/options/TOKHelpRightDlg.h"
#include "reports/preview/TQRStandardPreview.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace quarvo::reports {

namespace {

LaunchHost* installedHost = nullptr;

LaunchHost& programHost()
{
    static LaunchHost host;
    return host;
}

// Report classes being previewed, with their windows (null while the launch is under way).
QHash<QString, QPointer<QWidget>>& openReports()
{
    static QHash<QString, QPointer<QWidget>> open;
    return open;
}

// Restores the cursor on every way out of a scope that set the hourglass.
class BusyCursor {
public:
    BusyCursor(LaunchHost& host, bool on) : host_(host), on_(on)
    {
        if (on_)
            host_.setBusyCursor(true);
    }
    ~BusyCursor() { restore(); }
    void restore()
    {
        if (on_)
            host_.setBusyCursor(false);
        on_ = false;
    }

private:
    LaunchHost& host_;
    bool on_;
};

}  // namespace

void LaunchHost::setBusyCursor(bool busy)
{
    if (!qApp)
        return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool LaunchHost::useReportDialog() const { return core::UseReportDialog; }

bool LaunchHost::confirmOptions(QWidget* owner)
{
    TOKHelpRightDlg dialog(owner);
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<data::Transaction> LaunchHost::newReportTransaction(data::Transaction& like)
{
    return std::make_unique<data::Transaction>(like.connection(), like.isolation(), like.readOnly(), like.waits());
}

QString LaunchHost::logoFilePath() const { return core::LogoFilePath; }
QString LaunchHost::mainText() const { return core::MainText; }
QString LaunchHost::secondText() const { return core::SecondText; }
QString LaunchHost::titlesFont() const { return core::TitlesFont; }
int LaunchHost::firstPage() const { return core::ReportFirstPage; }
int LaunchHost::lastPage() const { return core::ReportLastPage; }

void LaunchHost::processEvents()
{
    if (qApp)
        QCoreApplication::processEvents();
}

QWidget* LaunchHost::preview(std::unique_ptr<report::Printable> report, QWidget* owner, std::function<void()> closed)
{
    QPointer<TQRStandardPreview> window = TQRStandardPreview::CreatePreview(owner, report.get());
    // The window owns the report from now on and frees it after itself.
    auto* held = report.release();
    QObject::connect(window, &QObject::destroyed, [held, closed = std::move(closed)] {
        delete held;
        // The pages and rows of a long report go back to the system, not only to the heap: once
        // the window's own parts (its pictures, its backing store) are gone as well.
        QTimer::singleShot(0, [] { report::returnFreedMemory(); });
        if (closed)
            closed();
    });
    window->generate();
    return window;
}

namespace {

// Whether a failure concerns the report alone: anything but the server gone, a login refused or
// a user without access to the data, of which the application's handler tells (and after which
// the program may have to end). Its boxes for the rest speak of edits, or offer to end the program
// when nothing else needs to end.
bool reportAlone(core::FailureClass c)
{
    switch (c) {
    case core::FailureClass::LoginFailed:
    case core::FailureClass::ReadPermission:
    case core::FailureClass::ServerUnavailable:
    case core::FailureClass::LoginRefused:
        return false;
    default:
        return true;
    }
}

bool reportAlone(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const data::AbortError&) {
        return false;  // cancelled: the handler says nothing
    } catch (const data::DbError& e) {
        return reportAlone(core::classifyFailure(e.message(), e.codes()));
    } catch (...) {
        return reportAlone(core::classifyFailure(ui::exceptionText(error), {}));
    }
}

}  // namespace

void LaunchHost::reportError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const report::NothingToPrint& nothing) {
        ui::showMessage(QString::fromStdString(nothing.what()));
    } catch (const LogoError& logo) {
        ui::ask(ui::BoxType::Error, QString(),
                QString::fromStdString(logo.what()) +
                    QStringLiteral("\r\nNo report was printed. The logo file is chosen in the Application Preferences."),
                {ui::StdButton::Ok});
    } catch (...) {
        if (reportAlone(error))
            ui::ask(ui::BoxType::Error, QStringLiteral("Report Failed"), reportFailedText(ui::exceptionText(error)),
                    {ui::StdButton::Ok});
        else
            ui::Application::handleException(error);
    }
}

QString reportFailedText(const QString& why)
{
    return QStringLiteral("The report could not be made. The reason given:\r\n") + why +
           QStringLiteral("\r\nThe report was closed; the rest of the program is not affected.");
}

LaunchHost& launchHost()
{
    return installedHost ? *installedHost : programHost();
}

void setLaunchHost(LaunchHost* host)
{
    installedHost = host;
}

namespace registry {

bool isOpen(const QString& reportClass)
{
    return openReports().contains(reportClass);
}

QWidget* window(const QString& reportClass)
{
    return openReports().value(reportClass);
}

QStringList openClasses()
{
    return openReports().keys();
}

bool closePreview(const QString& reportClass)
{
    QPointer<QWidget> window = openReports().value(reportClass);
    if (!window)
        return !openReports().contains(reportClass);
    if (!window->close())
        return false;
    // Freed now rather than later, so that the class is free when this returns.
    delete window.data();
    return !openReports().contains(reportClass);
}

}  // namespace registry

void applyFrame(report::Printable& report, const LaunchHost& host, bool stretchLogo)
{
    const QString logoFile = host.logoFilePath();
    const QString mainText = host.mainText();
    const QString secondText = host.secondText();
    const QString font = host.titlesFont();
    report.forEachReport([&](report::Report& r) {
        if (report::ReportItem* logo = r.item(QStringLiteral("RptLogo"))) {
            QImageReader reader(logoFile);
            QImage picture = reader.read();
            if (picture.isNull())
                throw LogoError(("Cannot load the report logo " + logoFile + ": " + reader.errorString())
                                    .toStdString());
            logo->image = picture;
            logo->stretchImage = stretchLogo;
        }
        for (const auto& [name, text] : {std::pair{QStringLiteral("QRLabelMainText"), mainText},
                                         std::pair{QStringLiteral("QRLabelSecondText"), secondText}}) {
            if (report::ReportItem* label = r.item(name)) {
                label->text = text;
                label->font.setFamily(font);
            }
        }
    });
}

std::unique_ptr<report::Printable> makeReport(LaunchHost& host, data::Transaction& transaction,
                                              const ReportFactory& create, const ReportSetup& setup,
                                              const LaunchOptions& options)
{
    std::unique_ptr<data::Transaction> own =
        options.reportTransaction ? host.newReportTransaction(transaction) : nullptr;
    auto run = own ? std::make_unique<report::ReportRun>(std::move(own))
                   : std::make_unique<report::ReportRun>(transaction);
    std::unique_ptr<report::Printable> report = create(*run);
    report->keepRun(std::move(run));
    if (options.frame)
        applyFrame(*report, host, options.stretchLogo);
    if (setup)
        setup(*report);
    // Cancelled in a waiting state of its set-up (the wait may have met its rows all the same):
    // nothing is shown.
    if (report->run().cancelled())
        throw data::AbortError();
    return report;
}

LaunchResult launchReport(const QString& reportClass, data::Transaction& transaction, const ReportFactory& create,
                          const ReportSetup& setup, const LaunchOptions& options, QWidget* owner)
{
    LaunchHost& host = launchHost();
    auto& open = openReports();
    if (open.contains(reportClass)) {
        // One preview per report class: the open one comes to the front, untouched.
        if (QWidget* window = open.value(reportClass)) {
            window->showNormal();
            window->raise();
            window->activateWindow();
        }
        return LaunchResult::AlreadyOpen;
    }
    BusyCursor cursor(host, options.busyCursor);
    if (options.optionsDialog && host.useReportDialog() && !host.confirmOptions(owner))
        return LaunchResult::Cancelled;
    open.insert(reportClass, nullptr);
    try {
        std::unique_ptr<report::Printable> report = makeReport(host, transaction, create, setup, options);
        cursor.restore();
        if (options.pageRange) {
            if (host.firstPage() != 0)
                report->firstPage = host.firstPage();
            if (host.lastPage() != 0)
                report->lastPage = host.lastPage();
        }
        host.processEvents();
        auto closed = std::make_shared<bool>(false);
        QPointer<QWidget> window = host.preview(std::move(report), owner, [reportClass, closed] {
            *closed = true;
            openReports().remove(reportClass);
        });
        // The preview may have closed already (a host without window, or a fast close).
        if (!*closed && window && open.contains(reportClass))
            open.insert(reportClass, window);
        else if (!window)
            open.remove(reportClass);
        return LaunchResult::Previewed;
    } catch (...) {
        open.remove(reportClass);
        cursor.restore();
        host.reportError(std::current_exception());
        return LaunchResult::Failed;
    }
}

}  // namespace quarvo::reports
