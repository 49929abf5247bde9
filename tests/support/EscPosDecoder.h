/*
 * Turns a printer byte stream into text lines and readable command names in a single pass. The
 * lead byte at the current position selects the command family, and each branch moves the position
 * past the command and its parameters; other bytes collect in a buffer until a line feed decodes
 * them as one line. A wrong length in one branch would make parameter bytes show up as text or
 * swallow what follows.
 */
#pragma once

// Reads a receipt printer's bytes back: the printed lines (GB18030 decoded) and the commands
// between them, so tests compare what the printer would do rather than raw bytes.
//   decodeEscPos(bytes).lines       the text lines, in order
//   decodeEscPos(bytes).commands    "init", "chinese on", "align 1", "bold 1", "size 17",
//                                   "feed 3", "cut", "pulse", "qr <data>", ...
//   decodeEscPos(bytes).script      both, in order; commands in brackets

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace lanxi::test {

struct DecodedReceipt {
    QStringList lines;
    QStringList commands;
    QStringList script;
    int count(const QString& command) const { return int(commands.count(command)); }
};

inline DecodedReceipt decodeEscPos(const QByteArray& b) {
    DecodedReceipt out;
    QByteArray text;
    // Does not flush the collected text, so a command in the middle of a line appears in script
    // before that whole line.
    auto command = [&](const QString& c) {
        out.commands << c;
        out.script << QLatin1Char('[') + c + QLatin1Char(']');
    };
    // Reads 0 past the end, so a command cut short at the end of the data still decodes, and the
    // position then passes the size and ends the loop.
    auto at = [&](qsizetype i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0u; };
    for (qsizetype i = 0; i < b.size();) {
        const unsigned char c = at(i);
        if (c == 0x0a) {
            // Decoding waits for the whole line because a character can take several bytes. No
            // byte inside a GB18030 character is a control code, so testing single bytes for
            // commands cannot split one.
            QStringDecoder gb("GB18030");
            const QString line = gb.decode(text);
            out.lines << line;
            out.script << line;
            text.clear();
            ++i;
        } else if (c == 0x1b) {
            const unsigned char k = at(i + 1);
            // One command a line.
            // clang-format off
            switch (k) {
                case '@': command(QStringLiteral("init")); i += 2; break;
                case 'a': command(QStringLiteral("align %1").arg(at(i + 2))); i += 3; break;
                case 'E': command(QStringLiteral("bold %1").arg(at(i + 2))); i += 3; break;
                case 'd': command(QStringLiteral("feed %1").arg(at(i + 2))); i += 3; break;
                case 't': command(QStringLiteral("codepage %1").arg(at(i + 2))); i += 3; break;
                case 'p':
                    command(QStringLiteral("pulse"));
                    i += 5;
                    break;
                // Only the two lead bytes are skipped; parameters of an unknown command would be
                // read as text.
                default: command(QStringLiteral("ESC %1?").arg(k)); i += 2; break;
            }
            // clang-format on
        } else if (c == 0x1c) {
            const unsigned char k = at(i + 1);
            command(k == '&'   ? QStringLiteral("chinese on")
                    : k == '.' ? QStringLiteral("chinese off")
                               : QStringLiteral("FS %1?").arg(k));
            i += 2;
        } else if (c == 0x1d) {
            const unsigned char k = at(i + 1);
            if (k == '!') {
                command(QStringLiteral("size %1").arg(at(i + 2)));
                i += 3;
            } else if (k == 'V') {
                command(QStringLiteral("cut"));
                // Cut modes from 65 up carry one more byte, the feed distance: mode 66 takes 4
                // bytes, mode 1 takes 3.
                i += (at(i + 2) >= 65) ? 4 : 3;
            } else if (k == '(' && at(i + 2) == 'k') {
                // The length is low byte first and counts everything after itself, including the
                // three bytes before the data. For 10 bytes of data it is 13: the data starts at i
                // + 8, and the position moves on by 18.
                const int len = int(at(i + 3) | (at(i + 4) << 8));
                const unsigned char fn = at(i + 6);
                // Only the function that stores the data yields a command; the others are skipped
                // without a trace.
                if (fn == 80) {
                    QStringDecoder gb("GB18030");
                    const QString data = gb.decode(b.mid(i + 8, len - 3));
                    command(QStringLiteral("qr ") + data);
                }
                i += 5 + len;
            } else {
                command(QStringLiteral("GS %1?").arg(k));
                i += 2;
            }
        } else if (c == 0x10 && at(i + 1) == 0x04) {
            command(QStringLiteral("status %1").arg(at(i + 2)));
            i += 3;
        } else {
            text.append(char(c));
            ++i;
        }
    }
    // Text after the last line feed still counts as a line.
    if (!text.isEmpty()) {
        QStringDecoder gb("GB18030");
        out.lines << gb.decode(text);
        out.script << out.lines.last();
    }
    return out;
}

}  // namespace lanxi::test
