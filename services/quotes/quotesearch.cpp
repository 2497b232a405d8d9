/*
 * Adapts the shared search dialog to the quote screens: the constructors adjust its setup, move
 * the prompt and field above the grid and restyle the rows. A pick reads the field named in the
 * setup from the query's current row and hands it to the target. ProductSearch puts its own
 * refusal in front of that, then goes on to the QuoteSearch pick.
 */
#include "services/quotes/quotesearch.h"

#include "platform/data/query.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The highlighted row in black bold on white, whatever the style's colours.
class HighlightedRow : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model first; run later, it would put the row's
        // own colours back over these.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        option->font.setBold(true);
        option->palette.setColor(QPalette::Highlight, Qt::white);
        option->palette.setColor(QPalette::HighlightedText, Qt::black);
        option->backgroundBrush = QBrush(Qt::white);
    }
};

} // namespace

// The lambda changes the setup before the base class receives it, overriding what the caller set
// for these names and for Esc. It returns a copy, so pickField can still be read afterwards.
QuoteSearch::QuoteSearch(QWidget *owner, Setup setup)
    : SearchDialog(owner,
                   [&] {
                       setup.escCloses = true;
                       setup.exitName = QStringLiteral("btnSair");
                       setup.exitCaption = QStringLiteral("Sair [ESC]");
                       setup.editName = QStringLiteral("Edit1");
                       return setup;
                   }()),
      m_pickField(setup.pickField)
{
    exitButton->setToolTip(QStringLiteral("SAIR [ESC]"));
    // The caption over the field, above the grid; the header keeps the exit.
    header()->removeWidget(promptLabel);
    header()->removeWidget(searchEdit);
    // Leaving the header's layout does not change a widget's parent, so both are moved to the
    // panel that holds the grid.
    promptLabel->setParent(Panel2);
    searchEdit->setParent(Panel2);
    m_fieldColumn = new QVBoxLayout;
    m_fieldColumn->addWidget(promptLabel);
    m_fieldRow = new QHBoxLayout;
    // The stretch gives the field the spare width; what is added to the row after it without a
    // stretch keeps its own size.
    m_fieldRow->addWidget(searchEdit, 1);
    m_fieldColumn->addLayout(m_fieldRow);
    body()->insertLayout(0, m_fieldColumn);
    header()->insertStretch(0, 1);
    // The view does not take ownership of a delegate, so the grid is made its parent and deletes
    // it.
    DBGrid1->setItemDelegate(new HighlightedRow(DBGrid1));
}

QVBoxLayout *QuoteSearch::body() const
{
    // The panel's layout must be a QVBoxLayout, as the cast does not check it; the constructor
    // already relies on this.
    return static_cast<QVBoxLayout *>(Panel2->layout());
}

void QuoteSearch::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    // The window closes only when the target accepts the value.
    if (deliverPick(target(), query()->FieldByName(m_pickField).value()))
        close();
}

namespace {

platform::RowStyle productStyle(const platform::Query &product, int)
{
    const auto column = [&product](const char *name) {
        return product.FieldByName(QString::fromLatin1(name)).AsString();
    };
    // Tested before the class, so raw material that is out of line shows yellow on grey, not blue.
    if (column("foradelinha") == QStringLiteral("S"))
        return {QBrush(Qt::gray), QBrush(Qt::yellow)};
    const QString kind = column("materiaprima");
    const QColor ink = kind == QStringLiteral("S")   ? QColor(Qt::blue)
                       : kind == QStringLiteral("I") ? QColor(Qt::red)
                                                     : QColor(Qt::black);
    return {{}, QBrush(ink)};
}

} // namespace

// With ProductSearch the statement must also return foradelinha and materiaprima, which the row
// colours and the pick read though no column shows them.
SearchDialog::Setup productSearchSetup(const QString &objectName, const QString &prompt,
                                       const QString &sql)
{
    SearchDialog::Setup s;
    s.objectName = objectName;
    s.caption = QStringLiteral("Pesquisa Produto");
    s.clientSize = QSize(900, 480);
    s.prompt = prompt;
    s.queryName = QStringLiteral("qryLista");
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.sql = sql;
    s.match = SearchDialog::Match::Contains;
    s.searchOnEnter = true;
    s.enterStaysInEdit = true; // a row is chosen in the grid
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("CÓDIGO"), 60),
                 gridColumn(QStringLiteral("ean13"), QStringLiteral("BARRAS"), 110),
                 gridColumn(QStringLiteral("Referencia"), QStringLiteral("REFERENCIA"), 90),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 280),
                 gridColumn(QStringLiteral("qtestoque"), QStringLiteral("ESTOQUE"), 80),
                 gridColumn(QStringLiteral("punit"), QStringLiteral("PREÇO"), 80,
                            QStringLiteral("##,##0.00"))};
    s.pickField = QStringLiteral("Referencia");
    return s;
}

ProductSearch::ProductSearch(QWidget *owner, Setup setup)
    : QuoteSearch(owner, std::move(setup))
{
    DBGrid1->datasetModel()->rowStyle = productStyle;
}

void ProductSearch::pick()
{
    // Checked here as well as in the base pick, because the next step already reads a field of the
    // current row.
    if (!query()->Active() || query()->IsEmpty())
        return;
    if (query()->FieldByName(QStringLiteral("foradelinha")).AsString() == QStringLiteral("S")) {
        platform::Warn(this, QStringLiteral("Produto Fora de Linha"), platform::titles::Atencao);
        return;
    }
    QuoteSearch::pick();
}
