/*
 * Prints the scanner's block audit file as a report, comparing each scanned tag with the block
 * already stored under that tag. PrintAuditReport reads the file and keeps the newest scan per
 * tag. It then either launches the report for preview or writes it straight to a PDF beside the
 * audit file. TRptBlocksAudit copies the rows into in-memory report data, fetches the matching
 * blocks from TBLBLOCKV in batches in the run's transaction, and lays out a two-line detail band.
 * beforeDetail runs for each row: it looks up the row's block, ticks new blocks, bolds the fields
 * that differ and counts newBlocks_ for the summary.
 */
#include "reports/audit/RptBlocksAudit.h"

#include "core/globals/TransactionTypes.h"
#include "core/util/Utils.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPages.h"
#include "platform/ui/Asker.h"
#include "reports/frame/ReportFrame.h"
#include "reports/launch/ReportLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>

#include <cmath>
#include <stdexcept>

namespace quarvo::reports {

using core::audit::AuditRow;

namespace {

// Serves both as the report's name and as the class launchReport is asked for.
const QString kReportClass = QStringLiteral("TRptBlocksAudit");
// Tags per IN query. Example: 450 distinct tags take three statements, of 200, 200 and 50 tags.
constexpr int kBatch = 200;

// Maps an AuditRow field index to its column in the report data. The names must stay in AuditRow's
// field order, and field must be below FieldCount.
QString fieldColumn(int field)
{
    static const char* const names[AuditRow::FieldCount] = {
        "RFID", "BLOCKNO", "WAREHOUSE", "LINKTOWAREHOUSE", "LINKTOAREA", "ROW", "GRID", "POSN",
        "BLENGTH", "WIDTH", "HEIGHT", "STOCKCODE", "BOOLEAN", "LATITUDE", "LONGITUDE", "SCANDATE"};
    return QString::fromLatin1(names[field]);
}

// Tags compare as the database compares texts: trailing blanks do not count.
QString tagKey(QString tag)
{
    // Example: "AB12  " becomes "AB12", so it matches the stored "AB12".
    while (tag.endsWith(QLatin1Char(' ')))
        tag.chop(1);
    return tag;
}

// Duplicate tags are dropped before batching so that each tag is asked once. The result is keyed
// by the trimmed tag, and the first row per key wins, which with ORDER BY BLOCKIND is the one with
// the lowest BLOCKIND.
QHash<QString, QVariantMap> readBlocks(const QVector<AuditRow>& rows, data::Transaction& transaction)
{
    QStringList tags;
    for (const AuditRow& row : rows)
        tags.append(row.text(AuditRow::rfid));
    tags.removeDuplicates();
    QHash<QString, QVariantMap> blocks;
    for (int start = 0; start < tags.size(); start += kBatch) {
        const QStringList batch = tags.mid(start, kBatch);
        // One "?" per tag in the batch, bound below in the same order.
        QStringList marks(batch.size(), QStringLiteral("?"));
        data::Statement statement(transaction);
        statement.prepare(QStringLiteral(
                              "SELECT RFIDFULL AS RFID, LINKTOSTOCKCODE, "
                              "(SELECT S.STOCKCODENO FROM TBLSTOCKCODE S WHERE S.STOCKCODEIND = V.LINKTOSTOCKCODE) AS STOCKCODENO, "
                              "BLOCKIND, \"LENGTH\", WIDTH, HEIGHT, LOCROW, LOCPOS, LOCHT, LINKTOAREA, "
                              "(SELECT A.SMALLAREAIND FROM TBLAREA A WHERE A.AREAIND = V.LINKTOAREA) AS SMALLAREA, "
                              "BLOCKNO, LINKTOWAREHOUSE, STAGATT, BLOCKACTIVE, MAXTRANS "
                              "FROM TBLBLOCKV V WHERE RFIDFULL IN (%1) ORDER BY BLOCKIND")
                              .arg(marks.join(QStringLiteral(", "))));
        QVariantList params;
        for (const QString& tag : batch)
            params.append(tag);
        statement.execute(params);
        while (statement.fetch()) {
            // Each block is kept as column name to value, so beforeDetail reads it by the aliased
            // names, such as STOCKCODENO and SMALLAREA.
            QVariantMap block;
            for (int c = 0; c < statement.columns().size(); ++c)
                block.insert(statement.columns().at(c).name, statement.value(c));
            const QString key = tagKey(block.value(QStringLiteral("RFID")).toString());
            if (!blocks.contains(key))
                blocks.insert(key, block);
        }
    }
    return blocks;
}

// A black tick on a transparent 32 x 32 image, placed in the same rectangle as the QRShapeTick
// box.
QImage tickPicture()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(13, 26), QPointF(27, 6)}));
    return image;
}

