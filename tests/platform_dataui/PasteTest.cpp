// What a paste or a drop brings into a box: nothing at all, data without a single format, an
// empty text, a huge text, rich text, an image. Every kind of text box of the program takes each
// by Ctrl+V and by a drop and goes on working.
#include "GridFixture.h"
#include "support/PastedData.h"

#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace quarvo;
using namespace quarvo::dataui;
using quarvo::test::PastedData;
using quarvo::test::Takes;

namespace {

// One kind of box: how to ready it for a paste at the end of its text, the widget that takes
// keys and drops, and its text.
struct Box {
    const char* name;
    std::function<QWidget*()> ready;    // returns the widget with the focus, cursor at the end
    std::function<QWidget*(QWidget*)> dropTarget;
    std::function<QString(QWidget*)> text;
    Takes takes;
    std::function<void(QWidget*)> done;  // drops what the case left in the box
};

class PasteTest : public test::GridFixture {
protected:
    void SetUp() override
    {
        makeRows(6);
        previous_ = ui::Application::setExceptionHandler([this](std::exception_ptr e) { reported << ui::exceptionText(e); });
        auto* layout = new QVBoxLayout(&window);
        grid = new TvornGrid(&window);
        edit = new TIB_Edit(&window);
        memo = new TIB_Memo(&window);
        date = new TIB_Date(&window);
        kinds = std::make_unique<data::LiveQuery>(*tra);
        kinds->setSql(QStringLiteral("SELECT KID, KNAME FROM GK"));
        kinds->setKeyColumns({QStringLiteral("KID")});
        kinds->setDefaultOrder(QStringLiteral("KID"));
        kindsSource = std::make_unique<data::DataSource>(QStringLiteral("dsKinds"), kinds.get());
        kinds->setLookup(source.get(), QStringLiteral("LINKTOK"), QStringLiteral("KID"), QStringLiteral("KNAME"));
        combo = new TIB_LookupCombo(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{grid, edit, memo, date, combo})
            layout->addWidget(w);
        edit->setDataSource(source.get());
        edit->setDataField(QStringLiteral("NAME"));
        memo->setDataSource(source.get());
        memo->setDataField(QStringLiteral("NAME"));
        date->setDataSource(source.get());
        date->setDataField(QStringLiteral("DDAY"));
        grid->setDataSource(source.get());
        query->open();
        kinds->open();
        combo->setDataSource(kindsSource.get());
        window.resize(700, 600);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        ui::Application::setExceptionHandler(std::move(previous_));
        query->cancelPending();
        kinds->close();
        query->close();
    }

    QWidget* openCell(const char* column)
    {
        const QModelIndex cell = grid->liveModel()->index(1, grid->liveModel()->modelColumn(QString::fromLatin1(column)));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QCoreApplication::processEvents();
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (line)
            line->end(false);
        return line;
    }

    QList<Box> boxes()
    {
        const auto lineText = [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); };
        const auto self = [](QWidget* w) { return w; };
        const auto closeCell = [this](QWidget* w) {
            if (w)
                QTest::keyClick(w, Qt::Key_Escape);
            query->cancelPending();
        };
        const auto cancel = [this](QWidget*) { query->cancelPending(); };
        return {
            {"one-line box",
             [this] {
                 edit->setFocus();
                 edit->end(false);
                 return edit;
             },
             self, lineText, Takes::OneLine, cancel},
            {"memo",
             [this] {
                 memo->setFocus();
                 memo->moveCursor(QTextCursor::End);
                 return memo;
             },
             [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->viewport(); },
             [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }, Takes::Lines, cancel},
            {"grid text cell", [this] { return openCell("NAME"); }, self, lineText, Takes::OneLine, closeCell},
            {"grid number cell", [this] { return openCell("AMOUNT"); }, self, lineText, Takes::OneLine, closeCell},
            {"grid date cell", [this] { return openCell("DDAY"); }, self, lineText, Takes::Nothing, closeCell},
            {"date box",
             [this] {
                 date->setFocus();
                 date->end(false);
                 return date;
             },
             self, lineText, Takes::Nothing, cancel},
            {"drop-down",
             [this] {
                 combo->setFocus();
                 return combo;
             },
             self, [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }, Takes::Nothing, cancel},
        };
    }

    // Drags the data over the widget's lower right corner and drops it there, as a drag from
    // another program would: a widget that refuses the data when it enters gets no drop.
    static void drop(QWidget* target, const QMimeData* data)
    {
        const QPoint at(target->width() - 2, target->height() - 2);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return;
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted())
            return;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }

    QWidget window;
    TvornGrid* grid = nullptr;
    TIB_Edit* edit = nullptr;
    TIB_Memo* memo = nullptr;
    TIB_Date* date = nullptr;
    TIB_LookupCombo* combo = nullptr;
    std::unique_ptr<data::LiveQuery> kinds;
    std::unique_ptr<data::DataSource> kindsSource;
    QStringList reported;
    ui::Application::ExceptionHandler previous_;
};

}  // namespace

TEST_F(PasteTest, EveryBoxTakesEveryClipboardByCtrlV)
{
    for (const Box& box : boxes()) {
        for (const PastedData& content : test::pastedData()) {
            SCOPED_TRACE(std::string(box.name) + ", " + content.name);
            if (content.make)
                QApplication::clipboard()->setMimeData(content.make());
            else
                QApplication::clipboard()->clear();
            QWidget* widget = box.ready();
            ASSERT_NE(widget, nullptr);
            const QString before = box.text(widget);
            QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box.text(widget), test::afterPaste(box.takes, before, content.text));
            box.done(widget);
        }
    }
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).left(300).toStdString();
}

TEST_F(PasteTest, EveryBoxTakesEveryDrop)
{
    for (const Box& box : boxes()) {
        for (const PastedData& content : test::pastedData()) {
            if (!content.make)
                continue;  // a drag always carries data
            SCOPED_TRACE(std::string(box.name) + ", " + content.name);
            QWidget* widget = box.ready();
            ASSERT_NE(widget, nullptr);
            const QString before = box.text(widget);
            std::unique_ptr<QMimeData> data(content.make());
            drop(box.dropTarget(widget), data.get());
            EXPECT_EQ(box.text(widget), test::afterPaste(box.takes, before, content.text));
            box.done(widget);
        }
    }
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).left(300).toStdString();
}

// Two lines pasted into a one-line box or a grid text cell are stored on one line; the same
// holds for a plain one-line box of a dialog.
TEST_F(PasteTest, ALineBreakPastedIntoAOneLineBoxIsNotStored)
{
    auto* d = new QMimeData;
    d->setText(QStringLiteral("heads\r\nPrices held\n"));
    QApplication::clipboard()->setMimeData(d);

    query->moveTo(1);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(query->value(QStringLiteral("NAME")).toString(), QStringLiteral("heads Prices held"));
    query->post();

    QWidget* cell = openCell("NAME");  // row 2 again
    ASSERT_NE(cell, nullptr);
    static_cast<QLineEdit*>(cell)->selectAll();
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(cell, Qt::Key_Home);
    QTest::keyClicks(cell, QStringLiteral("Cell "));
    QTest::keyClick(cell, Qt::Key_Return);
    query->post();
    tra->commit();
    EXPECT_EQ(stored(QStringLiteral("NAME"), 2).toString(), QStringLiteral("Cell heads Prices held"));

    QLineEdit plain;
    plain.show();
    plain.setFocus();
    QTest::keyClick(&plain, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(plain.text(), QStringLiteral("heads Prices held"));
}
