/*
 * Tests the user-administration text helpers without a server. accountNameText builds a name
 * suffix from first name, e-mail and last name. userEntries keeps the accounts carrying a given
 * prefix, puts the remaining name and that suffix into a caption, and sorts by caption.
 * RandomAlphaNum turns a draw number into a character. CreatePassword and passwordFromDraws make
 * hex passwords from an MD5 digest that includes a process-wide password number.
 */
#include "core/useradmin/PasswordMaker.h"
#include "core/useradmin/UserAdministration.h"
#include "platform/data/SecurityService.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::core;

TEST(UserListText, NameTextFromNamesOrAddress)
{
    // The expected column shows that a last name gives "Last, First" even with an empty first
    // name, and that the e-mail is used only when neither name has text. A row with nothing usable
    // gives an empty string rather than " : ".
    struct Case {
        const char* first;
        const char* email;
        const char* last;
        const char* expected;
    } cases[] = {
        {"Ann", "ann@x.org", "Lee", " : Lee, Ann"},
        {"Ann", "", "", " : Ann"},
        {"", "", "Lee", " : Lee, "},
        {"", "ann@x.org", "", " : ann@x.org"},
        {" ", "ann@x.org", " ", " : ann@x.org"},  // a single blank is no name
        {" ", " ", " ", ""},
        {"", "", "", ""},
    };
    // The streamed inputs identify which row failed, since all rows share one EXPECT_EQ.
    for (const Case& c : cases)
        EXPECT_EQ(accountNameText(c.first, c.email, c.last), QString::fromLatin1(c.expected))
            << c.first << "|" << c.email << "|" << c.last;
}

TEST(UserListText, OnlyPrefixedAccountsSortedByCaption)
{
    const auto account = [](const char* name, const char* first, const char* email, const char* last, int group) {
        data::UserAccount a;
        a.userName = QString::fromLatin1(name);
        a.firstName = QString::fromLatin1(first);
        a.middleName = QString::fromLatin1(email);
        a.lastName = QString::fromLatin1(last);
        a.groupId = group;
        return a;
    };
    // Only 01ZED and 01ADAM start with "01". X01ABC holds the prefix further in, 02ADAM has
    // another prefix and SYSDBA has none, so all three are dropped.
    const QList<UserEntry> entries = userEntries(
        {account("SYSDBA", "", "", "", 0), account("01ZED", "Zoe", "", "Ng", 3), account("X01ABC", "", "", "", 0),
         account("01ADAM", " ", "adam@x.org", " ", 7), account("02ADAM", "", "", "", 0)},
        QStringLiteral("01"));
    ASSERT_EQ(entries.size(), 2);
    // Sorting is by caption, so "ADAM : ..." comes before "ZED : ..." although 01ZED was given
    // first. The prefix is left out of the caption but kept in uUserName.
    EXPECT_EQ(entries[0].caption, QStringLiteral("ADAM : adam@x.org"));
    EXPECT_EQ(entries[0].data.uUserName, QStringLiteral("01ADAM"));
    EXPECT_EQ(entries[0].data.uEmail, QStringLiteral("adam@x.org"));
    EXPECT_EQ(entries[0].data.uGroupID, 7);
    EXPECT_EQ(entries[1].caption, QStringLiteral("ZED : Ng, Zoe"));
    // entryName gives back the name part of a caption, and a text with no " : " part is returned
    // whole.
    EXPECT_EQ(entryName(entries[1].caption), QStringLiteral("ZED"));
    EXPECT_EQ(entryName(QStringLiteral("ZED")), QStringLiteral("ZED"));
}

TEST(PasswordMaker, AlphabetBoundaries)
{
    // Both ends of the three ranges: 0 to 9 give digits, 10 to 35 upper-case letters and 36 to 61
    // lower-case letters.
    const struct {
        int n;
        char c;
    } cases[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {35, 'Z'}, {36, 'a'}, {61, 'z'}};
    for (const auto& c : cases)
        EXPECT_EQ(RandomAlphaNum(c.n), QLatin1Char(c.c)) << c.n;
}

TEST(PasswordMaker, PasswordsAreHexAndDifferEvenForTheSameDraws)
{
    const QRegularExpression hex8(QStringLiteral("^[0-9a-f]{8}$"));
    // The counter is shared by the whole process, so the test compares against its value before
    // the loop instead of a fixed number.
    const int before = passwordCounter();
    QStringList made;
    for (int i = 0; i < 20; ++i)
        made << CreatePassword(8);
    EXPECT_EQ(passwordCounter(), before + 20);
    for (const QString& p : made)
        EXPECT_TRUE(hex8.match(p).hasMatch()) << p.toStdString();
    made.removeDuplicates();
    // No duplicates among the twenty passwords.
    EXPECT_EQ(made.size(), 20);

    // The run's password number is part of the digested text.
    const QString draws = QStringLiteral("1A2b3C4d");
    // Equal draws with different password numbers must give different passwords.
    EXPECT_NE(passwordFromDraws(1, draws, 8), passwordFromDraws(2, draws, 8));
    // Characters 24 to 31 of the standard MD5 of "1" + draws in UTF-16 little endian.
    const QString text = QStringLiteral("1") + draws;
    // The string's 16-bit units are taken as raw bytes, two per character, so the nine characters
    // "1" plus draws make 18 bytes.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(utf16, QCryptographicHash::Md5).toHex());
    // The hex digest has 32 characters, and mid(23, 8) takes zero-based positions 23 to 30, which
    // are the 24th to 31st characters.
    EXPECT_EQ(passwordFromDraws(1, draws, 8), digest.mid(23, 8));
    // A four-character password equals the last four of the eight-character one, i.e.
    // digest.mid(27, 4). Shorter lengths end at the same place.
    EXPECT_EQ(passwordFromDraws(1, draws, 4), passwordFromDraws(1, draws, 8).mid(4));
}
