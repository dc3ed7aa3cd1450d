/*
 * Collects worksheet cells and shared strings in memory, then lays out a whole .xls file in one
 * pass when save is called. The setters only append to the current sheet or to the string list, so
 * bad indexes or odd claims go through unchecked. save first builds the workbook stream out of
 * length-prefixed records, then wraps it in a compound file: header, stream sectors, FAT,
 * directory. The whole image is built in memory before the target file is opened. Since save is
 * const and works on copies, it can be called again after more cells are added.
 */
#include "XlsWriter.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The compound file uses 4096-byte sectors (version 4), so even a sheet of 65,536 rows needs few FAT
// sectors and no DIFAT chain; the one stream is padded to at least 4096 bytes, which keeps it out of
// the mini stream.
constexpr std::uint32_t kSectorSize = 4096;
constexpr std::uint32_t kEntriesPerFatSector = kSectorSize / 4;
// These values are FAT entries that stand for a state instead of naming the next sector; kNoEntry
// has the same bits as kFreeSector but is used for directory links.
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
// The header has room for this many FAT sector numbers; save refuses a workbook that needs more.
constexpr int kHeaderFatSlots = 109;

// BIFF8 records keep at most 8224 bytes of data; the string table goes on in CONTINUE records.
constexpr int kMaxRecordData = 8224;
// Cells use the first cell format after the 15 style formats, as Excel's own files do.
constexpr std::uint16_t kCellFormat = 15;

// A growing byte buffer that writes every number low byte first through shifts, so the output
// doesn't depend on the byte order of the host.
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
    // Copies the bit pattern of the double and writes its low half first, which keeps the value
    // exact.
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
    void append(const Bytes& other) { data_.insert(data_.end(), other.data_.begin(), other.data_.end()); }
    void zeros(std::size_t count) { data_.resize(data_.size() + count, 0); }
    // Overwrites four bytes that are already in the buffer; it never grows it, so at + 4 must not
    // exceed size().
    void put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data_[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    }
    std::size_t size() const { return data_.size(); }
    const std::vector<char>& data() const { return data_; }

private:
    std::vector<char> data_;
};

// The length field counts the body only, not the four bytes of type and length before it. It is 16
// bits wide, so callers must keep the body small.
void record(Bytes& out, std::uint16_t type, const Bytes& body) {
    out.u16(type);
    out.u16(static_cast<std::uint16_t>(body.size()));
    out.append(body);
}

void bof(Bytes& out, std::uint16_t substream) {
    Bytes b;
    b.u16(0x0600); // BIFF8
    b.u16(substream);
    b.u16(0x0DBB); // build
    b.u16(0x07CC); // year
    b.u32(0);
    b.u32(0x06);
    record(out, 0x0809, b);
}

void endOfFile(Bytes& out) {
    record(out, 0x000A, Bytes{});
}

// One XF record for format 0 ("General"); `style` tells a style format from a cell format.
void cellFormat(Bytes& out, bool style) {
    Bytes b;
    b.u16(0);                       // font
    b.u16(0);                       // number format: General
    b.u16(style ? 0xFFF5 : 0x0001); // style flag and parent, or locked cell under style 0
    b.u16(0x0020);                  // alignment: bottom
    b.u16(0);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0); // pattern colours
    record(out, 0x00E0, b);
}

// Heights are in twentieths of a point, hence 200 for 10 points.
void font(Bytes& out) {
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
    b.u8(5); // name length, compressed
    b.u8(0);
    for (char c : {'A', 'r', 'i', 'a', 'l'})
        b.u8(static_cast<std::uint8_t>(c));
    record(out, 0x0031, b);
}

