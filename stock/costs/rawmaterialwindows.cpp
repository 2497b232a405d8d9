#include "stock/costs/rawmaterialwindows.h"

#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/leavewriting.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/wayout.h"
#include "stock/costs/costsheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Money;

namespace {

// Components of a finished product in the old model: the raw materials of its
// unfinished products, each with its quantity in its unfinished product, one
// row per line of an unfinished product; the totals below are not grouped.
constexpr auto kOldComponents = R"(select m.codmateria, m.descricao, mp.qt, m.unidade,
       mp.codmaterialprodi,
       ifnull(m.pcusto, 0) pcusto,
       ifnull(m.pcusto * mp.qt, 0) vlcusto,
       (m.pcusto - m.vlmargem) vlcustoreal,
       ifnull((m.pcusto - m.vlmargem) * mp.qt, 0) vlcustorealTOT
from cadmaterial c
join cadprodinacabado pi on pi.codprodi = c.codprodi
join cadmaterialprodi mp on mp.codprodi = pi.codprodi
join cadmateriaprima m on m.codmateria = mp.codmateriaprima
where c.codprod = :codprod
group by m.codmateria, m.descricao, mp.qt, m.unidade, mp.codmaterialprodi
order by m.descricao)";
// The old model keeps no accounting cost of its raw materials.
constexpr auto kOldTotals = R"(select count(*) itens,
       ifnull(sum(m.pcusto * mp.qt), 0) vlcusto,
       ifnull(sum((m.pcusto - m.vlmargem) * mp.qt), 0) vlcustoreal,
       0 vlConcorrente,
       null VlCustoContabil
from cadmaterial c
join cadprodinacabado pi on pi.codprodi = c.codprodi
join cadmaterialprodi mp on mp.codprodi = pi.codprodi
join cadmateriaprima m on m.codmateria = mp.codmateriaprima
where c.codprod = :codprod)";

// New model, a finished product: its components are product rows.
constexpr auto kNewComponents = R"(select i.codprod codmateria, i.descricao, c.qt, i.und unidade,
       c.codmaterial codmaterialprodi,
       ifnull(i.pcusto, 0) pcusto,
       ifnull(i.pcusto * c.qt, 0) vlcusto,
       ifnull(i.pcusto, 0) vlcustoreal,
       ifnull(i.pcusto * c.qt, 0) vlcustorealTOT,
       ifnull(i.custocont, 0) custocont
from cadmaterial c
join cadprod i on i.codprod = c.codprodi
where c.codprod = :codprod
order by i.descricao)";
constexpr auto kNewTotals = R"(select count(*) itens,
       sum(ifnull(i.pcusto * c.qt, 0)) vlcusto,
       sum(ifnull(i.pcusto * c.qt, 0)) vlcustoreal,
       sum(ifnull(i.PCustoCont * c.qt, 0)) vlConcorrente,
       sum(ifnull(i.custocont * c.qt, 0)) VlCustoContabil
from cadmaterial c
join cadprod i on i.codprod = c.codprodi
where c.codprod = :codprod)";

// New model, an unfinished product: its raw materials are product rows.
constexpr auto kNewRawMaterials = R"(select m.codprod codmateria, m.descricao, mp.qt, m.und unidade,
       mp.codmaterialprodi,
       ifnull(m.pcusto, 0) pcusto,
       ifnull(m.pcusto * mp.qt, 0) vlcusto,
       ifnull(m.pcusto, 0) vlcustoreal,
       ifnull(m.pcusto * mp.qt, 0) vlcustorealTOT,
       ifnull(m.custocont, 0) custocont
from cadmaterialprodi mp
join cadprod m on m.codprod = mp.codmateriaprima
where mp.codprodi = :codprod
order by m.descricao)";
constexpr auto kNewRawMaterialTotals = R"(select count(*) itens,
       sum(ifnull(m.pcusto * mp.qt, 0)) vlcusto,
       sum(ifnull(m.pcusto * mp.qt, 0)) vlcustoreal,
       sum(ifnull(m.PCustoCont * mp.qt, 0)) vlConcorrente,
       sum(ifnull(m.custocont * mp.qt, 0)) VlCustoContabil
