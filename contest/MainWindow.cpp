/*
 * Runs the contest screen: the operator picks a question type, draws a random undrawn question of
 * it, starts the countdown and reveals the answer, by button or by hotkey. Picking a type counts
 * what is left and stores 当前题型, with 风险分值 for risk questions; 随机出题 reads both to choose a record,
 * marks it drawn and fills the labels. The caption of 透明标签3 is itself the countdown's state,
 * shared by the draw, 开始计时 and 倒计时. The counts and the draw share the single record set 记录集1.
 */
#include "contest/MainWindow.h"

#include "assets/ContestPictures.h"
#include "contest/ContestHotkeys.h"
#include "contest/MainWindowDefinition.h"
#include "core/Conversions.h"
#include "core/Files.h"
#include "core/GlobalState.h"
#include "core/IniFile.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalWindow.h"
#include "platform/hotkeys/Hotkeys.h"
#include "platform/system/Random.h"
#include "platform/system/Screen.h"

#include <array>
#include <cmath>

namespace {

platform::StoredWindow::Definition windowDefinition() {
    // The left edge of 50 is only provisional: 主窗口_创建完毕 centres the window across the screen and
    // keeps the top at 0.
    return {.title = QString(), .geometry = QRect(50, 0, 1024, 768), .border = false};
}

const QString kNoneLeft = QStringLiteral("无未抽过的该类型题，请添加！");

QString remainingLine(const QString& number) {
    return QStringLiteral("题库中还有") + number + QStringLiteral("道该未抽过的该类型题");
}

} // namespace

主窗口::主窗口() : StoredWindow(windowDefinition()), units_(this, QStringLiteral("contest")) {
    // The ten keys run their commands while this screen is active, as they do while another program is.
    platform::keepHotkeysOver(this);
    contestPicturesInit();
    setBackgroundPicture(platform::LazyPicture::fromFile(units_.picturePath(QStringLiteral("background")),
                                                         platform::LazyPicture::Reading::StartedNow));
    // The order matters: bindEvents connects the unit pointers that buildUnits fills, and 主窗口_创建完毕
    // writes to those same units.
    buildUnits();
    bindEvents();
    主窗口_创建完毕();
}

主窗口::~主窗口() {
    主窗口_将被销毁();
}

