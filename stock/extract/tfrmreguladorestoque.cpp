/*
 * Lists resale products by description and lets the user overwrite the stored quota of one of
 * them. Typing reloads the list, the context menu opens a panel on the current row, and the
 * panel's button writes the figure. Opening the panel records what was read in m_codprod,
 * m_shownRow and m_shownFiscal; the save compares the database with that record, so
 * showStoredFiscal() has to run before btnFecharClick(). If the row has changed in between,
 * nothing is written and the panel is loaded again.
 */
#include "stock/extract/tfrmreguladorestoque.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>


namespace {

// %1 the finished-products condition.
constexpr auto kProducts = R"(
select *
from cadprod
where descricao like :texto%1
  and revenda = 'S'
order by descricao)";

// The product as it stands now: the list may have been read before another
// workstation changed it.
constexpr auto kProductNow = R"(
select *
from cadprod
where codprod = :codprod)";

// The colours passed in have to agree with the rowStyle of DBGrid1, which paints the rows they
// explain.
QLabel *legend(QWidget *parent, const QString &caption, const QColor &colour)
{
    auto *label = new QLabel(caption, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// Connects the text box after the widgets are set up, then loads the list once by hand, since no
// text has changed yet.
TfrmReguladorEstoque::TfrmReguladorEstoque(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmReguladorEstoque"));
    setWindowTitle(QStringLiteral("Regulador de Estoque"));
    qryProdutos = dataset(QStringLiteral("qryProdutos"));
    qryProdutos->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMinimumWidth(320);
    setCharCase(edtDescricao, CharCase::Upper);
    chkProdutoFinal = new QCheckBox(QStringLiteral("Somente Produto Final"), this);
    chkProdutoFinal->setObjectName(QStringLiteral("chkProdutoFinal"));
    chkProdutoFinal->setChecked(true);
    lblQuantidade = label("lblQuantidade", QStringLiteral("00"));
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryProdutos, {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                                      gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referencia"), 90),
                                      gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 300),
                                      gridColumn(QStringLiteral("quota"), QStringLiteral("Regulador"), 80),
                                      gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), 80),
                                      gridColumn(QStringLiteral("aplicacao"), QStringLiteral("Aplicação"), 200)});
    // materiaprima decides the colour: 'S' blue, 'I' red, and whatever else, 'N' included, black.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &query, int) {
        platform::RowStyle style;
        const QString kind = query.FieldByName(QStringLiteral("materiaprima")).AsString();
        style.foreground = QBrush(kind == u"S" ? QColor(Qt::blue) : kind == u"I" ? QColor(Qt::red) : QColor(Qt::black));
        return style;
    };
    auto *menu = new QMenu(DBGrid1);
    AlterarEstoque1 = menu->addAction(QStringLiteral("Alterar Estoque"));
    AlterarEstoque1->setObjectName(QStringLiteral("AlterarEstoque1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the point in viewport coordinates, so the viewport does the mapping;
    // the grid's own would be off by its frame and headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &at) { menu->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(AlterarEstoque1, &QAction::triggered, this,
            [this] { platform::guarded([this] { AlterarEstoque1Click(); }); });

    pnlRegulador = new QFrame(this);
    pnlRegulador->setObjectName(QStringLiteral("pnlRegulador"));
    pnlRegulador->setFrameShape(QFrame::StyledPanel);
    lblCodigo = new QLabel(pnlRegulador);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblDescricao = new QLabel(pnlRegulador);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    edtRegulador = new QLineEdit(pnlRegulador);
    edtRegulador->setObjectName(QStringLiteral("edtRegulador"));
    edtRegulador->setMaximumWidth(140);
    // The fiscal stock is a quantity of goods, kept to the thousandth.
    decimalField(edtRegulador, platform::TypedNumber::quantity());
    btnFechar = new QPushButton(QStringLiteral("Fechar"), pnlRegulador);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    QFont bold = lblCodigo->font();
    bold.setBold(true);
    auto *title = new QLabel(QStringLiteral("Regulador de Estoque"), pnlRegulador);
    title->setFont(bold);
    using namespace layout;
    VBox{title, Form{{u"Código:", lblCodigo}, {u"Descrição:", lblDescricao}, {u"Regulador:", edtRegulador}},
         HBox{Stretch{}, btnFechar}}
        .attachTo(pnlRegulador);
    pnlRegulador->hide();

    setClientSize(900, 520);
    LayOutHeaderButtons({btnSair});
    VBox{HBox{u"Descrição:", edtDescricao, chkProdutoFinal, Stretch{}, u"Quantidade:", lblQuantidade},
         DBGrid1, pnlRegulador,
         HBox{u"Legenda:", legend(this, QStringLiteral("Matéria-Prima:"), Qt::blue),
              legend(this, QStringLiteral("Produto Inacabado:"), Qt::red),
              legend(this, QStringLiteral("Produto Final:"), Qt::black), Stretch{}}}
        .attachTo(Panel2);

    connect(edtDescricao, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { edtDescricaoChange(); }); });
    onClick(btnFechar, &TfrmReguladorEstoque::btnFecharClick);
    onClick(btnSair, [this] { close(); });
    edtDescricaoChange();
}

