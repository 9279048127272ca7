/*
 * Checks the MD5 functions against known digests and against Qt's QCryptographicHash. Data is fed
 * whole, byte by byte and in chunks that straddle the 64-byte block edges. The calls keep the
 * order the context needs: MD5Init, any number of MD5Update calls, then MD5Final, whose digest
 * MD5ToHex turns into hex for comparison. MD5OfText is checked against the UTF-16 little-endian
 * bytes of the same text. A last test checks that MD5Final leaves every byte of the context zero.
 */
#include "core/util/Md5.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cstring>

using namespace quarvo::core;

namespace {

QString qtMd5(const QByteArray& bytes)
{
    // QByteArray::toHex writes lowercase hex, so MD5ToHex must too for the string comparisons to
    // match.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString md5InChunks(const QByteArray& bytes, int chunk)
{
    MD5Context context;
    MD5Init(context);
    // The last piece is the remainder: 10 bytes in chunks of 3 go in as 3, 3, 3 and 1. Empty input
    // skips the loop, so only Init and Final run.
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        MD5Update(context, bytes.constData() + at, std::size_t(std::min<qsizetype>(chunk, bytes.size() - at)));
    return MD5ToHex(MD5Final(context));
}

QByteArray sampleBytes(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = char((i * 37 + 11) & 0xff);
    return bytes;
}

// UTF-16 code units, low byte first, built independently of the host's byte order.
QByteArray utf16LittleEndian(const QString& text)
{
    QByteArray bytes;
    // Each QChar is one UTF-16 code unit. A character outside the Basic Multilingual Plane would
    // appear as its two surrogate units.
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

}  // namespace

TEST(Md5, RfcTestSuite)
{
    const struct {
        const char* message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        const QByteArray bytes(c.message);
        // One update with the whole message. std::max keeps the chunk size at least 1 even for the
        // empty message.
        EXPECT_EQ(md5InChunks(bytes, std::max<int>(1, int(bytes.size()))), QString::fromLatin1(c.digest)) << c.message;
        // One byte per update makes the context buffer every partial block.
        EXPECT_EQ(md5InChunks(bytes, 1), QString::fromLatin1(c.digest)) << c.message;
    }
}

TEST(Md5, MatchesQtAcrossBlockBoundariesAndChunkings)
{
    // 55 bytes plus the 0x80 byte and the 8-byte length fill 64 exactly, so 55 is the longest
    // message that fits one block and 56 needs two. 119 and 120 are the same edge one block later.
    const int lengths[] = {1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000};
    // 100000 exceeds every length, so that case is a single MD5Update call.
    const int chunks[] = {1, 3, 55, 63, 64, 65, 100000};
    for (int length : lengths) {
        const QByteArray bytes = sampleBytes(length);
        const QString expected = qtMd5(bytes);
        for (int chunk : chunks)
            EXPECT_EQ(md5InChunks(bytes, chunk), expected) << "length " << length << ", chunk " << chunk;
    }
}

TEST(Md5, TextDigestsUtf16LowByteFirst)
{
    MD5Digest abc = MD5OfText(QStringLiteral("abc"));
    // Low byte first: "abc" is hashed as the six bytes a, 0, b, 0, c, 0.
    EXPECT_EQ(MD5ToHex(abc), qtMd5(QByteArray("a\0b\0c\0", 6)));

    // 28 to 31 characters need a second padding block; 32 fill one block; 64 and more pass
    // whole blocks straight from the text.
    const QString alphabet = QStringLiteral("Quarvo \u00e9\u20ac\u00b0 stone-block 0123456789");
    for (int length : {0, 27, 28, 31, 32, 33, 64, 65, 100}) {
        QString text;
        // The alphabet is repeated until it is long enough and then cut, so each length is exact.
        while (text.size() < length)
            text += alphabet;
        text.truncate(length);
        EXPECT_EQ(MD5ToHex(MD5OfText(text)), qtMd5(utf16LittleEndian(text))) << "length " << length;
    }
}

TEST(Md5, FinalWipesTheContext)
{
    MD5Context context;
    MD5Init(context);
    MD5Update(context, "secret", 6);
    // The digest is discarded; only the context's state after MD5Final matters here.
    MD5Final(context);
    MD5Context zero;
    // The comparison covers the whole struct byte by byte, so every field must be cleared, not
    // just the hash state.
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof context), 0);
}
