/*
 * Tests that a saved window placement is moved back onto a 1920 by 1080 screen without changing
 * its size, and that windows with the same caption share one stored placement. The placement is
 * stored under its caption and read back for any later window with that caption. A caption that
 * was never saved leaves the window's position and size as they were.
 */
#include "core/settings/FormPlacement.h"

#include "Printers.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace quarvo::core;

TEST(FormPlacementTest, PlacementIsBroughtBackOntoTheScreen)
{
    const QSize screen(1920, 1080);
    const struct {
        QRect saved;
        QPoint expected;
    } cases[] = {
        {QRect(3000, 100, 400, 300), QPoint(1520, 100)},
        {QRect(-50, 100, 400, 300), QPoint(0, 100)},
        {QRect(1900, 100, 400, 300), QPoint(1900, 100)},  // starts on the screen: left alone
        {QRect(1920, 100, 400, 300), QPoint(1920, 100)},
        {QRect(100, 2000, 400, 300), QPoint(100, 780)},
        {QRect(100, -1, 400, 300), QPoint(100, 0)},
        {QRect(-10, 5000, 400, 300), QPoint(0, 780)},
    };
    for (const auto& c : cases) {
        const QRect placed = clampToScreen(c.saved, screen);
        EXPECT_EQ(placed.topLeft(), c.expected) << c.saved.x() << "," << c.saved.y();
        EXPECT_EQ(placed.size(), c.saved.size());
    }
}

TEST(FormPlacementTest, WindowsWithTheSameCaptionShareOnePlacement)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("Quarvo.conf")), QSettings::IniFormat);
    const QSize screen(1920, 1080);

    QWidget first;
    first.setWindowTitle(QStringLiteral("Saw Log / Items"));
    first.setGeometry(3000, 200, 500, 400);
    first.move(3000, 200);
    SaveFormPlacement(first, store);
    // The "/" in the caption is written as "%2F", so the caption stays one group name instead of
    // nesting a group.
    EXPECT_EQ(store.value(QStringLiteral("Forms/Saw Log %2F Items/FormLeft")).toString(), QStringLiteral("3000"));

    QWidget second;
    second.setWindowTitle(QStringLiteral("Saw Log / Items"));
    second.setGeometry(10, 10, 100, 100);
    LoadFormPlacement(second, store, screen);
    // The saved x of 3000 is clamped to 1920 - 500 = 1420, y 200 is kept, and the saved 500 by 400
    // size replaces 100 by 100.
    EXPECT_EQ(second.pos(), QPoint(1420, 200));
    EXPECT_EQ(second.size(), QSize(500, 400));

    QWidget other;
    other.setWindowTitle(QStringLiteral("Saw Log"));
    other.setGeometry(10, 20, 100, 120);
    const QPoint before = other.pos();
    LoadFormPlacement(other, store, screen);
    EXPECT_EQ(other.pos(), before) << "a window never saved keeps its placement";
    EXPECT_EQ(other.size(), QSize(100, 120));
}
