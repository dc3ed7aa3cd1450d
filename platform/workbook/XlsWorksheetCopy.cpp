// The compound file is libgsf's to read: it is a file system of its own (sector chains, a FAT that may run on
// through DIFAT sectors, a mini stream for small streams), and libgsf is a well-kept library for it. The
// workbook stream's records, and the compound file written for FreeXL, are this file's own work.
#include "platform/workbook/XlsWorksheetCopy.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace platform::xls {

namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kBoundSheet = 0x0085;

// Frees a GObject at the end of its scope.
template <typename T> struct Owned {
    T* object = nullptr;
    ~Owned() {
        if (object)
            g_object_unref(object);
    }
};

// The records of the workbook stream, read in chunks straight into the copy and walked there, so each byte
// is copied once. Records may be left out: those kept after one left out move down over it.
class StreamCopy {
public:
    struct Record {
        std::uint16_t type = 0;
        std::uint16_t size = 0;
        const std::uint8_t* head = nullptr; // the four header bytes, then the body
        const std::uint8_t* body() const { return head + 4; }
    };

    // Into the copy at `into`, which has room for `capacity` bytes.
    StreamCopy(GsfInput* input, std::uint8_t* into, std::size_t capacity)
        : input_(input), into_(into), capacity_(capacity), copying_(true) {}
    // Only walked: the records pass through a buffer of the walk's own, and keep does nothing.
    explicit StreamCopy(GsfInput* input)
        : input_(input), own_(2 * kChunk), into_(own_.data()), capacity_(own_.size()), copying_(false) {}

    // Reads on from stream offset `from`, the records to be kept landing after the ones kept so far; the
    // bytes read beyond those are dropped. False when the stream does not reach `from`.
    bool start(gsf_off_t from) {
        pos_ = end_ = kept_;
        return from >= 0 && from < gsf_input_size(input_) && !gsf_input_seek(input_, from, G_SEEK_SET);
    }

    // The next record; false at the end of the stream or where a record is cut off by it. When only walked,
    // a record whose body `wanted` does not want may pass by unread (its body is then not there).
    bool next(Record& record, bool (*wanted)(std::uint16_t type) = nullptr) {
        if (!fill(4))
            return false;
        const std::uint16_t size = u16(into_ + pos_ + 2);
        if (!copying_ && wanted && !wanted(u16(into_ + pos_)) && end_ - pos_ < 4 + std::size_t{size}) {
            record.head = into_ + pos_;
            record.type = u16(record.head);
            record.size = size;
            const auto unread = static_cast<gsf_off_t>(4 + std::size_t{size} - (end_ - pos_));
            pos_ = end_ = 0;
            return !gsf_input_seek(input_, unread, G_SEEK_CUR);
        }
        if (!fill(4 + std::size_t{size}))
            return false;
        record.head = into_ + pos_;
        record.type = u16(record.head);
        record.size = size;
        pos_ += 4 + std::size_t{size};
        return true;
    }

    // Keeps the record `next` gave last (it may move, so it is read no more after this).
    void keep(const Record& record) {
        if (!copying_)
            return;
        const std::size_t length = 4 + std::size_t{record.size};
        const auto at = static_cast<std::size_t>(record.head - into_);
        if (at != kept_)
            std::memmove(into_ + kept_, record.head, length);
        kept_ += length;
    }

    // The bytes kept so far, from the start of the copy.
    std::size_t kept() const { return kept_; }
    std::uint8_t* data() { return into_; }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    // At least `count` bytes from pos_ on, as far as the stream and the room hold them.
    bool fill(std::size_t count) {
        if (end_ - pos_ >= count)
            return true;
        if (!copying_) {
            // Only the record at hand is needed: it moves to the front, the rest of the buffer is free.
            std::memmove(into_, into_ + pos_, end_ - pos_);
            end_ -= pos_;
            pos_ = 0;
        }
        const gsf_off_t left = std::max<gsf_off_t>(gsf_input_remaining(input_), 0);
        const std::size_t wanted =
            std::min({static_cast<std::size_t>(left), std::max(kChunk, count), capacity_ - end_});
        if (wanted > 0) {
            if (!gsf_input_read(input_, wanted, into_ + end_))
                return false;
            end_ += wanted;
        }
        return end_ - pos_ >= count;
    }

