/*
 * Builds a printable list of database accounts showing, for each account, the roles granted to it
 * and the days since its most recent audit record, and launches that list. The constructor lays
 * out the page header, title, detail, role sub-detail and footer bands over an in-memory table.
 * fillUserList fills that table. PrintUserReport calls it inside the launcher's preparation
 * callback, after setting the host name, the logo and the optional role-filter line. Before each
 * detail row prints, the two per-account queries are reopened with that row's UserName, so the age
 * field and the roles sub-detail follow the row being printed.
 */
#include "reports/users/TrptUserList.h"

#include "platform/data/Cursor.h"
#include "platform/data/Transaction.h"
#include "reports/frame/ReportFrame.h"
#include "reports/launch/ReportLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSysInfo>

namespace quarvo::reports {

namespace {

// Height of one detail line in millimetres. The detail band adds one unit above it, so each
// account row takes 5.5.
constexpr double kRow = 4.5;

// Adds a fixed-text label and names it, so that PrintUserReport can find it later through
// item(name). Vertical centring is always added to whatever horizontal alignment the caller
// passes.
report::ReportItem& text(report::Band& band, const QString& name, const QString& value, const QRectF& rect,
                         qreal size = 8, bool bold = false, Qt::Alignment align = Qt::AlignLeft)
{
    report::ReportItem& item = band.label(value, rect);
    item.name = name;
    item.font = reportFont(size, bold);
    item.alignment = align | Qt::AlignVCenter;
    return item;
}

// Adds an item bound to `column`. Here only the age field passes a query as its data; every other
// field leaves it null.
report::ReportItem& field(report::Band& band, const QString& column, const QRectF& rect, report::ReportData* data = nullptr)
{
    report::ReportItem& item = band.field(column, rect);
    item.name = column;
    item.data = data;
    item.font = reportFont(8);
    item.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return item;
}

// Builds a date, page-number or page-count item by hand, with `prefix` as its text, and returns
// the copy the band stores.
report::ReportItem& system(report::Band& band, report::ItemKind kind, const QString& name, const QString& prefix,
                           const QRectF& rect)
{
    report::ReportItem item;
    item.kind = kind;
    item.name = name;
    item.text = prefix;
    item.rect = rect;
    item.font = reportFont(7);
    item.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return band.add(std::move(item));
}

// A name of a single blank reads as empty.
QString nameOrEmpty(const QString& name)
{
    // Only an exact single space is mapped, so values such as "  " or " x" pass through unchanged.
    return name == QLatin1String(" ") ? QString() : name;
}

}  // namespace

// The field order must match the order of values appended in fillUserList, because rows are
// appended by position. Every field is text of size 32.
QVector<memtable::Field> userListFields()
{
    using memtable::FieldType;
    return {{QStringLiteral("UserName"), FieldType::Text, 32},  {QStringLiteral("dispUserName"), FieldType::Text, 32},
            {QStringLiteral("FirstName"), FieldType::Text, 32}, {QStringLiteral("LastName"), FieldType::Text, 32},
            {QStringLiteral("email"), FieldType::Text, 32}};
}

// rows_ wraps kbmMemTableUserList, which is declared earlier in the class and so is built first.
// Declaring rows_ before the table would hand it an unbuilt table.
TrptUserList::TrptUserList(report::ReportRun& run)
    : Report(run), kbmMemTableUserList(userListFields()),
      IBOQuery1(QStringLiteral("IBOQuery1"), run),
      IBOQuery2(QStringLiteral("IBOQuery2"), run),
      rows_(kbmMemTableUserList)
{
    name = QStringLiteral("TrptUserList");
    title = QStringLiteral("System Users and DB Roles");
    pageSize = QPageSize(QPageSize::A4);
    orientation = QPageLayout::Portrait;
    margins = QMarginsF(10, 12.7, 10, 12.7);
    // Lets the report print even when no account passes the role filter, so the filter line still
    // appears.
    printIfEmpty = true;
    pageHeaderFirstOnly = true;
    pageFooterLastOnly = true;
    preview.showThumbs = false;
    preview.showSearch = false;
    preview.initialZoom = report::PreviewSettings::Other;
    preview.zoom = 80;
    preview.maximized = true;
    preview.stayOnTop = true;
    // The report's detail rows come from the memory table through rows_.
    data = &rows_;
    // Width of the printable body. It is used for every right-aligned position below, so the
    // layout follows the page and its margins.
    const double width = bodyWidth(*this);

    // Lists each role except RDB$ADMIN that is granted to :UserName with privilege 'M', ordered by
    // role name. Both :UserName placeholders are bound by the single setParam in beforePrint.
    IBOQuery1.setSql(QStringLiteral(
        "SELECT RDB$ROLE_NAME, case when (select count(*) from rdb$user_privileges where rdb$user=:UserName AND "
        "RDB$PRIVILEGE='M' AND RDB$RELATION_NAME=RDB$ROLES.RDB$ROLE_NAME)>0 then 'Y' else 'N' end COUNTACTIVE FROM "
        "RDB$ROLES WHERE RDB$ROLE_NAME<>'RDB$ADMIN' AND (select count(*) from rdb$user_privileges where "
        "rdb$user=:UserName AND RDB$PRIVILEGE='M' AND RDB$RELATION_NAME=RDB$ROLES.RDB$ROLE_NAME)>0 ORDER BY "
        "RDB$ROLE_NAME"));
    // Returns the smallest whole-day gap between now and the account's audit records, which is the
    // age of the newest one. With no records MIN yields null, which the footer note explains as
    // never updated.
    IBOQuery2.setSql(QStringLiteral("SELECT MIN(CAST(CURRENT_TIMESTAMP-RCDCREATE AS INTEGER)) AGEDAYS FROM USERAUDIT "
                                    "WHERE USER_NAME=:UserName"));

    pageHeader.name = QStringLiteral("PageHeaderBand1");
    pageHeader.height = 10;
    // The title takes 70% of the body width; "Source:" and the host name share the rest. For a
    // width of 190, the title spans 0–133, the label 133–147 and the host name 147–190.
    text(pageHeader, QStringLiteral("QRLabelTitle"), QStringLiteral("Quarvo System Users and DB Roles"),
         QRectF(0, 0, width * 0.7, 8), 13, true);
    text(pageHeader, QStringLiteral("QRLabelSource"), QStringLiteral("Source:"), QRectF(width * 0.7, 0, 14, 8), 7);
    // Left empty here; PrintUserReport fills in the machine's host name.
    text(pageHeader, QStringLiteral("QRLabelComputer"), QString(), QRectF(width * 0.7 + 14, 0, width * 0.3 - 14, 8), 7);

    titleBand.name = QStringLiteral("TitleBand1");
    titleBand.height = 8;
    // A grey filled box drawn behind the column headings.
    report::ReportItem box;
    box.kind = report::ItemKind::Shape;
    box.rect = QRectF(0, 1, width, 6);
    box.background = QColor(0xD8, 0xD8, 0xD8);
    box.color = QColor(0xA0, 0xA0, 0xA0);
    titleBand.add(std::move(box));
    text(titleBand, QStringLiteral("QRLabelUsers"), QStringLiteral("Users"), QRectF(1, 1, 14, 6), 8, true);
    text(titleBand, QStringLiteral("QRLabelRoles"), QStringLiteral(" / Roles Granted"), QRectF(15, 1, 50, 6), 8, true);
    // Ends at width - 1, the same right edge as the age field, so the right-aligned heading sits
    // over the numbers.
    text(titleBand, QStringLiteral("QRLabelAge"), QStringLiteral("Days since last update"),
         QRectF(width - 45, 1, 44, 6), 8, true, Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = kRow + 1;
    detail.keepTogether = true;
    // Setting the font to bold on the returned reference applies after field() has already set the
    // 8-point font.
    field(detail, QStringLiteral("dispUserName"), QRectF(0, 1, 28, kRow)).font.setBold(true);
    field(detail, QStringLiteral("FirstName"), QRectF(29, 1, 30, kRow));
    field(detail, QStringLiteral("LastName"), QRectF(60, 1, 36, kRow));
    field(detail, QStringLiteral("email"), QRectF(97, 1, 60, kRow));
    // The only detail field read from IBOQuery2 rather than from the table. It is right-aligned so
    // the day counts line up.
    report::ReportItem& age = field(detail, QStringLiteral("AGEDAYS"), QRectF(width - 30, 1, 29, kRow), &IBOQuery2);
    age.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The per-account queries follow the current row.
    detail.beforePrint = [this] {
        // The full UserName is used, not dispUserName, because the grants and audit rows are
        // matched on the full account name.
        const QVariant user = rows_.value(QStringLiteral("UserName"));
        for (report::ReportQuery* q : {&IBOQuery1, &IBOQuery2}) {
            q->setParam(QStringLiteral("UserName"), user);
            // Both queries are reopened before the band prints, so the age field and the roles
            // sub-detail read this account's results. Returning true lets the row print.
            q->open();
        }
        return true;
    };
    // Prints one line per role row of IBOQuery1 beneath each account, indented to x = 15 under the
    // "/ Roles Granted" heading.
    report::SubDetail& roles = addSubDetail(&IBOQuery1);
    roles.name = QStringLiteral("QRSubDetail1");
    roles.printIfEmpty = true;
    roles.detail.name = QStringLiteral("QRSubDetail1");
    roles.detail.height = 4;
    report::ReportItem& role = roles.detail.field(QStringLiteral("RDB$ROLE_NAME"), QRectF(15, 0, 60, 4));
    role.name = QStringLiteral("RDB$ROLE_NAME");
    role.font = reportFont(7);
    // Trims surrounding blanks from each role name before it prints.
    role.onPrint = [](QString& value, bool&) { value = value.trimmed(); };

    pageFooter.name = QStringLiteral("PageFooterBand1");
    pageFooter.height = 22;
    report::ReportItem rule;
    rule.kind = report::ItemKind::Shape;
    rule.shape = report::ShapeKind::HorizontalLine;
    rule.rect = QRectF(0, 0, width, 0.4);
    pageFooter.add(std::move(rule));
    text(pageFooter, QStringLiteral("QRLabelNotes"), QStringLiteral("Notes:"), QRectF(0, 1, 20, 4), 7, true);
    text(pageFooter, QStringLiteral("QRLabelNote1"), QStringLiteral("Missing age denotes never updated"),
         QRectF(2, 5, 80, 3.5), 7);
    text(pageFooter, QStringLiteral("QRLabelNote2"), QStringLiteral("Sorted by Last Name"), QRectF(2, 8.5, 80, 3.5), 7);
    // Hidden by default; PrintUserReport enables it and sets its text only when filtering on a
    // role.
    report::ReportItem& filter = text(pageFooter, QStringLiteral("QRLabelFilter"), QString(), QRectF(2, 12, 100, 3.5), 7, true);
    filter.enabled = false;
    report::ReportItem logo;
    logo.kind = report::ItemKind::Image;
    logo.name = QStringLiteral("RptLogo");
    logo.rect = QRectF(width - 37, 1, 37.04, 10.32);  // 140 x 39 at 96 dots per inch
    pageFooter.add(std::move(logo));
    text(pageFooter, QStringLiteral("QRLabelNumber"), QStringLiteral("49"), QRectF(0, 17, 8, 4), 7, true);
    text(pageFooter, QStringLiteral("QRLabelCredit"), creditLine(), QRectF(8, 17, 70, 4), 6);
    system(pageFooter, report::ItemKind::DateTime, QStringLiteral("QRSysDataPrinted"), QStringLiteral("Printed: "),
           QRectF(80, 17, 50, 4));
    // "Page n" ends at width - 22, where " of N" begins, so right-aligning the page number joins
    // the two into one phrase.
    system(pageFooter, report::ItemKind::PageNumber, QStringLiteral("QRSysDataPage"), QStringLiteral("Page "),
           QRectF(width - 40, 17, 18, 4))
        .alignment = Qt::AlignRight | Qt::AlignVCenter;
    system(pageFooter, report::ItemKind::PageCount, QStringLiteral("QRLabelPageCount"), QStringLiteral(" of "),
           QRectF(width - 22, 17, 22, 4));
}

// Clears the table first, so a second fill replaces earlier rows. For example, with prefix "ab_",
// "ab_smith" is kept and shown as "smith", while "xy_jones" is skipped. With an empty prefix every
// account passes and its display name equals its full name. An empty `take` accepts all accounts.
void fillUserList(memtable::MemTable& table, const QList<data::UserAccount>& accounts, const QString& loginPrefix,
                  const std::function<bool(const QString& userName)>& take)
{
    table.clear();
    for (const data::UserAccount& a : accounts) {
        if (!a.userName.startsWith(loginPrefix))
            continue;
        if (take && !take(a.userName))
            continue;
        table.append({a.userName, a.userName.mid(loginPrefix.size()), nameOrEmpty(a.firstName),
                      nameOrEmpty(a.lastName), a.middleName});
    }
    // Sorting once after all the appends makes the order independent of the order in which the
    // server lists accounts.
    table.sort(memtable::MemTable::keys(QStringLiteral("LastName; UserName"), true));
}

void PrintUserReport(data::Connection& accounts, data::Transaction& reportTransaction, const QString& loginPrefix,
                     bool Filtered, const QString& Role, QWidget* owner)
{
    LaunchOptions options;
    options.optionsDialog = false;
    options.frame = false;
    options.pageRange = false;
    options.busyCursor = false;
    launchReport(
        QStringLiteral("TrptUserList"), reportTransaction,
        [](report::ReportRun& run) { return std::make_unique<TrptUserList>(run); },
        [&](report::Printable& p) {
            auto& r = static_cast<TrptUserList&>(p);
            // The logo is read from the program's folder; when the file is absent the image is
            // left unset and the report still prints.
            const QString logoFile = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orletfull.bmp"));
            if (QFileInfo::exists(logoFile))
                r.item(QStringLiteral("RptLogo"))->image = QImageReader(logoFile).read();
            r.item(QStringLiteral("QRLabelComputer"))->text = QSysInfo::machineHostName();
            // The filter line belongs to every role report, also one that lists nobody.
            if (Filtered) {
                report::ReportItem* filter = r.item(QStringLiteral("QRLabelFilter"));
                filter->text = QStringLiteral("Filtered on Role: ") + Role;
                filter->enabled = true;
            }
            // Stays empty when not filtered, which fillUserList treats as accepting every account.
            std::function<bool(const QString&)> holdsRole;
            // One cursor is reused for every account. Each call binds the parameters, opens, reads
            // and closes, so the next account starts from a closed cursor.
            data::Cursor grants(reportTransaction);
            if (Filtered) {
                grants.setSql(QStringLiteral("SELECT COUNT(*) NGRANT FROM RDB$USER_PRIVILEGES WHERE RDB$USER=:USERNAME "
                                             "AND RDB$RELATION_NAME=:ROLENAME AND RDB$PRIVILEGE='M'"));
                holdsRole = [&](const QString& user) {
                    grants.setParam(QStringLiteral("USERNAME"), user);
                    grants.setParam(QStringLiteral("ROLENAME"), Role);
                    grants.open();
                    // For example, an account holding the role once gives NGRANT 1 and is listed;
                    // an account with 0 is left out.
                    const bool held = grants.value(QStringLiteral("NGRANT")).toInt() > 0;
                    grants.close();
                    return held;
                };
            }
            // Accounts come from the separate `accounts` connection, while the role checks and the
            // report's own queries run through reportTransaction.
            fillUserList(r.kbmMemTableUserList, data::SecurityService(accounts).list(), loginPrefix, holdsRole);
        },
        options, owner);
}

}  // namespace quarvo::reports