from cadmaterialprodi mp
join cadprod m on m.codprod = mp.codmateriaprima
where mp.codprodi = :codprod)";

constexpr auto kOldUnfinished = R"(select pi.codprodi, pi.descricao, c.qt, pi.unidade, c.codmaterial
from cadmaterial c
join cadprodinacabado pi on pi.codprodi = c.codprodi
where c.codprod = :codprod
order by pi.descricao)";
constexpr auto kNewUnfinished = R"(select i.codprod codprodi, i.descricao, c.qt, i.und unidade, c.codmaterial
from cadmaterial c
join cadprod i on i.codprod = c.codprodi
where c.codprod = :codprod
order by i.descricao)";

constexpr auto kOldRawOfUnfinished = R"(select m.codmateria, m.descricao, mp.qt, m.unidade, mp.codmaterialprodi
from cadmaterialprodi mp
join cadmateriaprima m on m.codmateria = mp.codmateriaprima
where mp.codprodi = :codprodi
order by m.descricao)";
constexpr auto kNewRawOfUnfinished = R"(select m.codprod codmateria, m.descricao, mp.qt, m.und unidade,
       mp.codmaterialprodi
from cadmaterialprodi mp
join cadprod m on m.codprod = mp.codmateriaprima
where mp.codprodi = :codprodi
order by m.descricao)";

constexpr auto kRawMaterial = R"(select codmateria, descricao, prcompra, percipi, vlipi, percfrete,
       vlfrete, perc_icms_antec, vl_icms_antec, percmargem, vlmargem, pcusto
from cadmateriaprima
where codmateria = :codmateria)";

constexpr auto kProduct = R"(select codprod, codfabricante, descricao, custocont
from cadprod
where codprod = :codprod)";

QLabel *captionLabel(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(u"lblProduto"_s);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QString sumText(const platform::Query &q, const char *field)
{
    return platform::FormatFloat(u"##,##0.00"_s, q.FieldByName(QString::fromLatin1(field)).AsMoney());
}

Money sum(const platform::Query &q, const char *field)
{
    return q.FieldByName(QString::fromLatin1(field)).AsMoney();
}

// The caption after the header's buttons.
void addToHeader(QWidget *header, QLabel *caption)
{
    if (auto *box = qobject_cast<QBoxLayout *>(header->layout()))
        box->insertWidget(box->count() - 1, caption);
}

void connectRowPick(platform::DBGrid *grid, QObject *context, std::function<void()> pick)
{
    QObject::connect(grid, &platform::DBGrid::rowDoubleClicked, context,
                     [pick] { platform::guarded(pick); });
    QObject::connect(grid, &platform::DBGrid::enterPressed, context,
                     [pick] { platform::guarded(pick); });
}

} // namespace

bool usesNewAssembly()
{
    std::unique_ptr<platform::Query> params(ParametersColumns("UsaMontagemNova"));
    params->Open();
    return !params->IsEmpty() &&
           params->FieldByName(u"UsaMontagemNova"_s).AsString().trimmed().toUpper() == u"S";
}

// ---------------------------------------------------------------- TfrmCalcMateriaPrima

