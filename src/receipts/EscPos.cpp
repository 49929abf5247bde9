/*
 * Builds a receipt as one growing byte array of printer commands and encoded text. Layout is
 * counted in printed columns rather than characters: the free functions measure, wrap and pad, and
 * the writer uses them against the paper's width, which halves while double size is on. The writer
 * therefore mirrors the size state it has sent, and the order of calls matters: a size set after a
 * line doesn't affect that line's wrapping.
 */
#include "receipts/EscPos.h"

#include <QStringEncoder>
#include <algorithm>

namespace lanxi::escpos {

namespace {

bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int columnsOfChar(char32_t c) {
    return wide(c) ? 2 : 1;
}

// The code point at i and the number of UTF-16 units it takes.
char32_t codePointAt(QStringView s, qsizetype i, qsizetype* units) {
    // A surrogate without its partner counts as one unit and falls outside the wide ranges, so a
    // loop over the text still advances and gives it one column.
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    *units = 1;
    return c.unicode();
}

}  // namespace

int columnsOf(QStringView text) {
    int n = 0;
    for (qsizetype i = 0, units = 1; i < text.size(); i += units)
        n += columnsOfChar(codePointAt(text, i, &units));
    return n;
}

QStringList wrapColumns(const QString& text, int columns) {
    // A wide character needs two columns; with less, the first one would push out an empty line
    // before itself.
    columns = std::max(columns, 2);
    QStringList lines;
    QString current;
    int used = 0;
    for (qsizetype i = 0, units = 1; i < text.size(); i += units) {
        const int w = columnsOfChar(codePointAt(text, i, &units));
        // Tested before the character is added: at 5 columns, three wide characters reach 2, then
        // 4, and the third would make 6, so it opens a new line and the first stays one column
        // short. Blanks get no special treatment as break points.
        if (used + w > columns) {
            lines << current;
            current.clear();
            used = 0;
        }
        current += QStringView(text).mid(i, units);
        used += w;
    }
    lines << current;
    return lines;
}

// Text already wider than the columns comes back whole, neither cut nor wrapped; the same holds
// for padLeft.
QString padRight(const QString& text, int columns) {
    return text + QString(std::max(0, columns - columnsOf(text)), QLatin1Char(' '));
}

QString padLeft(const QString& text, int columns) {
    return QString(std::max(0, columns - columnsOf(text)), QLatin1Char(' ')) + text;
}

QByteArray encode(const QString& text) {
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid()) return text.toLatin1();  // a Qt without ICU: digits and letters only
    return encoder.encode(text);
}

Writer::Writer(Paper paper) : m_paper(paper) {}

Writer& Writer::initialise() {
    // ESC @ puts the printer back to normal size, so the flag that columns() relies on must
    // follow.
    m_doubleSize = false;
    return raw(QByteArray("\x1b@", 2));
}

Writer& Writer::chinese(bool on) {
    return raw(on ? QByteArray("\x1c&", 2) : QByteArray("\x1c.", 2));
}

Writer& Writer::align(Align a) {
    // The literal is split because a hex escape takes in every hex digit after it: written
    // together, the a would become part of the number. Bold and feed split theirs for the same
    // reason.
    QByteArray b(
        "\x1b"
        "a",
        2);
    b.append(char(a));
    return raw(b);
}

Writer& Writer::bold(bool on) {
    QByteArray b(
        "\x1b"
        "E",
        2);
    b.append(char(on ? 1 : 0));
    return raw(b);
}

Writer& Writer::doubleSize(bool on) {
    m_doubleSize = on;
    QByteArray b("\x1d!", 2);
    b.append(char(on ? 0x11 : 0));
    return raw(b);
}

void Writer::text(const QString& s) {
    m_bytes += encode(s);
    m_bytes += cmd::LF;
}

Writer& Writer::line(const QString& text) {
    for (const QString& part : wrapColumns(text, columns())) this->text(part);
    return *this;
}

Writer& Writer::twoColumns(const QString& left, const QString& right) {
    const int width = columns();
    const int rightCols = columnsOf(right);
    // The 1 keeps at least one blank between the two. On 32 columns, a left text of 5 and a value
    // of 6 need 12, so the left is padded to 26 and the value ends at column 32.
    if (columnsOf(left) + 1 + rightCols <= width) {
        text(padRight(left, width - rightCols) + right);
        return *this;
    }
    // The left text wraps in the room the value leaves; the value on its first line.
    const int room = width - rightCols - 1;
    // With a 6-column value on 32 columns the room is 25. Below 8 the left text would break into
    // slivers, so the value gets a line of its own instead.
    if (room >= 8) {
        const QStringList parts = wrapColumns(left, room);
        text(padRight(parts.first(), width - rightCols) + right);
        for (qsizetype i = 1; i < parts.size(); ++i) text(parts[i]);
        return *this;
    }
    line(left);
    text(padLeft(right, width));
    return *this;
}

Writer& Writer::rule(QChar c) {
    text(QString(columns(), c));
    return *this;
}

Writer& Writer::feed(int lines) {
    QByteArray b(
        "\x1b"
        "d",
        2);
    // The count travels as a single byte, so a larger number would wrap round.
    b.append(char(std::clamp(lines, 0, 255)));
    return raw(b);
}

Writer& Writer::cut() {
    // The length is given because the sequence ends in a zero byte, which a plain C string would
    // lose; the drawer pulse holds one in its middle.
    return raw(QByteArray("\x1dV\x42\x00", 4));
}

Writer& Writer::drawerPulse() {
    return raw(QByteArray("\x1bp\x00\x19\xfa", 5));
}

Writer& Writer::qrCode(const QString& data) {
    const QByteArray payload = encode(data);
    auto function = [this](char cn, char fn, const QByteArray& params) {
        // The length counts cn and fn besides the parameters and goes out low byte first: 300
        // bytes of data plus their leading 48 make 303, sent as 47 and 1.
        const int len = int(params.size()) + 2;
        QByteArray b("\x1d(k", 3);
        b.append(char(len & 0xff)).append(char((len >> 8) & 0xff)).append(cn).append(fn);
        b += params;
        raw(b);
    };
    align(Align::Centre);
    function(49, 65, QByteArray("\x32\x00", 2));          // model 2
    function(49, 67, QByteArray(1, char(6)));             // module size
    function(49, 69, QByteArray(1, char(49)));            // error correction M
    // The data must be stored before the print command, which prints what the symbol store holds.
    function(49, 80, QByteArray(1, char(48)) + payload);  // store the data
    function(49, 81, QByteArray(1, char(48)));            // print it
    raw(QByteArray(1, cmd::LF));
    // Alignment ends at left whatever the caller had set before.
    return align(Align::Left);
}

Writer& Writer::raw(const QByteArray& bytes) {
    m_bytes += bytes;
    return *this;
}

}  // namespace lanxi::escpos
