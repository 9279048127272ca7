/*
 * Tests the dbhandler pieces one at a time: how PromptUser chooses a box, the fetch dialog, the
 * timer handler, installing and removing the application handler, graphics streaming, the screen
 * cursor and the database error dialog. ScriptedAsker records each box that would be shown and
 * answers from its script, so no real message box appears. Tests that change global handlers keep
 * the previous ones and put them back before they end.
 */
#include "core/dbhandler/ApplicationHandler.h"
#include "core/dbhandler/FetchHandler.h"
#include "core/dbhandler/PromptUser.h"
#include "core/dbhandler/TdlgCancelQuery.h"
#include "core/dbhandler/TdlgError.h"
#include "core/dbhandler/TimerHandler.h"

#include "platform/data/DbError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>
#include <ibase.h>

using namespace quarvo;
using namespace quarvo::dbhandler;
using ui::StdButton;

TEST(PromptUserTest, TypeAndCancelDecideTheBox)
{
    struct Case {
        int type;
        bool allowCancel;
        ui::ModalResult answer;
        ui::BoxType box;
        QList<StdButton> buttons;
    };
    // Type 0 asks for a confirmation and type 1 for a warning. Allowing cancel gives Yes, No and
    // Cancel; without it the buttons are Ok and Cancel. The scripted answer comes back unchanged.
    const Case cases[] = {
        {0, true, ui::mrNo, ui::BoxType::Confirmation, {StdButton::Yes, StdButton::No, StdButton::Cancel}},
        {0, true, ui::mrYes, ui::BoxType::Confirmation, {StdButton::Yes, StdButton::No, StdButton::Cancel}},
        {0, false, ui::mrCancel, ui::BoxType::Confirmation, {StdButton::Ok, StdButton::Cancel}},
        {1, false, ui::mrOk, ui::BoxType::Warning, {StdButton::Ok, StdButton::Cancel}},
        {1, true, ui::mrCancel, ui::BoxType::Warning, {StdButton::Yes, StdButton::No, StdButton::Cancel}},
    };
    for (const Case& c : cases) {
        ui::ScriptedAsker asker({c.answer});
        EXPECT_EQ(PromptUser(QStringLiteral("Save changes?"), c.type, c.allowCancel), c.answer);
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].type, c.box);
        EXPECT_EQ(asker.shown()[0].text, QStringLiteral("Save changes?"));
        EXPECT_EQ(asker.shown()[0].buttons, c.buttons);
    }
}

TEST(PromptUserTest, UnknownTypeShowsNothingAndAborts)
{
    ui::ScriptedAsker asker;
    TIB_ApplicationHandler_VCL handler;
    // A type other than 0 or 1 shows no box at all and returns 3, whether or not cancel is
    // allowed.
    EXPECT_EQ(handler.promptUser(QStringLiteral("x"), 2, true), 3);
    EXPECT_EQ(handler.promptUser(QStringLiteral("x"), -1, false), 3);
    EXPECT_TRUE(asker.shown().isEmpty());
}

TEST(FetchHandlerTest, DialogAppearsOnFirstShowAndFollowsTheValues)
{
    TIB_FetchHandler_VCL fetch;
    fetch.setCaption(QStringLiteral("Blocks"));
    fetch.setRowNum(10);
    // The dialog is created only the first time it is made visible. Hiding it later keeps the same
    // object.
    EXPECT_EQ(fetch.dlgCancelQuery(), nullptr);  // nothing shown before Visible
    fetch.setVisible(true);
    TdlgCancelQuery* dialog = fetch.dlgCancelQuery();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Blocks"));
    EXPECT_EQ(dialog->lbFetching->text(), QStringLiteral("Fetching Query Results"));
    EXPECT_EQ(dialog->lbRowNum->text(), QStringLiteral("Row# 10"));
    fetch.setRowNum(250);
    EXPECT_EQ(dialog->lbRowNum->text(), QStringLiteral("Row# 250"));
    // An empty caption falls back to the application name.
    fetch.setCaption(QString());
    EXPECT_EQ(dialog->windowTitle(), QApplication::applicationName());
    dialog->setWindowState(Qt::WindowMinimized);
    // setWindowStateNormal must undo a minimise, otherwise the dialog would stay out of view
    // during a long fetch.
    fetch.setWindowStateNormal();
    EXPECT_FALSE(dialog->windowState() & Qt::WindowMinimized);
    fetch.setVisible(false);
    EXPECT_EQ(fetch.dlgCancelQuery(), dialog);  // kept until the handler goes
    EXPECT_FALSE(dialog->isVisible());
}

TEST(TimerHandlerTest, RunsItsEventWhileEnabled)
{
    int ticks = 0;
    auto timer = std::make_unique<TIB_TimerHandler_VCL>();
    timer->setInterval(5);
    timer->setOnTimer([&ticks] { ++ticks; });
    EXPECT_FALSE(timer->enabled());
    timer->setEnabled(true);
    EXPECT_EQ(timer->interval(), 5);
    QElapsedTimer clock;
    clock.start();
    // Waits up to five seconds for two ticks. After the timer is disabled, 30 ms must pass without
    // a further tick.
    while (ticks < 2 && clock.elapsed() < 5000)
        QTest::qWait(10);
    EXPECT_GE(ticks, 2);
    timer->setEnabled(false);
    const int stopped = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, stopped);
}

