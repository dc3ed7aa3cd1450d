#pragma once

// The records a worksheet's reading sends from the reader program (xls_reader_main.cpp) to the program that
// asked for it (XlsRecordDecoder.cpp), each one tag byte and its fields in this machine's byte order:
//   Sheet     u16 columns, u32 worksheets in the workbook, u32 name length, the name's UTF-8 bytes (no name:
//             length 0xFFFFFFFF); one, before the cells
//   Cell      u32 row, u16 column, u8 kind, then by kind: i32 | f64 | u32 length and UTF-8 bytes | nothing;
//             booleans and error values come as their texts ("TRUE", "#DIV/0!")
//   Failure   u8 reason, u32 sheet, u32 row, u16 column
//   Done      the worksheet was read to its end
// The records go in frames (FrameWriter.h); a record never spans two frames.
#include <cstdint>
#include <limits>

namespace platform::xls {

enum class Tag : std::uint8_t { Sheet = 'S', Cell = 'C', Failure = 'F', Done = 'D' };
enum class Kind : std::uint8_t { Integer, Double, Text, Other };
enum class Reason : std::uint8_t { Unopened, Password, NoSheets, SheetUnreadable, CellUnreadable, NoWorkingCopy };
constexpr std::uint32_t kNoName = std::numeric_limits<std::uint32_t>::max();

} // namespace platform::xls
