#pragma once

#include "GridFixture.h"

#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace quarvo::test {

// A shown, active window with a line edit above a grid over 30 rows.
class GridWindowFixture : public GridFixture {
protected:
    void SetUp() override
    {
        makeRows(30);
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        grid = new dataui::TvornGrid(&window);
        layout->addWidget(edit);
        layout->addWidget(grid);
        window.resize(600, 500);
        grid->setDataSource(source.get());
        query->open();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
    }

    // What a case left half-typed is dropped, not stored.
    void TearDown() override
    {
        query->cancelPending();
        query->close();
    }

    QPoint rowPos(int row, int column = 1) const
    {
        return grid->visualRect(grid->liveModel()->index(row, column)).center();
    }

    QWidget window;
    QLineEdit* edit = nullptr;
    dataui::TvornGrid* grid = nullptr;
};

}  // namespace quarvo::test
