/*
 * Builds the message-box texts and transaction comments of the saw-log submissions from four
 * private templates: excess, create, waste and repeated line. Each public function fills one
 * template with its slab or billet words, so a change to a template reaches both windows. The
 * parts are joined with "\n\r" breaks, and nothing here keeps state.
 */
#include "production/sawlogs/SawLogTexts.h"

#include "production/common/Boxes.h"

namespace quarvo::production::sawlog {

namespace {

const QString kBreak = QStringLiteral("\n\r");

// The excess comes in already worked out (logged minus available) and is formatted by volumeText.
// The text ends by asking the user to confirm.
QString excessText(const QString& lead, double excess)
{
    return lead + volumeText(excess) + QStringLiteral("m3...") + kBreak + QStringLiteral("Please confirm to continue.");
}

QString createText(const QString& lead, int count, const QString& kind, int stock, const QString& stockKind,
                   const QString& follows)
{
    // The stock part is added only for one or more stock pieces. createSlabsText(4, 0) reads
    // "...create 4 new slabs     ", then a break, then the follows text. createSlabsText(4, 2)
    // puts a break and "and 2 stock slab(s)" between those two.
    const QString more = stock >= 1 ? kBreak + QStringLiteral("and ") + QString::number(stock) + stockKind : QString();
    return lead + QString::number(count) + kind + more + kBreak + follows + kBreak +
           QStringLiteral("Do you wish to continue?");
}

// The difference is passed as available minus logged. The lead texts of blockWasteText and
// slabWasteText already end with a break, so the volume starts on a line of its own.
QString wasteText(const QString& lead, double difference)
{
    return lead + volumeText(difference) + QStringLiteral(" m3") + kBreak + QStringLiteral("will be reported as waste.") +
           kBreak + QStringLiteral("Do you wish to continue?");
}

QString repeatedLineText(const QString& line, int number, const QString& made, const QString& madeNoun,
                         const QString& master)
{
    const QString no = QString::number(number);
    // An empty `made` means two lines of the log share the number. Otherwise `made` names stone
    // already made with that number, and the text asks for another number.
    if (made.isEmpty())
        return line + QStringLiteral("s No ") + no + QStringLiteral(" share one number...     ") + kBreak +
               QStringLiteral("Please give each line a number of its own.");
    return line + QStringLiteral(" No ") + no + QStringLiteral(" repeats ") + madeNoun + QLatin1Char(' ') + made +
           QStringLiteral(", made from this ") + master + QStringLiteral(" before...     ") + kBreak +
           QStringLiteral("Please give the line another number.");
}

}  // namespace

QString repeatedSlabLineText(int number, const QString& made)
{
    return repeatedLineText(QStringLiteral("Slab line"), number, made, QStringLiteral("slab"), QStringLiteral("block"));
}

QString repeatedBilletLineText(int number, const QString& made)
{
    return repeatedLineText(QStringLiteral("Billet line"), number, made, QStringLiteral("billet"),
                            QStringLiteral("slab"));
}

QString slabExcessText(double excess)
{
    return excessText(QStringLiteral("Total of slab volumes exceeds available block volume by: "), excess);
}

QString billetExcessText(double excess)
{
    return excessText(QStringLiteral("Total of billet volumes exceeds available slab volume by: "), excess);
}

QString createSlabsText(int withWorkOrder, int stock)
{
    return createText(QStringLiteral("Submitting these logged slabs will create "), withWorkOrder,
                      QStringLiteral(" new slabs     "), stock, QStringLiteral(" stock slab(s)"),
                      QStringLiteral("with associated block and slab transactions..."));
}

QString createBilletsText(int scheduled, int stock)
{
    return createText(QStringLiteral("Submitting these logged billets will create "), scheduled,
                      QStringLiteral(" new scheduled billet(s)     "), stock, QStringLiteral(" stock billet(s)"),
                      QStringLiteral("with associated slab and billet transactions..."));
}

QString blockWasteText(double difference)
{
    return wasteText(QStringLiteral("Block Tag is being returned, a difference of:     \n\r"), difference);
}

QString slabWasteText(double difference)
{
    return wasteText(QStringLiteral("Slab Tag is being returned, a difference of:     \n\r"), difference);
}

// The volume is the block's RVOLUME as the gang submission reads it, shown before it is kept for
// further processing.
QString residualText(double residualVolume)
{
    return QStringLiteral("A residual block volume of:\n\r") + volumeText(residualVolume) + QStringLiteral(" m3") + kBreak +
           QStringLiteral("has been calculated.") + kBreak +
           QStringLiteral("This volume will be saved as residual for further processing.") + kBreak +
           QStringLiteral("Do you wish to continue?");
}

// Any saw type other than 0 gives the wire-saw comment. The submissions refuse -1 before any
// write, so only 0 and 1 reach here.
QString slabComment(int sawType)
{
    return sawType == 0 ? QStringLiteral("Slabs created from Gang Saw") : QStringLiteral("Slabs created from Wire Saw");
}

QString billetComment(int sawType)
{
    return sawType == 0 ? QStringLiteral("Billets created from Bridge Saw")
                        : QStringLiteral("Billets created from Wire Saw");
}

}  // namespace quarvo::production::sawlog
