// The compound file is libgsf's to read: it is a file system of its own (sector chains, a FAT that may run on
// through DIFAT sectors, a mini stream for small streams), and libgsf is a well-kept library for it. The
// workbook stream's records, and the compound file written for FreeXL, are this file's own work.
#include "XlsWorksheetCopy.h"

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

// The records of a stream read from an offset on, in chunks, so that neither a record nor a read costs a call
// into libgsf of its own.
class RecordStream {
public:
    struct Record {
        std::uint16_t type = 0;
        std::uint16_t size = 0;
        const std::uint8_t* head = nullptr; // the four header bytes, then the body
        const std::uint8_t* body() const { return head + 4; }
    };

    explicit RecordStream(GsfInput* input) : input_(input) {}

    // From `offset` on; false when the stream does not reach it.
    bool seek(gsf_off_t offset) {
        start_ = end_ = 0;
        return offset >= 0 && offset < gsf_input_size(input_) && !gsf_input_seek(input_, offset, G_SEEK_SET);
    }

    // The next record; false at the end of the stream or where a record is cut off by it.
    bool next(Record& record) {
        if (!fill(4))
            return false;
        const std::uint8_t* head = buffer_.data() + start_;
        const std::uint16_t size = static_cast<std::uint16_t>(head[2] | (head[3] << 8));
        if (!fill(4 + std::size_t{size}))
            return false;
        record.head = buffer_.data() + start_;
        record.type = static_cast<std::uint16_t>(record.head[0] | (record.head[1] << 8));
        record.size = size;
        start_ += 4 + std::size_t{size};
        return true;
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    // At least `count` bytes from start_ on in the buffer, as far as the stream holds them.
    bool fill(std::size_t count) {
        if (end_ - start_ >= count)
            return true;
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
        const gsf_off_t left = gsf_input_remaining(input_);
        const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(std::max<gsf_off_t>(left, 0)),
                                                         std::max(kChunk, count) - end_);
        if (wanted > 0) {
            if (buffer_.size() < end_ + wanted)
                buffer_.resize(end_ + wanted);
            if (!gsf_input_read(input_, wanted, buffer_.data() + end_))
                return false;
            end_ += wanted;
        }
        return end_ - start_ >= count;
    }

