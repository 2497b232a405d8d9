/*
 * Gives one grid column a cream background through a delegate that fills in the brush where the
 * model supplies none.
 */
#include "finance/cheques/creamcolumn.h"

#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

#include <QStyledItemDelegate>

namespace {

class CreamCells : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(Qt::BackgroundRole).isValid())
            option->backgroundBrush = QColor(0xFF, 0xFB, 0xF0);
    }
};

} // namespace

void creamColumn(platform::DBGrid *grid, int column)
{
    // The view does not own its delegates; the grid as parent deletes this one.
    grid->setItemDelegateForColumn(column, new CreamCells(grid));
}
