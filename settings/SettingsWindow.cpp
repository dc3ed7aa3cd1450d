#include "settings/SettingsWindow.h"

#include "core/Conversions.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/system/Screen.h"
#include "settings/ContestantText.h"
#include "settings/SettingsWindowDefinition.h"

#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QScopeGuard>

#include <limits>
#include <optional>

namespace {
const QString kSection = QStringLiteral("myset");
const QString kRestartMessage = QStringLiteral("设置成功，请重新启动软件");
const QString kCoverMessage = QStringLiteral("设置成功，按F5键播放全屏封面，播放过程中按ESC键返回软件主界面");

// A box that takes a whole number, as its messages name it: its caption, what it takes, and what a number
// outside its range is told.
struct NumberBox {
    int minimum;
    int maximum;
    QString name;
    QString wanted;
    QString outOfRange;
};

// The start score is stored in the 32-bit integer field 分数, which the scoreboard's "-" takes below 0 too.
const NumberBox kStartScoreBox{.minimum = std::numeric_limits<int>::min(),
                               .maximum = std::numeric_limits<int>::max(),
                               .name = QStringLiteral("起始分"),
                               .wanted = QStringLiteral("一个整数，例如100"),
                               .outOfRange = QStringLiteral("超出了分数能保存的范围（-2147483648到2147483647）")};
// The contest screen draws the question and the answer at these sizes, in points.
const NumberBox kQuestionSizeBox{.minimum = 1,
                                 .maximum = 200,
                                 .name = QStringLiteral("问题字号"),
                                 .wanted = QStringLiteral("1到200之间的整数"),
                                 .outOfRange = QStringLiteral("不在1到200之间")};
const NumberBox kAnswerSizeBox{.minimum = 1,
                               .maximum = 200,
                               .name = QStringLiteral("答案字号"),
                               .wanted = QStringLiteral("1到200之间的整数"),
                               .outOfRange = QStringLiteral("不在1到200之间")};

// The typed text as a message quotes it, cut short when a long text was pasted.
QString quoted(const QString& typed) {
    constexpr qsizetype kLongest = 20;
    const QString shown = typed.trimmed();
    return QStringLiteral("“%1”").arg(shown.size() > kLongest ? shown.left(kLongest) + QStringLiteral("…") : shown);
}

// What the operator reads when a number box holds nothing it takes: what is wrong, then what to type.
QString refusal(const NumberBox& box, const QString& typed, platform::FailureCode code) {
    using platform::FailureCode;
    switch (code) {
    case FailureCode::NumberMissing:
        return QStringLiteral("请填写%1：%2。").arg(box.name, box.wanted);
    case FailureCode::NumberHasLineBreak:
        return QStringLiteral("%1里有换行，可能是粘贴时带进来的。请只填写%2。").arg(box.name, box.wanted);
    case FailureCode::NumberOutOfRange:
        return QStringLiteral("%1%2%3。请填写%4。").arg(box.name, quoted(typed), box.outOfRange, box.wanted);
    default: // NotAWholeNumber
        return QStringLiteral("%1%2不是整数。请填写%3。").arg(box.name, quoted(typed), box.wanted);
    }
}

// The whole number in `edit`, or nothing once the operator has been told what is wrong with its text.
std::optional<int> checkedNumber(QWidget* window, QLineEdit* edit, const NumberBox& box) {
    const QString typed = edit->text();
    const platform::Result<int> number = readTypedWholeNumber(typed, box.minimum, box.maximum);
    if (number)
        return *number;
    platform::showMessage(window, refusal(box, typed, number.failure().code), QStringLiteral("提示"));
    // The box to mend, its text selected, so what the operator types next replaces it.
    edit->setFocus();
    edit->selectAll();
    return std::nullopt;
}
} // namespace

参数设置窗口::参数设置窗口(std::function<void()> 关闭主窗口)
    : StoredWindow(settingsWindowDefinition()), units_(this, QStringLiteral("settings")) {
    setProgramEnd(std::move(关闭主窗口));
    setFont(settingsDialogFont());
    buildUnits();
    bindEvents();
    参数设置窗口_创建完毕();
}

