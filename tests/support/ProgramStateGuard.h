#pragma once

#include "core/GlobalState.h"
#include "platform/database/DatabaseConnection.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalWindow.h"
#include "platform/hotkeys/Hotkeys.h"
#include "platform/system/Random.h"
#include "platform/system/Screen.h"
#include "platform/system/ShellOpen.h"
#include "platform/widgets/UnitTable.h"

#include <optional>

// What a test starts from and leaves behind: the globals of core/GlobalState.h as the program starts them,
// and every seam through which a test answers for the desktop, the clock or a person back at the real thing.
// Every fixture holds one as its first member, so that it is made before and destroyed after the windows
// the fixture makes; a test object whose slots share one set-up calls resetAll() from its cleanup(). A new
// global or a new test seam is added to the lists below and nowhere else.
//
// Made, it resets the globals only: a test may put its own hotkey service or answers in place before it
// makes its fixture, and they must reach the window the fixture makes.
class ProgramStateGuard {
public:
    ProgramStateGuard() { resetGlobals(); }
    ~ProgramStateGuard() { resetAll(); }
    ProgramStateGuard(const ProgramStateGuard&) = delete;
    ProgramStateGuard& operator=(const ProgramStateGuard&) = delete;

    static void resetGlobals() {
        队伍分数.reset();
        队伍名称.reset();
        队伍数 = 0;
        间距 = 0;
        最高分 = 0;
        当前题型.clear();
        风险分值 = 0;
        未抽题数 = 0;
        抽中题目.clear();
        抽中答案.clear();
        抽中限时.clear();
        for (int* id : {&热键10分, &热键20分, &热键30分, &热键出题, &热键封面, &热键必答, &热键答案, &热键抢答,
                        &热键风险, &热键计时})
            *id = 0;
    }

    static void resetSeams() {
        platform::setMessageHandler({});
        platform::setModalHandler({});
        platform::setFileDialogHandler({});
        platform::setDocumentOpenerForTesting({});
        platform::setRandomForTesting({});
        platform::setScreenWidthForTesting(std::nullopt);
        platform::setHotkeyServiceForTesting(nullptr);
        数据库连接::setReadOnlyOpenForTesting(false);
        platform::WindowUnits::setLookupRecorderForTesting({});
    }

    static void resetAll() {
        resetSeams();
        resetGlobals();
    }
};
