#pragma once

#include <QString>

// The texts of the saw-log submissions, exactly as the operators know them ("\n\r" and the
// trailing blanks included).
namespace quarvo::production::sawlog {

inline const QString kCutoffText = QStringLiteral("Submission cannot be made until 1st of next month  ");
inline const QString kNoSawText = QStringLiteral("Please select saw type...     ");
// Submit with no row chosen in the list (an empty list, or one not read again after a reconnect).
inline const QString kNothingChosenText = QStringLiteral("Nothing was submitted: no log is chosen in the list.");
inline const QString kFullWithoutTagText =
    QStringLiteral("You cannot have \"Full Block Used\" and tag not received...     ");
inline const QString kResidualWithTagText =
    QStringLiteral("You cannot return the tag and declare a residual block...     ");
inline const QString kSlabLinesOmittedText =
    QStringLiteral("Item dimensions and or project details have been omitted...     \n\rPlease correct these entries.");
inline const QString kResidualMissingText =
    QStringLiteral("Residual dimensions must be entered...     \n\rPlease correct entries.");
inline const QString kBilletLinesMissingText = QStringLiteral(
    "Item dimensions are missing or there are no billets to submit...     \n\rPlease correct these entries.");

// "Total of slab volumes exceeds available block volume by: 1.500m3..." and its billet twin.
QString slabExcessText(double excess);
QString billetExcessText(double excess);
// The final question before the slabs (billets) are created.
QString createSlabsText(int withWorkOrder, int stock);
QString createBilletsText(int scheduled, int stock);
// The waste question when the block's (slab's) tag comes back.
QString blockWasteText(double difference);
QString slabWasteText(double difference);
// The question before a residual block volume is kept.
QString residualText(double residualVolume);

// A log whose lines repeat a number: "Slab lines No 3 share one number..." when two lines have
// it, "Slab line No 3 repeats slab 0121/3, made from this block before..." when stone made
// earlier has it (`made` names that stone). The billet twins say the same of billets and slabs.
QString repeatedSlabLineText(int number, const QString& made);
QString repeatedBilletLineText(int number, const QString& made);

// Comments of the transactions the submissions write.
QString slabComment(int sawType);    // 0 gang saw, 1 wire saw
QString billetComment(int sawType);  // 0 bridge saw, 1 wire saw

}  // namespace quarvo::production::sawlog