TfrmCalcMateriaPrima::TfrmCalcMateriaPrima(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmCalcMateriaPrima"_s);
    setWindowTitle(u"Calcular Matéria-Prima"_s);
    qryMateria = dataset(u"qryMateria"_s);
    qryMateria->setShowsNoRows(
        QStringLiteral("a composição do produto, sem a chave de cada linha"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    lblProduto = captionLabel(Panel1, QString());
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryMateria,
                        {gridColumn(u"codmateria"_s, u"Código"_s, 60),
                         gridColumn(u"descricao"_s, u"Descrição"_s, 240),
                         gridColumn(u"qt"_s, u"Qtde"_s, 60, u"##,##0.000"_s),
                         gridColumn(u"unidade"_s, u"Unidade"_s, 60),
                         gridColumn(u"pcusto"_s, u"Pr. Custo"_s, 80, u"##,##0.00"_s),
                         gridColumn(u"vlcusto"_s, u"Vl. Custo"_s, 90, u"##,##0.0000"_s),
                         gridColumn(u"vlcustoreal"_s, u"Vl. Aquisição"_s, 90, u"##,##0.00"_s),
                         gridColumn(u"vlcustorealTOT"_s, u"Vl. Tot. Aquisição"_s, 110, u"##,##0.00"_s)});
    lblTotalItens = label("lblTotalItens");
    lblTotalCusto = label("lblTotalCusto");
    lblTotalAquisicao = label("lblTotalAquisicao");
    lblTotalConcorrente = label("lblTotalConcorrente");
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);

    setClientSize(860, 460);
    using namespace layout;
    LayOutHeaderButtons({btnSair});
    addToHeader(Panel1, lblProduto);
    VBox{DBGrid1,
         Form{{u"Total de Itens:", lblTotalItens, u"Total do Custo do Produto:", lblTotalCusto},
              {u"Valor de aquisição dos Itens:", lblTotalAquisicao, u"Valor do Preço do Concorrente:",
               lblTotalConcorrente}}}
        .attachTo(Panel2);

    onClick(btnSair, &TfrmCalcMateriaPrima::btnSairClick);
    // Its "Sair" writes what was typed: it finishes the field first.
    platform::markWrites(btnSair);
    connectRowPick(DBGrid1, this, [this] { DBGrid1DblClick(); });
}

void TfrmCalcMateriaPrima::prepare(const CostSheetProduct &product)
{
    m_product = product;
    m_newModel = usesNewAssembly();
    lblProduto->setText(product.descricao);
    const bool unfinished = product.materiaprima.trimmed().toUpper() == u"I";
    const char *list = !m_newModel ? kOldComponents : unfinished ? kNewRawMaterials : kNewComponents;
    const char *totals = !m_newModel ? kOldTotals : unfinished ? kNewRawMaterialTotals : kNewTotals;
    qryMateria->setSql(QString::fromLatin1(list));
    qryTotal->setSql(QString::fromLatin1(totals));
    readComponents();
}

void TfrmCalcMateriaPrima::readComponents()
{
    qryMateria->bind(u"codprod"_s, m_product.codprod);
    qryTotal->bind(u"codprod"_s, m_product.codprod);
    qryMateria->Reopen();
    qryTotal->Reopen();
    lblTotalItens->setText(QString::number(qryTotal->FieldByName(u"itens"_s).AsInteger()));
    lblTotalCusto->setText(sumText(*qryTotal, "vlcusto"));
    lblTotalAquisicao->setText(sumText(*qryTotal, "vlcustoreal"));
    lblTotalConcorrente->setText(sumText(*qryTotal, "vlConcorrente"));
}

void TfrmCalcMateriaPrima::DBGrid1DblClick()
{
    if (qryMateria->IsEmpty())
        return;
    // In the new model a component is a product: its costs are kept on its
    // own cost sheet.
    if (m_newModel) {
        platform::Warn(this,
                       u"No novo processo de montagem o custo deste componente é mantido na "
                       u"planilha de custos do próprio produto."_s,
                       platform::titles::Atencao);
        return;
    }
    const qint64 codmateria = qryMateria->FieldByName(u"codmateria"_s).AsInteger();
    platform::OpenWindowWith(windows::TfrmCustoDaMateriaPrima, this, RawMaterialCost{codmateria});
    readComponents();
    qryMateria->Locate(u"codmateria"_s, codmateria);
}

void TfrmCalcMateriaPrima::btnSairClick()
{
    if (platform::Ask(this, u"Deseja aplicar esse valor de custo da matéria-prima na planilha de custo?"_s,
                      platform::titles::Atencao) &&
        m_product.applyTotals) {
        ComponentCostTotals totals;
        totals.acquisition = sum(*qryTotal, "vlcustoreal");
        totals.reference = m_newModel ? sum(*qryTotal, "vlConcorrente") : totals.acquisition;
        totals.cost = sum(*qryTotal, "vlcusto");
        // The old model has no accounting cost of its raw materials: the
        // product keeps its own.
        if (m_newModel)
            totals.accountingCost = sum(*qryTotal, "VlCustoContabil");
        m_product.applyTotals(totals);
    }
    close();
}

