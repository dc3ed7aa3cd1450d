#pragma once

#include "platform/dialogs/MessageBox.h"
#include "question_bank/BankWindow.h"
#include "tests/support/OtherProgramHoldingTheFile.h"
#include "tests/support/ProgramStateGuard.h"
#include "tests/support/TestDatabase.h"

#include <QCloseEvent>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

// Stands in for the contest screen as the bank window's parent, and counts how often it is closed.
class ContestScreenStandIn : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        QWidget::closeEvent(event);
    }
};

// A bank window on a database of its own in a fresh working folder, with message boxes recorded instead
// of shown.
struct BankFixture {
    ProgramStateGuard state;
    QTemporaryDir workDir;
    QString previousDir = QDir::currentPath();
    QString databasePath = QDir(workDir.path()).filePath(QStringLiteral("data.mdb"));
    QList<platform::MessageRecord> messages;
    std::unique_ptr<ContestScreenStandIn> contestScreen = std::make_unique<ContestScreenStandIn>();
    题库维护窗口* window = nullptr; // a child of the contest screen

    BankFixture() {
        QDir::setCurrent(workDir.path());
        platform::setMessageHandler([this](const platform::MessageRecord& m) { messages << m; });
    }

    ~BankFixture() {
        contestScreen.reset();
        QDir::setCurrent(previousDir);
    }

    // Makes data.mdb from the statements and opens the window on it.
    题库维护窗口& open(const QStringList& statements) {
        databasePath = makeTestDatabase(workDir.path(), statements);
        return openOnWhatIsThere();
    }

    题库维护窗口& openOnWhatIsThere() {
        // The contest screen's opener closes it when a save asks for the program to end.
        window = new 题库维护窗口(contestScreen.get(), [this] { contestScreen->close(); });
        return *window;
    }

    static QString question(const QString& type, const QString& title, const QString& answer = QStringLiteral("答"),
                            const QString& limit = QStringLiteral("30"), const QString& points = QString(),
                            const QString& drawn = QStringLiteral("0")) {
        return insertQuestion(
            {.type = type, .title = title, .answer = answer, .limit = limit, .points = points, .drawn = drawn});
    }

    // The rows of 题库 as another connection sees them: the six fields joined by "|", NULL as "<null>".
    QStringList bank(const QString& order = QStringLiteral(" order by 编号")) const {
        return queryRows(databasePath, QStringLiteral("select 类型,题目,答案,限时,分值,是否抽过 from 题库") + order);
    }

    // Runs one statement through a connection of its own, as another program would.
    bool execute(const QString& sql) const { return OtherProgramHoldingTheFile(databasePath).exec(sql); }

    // Data rows 1 to R-1 of the grid, columns 0 to 6 joined by "|".
    QStringList gridRows() const {
        QStringList rows;
        for (int r = 1; r < window->高级表格1->rowCount(); ++r)
            rows << rowText(r);
        return rows;
    }

    QString rowText(int r) const {
        QStringList cells;
        for (int c = 0; c <= 6; ++c)
            cells << window->高级表格1->cell(r, c);
        return cells.join(QLatin1Char('|'));
    }

    // Replaces the grid's data rows with `rows` (columns 0 to 6 joined by "|"); the titles stay. An empty
    // field is left unwritten, as in the blank row that the last-row rule appends.
    void setGridRows(const QStringList& rows) {
        高级表格* grid = window->高级表格1;
        grid->setRowCount(1);
        grid->setRowCount(static_cast<int>(rows.size()) + 1);
        for (int r = 1; r <= rows.size(); ++r) {
            const QStringList cells = rows[r - 1].split(QLatin1Char('|'));
            for (int c = 0; c < cells.size(); ++c)
                if (!cells[c].isEmpty())
                    grid->setCell(r, c, cells[c]);
        }
    }
};
