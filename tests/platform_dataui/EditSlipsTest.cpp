#include "GridFixture.h"

#include "platform/data/DbError.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/Application.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace quarvo;
using namespace quarvo::dataui;

namespace {

// A window with a grid and a one-line box over the fixture's rows; every failure that reaches
// the application's handler is recorded instead of shown.
class EditSlipsTest : public test::GridFixture {
protected:
    void SetUp() override
    {
        makeRows(12);
        previous_ = ui::Application::setExceptionHandler(
            [this](std::exception_ptr e) { reported << ui::exceptionText(e); });
        auto* layout = new QVBoxLayout(&window);
        grid = new TvornGrid(&window);
        box = new TIB_Edit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(box);
        layout->addWidget(other);
        window.resize(700, 500);
        grid->setDataSource(source.get());
        box->setDataSource(source.get());
        query->open();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        ui::Application::setExceptionHandler(std::move(previous_));
        query->cancelPending();
        query->close();
    }

    // Opens the in-cell editor on a row's NAME and returns it.
    QLineEdit* editName(int row)
    {
        const QModelIndex cell = grid->liveModel()->index(row, grid->liveModel()->modelColumn(QStringLiteral("NAME")));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QCoreApplication::processEvents();
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }

    QWidget window;
    TvornGrid* grid = nullptr;
    TIB_Edit* box = nullptr;
    QLineEdit* other = nullptr;
    QStringList reported;
    ui::Application::ExceptionHandler previous_;
};

}  // namespace

// A refused cell value is reported once, comes back in the editor to be corrected, and every
// later edit of the grid is taken as before.
TEST_F(EditSlipsTest, GridTakesLaterEditsAfterARefusedValue)
{
    const QString tooLong(50, QLatin1Char('L'));
    const QString refusedTexts[] = {tooLong, QStringLiteral("Granit \u77f3\u6750")};
    int row = 1;
    for (const QString& refused : refusedTexts) {
        SCOPED_TRACE(refused.toStdString());
        reported.clear();
        QLineEdit* editor = editName(row);
        ASSERT_NE(editor, nullptr);
        editor->setText(refused);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20);
        ASSERT_EQ(reported.size(), 1);
        EXPECT_TRUE(reported.first().contains(QLatin1String("NAME"))) << reported.first().toStdString();
        // Back in the cell with the text as typed.
        auto* again = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->text(), refused);
        QTest::keyClick(again, Qt::Key_Escape);
        QTest::qWait(20);
        query->cancelPending();

        // The next edits, in another row and in the same one, are taken.
        for (int r : {row + 2, row}) {
            QLineEdit* next = editName(r);
            ASSERT_NE(next, nullptr);
            next->setText(QStringLiteral("taken %1").arg(r));
            QTest::keyClick(next, Qt::Key_Return);
            QTest::qWait(20);
            EXPECT_EQ(query->value(r, query->columnIndex(QStringLiteral("NAME"))).toString(),
                      QStringLiteral("taken %1").arg(r));
            query->postPending();
        }
        EXPECT_EQ(reported.size(), 1);
        row += 4;
    }
    tra->commit();
    EXPECT_EQ(stored(QStringLiteral("NAME"), 2).toString(), QStringLiteral("taken 1"));
}

// A number box takes what is typed as it is typed; the value is judged when the user leaves
// the box, and a refused one stays in the box to be corrected.
TEST_F(EditSlipsTest, NumberBoxChecksTheTypedTextOnLeaving)
{
    box->setDataField(QStringLiteral("AMOUNT"));
    query->moveTo(3);
    struct Case {
        const char* typed;
        bool refused;
        double stored;  // when taken
    } cases[] = {
        {"-", true, 0},
        {"-2.5", false, -2.5},
        {"2836x", true, 0},
        {".5", false, 0.5},
        {"1e", true, 0},
        {"12", false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        reported.clear();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_TRUE(reported.isEmpty()) << "a box while typing: " << reported.value(0).toStdString();
        EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        if (c.refused) {
            ASSERT_EQ(reported.size(), 1);
            EXPECT_TRUE(reported.first().contains(QLatin1String("AMOUNT"))) << reported.first().toStdString();
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
            EXPECT_TRUE(box->hasFocus());
        } else {
            EXPECT_TRUE(reported.isEmpty());
            EXPECT_DOUBLE_EQ(query->value(QStringLiteral("AMOUNT")).toDouble(), c.stored);
        }
    }
    // Leaving with a refused text reports it as well.
    reported.clear();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("7q"));
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(reported.size(), 1);
    EXPECT_EQ(box->text(), QStringLiteral("7q"));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("12"));
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(reported.size(), 1);
    query->post();
    tra->commit();
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("AMOUNT"), 4).toDouble(), 12);
}

// Text refused while typing and not yet judged (the user has not left the box) is settled before
// the row posts, as a save does without taking the focus: the refusal is shown, the post ends
// with the text still in the box, and a corrected text is then stored. Discarding the edits drops
// the typed text too.
TEST_F(EditSlipsTest, TextNotYetTakenIsSettledBeforeThePost)
{
    // Typed one key at a time, letters outside ASCII included.
    const auto type = [](QWidget* widget, const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
        }
    };
    auto* memo = new TIB_Memo(&window);
    window.layout()->addWidget(memo);
    memo->setDataSource(source.get());
    struct Control {
        const char* name;
        QWidget* widget;
        std::function<QString()> text;
    } controls[] = {
        {"one-line box", box, [this] { return box->text(); }},
        {"memo", memo, [memo] { return memo->toPlainText(); }},
    };
    // The refusal's box takes the focus from the control, as a message box does.
    ui::Application::setExceptionHandler([this](std::exception_ptr e) {
        reported << ui::exceptionText(e);
        other->setFocus();
        QCoreApplication::processEvents();
    });
    int id = 2;
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        box->setDataField(QStringLiteral("NAME"));
        memo->setDataField(QStringLiteral("NAME"));
        query->moveTo(id - 1);
        const QVariant before = stored(QStringLiteral("NAME"), id);
        reported.clear();
        c.widget->setFocus();
        if (box == c.widget)
            box->selectAll();
        else
            memo->selectAll();
        type(c.widget, QStringLiteral("Granit \u20ac\u03b1"));
        EXPECT_TRUE(reported.isEmpty());

        EXPECT_THROW(query->postPending(), data::AbortError);
        ASSERT_EQ(reported.size(), 1);
        EXPECT_TRUE(reported.first().contains(QLatin1String("NAME"))) << reported.first().toStdString();
        EXPECT_EQ(c.text(), QStringLiteral("Granit \u20ac\u03b1"));

        // Discarding drops it: the box shows the row's value again and a post has nothing to settle.
        query->cancelPending();
        EXPECT_EQ(c.text(), before.toString());
        EXPECT_NO_THROW(query->postPending());

        c.widget->setFocus();
        QTest::keyClick(c.widget, Qt::Key_End);
        type(c.widget, QStringLiteral("x\u20ac"));
        QTest::keyClick(c.widget, Qt::Key_Backspace);
        EXPECT_NO_THROW(query->postPending());
        tra->commit();
        EXPECT_EQ(stored(QStringLiteral("NAME"), id).toString(), before.toString() + QLatin1Char('x'));
        ++id;
    }
}
