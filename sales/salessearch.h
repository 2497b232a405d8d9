#pragma once

#include "app/searchdialog.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The searches of the sales order screen: a caption over the text field that
// says what to type, Enter in the field runs the search, the highlighted row
// stands out in black bold on white, Esc and "Sair [ESC]" leave without a
// pick, and the search runs once when the window opens.
class SalesSearch : public SearchDialog
{
    Q_OBJECT

protected:
    SalesSearch(QWidget *owner, Setup setup);
    // The caption and its field, over the grid.
    QVBoxLayout *fieldColumn() const { return m_fieldColumn; }
    // The field and "[ENTER]", left to right.
    QHBoxLayout *fieldRow() const { return m_fieldRow; }
    // The body: the field column, the grid, and what a search adds under it.
    QVBoxLayout *body() const;

private:
    QVBoxLayout *m_fieldColumn = nullptr;
    QHBoxLayout *m_fieldRow = nullptr;
};