    GsfInput* input_;
    std::vector<std::uint8_t> own_;
    std::uint8_t* into_;
    std::size_t capacity_;
    bool copying_;
    std::size_t kept_ = 0;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

bool startsAsCompoundFile(const char* path) {
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    unsigned char head[8] = {};
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    return read && std::memcmp(head, signature, sizeof head) == 0;
}

// The workbook stream: "Workbook" (BIFF8) before "Book" (BIFF5), names compared without case, as the compound
// file's own names are.
GsfInput* workbookStream(GsfInfile* file, std::string& name) {
    const int count = gsf_infile_num_children(file);
    for (const char* wanted : {"Workbook", "Book"}) {
        for (int i = 0; i < count; ++i) {
            const char* child = gsf_infile_name_by_index(file, i);
            if (child && g_ascii_strcasecmp(child, wanted) == 0) {
                GsfInput* input = gsf_infile_child_by_index(file, i);
                if (input) {
                    name = child;
                    return input;
                }
            }
        }
    }
    return nullptr;
}

void put16(std::uint8_t* out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* out, std::size_t at, std::uint32_t v) {
    put16(out, at, static_cast<std::uint16_t>(v));
    put16(out, at + 2, static_cast<std::uint16_t>(v >> 16));
}

constexpr std::uint32_t kSector = 4096;
constexpr std::uint32_t kPerFatSector = kSector / 4;
constexpr std::uint32_t kHeaderFatSlots = 109;
// Version 4 sectors of 4096 bytes: the header's own 109 FAT sectors cover 457 MB, so no DIFAT is needed.
constexpr std::size_t kLargestStream = std::size_t{kHeaderFatSlots - 1} * kPerFatSector * kSector;

// The compound file around a stream of `length` bytes that lies from sector 0 (file offset 4096) on: its
// header at the start, the FAT and the directory after the stream, padded to whole sectors. Returns the size
// of the file.
std::size_t frameCompoundFile(std::uint8_t* file, const std::string& name, std::size_t length) {
    constexpr std::uint32_t kFree = 0xFFFFFFFF;
    constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
    constexpr std::uint32_t kFatSectorMark = 0xFFFFFFFD;
    // At least one sector, so the stream never lies in the mini stream.
    const auto streamSize = static_cast<std::uint32_t>(std::max<std::size_t>(length, kSector));
    const std::uint32_t streamSectors = (streamSize + kSector - 1) / kSector;
    std::uint32_t fatSectors = 1;
    while (fatSectors * kPerFatSector < streamSectors + fatSectors + 1)
        ++fatSectors;
    const std::uint32_t directorySector = streamSectors + fatSectors;
    std::memset(file + kSector + length, 0, std::size_t{streamSectors} * kSector - length);

    std::memset(file, 0, kSector);
    static const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(file, signature, sizeof signature);
    put16(file, 24, 0x003E); // minor version
    put16(file, 26, 0x0004); // major version 4
    put16(file, 28, 0xFFFE); // little-endian
    put16(file, 30, 12);     // 4096-byte sectors
    put16(file, 32, 6);      // 64-byte mini sectors
    put32(file, 40, 1);      // directory sectors
    put32(file, 44, fatSectors);
    put32(file, 48, directorySector);
    put32(file, 56, 4096); // mini stream cutoff
    put32(file, 60, kEndOfChain);
    put32(file, 68, kEndOfChain);
    for (std::uint32_t i = 0; i < kHeaderFatSlots; ++i)
        put32(file, 76 + 4 * i, i < fatSectors ? streamSectors + i : kFree);

    std::uint8_t* fat = file + kSector + std::size_t{streamSectors} * kSector;
    std::memset(fat, 0xFF, std::size_t{fatSectors} * kSector);
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        put32(fat, 4 * i, i + 1 < streamSectors ? i + 1 : kEndOfChain);
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        put32(fat, 4 * (streamSectors + i), kFatSectorMark);
    put32(fat, 4 * directorySector, kEndOfChain);

    std::uint8_t* directory = fat + std::size_t{fatSectors} * kSector;
    std::memset(directory, 0, kSector);
    auto entry = [directory](std::size_t at, const std::string& entryName, std::uint8_t type, std::uint32_t child,
                             std::uint32_t start, std::uint32_t size) {
        for (std::size_t i = 0; i < entryName.size(); ++i)
            put16(directory, at + 2 * i, static_cast<unsigned char>(entryName[i]));
        put16(directory, at + 64, static_cast<std::uint16_t>(2 * (entryName.size() + 1)));
        directory[at + 66] = type;
        directory[at + 67] = 1; // black
        put32(directory, at + 68, kFree);
        put32(directory, at + 72, kFree);
        put32(directory, at + 76, child);
        put32(directory, at + 116, start);
        put32(directory, at + 120, size);
    };
    entry(0, "Root Entry", 5, 1, kEndOfChain, 0);
    entry(128, name, 2, kFree, 0, streamSize);
    for (std::size_t at = 256; at < kSector; at += 128) {
        put32(directory, at + 68, kFree);
        put32(directory, at + 72, kFree);
        put32(directory, at + 76, kFree);
    }
    return static_cast<std::size_t>(directory + kSector - file);
}

// A file's pages mapped for writing, unmapped with this object.
struct Mapping {
    void* at = MAP_FAILED;
    std::size_t size = 0;
    ~Mapping() {
        if (at != MAP_FAILED)
            ::munmap(at, size);
    }
};

// What the globals tell.
struct Globals {
    Biff biff = Biff::Eight;
    std::uint16_t codePage = 0;
    std::uint32_t worksheets = 0;
    std::uint32_t sheetOffset = 0;
    // Where the kept BOUNDSHEET record's offset field lies in the copy.
    std::size_t boundSheetAt = 0;
};

// The globals, BOF then every record up to their EOF, with the BOUNDSHEET records of the worksheets other than
// `index` left out: Copied when they are whole.
WorksheetCopy::Outcome walkGlobals(StreamCopy& records, std::uint32_t index, Globals& globals) {
    using Outcome = WorksheetCopy::Outcome;
    StreamCopy::Record record;
    if (!records.start(0) || !records.next(record) || record.type != kBof || record.size < 4)
        return Outcome::Damaged;
    const std::uint16_t version = u16(record.body());
    if (version != 0x0600 && version != 0x0500)
        return Outcome::Damaged;
    globals.biff = version == 0x0600 ? Biff::Eight : Biff::Five;
    records.keep(record);
    bool found = false;
    // The shared string table, most of the globals, is FreeXL's to read: its records need not be read here.
    auto wanted = [](std::uint16_t type) {
        return type == kFilePass || type == kCodePage || type == kBoundSheet || type == kEof;
    };
    for (;;) {
        if (!records.next(record, wanted))
            return Outcome::Damaged;
        switch (record.type) {
        case kFilePass:
            return Outcome::Encrypted;
        case kCodePage:
            if (record.size >= 2)
                globals.codePage = u16(record.body());
            break;
        case kBoundSheet:
            if (globals.worksheets++ != index || record.size < 4)
                continue; // another worksheet's: left out
            found = true;
            globals.sheetOffset = static_cast<std::uint32_t>(u16(record.body())) |
                                  static_cast<std::uint32_t>(u16(record.body() + 2)) << 16;
            globals.boundSheetAt = records.kept() + 4;
            break;
        default:
            break;
        }
        records.keep(record);
        if (record.type == kEof)
            break;
    }
    // FreeXL counts worksheets up to 65,535; so does the reader.
    globals.worksheets = std::min<std::uint32_t>(globals.worksheets, 65535);
    return found && index < globals.worksheets ? Outcome::Copied : Outcome::WorksheetUnreadable;
}

// The worksheet's substream, from its BOF to the EOF that closes it (embedded charts have their own BOF and
// EOF within it), kept right after the globals, and the values its records store; false when no substream
// begins where its BOUNDSHEET record points. A worksheet cut off by the stream's end is kept as far as it
// goes, for FreeXL to judge.
bool walkWorksheet(StreamCopy& records, const Globals& globals, std::vector<CellValue>& values) {
    StreamCopy::Record record;
    const std::size_t sheetAt = records.kept();
    if (!records.start(globals.sheetOffset) || !records.next(record) || record.type != kBof)
        return false;
    if (globals.boundSheetAt > 0 && globals.boundSheetAt + 4 <= sheetAt)
        put32(records.data(), globals.boundSheetAt, static_cast<std::uint32_t>(sheetAt));
    records.keep(record);
    CellValueWalk walk(globals.biff, globals.codePage);
    int depth = 1;
    while (depth > 0 && records.next(record)) {
        if (record.type == kBof)
            ++depth;
        else if (record.type == kEof)
            --depth;
        else if (depth == 1)
            walk.record(record.type, record.body(), record.size);
        records.keep(record);
    }
    values = walk.finish();
    return true;
}

} // namespace

