/*
 * Computes MD5 digests in steps. MD5Init sets up the context, MD5Update takes the message in
 * pieces of any size, and MD5Final pads the message, appends its bit length and wipes the context,
 * so the context must be set up again before reuse. Update collects bytes in a 64-byte buffer and
 * feeds each full block to transform, which mixes it into the four state words. MD5OfText hashes
 * UTF-16 code units low byte first on any platform.
 */
#include "core/util/Md5.h"

#include <bit>
#include <cstring>

namespace quarvo::core {

namespace {

// The four bitwise mixing functions, one per round. F takes y's bit where x's bit is set and z's
// elsewhere. G takes x's bit where z's bit is set and y's elsewhere. H is the parity of the three.
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// n must lie in 1..31, since a shift by 32 is undefined; the shifts used here run from 4 to 23.
inline std::uint32_t rotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

template <std::uint32_t (*Fn)(std::uint32_t, std::uint32_t, std::uint32_t)>
inline void step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                 std::uint32_t t)
{
    // Fn is a template argument, so each call is bound at compile time; unsigned arithmetic wraps
    // modulo 2^32.
    a = b + rotateLeft(a + Fn(b, c, d) + x + t, s);
}

void decode(std::uint32_t* words, const std::uint8_t* bytes, std::size_t length)
{
    // Reads little-endian words: the bytes 01 02 03 04 give 0x04030201. length must be a multiple
    // of 4; encode does the reverse.
    for (std::size_t i = 0, j = 0; j < length; ++i, j += 4)
        words[i] = std::uint32_t(bytes[j]) | (std::uint32_t(bytes[j + 1]) << 8) | (std::uint32_t(bytes[j + 2]) << 16)
                   | (std::uint32_t(bytes[j + 3]) << 24);
}

void encode(std::uint8_t* bytes, const std::uint32_t* words, std::size_t length)
{
    for (std::size_t i = 0, j = 0; j < length; ++i, j += 4) {
        bytes[j] = std::uint8_t(words[i]);
        bytes[j + 1] = std::uint8_t(words[i] >> 8);
        bytes[j + 2] = std::uint8_t(words[i] >> 16);
        bytes[j + 3] = std::uint8_t(words[i] >> 24);
    }
}

void transform(std::uint32_t state[4], const std::uint8_t block[64])
{
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t x[16];
    // Each round passes over all sixteen words in its own order. The four arguments rotate, so
    // successive steps update a, d, c and b in turn.
    decode(x, block, 64);

    // Round 1
    step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    step<F>(c, d, a, b, x[2], 17, 0x242070db);
    step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    // Round 2
    step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    step<G>(d, a, b, c, x[10], 9, 0x02441453);
    step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    // Round 3
    step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    // Round 4
    step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // The block's result is added to the running state rather than stored in it, so each block
    // builds on all earlier ones.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;

    std::memset(x, 0, sizeof x);
}

const std::uint8_t padding[64] = {0x80};

}  // namespace

void MD5Init(MD5Context& context)
{
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    context.count[0] = context.count[1] = 0;
    std::memset(context.buffer, 0, sizeof context.buffer);
}

void MD5Update(MD5Context& context, const void* data, std::size_t length)
{
    const auto* input = static_cast<const std::uint8_t*>(data);
    // The number of bytes already waiting in the buffer is the bit count divided by 8, modulo 64:
    // 70 earlier bytes give 560 bits and an index of 6.
    std::size_t index = (context.count[0] >> 3) & 0x3f;

    // The bit count is kept modulo 2^64 in two 32-bit words.
    const auto lowBits = static_cast<std::uint32_t>(length << 3);
    context.count[0] += lowBits;
    if (context.count[0] < lowBits)
        ++context.count[1];
    context.count[1] += static_cast<std::uint32_t>(length >> 29);

    const std::size_t partLength = 64 - index;
    std::size_t i = 0;
    // Example: with 60 bytes buffered and 10 new ones, 4 bytes complete the buffer, which is
    // transformed. No whole block follows, and the other 6 bytes start a fresh buffer. With fewer
    // bytes than partLength, the input only joins the buffer.
    if (length >= partLength) {
        std::memcpy(&context.buffer[index], input, partLength);
        transform(context.state, context.buffer);
        // Whole blocks go straight from the input, without passing through the buffer.
        for (i = partLength; i + 63 < length; i += 64)
            transform(context.state, &input[i]);
        index = 0;
    }
    if (length > i)
        std::memcpy(&context.buffer[index], &input[i], length - i);
}

MD5Digest MD5Final(MD5Context& context)
{
    std::uint8_t bits[8];
    // The length is taken before padding, because the padding's own MD5Update calls raise the
    // count.
    encode(bits, context.count, 8);

    const std::size_t index = (context.count[0] >> 3) & 0x3f;
    // Padding ends the message at 56 bytes modulo 64, leaving room for the 8-byte length. Index 50
    // gives 6 bytes, index 60 gives 60, and index 55 gives 1, so the 0x80 byte is always added.
    const std::size_t padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, padding, padLength);
    MD5Update(context, bits, 8);

    MD5Digest digest;
    encode(digest.data(), context.state, 16);
    std::memset(&context, 0, sizeof context);
    return digest;
}

MD5Digest MD5OfText(const QString& text)
{
    MD5Context context;
    MD5Init(context);
    if constexpr (std::endian::native == std::endian::little) {
        // On little-endian machines the code units already lie in memory low byte first and are
        // hashed in place; elsewhere the same order is built by hand. For example, "A" hashes the
        // bytes 0x41 0x00.
        MD5Update(context, text.utf16(), std::size_t(text.size()) * 2);
    } else {
        QByteArray bytes;
        bytes.reserve(text.size() * 2);
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xff));
            bytes.append(char(c.unicode() >> 8));
        }
        MD5Update(context, bytes.constData(), std::size_t(bytes.size()));
    }
    return MD5Final(context);
}

QString MD5ToHex(const MD5Digest& digest)
{
    static const char alphabet[] = "0123456789abcdef";
    QString hex;
    hex.reserve(32);
    for (std::uint8_t byte : digest) {
        // The high nibble comes first: the byte 0xa5 gives "a5".
        hex.append(QLatin1Char(alphabet[byte >> 4]));
        hex.append(QLatin1Char(alphabet[byte & 0x0f]));
    }
    return hex;
}

}  // namespace quarvo::core
