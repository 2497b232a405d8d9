/*
 * The sales searches share their window layout, row colours, product statement and list totals
 * here. SalesSearch changes the setup before the base dialog is built, then moves the prompt and
 * field above the grid. The product helpers work as a set: productSearchSql selects the whole row,
 * from which colourByMaterial reads materiaprima, and addMaterialOptions shows the matching
 * legend. For order lists, OrderListTotals runs its own statement with the values already bound to
 * the list, through reopenTotals.
 */
#include "sales/salessearch.h"

#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The highlighted row in black bold on white, whatever the style's colours.
class HighlightedRow : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it fills the font, palette and background from the model
    // and would overwrite these changes. Unselected rows keep what the model gave them.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        option->font.setBold(true);
        // Both the highlight and the background brush turn white, so a row's own background does
        // not show through. The black text also replaces the material colour while the row is
        // selected.
        option->palette.setColor(QPalette::Highlight, Qt::white);
        option->palette.setColor(QPalette::HighlightedText, Qt::black);
        option->backgroundBrush = QBrush(Qt::white);
    }
};

} // namespace

namespace {

// Any value other than "S" or "I", an empty one included, is treated as a finished product and
// drawn black.
QColor inkOf(const QString &materiaprima)
{
    if (materiaprima == u"S")
        return Qt::blue;
    if (materiaprima == u"I")
        return Qt::red;
    return Qt::black;
}

// A coloured square after its caption.
QWidget *legendItem(QWidget *parent, const QString &caption, const QColor &colour)
{
    auto *item = new QWidget(parent);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(caption, item));
    auto *square = new QLabel(item);
    square->setFixedSize(14, 14);
    // A child widget does not paint its Window colour by itself; without this the square would
    // stay invisible.
    square->setAutoFillBackground(true);
    QPalette p = square->palette();
    p.setColor(QPalette::Window, colour);
    square->setPalette(p);
    row->addWidget(square);
    return item;
}

} // namespace

// The body must already have a QVBoxLayout, as the cast is unchecked. The row goes in at index 0,
// above what is there, and the stretch pushes the legend to the right.
void addMaterialOptions(QWidget *body, const QList<QWidget *> &options)
{
    auto *row = new QHBoxLayout;
    for (QWidget *option : options)
        row->addWidget(option);
    row->addStretch(1);
    // These three colours repeat those of inkOf and have to change together with it.
    row->addWidget(legendItem(body, QStringLiteral("Matéria-Prima:"), Qt::blue));
    row->addWidget(legendItem(body, QStringLiteral("Produto Inacabado:"), Qt::red));
    row->addWidget(legendItem(body, QStringLiteral("Produto Final:"), Qt::black));
    static_cast<QVBoxLayout *>(body->layout())->insertLayout(0, row);
}

QString productSearchSql(const ProductFilter &filter)
{
    // %1 is the conditions of the boxes, never typed text.
    static const QString products = QStringLiteral(R"(
select *
from cadprod
where descricao like :texto
  %1
order by descricao)");
    // Each condition starts with "and" because it follows the like in the where clause. With
    // finishedOnly and notDeleted set, %1 becomes the materiaprima and excluido tests; with no
    // flag set it becomes empty and only :texto narrows the list.
    QString conditions;
    if (filter.finishedOnly)
        conditions += QStringLiteral("and cadprod.materiaprima = 'N'\n");
    if (filter.inStockOnly)
        conditions += QStringLiteral("and cadprod.qtestoque > 0\n");
    if (filter.notDeleted)
        conditions += QStringLiteral("and cadprod.excluido = 'N'\n");
    return products.arg(conditions);
}

void colourByMaterial(platform::DBGrid *grid)
{
    // The style is worked out from the row passed in, so the grid's query must select
    // materiaprima.
    grid->datasetModel()->rowStyle = [](const platform::Query &product, int) {
        return platform::RowStyle{{}, QBrush(inkOf(product.FieldByName(QStringLiteral("materiaprima")).AsString()))};
    };
    highlightSelectedRow(grid);
}

