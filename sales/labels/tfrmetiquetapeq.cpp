/*
 * Stages small labels for products entered by reference, then prints them. btnNovoClick removes
 * the workstation's earlier rows and opens the entry fields, Button1Click splits a quantity into
 * labels and inserts one row for each, and btnImprimirClick reads those rows back and passes them
 * to labels::printSmallLabels. readGrid rebuilds the list after each of these steps, one line a
 * product, in the order m_byReference selects. It takes the selling index from qryParametros,
 * which therefore has to be open before the first read.
 */
#include "sales/labels/tfrmetiquetapeq.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/parameters.h"
#include "app/reportwindow.h"
#include "app/windownames.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "app/fieldsteps.h"
#include "sales/labels/labelprints.h"
#include "sales/labels/labelrows.h"
#include "app/productphoto.h"
#include "platform/radiogroup.h"
#include "sales/salesqueries.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;
using salesql::reopen;
using salesql::run;
using salesql::text;

namespace {

// One row a product: the pieces of one of its labels, its kit value and its
// price at the gold selling index; %1 the small labels.
constexpr auto kLabels = R"(
select min(etiquetas.codetiqueta) codetiqueta, etiquetas.codprod,
       min(etiquetas.referencia) referencia, min(etiquetas.codfabricante) codfabricante,
       min(etiquetas.vlKit) vlKit, cadprod.indouro, cadprod.punit * :indice valor
from etiquetas
join cadprod on cadprod.codprod = etiquetas.codprod
where etiquetas.estacao = :estacao
  and %1
group by etiquetas.codprod, cadprod.indouro, cadprod.punit)";

// Appended to kLabels by readGrid, which picks either this or kByReference. It sorts on the lowest
// label code of each product, so a product already listed keeps its place when labels with higher
// codes are added to it.
constexpr auto kNewestFirst = R"(
order by codetiqueta desc)";

constexpr auto kByReference = R"(
order by referencia)";

// All columns are fetched because the bound description, the photo and the insertion each read
// different ones.
constexpr auto kProduct = R"(
select *
from cadprod
where Referencia = :referencia)";

constexpr auto kStage = R"(
insert into etiquetas (referencia, codprod, prunit, codfabricante, vlKit, estacao)
values (:referencia, :codprod, truncate(cast(:indice as decimal(20, 6)), 3), :pecas, :vlkit, :estacao))";

// One row a label; %1 the small labels: the large ones the sales order
// staged print on the large-label screen.
constexpr auto kToPrint = R"(
select etiquetas.referencia, etiquetas.codfabricante, etiquetas.vlKit, cadprod.indouro
from etiquetas
join cadprod on cadprod.codprod = etiquetas.codprod
where etiquetas.estacao = :estacao
  and %1
order by etiquetas.codetiqueta)";

} // namespace

// The base class is given the small kind, and both label queries build their condition from
// m_kind.
TfrmEtiquetaPeq::TfrmEtiquetaPeq(QWidget *owner) : LabelWindow(owner, labels::Kind::Small)
{
    setObjectName(QStringLiteral("frmEtiquetaPeq"));
    setWindowTitle(QStringLiteral("Gerar Etiqueta Pequena"));
    createControls();
    layOut();
    connectHandlers();
    // Set by hand to match the "10" checked below: checking a button from code emits no idClicked,
    // so RadioGroup3Click doesn't run to fill the field.
    edtQntPorEtiqueta->setText(QStringLiteral("10"));
    RadioGroup1Items->button(0)->setChecked(true);
    RadioGroup3Items->button(1)->setChecked(true);
    // Must come before readGrid, which binds the indice of this row to compute the prices listed.
    qryParametros->Open();
    readGrid();
}

