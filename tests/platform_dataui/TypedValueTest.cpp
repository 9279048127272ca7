#include "GridFixture.h"

#include "platform/data/ColumnDecl.h"
#include "platform/dataui/DataLink.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace quarvo;
using namespace quarvo::dataui;

namespace {

// A details panel and a grid over the same rows; every refusal the program reports is kept.
class TypedValueTest : public test::GridFixture {
protected:
    void SetUp() override
    {
        makeRows(3);
        previous_ = ui::Application::setExceptionHandler(
            [this](std::exception_ptr e) { reported << ui::exceptionText(e); });
        auto* outer = new QVBoxLayout(&window);
        auto* form = new QFormLayout;
        auto* line = new QHBoxLayout;
        for (const char* column : {"FLAG", "LINKTOK", "AMOUNT"})
            line->addWidget(box(column));
        form->addRow(QStringLiteral("Row/Pos/Ht:"), line);
        form->addRow(QStringLiteral("&Name:"), box("NAME"));
        outer->addLayout(form);
        auto* pair = new QGridLayout;
        pair->addWidget(new QLabel(QStringLiteral("Kind"), &window), 0, 0);
        pair->addWidget(box("LINKTOK", "kind"), 0, 1);
        outer->addLayout(pair);
        grid = new TvornGrid(&window);
        outer->addWidget(grid);
        QVector<data::GridColumn> columns;
        for (const auto& [column, title] : {std::pair{"ID", "#"}, {"NAME", "Title"}, {"FLAG", "Flag No"}}) {
            data::GridColumn c;
            c.name = QLatin1String(column);
            c.title = QLatin1String(title);
            columns << c;
        }
        query->setGridColumns(columns);
        grid->setDataSource(source.get());
        query->open();
        window.resize(700, 400);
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

    TIB_Edit* box(const char* column, const char* name = nullptr)
    {
        auto* edit = new TIB_Edit(&window);
        edit->setObjectName(QLatin1String(name ? name : column));
        edit->setDataSource(source.get());
        edit->setDataField(QLatin1String(column));
        return edit;
    }

    // Types `text` over the box's content and leaves the box with Tab.
    void typeInto(const QString& name, const QString& text)
    {
        auto* edit = window.findChild<TIB_Edit*>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->setFocus();
        edit->selectAll();
        // Key by key, as typed, with letters beyond the test library's ASCII table too.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Types into the grid cell of row 0 and presses Enter; a refused text offered again is dropped.
    void typeIntoCell(const char* column, const QString& text)
    {
        const QModelIndex cell = grid->liveModel()->index(0, grid->liveModel()->modelColumn(QLatin1String(column)));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QCoreApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20);
        if (auto* again = qobject_cast<QLineEdit*>(QApplication::focusWidget()); again && again != editor)
            QTest::keyClick(again, Qt::Key_Escape);
        QTest::qWait(20);
    }

    QWidget window;
    TvornGrid* grid = nullptr;
    QStringList reported;
    ui::Application::ExceptionHandler previous_;
};

}  // namespace

// A refused value names the box or grid title the user typed into, never the column; the box
// keeps the text exactly as typed (nothing cut, nothing dropped) so that it can be corrected,
// and a refused cell leaves the row's value as it was.
TEST_F(TypedValueTest, RefusalsNameWhatTheUserSeesAndTheTypedTextStays)
{
    const QString longName(41, QLatin1Char('x'));
    const QString foreign = QStringLiteral("Lodz \u00F3 \u017A \u6771 end");
    struct Case {
        const char* box;  // nullptr: the grid cell of `column`
        const char* column;
        QString typed;
        QString says;
    };
    const Case cases[] = {
        {"LINKTOK", "LINKTOK", QStringLiteral("99999999999"),
         QStringLiteral("'99999999999' is out of range for Pos: it must be at least -2147483648 and at most 2147483647")},
        {"FLAG", "FLAG", QStringLiteral("x7y"), QStringLiteral("'x7y' is not a valid integer value for Row")},
        {"FLAG", "FLAG", QStringLiteral("40000"), QStringLiteral("out of range for Row")},
        {"AMOUNT", "AMOUNT", QStringLiteral("99999999999999999"), QStringLiteral("out of range for Ht")},
        {"NAME", "NAME", longName, QStringLiteral("The text for Name is longer than 40 characters")},
        {"NAME", "NAME", foreign, QStringLiteral("cannot be stored in Name")},
        {"kind", "LINKTOK", QStringLiteral("12x"), QStringLiteral("'12x' is not a valid integer value for Kind")},
        {nullptr, "FLAG", QStringLiteral("40000"), QStringLiteral("'40000' is out of range for Flag No")},
        {nullptr, "NAME", longName, QStringLiteral("The text for Title is longer than 40 characters")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box ? c.box : "grid") + " <- " + c.typed.toStdString());
        query->cancelPending();
        query->moveTo(0);
        const QVariant before = query->value(QLatin1String(c.column));
        reported.clear();
        if (c.box)
            typeInto(QLatin1String(c.box), c.typed);
        else
            typeIntoCell(c.column, c.typed);
        ASSERT_FALSE(reported.isEmpty());
        EXPECT_TRUE(reported.last().contains(c.says)) << reported.last().toStdString();
        EXPECT_FALSE(reported.last().contains(QLatin1String(c.column))) << reported.last().toStdString();
        if (c.box)
            EXPECT_EQ(window.findChild<TIB_Edit*>(QLatin1String(c.box))->text(), c.typed);
        else
            EXPECT_EQ(query->value(QLatin1String(c.column)), before);
    }
}

TEST(ControlCaption, PlainCaptionDropsTheAcceleratorAndColon)
{
    const std::pair<const char*, const char*> cases[] = {
        {"&Length:", "Length"}, {"Row/Pos/Ht:", "Row/Pos/Ht"}, {"Save && Close", "Save & Close"}, {"", ""}};
    for (const auto& [caption, plain] : cases)
        EXPECT_EQ(data::plainCaption(QString::fromUtf8(caption)), QString::fromUtf8(plain)) << caption;
}

// The multi-line box follows the same rule: a text its column cannot hold stays as typed and is
// refused, naming the box, when the user leaves it.
TEST_F(TypedValueTest, MemoKeepsARefusedTextAndRefusesItOnLeaving)
{
    auto* memo = new TIB_Memo(&window);
    setControlCaption(memo, QStringLiteral("Notes:"));
    memo->setDataSource(source.get());
    memo->setDataField(QStringLiteral("NAME"));
    window.layout()->addWidget(memo);
    memo->show();
    memo->setFocus();
    memo->selectAll();
    const QString typed(41, QLatin1Char('m'));
    for (const QChar ch : typed) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(memo, &press);
    }
    EXPECT_TRUE(reported.isEmpty());
    grid->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QLatin1String("The text for Notes is longer than 40 characters"))) << reported[0].toStdString();
    EXPECT_EQ(memo->toPlainText(), typed);
}
