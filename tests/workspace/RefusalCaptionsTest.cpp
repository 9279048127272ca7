// Every refusal of a value typed into a data-aware box or grid cell of the program names the
// box or column as the user sees it, never by its database field. The windows are the main
// window (each work area) and those its commands open, found by running every command but the
// reports, help and Exit; the editors are found in them (one-line, date and memo boxes, and the
// grid columns typed into; drop-downs and tick boxes take no typed text). A window or a box
// added later is covered without being named here.
#include "MainFixture.h"

#include "core/datamodule/startup/ConnectionSetup.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/DataLink.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/CommandTable.h"
#include "workspace/WorkAreas.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <ibase.h>

#include <iostream>

namespace quarvo::workspace {
namespace {

// What the user types that every column refuses: a character the database cannot hold in a
// text, no number in a number, a day the month does not have in a date.
QString refusedText(const data::ColumnInfo* column)
{
    if (column && (column->type == SQL_TYPE_DATE || column->type == SQL_TIMESTAMP))
        return QStringLiteral("31022027");
    return QStringLiteral("\u20AC");
}

// Types `text` as the keyboard would, a character beyond ASCII included.
void typeText(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(box, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A surface that keeps the texts drawn on it: what a grid's own title painting shows.
class DrawnTexts : public QPaintDevice {
public:
    QStringList texts;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: case PdmHeight: return 1000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QStringList& texts) : QPaintEngine(AllFeatures), texts_(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts_ << item.text(); }
        Type type() const override { return User; }

    private:
        QStringList& texts_;
    };
    mutable Engine engine_{texts};
};

// The titles a grid shows over its columns: those its own painting draws, or the list's.
QStringList gridTitles(dataui::TvornGrid& grid)
{
    dataui::LiveQueryModel* model = grid.liveModel();
    QStringList titles;
    for (int c = 0; model && c < model->columnCount(); ++c) {
        if (!grid.OnDrawTitle) {
            titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            continue;
        }
        DrawnTexts drawn;
        QPainter painter(&drawn);
        grid.OnDrawTitle(grid, painter, grid.gridColumnOf(c), QRect(0, 0, 200, 20));
        painter.end();
        titles << drawn.texts;
    }
    return titles;
}

QString where(const QWidget* window, const QString& what)
{
    return window->windowTitle() + QStringLiteral(" / ") + what;
}

class RefusalCaptions : public MainFixture {
protected:
    void TearDown() override
    {
        if (store_)
            core::startup::giveBackExceptionHandler(*store_);
        MainFixture::TearDown();
    }

