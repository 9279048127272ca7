/*
 * Tests data-aware controls bound through a DataSource to the fixture's query: each control shows
 * the current row's column, follows moves of the query, and writes user input back into the row,
 * which puts the query into Edit until post() stores it. The fixture builds six rows and opens the
 * query before each test and cancels pending edits and closes it afterwards. Control colours are
 * global, so a test that sets them resets them before it ends.
 */
#include "GridFixture.h"

#include "platform/dataui/ControlColors.h"
#include "platform/dataui/CopyDown.h"
#include "platform/dataui/TIB_CheckBox.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TIB_Image.h"
#include "platform/dataui/TIB_LookupCombo.h"

#include <QTest>

using namespace quarvo;
using namespace quarvo::dataui;

namespace {
class ControlsTest : public test::GridFixture {
protected:
    // Rows must exist before the query opens, since opening reads them.
    void SetUp() override
    {
        makeRows(6);
        query->open();
    }
    void TearDown() override
    {
        // Drops any edit a test left unposted before closing the query.
        query->cancelPending();
        query->close();
    }
};
}  // namespace

TEST_F(ControlsTest, EditShowsTheCurrentRowAndWritesIntoIt)
{
    ControlColors colors;
    colors.editing = QColor(Qt::yellow);
    // Global setting, undone at the end of this block.
    setControlColors(colors);
    data::ColumnDecl name = query->decl(QStringLiteral("NAME"));
    // Declaring NAME upper case makes the edit convert typed text.
    name.upperCase = true;
    query->declare(name);
    TIB_Edit edit;
    edit.setDataSource(source.get());
    edit.setDataField(QStringLiteral("NAME"));
    EXPECT_EQ(edit.text(), QStringLiteral("row 1"));
    query->moveTo(2);
    // Rows are indexed from 0 while names and IDs count from 1, so row 2 shows "row 3".
    EXPECT_EQ(edit.text(), QStringLiteral("row 3"));
    edit.show();
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    // Typed "abc" shows as "ABC" through the upper-case declaration, and the first key puts the
    // query in Edit.
    EXPECT_EQ(edit.text(), QStringLiteral("ABC"));
    EXPECT_EQ(query->state(), data::DatasetState::Edit);
    EXPECT_EQ(query->value(QStringLiteral("NAME")).toString(), QStringLiteral("ABC"));
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::yellow));
    query->post();
    // ID 3 is the row at index 2 edited above.
    EXPECT_EQ(stored(QStringLiteral("NAME"), 3).toString(), QStringLiteral("ABC"));
    setControlColors({});

    // A read-only query shows the value but takes no typing.
    query->setReadOnly(true);
    query->moveTo(0);
    EXPECT_TRUE(edit.isReadOnly());
    query->setReadOnly(false);
}

TEST_F(ControlsTest, CheckBoxStoresItsTwoValues)
{
    struct Case { QVariant checked, unchecked; };
    // Two pairs of stored values, so the box maps checked and unchecked to the declared values
    // rather than to fixed ones.
    const Case cases[] = {{-1, 0}, {2, 1}};
    for (const Case& c : cases) {
        query->declareFlags({QStringLiteral("FLAG")}, c.checked, c.unchecked);
        TIB_CheckBox box;
        box.setDataSource(source.get());
        box.setDataField(QStringLiteral("FLAG"));
        query->moveTo(1);
        // Starts each case from a known unchecked value.
        query->setValue(QStringLiteral("FLAG"), c.unchecked);
        EXPECT_FALSE(box.isChecked());
        box.click();
        EXPECT_TRUE(box.isChecked());
        EXPECT_EQ(query->value(QStringLiteral("FLAG")).toInt(), c.checked.toInt());
        box.click();
        EXPECT_EQ(query->value(QStringLiteral("FLAG")).toInt(), c.unchecked.toInt());
        // A read-only box ignores clicks, so neither the box nor the column changes.
        box.setReadOnly(true);
        box.click();
        EXPECT_FALSE(box.isChecked());
        EXPECT_EQ(query->value(QStringLiteral("FLAG")).toInt(), c.unchecked.toInt());
        // Drops this case's edit before the flags are declared anew.
        query->cancel();
    }
}

