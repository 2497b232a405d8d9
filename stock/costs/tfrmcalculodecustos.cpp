#include "stock/costs/tfrmcalculodecustos.h"

#include "app/actionlist.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/radiogroup.h"
#include "platform/settings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <string>

using namespace Qt::StringLiterals;
using platform::Money;

namespace {

// The product row the sheet edits: what its header shows, its kind and every
// figure of the sheet (added from the sheet's own list of columns).
constexpr auto kProductHead = R"(select codprod, descricao, Referencia, und, qtestoque, custocont,
       quota, dtultcusto, loginusuariocusto, usuariocusto, comissionado, materiaprima,
       excluido, codfabricante, ean13, percdebipi, vldebipi)";
constexpr auto kProductTail = R"(
from cadprod
where codprod = :codprod)";

// The quick lookup: the first product with that key.
constexpr auto kByManufacturerCode =
    "select codprod from cadprod where codfabricante = :valor order by codprod limit 1";
constexpr auto kByReference =
    "select codprod from cadprod where Referencia = :valor order by codprod limit 1";
constexpr auto kByEan = "select codprod from cadprod where ean13 = :valor order by codprod limit 1";
constexpr auto kByCode = "select codprod from cadprod where codprod = :valor";

constexpr auto kList = R"(select codprod, codfabricante, Referencia, descricao, und, qtestoque,
       punit, materiaprima
from cadprod
where descricao like :descricao
  and (:tipo = '' or materiaprima = :tipo)
  and (:zerado = 0 or punit = 0)
  and (:comestoque = 0 or qtestoque > 0)
  and (:extzero = 0 or PerComissExt = 0)
  and (:intzero = 0 or percomis = 0)
  and (:semexcluidos = 0 or excluido = 'N')
order by descricao)";

constexpr auto kCompany = "select regrecolhimento, cnpj from cadempresa order by codempresa limit 1";


QString columnSql()
{
    QString sql = QString::fromLatin1(kProductHead);
    for (const costsheet::Column &c : costsheet::columns())
        sql += u", "_s + QString::fromLatin1(c.name);
    return sql + QString::fromLatin1(kProductTail);
}

int decimalsOf(const QString &column)
{
    for (const costsheet::Column &c : costsheet::columns())
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.decimals;
    return 2;
}

platform::TypedNumber typedAmount(const QString &column)
{
    return platform::TypedNumber::amount(decimalsOf(column));
}

} // namespace

TfrmCalculoDeCustos::TfrmCalculoDeCustos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmCalculoDeCustos"_s);
    setWindowTitle(u"Cálculo de Custo"_s);
    createControls();
    layOut();
    connectHandlers();
    rgFiltros->setItemIndex(0);
    rgTipoProduto->setItemIndex(3);
    fillList();
    qryEmpresa->Open();
    // The code column is hidden for the one company named in the settings.
    const QString hiddenFor = DigitsOnly(platform::setting(u"custos/cnpj_sem_codigo"_s));
    if (!hiddenFor.isEmpty() && !qryEmpresa->IsEmpty() &&
        DigitsOnly(qryEmpresa->FieldByName(u"cnpj"_s).AsString()) == hiddenFor)
        DBGrid1->setColumnHidden(0, true);
    setEditingState(false);
}

void TfrmCalculoDeCustos::createControls()
{
    tblCadProd = dataset(u"tblCadProd"_s, columnSql());
    tblCadProd->setUpdateTable(u"cadprod"_s, u"codprod"_s);
    // The row goes into editing through "Alterar" only.
    tblCadProd->setAutoEdit(false);
    qryLista = dataset(u"qryLista"_s, QString::fromLatin1(kList));
    qryLista->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryEmpresa = dataset(u"qryEmpresa"_s, QString::fromLatin1(kCompany));
    qryEmpresa->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    m_steps = new FieldSteps(this);
    createHeader();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(createDetailsPage(), u"Detalhes"_s);
    PageControl1->addTab(createListPage(), u"Listagem"_s);
}

void TfrmCalculoDeCustos::createHeader()
{
    btnAlterar = HeaderButton("btnAlterar", u"Alterar"_s, 1);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    rgFiltros = new platform::RadioGroup(
        "rgFiltros", u"Selecione o Filtros:"_s,
        {u"Cód. Fabricante"_s, u"Referência"_s, u"Ean13"_s, u"Código"_s}, 4, Panel1);
    Edit2 = new QLineEdit(u"0"_s, Panel1);
    Edit2->setObjectName(u"Edit2"_s);
    m_steps->paint(Edit2);
}

