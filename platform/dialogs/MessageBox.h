#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

// A message box with an OK button and an optional title; returns when the operator has closed it. The
// hotkeys are held while it is open: a press then is dropped.
void showMessage(QWidget* parent, const QString& text, const QString& title = {});

// The title of every box that tells the operator of something that failed or cannot be done: "错误".
QString errorTitle();

// Tests answer message boxes here instead of a person: while a handler is set, every message box goes to
// it and none is shown; the box counts as open while the handler runs. Pass an empty function to show them
// again.
struct MessageRecord {
    QString text;
    QString title;
    QWidget* parent = nullptr; // the window the box would be centred on
};
void setMessageHandler(std::function<void(const MessageRecord&)> handler);

} // namespace platform
