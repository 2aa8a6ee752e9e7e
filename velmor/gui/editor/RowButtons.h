#pragma once

#include <QPushButton>

#include <array>

// The five buttons under a grid page that edit its rows, in the order they stand on the page:
// clear the fields, new row, insert, correct, delete.
using RowButtonSet = std::array<QPushButton *, 5>;

template <class Page>
RowButtonSet MakeRowButtons(Page *page, QWidget *parent, void (Page::*clear)(), void (Page::*add)(),
                            void (Page::*insert)(), void (Page::*correct)(), void (Page::*remove)())
{
    const char *titles[5] = {"Wyczyść", "Nowe", "Wstaw", "Korekta", "Usuń"};
    void (Page::*handlers[5])() = {clear, add, insert, correct, remove};
    RowButtonSet buttons;
    for (int i = 0; i < 5; ++i) {
        buttons[i] = new QPushButton(QString::fromUtf8(titles[i]), parent);
        QObject::connect(buttons[i], &QPushButton::clicked, page, handlers[i]);
    }
    return buttons;
}
