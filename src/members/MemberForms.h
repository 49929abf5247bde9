#pragma once

#include "app/kit/Layouts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <initializer_list>
#include <tuple>
#include <utility>

// The pieces the members' small money windows share.
namespace lanxi::memberforms {

// A shown figure (number, name, balance): red and bold.
inline QLabel* figure(const char* name) {
    auto* l = named(new QLabel, name);
    l->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    return l;
}

// "确定" (BitBtn1) and "取消" (BitBtn2); Enter on a button presses it.
inline std::pair<QPushButton*, QPushButton*> okAndCancel() {
    auto* ok = named(new QPushButton(QStringLiteral("确定")), "BitBtn1");
    auto* cancel = named(new QPushButton(QStringLiteral("取消")), "BitBtn2");
    for (QPushButton* b : {ok, cancel}) b->setAutoDefault(true);
    return {ok, cancel};
}

// One row per field: its caption right-aligned, the field beside it.
inline QGridLayout* captionedFields(std::initializer_list<std::pair<const char*, QWidget*>> rows) {
    auto* grid = new QGridLayout;
    int i = 0;
    for (const auto& [caption, field] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), i, 0, Qt::AlignRight);
        grid->addWidget(field, i++, 1);
    }
    return grid;
}

}  // namespace lanxi::memberforms