// ---------------------------------------------------------------- TfrmCustoDaMateriaPrima

TfrmCustoDaMateriaPrima::TfrmCustoDaMateriaPrima(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmCustoDaMateriaPrima"_s);
    setWindowTitle(u"Custos da Matéria-Prima"_s);
    tblMateriaPrima = dataset(u"tblMateriaPrima"_s, QString::fromLatin1(kRawMaterial));
    tblMateriaPrima->setUpdateTable(u"cadmateriaprima"_s, u"codmateria"_s);
    tblMateriaPrima->setAutoEdit(false);
    // The sheet is edited from its opening to its "Sair": a "Sair" refused
    // over another workstation's change shows the row as it now is under
    // what was typed, and the next "Sair" writes it.
    tblMateriaPrima->setAfterChange(platform::Query::AfterChange::ReadAgainUnderTyping);
    lblMateria = boundLabel("lblMateria", tblMateriaPrima, u"descricao"_s);
    auto *steps = new FieldSteps(this);
    edtPrCompra = costEdit("edtPrCompra", "prcompra", true);
    edtPercIPI = costEdit("edtPercIPI", "percipi", true);
    edtVlIPI = costEdit("edtVlIPI", "vlipi", false);
    edtPercFrete = costEdit("edtPercFrete", "percfrete", true);
    edtVlFrete = costEdit("edtVlFrete", "vlfrete", false);
    edtPercICMSAntec = costEdit("edtPercICMSAntec", "perc_icms_antec", true);
    edtVlICMSAntec = costEdit("edtVlICMSAntec", "vl_icms_antec", false);
    edtPercMargem = costEdit("edtPercMargem", "percmargem", true);
    edtVlMargem = costEdit("edtVlMargem", "vlmargem", false);
    edtPCusto = costEdit("edtPCusto", "pcusto", false);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);

    setClientSize(460, 260);
    using namespace layout;
    LayOutHeaderButtons({btnSair});
    VBox{Form{{u"Matéria-Prima:", lblMateria},
              {u"P. Compra:", edtPrCompra},
              {u"% IPI:", edtPercIPI, u"Vl. IPI:", edtVlIPI},
              {u"% Frete:", edtPercFrete, u"Vl. Frete:", edtVlFrete},
              {u"% ICMS Antec.:", edtPercICMSAntec, u"Vl ICMS Antec.:", edtVlICMSAntec},
              {u"% Margem:", edtPercMargem, u"Vl. Margem:", edtVlMargem},
              {u"P. Custo:", edtPCusto}},
         Stretch{}}
        .attachTo(Panel2);

    onClick(btnSair, &TfrmCustoDaMateriaPrima::btnSairClick);
    // Its "Sair" writes what was typed: it finishes the field first.
    platform::markWrites(btnSair);
    for (QLineEdit *e : std::as_const(m_typed)) {
        steps->paint(e);
        steps->onExit(e, [this, e] {
            if (e->text().trimmed().isEmpty()) {
                e->setText(u"0"_s);
            }
            storeTyped(e, tblMateriaPrima);
            recalculate();
        });
    }
}

QLineEdit *TfrmCustoDaMateriaPrima::costEdit(const char *name, const char *column, bool typed)
{
    const QString field = QString::fromLatin1(column);
    QLineEdit *edit = boundEdit(name, tblMateriaPrima, field);
    tblMateriaPrima->setDisplayFormat(field, u"##,##0.00"_s);
    edit->setAlignment(Qt::AlignRight);
    if (typed) {
        decimalField(edit, platform::TypedNumber::amount());
        m_typed << edit;
    } else {
        edit->setEnabled(false);
    }
    return edit;
}

void TfrmCustoDaMateriaPrima::prepare(const RawMaterialCost &material)
{
    tblMateriaPrima->bind(u"codmateria"_s, material.codmateria);
    tblMateriaPrima->Reopen();
    if (tblMateriaPrima->IsEmpty())
        return;
    tblMateriaPrima->Edit();
    for (const char *column : {"prcompra", "percipi", "percfrete", "perc_icms_antec", "percmargem"}) {
        platform::Field &f = tblMateriaPrima->FieldByName(QString::fromLatin1(column));
        if (f.IsNull())
            f.setValue(0.0);
    }
}