void highlightSelectedRow(platform::DBGrid *grid)
{
    // The view does not own its delegate, so the grid is made its parent and deletes it. A second
    // call replaces the delegate in use; the earlier one lives until the grid goes.
    grid->setItemDelegate(new HighlightedRow(grid));
}

void reopenTotals(platform::Query &totals, const QString &sql, platform::Query &list)
{
    totals.Close();
    totals.setSql(sql);
    // The names come from the new statement, so it may use fewer parameters than the list, but
    // each one it uses must be a parameter of the list too.
    for (const QString &name : totals.paramNames())
        totals.bind(name, list.ParamByName(name).value());
    totals.Open();
}

void orderPeriod(QWidget *parent, platform::DateEdit **d1, platform::DateEdit **d2)
{
    *d1 = new platform::DateEdit(parent);
    (*d1)->setObjectName(QStringLiteral("d1"));
    *d2 = new platform::DateEdit(parent);
    (*d2)->setObjectName(QStringLiteral("d2"));
    // The day is read once, from the server's clock, so both ends rest on the same date: on 30
    // June the period starts on 1 May.
    const QDate today = platform::ServerClock::today();
    (*d1)->setDate(today.addDays(-60));
    (*d2)->setDate(today);
}

// The query belongs to owner and the labels to parent, but row has no parent until the caller adds
// it to a layout.
OrderListTotals::OrderListTotals(QObject *owner, QWidget *parent, const QString &countCaption,
                                 const QString &totalCaption)
    : query(new platform::Query(owner)), count(new QLabel(parent)), total(new QLabel(parent)),
      row(new QHBoxLayout)
{
    query->setObjectName(QStringLiteral("qryTotais"));
    query->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    count->setObjectName(QStringLiteral("lblQuantidade"));
    total->setObjectName(QStringLiteral("lblTotal"));
    for (QLabel *l : {count, total}) {
        l->setMinimumWidth(100);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
    }
    row->addStretch(1);
    row->addWidget(new QLabel(countCaption, parent));
    row->addWidget(count);
    row->addWidget(new QLabel(totalCaption, parent));
    row->addWidget(total);
}

void OrderListTotals::show(const QString &sql, platform::Query &list)
{
    // The totals must be opened before the labels are set, since both read the query's current
    // row.
    reopenTotals(*query, sql, list);
    count->setText(query->FieldByName(QStringLiteral("quantidade")).AsString());
    total->setText(platform::FormatFloat(QStringLiteral("##,##0.00"),
                                         query->FieldByName(QStringLiteral("Valor")).AsMoney()));
}

// The lambda edits the setup before SearchDialog receives it, so these four values win over
// whatever the derived search had set.
SalesSearch::SalesSearch(QWidget *owner, Setup setup)
    : SearchDialog(owner, [&] {
          setup.searchOnEnter = true;
          // Enter only lists; a row is chosen in the grid (Down goes there).
          setup.enterStaysInEdit = true;
          setup.escCloses = true;
          setup.exitCaption = QStringLiteral("Sair [ESC]");
          return setup;
      }())
{
    // The caption over the field, "[ENTER]" beside it, above the grid; the
    // header keeps the exit button.
    header()->removeWidget(promptLabel);
    header()->removeWidget(searchEdit);
    promptLabel->setParent(Panel2);
    searchEdit->setParent(Panel2);
    m_fieldColumn = new QVBoxLayout;
    m_fieldColumn->addWidget(promptLabel);
    m_fieldRow = new QHBoxLayout;
    m_fieldRow->addWidget(searchEdit, 1);
    m_fieldRow->addWidget(new QLabel(QStringLiteral("[ENTER]"), Panel2));
    m_fieldColumn->addLayout(m_fieldRow);
    body()->insertLayout(0, m_fieldColumn);
    // With the prompt and field gone, the leading stretch keeps what remains in the header at the
    // right.
    header()->insertStretch(0, 1);
    highlightSelectedRow(DBGrid1);
}

// The cast holds only while Panel2 is laid out by a QVBoxLayout.
QVBoxLayout *SalesSearch::body() const
{
    return static_cast<QVBoxLayout *>(Panel2->layout());
}
