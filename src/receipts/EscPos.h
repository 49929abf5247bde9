#pragma once

// The receipt printer's own language (ESC/POS), written as bytes for a 58 mm or 80 mm roll.
//
//     escpos::Writer w(escpos::Paper::mm58);
//     w.initialise().chinese(true);
//     w.align(escpos::Align::Centre).bold(true).doubleSize(true).line(venue);
//     w.bold(false).doubleSize(false).align(escpos::Align::Left);
//     w.twoColumns(QStringLiteral("合计:"), QStringLiteral("120.00"));
//     w.rule().qrCode(number).feed(3).cut();
//     QByteArray bytes = w.bytes();
//
// Text is encoded in GB18030 (the printer's Chinese mode); a Chinese character takes two
// columns of the line, a Latin letter or digit one. Lines longer than the paper wrap.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lanxi::escpos {

// Characters a line (at normal size) and dots a line.
struct Paper {
    int columns = 32;
    int dots = 384;
    static const Paper mm58;
    static const Paper mm80;
    static Paper ofWidthMm(int mm) { return mm >= 80 ? mm80 : mm58; }
};
inline const Paper Paper::mm58{32, 384};
inline const Paper Paper::mm80{48, 576};

enum class Align { Left = 0, Centre = 1, Right = 2 };

// The columns a text takes on the printed line: two for a wide (Chinese, full-width) character.
int columnsOf(QStringView text);
// Breaks text into lines of at most `columns` columns, never splitting a character; a wide
// character never straddles the end of a line. An empty text gives one empty line.
QStringList wrapColumns(const QString& text, int columns);
// text padded with blanks to `columns` on the right (left-aligned) or the left.
QString padRight(const QString& text, int columns);
QString padLeft(const QString& text, int columns);

// The byte sequences, for the writer and the tests that read its output back.
namespace cmd {
inline constexpr char ESC = 0x1b, GS = 0x1d, FS = 0x1c, LF = 0x0a, DLE = 0x10, EOT = 0x04;
}

class Writer {
public:
    explicit Writer(Paper paper = Paper::mm58);

    Writer& initialise();         // ESC @
    Writer& chinese(bool on);     // FS & / FS .
    Writer& align(Align a);       // ESC a n
    Writer& bold(bool on);        // ESC E n
    Writer& doubleSize(bool on);  // GS ! 0x11 / 0
    // One line of text (wrapped at the paper's width at the current size), ended by LF.
    Writer& line(const QString& text);
    // Text on the left, a value flush right on the same line. When both do not fit, the
    // text wraps and the value stands on the text's last line if room is left, else below.
    Writer& twoColumns(const QString& left, const QString& right);
    Writer& rule(QChar c = QLatin1Char('-'));  // a full line of c
    Writer& feed(int lines);                   // ESC d n
    Writer& cut();                             // GS V 66 0: feed to the cutter and cut
    Writer& drawerPulse();                     // ESC p 0 25 250: pin 2, 50 ms on, 500 ms off
    // The printer's own QR code (model 2, module size 6, error level M), centred.
    Writer& qrCode(const QString& data);
    Writer& raw(const QByteArray& bytes);

    int columns() const { return m_doubleSize ? m_paper.columns / 2 : m_paper.columns; }
    const Paper& paper() const { return m_paper; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    void text(const QString& s);

    Paper m_paper;
    bool m_doubleSize = false;
    QByteArray m_bytes;
};

// The GB18030 bytes of a text (Qt's converter).
QByteArray encode(const QString& text);

}  // namespace lanxi::escpos
