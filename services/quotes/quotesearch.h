#pragma once

#include "app/searchdialog.h"

class QHBoxLayout;
class QVBoxLayout;

// The searches of the quote screen: a caption over the text field that says
// what to type, the grid under it with its highlighted row in black bold on
// white, "Sair [ESC]" and Esc leave without a pick, and the search runs once
// when the window opens. A pick is handed to the quote screen, which runs its
// own steps with it; a pick the screen refuses leaves the search open.
class QuoteSearch : public SearchDialog
{
    Q_OBJECT

public:
    void pick() override;

protected:
    QuoteSearch(QWidget *owner, Setup setup);
    // The caption and its field, over the grid.
    QVBoxLayout *fieldColumn() const { return m_fieldColumn; }
    // The field and what follows it, left to right.
    QHBoxLayout *fieldRow() const { return m_fieldRow; }
    QVBoxLayout *body() const;

private:
    QVBoxLayout *m_fieldColumn = nullptr;
    QHBoxLayout *m_fieldRow = nullptr;
    QString m_pickField;
};

// The product searches of the quote and service order screens: the same
// columns, picked by reference, products coloured by class (raw material blue,
// unfinished red, finished black; out of line yellow on grey), and a product
// out of line listed but refused at the pick.
class ProductSearch : public QuoteSearch
{
    Q_OBJECT

public:
    void pick() override;

protected:
    ProductSearch(QWidget *owner, Setup setup);
};

// The setup of a product search under that name, prompt and statement.
SearchDialog::Setup productSearchSetup(const QString &objectName, const QString &prompt,
                                       const QString &sql);