    GsfInput* input_;
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(kChunk);
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

void append(std::vector<std::uint8_t>& out, const RecordStream::Record& record) {
    out.insert(out.end(), record.head, record.head + 4 + record.size);
}

std::uint16_t u16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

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

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    put16(out, at, static_cast<std::uint16_t>(v));
    put16(out, at + 2, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

WorksheetCopy copyWorksheet(const char* path, std::uint32_t index) {
    gsf_init();
    WorksheetCopy copy;
    GError* error = nullptr;
    // Mapped where the system allows, so each read is a copy from memory.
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
    Owned<GsfInput> stream{workbookStream(file.object, copy.streamName)};
    if (!stream.object)
        return copy; // Damaged

    // The globals: BOF, then every record up to their EOF.
    RecordStream records(stream.object);
    RecordStream::Record record;
    if (!records.seek(0) || !records.next(record) || record.type != kBof || record.size < 4)
        return copy;
    const std::uint16_t version = u16(record.body());
    if (version != 0x0600 && version != 0x0500)
        return copy;
    const Biff biff = version == 0x0600 ? Biff::Eight : Biff::Five;
    std::uint16_t codePage = 0;
    std::uint32_t sheetOffset = 0;
    std::size_t boundSheetAt = 0;
    bool ended = false;
    append(copy.stream, record);
    while (!ended && records.next(record)) {
        switch (record.type) {
        case kFilePass:
            copy.outcome = WorksheetCopy::Outcome::Encrypted;
            copy.stream.clear();
            return copy;
        case kCodePage:
            if (record.size >= 2)
                codePage = u16(record.body());
            break;
        case kBoundSheet:
            if (copy.worksheetCount++ != index || record.size < 4)
                continue; // another worksheet's: left out
            sheetOffset = static_cast<std::uint32_t>(u16(record.body())) |
                          static_cast<std::uint32_t>(u16(record.body() + 2)) << 16;
            boundSheetAt = copy.stream.size() + 4;
            break;
        case kEof:
            ended = true;
            break;
        default:
            break;
        }
        append(copy.stream, record);
    }
    if (!ended) {
        copy.stream.clear();
        return copy; // Damaged
    }
    // FreeXL counts worksheets up to 65,535; so does the reader.
    copy.worksheetCount = std::min<std::uint32_t>(copy.worksheetCount, 65535);
    if (index >= copy.worksheetCount || boundSheetAt == 0) {
        copy.outcome = WorksheetCopy::Outcome::WorksheetUnreadable;
        copy.stream.clear();
        return copy;
    }

    // The worksheet's substream, from its BOF to the EOF that closes it (embedded charts have their own
    // BOF and EOF within it), right after the globals.
    if (!records.seek(sheetOffset) || !records.next(record) || record.type != kBof) {
        copy.outcome = WorksheetCopy::Outcome::WorksheetUnreadable;
        copy.stream.clear();
        return copy;
    }
    put32(copy.stream, boundSheetAt, static_cast<std::uint32_t>(copy.stream.size()));
    append(copy.stream, record);
    CellValueWalk walk(biff, codePage);
    int depth = 1;
    while (depth > 0 && records.next(record)) {
        append(copy.stream, record);
        if (record.type == kBof)
            ++depth;
        else if (record.type == kEof)
            --depth;
        else if (depth == 1)
            walk.record(record.type, record.body(), record.size);
    }
    // A worksheet cut off by the stream's end goes to FreeXL as far as it goes; FreeXL judges it.
    copy.values = walk.finish();
    copy.outcome = WorksheetCopy::Outcome::Copied;
    return copy;
}

bool writeCompoundFile(int fd, const std::string& name, const std::vector<std::uint8_t>& stream) {
    // Version 4: 4096-byte sectors, so up to 109 FAT sectors (the header's own list) cover 457 MB.
    constexpr std::uint32_t kSector = 4096;
    constexpr std::uint32_t kPerFatSector = kSector / 4;
    constexpr std::uint32_t kFree = 0xFFFFFFFF;
    constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
    constexpr std::uint32_t kFatSectorMark = 0xFFFFFFFD;
    constexpr std::uint32_t kHeaderFatSlots = 109;
    if (name.empty() || name.size() > 31 || stream.size() > std::size_t{kHeaderFatSlots} * kPerFatSector * kSector)
        return false;

    const auto streamSize = static_cast<std::uint32_t>(std::max<std::size_t>(stream.size(), kSector));
    const std::uint32_t streamSectors = (streamSize + kSector - 1) / kSector;
    std::uint32_t fatSectors = 1;
    while (fatSectors * kPerFatSector < streamSectors + fatSectors + 1)
        ++fatSectors;
    if (fatSectors > kHeaderFatSlots)
        return false;
    const std::uint32_t directorySector = streamSectors + fatSectors;

    std::vector<std::uint8_t> header(kSector, 0);
    static const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(header.data(), signature, sizeof signature);
    put16(header, 24, 0x003E); // minor version
    put16(header, 26, 0x0004); // major version 4
    put16(header, 28, 0xFFFE); // little-endian
    put16(header, 30, 12);     // 4096-byte sectors
    put16(header, 32, 6);      // 64-byte mini sectors
    put32(header, 40, 1);      // directory sectors
    put32(header, 44, fatSectors);
    put32(header, 48, directorySector);
    put32(header, 56, 4096); // mini stream cutoff
    put32(header, 60, kEndOfChain);
    put32(header, 68, kEndOfChain);
    for (std::uint32_t i = 0; i < kHeaderFatSlots; ++i)
        put32(header, 76 + 4 * i, i < fatSectors ? streamSectors + i : kFree);

    std::vector<std::uint8_t> fat(std::size_t{fatSectors} * kSector, 0xFF);
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        put32(fat, 4 * i, i + 1 < streamSectors ? i + 1 : kEndOfChain);
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        put32(fat, 4 * (streamSectors + i), kFatSectorMark);
    put32(fat, 4 * directorySector, kEndOfChain);

    std::vector<std::uint8_t> directory(kSector, 0);
    auto entry = [&directory](std::size_t at, const std::string& entryName, std::uint8_t type, std::uint32_t child,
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

    auto writeAll = [fd](const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(fd, data, size);
            if (written > 0) {
                data += written;
                size -= static_cast<std::size_t>(written);
            } else if (written < 0 && errno != EINTR) {
                return false;
            }
        }
        return true;
    };
    const std::vector<std::uint8_t> padding(std::size_t{streamSectors} * kSector - stream.size(), 0);
    return writeAll(header.data(), header.size()) && writeAll(stream.data(), stream.size()) &&
           writeAll(padding.data(), padding.size()) && writeAll(fat.data(), fat.size()) &&
           writeAll(directory.data(), directory.size());
}

} // namespace platform::xls