void 参数设置窗口::buildUnits() {
    units_.build(settingsWindowUnits());

    // Labels paint the window's background behind their text, so each heading hides the frame of the
    // group box it lies across, as a group box's own caption would.
    for (QLabel* label : findChildren<QLabel*>())
        label->setAutoFillBackground(true);

    路径编辑框 = units_.get<QLineEdit>("路径编辑框");
    路径编辑框1 = units_.get<QLineEdit>("路径编辑框1");
    编辑框1 = units_.get<QLineEdit>("编辑框1");
    编辑框2 = units_.get<QLineEdit>("编辑框2");
    编辑框3 = units_.get<QPlainTextEdit>("编辑框3");
    编辑框4 = units_.get<QLineEdit>("编辑框4");
    按钮1 = units_.get<QPushButton>("按钮1");
    按钮2 = units_.get<QPushButton>("按钮2");
    按钮3 = units_.get<QPushButton>("按钮3");
    按钮4 = units_.get<QPushButton>("按钮4");
    按钮5 = units_.get<QPushButton>("按钮5");
    按钮6 = units_.get<QPushButton>("按钮6");
    按钮7 = units_.get<QPushButton>("按钮7");
}

void 参数设置窗口::bindEvents() {
    connect(按钮1, &QAbstractButton::clicked, this, &参数设置窗口::选择标题图片);
    connect(按钮2, &QAbstractButton::clicked, this, &参数设置窗口::保存标题图片);
    connect(按钮3, &QAbstractButton::clicked, this, &参数设置窗口::选择赛前图片);
    connect(按钮4, &QAbstractButton::clicked, this, &参数设置窗口::保存赛前图片);
    connect(按钮6, &QAbstractButton::clicked, this, &参数设置窗口::保存字号);
    connect(按钮7, &QAbstractButton::clicked, this, &参数设置窗口::保存选手);
    connect(按钮5, &QAbstractButton::clicked, this, &参数设置窗口::清空选手);
}

void 参数设置窗口::showError(const QString& text) {
    platform::showMessage(this, text, platform::errorTitle());
}

void 参数设置窗口::参数设置窗口_创建完毕() {
    platform::enableVisualStyle(1);

    const QString databasePath = 数据库路径();
    const platform::Result<> connected = 数据库连接1.connect(databasePath, QString());

    编辑框1->setText(readIniValue(设置文件路径(), kSection, QStringLiteral("q")));
    编辑框2->setText(readIniValue(设置文件路径(), kSection, QStringLiteral("a")));

    记录集1.close();
    记录集1.bind(数据库连接1);
    const platform::Result<> opened =
        connected ? 记录集1.open(QStringLiteral("select * from 分数 order by id")) : platform::Result<>();
    // Why the file cannot be opened or read (the box then stays empty: an empty list must not pass for the
    // contestants that are stored), or that it is read-only or another program is writing it (the list shows,
    // but a save would fail). Like every box of the start, it comes over the window once the window is shown.
    showDatabaseStartOnceShown(databasePath, connected, 数据库连接1.warning(), platform::DatabaseTask::ReadContestants,
                               opened);
    if (!connected || !opened) {
        记录集1.close();
        return;
    }
    记录集1.moveTo(0);
    // A name that cannot be read stands as an empty line.
    QString names = 记录集1.readText(QStringLiteral("选手")).valueOr(QString());
    for (int p = 1; p < 记录集1.recordCount().valueOr(0); ++p) {
        记录集1.moveTo(p);
        names += QStringLiteral("\r\n") + 记录集1.readText(QStringLiteral("选手")).valueOr(QString());
    }
    setMultiLineText(编辑框3, names);
    记录集1.close();
}

platform::Result<> 参数设置窗口::replaceContestants(int startScore) {
    // Closed on every way out, so before the transaction that this runs in is committed or rolled back.
    const auto closeFirst = qScopeGuard([this] { 记录集1.close(); });
    if (platform::Result<> deleted = 记录集1.open(QStringLiteral("delete from 分数 ")); !deleted)
        return deleted;
    if (platform::Result<> opened = 记录集1.open(QStringLiteral("select * from 分数 order by id desc")); !opened)
        return opened;
    for (const QString& piece : contestantPieces(multiLineText(编辑框3))) {
        记录集1.append();
        if (platform::Result<> written = 记录集1.writeText(QStringLiteral("选手"), piece); !written)
            return written;
        if (platform::Result<> written = 记录集1.writeInteger(QStringLiteral("分数"), startScore); !written)
            return written;
        if (platform::Result<> stored = 记录集1.store(); !stored)
            return stored;
    }
    return {};
}