QString grouped(double value, int decimals)
{
    // The English locale adds comma group separators. Example: grouped(1234.5, 3) gives
    // "1,234.500".
    return QLocale(QLocale::English).toString(value, 'f', decimals);
}

}  // namespace

TRptBlocksAudit::TRptBlocksAudit(const QVector<AuditRow>& rows, report::ReportRun& run) : Report(run)
{
    QVector<QVariantList> values;
    values.reserve(rows.size());
    // Fields are copied in AuditRow order, so report column f holds field f, matching
    // fieldColumn(f).
    for (const AuditRow& row : rows)
        values.append(QVariantList(row.fields.begin(), row.fields.end()));
    QStringList columns;
    for (int f = 0; f < AuditRow::FieldCount; ++f)
        columns.append(fieldColumn(f));
    rows_ = std::make_unique<report::MemoryData>(columns, values);
    rowCount_ = int(rows.size());
    // Checked before any query runs, so a run without a transaction fails before any block is
    // read.
    if (!run.transaction())
        throw std::logic_error("The audit report reads its blocks in its run's transaction, and the run has none");
    // Must come before build, because beforeDetail looks every row up in blocks_.
    blocks_ = readBlocks(rows, *run.transaction());
    build();
}

TRptBlocksAudit::~TRptBlocksAudit() = default;