QLineEdit *TfrmCalculoDeCustos::figure(const char *name, const char *column, const char *format)
{
    const QString field = QString::fromLatin1(column);
    QLineEdit *edit = boundEdit(name, tblCadProd, field);
    tblCadProd->setDisplayFormat(field, QString::fromLatin1(format));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(90); // three frames of figures side by side
    // Typed with no more decimals than it keeps; a figure the sheet works
    // out is stored as it comes.
    decimalField(edit, typedAmount(field));
    m_steps->paint(edit);
    m_edits.insert(field.toLower(), edit);
    m_figureEdits << edit;
    return edit;
}

QLabel *TfrmCalculoDeCustos::shownColumn(const char *name, const char *column)
{
    QLabel *l = boundLabel(name, tblCadProd, QString::fromLatin1(column));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

QWidget *TfrmCalculoDeCustos::createDetailsPage()
{
    tsDetalhes = new QWidget(this);
    tsDetalhes->setObjectName(u"tsDetalhes"_s);
    lblcodprod = shownColumn("lblcodprod", "codprod");
    lbldescricao = shownColumn("lbldescricao", "descricao");
    lblReferencia = shownColumn("lblReferencia", "Referencia");
    lblund = shownColumn("lblund", "und");
    lblqtestoque = shownColumn("lblqtestoque", "qtestoque");
    lblcustocont = shownColumn("lblcustocont", "custocont");
    lblquota = shownColumn("lblquota", "quota");
    lbldtultcusto = shownColumn("lbldtultcusto", "dtultcusto");
    lblloginusuariocusto = shownColumn("lblloginusuariocusto", "loginusuariocusto");
    for (const char *f : {"qtestoque", "custocont", "quota"})
        tblCadProd->setDisplayFormat(QString::fromLatin1(f), u"0.00"_s);
    btnMateria = button("btnMateria", u"Produto Inacabado"_s);
    btnCalcular = button("btnCalcular", u"Calcular"_s);

    constexpr auto money = "0.00";
    // Purchase figures show the ten-thousandth they keep, when they have it.
    constexpr auto purchase = "0.00##";
    edtPCompra = figure("edtPCompra", "pcompra", purchase);
    edtGerencial = figure("edtGerencial", "gerencial", purchase);
    edtCredIcms = figure("edtCredIcms", "perccredicms", money);
    edtIpiEnt = figure("edtIpiEnt", "percipi", money);
    edtPercICMSAntecipado = figure("edtPercICMSAntecipado", "per_icms_antec", money);
    edtPercFrete = figure("edtPercFrete", "percfrete", "0.000");
    edtVlFreteEnt = figure("edtVlFreteEnt", "vlfrete", purchase);
    edtPercIcmsFrete = figure("edtPercIcmsFrete", "percredicmsfrete", money);
    edtPercSubstiruicao = figure("edtPercSubstiruicao", "percsubstituicao", money);
    edtCredPisCofins = figure("edtCredPisCofins", "perccredpiscofins", money);
    edtCredCofins = figure("edtCredCofins", "perccredcofins", money);
    edtCustoProducao = figure("edtCustoProducao", "PerCustoProducao", "##,##0.000");
    edtDebIcms = figure("edtDebIcms", "percdebicms", money);
    edtPerIRPJ = figure("edtPerIRPJ", "perirpj", money);
    edtPerCSLL = figure("edtPerCSLL", "percsll", money);
    edtPerCofins = figure("edtPerCofins", "percofins", money);
    edtDebPisCofins = figure("edtDebPisCofins", "percdebpiscofins", money);
    edtIss = figure("edtIss", "iss", "##,##0.00");
    edtCOperacional = figure("edtCOperacional", "percustoop", money);
    edtComissao = figure("edtComissao", "percomis", money);
    edtPerComissExt = figure("edtPerComissExt", "PerComissExt", money);
    edtPerConc = figure("edtPerConc", "percdifconcorrente", money);
    edtDebIPI = figure("edtDebIPI", "percdebipi", money);
    edtPUnit = figure("edtPUnit", "punit", "0.000");
    edtMenorPreco = figure("edtMenorPreco", "vlmenorpreco", "0.000");
    edtPerLucro = figure("edtPerLucro", "perlucro", money);
    edtvllucromempreco = figure("edtvllucromempreco", "vllucromenpreco", money);
    // The amounts the calculation writes, named after their columns.
    for (const char *column :
         {"vlcredicms", "vlipi", "vl_icms_antec", "vlcredicmsfrete", "vlsubstituicao",
          "vlcredpiscofins", "vlcredcofins", "vldebicms", "vlirpj", "vlcsll", "vlcofins",
          "vldebpiscofins", "vliss", "vlcustooperacional", "vlcomissao", "VlComissExt",
          "prconcorrente", "vldebipi", "pcusto", "lucrozero", "vllucro", "perclucromenorpreco"})
        figure(("dbedt" + std::string(column)).c_str(), column, money);
    figure("dbedtVLCustoProducao", "VLCustoProducao", "##,##0.000");
    return tsDetalhes;
}

QWidget *TfrmCalculoDeCustos::createListPage()
{
    tsListagem = new QWidget(this);
    tsListagem->setObjectName(u"tsListagem"_s);
    Edit1 = new QLineEdit(tsListagem);
    Edit1->setObjectName(u"Edit1"_s);
    m_steps->paint(Edit1);
    rgTipoProduto = new platform::RadioGroup(
        "rgTipoProduto", u"Tipo de Produto:"_s,
        {u"Matéria-Prima"_s, u"Produto Inacabado"_s, u"Produto Final"_s, u"Todos"_s}, 4, tsListagem);
    auto check = [this](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, tsListagem);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    cbPrVendaZerado = check("cbPrVendaZerado", u"Pr. Venda Zerado"_s);
    cbSomenteComEstoque = check("cbSomenteComEstoque", u"Somente c/ Estoque"_s);
    cbComissExtZero = check("cbComissExtZero", u"%Comiss. Ext. Zero"_s);
    cbComissIntZero = check("cbComissIntZero", u"%Comiss. Int. Zero"_s);
    cbNaoMostrarExcluidos = check("cbNaoMostrarExcluidos", u"Não Mostrar Excluídos"_s);
    cbNaoMostrarExcluidos->setChecked(true);
    lblQuantidade = label("lblQuantidade");
    DBGrid1 = new platform::DBGrid(tsListagem);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryLista, {gridColumn(u"codprod"_s, u"Código"_s, 60),
                                   gridColumn(u"codfabricante"_s, u"Cód. Fabricante"_s, 110),
                                   gridColumn(u"Referencia"_s, u"Referencia"_s, 80),
                                   gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                                   gridColumn(u"und"_s, u"UND"_s, 40),
                                   gridColumn(u"qtestoque"_s, u"Estoque"_s, 70, u"0.00"_s),
                                   gridColumn(u"punit"_s, u"Preço"_s, 80, u"0.000"_s)});
    // Raw materials blue, unfinished products red, finished products black.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        const QString kind = q.FieldByName(u"materiaprima"_s).AsString().trimmed().toUpper();
        if (kind == u"S")
            style.foreground = QBrush(Qt::blue);
        else if (kind == u"I")
            style.foreground = QBrush(Qt::red);
        return style;
    };
    return tsListagem;
}