// The shared string table: every string in UTF-16, none split across records.
void stringTable(Bytes& out, const std::vector<QString>& strings) {
    Bytes body;
    body.u32(static_cast<std::uint32_t>(strings.size()));
    body.u32(static_cast<std::uint32_t>(strings.size()));
    std::uint16_t type = 0x00FC;
    for (const QString& s : strings) {
        const std::size_t length = 3 + 2 * static_cast<std::size_t>(s.size());
        // A string takes 3 bytes of length and flag plus 2 per UTF-16 unit, so "abc" needs 9. When
        // it no longer fits, the record is closed and the string opens a CONTINUE record with its
        // own length and flag.
        if (body.size() + length > kMaxRecordData) {
            record(out, type, body);
            body = Bytes{};
            type = 0x003C;
        }
        body.u16(static_cast<std::uint16_t>(s.size()));
        body.u8(0x01);
        body.utf16(s);
    }
    record(out, type, body);
}

} // namespace

void XlsWriter::addSheet(const QString& name) {
    sheets_.push_back(Sheet{name, {}, 0, 0});
}

// Creates a default sheet on first use, so cells can be written without addSheet. The reference
// points into sheets_ and is invalid after the next addSheet.
XlsWriter::Sheet& XlsWriter::current() {
    if (sheets_.empty())
        addSheet(QStringLiteral("Sheet1"));
    return sheets_.back();
}

void XlsWriter::setText(int row, int column, const QString& text) {
    // The index is taken before the text is appended, so the first text gets 0 and the second 1.
    // Equal texts are not merged; each call adds its own entry.
    current().cells.push_back({row, column, Kind::Text, 0, 0, static_cast<int>(strings_.size())});
    strings_.push_back(text);
}

void XlsWriter::setNumber(int row, int column, double value) {
    current().cells.push_back({row, column, Kind::Number, value, 0, 0});
}

void XlsWriter::setInteger(int row, int column, int value) {
    current().cells.push_back({row, column, Kind::Integer, 0, value, 0});
}

// Leaves strings_ alone; the index goes into the file as given.
void XlsWriter::setStringReference(int row, int column, int index) {
    current().cells.push_back({row, column, Kind::Text, 0, 0, index});
}

void XlsWriter::claimDimensions(int rows, int columns) {
    current().claimedRows = rows;
    current().claimedColumns = columns;
}