    // The names of every column of the database's own tables and views.
    QSet<QString> fieldNames()
    {
        auto other = db_.connect();
        data::Transaction read(*other);
        data::Cursor c(read);
        c.setSql(QStringLiteral("SELECT TRIM(F.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS F JOIN RDB$RELATIONS R "
                                "ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
        QSet<QString> names;
        for (bool more = c.open(); more; more = c.next())
            names.insert(c.value(0).toString());
        c.close();
        read.commit();
        return names;
    }

    // Brings the pages that hold `w` to the front (a tab of a wizard, a work area).
    static void bringForward(QWidget* w)
    {
        for (QWidget* child = w, *parent = w->parentWidget(); parent; child = parent, parent = parent->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(parent))
                stack->setCurrentWidget(child);
    }

    // The refusals told while `provoke` runs and the program goes back to idle.
    QStringList told(const std::function<void()>& provoke)
    {
        const qsizetype before = asker_.shown().size();
        provoke();
        // A refusal met as the focus leaves is told once the focus change is over.
        (void)QTest::qWaitFor([&] { return asker_.shown().size() > before; }, 1000);
        QCoreApplication::processEvents();
        QStringList texts;
        for (qsizetype i = before; i < asker_.shown().size(); ++i)
            texts << asker_.shown()[i].text;
        return texts;
    }

    // The words a user sees in `window`: its labels, buttons, tabs and list titles. A caption may
    // be spelt as a field is ("ID"); it is no field name to the user when the window shows it.
    static QSet<QString> shownWords(QWidget* window)
    {
        QStringList texts{window->windowTitle()};
        for (const QLabel* label : window->findChildren<QLabel*>())
            texts << label->text();
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            texts << button->text();
        for (const QTabWidget* tabs : window->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        for (dataui::TvornGrid* grid : window->findChildren<dataui::TvornGrid*>())
            texts << gridTitles(*grid);
        QSet<QString> words;
        static const QRegularExpression word(QStringLiteral("\\w+"));
        for (const QString& text : texts)
            for (auto m = word.globalMatch(text); m.hasNext();)
                words.insert(m.next().captured());
        return words;
    }

    // The refusals met typing into one editor of `window`: at least one, none naming a field of
    // the database that the window does not show as a caption.
    void check(QWidget* window, const QString& editor, const QStringList& texts)
    {
        if (checkedEditors_.contains(where(window, editor)))
            return;  // met again in another work area
        checkedEditors_.insert(where(window, editor));
        SCOPED_TRACE(where(window, editor).toStdString());
        EXPECT_FALSE(texts.isEmpty()) << "nothing was refused";
        const QSet<QString> shown = shownWords(window);
        static const QRegularExpression word(QStringLiteral("\\b[A-Z][A-Z0-9_$]+\\b"));
        for (const QString& text : texts)
            for (auto m = word.globalMatch(text); m.hasNext();) {
                const QString token = m.next().captured();
                EXPECT_FALSE(fields_.contains(token) && !shown.contains(token))
                    << "names the field " << token.toStdString() << ": " << text.toStdString();
            }
    }

    void typeAndEnter(QWidget* box, const QString& text)
    {
        box->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Each editable box of kind `Box` that `window` shows, with `type` typing a refused value into
    // it and leaving it.
    template <class Box>
    void checkEach(QWidget* window, const QString& kind, const std::function<void(Box*, const QString& text)>& type)
    {
        for (Box* box : window->findChildren<Box*>()) {
            if (box->window() != window)
                continue;  // a window of its own, checked as such
            bringForward(box);
            dataui::DataLink& link = box->link();
            if (!box->isVisible() || !link.canModify())
                continue;
            const data::ColumnInfo* column = link.query()->columnInfo(link.query()->columnIndex(link.dataField()));
            check(window, kind + link.dataField(), told([&] { type(box, refusedText(column)); }));
            link.query()->cancel();
        }
    }

    void checkBoxes(QWidget* window)
    {
        checkEach<dataui::TIB_Edit>(window, QStringLiteral("box of "),
                                    [this](dataui::TIB_Edit* edit, const QString& text) { typeAndEnter(edit, text); });
        checkEach<dataui::TIB_Date>(window, QStringLiteral("date box of "),
                                    [this](dataui::TIB_Date* date, const QString&) {
                                        typeAndEnter(date, QStringLiteral("31022027"));
                                    });
        checkEach<dataui::TIB_Memo>(window, QStringLiteral("memo of "), [](dataui::TIB_Memo* memo, const QString& text) {
            memo->setFocus(Qt::OtherFocusReason);
            typeText(memo, text);
            // Leaving it for the next box, as Tab does in a one-line box.
            QWidget* next = memo->nextInFocusChain();
            while (next != memo && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
        });
    }

    void checkGrids(QWidget* window)
    {
        for (auto* grid : window->findChildren<dataui::TvornGrid*>()) {
            if (grid->window() != window)
                continue;
            bringForward(grid);
            data::LiveQuery* rows = grid->query();
            dataui::LiveQueryModel* model = grid->liveModel();
            // A list with no row takes no typing; it is met again with rows in another area.
            if (!grid->isVisible() || !rows || !rows->isOpen() || model->rowCount() == 0)
                continue;
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex cell = model->index(0, column);
                if (!(model->flags(cell) & Qt::ItemIsEditable) || grid->isColumnHidden(column))
                    continue;
                const QString name = QStringLiteral("%1 column %2").arg(grid->objectName(), model->columnName(column));
                const data::ColumnInfo* info = rows->columnInfo(model->queryColumn(column));
                grid->setFocus(Qt::OtherFocusReason);
                grid->setCurrentIndex(cell);
                QTest::keyClick(grid, Qt::Key_F2);
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (!editor || !grid->isAncestorOf(editor)) {
                    // A drop-down or a tick box: nothing is typed there.
                    if (QApplication::focusWidget() && QApplication::focusWidget() != grid)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    rows->cancel();
                    continue;
                }
                const QStringList texts = told([&] {
                    editor->selectAll();
                    typeText(editor, refusedText(info));
                    QTest::keyClick(editor, Qt::Key_Tab);
                });
                if (auto* open = qobject_cast<QLineEdit*>(QApplication::focusWidget()); open && grid->isAncestorOf(open))
                    QTest::keyClick(open, Qt::Key_Escape);
                rows->cancel();
                check(window, name, texts);
            }
        }
    }

    void checkWindow(QWidget* window)
    {
        // Focus moves as the user's do only in the active window.
        window->raise();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->windowTitle().toStdString();
        checkBoxes(window);
        checkGrids(window);
    }

    QSet<QString> fields_;
    ui::ScriptedAsker asker_;
    QSet<QString> checkedEditors_;
};

// Commands that show no window of their own: reports (a preview), help (a browser), the window
// list, and ending the program.
bool showsNoDataWindow(const CommandInfo& command)
{
    const QString category = QString::fromLatin1(command.category);
    return category.contains(QLatin1String("Reports")) || category == QLatin1String("Help")
           || category == QLatin1String("Window") || QLatin1String(command.name) == QLatin1String("acFileExit");
}

TEST_F(RefusalCaptions, EveryTypedRefusalOfEveryWindowNamesItsCaptionNotItsField)
{
    fields_ = fieldNames();
    ASSERT_FALSE(fields_.isEmpty());
    TMain& main = shown(0);
    // Failures are told as the program tells them, through the asker.
    core::startup::takeOverExceptionHandler(*store_);
    QStringList windows;
    for (int area = 0; area < kAreaCount; ++area) {
        main.openArea(area);
        checkWindow(&main);
        for (const CommandInfo& command : mainCommands()) {
            if (showsNoDataWindow(command))
                continue;
            QAction* action = main.action(QLatin1String(command.name));
            if (!action || !action->isEnabled())
                continue;
            main.openArea(area);
            QSet<QWidget*> before;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    before.insert(w);
            // A modal window is checked while it is up, then closed.
            QPointer<QDialog> modal;
            QTimer closer;
            closer.setInterval(10);
            QObject::connect(&closer, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog || dialog == modal)
                    return;
                modal = dialog;
                windows << dialog->windowTitle();
                checkWindow(dialog);
                dialog->reject();
            });
            closer.start();
            action->trigger();
            closer.stop();
            QCoreApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu*>(w)) {
                    windows << w->windowTitle();
                    checkWindow(w);
                }
        }
    }
    windows.removeDuplicates();
    std::cout << "windows opened by the commands: " << windows.join(QLatin1String(" | ")).toStdString() << "\n";
    EXPECT_FALSE(checkedEditors_.isEmpty());
}

}  // namespace
}  // namespace quarvo::workspace