WorksheetCopy copyWorksheet(const char* path, std::uint32_t index, int fd) {
    gsf_init();
    WorksheetCopy copy;
    GError* error = nullptr;
    // Mapped where the system allows, so each read is a copy from memory; only the pages read are had, so the
    // other worksheets' sectors are never read from the disk.
    Owned<GsfInput> source{gsf_input_mmap_new(path, nullptr)};
    if (!source.object)
        source.object = gsf_input_stdio_new(path, &error);
    g_clear_error(&error);
    if (!source.object) {
        copy.outcome = WorksheetCopy::Outcome::NotCompoundFile;
        return copy;
    }
    Owned<GsfInfile> file{gsf_infile_msole_new(source.object, &error)};
    g_clear_error(&error);
    if (!file.object) {
        copy.outcome =
            startsAsCompoundFile(path) ? WorksheetCopy::Outcome::Damaged : WorksheetCopy::Outcome::NotCompoundFile;
        return copy;
    }
    std::string streamName;
    Owned<GsfInput> stream{workbookStream(file.object, streamName)};
    if (!stream.object || streamName.size() > 31)
        return copy; // Damaged
    const auto streamSize = static_cast<std::size_t>(std::max<gsf_off_t>(gsf_input_size(stream.object), 0));
    if (streamSize > kLargestStream) {
        copy.outcome = WorksheetCopy::Outcome::NoWorkingCopy;
        return copy;
    }

    // A workbook of one worksheet is read by FreeXL as it is: there is no other worksheet to keep from it, and
    // a copy would only cost its time and memory. The walk then only reads the worksheet's values.
    Globals globals;
    {
        StreamCopy scan(stream.object);
        copy.outcome = walkGlobals(scan, index, globals);
        copy.worksheetCount = globals.worksheets;
        if (copy.outcome != WorksheetCopy::Outcome::Copied)
            return copy;
        if (globals.worksheets == 1) {
            if (!walkWorksheet(scan, globals, copy.values))
                copy.outcome = WorksheetCopy::Outcome::WorksheetUnreadable;
            else
                copy.outcome = WorksheetCopy::Outcome::Whole;
            return copy;
        }
    }

    // The copy is written in place in the file: its header sector, room for the globals and the worksheet
    // (each at most the whole stream), its FAT and its directory. Pages never written take no memory.
    const std::size_t room = 2 * streamSize + kSector;
    Mapping mapping;
    mapping.size = kSector + room + std::size_t{kHeaderFatSlots + 1} * kSector;
    if (::ftruncate(fd, static_cast<off_t>(mapping.size)) != 0 ||
        (mapping.at = ::mmap(nullptr, mapping.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)) == MAP_FAILED) {
        copy.outcome = WorksheetCopy::Outcome::NoWorkingCopy;
        return copy;
    }
    auto* const base = static_cast<std::uint8_t*>(mapping.at);
    StreamCopy records(stream.object, base + kSector, room);
    globals = Globals{};
    copy.outcome = walkGlobals(records, index, globals);
    if (copy.outcome != WorksheetCopy::Outcome::Copied)
        return copy;
    if (!walkWorksheet(records, globals, copy.values)) {
        copy.outcome = WorksheetCopy::Outcome::WorksheetUnreadable;
        return copy;
    }
    if (records.kept() > kLargestStream) {
        copy.outcome = WorksheetCopy::Outcome::NoWorkingCopy;
        return copy;
    }
    const std::size_t size = frameCompoundFile(base, streamName, records.kept());
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        copy.outcome = WorksheetCopy::Outcome::NoWorkingCopy;
        return copy;
    }
    return copy;
}

} // namespace platform::xls
