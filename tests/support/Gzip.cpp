/*
 * Builds compressed byte streams with zlib for tests of decoding: a gzip stream, a zlib or raw
 * deflate stream, and a gzip stream of many zero bytes assembled from one compressed block
 * repeated. The first two go through one helper that compresses in a single deflate call.
 */
#include "Gzip.h"

#include <QtEndian>

#include <zlib.h>

namespace Gzip {

namespace {

// Compresses all input in one call into a buffer of deflateBound's size; any result other than a
// finished stream gives an empty array. windowBits picks the wrapper: 15+16 gzip, 15 zlib, -15
// raw.
QByteArray compress(const QByteArray &bytes, int windowBits)
{
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

} // namespace

QByteArray packed(const QByteArray &bytes)
{
    return compress(bytes, 15 + 16);
}

QByteArray deflated(const QByteArray &bytes, bool raw)
{
    return compress(bytes, raw ? -15 : 15);
}

QByteArray zeros(qint64 size)
{
    constexpr qint64 kBlock = 1024 * 1024;
    const QByteArray block(kBlock, '\0');
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // A full flush forgets the window: every later block of zeros packs to the same bytes.
    QByteArray packedBlock(qsizetype(deflateBound(&stream, uLong(kBlock)) + 64), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
    stream.avail_in = uInt(kBlock);
    stream.next_out = reinterpret_cast<Bytef *>(packedBlock.data());
    stream.avail_out = uInt(packedBlock.size());
    // Z_FULL_FLUSH ends on a byte boundary without a final block, so copies can be laid end to
    // end.
    deflate(&stream, Z_FULL_FLUSH);
    packedBlock.resize(qsizetype(packedBlock.size() - stream.avail_out));
    deflateEnd(&stream);

    // 2.5 MiB makes 2 whole blocks and a rest of 512 KiB.
    const qint64 blocks = size / kBlock;
    const QByteArray rest(size % kBlock, '\0');
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10);
    out.reserve(10 + packedBlock.size() * blocks + rest.size() / 500 + 64);
    for (qint64 i = 0; i < blocks; ++i)
        out += packedBlock;
    // What is left, as the final block.
    const QByteArray last = compress(rest, -15);
    out += last;
    // The whole stream's CRC is the one block's CRC combined once per block, then with the rest's.
    const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef *>(block.constData()), uInt(kBlock));
    uLong crc = crc32(0, nullptr, 0);
    for (qint64 i = 0; i < blocks; ++i)
        crc = crc32_combine(crc, blockCrc, kBlock);
    crc = crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef *>(rest.constData()), uInt(rest.size())), z_off_t(rest.size()));
    char trailer[8];
    qToLittleEndian<quint32>(quint32(crc), trailer);
    // The size field holds the size modulo 2^32, as the cast truncates it.
    qToLittleEndian<quint32>(quint32(size), trailer + 4);
    out.append(trailer, 8);
    return out;
}

} // namespace Gzip