bool XlsWriter::save(const QString& path) const {
    // The workbook stream: the globals, then each worksheet; BOUNDSHEET records carry the offset of their
    // worksheet's BOF, patched in once the worksheets are laid out.
    Bytes stream;
    bof(stream, 0x0005);
    {
        Bytes b;
        b.u16(0x04B0); // UTF-16 code page
        record(stream, 0x0042, b);
    }
    for (int i = 0; i < 5; ++i) // Excel skips font index 4; five keep the numbering usual
        font(stream);
    // XF records are numbered by their order, so after these fifteen the cell format gets index
    // 15, the value of kCellFormat. Change both together.
    for (int i = 0; i < 15; ++i)
        cellFormat(stream, true);
    cellFormat(stream, false);
    std::vector<std::size_t> offsetSlots;
    for (const Sheet& sheet : sheets_) {
        Bytes b;
        // The offset field is the first thing in the body, 4 bytes past the record's start because
        // type and length come first.
        offsetSlots.push_back(stream.size() + 4);
        b.u32(0);
        b.u8(0); // visible
        b.u8(0); // worksheet
        b.u8(static_cast<std::uint8_t>(sheet.name.size()));
        b.u8(0x01);
        b.utf16(sheet.name);
        record(stream, 0x0085, b);
    }
    stringTable(stream, strings_);
    endOfFile(stream);

    for (std::size_t s = 0; s < sheets_.size(); ++s) {
        stream.put32(offsetSlots[s], static_cast<std::uint32_t>(stream.size()));
        std::vector<Cell> cells = sheets_[s].cells;
        // Cells may be set in any order but are written by row, then column. The stable sort keeps
        // two writes to the same cell in call order, and both are written.
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        int rows = sheets_[s].claimedRows;
        int columns = sheets_[s].claimedColumns;
        // A claim can only enlarge the range: claiming 10 rows with a cell in row 20 gives 21. The
        // bounds are one past the last cell, so row 65535 gives 65536, which needs the 32-bit
        // field.
        for (const Cell& c : cells) {
            rows = std::max(rows, c.row + 1);
            columns = std::max(columns, c.column + 1);
        }
        bof(stream, 0x0010);
        Bytes dimension;
        dimension.u32(0);
        dimension.u32(static_cast<std::uint32_t>(rows));
        dimension.u16(0);
        dimension.u16(static_cast<std::uint16_t>(columns));
        dimension.u16(0);
        record(stream, 0x0200, dimension);
        for (const Cell& c : cells) {
            Bytes b;
            b.u16(static_cast<std::uint16_t>(c.row));
            b.u16(static_cast<std::uint16_t>(c.column));
            b.u16(kCellFormat);
            switch (c.kind) {
            case Kind::Text:
                b.u32(static_cast<std::uint32_t>(c.stringIndex));
                record(stream, 0x00FD, b);
                break;
            case Kind::Number:
                b.f64(c.number);
                record(stream, 0x0203, b);
                break;
            case Kind::Integer:
                // An RK value keeps its number in the upper 30 bits, and bit 1 marks it as an
                // integer: 5 becomes 22. Values that need more than 30 signed bits lose their top
                // bits.
                b.u32((static_cast<std::uint32_t>(c.integer) << 2) | 0x02);
                record(stream, 0x027E, b);
                break;
            }
        }
        endOfFile(stream);
    }
    // A stream below the 4096-byte cutoff would be looked up in the mini stream, so the recorded
    // size is raised to the cutoff and the padding below supplies the zeros.
    const std::uint32_t streamSize = static_cast<std::uint32_t>(std::max<std::size_t>(stream.size(), kSectorSize));

    // Sectors: the stream, then the FAT, then one directory sector.
    const std::uint32_t streamSectors = (streamSize + kSectorSize - 1) / kSectorSize;
    std::uint32_t fatSectors = 1;
    // The FAT must also describe its own sectors and the directory, so its size depends on itself.
    // With 1022 stream sectors one FAT sector is just enough (1022 + 1 + 1 = 1024); with 1023 it
    // takes two.
    while (fatSectors * kEntriesPerFatSector < streamSectors + fatSectors + 1)
        ++fatSectors;
    if (fatSectors > kHeaderFatSlots)
        return false;
    const std::uint32_t directorySector = streamSectors + fatSectors;

    Bytes file;
    for (unsigned char c : {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})
        file.u8(c);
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
    file.u32(kEndOfChain);
    file.u32(0);
    file.u32(kEndOfChain);
    file.u32(0);
    for (int i = 0; i < kHeaderFatSlots; ++i)
        file.u32(i < static_cast<int>(fatSectors) ? streamSectors + static_cast<std::uint32_t>(i) : kFreeSector);
    // The header fills one whole sector, and sector 0 starts after it at byte 4096.
    file.zeros(kSectorSize - file.size());

    file.append(stream);
    file.zeros(kSectorSize + streamSectors * kSectorSize - file.size());

    Bytes fat;
    // Each entry names the sector that follows, so a stream of three sectors gives 1, 2, end of
    // chain.
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        fat.u32(i + 1 < streamSectors ? i + 1 : kEndOfChain);
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        fat.u32(kFatSector);
    fat.u32(kEndOfChain); // the directory
    while (fat.size() < fatSectors * kSectorSize)
        fat.u32(kFreeSector);
    file.append(fat);

    // Writes one directory entry of exactly 128 bytes. The stored name length is in bytes and
    // includes the terminating zero: "Workbook" gives 18. Names must leave room for that zero in
    // the 64-byte field.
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
    // Order matters: the root's child link 1 is the index of the Workbook entry written next,
    // whose stream starts at sector 0.
    entry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    entry(QStringLiteral("Workbook"), 2, kNoEntry, 0, streamSize);
    // Unused entries fill the directory sector to its 32 slots; their links must say "no entry",
    // because zero would point to the root.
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
    // QFile buffers its writes, so a full disk may show up only at the flush. An existing file has
    // been truncated by then.
    return written == static_cast<qint64>(file.size()) && out.flush();
}
