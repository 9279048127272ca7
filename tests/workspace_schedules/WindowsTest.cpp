/*
 * Tests the schedules workspace's secondary windows: the two sketch windows of a schedule item,
 * the project list, appending an estimate, and the schedule wizard. Menu items run through
 * `ScheduleFixture::trigger`, and each window is reached through a global pointer that is expected
 * to be null again after the window closes. Stored values are read through `committed()`; the
 * sketch test shows that a column written only after `BtnSaveAsClick` reads null until then.
 * Message boxes are recorded by a `ui::ScriptedAsker` while it exists. The wizard is answered from
 * a timer by `answerWizard`, because the call that shows it does not return until it closes.
 */
#include "ScheduleFixture.h"

#include "platform/dataui/TIB_Image.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/dataui/TvornGrid.h"
#include "production/projects/TfrmProjectList.h"
#include "production/schedules/TdlgSchedWiz.h"
#include "production/sketches/TfrmSketch1.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace quarvo::workspace {
namespace {

class WindowsTest : public ScheduleFixture {
protected:
    QVariant storedSketch(const char* column, const QVariant& item)
    {
        // The column name is spliced into the SQL, while the item key is bound as a parameter.
        return committed(QStringLiteral("SELECT ") + QString::fromLatin1(column) +
                             QStringLiteral(" FROM TBLJSITEM WHERE JSITEMIND=?"),
                         {item});
    }
};

TEST_F(WindowsTest, SketchWindowsKeepTheirOwnPictureOfTheCurrentItem)
{
    shown(5);
    data::LiveQuery& items = store_->IB_QJScheduleItems;
    ASSERT_GT(items.rowCount(), 1);
    trigger("Sketch11");
    trigger("Sketch21");
    production::TfrmSketch1* one = production::frmSketch1;
    production::TfrmSketch1* two = production::frmSketch2;
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->windowTitle(), QStringLiteral("Sketch 1"));
    EXPECT_EQ(two->windowTitle(), QStringLiteral("Sketch 2"));
    // Triggering an open sketch window again keeps the same instance rather than creating a second
    // one.
    trigger("Sketch11");  // already open: nothing new
    EXPECT_EQ(production::frmSketch1, one);