// A kind of product in the colour its rows are drawn with.
QLabel *TfrmCalculoDeCustos::legend(const QString &kind, Qt::GlobalColor colour)
{
    auto *l = new QLabel(kind, tsListagem);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

void TfrmCalculoDeCustos::layOut()
{
    setClientSize(1000, 640);
    using namespace layout;
    LayOutHeaderButtons({btnAlterar, btnSalvar, btnCancelar, btnSair});
    // The quick lookup after the buttons.
    if (auto *header = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        header->addWidget(rgFiltros);
        header->addWidget(Edit2, 0, Qt::AlignBottom);
    }
    auto pair = [this](const char16_t *pct, const char *pctColumn, const char16_t *amount,
                       const char *amountColumn) {
        return QList<Item>{pct, figureEdit(QString::fromLatin1(pctColumn)), amount,
                           figureEdit(QString::fromLatin1(amountColumn))};
    };
    auto one = [this](const char16_t *caption, const char *column) {
        return QList<Item>{caption, figureEdit(QString::fromLatin1(column))};
    };
    auto *purchase = new QGroupBox(u"Despesas e Créditos da Nota"_s, tsDetalhes);
    Form(QList<QList<Item>>{
             one(u"Pr. Compra", "pcompra"),
             one(u"Pr. Concorrente", "gerencial"),
             pair(u"% Cred. ICMS", "perccredicms", u"Vl Cred. ICMS", "vlcredicms"),
             pair(u"% IPI", "percipi", u"Vl IPI", "vlipi"),
             pair(u"% ICMS antecipado", "per_icms_antec", u"Vl ICMS antecipado", "vl_icms_antec"),
             pair(u"% Frete", "percfrete", u"Vl Frete", "vlfrete"),
             pair(u"% Cred. Icms Frete", "percredicmsfrete", u"Vl. Cred Icms Frete", "vlcredicmsfrete"),
             pair(u"% Substituição", "percsubstituicao", u"Vl. Substituição", "vlsubstituicao"),
             pair(u"% Cred Pis", "perccredpiscofins", u"Vl Cred Pis", "vlcredpiscofins"),
             pair(u"% Cred Cofins", "perccredcofins", u"Vl. Cred Cofins", "vlcredcofins"),
             pair(u"% Custo de Produção", "PerCustoProducao", u"Vl. Custo de Produção", "VLCustoProducao"),
         })
        .attachTo(purchase);
    auto *sale = new QGroupBox(u"Mecânica de Preços"_s, tsDetalhes);
    Form(QList<QList<Item>>{
             pair(u"% Deb. ICMS", "percdebicms", u"Vl DEb. ICMS", "vldebicms"),
             pair(u"% IRPJ", "perirpj", u"Vl IRPJ", "vlirpj"),
             pair(u"% CSLL", "percsll", u"Vl CSLL", "vlcsll"),
             pair(u"% Deb. Cofins", "percofins", u"Vl Cofins", "vlcofins"),
             pair(u"% Deb Pis", "percdebpiscofins", u"Vl Deb Pis", "vldebpiscofins"),
             pair(u"% ISS", "iss", u"Vl ISS", "vliss"),
             pair(u"% Custo Operacional:", "percustoop", u"Vl Custo Operacional:", "vlcustooperacional"),
             pair(u"% Comis. Interna:", "percomis", u"Vl Comissão:", "vlcomissao"),
             pair(u"% Comis. Externa:", "PerComissExt", u"Vl Comissão:", "VlComissExt"),
             pair(u"% Pr. Concorrente:", "percdifconcorrente", u"Pr. Concorrente", "prconcorrente"),
             pair(u"% IPI", "percdebipi", u"Vl IPI", "vldebipi"),
             one(u"Pr. Unitário:", "punit"),
             one(u"Menor Preço", "vlmenorpreco"),
         })
        .attachTo(sale);
    grpCustos = new QGroupBox(u"Custos"_s, tsDetalhes);
    grpCustos->setObjectName(u"grpCustos"_s);
    Form(QList<QList<Item>>{
             one(u"Pr. Custo:", "pcusto"),
             one(u"% Lucro:", "perlucro"),
             one(u"Lucro Zero", "lucrozero"),
             one(u"Valor Lucro:", "vllucro"),
             one(u"% Lucro Menor Preço", "perclucromenorpreco"),
             one(u"Vl. Lucro Menor Preço", "vllucromenpreco"),
         })
        .attachTo(grpCustos);
    VBox{Form{{u"Código:", lblcodprod, u"Descrição:", lbldescricao},
              {u"Referencia:", lblReferencia, u"UND:", lblund},
              {u"Qt. Estoque:", lblqtestoque, u"Custo Contabil:", lblcustocont},
              {u"Qt. Regulador:", lblquota, u"Última Alteração", lbldtultcusto},
              {u"Usuário que o alterou:", lblloginusuariocusto}},
         HBox{purchase, sale, VBox{grpCustos, btnMateria, btnCalcular, Stretch{}}},
         Stretch{}}
        .attachTo(tsDetalhes);

    VBox{HBox{u"Digite a descrição do produto:", Edit1},
         rgTipoProduto,
         HBox{cbPrVendaZerado, cbSomenteComEstoque, cbComissExtZero, cbComissIntZero,
              cbNaoMostrarExcluidos, Stretch{}, u"Produtos:", lblQuantidade},
         DBGrid1,
         HBox{legend(u"Matéria-Prima"_s, Qt::blue), legend(u"Produto Inacabado"_s, Qt::red),
              legend(u"Produto Final"_s, Qt::black), Stretch{}}}
        .attachTo(tsListagem);
    VBox{PageControl1}.attachTo(Panel2);
}

void TfrmCalculoDeCustos::connectHandlers()
{
    onClick(btnAlterar, &TfrmCalculoDeCustos::btnAlterarClick);
    onClick(btnSalvar, &TfrmCalculoDeCustos::btnSalvarClick);
    onClick(btnCancelar, &TfrmCalculoDeCustos::btnCancelarClick);
    onClick(btnSair, &TfrmCalculoDeCustos::btnSairClick);
    onClick(btnMateria, &TfrmCalculoDeCustos::btnMateriaClick);
    onClick(btnCalcular, &TfrmCalculoDeCustos::btnCalcularClick);
    m_steps->onExit(Edit2, [this] { Edit2Exit(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { fillList(); }); });
    connect(rgTipoProduto, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { fillList(); }); });
    for (QCheckBox *box : {cbPrVendaZerado, cbSomenteComEstoque, cbComissExtZero, cbComissIntZero,
                           cbNaoMostrarExcluidos})
        connect(box, &QCheckBox::clicked, this, [this] { platform::guarded([this] { fillList(); }); });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    connect(DBGrid1, &platform::DBGrid::enterPressed, this,
            [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    // A sort by a title starts from its first row.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        if (qryLista->Active())
            qryLista->First();
    });

    const QList<QLineEdit *> percentages{
        edtCredIcms, edtIpiEnt, edtPercICMSAntecipado, edtPercFrete, edtPercIcmsFrete,
        edtPercSubstiruicao, edtCredPisCofins, edtCredCofins, edtCustoProducao,
        edtDebIcms, edtPerIRPJ, edtPerCSLL, edtPerCofins, edtDebPisCofins, edtIss,
        edtCOperacional, edtComissao, edtPerComissExt, edtPerConc};
    for (QLineEdit *e : percentages + QList<QLineEdit *>{edtGerencial, edtVlFreteEnt})
        whenLeft(e, true, [this] { RecalculaCusto(); });
    whenLeft(edtPerLucro, false, [this] { RecalculaCusto(); });
    whenLeft(edtPUnit, false, [this] { edtPUnitExit(); });
    whenLeft(edtPCompra, false, [this] { edtPCompraExit(); });
    whenLeft(edtMenorPreco, false, [this] { edtMenorPrecoExit(); });

    lblcustocont->installEventFilter(this);
    grpCustos->installEventFilter(this);
    tsDetalhes->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (frmPincipal)
        tsDetalhes->addAction(frmPincipal->Action1->action(u"CadProduto"_s));
}

