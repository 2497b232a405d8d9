#pragma once

#include "app/searchdialog.h"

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
    // Under the caption and its field, left of the exit button.
    QVBoxLayout *fieldColumn() const { return m_fieldColumn; }
    // The part of the body under the grid.
    QVBoxLayout *body() const;

private:
    QVBoxLayout *m_fieldColumn = nullptr;
};
