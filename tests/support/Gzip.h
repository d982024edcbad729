#pragma once

#include <QByteArray>

// Compressed answers for tests and benchmarks of the HTTP client's decoding.
namespace Gzip {

// The bytes in a gzip stream.
QByteArray packed(const QByteArray &bytes);
// The bytes as "deflate": zlib-wrapped, or raw deflate as some servers send it.
QByteArray deflated(const QByteArray &bytes, bool raw);
// A valid gzip stream of `size` zero bytes, about a thousandth of that on the
// wire (a "bomb"); made from one flushed block repeated, so that gigabytes
// take milliseconds to make.
QByteArray zeros(qint64 size);

} // namespace Gzip
