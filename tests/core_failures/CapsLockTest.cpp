#include "platform/ui/Keyboard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarvo;

// The probe reads the keyboard lights as the kernel lists them: only a lit Caps Lock light
// counts, whichever keyboard it belongs to.
TEST(CapsLockTest, OnlyALitCapsLockLightCounts)
{
    const struct {
        const char* name;
        QList<QPair<const char*, const char*>> lights;  // light folder, brightness
        bool on;
    } cases[] = {
        {"no lights", {}, false},
        {"caps lock lit", {{"input3::capslock", "1\n"}}, true},
        {"caps lock dark, num lock lit", {{"input3::capslock", "0\n"}, {"input3::numlock", "1\n"}}, false},
        {"second keyboard lit", {{"input3::capslock", "0\n"}, {"input9::capslock", "1\n"}}, true},
        {"unreadable brightness", {{"input3::capslock", "?"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir leds;
        for (const auto& [light, brightness] : c.lights) {
            QDir(leds.path()).mkpath(QLatin1String(light));
            QFile f(leds.filePath(QLatin1String(light) + QStringLiteral("/brightness")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(brightness);
        }
        EXPECT_EQ(ui::capsLockOn(leds.path()), c.on);
    }
    EXPECT_FALSE(ui::capsLockOn(QStringLiteral("/no/such/folder")));
}
