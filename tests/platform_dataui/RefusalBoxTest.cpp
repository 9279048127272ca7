// A value refused where the user leaves it is told in a real message box, with its own event
// loop, as in the program; the box is answered a moment later, as a user would. The box never runs
// inside the view's commit, an editor's event filter or a focus change: whatever way the focus
// leaves, twice in a row, the refusal is told once, the value waits where it was typed, and
// nothing of it is stored.
#include "GridFixture.h"
#include "support/BoxAnswerer.h"
#include "support/RefusedCell.h"

#include "platform/data/DbError.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace quarvo;
using namespace quarvo::dataui;

namespace {

enum class Leave { Tab, Down, Click, MenuKey };

const char* leaveName(Leave leave)
{
    switch (leave) {
    case Leave::Tab: return "Tab";
    case Leave::Down: return "Down (a number cell writes its value first)";
    case Leave::Click: return "a click on another box";
    case Leave::MenuKey: return "a menu command by its keys";
    }
    return "";
}

class RefusalBoxTest : public test::GridFixture {
protected:
    void SetUp() override
    {
        makeRows(6);
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new QMenuBar(&window);
        QMenu* file = bar->addMenu(QStringLiteral("&File"));
        // A command that puts the focus elsewhere, as opening another window does.
        file->addAction(QStringLiteral("Other box"), [this] { other->setFocus(Qt::OtherFocusReason); });
        layout->setMenuBar(bar);
        grid = new TvornGrid(&window);
        edit = new TIB_Edit(&window);
        memo = new TIB_Memo(&window);
        date = new TIB_Date(&window);
        other = new QLineEdit(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{grid, edit, memo, date, other})
            layout->addWidget(w);
        edit->setDataSource(source.get());
        edit->setDataField(QStringLiteral("AMOUNT"));
        memo->setDataSource(source.get());
        memo->setDataField(QStringLiteral("NAME"));
        date->setDataSource(source.get());
        date->setDataField(QStringLiteral("DDAY"));
        grid->setDataSource(source.get());
        query->open();
        query->moveTo(2);
        window.resize(700, 700);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        query->cancelPending();
        query->close();
    }

    // Leaves the widget with the focus as the user would.
    void leave(Leave how)
    {
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        switch (how) {
        case Leave::Tab: QTest::keyClick(from, Qt::Key_Tab); break;
        case Leave::Down: QTest::keyClick(from, Qt::Key_Down); break;
        case Leave::Click:
            QTest::mouseClick(other, Qt::LeftButton);
            if (QApplication::focusWidget() == from)  // the test's click does not move the focus itself
                other->setFocus(Qt::MouseFocusReason);
            break;
        case Leave::MenuKey:
            QTest::keyClick(from, Qt::Key_F, Qt::AltModifier);
            QTest::qWait(30);
            ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
            break;
        }
    }

    QWidget window;
    TvornGrid* grid = nullptr;
    TIB_Edit* edit = nullptr;
    TIB_Memo* memo = nullptr;
    TIB_Date* date = nullptr;
    QLineEdit* other = nullptr;
};

}  // namespace

TEST_F(RefusalBoxTest, AGridCellRefusedTwiceComesBackEachTimeWhateverWayTheFocusLeaves)
{
    const int amount = grid->liveModel()->modelColumn(QStringLiteral("AMOUNT"));
    const QModelIndex cell = grid->liveModel()->index(2, amount);
    const QVariant before = stored(QStringLiteral("AMOUNT"), 3);
    for (const Leave how : {Leave::Tab, Leave::Down, Leave::Click, Leave::MenuKey}) {
        SCOPED_TRACE(leaveName(how));
        test::BoxAnswerer boxes(window);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        test::refuseInTurnThenCorrect(
            boxes, *grid, cell, {QStringLiteral("12,5"), QStringLiteral("abc")}, [&] { leave(how); },
            [&] { return query->value(2, query->columnIndex(QStringLiteral("AMOUNT"))); }, QStringLiteral("7.25"));
        if (HasFatalFailure())
            return;
        EXPECT_EQ(query->value(2, query->columnIndex(QStringLiteral("AMOUNT"))).toDouble(), 7.25);
        EXPECT_EQ(boxes.texts.size(), 2);
        query->cancelPending();
    }
    EXPECT_EQ(stored(QStringLiteral("AMOUNT"), 3), before);
}

