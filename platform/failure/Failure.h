#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform {

// Why an operation failed. The program's own parts name their failures by these codes and never by text;
// reasonForOperator() alone turns a code into words.
enum class FailureCode {
    None,

    // The database file as the connection finds it.
    FileMissing,    // there is no file at the path
    NotOpen,        // the connection is not open (it failed, or was closed)
    Locked,         // another program holds a lock that the statement waited for in vain
    ReadOnly,       // the file (or the system) takes no writes
    ReadOnlyFolder, // the folder takes no journal beside the file, so no change can be made safely
    NotADatabase,   // the file is something else
    Corrupt,        // the file is a damaged database
    DiskFull,       // the disk holding the file has no room left
    IoError,        // reading or writing the file failed
    CannotOpen,     // the file or its folder cannot be opened
    OutOfMemory,    // the system gave SQLite no memory
    MissingTable,   // detail: the table's name
    MissingField,   // detail: the field's name
    SchemaChanged,  // another program changed the tables while a statement ran
    Refused,        // a constraint or trigger of the file refused the change; detail: what it said
    TooBig,         // a text or row larger than the database takes
    EngineError,    // any other failure of SQLite; detail: its message

    // The record set's own.
    NoCurrentRecord,   // a read or write with no current record
    RecordGone,        // the current record's row is no longer in its table
    NoSuchField,       // detail: the field name that the result does not have
    KeyNotWritable,    // detail: the table's key field, which the database assigns
    NotWritable,       // the result's fields do not come from one table with a key
    NoTableToAppend,   // the same for an appended record
    UnsupportedFilter, // detail: the condition

    // Faults of the statement the program gave: none of them depends on the file.
    WrongParameterCount,
    SeveralStatements,
    EmptyStatement,
    ReturnsRows, // a query given where a change was expected
    CannotBind,  // a value could not be bound to the statement

    // A workbook file that the question bank imports, and the reader program that reads it. A workbook file
    // that is not there is FileMissing, as a database file is.
    ExcelNotStarted,        // the workbook was opened with no spreadsheet application running
    NotAWorkbook,           // a damaged file, or no .xls workbook; also a reader that ended before its last record
    WorkbookPassword,       // the workbook is encrypted
    XlsxWorkbook,           // an Excel 2007 workbook, which only a save as .xls makes readable
    NoWorksheetReadable,    // the reader found no worksheet it could read
    NoWorksheet,            // the workbook holds no worksheet
    WorksheetUnreadable,    // detail: the worksheet's number, from 1
    WorksheetNotCopied,     // the reader had no room for the worksheet's copy; detail: the worksheet's number
    CellUnreadable,         // detail: the cell as worksheetCellDetail() writes it
    ReaderMissing,          // no reader program beside this one; detail: the reader's name
    ReaderNotStarted,       // the system did not start the reader; detail: the system's error number (errno)
    ReaderPastDeadline,     // the reader had not finished by its deadline; detail: the deadline in seconds
    FirstWorksheetEmpty,    // worksheet 1 holds no cell with a value
    NoQuestionsBelowTitles, // worksheet 1 holds its first row and nothing below it

    // The column titles, widths and types that a grid fill is given differ in number.
    MismatchedColumns,

    // The program's tables and fields as a file holds them. Each detail names a table and fields of it (see
    // tableAndFields()), one table a line.
    SchemaIncomplete, // detail: each table the file lacks (its name alone) or lacks fields of (with those)
    FieldsNotFound,   // detail: one table and the fields that the reads of its rows did not find

    // What the connection warns of, the file being usable all the same. detail: the file, as the operator
    // knows it.
    ConnectedReadOnly,     // the file takes no writes: it can be read, but nothing saved
    ConnectedWhileLocked,  // another program is writing it: until it is done, nothing can be read or saved
    ConnectedWhileWriting, // another program has a write under way: until it is done, nothing can be saved

    // Files the program reads or writes whole (core/Files.h, core/IniFile.h). detail: the file.
    FileNotRead,      // it could not be opened, or a read of it failed on the way
    FileNotWritten,   // it could not be written beside where it goes, or put in its place
    LineBreakInValue, // a settings value holding a line break, which a file of one value a line cannot keep;
                      // detail: the key

    // A whole number typed into a box (core/Conversions.h). The window that asks for it names the box and
    // what it takes in its own message; these are the words without them.
    NumberMissing,      // nothing but blanks
    NumberHasLineBreak, // a line break in it, as text pasted from elsewhere brings
    NotAWholeNumber,    // anything but a sign and digits: letters, a fraction, a blank between the digits
    NumberOutOfRange,   // a whole number outside the range asked for
};

// A failure: its code, and the detail that the code's words name (a table, a field, a condition) or, for
// the database engine's failures, the engine's own message. The code None means that nothing failed.
struct Failure {
    FailureCode code = FailureCode::None;
    QString detail;

    bool failed() const { return code != FailureCode::None; }
};

// The detail of CellUnreadable: worksheet `worksheet` (from 1) and the cell's address ("B3"), as "2!B3".
inline QString worksheetCellDetail(qint64 worksheet, QStringView cell) {
    return QString::number(worksheet) + u'!' + cell.toString();
}

// The operator's words for a failure: a whole Chinese sentence. Where the engine said more than the code
// tells, its message follows on a second line as a note ("（数据库报告：…）"). Empty for no failure.
QString reasonForOperator(const Failure& failure);

// The operator's words for a workbook file that could not be opened or imported: the opening that names
// the file ("无法作为Excel工作簿读取文件“…”："), then the reason.
QString workbookReasonForOperator(const QString& path, const Failure& failure);
// The detail of the codes that name a table and fields of it: the table's name, then each field's name after
// a tab.
QString tableAndFields(const QString& table, const QStringList& fields = {});

// What the program was doing with the database file when a failure came: the first line of the operator's
// message names it, with the file.
enum class DatabaseTask {
    Connect,         // the connection that a window opens when it is created
    ReadQuestions,   // the contest screen's counts and draw
    MarkDrawn,       // the draw's mark on the question it drew
    ReadBank,        // the question bank window's grid
    ReadTeams,       // the scoreboard's load
    ReadContestants, // the settings window's list of contestants
};

// The operator's message for a failure met while doing `task` with the database file at `path`: what could
// not be done, with which file, and on the next line why (reasonForOperator()).
QString messageForOperator(DatabaseTask task, const QString& path, const Failure& failure);

} // namespace platform
