/*
 * Stages large price labels for one product of a sales order. prepare receives the order number
 * and the product code, reads the product and lists what this workstation has staged so far.
 * Button1Click then hands the product and quantity to labels::stageLarge and reads the list again.
 * The quantity field takes its value from RadioGroup2, through standardQuantity. Staging, listing
 * and removal share m_station, so they must keep using that one value to see the same rows.
 */
#include "sales/labels/tfrmetiquetagranvendas.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/dialogs.h"
#include "sales/labels/labelrows.h"
#include "platform/radiogroup.h"
#include "sales/salesqueries.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;
using salesql::reopen;
using salesql::text;

namespace {

// One row per product this workstation staged large labels of, with how
// many it has (one row a label); %1 the large labels.
constexpr auto kLabels = R"(
select min(etiquetas.codetiqueta) codetiqueta, etiquetas.codprod, count(*) prunit,
       min(etiquetas.codfabricante) codfabricante, cadprod.Referencia, cadprod.punit, cadprod.und
from etiquetas
join cadprod on cadprod.codprod = etiquetas.codprod
where etiquetas.estacao = :estacao
  and %1
group by etiquetas.codprod, cadprod.Referencia, cadprod.punit, cadprod.und
order by codetiqueta)";

// Looked up by codprod, the key the order hands over, not by the reference shown to the user.
constexpr auto kProduct = R"(
select descricao, indice, und, punit, codprod, referencia
from cadprod
where codprod = :codprod)";

} // namespace

// The workstation is read once here and kept, so a row staged by this window is found again by its
// list and its removal. createControls has to run first, because layOut and connectHandlers use
// the pointers it fills.
TfrmEtiquetaGranVendas::TfrmEtiquetaGranVendas(QWidget *owner)
    : TfrmModelo(owner), m_station(labels::workstation())
{
    setObjectName(QStringLiteral("frmEtiquetaGranVendas"));
    setWindowTitle(QStringLiteral("Gerar Etiqueta Grande"));
    createControls();
    layOut();
    connectHandlers();
}

void TfrmEtiquetaGranVendas::createControls()
{
    // The condition for the large kind goes into %1, so small labels staged by the same
    // workstation in the same table stay out of this list.
    qryEtiquetas =
        dataset(QStringLiteral("qryEtiquetas"), text(kLabels).arg(labels::kindCondition(labels::Kind::Large)));
    // A line of this list is a total over a product's labels, so it doesn't stand for a single row
    // of etiquetas. qryProduto below differs: its rows are rows of cadprod, told apart by codprod.
    qryEtiquetas->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryEtiquetas->setDisplayFormat(QStringLiteral("punit"), QStringLiteral("##,##0.00"));
    qryProduto = dataset(QStringLiteral("qryProduto"), text(kProduct));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));

    lblNumVenda = label("lblNumVenda");
    // Filled when the order is handed over, after the layout.
    lblNumVenda->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("99999999")));
    sbSair = HeaderButton("sbSair", QStringLiteral("Sair"), 6);
    lblProduto = label("lblProduto");
    edtQnt = new QLineEdit(QStringLiteral("1"), this);
    edtQnt->setObjectName(QStringLiteral("edtQnt"));
    // The user can't type here, but setText still works on a read-only QLineEdit, which is how
    // prepare, RadioGroup2Click and Button1Click change the value.
    edtQnt->setReadOnly(true);
    decimalField(edtQnt, platform::TypedNumber::count());
    edtQnt->setMaximumWidth(70);
    Button1 = button("Button1", QStringLiteral("Inserir"), 8);
    RadioGroup1 = platform::radioGroup(this, "RadioGroup1", {},
                             {QStringLiteral("Índice"), QStringLiteral("Reais")}, &RadioGroup1Items);
    RadioGroup1Items->button(0)->setChecked(true);
    // The captions are also the values: standardQuantity returns the caption of the checked button
    // as the quantity, so each caption has to stay a plain whole number.
    RadioGroup2 = platform::radioGroup(this, "RadioGroup2", QStringLiteral("Padronização"),
                             {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("50"),
                              QStringLiteral("100")},
                             &RadioGroup2Items);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // In this query prunit is the count(*) of kLabels and not the stored column, so a product with
    // five staged labels shows 5 under QTDE.
    DBGrid1->setDataset(qryEtiquetas,
                        {gridColumn(QStringLiteral("Referencia"), QStringLiteral("REFERENCIA"), 100),
                         gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 50),
                         gridColumn(QStringLiteral("punit"), QStringLiteral("VALOR"), 90,
                                    QStringLiteral("##,##0.00")),
                         gridColumn(QStringLiteral("prunit"), QStringLiteral("QTDE"), 70)});
    btnGerar = button("btnGerar", QStringLiteral("Imprimir Etiqueta"), 5);
    BitBtn1 = button("BitBtn1", QStringLiteral("Imp. Teste"), 5);
    // The labels print from the large-label screen.
    btnGerar->setEnabled(false);
    BitBtn1->setEnabled(false);
}

