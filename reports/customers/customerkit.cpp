/*
 * Holds the helpers that customer reports share: birthday ranges, striped grid rows, detail fields
 * and list totals. Birthdays are compared as numbers of the form month * 100 + day, once in C++
 * and once in SQL, and the two tests must stay alike. The widget helpers attach to a grid or page
 * that the caller owns.
 */
#include "reports/customers/customerkit.h"

#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/print/printdata.h"
#include "reports/sales/saleskit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace platform;

namespace customers {

std::optional<int> birthdayKey(const QString &typed)
{
    bool dayRead = false, monthRead = false;
    // Fixed positions are read, so single digits need padding: "05/03" gives 305, while "5/3"
    // yields "5/" as the day, which is no number, and the result is empty.
    const int day = typed.mid(0, 2).trimmed().toInt(&dayRead);
    const int month = typed.mid(3, 2).trimmed().toInt(&monthRead);
    // A leap year, so that 29/02 is a day.
    if (!dayRead || !monthRead || !QDate::isValid(2000, month, day))
        return std::nullopt;
    return month * 100 + day;
}

bool inBirthdayRange(int birthday, int from, int to)
{
    // With from 1220 and to 110 the second test applies: 1225 and 105 are inside, 615 is not.
    // Equal bounds mean that single day.
    return from <= to ? birthday >= from && birthday <= to : birthday >= from || birthday <= to;
}

QString birthdayCondition(const QString &column, int from, int to)
{
    const QString day = QStringLiteral("(month(%1) * 100 + dayofmonth(%1))").arg(column);
    // The outer parentheses of the second form keep its "or" together when the caller joins the
    // condition to others with "and".
    return from <= to ? day + QStringLiteral(" between :de and :ate")
                      : QStringLiteral("(%1 >= :de or %1 <= :ate)").arg(day);
}

namespace {

class StripedRows : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option is const and lacks the cell's text; initStyleOption fills the copy from the
        // model. Selection is tested before the stripe, so a selected row keeps the palette's
        // highlight colours.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const bool odd = (index.row() + 1) % 2 == 1;
        const bool selected = cell.state & QStyle::State_Selected;
        const QColor back = selected ? cell.palette.color(QPalette::Highlight) : odd ? QColor(Qt::gray) : QColor(Qt::white);
        const QColor ink = selected ? cell.palette.color(QPalette::HighlightedText) : odd ? QColor(Qt::white) : QColor(Qt::black);
        painter->save();
        painter->fillRect(cell.rect, back);
        painter->setPen(ink);
        painter->setFont(cell.font);
        // The text loses 2 pixels on each side, hence the width less 4 when it is shortened with
        // an ellipsis.
        painter->drawText(cell.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          cell.fontMetrics.elidedText(cell.text, Qt::ElideRight, cell.rect.width() - 4));
        painter->restore();
    }
};

} // namespace

void stripeRows(DBGrid *grid)
{
    // A view does not own its delegate, so the grid is made its parent and deletes it.
    grid->setItemDelegate(new StripedRows(grid));
}

void addDetailFields(QWidget *page, Query *list, std::initializer_list<DetailField> fields)
{
    // Installs the page's layout, so the page must not have one yet and this is called once for
    // each page.
    auto *form = new QFormLayout(page);
    for (const DetailField &f : fields) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->setReadOnly(true);
        edit->setMinimumWidth(f.field == QLatin1String("cliente") || f.field == QLatin1String("endereco")
                                  ? 420 : 160);
        new EditBinder(edit, list, f.field);
        form->addRow(f.caption, edit);
    }
}

void openListFigures(Query *totals, const Query &list, const QString &field)
{
    const QueryRows rows(list);
    Money sum;
    // A value that is no number counts as 0 in the sum, yet its row still counts in "qtde". With
    // no rows the total is null rather than 0, which tells an empty list from one that adds up to
    // nothing.
    for (int row = 0; row < rows.count(); ++row)
        sum += Money::fromDouble(printNumber(rows.value(row, field)).value_or(0));
    openFigures(totals, {{QStringLiteral("qtde"), qint64(rows.count())},
                         {QStringLiteral("total"), rows.count() > 0 ? QVariant(sum.toDouble()) : QVariant()}});
}

} // namespace customers
