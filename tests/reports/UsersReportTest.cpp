#include "platform/data/Transaction.h"
#include "platform/report/ReportPages.h"
#include "reports/users/TrptUserList.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

inline void PrintTo(const QStringList& list, std::ostream* out) { *out << '[' << list.join("; ").toStdString() << ']'; }

using namespace quarvo;
using namespace quarvo::reports;
using report::BandKind;

namespace {

QStringList column(const memtable::MemTable& t, const QString& field)
{
    QStringList list;
    for (int r = 0; r < t.rowCount(); ++r)
        list.append(t.value(r, field).toString());
    return list;
}

data::UserAccount account(const QString& name, const QString& first, const QString& middle, const QString& last)
{
    data::UserAccount a;
    a.userName = name;
    a.firstName = first;
    a.middleName = middle;
    a.lastName = last;
    return a;
}

}  // namespace

// Only accounts with the login prefix, shown without it; a name of a single blank reads
// empty; sorted with empty last names first, then by last name and user name ignoring case.
TEST(UsersReport, AccountsSelectedAndSorted)
{
    memtable::MemTable table(userListFields());
    const QList<data::UserAccount> accounts{
        account("SYSDBA", "", "", "Administrator"), account("01ZED", " ", "zed@works.example", " "),
        account("01bob", "Bob", "bob@works.example", "brown"), account("01AMY", "Amy", "amy@works.example", "Brown"),
        account("01CAT", "Cat", "cat@works.example", "Adams"), account("01DAN", "Dan", "", "Able"),
    };
    fillUserList(table, accounts, "01", [](const QString& user) { return user != "01DAN"; });
    EXPECT_EQ(column(table, "dispUserName"), (QStringList{"ZED", "CAT", "AMY", "bob"}));
    EXPECT_EQ(column(table, "FirstName"), (QStringList{"", "Cat", "Amy", "Bob"}));
    EXPECT_EQ(column(table, "email"), (QStringList{"zed@works.example", "cat@works.example", "amy@works.example",
                                                   "bob@works.example"}));
    EXPECT_EQ(column(table, "UserName").first(), "01ZED");
}

// Per account: the roles held (one empty line for none) and the days since the last password
// change (empty when never changed); "Page n of N" carries the final count; the page header
// prints on the first page only and the footer on the last only.
TEST(UsersReport, RolesAgesAndPageCount)
{
    test::TempDatabase db;
    auto con = db.connect();
    {
        data::Transaction t(*con);
        t.execute("GRANT DBADMIN TO \"01AMY\"");
        t.execute("GRANT ENQUIRER TO \"01AMY\"");
        t.execute("ALTER TRIGGER USERAUDIT_BIU INACTIVE");
        t.commit();
        data::Transaction u(*con);
        u.execute("INSERT INTO USERAUDIT (USERAUDITIND, USER_NAME, RCDCREATE) VALUES (1, '01AMY', CURRENT_TIMESTAMP - 9)");
        u.execute("INSERT INTO USERAUDIT (USERAUDITIND, USER_NAME, RCDCREATE) VALUES (2, '01AMY', CURRENT_TIMESTAMP - 2)");
        u.commit();
    }
    data::Transaction reportTransaction(*con, data::Isolation::ReadCommitted, true);
    report::ReportRun run(reportTransaction);
    for (const int extra : {0, 60}) {
        SCOPED_TRACE(extra);
        TrptUserList r(run);
        QList<data::UserAccount> accounts{account("01AMY", "Amy", "amy@works.example", "Brown"),
                                          account("01BOB", "Bob", "", "Carter")};
        for (int i = 0; i < extra; ++i)
            accounts.append(account(QStringLiteral("01U%1").arg(i, 3, 10, QLatin1Char('0')), "U", "", "Zulu"));
        fillUserList(r.kbmMemTableUserList, accounts, "01");
        report::BandLog log;
        r.log = &log;
        report::ReportPages pages;
        r.generate(pages);
        const auto rows = log.of(BandKind::Detail);
        ASSERT_EQ(rows.size(), 2 + extra);
        EXPECT_EQ(rows[0].texts(), (QStringList{"AMY", "Amy", "Brown", "amy@works.example", "2"}));
        EXPECT_EQ(rows[1].texts(), (QStringList{"BOB", "Bob", "Carter", "", ""}));
        const auto roles = log.of(BandKind::SubDetail);
        ASSERT_GE(roles.size(), 3);
        EXPECT_EQ(roles[0].texts(), QStringList{"DBADMIN"});
        EXPECT_EQ(roles[1].texts(), QStringList{"ENQUIRER"});
        EXPECT_EQ(roles[2].texts(), QStringList{""});
        const int count = pages.pageCount();
        if (extra)
            EXPECT_GT(count, 1);
        else
            EXPECT_EQ(count, 1);
        EXPECT_EQ(log.of(BandKind::PageHeader).size(), 1);
        const auto footers = log.of(BandKind::PageFooter);
        ASSERT_EQ(footers.size(), 1);
        EXPECT_EQ(footers[0].page, count);
        EXPECT_EQ(footers[0].text("QRSysDataPage") + footers[0].text("QRLabelPageCount"),
                  QStringLiteral("Page %1 of %1").arg(count));
        EXPECT_EQ(footers[0].item("QRLabelFilter"), nullptr);  // only role reports print it
        // Every detail band sits on one page with its role lines.
        for (int i = 0; i + 1 < log.bands.size(); ++i)
            if (log.bands[i].kind == BandKind::Detail && log.bands[i + 1].kind == BandKind::SubDetail) {
                EXPECT_EQ(log.bands[i].page, log.bands[i + 1].page);
            }
    }
}
