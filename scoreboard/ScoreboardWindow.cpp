#include "scoreboard/ScoreboardWindow.h"

#include "assets/ContestPictures.h"
#include "core/Conversions.h"
#include "core/Files.h"
#include "core/GlobalState.h"
#include "core/IniFile.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/system/Screen.h"
#include "scoreboard/ScoreboardGeometry.h"
#include "scoreboard/ScoreboardWindowDefinition.h"

#include <algorithm>
#include <limits>

namespace {

platform::StoredWindow::Definition windowDefinition() {
    return {.title = QString(), .geometry = QRect(50, 0, scoreboard::kBoardWidth, 768), .border = false};
}

const QString kTeamsQuery = QStringLiteral("select * from 分数 order by id");

} // namespace

计分窗口::计分窗口(数据库连接& 主窗口连接)
    : StoredWindow(windowDefinition()), 主窗口连接_(主窗口连接), units_(this, QStringLiteral("scoreboard")) {
    contestPicturesInit();
    setBackgroundPicture(platform::LazyPicture::fromFile(units_.picturePath(QStringLiteral("background")),
                                                         platform::LazyPicture::Reading::StartedNow));
    buildUnits();
    bindEvents();
    计分窗口_创建完毕();
}

void 计分窗口::buildUnits() {
    units_.build(scoreboardUnits());
    for (int k = 1; k <= scoreboard::kMostTeams; ++k) {
        bars_[slot(k)] = units_.get<platform::PictureBox>(QStringLiteral("图片框%1").arg(k));
        nameLabels_[slot(k)] = units_.get<platform::TransparentLabel>(QStringLiteral("透明标签%1").arg(k));
        scoreLabels_[slot(k)] = units_.get<platform::TransparentLabel>(QStringLiteral("透明标签%1").arg(10 + k));
        plusButtons_[slot(k)] = units_.get<QPushButton>(QStringLiteral("按钮%1").arg(k));
        minusButtons_[slot(k)] = units_.get<QPushButton>(QStringLiteral("按钮%1").arg(10 + k));
    }
    标签1 = units_.get<QLabel>(QStringLiteral("标签1"));
}

void 计分窗口::bindEvents() {
    using Handler = void (计分窗口::*)();
    const Handler plus[] = {&计分窗口::按钮1_被单击, &计分窗口::按钮2_被单击, &计分窗口::按钮3_被单击,
                            &计分窗口::按钮4_被单击, &计分窗口::按钮5_被单击, &计分窗口::按钮6_被单击,
                            &计分窗口::按钮7_被单击, &计分窗口::按钮8_被单击, &计分窗口::按钮9_被单击,
                            &计分窗口::按钮10_被单击};
    const Handler minus[] = {&计分窗口::按钮11_被单击, &计分窗口::按钮12_被单击, &计分窗口::按钮13_被单击,
                             &计分窗口::按钮14_被单击, &计分窗口::按钮15_被单击, &计分窗口::按钮16_被单击,
                             &计分窗口::按钮17_被单击, &计分窗口::按钮18_被单击, &计分窗口::按钮19_被单击,
                             &计分窗口::按钮20_被单击};
    for (int k = 1; k <= scoreboard::kMostTeams; ++k) {
        connect(plusButton(k), &QAbstractButton::clicked, this, plus[slot(k)]);
        connect(minusButton(k), &QAbstractButton::clicked, this, minus[slot(k)]);
    }
}