void 参数设置窗口::保存选手() {
    if (multiLineText(编辑框3).isEmpty()) {
        platform::showMessage(this, QStringLiteral("请设置选手！"), QStringLiteral("提示"));
        return;
    }
    // Checked before anything is stored: the save begins by emptying the table.
    const std::optional<int> startScore = checkedNumber(this, 编辑框4, kStartScoreBox);
    if (!startScore)
        return;
    记录集1.close();
    记录集1.bind(数据库连接1);
    // Every row goes and the new ones come in one transaction: on any failure the table keeps its rows.
    if (const platform::Result<> saved = inOneTransaction(数据库连接1, [&] { return replaceContestants(*startScore); });
        !saved) {
        showError(QStringLiteral("参赛选手没有保存，原来的选手名单保持不变。\n") +
                  platform::reasonForOperator(saved.failure()));
        return;
    }
    close();
}

void 参数设置窗口::清空选手() {
    编辑框3->setPlainText(QString());
}

void 参数设置窗口::保存字号() {
    const std::optional<int> question = checkedNumber(this, 编辑框1, kQuestionSizeBox);
    if (!question)
        return;
    const std::optional<int> answer = checkedNumber(this, 编辑框2, kAnswerSizeBox);
    if (!answer)
        return;
    // Both sizes in one rewrite of the file, which keeps max and every other line. They are written in plain
    // decimal digits, which the contest screen reads back: a size in full-width digits would read there as 0.
    const QString path = 设置文件路径();
    if (!writeIniValues(path, kSection,
                        {{.key = QStringLiteral("q"), .value = QString::number(*question)},
                         {.key = QStringLiteral("a"), .value = QString::number(*answer)}})) {
        showError(QStringLiteral("无法写入设置文件：") + path +
                  QStringLiteral("\n字号没有改变。请检查程序所在的文件夹能否写入。"));
        return;
    }
    platform::showMessage(this, kRestartMessage);
    closeAndEndProgram();
}

void 参数设置窗口::choosePicture(QLineEdit* pathBox, QPushButton* confirmButton) {
    const QString file = platform::chooseFileToOpen(this);
    if (file.isEmpty())
        return;
    pathBox->setText(file);
    confirmButton->setFocus();
}

void 参数设置窗口::选择标题图片() {
    choosePicture(路径编辑框, 按钮2);
}

void 参数设置窗口::选择赛前图片() {
    choosePicture(路径编辑框1, 按钮4);
}

bool 参数设置窗口::copyPicture(const QString& source, const QString& destination) {
    if (source.isEmpty()) {
        showError(QStringLiteral("请先点击“浏览图片”选择图片文件。"));
        return false;
    }
    if (!QFileInfo(source).isFile()) {
        showError(QStringLiteral("找不到图片文件：") + source);
        return false;
    }
    // The copy goes a piece at a time to a temporary file beside the old picture and is then renamed over
    // it, so the old picture stays whole until the new one is complete, and a huge file picked by mistake
    // costs no more memory than a small one.
    const platform::Result<> copied = copyFileReplacing(source, destination);
    if (copied)
        return true;
    if (copied.failure().code == platform::FailureCode::FileNotRead)
        showError(QStringLiteral("无法读取图片文件：") + source +
                  QStringLiteral("\n原来的图片没有改变。请检查这个文件能否打开，或另选一张图片。"));
    else
        showError(QStringLiteral("无法把图片保存为：") + destination +
                  QStringLiteral("\n原来的图片没有改变。请检查程序所在的文件夹能否写入。"));
    return false;
}

void 参数设置窗口::保存标题图片() {
    if (!copyPicture(路径编辑框->text(), 标题图片路径()))
        return;
    platform::showMessage(this, kRestartMessage);
    closeAndEndProgram();
}

void 参数设置窗口::保存赛前图片() {
    if (!copyPicture(路径编辑框1->text(), 封面图片路径()))
        return;
    platform::showMessage(this, kCoverMessage);
    close();
}
