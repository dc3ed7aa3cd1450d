#pragma once

// Qt's own texts in Simplified Chinese: the buttons of every message box ("确定"), the file dialogs, the
// edit boxes' menus. Every text of the program is Chinese, so what Qt draws for it must be too, whatever
// language the desktop is set to. Needs the application object; call it before the first window.
// Returns false when Qt's translation is not installed (on Debian: qt6-translations-l10n); Qt's texts
// then stay English and the program runs on.
bool loadQtChineseTranslation();