void TfrmEtiquetaPeq::createControls()
{
    // PADRONIZAÇÃO shows codfabricante, the column where Button1Click stores the pieces of a
    // label. VALOR R$ isn't stored with the label but computed by kLabels at each read.
    createCommonControls(
        {gridColumn(QStringLiteral("referencia"), QStringLiteral("REFERÊNCIA"), 130),
         gridColumn(QStringLiteral("codfabricante"), QStringLiteral("PADRONIZAÇÃO"), 100),
         gridColumn(QStringLiteral("indouro"), QStringLiteral("ÍNDICE"), 70),
         gridColumn(QStringLiteral("valor"), QStringLiteral("VALOR R$"), 90, QStringLiteral("##,##0.00")),
         gridColumn(QStringLiteral("vlKit"), QStringLiteral("VL. KIT"), 90, QStringLiteral("##,##0.00"))});
    qryProduto = dataset(QStringLiteral("qryProduto"), text(kProduct));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryParametros = ParametersRow(this);
    qryImpressao = dataset(QStringLiteral("qryImpressao"), text(kToPrint).arg(labels::kindCondition(m_kind)));
    // One row here is one label, so codetiqueta tells the rows apart. The list's query groups them
    // by product instead.
    qryImpressao->setShownRows(QStringLiteral("etiquetas"), QStringLiteral("codetiqueta"));

    edtCodProd = new QLineEdit(this);
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    edtCodProd->setMaxLength(20);
    edtCodProd->setMaximumWidth(180);
    setCharCase(edtCodProd, CharCase::Upper);
    // Bound to qryProduto, so no handler in this window has to set the description after looking
    // up a product.
    lblDescricao = boundLabel("lblDescricao", qryProduto, QStringLiteral("descricao"));
    lblDescricao->setWordWrap(true);
    lblDescricao->setMinimumWidth(150);
    Image1 = label("Image1");
    // The fixed size keeps the place of the photo in the layout whether or not there is a photo to
    // show.
    Image1->setFixedSize(90, 90);
    Image1->setFrameShape(QFrame::Box);
    edtQnt = new QLineEdit(this);
    edtQnt->setObjectName(QStringLiteral("edtQnt"));
    edtQnt->setMaximumWidth(80);
    edtQntPorEtiqueta = new QLineEdit(this);
    edtQntPorEtiqueta->setObjectName(QStringLiteral("edtQntPorEtiqueta"));
    edtQntPorEtiqueta->setMaximumWidth(80);
    // Whole pieces, no sign.
    for (QLineEdit *count : {edtQnt, edtQntPorEtiqueta})
        decimalField(count, platform::TypedNumber::quantity(0));
    // The captions double as values: standardPieces returns the checked one as the pieces per
    // label.
    RadioGroup3 = platform::radioGroup(this, "RadioGroup3", QStringLiteral("Padronização"),
                             {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("50"),
                              QStringLiteral("100")},
                             &RadioGroup3Items);
    // The order matters, because btnImprimirClick takes id 1 to mean "Reais".
    RadioGroup1 = platform::radioGroup(this, "RadioGroup1", QStringLiteral("Tipo de Etiqueta"),
                             {QStringLiteral("Índice"), QStringLiteral("Reais")}, &RadioGroup1Items);
    CheckBox1 = new QCheckBox(QStringLiteral("FORMATO DA TÉRMICA"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Informar Preço"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Button1 = button("Button1", QStringLiteral("Inserir"), 8);
    // Entry stays closed until btnNovoClick opens it.
    setCollecting(false);
}

void TfrmEtiquetaPeq::layOut()
{
    setClientSize(596, 384);
    using namespace layout;
    VBox{
        Group{QStringLiteral("Gerador de Etiquetas Pequenas"),
              HBox{VBox{Form{{u"Ref. Produto:", edtCodProd, lblDescricao},
                             {u"Quantidade:", edtQnt, u"Qnt por Etiqueta:", edtQntPorEtiqueta}},
                        HBox{RadioGroup3, RadioGroup1},
                        HBox{CheckBox1, CheckBox2, Stretch{}, Button1}},
                   Image1}},
        Item(DBGrid1),
        HBox{Stretch{}, btnImprimir},
    }.attachTo(Panel2);
}

void TfrmEtiquetaPeq::connectHandlers()
{
    onClick(btnNovo, &TfrmEtiquetaPeq::btnNovoClick);
    onClick(btnCancelar, &TfrmEtiquetaPeq::btnCancelarClick);
    onClick(Button1, &TfrmEtiquetaPeq::Button1Click);
    onClick(btnImprimir, &TfrmEtiquetaPeq::btnImprimirClick);
    connect(RadioGroup3Items, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { RadioGroup3Click(); }); });
    auto *steps = new FieldSteps(this);
    steps->onExit(edtCodProd, [this] { edtCodProdExit(); });
    steps->onExit(edtQnt, [this] { edtQntExit(); });
    connectCommon();
}