void TRptBlocksAudit::build()
{
    name = kReportClass;
    description = QStringLiteral("Audit File, Blocks scanned");
    subject = description;
    data = rows_.get();
    // An audit file with no rows prints nothing.
    printIfEmpty = false;
    FrameSpec frame;
    frame.title = QStringLiteral("Block Audit Scan File");
    frame.heading = frame.title;
    frame.number = QStringLiteral("33");
    frame.notes = {QStringLiteral("1. Dimensions in millimetres, Volume in cubic metres."),
                   QStringLiteral("2. Duplicate scans have been removed."),
                   QStringLiteral("3. Latest scan assumed to be valid."), QStringLiteral("4. New Blocks shown ticked"),
                   QStringLiteral("5. Fields to be updated shown bold")};
    frame.columns = {{QStringLiteral("RFID"), 0, 40},
                     {QStringLiteral("No"), 42, 12},
                     {QStringLiteral("Len"), 54, 12, Qt::AlignRight},
                     {QStringLiteral("Width"), 66, 12, Qt::AlignRight},
                     {QStringLiteral("Hght"), 78, 12, Qt::AlignRight},
                     {QStringLiteral("Vol"), 90, 14, Qt::AlignRight},
                     {QStringLiteral("Area"), 105, 8},
                     {QStringLiteral("Warehouse"), 113, 27},
                     {QStringLiteral("Row/Grid/Pos"), 140, 22},
                     {QStringLiteral("Scan Date"), 167, 23}};
    buildFrame(*this, frame);

    const QFont plain = reportFont(7);
    detail.height = 9;
    detail.keepTogether = true;
    // Items are named because beforeDetail finds them again by name through item(). Renaming one
    // here means renaming it there as well.
    const auto field = [&](const QString& itemName, int f, const QRectF& rect, Qt::Alignment align = Qt::AlignLeft) {
        report::ReportItem& item = detail.field(fieldColumn(f), rect);
        item.name = itemName;
        item.font = plain;
        item.alignment = align | Qt::AlignVCenter;
        return &item;
    };
    const auto expression = [&](const QString& itemName, std::function<QVariant()> value, const QRectF& rect,
                                Qt::Alignment align) {
        report::ReportItem item;
        item.kind = report::ItemKind::Expression;
        item.name = itemName;
        item.rect = rect;
        item.expression = std::move(value);
        item.font = plain;
        item.alignment = align | Qt::AlignVCenter;
        return &detail.add(std::move(item));
    };
    // Reads the current row's column as text when an expression is evaluated at print time.
    const auto value = [this](int f) { return data->value(fieldColumn(f)).toString(); };
    // The block number is padded by core::PadWithZeros to width 4, the same form beforeDetail
    // compares with the stored BLOCKNO.
    expression(QStringLiteral("QRDBTextBlockNo"), [=] { return core::PadWithZeros(value(AuditRow::blockno), 4); },
               QRectF(42, 0, 12, 4), Qt::AlignLeft);
    field(QStringLiteral("QRDBTextLength"), AuditRow::blength, QRectF(54, 0, 12, 4), Qt::AlignRight);
    field(QStringLiteral("QRDBTextWidth"), AuditRow::width, QRectF(66, 0, 12, 4), Qt::AlignRight);
    field(QStringLiteral("QRDBTextHeight"), AuditRow::height, QRectF(78, 0, 12, 4), Qt::AlignRight);
    expression(QStringLiteral("QRExprVolume"),
               [=] {
                   // Millimetres to cubic metres. Example: 2000 x 1500 x 1000 mm gives 2 · 1.5 · 1
                   // = "3.000".
                   return grouped(value(AuditRow::blength).toDouble() / 1000 * value(AuditRow::width).toDouble() / 1000 *
                                      value(AuditRow::height).toDouble() / 1000,
                                  3);
               },
               QRectF(90, 0, 14, 4), Qt::AlignRight);
    field(QStringLiteral("QRDBTextArea"), AuditRow::linktoarea, QRectF(105, 0, 8, 4));
    field(QStringLiteral("QRDBTextWarehouse"), AuditRow::warehouse, QRectF(113, 0, 27, 4));
    field(QStringLiteral("QRDBTextRow"), AuditRow::row, QRectF(140, 0, 6, 4));
    field(QStringLiteral("QRDBTextGrid"), AuditRow::grid, QRectF(146, 0, 6, 4));
    field(QStringLiteral("QRDBTextPosn"), AuditRow::posn, QRectF(152, 0, 6, 4));
    // The box is always drawn. The tick in the same rectangle is enabled per row only for new
    // blocks.
    report::ReportItem box;
    box.kind = report::ItemKind::Shape;
    box.name = QStringLiteral("QRShapeTick");
    box.rect = QRectF(159.5, 0.5, 3.5, 3.5);
    detail.add(std::move(box));
    report::ReportItem tick;
    tick.kind = report::ItemKind::Image;
    tick.name = QStringLiteral("QRImageNewBlock");
    tick.rect = QRectF(159.5, 0.5, 3.5, 3.5);
    tick.image = tickPicture();
    detail.add(std::move(tick));
    field(QStringLiteral("QRDBTextScanDate"), AuditRow::scandate, QRectF(164, 0, 26, 4));

    // The second line of the detail band starts at 4.5, just under the first line's height of 4.
    field(QStringLiteral("QRDBTextRFID"), AuditRow::rfid, QRectF(0, 4.5, 60, 4));
    // These bold labels are always laid out; beforeDetail enables each one per row only when its
    // condition holds.
    const auto flag = [&](const QString& itemName, const QString& text, const QRectF& rect) {
        report::ReportItem& item = detail.label(text, rect);
        item.name = itemName;
        item.font = reportFont(7, true);
    };
    flag(QStringLiteral("QRLabel20"), QStringLiteral("Tag Returned"), QRectF(62, 4.5, 22, 4));
    flag(QStringLiteral("QRLabel21"), QStringLiteral("Completed"), QRectF(86, 4.5, 18, 4));
    field(QStringLiteral("QRDBTextStockCode"), AuditRow::stockcode, QRectF(113, 4.5, 27, 4));
    flag(QStringLiteral("QRLabel19"), QStringLiteral("NOT Active"), QRectF(140, 4.5, 22, 4));
    // Runs before every detail row is printed and always returns true, so no row is skipped.
    detail.beforePrint = [this] { return beforeDetail(); };

    summary.height = 6;
    report::ReportItem rows;
    rows.kind = report::ItemKind::Expression;
    rows.name = QStringLiteral("QRExpr1");
    rows.rect = QRectF(0, 1, 60, 4);
    // Example: 1234 rows print as "1,234 In No".
    rows.expression = [this] { return grouped(rowCount_, 0) + QStringLiteral(" In No"); };
    rows.font = reportFont(7, true);
    summary.add(std::move(rows));
    report::ReportItem newCount;
    newCount.kind = report::ItemKind::Expression;
    newCount.name = QStringLiteral("QRExpr2");
    newCount.rect = QRectF(152, 1, 38, 4);
    // newBlocks_ grows as detail rows print; the summary comes after them, so it shows the final
    // count.
    newCount.expression = [this] { return QString::number(newBlocks_) + QStringLiteral(" In No"); };
    newCount.font = reportFont(7, true);
    summary.add(std::move(newCount));
}