bool TfrmCalculoDeCustos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblcustocont && event->type() == QEvent::MouseButtonDblClick) {
        platform::guarded([this] { lblcustocontDblClick(); });
        return true;
    }
    if (watched == grpCustos && event->type() == QEvent::MouseButtonPress)
        platform::guarded([this] { grpCustosClick(); });
    return TfrmModelo::eventFilter(watched, event);
}

bool TfrmCalculoDeCustos::editing() const
{
    return tblCadProd->Editing();
}

// ---------------------------------------------------------------- states

void TfrmCalculoDeCustos::setFiguresEnabled(bool on)
{
    for (QLineEdit *e : std::as_const(m_figureEdits))
        e->setEnabled(on && e != edtPerLucro && e != edtDebIPI && e != edtvllucromempreco);
    if (!on)
        edtPerLucro->setEnabled(false);
}

void TfrmCalculoDeCustos::setEditingState(bool on)
{
    btnAlterar->setEnabled(!on && m_picked);
    btnSalvar->setEnabled(on);
    btnCancelar->setEnabled(on);
    btnSair->setEnabled(!on);
    Edit2->setEnabled(!on);
    rgFiltros->setEnabled(!on);
    tsListagem->setEnabled(!on);
    setFiguresEnabled(on);
    const QString kind = tblCadProd->Active() && !tblCadProd->IsEmpty()
                             ? tblCadProd->FieldByName(u"materiaprima"_s).AsString().trimmed().toUpper()
                             : QString();
    btnMateria->setEnabled(on && kind != u"S");
    btnCalcular->setEnabled(on && kind != u"S");
}

