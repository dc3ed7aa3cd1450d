#include "platform/failure/Failure.h"

#include <QDir>

#include <cerrno>

namespace platform {

namespace {

// How a code's words use the failure's detail.
enum class Detail {
    Ignored, // the words say it all; an engine message would only repeat them in English
    Named,   // the words name it in place of %1
    Note,    // it follows on a line of its own, as what the engine reported
    Cell,    // a worksheet's number and a cell's address ("2!B3", worksheetCellDetail()), in place of %1 and %2
    System,  // the system's error number, told in words in place of %1 (readerStartReason())
    Fields,  // it is a table and fields of it (tableAndFields()): the table in place of %1, the fields of %2
    Schema,  // it is a table and fields of it a line: the words are made of it (schemaWords())
};

struct Words {
    const char* text;
    Detail detail;
};

// Every code's words, in one place. No default: a code added without words fails to compile (-Wswitch).
Words wordsFor(FailureCode code) {
    switch (code) {
    case FailureCode::None:
        return {"", Detail::Ignored};
    case FailureCode::FileMissing:
        return {"文件不存在。", Detail::Ignored};
    case FailureCode::NotOpen:
        return {"数据库文件没有打开。", Detail::Ignored};
    case FailureCode::Locked:
        return {"数据库文件正被其他程序锁定（其他程序正在写入该文件）。", Detail::Ignored};
    case FailureCode::ReadOnly:
        return {"数据库文件是只读的，修改无法保存。", Detail::Ignored};
    case FailureCode::ReadOnlyFolder:
        return {"数据库文件所在的文件夹是只读的，修改无法保存。", Detail::Ignored};
    case FailureCode::NotADatabase:
        return {"该文件不是数据库文件，或已损坏。", Detail::Ignored};
    case FailureCode::Corrupt:
        return {"数据库文件已损坏。", Detail::Ignored};
    case FailureCode::DiskFull:
        return {"磁盘已满，修改无法保存。", Detail::Ignored};
    case FailureCode::IoError:
        return {"读写数据库文件时出错。", Detail::Note};
    case FailureCode::CannotOpen:
        return {"无法读写数据库文件或它所在的文件夹。", Detail::Ignored};
    case FailureCode::OutOfMemory:
        return {"内存不足。", Detail::Ignored};
    case FailureCode::MissingTable:
        return {"数据库中缺少表“%1”。", Detail::Named};
    case FailureCode::MissingField:
        return {"数据库中缺少字段“%1”。", Detail::Named};
    case FailureCode::SchemaChanged:
        return {"其他程序正在改动数据库中的表，请稍后再试。", Detail::Ignored};
    case FailureCode::Refused:
        return {"数据库拒绝了这一修改。", Detail::Note};
    case FailureCode::TooBig:
        return {"内容太长，数据库无法保存。", Detail::Ignored};
    case FailureCode::EngineError:
        return {"数据库操作失败。", Detail::Note};
    case FailureCode::NoCurrentRecord:
        return {"没有当前记录：要读写的那一行不在查询结果中，可能已被其他程序删除。", Detail::Ignored};
    case FailureCode::RecordGone:
        return {"这一行已不在表中，可能已被其他程序删除。", Detail::Ignored};
    case FailureCode::NoSuchField:
        return {"查询结果中没有字段“%1”。", Detail::Named};
    case FailureCode::KeyNotWritable:
        return {"字段“%1”是数据库分配的编号，不能写入。", Detail::Named};
    case FailureCode::NotWritable:
        return {"查询结果中的这些值不来自一张表，不能写回。", Detail::Ignored};
    case FailureCode::NoTableToAppend:
        return {"查询结果中的这些值不来自一张表，不能添加记录。", Detail::Ignored};
    case FailureCode::UnsupportedFilter:
        return {"无法按条件“%1”筛选记录。", Detail::Named};
    case FailureCode::WrongParameterCount:
        return {"程序出错：语句的参数个数不对。", Detail::Ignored};
    case FailureCode::SeveralStatements:
        return {"程序出错：一次只能执行一条语句。", Detail::Ignored};
    case FailureCode::EmptyStatement:
        return {"程序出错：语句是空的。", Detail::Ignored};
    case FailureCode::ReturnsRows:
        return {"程序出错：该语句返回记录，应当用打开来运行。", Detail::Ignored};
    case FailureCode::CannotBind:
        return {"程序出错：无法把数值交给数据库。", Detail::Note};

    case FailureCode::ExcelNotStarted:
        return {"Excel程序没有启动。", Detail::Ignored};
    case FailureCode::NotAWorkbook:
        return {"文件已损坏，或不是Excel 97-2003工作簿（.xls）。", Detail::Ignored};
    case FailureCode::WorkbookPassword:
        return {"文件受密码保护。", Detail::Ignored};
    case FailureCode::XlsxWorkbook:
        return {"这是Excel 2007或更新版本的.xlsx工作簿，本软件只能读取Excel 97-2003工作簿（.xls）。"
                "请在Excel中打开它，用“另存为”选择“Excel 97-2003 工作簿 (*.xls)”保存后再导入。",
                Detail::Ignored};
    case FailureCode::NoWorksheetReadable:
        return {"读不出其中的工作表。", Detail::Ignored};
    case FailureCode::NoWorksheet:
        return {"工作簿中没有工作表。", Detail::Ignored};
    case FailureCode::WorksheetUnreadable:
        return {"工作表%1无法读取。", Detail::Named};
    case FailureCode::WorksheetNotCopied:
        return {"工作表%1无法读取：读取程序无法在内存中存放它的副本。", Detail::Named};
    case FailureCode::CellUnreadable:
        return {"工作表%1的单元格%2无法读取。", Detail::Cell};
    case FailureCode::ReaderMissing:
        return {"找不到读取程序%1。", Detail::Named};
    case FailureCode::ReaderNotStarted:
        return {"无法启动读取：%1", Detail::System};
    case FailureCode::ReaderPastDeadline:
        return {"文件在%1秒内没有读完，已停止读取。它可能过大或已损坏。", Detail::Named};
    case FailureCode::FirstWorksheetEmpty:
        return {"工作表1中没有任何内容。", Detail::Ignored};
    case FailureCode::NoQuestionsBelowTitles:
        return {"工作表1中只有第1行的标题，没有试题。", Detail::Ignored};

    case FailureCode::MismatchedColumns:
        return {"查询字段的数量+1，列标题的数量，列宽的数量，列类型的数量不一致。", Detail::Ignored};
    case FailureCode::SchemaIncomplete:
        return {"", Detail::Schema};
    case FailureCode::FieldsNotFound:
        return {"表“%1”中没有字段%2", Detail::Fields};
    case FailureCode::ConnectedReadOnly:
        return {"数据库文件是只读的：%1\n题目和分数可以读取，但任何修改（包括把抽中的题标记为已抽过）都无法保存。",
                Detail::Named};
    case FailureCode::ConnectedWhileLocked:
        return {"数据库文件正被其他程序锁定：%1\n其他程序正在写入该文件，在它结束之前无法读取或保存题目和分数。",
                Detail::Named};
    case FailureCode::ConnectedWhileWriting:
        return {"数据库文件正被其他程序锁定：%1\n其他程序正在修改该文件，在它结束之前任何修改（包括把抽中的题标记"
                "为已抽过）都无法保存。",
                Detail::Named};
    case FailureCode::FileNotRead:
        return {"无法读取文件“%1”。", Detail::Named};
    case FailureCode::FileNotWritten:
        return {"无法写入文件“%1”。", Detail::Named};
    case FailureCode::LineBreakInValue:
        return {"设置“%1”的值中有换行，无法写入设置文件。", Detail::Named};
    case FailureCode::NumberMissing:
        return {"没有填写数字。", Detail::Ignored};
    case FailureCode::NumberHasLineBreak:
        return {"数字里有换行。", Detail::Ignored};
    case FailureCode::NotAWholeNumber:
        return {"不是整数。", Detail::Ignored};
    case FailureCode::NumberOutOfRange:
        return {"超出了允许的范围。", Detail::Ignored};
    }
    return {"数据库操作失败。", Detail::Note}; // a value outside the enumeration
}

// Why the system would not start the reader, in the operator's words: the system's own texts are English
// wherever the desktop's language is not set.
QString readerStartReason(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("找不到读取程序。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有运行读取程序的权限。");
    case ENOEXEC:
        return QStringLiteral("读取程序不是这台计算机能运行的程序。");
    case ENOMEM:
    case EAGAIN:
        return QStringLiteral("系统内存或可运行的程序数量不足。");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("系统中打开的文件过多。");
    default:
        return QStringLiteral("系统错误（错误码%1）。").arg(error);
    }
}

// Names as the words quote them: “甲”、“乙”.
QString quotedNames(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << QStringLiteral("“") + name + QStringLiteral("”");
    return quoted.join(QStringLiteral("、"));
}

// The words for what a file lacks of the program's tables and fields: first the tables it lacks, then a line
// for each table that lacks fields, in the order of the detail's lines.
QString schemaWords(const QString& detail) {
    QStringList missingTables;
    QStringList lines;
    for (const QString& line : detail.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList names = line.split(QLatin1Char('\t'));
        if (names.size() == 1)
            missingTables << names.first();
        else
            lines << QStringLiteral("表“%1”缺少字段").arg(names.first()) + quotedNames(names.mid(1)) +
                         QStringLiteral("。");
    }
    if (!missingTables.isEmpty())
        lines.prepend(QStringLiteral("数据库中缺少表") + quotedNames(missingTables) + QStringLiteral("。"));
    return lines.join(QLatin1Char('\n'));
}

// The first line of a database task's message, before the file.
const char* taskWords(DatabaseTask task) {
    switch (task) {
    case DatabaseTask::Connect:
        return "无法打开数据库文件：";
    case DatabaseTask::ReadQuestions:
        return "无法从数据库文件读取题目：";
    case DatabaseTask::MarkDrawn:
        return "无法在题库中把此题标记为已抽过，它可能会被再次抽到。请检查数据库文件：";
    case DatabaseTask::ReadBank:
        return "无法读取题库：";
    case DatabaseTask::ReadTeams:
        return "无法读取各队的分数：";
    case DatabaseTask::ReadContestants:
        return "无法读取参赛选手：";
    }
    return "无法使用数据库文件："; // a value outside the enumeration
}

} // namespace