void 计分窗口::计分窗口_创建完毕() {
    for (int k = 1; k <= scoreboard::kMostTeams; ++k)
        plusButton(k)->hide();
    for (int k = 1; k <= scoreboard::kMostTeams; ++k)
        minusButton(k)->hide();

    platform::enableVisualStyle(1);

    move(centredLeft(platform::screenWidth(), width()), y());

    // No statement runs on this connection, but it tells what is wrong with the file before the operator
    // looks at an empty board.
    const QString path = 数据库路径();
    const platform::Result<> connected = 数据库连接1.connect(path, QString());

    最高分 = textToInteger(readIniValue(设置文件路径(), QStringLiteral("myset"), QStringLiteral("max")));

    读取分数表();
    刷新计分板(队伍分数);

    标签1->setText(QString::number(队伍数) + QStringLiteral("个队，间距是") + QString::number(间距));

    // The box names the file and says what is wrong with it; it comes over the board once it is shown.
    showDatabaseStartOnceShown(path, connected, 数据库连接1.warning(), platform::DatabaseTask::ReadTeams, loaded_);
}

void 计分窗口::读取分数表() {
    记录集1.close();
    记录集1.bind(主窗口连接_);
    loaded_ = 记录集1.open(kTeamsQuery);
    记录集1.moveAfterOpen();
    // The board has ten columns and the team arrays ten slots: the first ten teams in id order are shown. A
    // count that fails shows no team, and says why.
    const platform::Result<int> counted = 记录集1.recordCount();
    if (loaded_ && !counted)
        loaded_ = counted.failure();
    队伍数 = std::min(counted.valueOr(0), scoreboard::kMostTeams);
    间距 = scoreboard::gapFor(队伍数);
    QStringList missingFields;
    platform::Failure readFailure;
    // A failed read is a missing field only when the record set says so; any other (a lock, a row that another
    // program deleted meanwhile) is told in its own words. A slot keeps its value when its field is not read.
    const auto noteFailure = [&](const QString& field, const platform::Failure& failure) {
        if (failure.code == platform::FailureCode::NoSuchField) {
            if (!missingFields.contains(field))
                missingFields << field;
        } else if (!readFailure.failed()) {
            readFailure = failure;
        }
    };
    for (int i = 1; i <= 队伍数; ++i) {
        记录集1.moveTo(i - 1);
        if (const platform::Result<int> score = 记录集1.readInteger(QStringLiteral("分数")))
            队伍分数.set(i, *score);
        else
            noteFailure(QStringLiteral("分数"), score.failure());
        if (const platform::Result<QString> name = 记录集1.readText(QStringLiteral("选手")))
            队伍名称.set(i, *name);
        else
            noteFailure(QStringLiteral("选手"), name.failure());
    }
    if (!missingFields.isEmpty())
        loaded_ = platform::Failure{platform::FailureCode::FieldsNotFound,
                                    platform::tableAndFields(QStringLiteral("分数"), missingFields)};
    else if (readFailure.failed())
        loaded_ = readFailure;
}

int 计分窗口::计算柱高(int 分数) const {
    return scoreboard::barHeight(分数, 最高分);
}

int 计分窗口::计算柱顶(int 分数) const {
    return scoreboard::barTop(计算柱高(分数));
}

void 计分窗口::刷新计分板(BoundedArray<int, 10>& 分数表) {
    using namespace scoreboard;
    // The bars from the scores as they stand before the reload. A negative height shows no bar; its top
    // still follows the rule.
    for (int k = 1; k <= kMostTeams; ++k) {
        platform::PictureBox* box = bar(k);
        box->setGeometry(box->x(), 计算柱顶(分数表.at(k)), box->width(), std::max(0, 计算柱高(分数表.at(k))));
    }

    读取分数表();

    for (int k = 1; k <= kMostTeams; ++k)
        scoreLabel(k)->setCaption(QString::number(分数表.at(k)));
    for (int k = 1; k <= kMostTeams; ++k)
        nameLabel(k)->setCaption(队伍名称.at(k));

    if (队伍数 >= 1 && 队伍数 <= kMostTeams) {
        const int teams = 队伍数;
        for (int k = 1; k <= teams; ++k) {
            bar(k)->show();
            bar(k)->move(columnLeft(间距, k), bar(k)->y());
        }
        for (int k = 1; k <= teams; ++k) {
            nameLabel(k)->show();
            nameLabel(k)->move(columnLeft(间距, k), nameLabel(k)->y());
        }
        for (int k = 1; k <= teams; ++k) {
            scoreLabel(k)->show();
            scoreLabel(k)->move(columnLeft(间距, k), scoreLabelTop(计算柱顶(分数表.at(k))));
        }
        for (int k = 1; k <= teams; ++k)
            plusButton(k)->show();
        for (int k = 1; k <= teams; ++k)
            minusButton(k)->show();
    }

    // Every team's buttons follow its name label, also the hidden ones of the teams that are not there.
    for (int k = 1; k <= kMostTeams; ++k)
        plusButton(k)->move(nameLabel(k)->x(), plusButton(k)->y());
    for (int k = 1; k <= kMostTeams; ++k)
        minusButton(k)->move(minusLeft(plusButton(k)->x()), minusButton(k)->y());
}