void TfrmCalculoDeCustos::showKindButtons()
{
    const QString kind = tblCadProd->FieldByName(u"materiaprima"_s).AsString().trimmed().toUpper();
    if (kind == u"S") {
        btnMateria->hide();
        btnCalcular->hide();
        return;
    }
    btnMateria->setText(kind == u"I" ? u"Matéria-Prima"_s : u"Produto Inacabado"_s);
    btnMateria->setVisible(kind != u"I");
    btnCalcular->show();
}

// ---------------------------------------------------------------- the product

void TfrmCalculoDeCustos::openProduct(const QVariant &codprod)
{
    tblCadProd->bind(u"codprod"_s, codprod);
    tblCadProd->Reopen();
    m_picked = !tblCadProd->IsEmpty();
    PageControl1->setCurrentWidget(tsDetalhes);
    setEditingState(false);
}

void TfrmCalculoDeCustos::DBGrid1DblClick()
{
    if (!qryLista->Active() || qryLista->IsEmpty() || editing())
        return;
    openProduct(qryLista->FieldByName(u"codprod"_s).value());
    if (m_picked)
        showKindButtons();
}

void TfrmCalculoDeCustos::Edit2Exit()
{
    if (Edit2->text().trimmed().isEmpty())
        Edit2->setText(u"0"_s);
    const QString typed = Edit2->text().trimmed();
    if (typed == u"0")
        return;
    static const char *const finds[] = {kByManufacturerCode, kByReference, kByEan, kByCode};
    const int key = qMax(rgFiltros->itemIndex(), 0);
    platform::Query find(nullptr);
    find.setSql(QString::fromLatin1(finds[key]));
    find.bind(u"valor"_s, typed);
    find.Open();
    PageControl1->setCurrentWidget(tsDetalhes);
    if (find.IsEmpty()) {
        platform::Warn(this, u"Produto não encontrado."_s, platform::titles::Atencao);
        return;
    }
    openProduct(find.FieldByName(u"codprod"_s).value());
}

