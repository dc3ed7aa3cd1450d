// The reference of the start-up benchmark: a Qt program that shows one empty borderless 1024 x 768 window,
// as the contest screen is, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(1024, 768);
    window.show();
    return application.exec();
}
