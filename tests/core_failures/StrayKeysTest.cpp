#include "core/dialogs/ConfigurableDialogForm.h"
#include "core/failures/AppException.h"
#include "core/failures/FailureBoxes.h"
#include "platform/data/DbError.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <ibase.h>

#include <stdexcept>

using namespace quarvo;
using namespace quarvo::core;

namespace {

struct Seen {
    QString caption;
    bool closedByStrayKeys = false;
    bool focusLeftFirstButton = false;
    bool terminated = false;
};

// Keys reach the widget that has the focus inside the box, as typed keys do.
void typeInto(ConfigurableDialogForm& form, Qt::Key key)
{
    QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
    QTest::keyClick(target, key);
}

// Raises the failure through the application's handler. The moment its box appears, the keys
// the user had typed for the main window arrive (Tab to the next column, Return); once the box
// has been on screen a while, the user reads it and presses Return.
Seen failWithStrayKeys(std::exception_ptr error)
{
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        QPointer<ConfigurableDialogForm> form = qobject_cast<ConfigurableDialogForm*>(QApplication::activeModalWidget());
        ASSERT_FALSE(form.isNull()) << "no box is showing";
        seen.caption = form->windowTitle();
        typeInto(*form, Qt::Key_Tab);
        typeInto(*form, Qt::Key_Return);
        if (form.isNull() || !form->isVisible()) {
            seen.closedByStrayKeys = true;
            return;
        }
        seen.focusLeftFirstButton = form->focusWidget() != form->buttons().first();
        QTimer::singleShot(failureBoxKeyDelayMs + 200, [form] {
            if (form)
                typeInto(*form, Qt::Key_Return);
        });
    });
    FailureEffects effects;
    effects.terminate = [&seen] { seen.terminated = true; };
    AppException(error, effects);
    return seen;
}

}  // namespace

// A lost connection, a server error and an error of the program itself each show a box whose
// OK or second button can end the program. Keys typed for the window behind must neither close
// the box nor move its focus; the Return the user presses after reading it answers as the box
// says.
TEST(StrayKeysTest, KeysArrivingAsAFailureBoxAppearsAnswerNothing)
{
    const struct {
        const char* caption;
        std::exception_ptr error;
        bool okEndsTheProgram;
    } cases[] = {
        {"Server Not Available",
         std::make_exception_ptr(data::DbError(QStringLiteral("Error reading data from the connection."),
                                               {isc_net_read_err}, QStringLiteral("08006"))),
         false},
        {"Database Error",
         std::make_exception_ptr(data::DbError(QStringLiteral("violation of FOREIGN KEY constraint"),
                                               {isc_foreign_key}, QStringLiteral("23000"))),
         true},
        {"Unknown Error", std::make_exception_ptr(std::runtime_error("bad number")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const Seen seen = failWithStrayKeys(c.error);
        EXPECT_EQ(seen.caption, QString::fromLatin1(c.caption));
        EXPECT_FALSE(seen.closedByStrayKeys);
        EXPECT_FALSE(seen.focusLeftFirstButton);
        EXPECT_EQ(seen.terminated, c.okEndsTheProgram);
    }
}

// The shared dialog takes keys at once again for the next box that is not a failure box.
TEST(StrayKeysTest, TheNextOrdinaryUseOfTheSharedDialogTakesKeysAtOnce)
{
    TabcMessageDialog& shared = SharedMessageDialog();
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<ConfigurableDialogForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->buttons().first()->click();
    });
    EXPECT_EQ(showFailureBox(shared, FailureBox::NumberTooLarge), ui::mrOk);

    shared.Caption = QStringLiteral("Question");
    shared.ButtonCaptions = {QStringLiteral("Yes"), QStringLiteral("No")};
    shared.Buttons = {mbYes, mbNo};
    shared.DlgType = mtConfirmation;
    shared.Message = {QStringLiteral("Continue?")};
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<ConfigurableDialogForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        typeInto(*form, Qt::Key_Tab);
        typeInto(*form, Qt::Key_Return);
        if (form->isVisible())
            form->close();  // the keys were ignored: the test fails below rather than hanging
    });
    EXPECT_EQ(shared.Execute(), ui::mrNo);
}