    // Paste with only text on the clipboard: the box, and the picture stays.
    ui::ScriptedAsker asker;
    QMimeData text;
    text.setText(QStringLiteral("not a picture"));
    // Clipboard data holding only text is refused, returns false and raises exactly one
    // information box.
    EXPECT_FALSE(one->pasteFromClipboard(&text));
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Information);
    EXPECT_EQ(asker.shown()[0].text, QStringLiteral("There is no graphic image on the Clipboard"));

    // A picture pasted into sketch 1 and one imported into sketch 2, of the second item.
    items.moveTo(1);
    const QVariant item = items.value(QStringLiteral("JSITEMIND"));
    // After `moveTo(1)`, the sketch window's dataset is on the same item as the item query.
    EXPECT_EQ(one->dsSketch.dataset()->value(QStringLiteral("JSITEMIND")), item);  // follows the item
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    QMimeData picture;
    picture.setImageData(red);
    EXPECT_TRUE(one->pasteFromClipboard(&picture));
    QTemporaryDir dir;
    QImage blue(64, 16, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString file = dir.filePath(QStringLiteral("sketch.png"));
    ASSERT_TRUE(blue.save(file));
    EXPECT_TRUE(two->importSketch(file));
    EXPECT_TRUE(storedSketch("SKETCH1", item).isNull());  // not before "Save Edits"
    window_->BtnSaveAsClick();
    // The stored values are decoded back to images. The distinct sizes, 40 x 30 red and 64 x 16
    // blue, show that each picture landed in its own column.
    const QImage stored1 = dataui::TIB_Image::decode(storedSketch("SKETCH1", item));
    const QImage stored2 = dataui::TIB_Image::decode(storedSketch("SKETCH2", item));
    EXPECT_EQ(stored1.size(), QSize(40, 30));
    EXPECT_EQ(stored1.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(stored2.size(), QSize(64, 16));

    // Another item shows its own (empty) sketch; back on the item, delete clears the column.
    items.moveTo(0);
    EXPECT_TRUE(one->IB_Image1->picture().isNull());
    items.moveTo(1);
    EXPECT_EQ(one->IB_Image1->picture().size(), QSize(40, 30));
    // Deleting from sketch 1 clears only `SKETCH1`; after saving, `SKETCH2` still holds the blue
    // picture.
    EXPECT_TRUE(one->deleteSketch());
    window_->BtnSaveAsClick();
    EXPECT_TRUE(storedSketch("SKETCH1", item).isNull());
    EXPECT_FALSE(storedSketch("SKETCH2", item).isNull());

    // Closing sketch 1 nulls only its own pointer; sketch 2 stays open until it is closed
    // separately.
    one->close();
    QTest::qWait(20);
    EXPECT_EQ(production::frmSketch1, nullptr);
    EXPECT_EQ(production::frmSketch2, two);
    two->close();
}

// A file that is not a picture, or a picture too large for the image reader, is refused with a
// box naming the file; the sketch shown and the row stay as they were.
TEST_F(WindowsTest, SketchImportRefusesWhatCannotBeReadAndSaysWhich)
{
    shown(5);
    data::LiveQuery& items = store_->IB_QJScheduleItems;
    ASSERT_GT(items.rowCount(), 0);
    trigger("Sketch11");
    production::TfrmSketch1* one = production::frmSketch1;
    ASSERT_NE(one, nullptr);
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notimage.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some words, no picture");
    }
    const QString large = dir.filePath(QStringLiteral("large.png"));
    QImage big(1200, 1000, QImage::Format_RGB32);
    big.fill(Qt::green);
    ASSERT_TRUE(big.save(large));
    // The reader's limit is saved here and restored after the loop. At 4 bytes per pixel, the 1200
    // x 1000 picture needs 4,800,000 bytes, about 4.6 MB, which is over the 2 MB limit.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(2);  // megabytes: the 1200 x 1000 picture needs more
    const QString cases[] = {text, large};
    for (const QString& file : cases) {
        SCOPED_TRACE(file.toStdString());
        ui::ScriptedAsker asker;
        EXPECT_FALSE(one->importSketch(file));
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Warning);
        // The box shows the path with native separators, so the expected text is converted the
        // same way.
        EXPECT_TRUE(asker.shown()[0].text.contains(QDir::toNativeSeparators(file))) << asker.shown()[0].text.toStdString();
        EXPECT_TRUE(one->IB_Image1->picture().isNull());
        // A refused import leaves no picture and does not put the item query into an edit state.
        EXPECT_EQ(items.state(), data::DatasetState::Browse);
    }
    QImageReader::setAllocationLimit(limit);
    one->close();
    QTest::qWait(20);
}

TEST_F(WindowsTest, ProjectListTogglesOnlyFromItsGridAndNewProjectSavesOneWorkOrder)
{
    shown(1);
    window_->acnViewProjectListExecute();
    production::TfrmProjectList* list = production::frmProjectList;
    ASSERT_NE(list, nullptr);
    list->activateWindow();
    data::LiveQuery& projects = store_->IB_QProject;
    const QString before = projects.value(QStringLiteral("PROJECTACTIVE")).toString();
    // `ToggleActive2Click` changes the project only when `vornGrid1` has focus. With `vornGrid2`
    // focused, the flag stays as it was.
    list->vornGrid2->setFocus();
    QTest::qWait(20);
    list->ToggleActive2Click();
    EXPECT_EQ(projects.value(QStringLiteral("PROJECTACTIVE")).toString(), before);
    list->vornGrid1->setFocus();
    QTest::qWait(20);
    ASSERT_EQ(list->focusWidget(), list->vornGrid1);
    list->ToggleActive2Click();
    EXPECT_NE(projects.value(QStringLiteral("PROJECTACTIVE")).toString(), before);

    const int projectsBefore = committed(QStringLiteral("SELECT COUNT(*) FROM TBLPROJECT")).toInt();
    // A new project is saved together with exactly one work order linked to it. It becomes the
    // current project, and focus goes back to `vornGrid1`.
    list->NewProject1Click();
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLPROJECT")).toInt(), projectsBefore + 1);
    const QVariant newProject = committed(QStringLiteral("SELECT MAX(PROJIND) FROM TBLPROJECT"));
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLWORKORDER WHERE LINKTOPROJ=?"), {newProject}).toInt(), 1);
    EXPECT_EQ(projects.value(QStringLiteral("PROJIND")), newProject);
    EXPECT_EQ(list->focusWidget(), list->vornGrid1);

    // Markers of the name cell.
    using production::projectMarkers;
    // Flags Y, Y, N, Y give all four markers, and N, N, Y, N gives none. So markers 1, 2 and 4
    // appear on "Y" and marker 3 appears on "N", each with its own colour.
    const QList<std::pair<int, QColor>> all = projectMarkers("Y", "Y", "N", "Y");
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0], std::make_pair(1, QColor(Qt::blue)));
    EXPECT_EQ(all[1], std::make_pair(2, QColor(Qt::red)));
    EXPECT_EQ(all[2], std::make_pair(3, QColor(0x80, 0, 0)));
    EXPECT_EQ(all[3], std::make_pair(4, QColor(0, 0x80, 0)));
    EXPECT_TRUE(projectMarkers("N", "N", "Y", "N").isEmpty());
    list->close();
}

