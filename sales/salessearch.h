#pragma once

#include "app/searchdialog.h"

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace platform {
class DateEdit;
class DBGrid;
class Query;
} // namespace platform

// The grid's highlighted row in black bold on white, whatever the style's
// colours, as the sales searches draw it.
void highlightSelectedRow(platform::DBGrid *grid);

// The product searches' options over the grid (check boxes, left to right)
// with the legend of the colours colourByMaterial gives the rows: raw
// material blue, unfinished red, finished black.
void addMaterialOptions(QWidget *body, const QList<QWidget *> &options);
// The products whose description matches :texto, by description, narrowed
// as the product searches' boxes ask.
struct ProductFilter
{
    bool finishedOnly = false;
    bool inStockOnly = false;
    bool notDeleted = false;
};
QString productSearchSql(const ProductFilter &filter);
void colourByMaterial(platform::DBGrid *grid);

// The footer of a list: `sql` over the list's conditions, with the values the
// list was opened with.
void reopenTotals(platform::Query &totals, const QString &sql, platform::Query &list);

// The period of an order search, "d1" and "d2", from two months back to today.
void orderPeriod(QWidget *parent, platform::DateEdit **d1, platform::DateEdit **d2);

// The count and money total under an order list, in framed labels
// "lblQuantidade" and "lblTotal" read from the query "qryTotais".
struct OrderListTotals
{
    OrderListTotals(QObject *owner, QWidget *parent, const QString &countCaption,
                    const QString &totalCaption);
    // `sql` gives "quantidade" and "Valor" over the list's own conditions.
    void show(const QString &sql, platform::Query &list);

    platform::Query *query = nullptr;
    QLabel *count = nullptr;
    QLabel *total = nullptr;
    QHBoxLayout *row = nullptr; // right-aligned captions and labels
};

// The searches of the sales order screen: a caption over the text field that
// says what to type, Enter in the field runs the search and leaves the focus
// there (a row is chosen in the grid), the highlighted row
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
