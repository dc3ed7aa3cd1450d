// The question grid's columns against the program's schema: the grid shows, and the save stores, every field
// of 题库 but its key, in the schema's order; the fill's statement is the bank's own text to the letter.
#include "question_bank/BankWindowDefinition.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <QTest>

class QuestionColumnsTest : public QObject {
    Q_OBJECT

private slots:
    void gridShowsEveryFieldButTheKey() {
        QTemporaryDir dir;
        const QString path = makeTestDatabase(dir.path(), {});
        QStringList shown;
        for (std::size_t c = kFirstFieldColumn; c < kQuestionColumns.size(); ++c)
            shown << kQuestionColumns[c].field.toString();
        QCOMPARE(shown, queryRows(path, QStringLiteral("select name from pragma_table_info('题库') where pk = 0 "
                                                       "order by cid")));
    }

    void fillStatementKeepsItsText() {
        QCOMPARE(questionGridSelect(), QStringLiteral("select 类型,题目,答案,限时,分值,是否抽过 from 题库 "));
    }
};

QTEST_GUILESS_MAIN(QuestionColumnsTest)
#include "tst_question_columns.moc"