void TfrmCustoDaMateriaPrima::recalculate()
{
    if (tblMateriaPrima->State() != platform::DatasetState::Edit)
        return;
    platform::Query &t = *tblMateriaPrima;
    auto typed = [&](const char *column) { return t.FieldByName(QString::fromLatin1(column)).AsMoney(); };
    // Text its field does not take stops here with the field's message.
    for (QLineEdit *e : std::as_const(m_typed)) {
        if (!e->text().trimmed().isEmpty())
            typedFigure(e);
    }
    costsheet::RawMaterial m;
    m.prcompra = typed("prcompra");
    m.percipi = typed("percipi");
    m.percfrete = typed("percfrete");
    m.perc_icms_antec = typed("perc_icms_antec");
    m.percmargem = typed("percmargem");
    m = costsheet::rawMaterialCost(m);
    const std::pair<const char *, Money> out[] = {
        {"vlipi", m.vlipi},     {"vlfrete", m.vlfrete}, {"vl_icms_antec", m.vl_icms_antec},
        {"vlmargem", m.vlmargem}, {"pcusto", m.pcusto}};
    for (const auto &[column, value] : out)
        t.FieldByName(QString::fromLatin1(column)).setValue(value);
}

void TfrmCustoDaMateriaPrima::btnSairClick()
{
    // Refused, the figures the sheet works out follow the row as read again.
    if (leaving::writeOrAsk(this, {tblMateriaPrima}, [this] { recalculate(); }) == leaving::Outcome::Stay)
        return;
    close();
}

// ---------------------------------------------------------------- TfrmProdutoInacabado

TfrmProdutoInacabado::TfrmProdutoInacabado(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmProdutoInacabado"_s);
    setWindowTitle(u"Produto Inacabado"_s);
    qryInacabado = dataset(u"qryInacabado"_s);
    qryInacabado->setShowsNoRows(
        QStringLiteral("a composição do produto, sem a chave de cada linha"));
    lblProduto = captionLabel(Panel1, QString());
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryInacabado, {gridColumn(u"codprodi"_s, u"Código"_s, 60),
                                       gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                                       gridColumn(u"qt"_s, u"Qtde"_s, 70, u"##,##0.000"_s),
                                       gridColumn(u"unidade"_s, u"Unidade"_s, 60)});
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    setClientSize(560, 360);
    using namespace layout;
    LayOutHeaderButtons({btnSair});
    addToHeader(Panel1, lblProduto);
    VBox{DBGrid1}.attachTo(Panel2);
    onClick(btnSair, [this] { close(); });
    connectRowPick(DBGrid1, this, [this] { DBGrid1DblClick(); });
}

void TfrmProdutoInacabado::prepare(const CostSheetProduct &product)
{
    m_newModel = usesNewAssembly();
    lblProduto->setText(product.descricao);
    qryInacabado->setSql(QString::fromLatin1(m_newModel ? kNewUnfinished : kOldUnfinished));
    qryInacabado->bind(u"codprod"_s, product.codprod);
    qryInacabado->Reopen();
}

void TfrmProdutoInacabado::DBGrid1DblClick()
{
    if (!qryInacabado->Active() || qryInacabado->IsEmpty()) {
        platform::Warn(this, u"Não há produto selecionado."_s, platform::titles::Atencao);
        return;
    }
    platform::OpenWindowWith(
        windows::TfrmMateriaPrima, this,
        UnfinishedProductOfSheet{qryInacabado->FieldByName(u"codprodi"_s).AsInteger(),
                                 qryInacabado->FieldByName(u"descricao"_s).AsString(), m_newModel});
}

// ---------------------------------------------------------------- TfrmMateriaPrima

