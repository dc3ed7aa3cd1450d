#pragma once

#include "platform/database/DatabaseConnection.h"
#include "platform/database/RecordSet.h"
#include "tests/support/ProgramStateGuard.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <QTest>

// A database file made from the program's schema and the given statements, a connection to it and a record
// set bound to that connection, made afresh by each openFixture().
class RecordSetFixture {
protected:
    ProgramStateGuard state_;
    QTemporaryDir dir_;
    QString path_;
    数据库连接 connection_;
    记录集 set_;

    void openFixture(const QStringList& statements) {
        set_.close();
        connection_.close();
        path_ = makeTestDatabase(dir_.path(), statements);
        QVERIFY(connection_.connect(path_, QString()));
        set_.bind(connection_);
    }
};
