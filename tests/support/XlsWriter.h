#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Writes .xls workbooks (BIFF8, or BIFF5 with texts in code page 936, in a compound file) cell by cell, for
// the tests and benchmarks that need a file no spreadsheet program writes on request: whole numbers stored
// as doubles, a DIMENSION record that claims more than the cells use, a worksheet of 65,536 rows made in a
// moment, formula results in every form the format allows.
class XlsWriter {
public:
    enum class Biff { Eight, Five };
    explicit XlsWriter(Biff biff = Biff::Eight) : biff_(biff) {}

    // Starts a new worksheet; the cells written next go there. The first call makes worksheet 1.
    void addSheet(const QString& name);

    // Cells of the current worksheet, row and column counted from 0. A text goes into the shared string
    // table (BIFF8) or a LABEL record (BIFF5), a number into a NUMBER record (a double, whole or not), an
    // integer into an RK record, a boolean or an error value into a BOOLERR record.
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    void setInteger(int row, int column, int value);
    void setBoolean(int row, int column, bool value);
    // `code`: the format's error code (0x07 is #DIV/0!).
    void setError(int row, int column, std::uint8_t code);
    // A text cell that refers to entry `index` of the shared string table, whether that entry exists or
    // not: a damaged file, as far as the reader can tell.
    void setStringReference(int row, int column, int index);

    // The value a formula cell keeps with its formula: what a reader shows for it.
    struct FormulaResult {
        enum class Kind { Number, Text, Boolean, Error, EmptyText };
        Kind kind = Kind::Number;
        double number = 0;
        QString text;
        std::uint8_t code = 0;
        // A text result goes into a STRING record; with `chunk` > 0 it holds that many characters and each
        // CONTINUE record after it as many again, every part stored compressed (one byte a character) where
        // its own characters allow, in UTF-16 otherwise.
        int chunk = 0;

        static FormulaResult ofNumber(double value) { return {Kind::Number, value, {}, 0, 0}; }
        static FormulaResult ofText(const QString& value, int chunk = 0) { return {Kind::Text, 0, value, 0, chunk}; }
        static FormulaResult ofBoolean(bool value) { return {Kind::Boolean, 0, {}, std::uint8_t(value ? 1 : 0), 0}; }
        static FormulaResult ofError(std::uint8_t code) { return {Kind::Error, 0, {}, code, 0}; }
        static FormulaResult ofEmptyText() { return {Kind::EmptyText, 0, {}, 0, 0}; }
    };
    // How the formula is kept: its own, or a reference (tExp) to a shared or an array formula. The anchor,
    // the range's first cell, is followed by the SHRFMLA or ARRAY record that holds the formula for rows
    // `row` to `lastRow`, before the STRING record of its own result.
    enum class FormulaForm { Own, SharedAnchor, SharedMember, ArrayAnchor, ArrayMember };
    void setFormula(int row, int column, const FormulaResult& result, FormulaForm form = FormulaForm::Own,
                    int lastRow = -1);

    // The current worksheet's DIMENSION record claims at least this many rows and columns.
    void claimDimensions(int rows, int columns);

    // Writes the workbook; false when the file cannot be written.
    [[nodiscard]] bool save(const QString& path) const;

private:
    enum class Kind { Text, Number, Integer, BoolErr, Formula };
    struct Cell {
        int row = 0;
        int column = 0;
        Kind kind = Kind::Text;
        double number = 0;
        int integer = 0;
        int stringIndex = 0;
        bool isError = false;
        FormulaResult result;
        FormulaForm form = FormulaForm::Own;
        int lastRow = 0;
    };
    struct Sheet {
        QString name;
        std::vector<Cell> cells;
        int claimedRows = 0;
        int claimedColumns = 0;
    };

    static Cell cellAt(int row, int column, Kind kind);
    Sheet& current();

    Biff biff_;
    std::vector<Sheet> sheets_;
    std::vector<QString> strings_;
};