void 计分窗口::changeScore(int team, int change) {
    const int stored = 队伍分数.at(team);
    const qint64 changed = qint64(stored) + change;
    QString failure;
    if (changed < std::numeric_limits<int>::min() || changed > std::numeric_limits<int>::max()) {
        failure = QStringLiteral("分数超出可以保存的范围");
    } else {
        队伍分数.set(team, static_cast<int>(changed));
        记录集1.close();
        // The binding to the contest screen's connection from the last load stays.
        if (const platform::Result<> written = writeScore(team); !written)
            failure = platform::reasonForOperator(written.failure());
        记录集1.close();
    }
    // A score the table did not take is not kept in memory either: the board goes on showing the stored one.
    if (!failure.isEmpty())
        队伍分数.set(team, stored);

    刷新计分板(队伍分数);

    if (!failure.isEmpty())
        platform::showMessage(
            this, QStringLiteral("无法把“%1”的分数写入数据库，分数未改变：").arg(队伍名称.at(team)) + failure,
            platform::errorTitle());
}

platform::Result<> 计分窗口::writeScore(int team) {
    if (platform::Result<> opened = 记录集1.open(kTeamsQuery); !opened)
        return opened;
    // The team's row by its place in id order, never by the value of its id.
    记录集1.moveTo(team - 1);
    if (platform::Result<> written = 记录集1.writeInteger(QStringLiteral("分数"), 队伍分数.at(team)); !written)
        return written;
    return 记录集1.store();
}

void 计分窗口::加分(int 队号) {
    changeScore(队号, 10);
}

void 计分窗口::减分(int 队号) {
    changeScore(队号, -10);
}

void 计分窗口::按钮1_被单击() {
    加分(1);
}
void 计分窗口::按钮2_被单击() {
    加分(2);
}
void 计分窗口::按钮3_被单击() {
    加分(3);
}
void 计分窗口::按钮4_被单击() {
    加分(4);
}
void 计分窗口::按钮5_被单击() {
    加分(5);
}
void 计分窗口::按钮6_被单击() {
    加分(6);
}
void 计分窗口::按钮7_被单击() {
    加分(7);
}
void 计分窗口::按钮8_被单击() {
    加分(8);
}
void 计分窗口::按钮9_被单击() {
    加分(9);
}
void 计分窗口::按钮10_被单击() {
    加分(10);
}
void 计分窗口::按钮11_被单击() {
    减分(1);
}
void 计分窗口::按钮12_被单击() {
    减分(2);
}
void 计分窗口::按钮13_被单击() {
    减分(3);
}
void 计分窗口::按钮14_被单击() {
    减分(4);
}
void 计分窗口::按钮15_被单击() {
    减分(5);
}
void 计分窗口::按钮16_被单击() {
    减分(6);
}
void 计分窗口::按钮17_被单击() {
    减分(7);
}
void 计分窗口::按钮18_被单击() {
    减分(8);
}
void 计分窗口::按钮19_被单击() {
    减分(9);
}
void 计分窗口::按钮20_被单击() {
    减分(10);
}
