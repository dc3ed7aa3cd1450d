/*
 * Builds a small Excel workbook byte by byte, in BIFF5 or BIFF8, so that tests can feed a reader
 * exact cell records. The setters only collect cells on the sheet added last and texts in one
 * table shared by the sheets; no bytes exist until save(). Saving lays out the workbook stream
 * first, record by record, then wraps it in a compound file whose sector numbers follow from the
 * stream's length. Multi-byte fields go through one little-endian buffer, which also allows
 * earlier fields to be patched once an offset is known.
 */
#include "tests/support/XlsWriter.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace {

// The compound file uses 4096-byte sectors (version 4), so even a sheet of 65,536 rows needs few FAT
// sectors and no DIFAT chain; the one stream is padded to at least 4096 bytes, which keeps it out of
// the mini stream.
constexpr std::uint32_t kSectorSize = 4096;
// A FAT entry is a 32-bit number, so one sector describes 1024 sectors.
constexpr std::uint32_t kEntriesPerFatSector = kSectorSize / 4;
// This and the next two values stand in the FAT where the number of the following sector would
// otherwise be.
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
// The header itself lists this many FAT sectors; save() gives up rather than go beyond them.
constexpr int kHeaderFatSlots = 109;

// BIFF8 records keep at most 8224 bytes of data; the string table goes on in CONTINUE records.
constexpr int kMaxRecordData = 8224;
// BIFF5 records keep at most 2080 bytes of data.
constexpr int kMaxRecordDataBiff5 = 2080;
// Cells use the first cell format after the 15 style formats, as Excel's own files do.
constexpr std::uint16_t kCellFormat = 15;
// BIFF5 texts are in the workbook's code page: 936 (GBK), which holds Chinese and ASCII alike.
constexpr std::uint16_t kBiff5CodePage = 936;

