/*
 * Makes random inputs for the walk from the Dice passed in. typedText picks one of seven kinds of
 * text a user might type. foreignData wraps one of eight kinds of outside content in a new
 * QMimeData, which the caller then owns, and names the kind through its out-parameter. foreignData
 * calls typedText for its text kinds, so every choice comes from the same Dice.
 */
#include "Samples.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace quarvo::walk {

namespace {

// Builds a string of between low and high characters. Each character is drawn from alphabet by an
// index from dice.below(size). A low of 0 allows an empty result.
QString letters(Dice& dice, int low, int high, const QString& alphabet)
{
    QString s;
    const int n = dice.between(low, high);
    for (int i = 0; i < n; ++i)
        s += alphabet[dice.below(static_cast<int>(alphabet.size()))];
    return s;
}

// `lower` supplies the first character wherever the text must not begin with '/' or a space, both
// of which `mixed` contains.
const QString lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString mixed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCXYZ0123456789 .,-/:_");

}  // namespace

QString typedText(Dice& dice)
{
    static const QStringList numbers = {
        QStringLiteral("12,5"), QStringLiteral("0.125"), QStringLiteral("-3"), QStringLiteral("1e9"),
        QStringLiteral("99999999999999"), QStringLiteral("1,250"), QStringLiteral(".5"), QStringLiteral("-0"),
        QStringLiteral("0"), QStringLiteral("12."), QStringLiteral("1.5"), QStringLiteral("2.5"),
        QStringLiteral("150.125"), QStringLiteral("NaN"), QStringLiteral("inf"), QStringLiteral("0x1F")};
    static const QStringList dates = {
        QStringLiteral("31.02.2027"), QStringLiteral("1.1.27"), QStringLiteral("29022028"), QStringLiteral("31022027"),
        QStringLiteral("00.00.0000"), QStringLiteral("12.12.2026"), QStringLiteral("1/2/27"), QStringLiteral("99.99.9999"),
        QStringLiteral("29.02.2028"), QStringLiteral("01.01.1899")};
    static const QStringList odd = {
        QStringLiteral("O'Brien"), QStringLiteral("\"quoted\""), QStringLiteral("100%"), QStringLiteral("a_b"),
        QStringLiteral("x';--"), QStringLiteral("\\"), QStringLiteral("\u20ac 5"), QStringLiteral("\u0142\u00f3d\u017a"),
        QStringLiteral("\u4e2d\u6587"), QStringLiteral("\u00e9t\u00e9 \u00fc\u00df"), QStringLiteral("tab\there")};
    // The seven weights line up with cases 0 to 6, and the last one falls to the default branch.
    switch (dice.weighted({40, 20, 10, 12, 5, 8, 5})) {
    case 0: return letters(dice, 1, 8, lower);
    case 1: return dice.pick(numbers);
    case 2: return dice.pick(dates);
    // Cases 3 and 4 start with one lowercase letter, so text drawn from `mixed` never begins with
    // '/'. Case 4 runs to between 101 and 301 characters.
    case 3: return letters(dice, 1, 1, lower) + letters(dice, 0, 10, mixed);
    case 4: return letters(dice, 1, 1, lower) + letters(dice, 100, 300, mixed);
    case 5: return dice.pick(odd);
    default: return QString::number(dice.between(0, 99999));
    }
}

QMimeData* foreignData(Dice& dice, QString& kind)
{
    // Allocated here and returned without being freed, so the caller takes ownership. The empty
    // kind returns it with no formats set.
    auto* data = new QMimeData;
    // Eight weights for cases 0 to 7; the last is the default, which is the empty data.
    switch (dice.weighted({30, 10, 5, 10, 8, 5, 4, 12})) {
    case 0:
        kind = QStringLiteral("text");
        data->setText(typedText(dice));
        break;
    case 1:
        kind = QStringLiteral("lines");
        data->setText(typedText(dice) + QStringLiteral("\n") + typedText(dice) + QStringLiteral("\r\n") + typedText(dice));
        break;
    case 2: {
        kind = QStringLiteral("huge text");
        // The trailing space keeps each line non-empty, so every pass grows the text and the loop
        // stops once it reaches 200000 characters.
        QString line = typedText(dice) + QLatin1Char(' ');
        QString text;
        while (text.size() < 200000)
            text += line;
        data->setText(text);
        break;
    }
    case 3:
        kind = QStringLiteral("rich text");
        // Sets both HTML and a separate, different plain text, so a receiver that prefers either
        // format finds one.
        data->setHtml(QStringLiteral("<p><b>%1</b> <i>%2</i></p><table><tr><td>1</td><td>%3</td></tr></table>")
                          .arg(typedText(dice), typedText(dice), typedText(dice)));
        data->setText(typedText(dice));
        break;
    case 4: {
        kind = QStringLiteral("picture");
        // Both sizes start at 1, so the image is never null. It is a solid red fill of at most 300
        // by 200 pixels.
        QImage picture(dice.between(1, 300), dice.between(1, 200), QImage::Format_ARGB32);
        picture.fill(Qt::red);
        data->setImageData(picture);
        break;
    }
    case 5:
        kind = QStringLiteral("addresses");
        data->setUrls({QUrl(QStringLiteral("file:///tmp/nowhere.txt")), QUrl(QStringLiteral("https://example.com/x"))});
        break;
    case 6:
        kind = QStringLiteral("bytes");
        data->setData(QStringLiteral("application/octet-stream"), QByteArray("\x00\x01\xfe\xff", 4));
        break;
    default:
        kind = QStringLiteral("empty");
        break;
    }
    return data;
}

}  // namespace quarvo::walk