TEST_F(ControlsTest, DateShowsNullEmptyAndStoresTheChosenDate)
{
    TIB_Date date;
    date.setDataSource(source.get());
    date.setDataField(QStringLiteral("DDAY"));
    query->moveTo(0);
    EXPECT_EQ(date.date(), query->value(QStringLiteral("DDAY")).toDate());
    date.setDate(QDate(2026, 7, 14));
    EXPECT_EQ(query->value(QStringLiteral("DDAY")).toDate(), QDate(2026, 7, 14));
    // Clearing stores null in the column and leaves the box's text empty.
    date.clearDate();
    EXPECT_TRUE(query->value(QStringLiteral("DDAY")).isNull());
    EXPECT_EQ(date.text().trimmed(), QString());
    query->post();
    EXPECT_TRUE(stored(QStringLiteral("DDAY"), 1).isNull());
}

TEST_F(ControlsTest, LookupComboWritesTheKeyOrMovesTheLookup)
{
    data::LiveQuery kinds(*tra);
    kinds.setSql(QStringLiteral("SELECT KID, KNAME FROM GK"));
    kinds.setKeyColumns({QStringLiteral("KID")});
    kinds.setDefaultOrder(QStringLiteral("KID"));
    data::DataSource kindsSource(QStringLiteral("dsKinds"), &kinds);

    // Without a key source: choosing moves the lookup query.
    kinds.open();
    TIB_LookupCombo mover;
    mover.setDataSource(&kindsSource);
    mover.setDisplayField(QStringLiteral("KNAME"));
    EXPECT_FALSE(mover.writesKey());
    EXPECT_EQ(mover.currentText(), QStringLiteral("kind 1"));
    // Choosing index 2 moves kinds to its third row.
    mover.choose(2);
    EXPECT_EQ(kinds.currentRow(), 2);
    EXPECT_EQ(mover.currentText(), QStringLiteral("kind 3"));
    kinds.close();

    // With a key source: the box follows the row's key, and choosing writes the key.
    kinds.setLookup(source.get(), QStringLiteral("LINKTOK"), QStringLiteral("KID"), QStringLiteral("KNAME"));
    kinds.open();
    TIB_LookupCombo keyed;
    keyed.setDataSource(&kindsSource);
    EXPECT_TRUE(keyed.writesKey());
    query->moveTo(0);  // ID 1: LINKTOK = MOD(1,3)+1 = 2
    EXPECT_EQ(keyed.currentText(), QStringLiteral("kind 2"));
    query->moveTo(1);  // ID 2: kind 3
    EXPECT_EQ(keyed.currentText(), QStringLiteral("kind 3"));
    // Index 0 is KID 1, written into LINKTOK of the current grid row, ID 2.
    keyed.choose(0);
    EXPECT_EQ(query->value(QStringLiteral("LINKTOK")).toInt(), 1);
    EXPECT_EQ(keyed.currentText(), QStringLiteral("kind 1"));
    query->post();
    EXPECT_EQ(stored(QStringLiteral("LINKTOK"), 2).toInt(), 1);
    kinds.close();
}

TEST_F(ControlsTest, PictureRoundTripsThroughTheColumn)
{
    TIB_Image image;
    image.setDataSource(source.get());
    image.setDataField(QStringLiteral("PIC"));
    query->moveTo(3);
    EXPECT_FALSE(image.hasPicture());
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(200, 10, 10));
    // setPicture writes the image into the PIC column and reports success.
    ASSERT_TRUE(image.setPicture(picture));
    query->post();
    // Refresh and move back so the value comes from the table, not from the row still held in
    // memory.
    query->refresh();
    query->moveTo(3);
    const QImage back = TIB_Image::decode(query->value(QStringLiteral("PIC")));
    EXPECT_EQ(back.size(), picture.size());
    // Size and one pixel confirm the stored bytes decode to the same image.
    EXPECT_EQ(back.pixel(2, 2), picture.pixel(2, 2));
    EXPECT_TRUE(image.hasPicture());
    // Clearing the picture also reports success and leaves the box with no picture.
    ASSERT_TRUE(image.clearPicture());
    EXPECT_FALSE(image.hasPicture());
    EXPECT_TRUE(image.picture().isNull());
}