void TfrmEtiquetaPeq::setCollecting(bool collecting)
{
    // The list names this window's own entry controls for the base class. A new control that
    // should follow the collecting state has to be added to it.
    LabelWindow::setCollecting(collecting,
                               {edtCodProd, edtQnt, edtQntPorEtiqueta, RadioGroup3, RadioGroup1});
}

void TfrmEtiquetaPeq::readGrid()
{
    // The sort order is part of the SQL text and can't be bound as a parameter, so the query is
    // closed and its text built again at each read.
    qryEtiquetas->Close();
    qryEtiquetas->setSql(text(kLabels).arg(labels::kindCondition(m_kind)) +
                         text(m_byReference ? kByReference : kNewestFirst));
    // The index bound here multiplies punit: a punit of 12.50 with an index of 2 lists as 25.00.
    salesql::reopen(qryEtiquetas,
                    {{"indice", qryParametros->FieldByName(QStringLiteral("indice")).AsFloat()},
                     {"estacao", m_station}});
}

// Returns an empty text when nothing is checked. Button1Click then finds the pieces field blank
// and fills it from the quantity.
QString TfrmEtiquetaPeq::standardPieces() const
{
    const QAbstractButton *chosen = RadioGroup3Items->checkedButton();
    return chosen ? chosen->text() : QString();
}

void TfrmEtiquetaPeq::btnNovoClick()
{
    setCollecting(true);
    edtCodProd->setFocus();
    // The rows of the previous round are deleted without a question, and before the grid is read,
    // so they no longer show in the new list.
    labels::removeAll(m_station);
    m_byReference = false;
    readGrid();
}

// Only ends the entry: labels already staged stay in the work table and in the list.
void TfrmEtiquetaPeq::btnCancelarClick()
{
    setCollecting(false);
}

void TfrmEtiquetaPeq::edtCodProdExit()
{
    // An exact match on the trimmed reference. Button1Click relies on this query too, so it calls
    // this method before reading the product.
    reopen(qryProduto, {{"referencia", edtCodProd->text().trimmed()}});
    const QString folder = qryParametros->FieldByName(QStringLiteral("fotos")).AsString();
    const QString reference = qryProduto->FieldByName(QStringLiteral("referencia")).AsString();
    // The tests run in this order and stop at the first that fails: a product found, a photo
    // present for it, the photo shown. A failure of any of them clears the image, so the previous
    // product's photo doesn't stay beside the new one.
    if (qryProduto->IsEmpty() || !productPhotoExists(folder, reference) ||
        !showProductPhoto(Image1, folder, reference))
        Image1->clear();
}

void TfrmEtiquetaPeq::edtQntExit()
{
    // A blank quantity becomes a written 0 when the field is left.
    if (edtQnt->text().trimmed().isEmpty())
        edtQnt->setText(QStringLiteral("0"));
}

void TfrmEtiquetaPeq::RadioGroup3Click()
{
    // Picking a choice overwrites pieces typed by hand, but the field can still be edited
    // afterwards.
    edtQntPorEtiqueta->setText(standardPieces());
}