// Sets the SQL anew at each change of the text, because the finished-products condition is part of
// the statement and not a bound value.
void TfrmReguladorEstoque::edtDescricaoChange()
{
    // The check box takes effect at the next change of the text.
    const QString finished = chkProdutoFinal->isChecked() ? QStringLiteral("\n  and cadprod.materiaprima = 'N'")
                                                          : QString();
    qryProdutos->Close();
    qryProdutos->setSql(QString::fromLatin1(kProducts).arg(finished));
    qryProdutos->bind(QStringLiteral("texto"), platform::likePrefix(edtDescricao->text()));
    qryProdutos->Open();
    // Padded to two digits, so 7 shows as 07, in line with the 00 the label starts with.
    lblQuantidade->setText(platform::FormatFloat(QStringLiteral("00"), qryProdutos->RecordCount()));
}

void TfrmReguladorEstoque::AlterarEstoque1Click()
{
    // The menu also opens over an empty list, where there is no row to take.
    if (!qryProdutos->Active() || qryProdutos->IsEmpty())
        return;
    // Must be set before showStoredFiscal(), which reads the product by it.
    m_codprod = qryProdutos->FieldByName(QStringLiteral("codprod")).AsInteger();
    lblCodigo->setText(QString::number(m_codprod));
    lblDescricao->setText(qryProdutos->FieldByName(QStringLiteral("descricao")).AsString());
    showStoredFiscal();
    pnlRegulador->show();
    edtRegulador->setFocus();
    edtRegulador->selectAll();
}

// m_shownRow, m_shownFiscal and the text in the box come from the same read, so the save is
// checked against what the user saw. Runs when the panel opens and again after a save refused for
// a changed row.
void TfrmReguladorEstoque::showStoredFiscal()
{
    platform::Query product(nullptr);
    product.setSql(QString::fromLatin1(kProductNow));
    product.bind(QStringLiteral("codprod"), m_codprod).Open();
    // A product gone meanwhile is held only to being there.
    m_shownRow = product.IsEmpty()
                     ? platform::sql::RowAsRead::byKey(QStringLiteral("cadprod"), QStringLiteral("codprod"), m_codprod)
                     : platform::sql::RowAsRead::of(product, QStringLiteral("cadprod"), QStringLiteral("codprod"))
                           .figuresTold();
    // A missing product counts as 0, because quota cannot be read from an empty result.
    m_shownFiscal = stock::Quantity::fromDouble(
        product.IsEmpty() ? 0.0 : product.FieldByName(QStringLiteral("quota")).AsFloat());
    edtRegulador->setText(platform::FormatFloat(QStringLiteral("0.###"), m_shownFiscal));
}

// Despite its caption, the button saves: the typed figure is checked, written in a transaction,
// and then the panel is hidden. The panel stays open when the figure is refused or the row has
// changed since it was shown.
void TfrmReguladorEstoque::btnFecharClick()
{
    if (const QString refused = typedFigureError(edtRegulador); !refused.isEmpty()) {
        platform::Warn(this, refused, platform::titles::Atencao);
        edtRegulador->setFocus();
        return;
    }
    // Converted once, outside the retried block, so a repeated run writes the same figure.
    const stock::Quantity quota = stock::Quantity::fromDouble(typedFigure(edtRegulador));
    // Run again whole when another workstation's transaction took its place,
    // the stored figure held to the one shown on every run, and the rest of
    // the product's row to what the panel read of it (its stock figures move
    // with every sale, so they are left to the fiscal one's check).
    bool found = true;
    try {
        platform::retryOnConflict(nullptr, [&] {
            // Opened inside the block, so each run has a transaction of its own.
            platform::Transaction transaction;
            // Empty when the row still matches, kRowDeleted when it is gone, and otherwise the
            // message for the user.
            const QString changed = platform::sql::whatChanged({m_shownRow});
            // Kept apart from other changes: with the product gone there is no figure to decide on
            // again, so the panel closes after a warning.
            if (changed == platform::sql::kRowDeleted) {
                found = false;
                return;
            }
            if (!changed.isEmpty())
                throw platform::sql::RowChanged(changed);
            // With 10 shown and 12 typed, this passes 10 as the figure expected and 12 as the new
            // one. A false result is reported below like a deleted product.
            found = stock::setFiscal(m_codprod, m_shownFiscal, quota);
            transaction.commit();
        });
    } catch (const platform::sql::RowChanged &changed) {
        // The clerk decides again over the figure as it now stands.
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        // showStoredFiscal() replaces the typed text and renews the recorded row; without that the
        // next attempt would fail on the same difference.
        qryProdutos->Reopen();
        qryProdutos->Locate(QStringLiteral("codprod"), m_codprod);
        showStoredFiscal();
        edtRegulador->setFocus();
        edtRegulador->selectAll();
        return;
    }
    // A product deleted meanwhile: nothing was written, and the list no
    // longer shows it.
    if (!found)
        platform::Warn(this, platform::sql::kRowDeleted, platform::titles::Atencao);
    // Reached after a save and after a deletion alike. Locate() looks for the edited product again
    // in the reloaded list.
    pnlRegulador->hide();
    qryProdutos->Reopen();
    qryProdutos->Locate(QStringLiteral("codprod"), m_codprod);
}

TARVELO_REGISTER_WINDOW(TfrmReguladorEstoque)