TEST_F(ControlsTest, CopyDownFillsOnlyAnEmptyNextRow)
{
    const QStringList copied = {QStringLiteral("NAME"), QStringLiteral("AMOUNT"), QStringLiteral("LINKTOK")};
    const QStringList blank = {QStringLiteral("AMOUNT"), QStringLiteral("LINKTOK")};
    query->moveTo(1);
    // AMOUNT 0 and a null LINKTOK make row 1 empty in the blank columns, so copyDown may fill it.
    query->setValue(QStringLiteral("AMOUNT"), 0);
    query->setValue(QStringLiteral("LINKTOK"), QVariant());
    query->post();
    query->moveTo(0);
    // Copies from row 0 into row 1 and moves to it: NAME becomes "row 1" and LINKTOK becomes row
    // 0's value, MOD(1,3)+1 = 2.
    EXPECT_EQ(copyDown(*query, copied, blank), CopyDownResult::Written);
    EXPECT_EQ(query->currentRow(), 1);
    EXPECT_EQ(query->value(QStringLiteral("NAME")).toString(), QStringLiteral("row 1"));
    EXPECT_EQ(query->value(QStringLiteral("LINKTOK")).toInt(), 2);
    query->post();
    // Row 2 already holds values: nothing is written, but the current row moves on.
    EXPECT_EQ(copyDown(*query, copied, blank), CopyDownResult::NextRowNotEmpty);
    EXPECT_EQ(query->currentRow(), 2);
    EXPECT_EQ(query->value(QStringLiteral("NAME")).toString(), QStringLiteral("row 3"));
    query->last();
    // On the last row there is nothing to fill, and the query is left in Browse.
    EXPECT_EQ(copyDown(*query, copied, blank), CopyDownResult::NoNextRow);
    EXPECT_EQ(query->state(), data::DatasetState::Browse);
}

TEST_F(ControlsTest, DateBoxShowsFourDigitYearsWhateverTheColumnFormat)
{
    data::ColumnDecl dday = query->decl(QStringLiteral("DDAY"));
    dday.name = QStringLiteral("DDAY");
    dday.displayFormat = QStringLiteral("dd.mm.yy");  // a grid format must not shorten the box
    query->declare(dday);
    query->moveTo(0);
    query->setValue(QStringLiteral("DDAY"), QDate(2026, 10, 13));
    TIB_Date date;
    date.setDataSource(source.get());
    date.setDataField(QStringLiteral("DDAY"));
    // The box shows the year in four digits even though the column's display format has two.
    EXPECT_EQ(date.text(), QStringLiteral("13.10.2026"));
    // Only a format set on the box itself shortens the year; an empty format brings back four
    // digits.
    date.setDateFormat(QStringLiteral("dd.mm.yy"));
    EXPECT_EQ(date.text(), QStringLiteral("13.10.26"));
    date.setDateFormat(QString());
    EXPECT_EQ(date.text(), QStringLiteral("13.10.2026"));
}

TEST_F(ControlsTest, LookupComboShowsAColumnTheGridOmitsAlignedByItsType)
{
    data::LiveQuery kinds(*tra);
    kinds.setSql(QStringLiteral("SELECT KID, KNAME, KID * 100 AS CODE FROM GK"));
    kinds.setKeyColumns({QStringLiteral("KID")});
    kinds.setDefaultOrder(QStringLiteral("KID"));
    // Lists only CODE as a grid column, so the combo must still find KNAME, which the grid omits.
    kinds.setGridColumns({{QStringLiteral("CODE"), QStringLiteral("Code"), QString(), 0}});  // KNAME not listed
    kinds.setLookup(source.get(), QStringLiteral("LINKTOK"), QStringLiteral("KID"), QStringLiteral("KNAME"));
    data::DataSource kindsSource(QStringLiteral("dsKinds"), &kinds);
    kinds.open();
    query->moveTo(0);  // ID 1: kind 2
    struct Case { const char* display; const char* text; Qt::Alignment horizontal; };
    const Case cases[] = {
        {"", "kind 2", Qt::AlignLeft},       // the lookup's own display column
        {"KNAME", "kind 2", Qt::AlignLeft},  // text left
        {"CODE", "200", Qt::AlignRight},     // numbers right
    };
    for (const Case& c : cases) {
        TIB_LookupCombo combo;
        combo.setDataSource(&kindsSource);
        combo.setDisplayField(QString::fromLatin1(c.display));
        EXPECT_EQ(combo.currentText(), QString::fromLatin1(c.text)) << c.display;
        // Takes the alignment the combo gives its current item and keeps only the horizontal part:
        // left for text, right for numbers.
        const auto alignment = Qt::Alignment(combo.itemData(combo.currentIndex(), Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, c.horizontal) << c.display;
    }
    kinds.close();
}