void TfrmCalculoDeCustos::fillList()
{
    static const QString kinds[] = {u"S"_s, u"I"_s, u"N"_s, QString()};
    const int kind = rgTipoProduto->itemIndex();
    qryLista->bind(u"descricao"_s, platform::likePrefix(Edit1->text().toUpper()));
    qryLista->bind(u"tipo"_s, kind >= 0 && kind < 3 ? kinds[kind] : QString(u""_s));
    qryLista->bind(u"zerado"_s, cbPrVendaZerado->isChecked() ? 1 : 0);
    qryLista->bind(u"comestoque"_s, cbSomenteComEstoque->isChecked() ? 1 : 0);
    qryLista->bind(u"extzero"_s, cbComissExtZero->isChecked() ? 1 : 0);
    qryLista->bind(u"intzero"_s, cbComissIntZero->isChecked() ? 1 : 0);
    qryLista->bind(u"semexcluidos"_s, cbNaoMostrarExcluidos->isChecked() ? 1 : 0);
    qryLista->Reopen();
    lblQuantidade->setText(platform::FormatFloat(u"00"_s, double(qryLista->RecordCount())));
}

// ---------------------------------------------------------------- commands

void TfrmCalculoDeCustos::btnAlterarClick()
{
    if (!m_picked || !tblCadProd->Active() || tblCadProd->IsEmpty())
        return;
    tblCadProd->Edit();
    // Blank figures become 0; a blank lowest price starts at the purchase price.
    for (const costsheet::Column &c : costsheet::columns()) {
        platform::Field &f = tblCadProd->FieldByName(QString::fromLatin1(c.name));
        if (f.IsNull() && qstrcmp(c.name, "vlmenorpreco") != 0)
            f.setValue(0.0);
    }
    for (const char *shownOnly : {"percdebipi", "vldebipi"}) {
        platform::Field &f = tblCadProd->FieldByName(QString::fromLatin1(shownOnly));
        if (f.IsNull())
            f.setValue(0.0);
    }
    platform::Field &lowest = tblCadProd->FieldByName(u"vlmenorpreco"_s);
    if (lowest.IsNull())
        lowest.setValue(tblCadProd->FieldByName(u"pcompra"_s).value());
    setEditingState(true);
    PageControl1->setCurrentWidget(tsDetalhes);
    // Companies of regimes 7 and 8 take no ICMS, PIS or COFINS credits.
    qryEmpresa->Reopen();
    const QString regime = qryEmpresa->IsEmpty()
                               ? QString()
                               : qryEmpresa->FieldByName(u"regrecolhimento"_s).AsString().trimmed();
    const bool credits = regime != u"7" && regime != u"8";
    for (QLineEdit *e : {edtCredPisCofins, edtCredCofins, edtPercIcmsFrete, edtCredIcms})
        e->setEnabled(credits);
    edtPCompra->setFocus();
}

