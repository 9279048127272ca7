// A middle-button click pastes the X primary selection. On a desktop nobody holds that selection
// once the program that selected text last has ended: a click then brings data without a single
// format. Every kind of text box takes the click, whatever the selection holds, and goes on
// working. These tests run on an X display of their own (see CMakeLists.txt).
#include "platform_dataui/GridFixture.h"
#include "support/PastedData.h"

#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TIB_Edit.h"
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

// Builds one window with a grid and three bound boxes over the rows GridFixture makes, and
// collects every exception the application reports into reported.
class SelectionPasteTest : public test::GridFixture {
protected:
    void SetUp() override
    {
        // Only a platform with a selection buffer can hold, offer or drop the primary selection,
        // so setup fails without one.
        ASSERT_TRUE(QApplication::clipboard()->supportsSelection()) << "needs an X display";
        makeRows(4);
        // The handler this replaces is kept in previous_ so TearDown can restore it; the lambda
        // captures this, so it must be restored before the fixture goes away.
        previous_ = ui::Application::setExceptionHandler([this](std::exception_ptr e) { reported << ui::exceptionText(e); });
        auto* layout = new QVBoxLayout(&window);
        grid = new TvornGrid(&window);
        edit = new TIB_Edit(&window);
        memo = new TIB_Memo(&window);
        date = new TIB_Date(&window);
        // Stacked in one vertical layout so each widget gets its own visible area that a click can
        // reach.
        for (QWidget* w : std::initializer_list<QWidget*>{grid, edit, memo, date})
            layout->addWidget(w);
        edit->setDataSource(source.get());
        edit->setDataField(QStringLiteral("NAME"));
        memo->setDataSource(source.get());
        // The one-line box and the memo share the NAME field; the date box reads DDAY from the
        // same source.
        memo->setDataField(QStringLiteral("NAME"));
        date->setDataSource(source.get());
        date->setDataField(QStringLiteral("DDAY"));
        grid->setDataSource(source.get());
        query->open();
        window.resize(700, 600);
        window.show();
        window.activateWindow();
        // QTest clicks only reach a shown and active window; waiting here keeps the first click
        // from landing before that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        // Leaves no selection held by this process for the next test.
        QApplication::clipboard()->clear(QClipboard::Selection);
        // Restored before the query closes, so anything reported while it closes goes to the
        // earlier handler.
        ui::Application::setExceptionHandler(std::move(previous_));
        query->cancelPending();
        query->close();
    }

    QWidget window;
    TvornGrid* grid = nullptr;
    TIB_Edit* edit = nullptr;
    TIB_Memo* memo = nullptr;
    TIB_Date* date = nullptr;
    QStringList reported;
    // The handler that was active before SetUp, put back in TearDown.
    ui::Application::ExceptionHandler previous_;
};

}  // namespace

TEST_F(SelectionPasteTest, EveryBoxTakesAMiddleClickWhateverTheSelectionHolds)
{
    // One entry per kind of box: ready prepares the widget under the click and returns it, text
    // reads what the box shows, and takes tells afterPaste how that box keeps pasted data.
    struct Box {
        const char* name;
        std::function<QWidget*()> ready;  // the widget the click lands on
        std::function<QString()> text;
        Takes takes;
    };
    // Set by the grid entry's ready to the editor the grid opened, and read by that entry's text;
    // reset after each round.
    QLineEdit* cell = nullptr;
    const Box boxes[] = {
        {"memo", [this] { return memo->viewport(); }, [this] { return memo->toPlainText(); }, Takes::Lines},
        {"one-line box", [this] { return edit; }, [this] { return edit->text(); }, Takes::OneLine},
        {"grid text cell",
         [&] {
             // Row 1 of the NAME column, looked up by field name rather than by position in the
             // grid.
             const QModelIndex index = grid->liveModel()->index(1, grid->liveModel()->modelColumn(QStringLiteral("NAME")));
             grid->setFocus();
             grid->setCurrentIndex(index);
             // Opened again each round because Escape closed the editor of the round before.
             grid->edit(index);
             cell = qobject_cast<QLineEdit*>(grid->indexWidget(index));
             // Null when the grid opened no line editor; the ASSERT_NE below then stops the test.
             return cell;
         },
         [&] { return cell ? cell->text() : QStringLiteral("<closed>"); }, Takes::OneLine},
        {"date box", [this] { return date; }, [this] { return date->text(); }, Takes::Nothing},
    };
    for (const Box& box : boxes) {
        for (const PastedData& selection : test::pastedData()) {
            SCOPED_TRACE(std::string(box.name) + ", selection " + selection.name);
            // Called before before is read, so the grid cell's text comes from the editor just
            // opened.
            QWidget* target = box.ready();
            ASSERT_NE(target, nullptr);
            const QString before = box.text();
            // A PastedData without make means a selection nobody holds: it is cleared and checked
            // to offer no format, the state a desktop is in once the last selecting program has
            // ended.
            if (selection.make) {
                QApplication::clipboard()->setMimeData(selection.make(), QClipboard::Selection);
            } else {
                QApplication::clipboard()->clear(QClipboard::Selection);
                const QMimeData* none = QApplication::clipboard()->mimeData(QClipboard::Selection);
                ASSERT_TRUE(!none || none->formats().isEmpty()) << "the selection is still held";
            }
            // At the end of the text.
            QTest::mouseClick(target, Qt::MiddleButton, {}, QPoint(target->width() - 3, target->height() - 3));
            // afterPaste builds the expected text from how the box takes data, its text before the
            // click and the text the selection offered.
            EXPECT_EQ(box.text(), test::afterPaste(box.takes, before, selection.text));
            // Escape closes the cell editor so the next round opens a fresh one on the same cell.
            if (cell)
                QTest::keyClick(cell, Qt::Key_Escape);
            cell = nullptr;
            // Drops any work the paste left pending on the query before the next round starts.
            query->cancelPending();
        }
    }
    // Any exception reported in any round fails the test here, showing at most the first 300
    // characters of the joined texts.
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).left(300).toStdString();
}