bool TRptBlocksAudit::beforeDetail()
{
    const auto text = [this](int f) { return data->value(fieldColumn(f)).toString(); };
    // Whole millimetres, as the import compares them: a size may be scanned with decimals.
    const auto number = [&](int f) { return std::llround(text(f).trimmed().toDouble()); };
    const QVariantMap block = blocks_.value(tagKey(text(AuditRow::rfid)));
    const bool found = !block.isEmpty();
    const auto blockNumber = [&](const char* column) {
        const QVariant v = block.value(QString::fromLatin1(column));
        // A null stored value compares as 0.
        return v.isNull() ? 0LL : std::llround(v.toDouble());
    };
    // A tag with no stored block counts as a new block.
    if (!found)
        ++newBlocks_;
    item(QStringLiteral("QRImageNewBlock"))->enabled = !found;

    const auto mark = [&](const char* itemName, bool differs) {
        // For a new block every compared field is bolded, whatever its value.
        item(QString::fromLatin1(itemName))->font.setBold(differs || !found);
    };
    mark("QRDBTextLength", number(AuditRow::blength) != blockNumber("LENGTH"));
    mark("QRDBTextWidth", number(AuditRow::width) != blockNumber("WIDTH"));
    mark("QRDBTextHeight", number(AuditRow::height) != blockNumber("HEIGHT"));
    mark("QRDBTextRow", number(AuditRow::row) != blockNumber("LOCROW"));
    mark("QRDBTextGrid", number(AuditRow::grid) != blockNumber("LOCPOS"));
    mark("QRDBTextPosn", number(AuditRow::posn) != blockNumber("LOCHT"));
    mark("QRDBTextArea", number(AuditRow::linktoarea) != blockNumber("SMALLAREA"));
    mark("QRDBTextStockCode", number(AuditRow::stockcode) != blockNumber("STOCKCODENO"));
    // The warehouse is compared through its link field, although the printed column shows the
    // warehouse field.
    mark("QRDBTextWarehouse", number(AuditRow::linktowarehouse) != blockNumber("LINKTOWAREHOUSE"));
    // The block number is compared as text after padding, not as a number.
    mark("QRDBTextBlockNo", core::PadWithZeros(text(AuditRow::blockno), 4) != block.value(QStringLiteral("BLOCKNO")).toString());

    // These three flags show only for found blocks: NOT Active when BLOCKACTIVE is "N", Tag
    // Returned when STAGATT is "Y", and Completed when MAXTRANS is above PROCESSED_TYPENO.
    item(QStringLiteral("QRLabel19"))->enabled = found && block.value(QStringLiteral("BLOCKACTIVE")).toString() == QLatin1String("N");
    item(QStringLiteral("QRLabel20"))->enabled = found && block.value(QStringLiteral("STAGATT")).toString() == QLatin1String("Y");
    item(QStringLiteral("QRLabel21"))->enabled =
        found && block.value(QStringLiteral("MAXTRANS")).toInt() > core::PROCESSED_TYPENO;
    return true;
}

// Same folder, last extension swapped. Example: "audit.day1.txt" gives "audit.day1.pdf".
QString auditReportPdfName(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

// Returns true only when the report was previewed or the PDF was written. A missing file or a file
// that cannot be read ends in a message and false.
bool PrintAuditReport(const QString& fileName, bool pdf, data::Transaction& transaction, QWidget* owner)
{
    if (!QFileInfo::exists(fileName)) {
        ui::showMessage(QStringLiteral("Scanner audit file is missing or Preferences not set correctly"));
        return false;
    }
    const core::audit::AuditFileResult file = core::audit::readAuditFile(fileName);
    if (!file.error.isEmpty()) {
        ui::ask(ui::BoxType::Error, QString(), file.error, {ui::StdButton::Ok});
        return false;
    }
    // Only the newest scan of each tag goes into the report.
    const QVector<AuditRow> rows = core::audit::newestScanPerTag(file.rows);
    const auto create = [&](report::ReportRun& run) -> std::unique_ptr<report::Printable> {
        return std::make_unique<TRptBlocksAudit>(rows, run);
    };
    if (!pdf)
        return launchReport(kReportClass, transaction, create, {}, LaunchOptions{}, owner) == LaunchResult::Previewed;

    // Written straight to a file: the report made as for a launch, the PDF in place of the preview.
    LaunchHost& host = launchHost();
    // When the host uses a report dialog, cancelling the options ends the call with nothing
    // written.
    if (host.useReportDialog() && !host.confirmOptions(owner))
        return false;
    host.setBusyCursor(true);
    // A failure in making, generating or writing the report resets the busy cursor, is reported by
    // the host and returns false.
    try {
        const std::unique_ptr<report::Printable> report = makeReport(
            host, transaction, create, [](report::Printable& r) { r.title = QStringLiteral("Audit Report"); },
            LaunchOptions{});
        report::ReportPages pages;
        report->generate(pages);
        report::PdfInfo info;
        info.title = QStringLiteral("Audit Report");
        info.subject = QStringLiteral("Audit File, Blocks scanned");
        report::writePdf(pages, auditReportPdfName(fileName), info);
    } catch (...) {
        host.setBusyCursor(false);
        host.reportError(std::current_exception());
        return false;
    }
    host.setBusyCursor(false);
    return true;
}

}  // namespace quarvo::reports