TEST_F(RefusalBoxTest, APanelBoxRefusedTwiceHasTheFocusBackWhateverWayTheFocusLeaves)
{
    struct Field {
        const char* name;
        QWidget* box;
        const char* column;
        QStringList refused;
        std::function<QString()> text;
        bool tabLeaves;  // a notes box takes Tab as a character
    };
    const Field fields[] = {
        {"one-line box", edit, "AMOUNT", {QStringLiteral("12,5"), QStringLiteral("7q")}, [this] { return edit->text(); }, true},
        {"notes box", memo, "NAME", {QString(50, QLatin1Char('N')), QString(45, QLatin1Char('M'))},
         [this] { return memo->toPlainText(); }, false},
        {"date box", date, "DDAY", {QStringLiteral("31.02.2027"), QStringLiteral("30.02.2028")},
         [this] { return date->text(); }, true},
    };
    for (const Field& field : fields) {
        const QVariant before = query->value(QString::fromLatin1(field.column));
        for (const Leave how : {Leave::Tab, Leave::Click, Leave::MenuKey}) {
            if (how == Leave::Tab && !field.tabLeaves)
                continue;
            SCOPED_TRACE(std::string(field.name) + ", left by " + leaveName(how));
            test::BoxAnswerer boxes(window);
            field.box->setFocus(Qt::MouseFocusReason);
            for (const QString& typed : field.refused) {
                SCOPED_TRACE(typed.toStdString());
                ASSERT_EQ(QApplication::focusWidget(), field.box);
                QTest::keyClick(field.box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field.box, typed);
                const int told = boxes.texts.size();
                leave(how);
                boxes.waitForBox(told);
                ASSERT_EQ(boxes.texts.size(), told + 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(QApplication::focusWidget(), field.box) << "back in the box to correct it";
                EXPECT_EQ(field.text(), typed);
                EXPECT_EQ(query->value(QString::fromLatin1(field.column)), before);
            }
            query->cancelPending();
        }
    }
}

namespace {

// Runs `work` as the focus comes to the widget it watches (a window's reaction to the focus).
class OnFocusIn : public QObject {
public:
    OnFocusIn(QWidget* watched, std::function<void()> work) : QObject(watched), work_(std::move(work))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && work_)
            std::exchange(work_, nullptr)();
        return false;
    }

private:
    std::function<void()> work_;
};

}  // namespace

// The row is posted while boxes hold text it refuses: a box tells its refusal and takes the focus
// back only outside a focus change, and never from another box that holds refused text, so that
// no two boxes pass the focus to and fro.
TEST_F(RefusalBoxTest, ABoxTakesTheFocusBackOnlyOutsideAFocusChangeAndNotFromAnotherRefusedBox)
{
    test::BoxAnswerer boxes(window);
    const auto post = [this] {
        try {
            query->postPending();
        } catch (const data::AbortError&) {
        }
    };
    // The one-line box holds refused text, told as it was left.
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("12,5"));
    other->setFocus(Qt::MouseFocusReason);
    boxes.waitForBox(0);
    ASSERT_EQ(boxes.texts.size(), 1);
    ASSERT_EQ(QApplication::focusWidget(), edit);

    // A post asked for as the focus comes to another box: told once that is over, then back.
    new OnFocusIn(other, post);
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(boxes.texts.size(), 1) << "told inside the focus change";
    EXPECT_EQ(QApplication::focusWidget(), other) << "the focus moved inside the focus change";
    boxes.waitForBox(1);
    ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.texts[1].contains(QStringLiteral("12,5"))) << boxes.texts[1].toStdString();
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // The notes box holds refused text too and has the focus: a post tells the one-line box's
    // refusal, and the focus stays where the user went.
    memo->setFocus(Qt::MouseFocusReason);
    memo->selectAll();
    memo->insertPlainText(QString(41, QLatin1Char('N')));
    ASSERT_TRUE(memo->showsRefusedText());
    ASSERT_TRUE(edit->showsRefusedText());
    const int told = boxes.texts.size();
    post();
    boxes.waitForBox(told);
    EXPECT_EQ(boxes.texts.size(), told + 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(edit->text(), QStringLiteral("12,5"));
    EXPECT_EQ(memo->toPlainText(), QString(41, QLatin1Char('N')));
}