// A text in code page 936; characters it lacks become '?'.
QByteArray gbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // Ample room: a Chinese character takes three bytes in UTF-8 and two in GBK.
    QByteArray out(utf8.size() * 2 + 4, '\0');
    iconv_t cd = iconv_open("CP936//TRANSLIT", "UTF-8");
    // Without a converter for this code page the text falls back to Latin-1, which is right for
    // ASCII texts.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return text.toLatin1();
    char* in = const_cast<char*>(utf8.constData());
    std::size_t inLeft = static_cast<std::size_t>(utf8.size());
    char* to = out.data();
    std::size_t outLeft = static_cast<std::size_t>(out.size());
    // iconv() moves both pointers and both counts as far as it got. After a stop the loop puts '?'
    // for the byte it stopped at and goes on from the next one, so each round shortens the input
    // and the loop ends.
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) {
        if (outLeft == 0)
            break;
        *to++ = '?';
        --outLeft;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    // What remains in outLeft was never written, so it is cut off.
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

// An output buffer that writes numbers low byte first by shifting, whatever the byte order of the
// machine: u16(0x0809) gives 09 08.
class Bytes {
public:
    void u8(std::uint8_t v) { data_.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    // The double's bits are copied unchanged and its low half is written first, as BIFF stores an
    // IEEE double.
    void f64(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void utf16(const QString& text) {
        for (const QChar c : text)
            u16(c.unicode());
    }
    // Keeps the low byte of each character, so callers must pass only characters below 0x100.
    void latin1(const QString& text) {
        for (const QChar c : text)
            u8(static_cast<std::uint8_t>(c.unicode()));
    }
    void raw(const QByteArray& bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }
    void append(const Bytes& other) { data_.insert(data_.end(), other.data_.begin(), other.data_.end()); }
    void zeros(std::size_t count) { data_.resize(data_.size() + count, 0); }
    // Overwrites four bytes already present, without growing the buffer; at + 4 must not exceed
    // size().
    void put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data_[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    }
    std::size_t size() const { return data_.size(); }
    const std::vector<char>& data() const { return data_; }

private:
    std::vector<char> data_;
};

// Frames a body with its type and 16-bit length. Nothing is split here, so the caller must keep
// the body within the limit of its BIFF version.
void record(Bytes& out, std::uint16_t type, const Bytes& body) {
    out.u16(type);
    out.u16(static_cast<std::uint16_t>(body.size()));
    out.append(body);
}

// Opens a substream: 0x0005 for the workbook globals, 0x0010 for a worksheet. The body is 8 bytes
// in BIFF5 and 16 in BIFF8, and each one needs its endOfFile().
void bof(Bytes& out, std::uint16_t substream, bool biff5) {
    Bytes b;
    b.u16(biff5 ? 0x0500 : 0x0600);
    b.u16(substream);
    b.u16(0x0DBB); // build
    b.u16(0x07CC); // year
    if (!biff5) {
        b.u32(0);
        b.u32(0x06);
    }
    record(out, 0x0809, b);
}

void endOfFile(Bytes& out) {
    record(out, 0x000A, Bytes{});
}

// One XF record for format 0 ("General"); `style` tells a style format from a cell format. BIFF5's is 16
// bytes long, BIFF8's 20.
void cellFormat(Bytes& out, bool style, bool biff5) {
    Bytes b;
    b.u16(0);                       // font
    b.u16(0);                       // number format: General
    b.u16(style ? 0xFFF5 : 0x0001); // style flag and parent, or locked cell under style 0
    if (biff5) {
        b.u16(0x0020); // alignment: bottom
        b.u32(0x000020C0);
        b.u32(0);
        b.u16(0);
    } else {
        b.u16(0x0020); // alignment: bottom
        b.u16(0);
        b.u32(0);
        b.u32(0);
        b.u16(0x20C0); // pattern colours
    }
    record(out, 0x00E0, b);
}

void font(Bytes& out, bool biff5) {
    Bytes b;
    b.u16(200); // 10 points
    b.u16(0);
    b.u16(0x7FFF);
    b.u16(400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.u8(5); // name length
    if (!biff5)
        b.u8(0); // compressed
    for (char c : {'A', 'r', 'i', 'a', 'l'})
        b.u8(static_cast<std::uint8_t>(c));
    record(out, 0x0031, b);
}

// The shared string table: every string in UTF-16, none split across records.
void stringTable(Bytes& out, const std::vector<QString>& strings) {
    Bytes body;
    // Both counts, uses and distinct strings, get the same number, because setText() appends every
    // text without looking for an equal one.
    body.u32(static_cast<std::uint32_t>(strings.size()));
    body.u32(static_cast<std::uint32_t>(strings.size()));
    std::uint16_t type = 0x00FC;
    for (const QString& s : strings) {
        // Two bytes of length, one flag byte and two bytes per UTF-16 unit. A string of 4110 units
        // needs 8223 bytes and so just fits a record of its own.
        const std::size_t length = 3 + 2 * static_cast<std::size_t>(s.size());
        // A string that would overflow the record starts the next one whole. With strings of 1000
        // units (2003 bytes each), four fit after the 8 bytes of counts, 8020 in all, and the
        // fifth opens a CONTINUE record.
        if (body.size() + length > kMaxRecordData) {
            record(out, type, body);
            body = Bytes{};
            type = 0x003C;
        }
        body.u16(static_cast<std::uint16_t>(s.size()));
        body.u8(0x01);
        body.utf16(s);
    }
    // Writes the last part, and also a table with two zero counts when there are no strings.
    record(out, type, body);
}

// The records that carry a formula cell: FORMULA with its stored result, the SHRFMLA or ARRAY record of
// an anchor, and for a text result the STRING record with as many CONTINUE records as its parts need.
void formulaRecords(Bytes& out, int row, int column, const XlsWriter::FormulaResult& result,
                    XlsWriter::FormulaForm form, int lastRow, bool biff5) {
    using Kind = XlsWriter::FormulaResult::Kind;
    using Form = XlsWriter::FormulaForm;
    Bytes b;
    b.u16(static_cast<std::uint16_t>(row));
    b.u16(static_cast<std::uint16_t>(column));
    b.u16(kCellFormat);
    // The result: a double, or six bytes that say what it is and 0xFFFF where a double's top bytes lie.
    auto special = [&b](std::uint8_t type, std::uint8_t value) {
        b.u8(type);
        b.u8(0);
        b.u8(value);
        b.u8(0);
        b.u8(0);
        b.u8(0);
        b.u16(0xFFFF);
    };
    // A text result leaves just a marker here and its characters follow in a STRING record. An
    // empty text has a marker of its own and no STRING record. The 0xFFFF at the end would make a
    // double NaN, which is how a reader tells these from numbers.
    switch (result.kind) {
    case Kind::Number:
        b.f64(result.number);
        break;
    case Kind::Text:
        special(0, 0);
        break;
    case Kind::Boolean:
        special(1, result.code);
        break;
    case Kind::Error:
        special(2, result.code);
        break;
    case Kind::EmptyText:
        special(3, 0);
        break;
    }
    b.u16(0); // options
    b.u32(0); // cache
    Bytes tokens;
    if (form == Form::Own) {
        tokens.u8(0x1E); // tInt 1: the formula itself is of no account to a reader of results
        tokens.u16(1);
    } else {
        tokens.u8(0x01); // tExp: the formula lies with the anchor's SHRFMLA or ARRAY record
        tokens.u16(static_cast<std::uint16_t>(row));
        tokens.u16(static_cast<std::uint16_t>(column));
    }
    // The length of the tokens has to precede them, which is why they are gathered in a buffer of
    // their own.
    b.u16(static_cast<std::uint16_t>(tokens.size()));
    b.append(tokens);
    record(out, 0x0006, b);

    // This record belongs directly behind the FORMULA record, so it is written before any STRING
    // record.
    if (form == Form::SharedAnchor || form == Form::ArrayAnchor) {
        Bytes anchor;
        anchor.u16(static_cast<std::uint16_t>(row));
        // A lastRow above the anchor counts as the anchor's own row: row 4 with lastRow 2 covers
        // row 4 alone, while lastRow 6 covers rows 4 to 6, a count of 3 for the shared form.
        anchor.u16(static_cast<std::uint16_t>(std::max(row, lastRow)));
        anchor.u8(static_cast<std::uint8_t>(column));
        // First and last column are the same, so the range is one column wide.
        anchor.u8(static_cast<std::uint8_t>(column));
        if (form == Form::SharedAnchor) {
            anchor.u8(0);
            anchor.u8(static_cast<std::uint8_t>(std::max(row, lastRow) - row + 1));
        } else {
            anchor.u16(0);
            anchor.u32(0);
        }
        Bytes formula;
        formula.u8(0x1E);
        formula.u16(1);
        anchor.u16(static_cast<std::uint16_t>(formula.size()));
        anchor.append(formula);
        record(out, form == Form::SharedAnchor ? 0x04BC : 0x0221, anchor);
    }

    if (result.kind != Kind::Text)
        return;
    const QString& text = result.text;
    if (biff5) {
        // One byte count, then the bytes, cut into records where the chunk says.
        const QByteArray bytes = gbk(text);
        // Two bytes are left for the count in the first record, which makes 2078 the default. A
        // text of 5000 bytes is then cut into 2078, 2078 and 844. Cutting goes by bytes, so a
        // two-byte character may be divided between two records.
        const int chunk = result.chunk > 0 ? result.chunk : kMaxRecordDataBiff5 - 2;
        Bytes first;
        // The count covers the whole text, not just the part in this record.
        first.u16(static_cast<std::uint16_t>(bytes.size()));
        first.raw(bytes.left(chunk));
        record(out, 0x0207, first);
        for (qsizetype at = chunk; at < bytes.size(); at += chunk) {
            Bytes part;
            part.raw(bytes.mid(at, chunk));
            record(out, 0x003C, part);
        }
        return;
    }
    // 4000 characters take at most 8000 bytes; with the count and the flag byte that is 8003,
    // below the BIFF8 limit.
    const int chunk = result.chunk > 0 ? result.chunk : 4000;
    auto putPart = [](Bytes& into, const QString& part) {
        // Each part chooses its own width, since in BIFF8 a continued text repeats the flag byte
        // at the start of every CONTINUE record. A text may thus begin with one byte per character
        // and go on with two once a Chinese character turns up.
        const bool compressed = std::all_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 0x100; });
        into.u8(compressed ? 0x00 : 0x01);
        if (compressed)
            into.latin1(part);
        else
            into.utf16(part);
    };
    Bytes first;
    first.u16(static_cast<std::uint16_t>(text.size()));
    putPart(first, text.left(chunk));
    record(out, 0x0207, first);
    for (qsizetype at = chunk; at < text.size(); at += chunk) {
        Bytes part;
        putPart(part, text.mid(at, chunk));
        record(out, 0x003C, part);
    }
}

} // namespace

XlsWriter::Cell XlsWriter::cellAt(int row, int column, Kind kind) {
    Cell cell;
    cell.row = row;
    cell.column = column;
    cell.kind = kind;
    return cell;
}

// Later setters write to this sheet; no call leads back to an earlier one.
void XlsWriter::addSheet(const QString& name) {
    sheets_.push_back(Sheet{name, {}, 0, 0});
}

// A test that needs just one sheet may set cells straight away, as "Sheet1" is then added for it.
XlsWriter::Sheet& XlsWriter::current() {
    if (sheets_.empty())
        addSheet(QStringLiteral("Sheet1"));
    return sheets_.back();
}

void XlsWriter::setText(int row, int column, const QString& text) {
    Cell cell = cellAt(row, column, Kind::Text);
    // The index is the table's size before the push, so it names the text appended below. The
    // table spans the sheets, so indexes go on counting from one sheet to the next.
    cell.stringIndex = static_cast<int>(strings_.size());
    current().cells.push_back(cell);
    strings_.push_back(text);
}

void XlsWriter::setNumber(int row, int column, double value) {
    Cell cell = cellAt(row, column, Kind::Number);
    cell.number = value;
    current().cells.push_back(cell);
}

void XlsWriter::setInteger(int row, int column, int value) {
    Cell cell = cellAt(row, column, Kind::Integer);
    cell.integer = value;
    current().cells.push_back(cell);
}

void XlsWriter::setBoolean(int row, int column, bool value) {
    Cell cell = cellAt(row, column, Kind::BoolErr);
    cell.integer = value ? 1 : 0;
    current().cells.push_back(cell);
}

// Errors share a cell kind with booleans, as they share a record type; isError tells a reader
// which of the two the code is.
void XlsWriter::setError(int row, int column, std::uint8_t code) {
    Cell cell = cellAt(row, column, Kind::BoolErr);
    cell.integer = code;
    cell.isError = true;
    current().cells.push_back(cell);
}

// Points at a text by number without adding one, so cells can share a string. The index is not
// checked: BIFF8 output carries it as given, whereas BIFF5 output writes an empty text when it
// lies outside the table.
void XlsWriter::setStringReference(int row, int column, int index) {
    Cell cell = cellAt(row, column, Kind::Text);
    cell.stringIndex = index;
    current().cells.push_back(cell);
}

// The result is stored whole and becomes records only in save(). lastRow has an effect only for
// the two anchor forms.
void XlsWriter::setFormula(int row, int column, const FormulaResult& result, FormulaForm form, int lastRow) {
    Cell cell = cellAt(row, column, Kind::Formula);
    cell.result = result;
    cell.form = form;
    cell.lastRow = lastRow;
    current().cells.push_back(cell);
}

// Sets a lower bound for the size the sheet reports: save() raises it where cells lie beyond, so a
// claim can overstate the used area but never understate it.
void XlsWriter::claimDimensions(int rows, int columns) {
    current().claimedRows = rows;
    current().claimedColumns = columns;
}

// Returns false when the stream needs too many FAT sectors, or when the file cannot be opened or
// written in full. The collected cells are left as they were, so it can be called again.
bool XlsWriter::save(const QString& path) const {
    const bool biff5 = biff_ == Biff::Five;
    // The workbook stream: the globals, then each worksheet; BOUNDSHEET records carry the offset of their
    // worksheet's BOF, patched in once the worksheets are laid out.
    Bytes stream;
    bof(stream, 0x0005, biff5);
    {
        Bytes b;
        b.u16(biff5 ? kBiff5CodePage : 0x04B0); // a code page, or UTF-16
        record(stream, 0x0042, b);
    }
    for (int i = 0; i < 5; ++i) // Excel skips font index 4; five keep the numbering usual
        font(stream, biff5);
    for (int i = 0; i < 15; ++i)
        cellFormat(stream, true, biff5);
    // This sixteenth format gets index 15, the one kCellFormat names; adding or dropping a style
    // format above would shift it.
    cellFormat(stream, false, biff5);
    std::vector<std::size_t> offsetSlots;
    for (const Sheet& sheet : sheets_) {
        Bytes b;
        // The offset is the first field of the body, behind the 4-byte record header: with 500
        // bytes in the stream so far, the slot lies at 504.
        offsetSlots.push_back(stream.size() + 4);
        b.u32(0);
        b.u8(0); // visible
        b.u8(0); // worksheet
        if (biff5) {
            const QByteArray name = gbk(sheet.name);
            // BIFF5 counts the name in bytes and BIFF8 in characters, so 题库 has length 4 here and
            // 2 below. Either count is a single byte, which limits a name to 255.
            b.u8(static_cast<std::uint8_t>(name.size()));
            b.raw(name);
        } else {
            b.u8(static_cast<std::uint8_t>(sheet.name.size()));
            b.u8(0x01);
            b.utf16(sheet.name);
        }
        record(stream, 0x0085, b);
    }
    // BIFF5 has no shared table; its texts are written into the cells themselves.
    if (!biff5)
        stringTable(stream, strings_);
    endOfFile(stream);

    for (std::size_t s = 0; s < sheets_.size(); ++s) {
        // The stream's end is where this sheet's BOF is about to go, so the patch must come before
        // bof().
        stream.put32(offsetSlots[s], static_cast<std::uint32_t>(stream.size()));
        // Works on a copy because save() is const. The stable sort puts cells in row and column
        // order whatever order the test set them in, and two cells at one position are both
        // written, the earlier one first.
        std::vector<Cell> cells = sheets_[s].cells;
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        int rows = sheets_[s].claimedRows;
        int columns = sheets_[s].claimedColumns;
        for (const Cell& c : cells) {
            // The record stores one past the last used row and column, so a lone cell at row 4,
            // column 2 reports 5 and 3.
            rows = std::max(rows, c.row + 1);
            columns = std::max(columns, c.column + 1);
        }
        bof(stream, 0x0010, biff5);
        Bytes dimension;
        if (biff5) {
            dimension.u16(0);
            dimension.u16(static_cast<std::uint16_t>(rows));
        } else {
            dimension.u32(0);
            dimension.u32(static_cast<std::uint32_t>(rows));
        }
        dimension.u16(0);
        dimension.u16(static_cast<std::uint16_t>(columns));
        dimension.u16(0);
        record(stream, 0x0200, dimension);
        for (const Cell& c : cells) {
            if (c.kind == Kind::Formula) {
                // A formula writes its own row, column and format, hence the skip past the common
                // part below.
                formulaRecords(stream, c.row, c.column, c.result, c.form, c.lastRow, biff5);
                continue;
            }
            Bytes b;
            b.u16(static_cast<std::uint16_t>(c.row));
            b.u16(static_cast<std::uint16_t>(c.column));
            b.u16(kCellFormat);
            switch (c.kind) {
            case Kind::Text:
                if (biff5) {
                    const auto index = static_cast<std::size_t>(c.stringIndex);
                    const QByteArray text = gbk(index < strings_.size() ? strings_[index] : QString());
                    b.u16(static_cast<std::uint16_t>(text.size()));
                    b.raw(text);
                    record(stream, 0x0204, b);
                } else {
                    b.u32(static_cast<std::uint32_t>(c.stringIndex));
                    record(stream, 0x00FD, b);
                }
                break;
            case Kind::Number:
                b.f64(c.number);
                record(stream, 0x0203, b);
                break;
            case Kind::Integer:
                // An RK value: the number moves up two bits and bit 1 marks it as an integer, so 5
                // becomes 22. That leaves 30 bits, from -536870912 to 536870911.
                b.u32((static_cast<std::uint32_t>(c.integer) << 2) | 0x02);
                record(stream, 0x027E, b);
                break;
            case Kind::BoolErr:
                b.u8(static_cast<std::uint8_t>(c.integer));
                b.u8(c.isError ? 1 : 0);
                record(stream, 0x0205, b);
                break;
            case Kind::Formula:
                break;
            }
        }
        endOfFile(stream);
    }
    // A short stream is declared as 4096 bytes long, the cutoff below which a reader would look in
    // the mini stream. The zeros added later fill the difference.
    const std::uint32_t streamSize = static_cast<std::uint32_t>(std::max<std::size_t>(stream.size(), kSectorSize));

    // Sectors: the stream, then the FAT, then one directory sector.
    const std::uint32_t streamSectors = (streamSize + kSectorSize - 1) / kSectorSize;
    std::uint32_t fatSectors = 1;
    // The FAT must also describe its own sectors and the directory. With 1023 stream sectors one
    // FAT sector is too small (1024 entries for 1025 sectors), so a second is added, which makes
    // 2048 entries for 1026.
    while (fatSectors * kEntriesPerFatSector < streamSectors + fatSectors + 1)
        ++fatSectors;
    if (fatSectors > kHeaderFatSlots)
        return false;
    const std::uint32_t directorySector = streamSectors + fatSectors;

    Bytes file;
    // The compound file's signature.
    for (const char c : {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'})
        file.u8(static_cast<std::uint8_t>(c));
    file.zeros(16);
    file.u16(0x003E);
    file.u16(0x0004);
    file.u16(0xFFFE);
    file.u16(12); // 4096-byte sectors
    file.u16(6);  // 64-byte mini sectors
    file.zeros(6);
    file.u32(1); // directory sectors
    file.u32(fatSectors);
    file.u32(directorySector);
    file.u32(0);
    file.u32(4096); // mini stream cutoff
    // Together with the end mark two fields further on, this says that there is neither a mini FAT
    // nor a DIFAT chain.
    file.u32(kEndOfChain);
    file.u32(0);
    file.u32(kEndOfChain);
    file.u32(0);
    // Sector numbers start behind the header, so sector n begins at byte (n + 1) * 4096 and the
    // FAT starts at number streamSectors.
    for (int i = 0; i < kHeaderFatSlots; ++i)
        file.u32(i < static_cast<int>(fatSectors) ? streamSectors + static_cast<std::uint32_t>(i) : kFreeSector);
    // The fields above fill 512 bytes; in version 4 the header takes up a whole 4096-byte sector.
    file.zeros(kSectorSize - file.size());

    file.append(stream);
    // Fills up the stream's last sector, so that the FAT begins exactly where the header says.
    file.zeros(kSectorSize + streamSectors * kSectorSize - file.size());

    Bytes fat;
    // Entry i names the sector after i: a stream of three sectors gives 1, 2 and the end mark.
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        fat.u32(i + 1 < streamSectors ? i + 1 : kEndOfChain);
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        fat.u32(kFatSector);
    fat.u32(kEndOfChain); // the directory
    // Entries past the directory's describe sectors that do not exist and are marked free.
    while (fat.size() < fatSectors * kSectorSize)
        fat.u32(kFreeSector);
    file.append(fat);

    // Appends one 128-byte directory entry. The name fills a 64-byte field and its length is
    // counted in bytes with the closing zero, so "Book" gives 10; a name may have at most 31
    // characters.
    auto entry = [&file](const QString& name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                         std::uint32_t size) {
        Bytes e;
        e.utf16(name);
        e.zeros(64 - e.size());
        e.u16(static_cast<std::uint16_t>(2 * (name.size() + 1)));
        e.u8(type);
        e.u8(1); // black
        e.u32(kNoEntry);
        e.u32(kNoEntry);
        e.u32(child);
        e.zeros(16 + 4 + 8 + 8);
        e.u32(start);
        e.u32(size);
        e.u32(0);
        file.append(e);
    };
    // The order matters: the root names entry 1 as its child, which must be the workbook stream
    // written next. The root has no start sector of its own because there is no mini stream.
    entry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    entry(biff5 ? QStringLiteral("Book") : QStringLiteral("Workbook"), 2, kNoEntry, 0, streamSize);
    // The sector holds 32 entries, so 30 unused ones follow, zero except for the three links,
    // which must say "none" because 0 would point at the root.
    for (std::uint32_t i = 2; i < kSectorSize / 128; ++i) {
        Bytes e;
        e.zeros(68);
        e.u32(kNoEntry);
        e.u32(kNoEntry);
        e.u32(kNoEntry);
        e.zeros(128 - 80);
        file.append(e);
    }

    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 written = out.write(file.data().data(), static_cast<qint64>(file.size()));
    // QFile buffers, so a full disk may show only on flush(); the byte count alone does not prove
    // success.
    return written == static_cast<qint64>(file.size()) && out.flush();
}