TfrmMateriaPrima::TfrmMateriaPrima(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmMateriaPrima"_s);
    setWindowTitle(u"Matéria-prima"_s);
    qryMateria = dataset(u"qryMateria"_s);
    qryMateria->setShowsNoRows(
        QStringLiteral("a composição do produto, sem a chave de cada linha"));
    lblProduto = captionLabel(Panel1, QString());
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryMateria, {gridColumn(u"codmateria"_s, u"Código"_s, 60),
                                     gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                                     gridColumn(u"qt"_s, u"Qtde"_s, 70, u"##,##0.000"_s),
                                     gridColumn(u"unidade"_s, u"Unidade"_s, 60)});
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    setClientSize(560, 360);
    using namespace layout;
    LayOutHeaderButtons({btnSair});
    addToHeader(Panel1, lblProduto);
    VBox{DBGrid1}.attachTo(Panel2);
    onClick(btnSair, [this] { close(); });
}

void TfrmMateriaPrima::prepare(const UnfinishedProductOfSheet &product)
{
    lblProduto->setText(product.descricao);
    qryMateria->setSql(QString::fromLatin1(product.newModel ? kNewRawOfUnfinished : kOldRawOfUnfinished));
    qryMateria->bind(u"codprodi"_s, product.codprodi);
    qryMateria->Reopen();
}

// ---------------------------------------------------------------- TfrmAlteraCustoCont

TfrmAlteraCustoCont::TfrmAlteraCustoCont(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmAlteraCustoCont"_s);
    setWindowTitle(u"Alteração do Custo Contábil"_s);
    tblCadProd = dataset(u"tblCadProd"_s, QString::fromLatin1(kProduct));
    tblCadProd->setUpdateTable(u"cadprod"_s, u"codprod"_s);
    tblCadProd->setAutoEdit(false);
    tblCadProd->setDisplayFormat(u"custocont"_s, u"##,##0.00"_s);
    lblcodprod = boundLabel("lblcodprod", tblCadProd, u"codprod"_s);
    lblcodfabricante = boundLabel("lblcodfabricante", tblCadProd, u"codfabricante"_s);
    lbldescricao = boundLabel("lbldescricao", tblCadProd, u"descricao"_s);
    edtCustoCont = boundEdit("edtCustoCont", tblCadProd, u"custocont"_s);
    edtCustoCont->setAlignment(Qt::AlignRight);
    decimalField(edtCustoCont, platform::TypedNumber::amount());
    (new FieldSteps(this))->paint(edtCustoCont);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    setClientSize(460, 180);
    using namespace layout;
    LayOutHeaderButtons({btnSair});
    VBox{Form{{u"Código:", lblcodprod},
              {u"Código do Fabricante:", lblcodfabricante},
              {u"Descrição:", lbldescricao},
              {u"Custo Contábil:", edtCustoCont}},
         Stretch{}}
        .attachTo(Panel2);
    onClick(btnSair, &TfrmAlteraCustoCont::btnSairClick);
    // Its "Sair" writes what was typed: it finishes the field first.
    platform::markWrites(btnSair);
}

void TfrmAlteraCustoCont::prepare(const AccountingCostOfSheet &product)
{
    m_product = product;
    tblCadProd->bind(u"codprod"_s, product.codprod);
    tblCadProd->Reopen();
    if (!tblCadProd->IsEmpty())
        tblCadProd->Edit();
}

void TfrmAlteraCustoCont::btnSairClick()
{
    if (tblCadProd->State() == platform::DatasetState::Edit) {
        storeTyped(edtCustoCont, tblCadProd);
        const leaving::Outcome outcome = leaving::writeOrAsk(this, {tblCadProd});
        if (outcome == leaving::Outcome::Stay)
            return;
        tblCadProd->Close();
        if (outcome == leaving::Outcome::Written && m_product.saved)
            m_product.saved();
    }
    close();
}

TARVELO_REGISTER_WINDOW(TfrmCalcMateriaPrima)
TARVELO_REGISTER_WINDOW(TfrmCustoDaMateriaPrima)
TARVELO_REGISTER_WINDOW(TfrmProdutoInacabado)
TARVELO_REGISTER_WINDOW(TfrmMateriaPrima)
TARVELO_REGISTER_WINDOW(TfrmAlteraCustoCont)