void TfrmCalculoDeCustos::btnSalvarClick()
{
    if (!editing())
        return;
    const qint64 codprod = tblCadProd->FieldByName(u"codprod"_s).AsInteger();
    // The figures and who changed them, in one write.
    tblCadProd->FieldByName(u"usuariocusto"_s).setValue(CurrentUserCode.toInt());
    tblCadProd->FieldByName(u"loginusuariocusto"_s).setValue(CurrentLogin);
    tblCadProd->FieldByName(u"dtultcusto"_s).setValue(platform::ServerClock::today());
    tblCadProd->FieldByName(u"comissionado"_s)
        .setValue(tblCadProd->FieldByName(u"vlcomissao"_s).AsMoney() > Money() ? u"S"_s : u"N"_s);
    if (!tblCadProd->Post())
        return;
    platform::Inform(this, u"Alteração salva com sucesso."_s, platform::titles::Informacao);
    setEditingState(false);
    fillList();
    qryLista->Locate(u"codprod"_s, codprod);
}

void TfrmCalculoDeCustos::btnCancelarClick()
{
    tblCadProd->Cancel();
    platform::Inform(this, u"Alteração cancelada com sucesso."_s, platform::titles::Informacao);
    setEditingState(false);
}

void TfrmCalculoDeCustos::btnSairClick()
{
    tblCadProd->Close();
    close();
}

void TfrmCalculoDeCustos::btnMateriaClick()
{
    platform::OpenWindowWith(windows::TfrmProdutoInacabado, this,
                             CostSheetProduct{tblCadProd->FieldByName(u"codprod"_s).AsInteger(),
                                              tblCadProd->FieldByName(u"descricao"_s).AsString(),
                                              tblCadProd->FieldByName(u"materiaprima"_s).AsString(),
                                              {}});
}

void TfrmCalculoDeCustos::btnCalcularClick()
{
    CostSheetProduct product{tblCadProd->FieldByName(u"codprod"_s).AsInteger(),
                             tblCadProd->FieldByName(u"descricao"_s).AsString(),
                             tblCadProd->FieldByName(u"materiaprima"_s).AsString(), {}};
    product.applyTotals = [this](const ComponentCostTotals &t) { applyComponentCosts(t); };
    platform::OpenWindowWith(windows::TfrmCalcMateriaPrima, this, product);
}

void TfrmCalculoDeCustos::lblcustocontDblClick()
{
    if (!editing()) {
        platform::Warn(this, u"Clique em alterar primeiro."_s, platform::titles::Atencao);
        return;
    }
    AccountingCostOfSheet product{tblCadProd->FieldByName(u"codprod"_s).AsInteger(), {}};
    product.saved = [this] { accountingCostSaved(); };
    platform::OpenWindowWith(windows::TfrmAlteraCustoCont, this, product);
}

void TfrmCalculoDeCustos::grpCustosClick()
{
    if (editing())
        edtPerLucro->setEnabled(true);
}

// ---------------------------------------------------------------- leaving a figure

void TfrmCalculoDeCustos::whenLeft(QLineEdit *edit, bool blankIsZero, std::function<void()> step)
{
    m_steps->onExit(edit, [this, edit, blankIsZero, step] {
        if (!editing())
            return;
        if (blankIsZero && edit->text().trimmed().isEmpty())
            setFigureText(edit, u"0"_s);
        if (figureReads(edit))
            step();
    });
}

// Whether the figure typed is one its field takes: never negative, with no
// more decimals than its column keeps (the purchase price, the reference
// price and the freight four, the unit and lowest prices three). A text that
// is not is refused by its field as it is left.
bool TfrmCalculoDeCustos::figureReads(QLineEdit *edit)
{
    if (edit->text().trimmed().isEmpty())
        return true;
    if (!typedFigureError(edit).isEmpty())
        return false;
    storeTyped(edit, tblCadProd);
    return true;
}

void TfrmCalculoDeCustos::setFigureText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    storeTyped(edit, tblCadProd);
}

