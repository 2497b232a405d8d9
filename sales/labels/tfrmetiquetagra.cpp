/*
 * Collects large labels by product reference and prints them. "Novo" empties the station's rows
 * and opens the entry fields; "Inserir" checks the entry, looks the product up and stages one row
 * a label; "Imprimir" reads those rows back and hands them to printLargeLabels(). The etiquetas
 * table is what links these steps: the grid and the print each query it afresh, so labels staged
 * elsewhere for the same station and kind appear too.
 */
#include "sales/labels/tfrmetiquetagra.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/reportwindow.h"
#include "app/windownames.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "sales/labels/labelprints.h"
#include "sales/labels/labelrows.h"
#include "sales/salesqueries.h"

#include <QLineEdit>
#include <QPushButton>

using salesql::reopen;
using salesql::text;

namespace {

// One row a product, with the quantities typed for it; %1 the large labels.
constexpr auto kLabels = R"(
select etiquetas.codprod, cadprod.referencia, cadprod.und, cadprod.punit,
       sum(distinct etiquetas.prunit) total, min(etiquetas.codetiqueta) primeira
from etiquetas
join cadprod on cadprod.codprod = etiquetas.codprod
where etiquetas.estacao = :estacao
  and %1
group by etiquetas.codprod, cadprod.referencia, cadprod.und, cadprod.punit
order by primeira)";

constexpr auto kProduct = R"(
select descricao, indice, und, punit, codprod, referencia
from cadprod
where referencia = :referencia)";

// One row a label, those the sales order's label window staged among them;
// %1 the large labels.
constexpr auto kToPrint = R"(
select cadprod.descricao, cadprod.indice, cadprod.und, cadprod.punit, cadprod.codprod,
       cadprod.referencia
from etiquetas
join cadprod on cadprod.codprod = etiquetas.codprod
where etiquetas.estacao = :estacao
  and %1
order by cadprod.referencia, etiquetas.codetiqueta)";

} // namespace

TfrmEtiquetaGra::TfrmEtiquetaGra(QWidget *owner) : LabelWindow(owner, labels::Kind::Large)
{
    setObjectName(QStringLiteral("frmEtiquetaGra"));
    setWindowTitle(QStringLiteral("Gerar Etiqueta Grande"));
    // The order matters: layOut() and connectHandlers() use the widgets createControls() makes,
    // and readGrid() needs the SQL set there. Reading at once shows rows left from an earlier
    // session.
    createControls();
    layOut();
    connectHandlers();
    readGrid();
}

void TfrmEtiquetaGra::createControls()
{
    createCommonControls(
        {gridColumn(QStringLiteral("referencia"), QStringLiteral("REFERENCIA"), 130),
         gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 50),
         gridColumn(QStringLiteral("punit"), QStringLiteral("VALOR"), 90, QStringLiteral("##,##0.00")),
         gridColumn(QStringLiteral("total"), QStringLiteral("QTDE"), 70)});
    // The kind is put into the text here, once; the station stays a bound parameter, given at each
    // reopen.
    qryEtiquetas->setSql(text(kLabels).arg(labels::kindCondition(m_kind)));
    qryProduto = dataset(QStringLiteral("qryProduto"), text(kProduct));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryImpressao = dataset(QStringLiteral("qryImpressao"), text(kToPrint).arg(labels::kindCondition(m_kind)));
    qryImpressao->setShownRows(QStringLiteral("etiquetas"), QStringLiteral("codetiqueta"));

    edtCodProd = new QLineEdit(this);
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    edtCodProd->setMaxLength(20);
    setCharCase(edtCodProd, CharCase::Upper);
    edtQnt = new QLineEdit(this);
    edtQnt->setObjectName(QStringLiteral("edtQnt"));
    edtQnt->setMaximumWidth(80);
    decimalField(edtQnt, platform::TypedNumber::quantity(0)); // whole labels, no sign
    Button1 = button("Button1", QStringLiteral("Inserir"), 8);
    setCollecting(false);
}

void TfrmEtiquetaGra::layOut()
{
    setClientSize(451, 363);
    using namespace layout;
    VBox{
        Group{QStringLiteral("Gerador de Etiquetas Grandes"),
              HBox{Form{{u"Cód. Produto:", edtCodProd}, {u"Quantidade:", edtQnt}},
                   VBox{Stretch{}, Button1}}},
        Item(DBGrid1),
        HBox{Stretch{}, btnImprimir},
    }.attachTo(Panel2);
}