QString tableAndFields(const QString& table, const QStringList& fields) {
    return (QStringList{table} + fields).join(QLatin1Char('\t'));
}

QString messageForOperator(DatabaseTask task, const QString& path, const Failure& failure) {
    return QString::fromUtf8(taskWords(task)) + QDir::toNativeSeparators(path) + QLatin1Char('\n') +
           reasonForOperator(failure);
}

QString reasonForOperator(const Failure& failure) {
    const Words words = wordsFor(failure.code);
    const QString text = QString::fromUtf8(words.text);
    switch (words.detail) {
    case Detail::Named:
        return text.arg(failure.detail);
    case Detail::Fields: {
        const QStringList names = failure.detail.split(QLatin1Char('\t'));
        return text.arg(names.first(), quotedNames(names.mid(1)));
    }
    case Detail::Schema:
        return schemaWords(failure.detail);
    case Detail::Note:
        if (!failure.detail.isEmpty())
            return text + QStringLiteral("\n（数据库报告：") + failure.detail + QStringLiteral("）");
        return text;
    case Detail::Cell: {
        const qsizetype mark = failure.detail.indexOf(u'!');
        return text.arg(failure.detail.left(mark), failure.detail.mid(mark + 1));
    }
    case Detail::System:
        return text.arg(readerStartReason(failure.detail.toInt()));
    case Detail::Ignored:
        break;
    }
    return text;
}

QString workbookReasonForOperator(const QString& path, const Failure& failure) {
    // A workbook opened with no application running was never looked at as a workbook.
    const QString opening = failure.code == FailureCode::ExcelNotStarted
                                ? QStringLiteral("无法打开文件“%1”：")
                                : QStringLiteral("无法作为Excel工作簿读取文件“%1”：");
    return opening.arg(path) + reasonForOperator(failure);
}

} // namespace platform