// The unit price may not stay at zero unless the user says so.
bool TfrmCalculoDeCustos::unitPriceChecked()
{
    if (edtPUnit->text().trimmed().isEmpty())
        setFigureText(edtPUnit, u"0,00"_s);
    if (edtMenorPreco->text().trimmed().isEmpty())
        setFigureText(edtMenorPreco, edtPUnit->text());
    const std::optional<double> price =
        typedFigureError(edtPUnit).isEmpty() ? std::optional(typedFigure(edtPUnit)) : std::nullopt;
    if (price && *price == 0 && !edtPCompra->text().trimmed().isEmpty() &&
        platform::Ask(this,
                      u"Não se pode deixar esse valor igual a zero. Deseja informar um valor válido agora?"_s,
                      platform::titles::Informacao)) {
        edtPUnit->setFocus();
        return false;
    }
    return true;
}

void TfrmCalculoDeCustos::edtPUnitExit()
{
    if (unitPriceChecked())
        RecalculaMargem();
}

// A new purchase price keeps the sale price and moves the margin; the cost
// then follows it.
void TfrmCalculoDeCustos::edtPCompraExit()
{
    if (edtPCompra->text().trimmed().isEmpty())
        setFigureText(edtPCompra, u"0"_s);
    if (edtPUnit->text().trimmed().isEmpty())
        setFigureText(edtPUnit, u"0"_s);
    if (!unitPriceChecked())
        return;
    if (RecalculaMargem())
        RecalculaCusto();
}

void TfrmCalculoDeCustos::edtMenorPrecoExit()
{
    if (edtMenorPreco->text().trimmed().isEmpty())
        setFigureText(edtMenorPreco, u"0,00"_s);
    CalculaLucroMenorPreco();
}

// ---------------------------------------------------------------- calculations

costsheet::Sheet TfrmCalculoDeCustos::readSheet() const
{
    costsheet::Sheet s;
    for (const costsheet::Column &c : costsheet::columns())
        s.*c.member = tblCadProd->FieldByName(QString::fromLatin1(c.name)).AsMoney();
    return s;
}

// Only the figures that changed are assigned, so an untouched column keeps
// what it holds.
void TfrmCalculoDeCustos::writeSheet(const costsheet::Sheet &sheet)
{
    for (const costsheet::Column &c : costsheet::columns()) {
        platform::Field &f = tblCadProd->FieldByName(QString::fromLatin1(c.name));
        const Money now = sheet.*c.member;
        if (f.IsNull() || f.AsMoney() != now)
            f.setValue(now);
    }
}

bool TfrmCalculoDeCustos::apply(const costsheet::Outcome &outcome)
{
    if (outcome.refused) {
        platform::Warn(this, outcome.message, platform::titles::Atencao);
        return false;
    }
    writeSheet(outcome.sheet);
    if (!outcome.message.isEmpty())
        platform::Warn(this, outcome.message, platform::titles::Atencao);
    return true;
}

bool TfrmCalculoDeCustos::RecalculaCusto()
{
    if (!editing())
        return false;
    // With no unit price yet, the purchase price stands in for it.
    if (edtPUnit->text().trimmed().isEmpty() && !edtPCompra->text().trimmed().isEmpty())
        tblCadProd->FieldByName(u"punit"_s).setValue(tblCadProd->FieldByName(u"pcompra"_s).value());
    return apply(costsheet::recalculaCusto(readSheet()));
}

bool TfrmCalculoDeCustos::RecalculaMargem()
{
    if (!editing())
        return false;
    return apply(costsheet::recalculaMargem(readSheet()));
}

bool TfrmCalculoDeCustos::CalculaLucroMenorPreco()
{
    if (!editing())
        return false;
    return apply(costsheet::calculaLucroMenorPreco(readSheet()));
}

void TfrmCalculoDeCustos::applyComponentCosts(const ComponentCostTotals &totals)
{
    if (!editing())
        tblCadProd->Edit();
    tblCadProd->FieldByName(u"pcompra"_s).setValue(totals.acquisition);
    tblCadProd->FieldByName(u"gerencial"_s).setValue(totals.reference);
    tblCadProd->FieldByName(u"punit"_s).setValue(totals.cost);
    tblCadProd->FieldByName(u"vlmenorpreco"_s).setValue(totals.cost);
    if (totals.accountingCost)
        tblCadProd->FieldByName(u"custocont"_s).setValue(*totals.accountingCost);
    if (RecalculaMargem())
        CalculaLucroMenorPreco();
}

void TfrmCalculoDeCustos::accountingCostSaved()
{
    // Reading the row again writes what the sheet holds pending first.
    tblCadProd->Refresh();
    tblCadProd->Edit();
}
TARVELO_REGISTER_WINDOW(TfrmCalculoDeCustos)