void TfrmEtiquetaGra::connectHandlers()
{
    onClick(btnNovo, &TfrmEtiquetaGra::btnNovoClick);
    onClick(btnCancelar, &TfrmEtiquetaGra::btnCancelarClick);
    onClick(Button1, &TfrmEtiquetaGra::Button1Click);
    onClick(btnImprimir, &TfrmEtiquetaGra::btnImprimirClick);
    connectCommon();
}

void TfrmEtiquetaGra::setCollecting(bool collecting)
{
    // The one-argument form hides the base's two-argument one, so the call has to name
    // LabelWindow.
    LabelWindow::setCollecting(collecting, {edtCodProd, edtQnt});
}

void TfrmEtiquetaGra::readGrid()
{
    reopen(qryEtiquetas, {{"estacao", m_station}});
}

void TfrmEtiquetaGra::btnNovoClick()
{
    // Clears the station's rows of both kinds, so small labels waiting under the same station go
    // as well.
    labels::removeAll(m_station);
    setCollecting(true);
    edtQnt->setText(QStringLiteral("1"));
    // A disabled field cannot take the focus, so this comes after setCollecting(true).
    edtCodProd->setFocus();
    readGrid();
}

void TfrmEtiquetaGra::Button1Click()
{
    for (QLineEdit *edit : {edtCodProd, edtQnt}) {
        if (edit->text().trimmed().isEmpty()) {
            platform::ShowMessage(QStringLiteral("Há campo em branco!"), this);
            edit->setFocus();
            return;
        }
    }
    const qint64 quantity = typedWhole(edtQnt);
    // Exactly 1000 still passes and 1001 is refused. The check comes before the product lookup, so
    // a mistyped quantity costs no query.
    if (quantity > labels::kMostLabels) {
        platform::ShowMessage(labels::tooManyLabels(), this);
        edtQnt->setFocus();
        return;
    }
    const QString reference = edtCodProd->text().trimmed();
    reopen(qryProduto, {{"referencia", reference}});
    // A reference of no product would stage rows that nothing lists or prints.
    if (qryProduto->IsEmpty()) {
        platform::ShowMessage(QStringLiteral("Produto não encontrado!"), this);
        edtCodProd->setFocus();
        return;
    }
    // The rows carry the codprod found by the lookup, which the grid and print queries join on,
    // and the reference as typed, without its outer blanks. The empty numped marks them as not
    // coming from a sales order.
    labels::stageLarge({.codprod = qryProduto->FieldByName(QStringLiteral("codprod")).value(),
                        .referencia = reference,
                        .numped = {},
                        .quantity = quantity},
                       m_station);
    readGrid();
    // The grid is ordered by each product's lowest codetiqueta, so a product with earlier labels
    // is listed by its first one, and the last row need not be the product just inserted.
    qryEtiquetas->Last();
    edtCodProd->clear();
    edtQnt->setText(QStringLiteral("1"));
    edtCodProd->setFocus();
}

void TfrmEtiquetaGra::btnImprimirClick()
{
    // This query gives one row a label where the grid's gives one a product: a product staged with
    // a quantity of 3 comes back three times and prints three labels. Description, unit and price
    // come from cadprod now, so a price changed since staging prints as the new one.
    reopen(qryImpressao, {{"estacao", m_station}});
    QList<labels::LargeLabel> rows;
    for (qryImpressao->First(); !qryImpressao->Eof(); qryImpressao->Next())
        rows.append({.reference = qryImpressao->FieldByName(QStringLiteral("referencia")).AsString(),
                     .description = qryImpressao->FieldByName(QStringLiteral("descricao")).AsString(),
                     .unit = qryImpressao->FieldByName(QStringLiteral("und")).AsString(),
                     .price = qryImpressao->FieldByName(QStringLiteral("punit")).AsFloat()});
    platform::PrintJob job(MatrixPrintProfile(windowTitle()));
    labels::printLargeLabels(job, rows);
    // Printing deletes nothing: the rows stay staged, and a second "Imprimir" prints them again
    // until "Novo", "Excluir" or a confirmed exit removes them.
    job.close(this);
}

void TfrmEtiquetaGra::btnCancelarClick()
{
    // Only the entry stops here. The labels already staged stay in the table and the grid, and can
    // still be printed.
    setCollecting(false);
}

TARVELO_REGISTER_WINDOW(TfrmEtiquetaGra)