void TfrmEtiquetaGranVendas::layOut()
{
    setClientSize(451, 363);
    using namespace layout;
    VBox{HBox{Form{{u"Vnd.:", lblNumVenda}}, Stretch{}, sbSair}}.attachTo(Panel1);
    VBox{
        Group{QStringLiteral("Gerador de Etiquetas Grandes"),
              VBox{HBox{lblProduto, Stretch{}},
                   HBox{Form{{u"Quantidade:", edtQnt}}, Button1, Stretch{}},
                   HBox{RadioGroup1, RadioGroup2, Stretch{}}}},
        Item(DBGrid1),
        HBox{Stretch{}, btnGerar, BitBtn1},
    }.attachTo(Panel2);
}

void TfrmEtiquetaGranVendas::connectHandlers()
{
    onClick(Button1, &TfrmEtiquetaGranVendas::Button1Click);
    onClick(sbSair, &TfrmEtiquetaGranVendas::sbSairClick);
    // idClicked comes from a click by the user and not from setChecked in code, so the quantity
    // changes only when someone picks a choice.
    connect(RadioGroup2Items, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { RadioGroup2Click(); }); });
}

// Runs each time an order is handed over. A product that isn't found leaves the caption blank and
// the insert button disabled, while the list is still read.
void TfrmEtiquetaGranVendas::prepare(const OrderLabels &labels)
{
    m_numped = labels.numped;
    lblNumVenda->setText(QString::number(labels.numped));
    edtQnt->setText(QStringLiteral("1"));
    reopen(qryProduto, {{"codprod", labels.codprod}});
    // The reference and the description are joined, so "A1" and "Anel" show as "A1 - Anel".
    lblProduto->setText(
        qryProduto->IsEmpty()
            ? QString()
            : qryProduto->FieldByName(QStringLiteral("referencia")).AsString() +
                  QStringLiteral(" - ") + qryProduto->FieldByName(QStringLiteral("descricao")).AsString());
    // Button1Click takes codprod from the row of qryProduto, so without that row there is nothing
    // to stage.
    Button1->setEnabled(!qryProduto->IsEmpty());
    // The list is filtered by workstation and not by order, so labels staged earlier for another
    // order show here too.
    reopen(qryEtiquetas, {{"estacao", m_station}});
}

// checkedButton is null while no choice is checked, and the quantity is then 1. With "50" checked
// the result is "50".
QString TfrmEtiquetaGranVendas::standardQuantity() const
{
    const QAbstractButton *chosen = RadioGroup2Items->checkedButton();
    return chosen ? chosen->text() : QStringLiteral("1");
}

void TfrmEtiquetaGranVendas::RadioGroup2Click()
{
    edtQnt->setText(standardQuantity());
}

void TfrmEtiquetaGranVendas::Button1Click()
{
    if (edtQnt->text().trimmed().isEmpty()) {
        platform::ShowMessage(QStringLiteral("Há campo em branco!"), this);
        edtQnt->setFocus();
        return;
    }
    const std::optional<qint64> quantity = typedWholeOrTell(edtQnt);
    // The product is tested again although prepare disables the button without one, because the
    // call below reads its codprod.
    if (!quantity || qryProduto->IsEmpty())
        return;
    // As many labels as the quantity says, one row each, as the large-label
    // screen stages them: its printout makes one label a row.
    labels::stageLarge({.codprod = qryProduto->FieldByName(QStringLiteral("codprod")).value(),
                        .referencia = {},
                        .numped = m_numped,
                        .quantity = *quantity},
                       m_station);
    // The list is grouped by product, so staging more of a listed product raises its count instead
    // of adding a line: 5 staged and 10 more show as 15.
    reopen(qryEtiquetas, {{"estacao", m_station}});
    // The field goes back to the checked choice, or to 1 when none is checked.
    edtQnt->setText(standardQuantity());
}

void TfrmEtiquetaGranVendas::sbSairClick()
{
    // The window closes whatever the answer. Rows kept by answering no stay in the work table, and
    // the next prepare lists them again.
    if (platform::Ask(nullptr, QStringLiteral("Deseja excluir as etiquetas"), platform::titles::Atencao, platform::Preset::No))
        labels::removeAll(m_station);
    close();
}

TARVELO_REGISTER_WINDOW(TfrmEtiquetaGranVendas)
