/*
 * Parses a hex text file from the test data into the bytes it describes, line by line and token by
 * token; an unopenable file fails the test but still returns, with no bytes.
 */
#pragma once
// Hand-written hex golden files: byte pairs, "hh*n" for n repeats, "#" comments.
#include "support/QvTest.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qv::test {

inline QByteArray readHexGolden(const QString& relative)
{
    QFile f(testDataPath(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    QByteArray out;
    for (QByteArray line : f.readAll().split('\n')) {
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0) line.truncate(hash);
        for (const QByteArray& token : line.simplified().split(' ')) {
            // A blank or comment-only line still splits into one empty token.
            if (token.isEmpty()) continue;
            const qsizetype star = token.indexOf('*');
            // The count is decimal, the pair hex: "ff*3" appends three 0xFF bytes.
            if (star >= 0)
                out.append(QByteArray(token.mid(star + 1).toInt(), char(QByteArray::fromHex(token.left(star))[0])));
            else
                out.append(QByteArray::fromHex(token));
        }
    }
    return out;
}

} // namespace qv::test