主窗口* 主窗口::载入() {
    // The window deletes itself when closed, so the caller must neither delete the returned
    // pointer nor use it after that.
    auto* window = new 主窗口;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

void 主窗口::buildUnits() {
    units_.build(mainWindowUnits());

    // Units are looked up by name, so each string here has to match a name in mainWindowUnits, and
    // the type asked for has to fit the unit built under it.
    透明标签1 = units_.get<platform::TransparentLabel>("透明标签1");
    透明标签2 = units_.get<platform::TransparentLabel>("透明标签2");
    透明标签3 = units_.get<platform::TransparentLabel>("透明标签3");
    透明标签5 = units_.get<platform::TransparentLabel>("透明标签5");
    透明标签6 = units_.get<platform::TransparentLabel>("透明标签6");
    透明标签7 = units_.get<platform::TransparentLabel>("透明标签7");
    超级按钮1 = units_.get<platform::PictureButton>("超级按钮1");
    超级按钮2 = units_.get<platform::PictureButton>("超级按钮2");
    超级按钮3 = units_.get<platform::PictureButton>("超级按钮3");
    超级按钮4 = units_.get<platform::PictureButton>("超级按钮4");
    超级按钮5 = units_.get<platform::PictureButton>("超级按钮5");
    超级按钮6 = units_.get<platform::PictureButton>("超级按钮6");
    超级按钮7 = units_.get<platform::PictureButton>("超级按钮7");
    超级按钮8 = units_.get<platform::PictureButton>("超级按钮8");
    超级按钮9 = units_.get<platform::PictureButton>("超级按钮9");
    分值按钮1 = units_.get<platform::PictureButton>("分值按钮1");
    分值按钮2 = units_.get<platform::PictureButton>("分值按钮2");
    分值按钮3 = units_.get<platform::PictureButton>("分值按钮3");
    图片框1 = units_.get<platform::PictureBox>("图片框1");
    图片框2 = units_.get<platform::PictureBox>("图片框2");
    图片框3 = units_.get<platform::PictureBox>("图片框3");
    图片框7 = units_.get<platform::PictureBox>("图片框7");
    答案背景 = units_.get<platform::PictureBox>("答案背景");
    问题背景 = units_.get<platform::PictureBox>("问题背景");
    按钮1 = units_.get<QPushButton>("按钮1");
    标签20 = units_.get<platform::FeedbackLabel>("标签20");
}

void 主窗口::bindEvents() {
    // The ten hotkey commands are connected here to controls as well, so a key and its button run
    // the same code. The button numbers do not follow the order of the types: 超级按钮3 is for 抢答题 and
    // 超级按钮2 for 风险题.
    connect(超级按钮1, &QAbstractButton::clicked, this, &主窗口::选必答题);
    connect(超级按钮3, &QAbstractButton::clicked, this, &主窗口::选抢答题);
    connect(超级按钮2, &QAbstractButton::clicked, this, &主窗口::选风险题);
    connect(分值按钮1, &QAbstractButton::clicked, this, &主窗口::选10分风险题);
    connect(分值按钮2, &QAbstractButton::clicked, this, &主窗口::选20分风险题);
    connect(分值按钮3, &QAbstractButton::clicked, this, &主窗口::选30分风险题);
    connect(超级按钮8, &QAbstractButton::clicked, this, &主窗口::随机出题);
    connect(超级按钮4, &QAbstractButton::clicked, this, &主窗口::开始计时);
    connect(超级按钮9, &QAbstractButton::clicked, this, &主窗口::显隐答案);
    connect(&时钟1, &platform::IntervalTimer::tick, this, &主窗口::倒计时);
    connect(按钮1, &QAbstractButton::clicked, this, &主窗口::播放封面);
    connect(超级按钮5, &QAbstractButton::clicked, this, &主窗口::打开录分);
    connect(超级按钮6, &QAbstractButton::clicked, this, &主窗口::打开题库);
    connect(超级按钮7, &QAbstractButton::clicked, this, &主窗口::打开设置);
    connect(图片框7, &platform::PictureBox::doubleClicked, this, &主窗口::标题图片_被双击);
    connect(标签20, &platform::FeedbackLabel::feedback, this, &主窗口::热键分派);
}

void 主窗口::主窗口_创建完毕() {
    platform::enableVisualStyle(1);

    // Key q sizes the question label and key a the answer label.
    透明标签2->setFontSize(textToInteger(readIniValue(设置文件路径(), QStringLiteral("myset"), QStringLiteral("q"))));
    透明标签5->setFontSize(textToInteger(readIniValue(设置文件路径(), QStringLiteral("myset"), QStringLiteral("a"))));

    图片框7->setPictureBytes(readWholeFile(标题图片路径()));

    registerHotkeys();

    move(centredLeft(platform::screenWidth(), width()), y());

    // 答案背景 and 透明标签5 must start in the same state, because 显隐答案 flips each of them separately.
    for (QWidget* unit : std::initializer_list<QWidget*>{图片框1, 图片框2, 图片框3, 分值按钮1, 分值按钮2, 分值按钮3,
                                                         答案背景, 透明标签5})
        unit->hide();

    // The box comes once the screen is shown, ahead of any key pressed meanwhile: why the file cannot be
    // opened, or that it is read-only or locked by another program for now.
    const QString path = 数据库路径();
    const platform::Result<> connected = 数据库连接1.connect(path, QString());
    showDatabaseStartOnceShown(path, connected, 数据库连接1.warning());
}

void 主窗口::主窗口_将被销毁() {
    数据库连接1.close();
}

void 主窗口::registerHotkeys() {
    // Turns the table from dispatch order into registration order. Ctrl+V is the seventh row but
    // has registration 6, so it lands in slot 5, ahead of F1 with registration 7 in slot 6.
    std::array<const ContestHotkey*, 10> inOrder{};
    for (const ContestHotkey& key : contestHotkeys())
        inOrder[static_cast<std::size_t>(key.registration - 1)] = &key;
    QStringList taken;
    // The returned id is stored even when it reports failure. A refused key does not stop the
    // loop, so the remaining keys are still registered and one message names all the refused ones.
    for (const ContestHotkey* key : inOrder) {
        *key->id = platform::hotkeyService().registerHotkey(this, 标签20, key->modifier, key->virtualKey);
        if (*key->id == platform::kFailedRegistration)
            taken << QString::fromLatin1(key->name);
    }
    // The keys stay as registered; the operator learns which of them do nothing in this copy.
    if (!taken.isEmpty())
        showMessageOnceShown(
            QStringLiteral("以下热键已被其他程序（或另一个正在运行的本软件）占用，在本软件中按下它们不起作用：") +
                taken.join(QStringLiteral("、")),
            platform::errorTitle());
}

// Reached through the feedback signal of 标签20, the label registerHotkeys passes to the hotkey
// service. Only the id decides what runs.
void 主窗口::热键分派(int 热键标识, int 参数2) {
    Q_UNUSED(参数2);
    // Each test stands alone: every global equal to the id runs its command, the cover's only once it
    // has closed.
    for (const ContestHotkey& key : contestHotkeys())
        if (热键标识 == *key.id)
            (this->*key.command)();
}

void 主窗口::showDatabaseFailure(platform::DatabaseTask task, const platform::Failure& failure) {
    platform::showMessage(this, platform::messageForOperator(task, 数据库路径(), failure), platform::errorTitle());
}

// Narrows 记录集1 in two steps and returns the first failure; store is not attempted after a failed
// filter.
platform::Result<> 主窗口::filterAndStore(const QString& condition) {
    if (platform::Result<> filtered = 记录集1.filter(condition); !filtered)
        return filtered;
    return 记录集1.store();
}

void 主窗口::countUndrawn(const QString& statement) {
    // 随机出题 leaves the record set open after a draw, so it is closed before being bound again.
    // Every way out of this method closes it too.
    记录集1.close();
    记录集1.bind(数据库连接1);
    if (const platform::Result<> opened = 记录集1.open(statement); !opened) {
        // A failure is no empty bank: say why instead of "none left".
        透明标签6->setCaption(QString());
        // The caption is emptied before the box appears, so no count from an earlier choice stands
        // beside the error.
        showDatabaseFailure(platform::DatabaseTask::ReadQuestions, opened.failure());
        记录集1.close();
        return;
    }
    记录集1.moveAfterOpen();
    // A count that fails is no empty bank either.
    const platform::Result<int> counted = 记录集1.recordCount();
    if (!counted) {
        透明标签6->setCaption(QString());
        showDatabaseFailure(platform::DatabaseTask::ReadQuestions, counted.failure());
        记录集1.close();
        return;
    }
    const int n = *counted;
    if (n == 0) {
        透明标签6->setCaption(QString());
        platform::showMessage(this, kNoneLeft, platform::errorTitle());
    } else {
        透明标签6->setCaption(remainingLine(QString::number(n)));
    }
    记录集1.close();
}

void 主窗口::showRuleLine(const QString& text) {
    透明标签7->setCaption(text);
}

// Common path of 必答题 and 抢答题: clears the previous question, answer and clock, then counts what is
// left.
void 主窗口::chooseType(const QString& ruleLine, const QString& statement, const QString& type) {
    showRuleLine(ruleLine);
    透明标签5->hide();
    // Interval 0 stops the countdown, so a clock still running for the last question cannot tick
    // on into the new choice.
    时钟1.setInterval(0);
    透明标签1->setCaption(QString());
    透明标签2->setCaption(QString());
    // These three values are the reverse of those 随机出题 sets before it shows a question.
    透明标签2->版式开关2 = 0;
    透明标签2->版式开关1 = 1;
    透明标签2->版式开关3 = 1;
    // The text "0" makes 开始计时 keep the clock stopped until a draw writes a time limit here.
    透明标签3->setCaption(QStringLiteral("0"));
    分值按钮1->hide();
    分值按钮2->hide();
    分值按钮3->hide();
    答案背景->hide();
    countUndrawn(statement);
    // Set even when the count failed or found nothing, so the next draw follows the latest choice.
    当前题型 = type;
}

void 主窗口::选必答题() {
    chooseType(QStringLiteral("当前题型为必答题，回答正确加分，回答错误不加分不扣分。"),
               QStringLiteral("select * from 题库 where 类型='必答题' and 是否抽过='0'"), QStringLiteral("必答题"));
}

void 主窗口::选抢答题() {
    chooseType(QStringLiteral("当前题型为抢答题，回答正确加分，回答错误扣分。"),
               QStringLiteral("select * from 题库 where 类型='抢答题' and 是否抽过='0' "), QStringLiteral("抢答题"));
}

// Shows the three value buttons and counts risk questions of all values together. 当前题型 and 风险分值
// are set only once a value is chosen, in chooseRiskValue.
void 主窗口::选风险题() {
    showRuleLine(QStringLiteral("当前题型为风险题，回答正确加分，回答错误扣分。"));
    透明标签5->hide();
    分值按钮1->show();
    分值按钮2->show();
    分值按钮3->show();
    时钟1.setInterval(0);
    // Hidden here rather than emptied as in chooseType; 随机出题 shows the label again.
    透明标签2->hide();
    透明标签3->setCaption(QStringLiteral("0"));
    答案背景->hide();
    countUndrawn(QStringLiteral("select * from 题库 where 类型='风险题' and 是否抽过='0'"));
}

void 主窗口::chooseRiskValue(platform::PictureButton* ownButton, int value) {
    // Leaves only the chosen value's button visible as a badge. The hotkeys reach this directly,
    // so the button may have been hidden until now.
    for (platform::PictureButton* badge : {分值按钮1, 分值按钮2, 分值按钮3})
        badge->setVisible(badge == ownButton);
    答案背景->hide();
    透明标签5->hide();
    时钟1.setInterval(0);
    透明标签2->hide();
    透明标签3->setCaption(QStringLiteral("0"));
    // For value 20 the condition ends in 分值='20', so the count covers that value alone.
    countUndrawn(QStringLiteral("select * from 题库 where 类型='风险题' and 是否抽过='0' and 分值='%1'").arg(value));
    当前题型 = QStringLiteral("风险题");
    风险分值 = value;
}

void 主窗口::选10分风险题() {
    chooseRiskValue(分值按钮1, 10);
}

void 主窗口::选20分风险题() {
    chooseRiskValue(分值按钮2, 20);
}

void 主窗口::选30分风险题() {
    chooseRiskValue(分值按钮3, 30);
}

// Opens all questions of 当前题型, narrows them to the undrawn ones, picks one at random, reads it,
// marks it and only then shows it. The answer stays hidden until 显隐答案.
void 主窗口::随机出题() {
    透明标签5->hide();
    时钟1.setInterval(0);
    分值按钮1->hide();
    分值按钮2->hide();
    分值按钮3->hide();
    透明标签2->show();
    答案背景->hide();
    透明标签2->版式开关2 = 1;
    透明标签2->版式开关1 = 0;
    透明标签2->版式开关3 = 0;

    记录集1.bind(数据库连接1);
    // A statement, filter or store that fails draws nothing and says why, rather than "none left".
    // The type reaches the statement as a bound value, never as part of its text.
    if (const platform::Result<> opened = 记录集1.open(QStringLiteral("select * from 题库 where 类型=?"), {当前题型});
        !opened) {
        showDatabaseFailure(platform::DatabaseTask::ReadQuestions, opened.failure());
        return;
    }
    记录集1.moveAfterOpen();
    platform::Result<> kept = filterAndStore(QStringLiteral("是否抽过=0"));
    // Risk questions are narrowed a second time by value; after choosing 20 the condition is
    // 是否抽过=0 and 分值=20. The other types ignore 风险分值.
    if (kept && 当前题型 == QStringLiteral("风险题"))
        kept = filterAndStore(QStringLiteral("是否抽过=0 and 分值=") + QString::number(风险分值));
    if (!kept) {
        showDatabaseFailure(platform::DatabaseTask::ReadQuestions, kept.failure());
        return;
    }
    const platform::Result<int> counted = 记录集1.recordCount();
    if (!counted) {
        showDatabaseFailure(platform::DatabaseTask::ReadQuestions, counted.failure());
        return;
    }
    未抽题数 = *counted;
    if (未抽题数 == 0) {
        platform::showMessage(this, kNoneLeft, platform::errorTitle());
        return;
    }
    // The question about to be drawn is already taken off: with 12 undrawn the line says 11.
    透明标签6->setCaption(remainingLine(numberToText(未抽题数 - 1.0)));

    platform::seedRandomFromClock();
    记录集1.moveTo(0);
    // Bounds for a position counted from 0: 12 undrawn questions give 0 and 11, and a single one
    // gives 0 and 0.
    const int r = platform::randomBetween(0, static_cast<int>(std::trunc(未抽题数 - 1.0)));
    记录集1.moveTo(r);
    // A question whose fields cannot be read is not drawn: it is neither shown nor marked, and the operator
    // learns why. The mark is checked: unmarked, the question would come up again in a later draw, and the
    // operator must know.
    platform::Result<QString> question = 记录集1.readText(QStringLiteral("题目"));
    platform::Result<QString> answer = 记录集1.readText(QStringLiteral("答案"));
    platform::Result<QString> timeLimit = 记录集1.readText(QStringLiteral("限时"));
    // All three reads are checked before any result is moved out, so a failure leaves the 抽中
    // fields as the previous draw set them. Only the first failure is reported.
    for (const platform::Failure* failure : {&question.failure(), &answer.failure(), &timeLimit.failure()}) {
        if (failure->failed()) {
            showDatabaseFailure(platform::DatabaseTask::ReadQuestions, *failure);
            return;
        }
    }
    抽中题目 = std::move(question).value();
    抽中答案 = std::move(answer).value();
    抽中限时 = std::move(timeLimit).value();
    // Writes to the record chosen by moveTo(r), so the position must not change before this. A
    // failed mark is reported but does not return: the question is still shown.
    if (const platform::Result<> marked = 记录集1.writeText(QStringLiteral("是否抽过"), QStringLiteral("1")); !marked)
        showDatabaseFailure(platform::DatabaseTask::MarkDrawn, marked.failure());

    透明标签5->setCaption(抽中答案);
    透明标签2->setCaption(抽中题目);
    // Only displays the limit; ticking waits for 开始计时.
    透明标签3->setCaption(抽中限时);
}

void 主窗口::开始计时() {
    // With "30" showing, the clock ticks every 1000 ms; with "0" there is nothing to count and it
    // is stopped.
    if (透明标签3->caption() == QStringLiteral("0"))
        时钟1.setInterval(0);
    else
        时钟1.setInterval(1000);
}

void 主窗口::倒计时() {
    // The caption is read, lowered by one and written back on each tick. From "2" the first tick
    // shows "1", and the second shows "0" and stops the clock.
    透明标签3->setCaption(numberToText(textToNumber(透明标签3->caption()) - 1));
    if (透明标签3->caption() == QStringLiteral("0"))
        时钟1.setInterval(0);
}

void 主窗口::显隐答案() {
    // isHidden reads the unit's own flag, not whether it is on screen. Choosing a type or drawing
    // hides the answer and its background together, so the two flips stay in step.
    答案背景->setVisible(答案背景->isHidden());
    分值按钮1->hide();
    分值按钮2->hide();
    分值按钮3->hide();
    透明标签5->setVisible(透明标签5->isHidden());
}
