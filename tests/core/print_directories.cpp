// Prints the two directories and the paths built from them, for the directories test.
#include "core/Files.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    out << 程序目录() << '\n' << 当前目录() << '\n' << 设置文件路径() << '\n' << 数据库路径() << '\n';
    return 0;
}
