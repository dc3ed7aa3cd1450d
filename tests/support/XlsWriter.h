#pragma once

#include <QString>

#include <vector>

// Writes .xls workbooks (BIFF8 in a compound file) cell by cell, for the tests and benchmarks that need
// a file no spreadsheet program writes on request: whole numbers stored as doubles, a DIMENSION record
// that claims more than the cells use, a worksheet of 65,536 rows made in a moment.
class XlsWriter {
public:
    // Starts a new worksheet; the cells written next go there. The first call makes worksheet 1.
    void addSheet(const QString& name);

    // Cells of the current worksheet, row and column counted from 0. A text goes into the shared string
    // table, a number into a NUMBER record (a double, whole or not), an integer into an RK record.
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    void setInteger(int row, int column, int value);
    // A text cell that refers to entry `index` of the shared string table, whether that entry exists or
    // not: a damaged file, as far as the reader can tell.
    void setStringReference(int row, int column, int index);

    // The current worksheet's DIMENSION record claims at least this many rows and columns.
    void claimDimensions(int rows, int columns);

    // Writes the workbook; false when the file cannot be written.
    [[nodiscard]] bool save(const QString& path) const;

private:
    enum class Kind { Text, Number, Integer };
    struct Cell {
        int row = 0;
        int column = 0;
        Kind kind = Kind::Text;
        double number = 0;
        int integer = 0;
        int stringIndex = 0;
    };
    struct Sheet {
        QString name;
        std::vector<Cell> cells;
        int claimedRows = 0;
        int claimedColumns = 0;
    };

    Sheet& current();

    std::vector<Sheet> sheets_;
    std::vector<QString> strings_;
};