TEST_F(WindowsTest, AppendingUnderAGridLeavesTheNewRowUnposted)
{
    // The grid's current row is the first; the new row is made at the end.
    shown(3);
    data::LiveQuery& estimates = store_->IB_QEstimates;
    ASSERT_GT(estimates.rowCount(), 1);
    estimates.moveTo(0);
    const int rows = estimates.rowCount();
    // Appending from row 0 still places the new row after the last one. It stays in Insert state
    // until `post()`, after which the row count and the table count each grow by one.
    estimates.append();
    EXPECT_EQ(estimates.state(), data::DatasetState::Insert);
    EXPECT_EQ(estimates.currentRow(), rows);
    estimates.setValue(QStringLiteral("JSTITLE"), QStringLiteral("Made at the end"));
    estimates.post();
    EXPECT_EQ(estimates.rowCount(), rows + 1);
    EXPECT_EQ(data::selectValue(store_->IB_Transaction1, QStringLiteral("SELECT COUNT(*) FROM TBLESTIMATE")).toInt(),
              rows + 1);
}

// Answers the wizard once it shows: OK, or Cancel.
void answerWizard(bool ok, QString* label)
{
    // The 50 ms timer fires while the wizard is showing. If no wizard is open by then, it does
    // nothing. The label is copied before the button is clicked.
    QTimer::singleShot(50, [ok, label] {
        production::TdlgSchedWiz* wizard = production::dlgSchedWiz;
        if (!wizard)
            return;
        if (label)
            *label = wizard->stConversionTExt->text();
        (ok ? wizard->OKBtn : wizard->CancelBtn)->click();
    });
}

// Started from the estimates area, the wizard converts estimate 1. It saves one schedule with four
// items and the title checked here, marks the estimate's status "Y", switches to area 5 and leaves
// the new stock-code lookup closed. Started again from the schedules area, it offers a new
// schedule instead, and Cancel saves nothing.
TEST_F(WindowsTest, NewScheduleConvertsTheCurrentEstimateSavesAndOpensTheSchedules)
{
    shown(3);
    data::LiveQuery& estimates = store_->IB_QEstimates;
    ASSERT_TRUE(estimates.locate({QStringLiteral("JOBIND")}, {1}));
    const int schedulesBefore = committed(QStringLiteral("SELECT COUNT(*) FROM TBLJOBSCHEDULE")).toInt();
    QString label;
    answerWizard(true, &label);
    window_->acScheduleWizardExecute();
    EXPECT_EQ(label, QStringLiteral("Converting Estimate"));
    EXPECT_EQ(production::dlgSchedWiz, nullptr);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLJOBSCHEDULE")).toInt(), schedulesBefore + 1);
    const QVariant job = committed(QStringLiteral("SELECT MAX(JOBIND) FROM TBLJOBSCHEDULE"));
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLJSITEM WHERE LINKTOJS=?"), {job}).toInt(), 4);
    EXPECT_EQ(committed(QStringLiteral("SELECT JSTITLE FROM TBLJOBSCHEDULE WHERE JOBIND=?"), {job}).toString(),
              QStringLiteral("Library sills and heads"));
    EXPECT_EQ(committed(QStringLiteral("SELECT JSSTATUS FROM TBLESTIMATE WHERE JOBIND=1")).toString(),
              QStringLiteral("Y"));
    EXPECT_EQ(window_->shownArea(), 5);
    EXPECT_FALSE(store_->IB_QStockCodeLookupNew.isOpen());

    // From the schedules: a new schedule; Cancel writes nothing and the list is closed again.
    answerWizard(false, &label);
    window_->acScheduleWizardExecute();
    EXPECT_EQ(label, QStringLiteral("Creating New Schedule"));
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLJOBSCHEDULE")).toInt(), schedulesBefore + 1);
    EXPECT_FALSE(store_->IB_QStockCodeLookupNew.isOpen());
}

}  // namespace
}  // namespace quarvo::workspace
