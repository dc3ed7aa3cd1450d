#pragma once

#include "platform/workbook/WorkbookReader.h"

#include <memory>

// The reader a fuzz target's workbooks read with: each target links the one it fuzzes.
//   fuzz_workbook         ProgramReader.cpp: the program's own, the reading in the reader program
//   fuzz_workbook_reader  InThreadReader.cpp: the reading on a thread of the fuzzer
std::shared_ptr<const platform::WorkbookReader> fuzzedReader();
