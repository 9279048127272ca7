#include "core/failures/AppException.h"

#include "core/dialogs/MessageDialog.h"
#include "core/failures/FailureBoxes.h"
#include "core/failures/FailureClass.h"
#include "core/globals/ProcessValues.h"
#include "core/util/ConversionError.h"
#include "core/mainwindow/IMainWindow.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/SecurityService.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Application.h"

#include <QGuiApplication>

#include <optional>

#include <ibase.h>

namespace quarvo::core {

namespace {

struct Failure {
    QString message;  // as raised
    QList<intptr_t> codes;
    bool silent = false;
    bool refusal = false;  // the user's own slip, refused by the dataset layer
    bool noAccess = false;  // user accounts asked for on a database opened without the server
};

Failure describeFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const data::AbortError&) {
        return {QString(), {}, true};
    } catch (const data::AccountsNeedServerError& e) {
        return {e.text(), {}, false, true, true};
    } catch (const data::DbError& e) {
        return {e.message(), e.codes(), false, e.isRefusal()};
    } catch (const ConversionError& e) {
        return {QString::fromStdString(e.what()), {}, false, true};  // a value the user typed
    } catch (...) {
        return {ui::exceptionText(error), {}, false};
    }
}

// A column value as the conflict box shows it.
QString valueText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("(empty)");
    switch (v.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    default:
        return v.toString();
    }
}

// The row another user saved first, when both changed some of its columns.
std::optional<data::RowChangedError> clashingRowChange(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const data::RowChangedError& e) {
        if (!e.clashes().isEmpty())
            return e;
    } catch (...) {
    }
    return std::nullopt;
}

void restoreCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

class Handler {
public:
    Handler(const Failure& failure, std::exception_ptr error, const FailureEffects& effects)
        : failure_(failure), error_(error), fx_(effects),
          dialog_(effects.dialog ? *effects.dialog : SharedMessageDialog())
    {
    }

    // Runs the steps of every class that holds, in order, until one is done with the failure.
    void run()
    {
        // Said as the other refusals of user management are, under "No Access".
        if (failure_.noAccess) {
            restoreCursor();
            ok(FailureBox::NoAccess);
            return;
        }
        // Said plainly, and OK goes back to the edit: the value can be corrected.
        if (failure_.refusal) {
            restoreCursor();
            ok(FailureBox::InvalidValue);
            return;
        }
        for (FailureClass c : matchingFailureClasses(failure_.message, failure_.codes))
            if (handled(c))
                return;
    }

private:
    bool ok(FailureBox box) { return showFailureBox(dialog_, box, failure_.message, capsLock()) == ui::mrOk; }
    bool capsLock() const { return fx_.capsLockOn && fx_.capsLockOn(); }

    void terminate()
    {
        if (fx_.terminate)
            fx_.terminate();
    }

    // Into the first panel of the main window's status bar, when there is a main window.
    void showStatus(const QString& text)
    {
        if (fx_.showStatus)
            fx_.showStatus(text);
        else if (Main)
            Main->setStatusPanel(0, text);
    }

    void cancelEdits()
    {
        if (!fx_.connection)
            return;
        const QList<data::Transaction*> transactions = fx_.connection->transactions();
        for (data::Transaction* t : transactions) {
            if (fx_.cancelPendingEdits)
                fx_.cancelPendingEdits(*t);
            else
                t->cancelPending();
        }
    }

    // True when the failure needs nothing further.
    bool handled(FailureClass c)
    {
        switch (c) {
        case FailureClass::LoginFailed:
            bLoginAborted = true;
            return true;
        case FailureClass::EditConflict:
            showEditConflict();
            return true;
        case FailureClass::ReadPermission:
            // The box says the program now ends: after its OK nothing more is shown. Closed
            // without OK, the later classes of the same message are reported as well.
            if (!ok(FailureBox::PermissionRead))
                return false;
            restoreCursor();
            terminate();
            return true;
        case FailureClass::WritePermission:
            // A refusal for want of a privilege never ends the program: OK abandons the refused
            // edits, closing the box leaves them for the user to correct or cancel.
            if (ok(FailureBox::PermissionWrite))
                cancelEdits();
            restoreCursor();
            return true;
        case FailureClass::ValueOutOfRange:
            ok(FailureBox::NumberTooLarge);
            return true;
        case FailureClass::InvalidDate:
            if (!ok(FailureBox::InvalidDateCancel))
                return false;
            cancelEdits();
            restoreCursor();
            return true;
        case FailureClass::EscapeToAbandon:
            if (!ok(FailureBox::InvalidDateEscape))
                return false;
            restoreCursor();
            return true;
        case FailureClass::ServerUnavailable:
        case FailureClass::LoginRefused:
            if (ok(c == FailureClass::ServerUnavailable ? FailureBox::ServerNotAvailable : FailureBox::PasswordError))
                restoreCursor();
            else
                terminate();
            return true;
        case FailureClass::DynamicSql:
            return true;
        case FailureClass::DatasetRefusal:
            ok(FailureBox::NoPermission);
            return true;
        case FailureClass::BusyFetching:
            showStatus(QStringLiteral("Busy fetching records...."));
            return true;
        case FailureClass::DatabaseError:
        case FailureClass::UnknownError:
            if (ok(c == FailureClass::DatabaseError ? FailureBox::DatabaseError : FailureBox::UnknownError))
                terminate();
            else
                restoreCursor();
            return true;
        }
        return true;
    }

    // The edit itself is left alone: the user chooses to refresh or cancel. When both users
    // changed the same columns, the box names them with both values, and the user takes the
    // other's values or keeps his own for the next save.
    void showEditConflict()
    {
        const QString t = trimmedFailureText(failure_.message);
        const bool locked = failure_.codes.contains(isc_lock_conflict) ||
                            t.contains(QStringLiteral("ISC ERROR CODE:%1").arg(isc_lock_conflict));
        if (const std::optional<data::RowChangedError> changed = locked ? std::nullopt : clashingRowChange(error_)) {
            QStringList lines;
            for (const data::ValueClash& clash : changed->clashes())
                lines << QStringLiteral("   %1: %2, yours %3").arg(clash.shownAs, valueText(clash.saved), valueText(clash.own));
            if (showSavedValuesChoice(dialog_, lines) == ui::mrNo)
                changed->takeSavedValues();
            return;
        }
        ok(locked ? FailureBox::EditConflict : FailureBox::VersionSuperseded);
    }

    const Failure& failure_;
    std::exception_ptr error_;
    const FailureEffects& fx_;
    TabcMessageDialog& dialog_;
};

}  // namespace

void AppException(std::exception_ptr error, const FailureEffects& effects)
{
    const Failure failure = describeFailure(error);
    if (failure.silent)
        return;
    Handler(failure, error, effects).run();
}

void terminateApplication()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void installAppException(FailureEffects effects)
{
    if (!effects.terminate)
        effects.terminate = terminateApplication;
    ui::Application::setExceptionHandler(
        [effects = std::move(effects)](std::exception_ptr error) { AppException(error, effects); });
}

}  // namespace quarvo::core
