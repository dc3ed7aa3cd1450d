#pragma once

#include "core/BoundedArray.h"
#include "platform/database/DatabaseConnection.h"
#include "platform/database/RecordSet.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/StoredWindow.h"
#include "platform/widgets/TransparentLabel.h"
#include "platform/widgets/UnitTable.h"

#include <QLabel>
#include <QPushButton>

#include <array>

// The scoreboard: up to ten teams side by side, each with its bar, score, name and a "+" and "-" button.
// It runs every query on the contest screen's connection, which the opener passes in and which outlives
// the window; its own connection is opened and checked but carries no statement.
class 计分窗口 : public platform::StoredWindow {
public:
    explicit 计分窗口(数据库连接& 主窗口连接);

    // The unit of the stored definition with that name.
    QWidget* unit(const QString& name) const { return units_.widget(name); }

    void 计分窗口_创建完毕();
    void 读取分数表();
    void 刷新计分板(BoundedArray<int, 10>& 分数表);
    int 计算柱高(int 分数) const;
    int 计算柱顶(int 分数) const;
    void 加分(int 队号);
    void 减分(int 队号);

    void 按钮1_被单击();
    void 按钮2_被单击();
    void 按钮3_被单击();
    void 按钮4_被单击();
    void 按钮5_被单击();
    void 按钮6_被单击();
    void 按钮7_被单击();
    void 按钮8_被单击();
    void 按钮9_被单击();
    void 按钮10_被单击();
    void 按钮11_被单击();
    void 按钮12_被单击();
    void 按钮13_被单击();
    void 按钮14_被单击();
    void 按钮15_被单击();
    void 按钮16_被单击();
    void 按钮17_被单击();
    void 按钮18_被单击();
    void 按钮19_被单击();
    void 按钮20_被单击();

    // Team k's units (k from 1 to 10): 图片框k, 透明标签k, 透明标签(10+k), 按钮k, 按钮(10+k).
    platform::PictureBox* bar(int team) const { return bars_.at(slot(team)); }
    platform::TransparentLabel* nameLabel(int team) const { return nameLabels_.at(slot(team)); }
    platform::TransparentLabel* scoreLabel(int team) const { return scoreLabels_.at(slot(team)); }
    QPushButton* plusButton(int team) const { return plusButtons_.at(slot(team)); }
    QPushButton* minusButton(int team) const { return minusButtons_.at(slot(team)); }

    QLabel* 标签1 = nullptr;
    数据库连接 数据库连接1;
    记录集 记录集1;

private:
    void buildUnits();
    void bindEvents();
    // What 加分 and 减分 share: the score in memory, its row, the redraw, and a failed write reported.
    void changeScore(int team, int change);
    // The team's score in memory written to its row: open, move to the row, write, store.
    platform::Result<> writeScore(int team);
    static std::size_t slot(int team) { return static_cast<std::size_t>(team - 1); }

    数据库连接& 主窗口连接_;
    // How the last load went, for the one box of an opening.
    platform::Result<> loaded_;

    platform::WindowUnits units_;
    std::array<platform::PictureBox*, 10> bars_{};
    std::array<platform::TransparentLabel*, 10> nameLabels_{};
    std::array<platform::TransparentLabel*, 10> scoreLabels_{};
    std::array<QPushButton*, 10> plusButtons_{};
    std::array<QPushButton*, 10> minusButtons_{};
};