TEST(ApplicationHandlerTest, StartUpInstallsOnlyWhatIsMissing)
{
    // Nothing installed: the handler becomes the layer's handler and the exception display.
    auto previousExceptionHandler = ui::Application::setExceptionHandler({});
    TIB_ApplicationHandler_VCL& handler = InitializeApplicationHandler();
    EXPECT_EQ(&data::uiHandler(), static_cast<data::UiHandler*>(&handler));
    EXPECT_TRUE(ui::Application::hasExceptionHandler());
    {
        ui::ScriptedAsker asker;
        ui::Application::handleException(std::make_exception_ptr(std::runtime_error("boom")));
        // A runtime error shows an error box holding its message. AbortError shows nothing, so
        // exactly one box is recorded.
        ui::Application::handleException(std::make_exception_ptr(data::AbortError()));
        ASSERT_EQ(asker.shown().size(), 1);  // the silent abort shows nothing
        EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Error);
        EXPECT_EQ(asker.shown()[0].text, QStringLiteral("boom"));
    }
    // Finalizing removes only what Initialize installed: the UI handler and the exception handler
    // both go, and applicationHandler() returns null.
    FinalizeApplicationHandler();
    EXPECT_EQ(applicationHandler(), nullptr);
    EXPECT_NE(&data::uiHandler(), static_cast<data::UiHandler*>(&handler));
    EXPECT_FALSE(ui::Application::hasExceptionHandler());

    // A handler already in place stays, and so does an application exception handler.
    TIB_ApplicationHandler_VCL other;
    data::setUiHandler(&other);
    bool ownHandlerRan = false;
    ui::Application::setExceptionHandler([&ownHandlerRan](std::exception_ptr) { ownHandlerRan = true; });
    // With a UI handler and an exception handler already in place, Initialize keeps both. Finalize
    // then leaves them installed, and the test removes them itself.
    InitializeApplicationHandler();
    EXPECT_EQ(&data::uiHandler(), static_cast<data::UiHandler*>(&other));
    ui::Application::handleException(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(ownHandlerRan);
    FinalizeApplicationHandler();
    EXPECT_EQ(&data::uiHandler(), static_cast<data::UiHandler*>(&other));
    EXPECT_TRUE(ui::Application::hasExceptionHandler());
    data::setUiHandler(nullptr);
    ui::Application::setExceptionHandler(previousExceptionHandler);
}

TEST(ApplicationHandlerTest, GraphicsRoundTripThroughAStream)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    EXPECT_TRUE(TIB_ApplicationHandler_VCL::IsGraphic(QVariant(picture)));
    EXPECT_FALSE(TIB_ApplicationHandler_VCL::IsGraphic(QVariant(QStringLiteral("text"))));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(TIB_ApplicationHandler_VCL::SaveGraphicToStream(picture, buffer));
    // The buffer is rewound after the write so that the load reads from the first byte.
    buffer.seek(0);
    QImage loaded;
    ASSERT_TRUE(TIB_ApplicationHandler_VCL::LoadGraphicFromStream(loaded, buffer));
    EXPECT_EQ(loaded.size(), picture.size());
    EXPECT_EQ(loaded.pixel(1, 1), picture.pixel(1, 1));
    QBuffer text;
    text.setData("not a picture");
    text.open(QIODevice::ReadOnly);
    // Bytes that are not an image make the load fail instead of producing an empty picture.
    EXPECT_FALSE(TIB_ApplicationHandler_VCL::LoadGraphicFromStream(loaded, text));
}

TEST(ApplicationHandlerTest, ScreenCursor)
{
    TIB_ApplicationHandler_VCL handler;
    // The arrow cursor and the default state both report 0. Only other cursors report their Qt
    // value.
    EXPECT_EQ(handler.ScreenCursor(), 0);
    handler.setScreenCursor(Qt::WaitCursor);
    EXPECT_EQ(handler.ScreenCursor(), int(Qt::WaitCursor));
    handler.setScreenCursor(Qt::ArrowCursor);
    EXPECT_EQ(handler.ScreenCursor(), 0);
    EXPECT_EQ(handler.EXEName(), QCoreApplication::applicationFilePath());
}

TEST(ApplicationHandlerTest, DatabaseErrorsShowInTheErrorDialog)
{
    auto previous = ui::Application::setExceptionHandler({});
    InitializeApplicationHandler();
    QString message;
    QString sqlMessage;
    // The zero-delay timer runs only once handleException has opened the modal error dialog and is
    // running its event loop. Accepting the dialog there lets handleException return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TdlgError*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        message = dialog->lbErrorMessage->text();
        sqlMessage = dialog->mmSQLMessage->toPlainText();
        dialog->accept();
    });
    ui::Application::handleException(
        std::make_exception_ptr(
            data::DbError(QStringLiteral("violation of FOREIGN KEY constraint"), {isc_foreign_key}, {})));
    FinalizeApplicationHandler();
    ui::Application::setExceptionHandler(previous);
    EXPECT_TRUE(message.contains(QStringLiteral("violation of FOREIGN KEY constraint")));
    // The error message also carries the numeric code of the status vector entry, while the SQL
    // memo shows only the server's text.
    EXPECT_TRUE(message.contains(QStringLiteral("335544466")));
    EXPECT_EQ(sqlMessage, QStringLiteral("violation of FOREIGN KEY constraint"));
}