// The checks all come before the transaction, so a refused entry writes nothing and leaves the
// typed values in place for correction.
void TfrmEtiquetaPeq::Button1Click()
{
    // With no pieces given, the whole quantity counts as one label's pieces: a quantity of 25
    // gives 25 pieces per label.
    if (edtQntPorEtiqueta->text().trimmed().isEmpty())
        edtQntPorEtiqueta->setText(edtQnt->text());
    // The product of the reference as it is now, whether or not the field was left.
    edtCodProdExit();
    // The kit value is staged with each row and later passed to the printout, so a product whose
    // value is zero is refused here.
    const double kit = qryProduto->FieldByName(QStringLiteral("VlKit")).AsFloat();
    if (kit == 0) {
        platform::Warn(nullptr, QStringLiteral("Produto sem preço de KIT"), platform::titles::Atencao);
        return;
    }
    const qint64 quantity = typedWhole(edtQnt);
    const qint64 pieces = typedWhole(edtQntPorEtiqueta);
    // A positive quantity can't be split into labels of no pieces, so this has to be ruled out
    // before the label count is worked out.
    if (pieces <= 0 && quantity > 0) {
        platform::ShowMessage(QStringLiteral("A quantidade por etiqueta deve ser maior que zero."), this);
        edtQntPorEtiqueta->setFocus();
        return;
    }
    // The count is tested before the list is built, because each label costs an insert: 1000
    // pieces at 5 a label mean 200 of them.
    if (labels::labelCount(quantity, pieces) > labels::kMostLabels) {
        platform::ShowMessage(labels::tooManyLabels(), this);
        edtQnt->setFocus();
        return;
    }
    // What the inserts need is copied into locals first, so a repeated run of the block below
    // writes the same values and doesn't read the fields or the product again.
    const QList<qint64> labelPieces = labels::piecesPerLabel(quantity, pieces);
    const QString reference = edtCodProd->text().trimmed();
    const QVariant codprod = qryProduto->FieldByName(QStringLiteral("codprod")).value();
    const double indice = qryProduto->FieldByName(QStringLiteral("indice")).AsFloat();
    // Run again whole when another workstation's transaction took its place.
    platform::retryOnConflict(nullptr, [&] {
        // Created inside the block, so each attempt has a transaction of its own. The commit comes
        // after the last insert, which makes the labels of one entry appear together or not at
        // all.
        platform::Transaction transaction;
        for (const qint64 onLabel : labelPieces)
            run(kStage, {{"referencia", reference},
                         {"codprod", codprod},
                         {"indice", indice},
                         {"pecas", QString::number(onLabel)},
                         {"vlkit", kit},
                         {"estacao", m_station}});
        transaction.commit();
    });
    // Drops the order a printout may have left, so a newly entered product is listed first.
    m_byReference = false;
    readGrid();
    // The form is made ready for the next product: the pieces return to the checked choice and the
    // cursor goes back to the reference.
    edtQnt->clear();
    edtCodProd->clear();
    edtQntPorEtiqueta->setText(standardPieces());
    edtCodProd->setFocus();
}

void TfrmEtiquetaPeq::btnImprimirClick()
{
    // Printing has its own query because the grid holds one line a product, while the paper needs
    // one entry a label.
    reopen(qryImpressao, {{"estacao", m_station}});
    QList<labels::SmallLabel> rows;
    // Reference, pieces and kit value are those stored when the label was staged. The gold index
    // comes from cadprod, so it is the product's value at the time of printing.
    for (qryImpressao->First(); !qryImpressao->Eof(); qryImpressao->Next())
        rows.append({.reference = qryImpressao->FieldByName(QStringLiteral("referencia")).AsString(),
                     .pieces = qryImpressao->FieldByName(QStringLiteral("codfabricante")).AsString(),
                     .kitValue = qryImpressao->FieldByName(QStringLiteral("vlKit")).AsFloat(),
                     .goldIndex = qryImpressao->FieldByName(QStringLiteral("indouro")).AsFloat()});
    // Read again so that the selling index passed to the labels is the one in force now and not
    // the one from when the window opened.
    qryParametros->Refresh();
    // Only id 1 selects the price in Reais. Any other state, including no button checked, gives
    // the index type.
    const labels::SmallLabelStyle style{
        .type = RadioGroup1Items->checkedId() == 1 ? labels::SmallLabelType::Reais
                                                   : labels::SmallLabelType::Index,
        .thermal = CheckBox1->isChecked(),
        .sellingIndex = qryParametros->FieldByName(QStringLiteral("indice")).AsFloat(),
        // The year printed on the labels: the server's.
        .year = platform::ServerClock::today().year()};
    platform::PrintJob job(MatrixPrintProfile(windowTitle()));
    labels::printSmallLabels(job, rows, style);
    // The staged rows aren't removed after printing, so another click prints the same labels
    // again. Only the order of the list changes.
    m_byReference = true;
    readGrid();
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmEtiquetaPeq)
