/*
 * Holds the one owning reference to the session, so quit() expires the workbooks' weak ones.
 */
#include "platform/workbook/ExcelApplication.h"

void Excel程序::start() {
    if (!session_)
        session_ = std::make_shared<Session>();
}

void Excel程序::quit() {
    session_.reset();
}
