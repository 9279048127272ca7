#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

// MD5 message digest (RFC 1321), written as init / update / final steps over a context.
namespace quarvo::core {

struct MD5Context {
    std::uint32_t state[4];   // A, B, C, D
    std::uint32_t count[2];   // message length in bits modulo 2^64, low word first
    std::uint8_t buffer[64];  // current partial block
};

using MD5Digest = std::array<std::uint8_t, 16>;

void MD5Init(MD5Context& context);
void MD5Update(MD5Context& context, const void* data, std::size_t length);
// Finishes the digest and wipes the context.
MD5Digest MD5Final(MD5Context& context);

// Digest of a text's UTF-16 code units, each written low byte first.
MD5Digest MD5OfText(const QString& text);

// 32 lower-case hexadecimal characters.
QString MD5ToHex(const MD5Digest& digest);

}  // namespace quarvo::core
