// A search box over a grid: keys typed while a search runs are searched once, for the text they
// leave, and the grid never paints the row found for an older text than the box holds.

#include "GridFixture.h"

#include "platform/dataui/TvornGrid.h"
#include "platform/ui/SearchAsTyped.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>
#include <vector>

namespace quarvo::test {
namespace {

// What the grid showed each time it painted: the box's text and the current row's name.
class PaintLog : public QObject {
public:
    PaintLog(QWidget* viewport, const QLineEdit& box, const data::LiveQuery& query) : box_(box), query_(query)
    {
        viewport->installEventFilter(this);
    }
    std::vector<std::pair<QString, QString>> painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.emplace_back(box_.text(), query_.value(QStringLiteral("NAME")).toString());
        return false;
    }

private:
    const QLineEdit& box_;
    const data::LiveQuery& query_;
};

// A window with a search box above a grid over 2000 rows ("row 1" ... "row 2000") in the order of
// their names, read 20 at a time, so that most searches go to the server.
class SearchAsTypedTest : public GridFixture {
protected:
    void SetUp() override
    {
        makeRows(2000);
        query->setDefaultOrder(QStringLiteral("NAME"));
        query->setFetchBlock(20);
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        grid = new dataui::TvornGrid(&window);
        layout->addWidget(box);
        layout->addWidget(grid);
        window.resize(600, 400);
        grid->setDataSource(source.get());
        query->open();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }

    // Puts a key in the event queue, as one typed while the window is busy waits there.
    void postKey(Qt::Key key, const QString& text)
    {
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }

    QWidget window;
    QLineEdit* box = nullptr;
    dataui::TvornGrid* grid = nullptr;
};

TEST_F(SearchAsTypedTest, KeysTypedWhileASearchRunsAreSearchedOnceForTheTextTheyLeave)
{
    QStringList searched;
    PaintLog log(grid->viewport(), *box, *query);
    new ui::SearchAsTyped(
        box,
        [&](const QString& text) {
            searched << text;
            // While the first search runs the user types on, mending a slip: "0", Backspace, "12".
            // What the grid painted before it showed no search yet.
            if (searched.size() == 1) {
                log.painted.clear();
                postKey(Qt::Key_0, QStringLiteral("0"));
                postKey(Qt::Key_Backspace, {});
                postKey(Qt::Key_1, QStringLiteral("1"));
                postKey(Qt::Key_2, QStringLiteral("2"));
            }
            query->incrementalSearch(text, 12);
        },
        {grid});

    QTest::keyClicks(box, QStringLiteral("row 5"));
    QTRY_COMPARE(box->text(), QStringLiteral("row 512"));
    QTRY_COMPARE(query->value(QStringLiteral("NAME")).toString(), QStringLiteral("row 512"));
    QTest::qWait(50);

    // One search for the keys typed before it began, one for all those typed while it ran.
    EXPECT_EQ(searched.join(QLatin1Char('|')).toStdString(), "row 5|row 512");
    // Once searching began, the grid showed the row found for the text the box held, never the
    // one found for "row 5" once the box held more; the last it painted is the last text's row.
    ASSERT_FALSE(log.painted.empty());
    for (const auto& [text, name] : log.painted) {
        if (!text.isEmpty()) {
            EXPECT_TRUE(name.startsWith(text, Qt::CaseInsensitive)) << text.toStdString() << " showing " << name.toStdString();
        }
    }
    EXPECT_EQ(log.painted.back(), std::make_pair(QStringLiteral("row 512"), QStringLiteral("row 512")));
    EXPECT_TRUE(grid->updatesEnabled());
    const int current = query->currentRow();
    EXPECT_GE(current, grid->rowAt(0));
    EXPECT_LE(current, grid->rowAt(grid->viewport()->height() - 1));
}

}  // namespace
}  // namespace quarvo::test
