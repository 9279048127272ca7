#pragma once

#include "support/BoxAnswerer.h"

#include "platform/dataui/TvornGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <functional>

namespace quarvo::test {

// What a user meets who types a value a grid cell refuses and leaves the cell: for each text of
// `refused` in turn, typed over the open cell's text and left by `leave`, the refusal is told in
// one box that names the text, the cell is open again with the text and the focus, and the row
// still holds what `rowValue` read before (`alsoAfterEach` checks more). Then `corrected` is typed
// and the cell left by Return, for the caller to check that the row took it.
inline void refuseInTurnThenCorrect(BoxAnswerer& boxes, dataui::TvornGrid& grid, const QModelIndex& cell,
                                    const QStringList& refused, const std::function<void()>& leave,
                                    const std::function<QVariant()>& rowValue, const QString& corrected,
                                    const std::function<void()>& alsoAfterEach = {})
{
    const QVariant before = rowValue();
    for (const QString& typed : refused) {
        SCOPED_TRACE(typed.toStdString());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(grid.indexWidget(cell), editor) << "the refused cell is open";
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        const int told = boxes.texts.size();
        leave();
        if (::testing::Test::HasFatalFailure())
            return;
        boxes.waitForBox(told);
        ASSERT_EQ(boxes.texts.size(), told + 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes.texts.last().contains(typed)) << boxes.texts.last().toStdString();
        auto* reopened = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
        ASSERT_NE(reopened, nullptr) << "the cell is open again";
        EXPECT_EQ(reopened->text(), typed);
        EXPECT_EQ(QApplication::focusWidget(), reopened);
        EXPECT_EQ(rowValue(), before);
        if (alsoAfterEach)
            alsoAfterEach();
    }
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, corrected);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(60);
}

}  // namespace quarvo::test
