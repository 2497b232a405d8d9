/*
 * Runs the product window: a listing narrowed by filters, and one product that can be added,
 * changed, deleted and given a photo. A double click in the listing loads that row into the
 * single-product dataset, whose columns are bound to the edits, and the section, supplier and
 * nomenclature lookups follow its codes. The mode decides which buttons and fields are open.
 * Leaving certain fields runs a lookup or a uniqueness check, and a save passes through
 * BeforePost, where a proposed reference or drawn barcode found taken is replaced. Datasets must
 * exist before the controls bound to them, and controls before layout and handlers.
 */
#include "registers/products/tfrmcadastroprodutos.h"

#include "app/charcase.h"
#include "app/actionlist.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/maskedtext.h"
#include "app/references.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/data/binders.h"
#include "platform/data/columntext.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/print/printdata.h"
#include "platform/settings.h"
#include "registers/products/priceformation.h"
#include "registers/products/productlistprint.h"
#include "registers/products/productrecord.h"
#include "registers/products/productrules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

TARVELO_REGISTER_WINDOW(TfrmCadastroProdutos)

using platform::DatasetState;
using platform::Query;

using productrecord::ask;
using productrecord::inform;
using productrecord::warn;

namespace {

// Holds at most the one product on the form. The window binds :codprod to a real code to show that
// product, or to null to get an empty dataset into which a new one is inserted.
constexpr auto kProduct = R"(
select *
from cadprod
where codprod = :codprod)";
constexpr auto kSection = "select * from cadsecao where codsecao = :codsecao";
constexpr auto kSupplier = "select * from cadfornec where codfornec = :codfornec";
// Grouped by code, so a CodNCM held in several rows of u_cadmercosul comes back as a single row
// for the name label.
constexpr auto kNCM = R"(
select *
from u_cadmercosul
where CodNCM = :codncm
group by CodNCM)";
constexpr auto kSections = "select * from cadsecao order by secao";
constexpr auto kSectionsOfDepartment = "select * from cadsecao where coddepto = :coddepto order by secao";
constexpr auto kDepartments = "select * from caddepartamento order by departamento";
constexpr auto kParameters = "select * from cadparametos order by codempresa limit 1";
// An aggregate without grouping returns one row even when no reference has the prefix; its value
// is then null. The caller can therefore read the field without first testing for an empty result.
constexpr auto kHighestReference = R"(
select max(Referencia)
from cadprod
where Referencia like :prefixo)";


// Counts from 1 and pads to two digits, so codes(3) gives 01, 02, 03. The result serves as the
// stored values of a radio group, where values pair with captions by position; the count passed
// must therefore equal the number of captions.
QStringList codes(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

} // namespace

// The order matters. The controls are made first, then laid out, because connectHandlers uses the
// tab widget and pages that layOut creates. The handlers come before the first listing so that the
// product count is shown for it. The parameters are opened for the photo folder label, and the
// mode is set once m_fields is filled, since setMode walks that list to lock the fields.
TfrmCadastroProdutos::TfrmCadastroProdutos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCadastroProdutos"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    choosePhotoFile = productrecord::choosePicture;
    createControls();
    layOut();
    connectHandlers();
    qryParametros->Open();
    listProducts();
    setMode(Mode::Idle);
    PageControl->setCurrentWidget(TabSheet1);
}

// Makes an edit bound to a column of the product and adds it to m_fields, the list setMode goes
// through to open or lock the form. An edit of the product made without this method has to be
// added to that list by hand, or it stays open outside editing.
QLineEdit *TfrmCadastroProdutos::field(const char *name, const char *column, int maxLength,
                                       bool upper)
{
    QLineEdit *edit = boundEdit(name, tblCadProd, QString::fromLatin1(column), maxLength);
    if (upper)
        setCharCase(edit, CharCase::Upper);
    m_fields << edit;
    return edit;
}

// Builds a group of radio buttons whose ids are the positions of the captions, and binds it to a
// product column. Captions and values are matched by position, so both lists must keep the same
// length and order when an entry is added or moved. The whole box goes into m_fields, which lets
// setMode lock all its buttons at once.
QGroupBox *TfrmCadastroProdutos::choice(const char *name, const QString &caption,
                                        const char *column, const QStringList &captions,
                                        const QStringList &values, int columns)
{
    auto *box = new QGroupBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    auto *grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    auto *group = new QButtonGroup(box);
    // Rounded up so that the last column may be shorter. Eleven captions in 2 columns give (11 + 2
    // - 1) / 2 = 6 rows.
    const int rows = int((captions.size() + columns - 1) / columns);
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions[i], box);
        layout::keepSizeHint(radio);
        // Fills downwards, column by column: with 6 rows, button 5 lands in row 5 of the first
        // column and button 6 in row 0 of the second.
        grid->addWidget(radio, i % rows, i / rows);
        group->addButton(radio, i);
    }
    // A null column leaves the group unbound: the buttons can be clicked but nothing is read from
    // or written to the product.
    if (column)
        new platform::RadioGroupBinder(group, tblCadProd, QString::fromLatin1(column), values);
    m_fields << box;
    return box;
}

void TfrmCadastroProdutos::createControls()
{
    // The datasets are made before any control, because the labels and edits below are bound to
    // them and createListPage already opens two of them to fill its combo boxes.
    tblCadProd = dataset(QStringLiteral("tblCadProd"), QString::fromLatin1(kProduct));
    tblCadProd->setUpdateTable(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    // Runs as part of Post, for new and changed products alike. The reference is settled first and
    // the barcode second; each method changes the record only when the value is still the one the
    // window itself supplied.
    tblCadProd->BeforePost = [this](Query &q) {
        keepProposedReferenceFree(q);
        return keepDrawnCodeFree(q);
    };
    qrySecao = dataset(QStringLiteral("qrySecao"), QString::fromLatin1(kSection));
    qrySecao->setShownRows(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    qryFornec = dataset(QStringLiteral("qryFornec"), QString::fromLatin1(kSupplier));
    qryFornec->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    qryNCM = dataset(QStringLiteral("qryNCM"), QString::fromLatin1(kNCM));
    qryNCM->setShowsNoRows(QStringLiteral("totais por grupo"));
    qrySec = dataset(QStringLiteral("qrySec"), QString::fromLatin1(kSections));
    qrySec->setShownRows(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    qryDepartamento = dataset(QStringLiteral("qryDepartamento"), QString::fromLatin1(kDepartments));
    qryDepartamento->setShownRows(QStringLiteral("caddepartamento"), QStringLiteral("coddepto"));
    qryParametros = dataset(QStringLiteral("qryParametros"), QString::fromLatin1(kParameters));
    qryParametros->setShownRows(QStringLiteral("cadparametos"), QStringLiteral("codempresa"));
    qryProd = dataset(QStringLiteral("qryProd"), QStringLiteral("select * from cadprod order by descricao"));
    qryProd->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));

    btnNovoProduto = HeaderButton("btnNovoProduto", QStringLiteral("Novo"), 0);
    btnAlterarProduto = HeaderButton("btnAlterarProduto", QStringLiteral("Alterar"), 1);
    btnSalvarProduto = HeaderButton("btnSalvarProduto", QStringLiteral("Salvar"), 2);
    btnCancelarProduto = HeaderButton("btnCancelarProduto", QStringLiteral("Cancelar"), 3);
    btnExcluirProduto = HeaderButton("btnExcluirProduto", QStringLiteral("Excluir"), 4);
    btnSairProduto = HeaderButton("btnSairProduto", QStringLiteral("Sair"), 6);
    createDetails();
    createConfigPage();
    createFortes();
    createPhotoPage();
    createListPage();
}

// Creates the controls of the first page. Most go through field() or choice(), which bind them and
// register them in m_fields. The unit combo box and the nomenclature edit are built differently
// and are therefore registered by hand. The names of section, supplier and nomenclature come from
// labels bound to the lookup datasets, so they change when loadNames or an exit step reopens
// those.
void TfrmCadastroProdutos::createDetails()
{
    DBText2 = boundLabel("DBText2", tblCadProd, QStringLiteral("codprod"));
    edtReferencia = field("edtReferencia", "Referencia", 20, true);
    edtDescricao = field("edtDescricao", "descricao", 80, true);
    edtDescrResumida = field("edtDescrResumida", "DescrResumida", 0, true);
    edtSecao = field("edtSecao", "codsecao");
    btnProcuraDepartamentoProduto = button("btnProcuraDepartamentoProduto", QStringLiteral("..."));
    btnProcuraDepartamentoProduto->setMaximumWidth(30);
    btnProcuraDepartamentoProduto->setToolTip(QStringLiteral("Procurar pelo departamento do produto"));
    lblSecao = boundLabel("lblSecao", qrySecao, QStringLiteral("secao"));
    lblSecao->setMinimumWidth(180);
    edtCodFornec = field("edtCodFornec", "codfornec");
    btnProcFornec = button("btnProcFornec", QStringLiteral("..."));
    btnProcFornec->setMaximumWidth(30);
    btnProcFornec->setToolTip(QStringLiteral("Procurar fornecedor"));
    lblFornecedor = boundLabel("lblFornecedor", qryFornec, QStringLiteral("fornecedor"));
    lblFornecedor->setMinimumWidth(180);
    edtPeso = field("edtPeso", "peso");
    tblCadProd->setDisplayFormat(QStringLiteral("peso"), QStringLiteral("0.000"));
    edtEan13 = field("edtEan13", "ean13", 0, true);
    btnGerar = button("btnGerar", QStringLiteral("Gerar EAN"));
    edtDun = field("edtDun", "codfabricante", 25, true);
    cbUNVenda = new QComboBox(this);
    cbUNVenda->setObjectName(QStringLiteral("cbUNVenda"));
    cbUNVenda->setEditable(true);
    cbUNVenda->addItems({QStringLiteral("UN"), QStringLiteral("G"), QStringLiteral("KG"),
                         QStringLiteral("GR"), QStringLiteral("MT"), QStringLiteral("LT"),
                         QStringLiteral("DZ"), QStringLiteral("CT"), QStringLiteral("PC"),
                         QStringLiteral("ML")});
    // The binder is given the combo box's inner line edit rather than its index, so a unit typed
    // by hand is handled just like one picked from the list.
    new platform::EditBinder(cbUNVenda->lineEdit(), tblCadProd, QStringLiteral("und"));
    setCharCase(cbUNVenda->lineEdit(), CharCase::Upper);
    m_fields << cbUNVenda;
    // Typed as digits, kept with its dots, as the nomenclature's list holds it.
    edtMercosul = columnEdit(this, QStringLiteral("edtMercosul"), tblCadProd,
                             QStringLiteral("NomenclaturaMercosul"), CharCase::Upper, 0, masks::Ncm);
    m_fields << edtMercosul;
    lblNomeNCM = boundLabel("lblNomeNCM", qryNCM, QStringLiteral("NomeNCM"));
    lblNomeNCM->setMinimumWidth(180);
    DBText8 = boundLabel("DBText8", tblCadProd, QStringLiteral("codgenero"));
    EdtEstMinimo = field("EdtEstMinimo", "estoqueminimo");
    EdtEstIdeal = field("EdtEstIdeal", "estoqueideal");
    EdtPrEntrFornec = field("EdtPrEntrFornec", "PrazoFonecEntrega");
    edtAplicacao = field("edtAplicacao", "aplicacao", 50, true);
    edtGarantia = field("edtGarantia", "DiasGarantia");
    edtQtMinVenda = field("edtQtMinVenda", "QtMinVenda");
    for (QLineEdit *e : {EdtEstMinimo, EdtEstIdeal, EdtPrEntrFornec, edtGarantia, edtQtMinVenda})
        decimalField(e, platform::TypedNumber::count());
    edtLocalizacao = field("edtLocalizacao", "localizacao", 200, true);
    edtObs1 = field("edtObs1", "obs1", 80, true);
    edtObs2 = field("edtObs2", "obs2", 80, true);
    edtObs3 = field("edtObs3", "obs3", 80, true);
    edtObs4 = field("edtObs4", "obs4", 80, true);
    lblDtCadastro = boundLabel("lblDtCadastro", tblCadProd, QStringLiteral("dtcadastro"));
    lblDtUltVenda = boundLabel("lblDtUltVenda", tblCadProd, QStringLiteral("dtultvenda"));
    Image5 = new QLabel(this);
    Image5->setObjectName(QStringLiteral("Image5"));
    // With a fixed size and scaled contents, the picture is stretched to fill 160 by 120 whatever
    // its own proportions.
    Image5->setFixedSize(160, 120);
    Image5->setScaledContents(true);

    const QStringList yesNo = {QStringLiteral("Sim"), QStringLiteral("Não")};
    // Matched by position with the captions: Sim stores S and Não stores N. rgProducao uses the
    // same values under its own captions, so there Própria stores S and Terceirizada stores N.
    const QStringList sn = {QStringLiteral("S"), QStringLiteral("N")};
    rgForaLinha = choice("rgForaLinha", QStringLiteral("Fora de Linha:"), "foradelinha", yesNo, sn, 2);
    // Eleven captions face eleven codes in the same order. The codes are not evenly spaced, so the
    // position says nothing about the code: Isenta is fifth and stores 40, Não Tributada is sixth
    // and stores 41.
    rgTriburacao = choice(
        "rgTriburacao", QStringLiteral("Tributação CST:"), "cst",
        {QStringLiteral("Tributada Integralmente"),
         QStringLiteral("Tributada com Substituição Tributária"),
         QStringLiteral("Tributada com Redução da Base de Cálculo"),
         QStringLiteral("Isenta ou não Tributada e com cobrança de ICMS Subt. Tributária"),
         QStringLiteral("Isenta"), QStringLiteral("Não Tributada"), QStringLiteral("Suspensão"),
         QStringLiteral("Diferimento"),
         QStringLiteral("Icms cobrado anteriormente por Subt. Tributária"),
         QStringLiteral("Com Redução da Base de Cálculo e cobrança de ICMS Subst. Tributária"),
         QStringLiteral("Outros")},
        {QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
         QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("50"), QStringLiteral("51"),
         QStringLiteral("60"), QStringLiteral("70"), QStringLiteral("90")},
        2);
    // A stored 'S' shows as "Matéria-Prima": "Serviço" is stored as 'S' too.
    rgMateria = choice("rgMateria", QStringLiteral("Tipo de Produto:"), "materiaprima",
                       {QStringLiteral("Matéria-Prima"), QStringLiteral("Produto Inacabado"),
                        QStringLiteral("Produto Final"), QStringLiteral("Serviço")},
                       {QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("N"),
                        QStringLiteral("S")},
                       2);
    rgFracao = choice("rgFracao", QStringLiteral("Fracionamento de Vendas:"), "TipoFracionamento",
                      {QStringLiteral("Não Fracionar"), QStringLiteral("Fracionar"),
                       QStringLiteral("Fracionar de Meia Unidade")},
                      {QStringLiteral("INTEIRO"), QStringLiteral("FRACIONAR"), QStringLiteral("MEIA")});
    DBRadioGroup4 = choice("DBRadioGroup4", QStringLiteral("Importado:"), "importado",
                           {QStringLiteral("Imp. Adquirida no Brasil"), QStringLiteral("Imp. Direta"),
                            QStringLiteral("Nacional")},
                           {QStringLiteral("A"), QStringLiteral("I"), QStringLiteral("N")});
    rgProducao = choice("rgProducao", QStringLiteral("Produção:"), "ProducPropria",
                        {QStringLiteral("Própria"), QStringLiteral("Terceirizada")}, sn, 2);
    DBRadioGroup5 = choice("DBRadioGroup5", QStringLiteral("Modalidade ST:"), "ModBCST",
                           {QStringLiteral("Preço Tabelado"), QStringLiteral("Lista Negativa"),
                            QStringLiteral("Lista Positiva"), QStringLiteral("Lista Neutra"),
                            QStringLiteral("Margem Valor Agregado"), QStringLiteral("Pauta")},
                           {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                            QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
                           2);
    rgPreco = choice("rgPreco", QStringLiteral("Tabela de Preços:"), "TabPreco", yesNo, sn, 2);
    // Passed both as captions and as values, so the text on the button is exactly what is stored.
    const QStringList ecf = {QStringLiteral("T07"), QStringLiteral("T12"), QStringLiteral("T18"),
                             QStringLiteral("T25"), QStringLiteral("F00"), QStringLiteral("I00")};
    rgTpTribECF = choice("rgTpTribECF", QStringLiteral("Tipo Tributação ECF:"), "TributECF", ecf,
                         ecf, 2);
    rgCorrente = choice("rgCorrente", QStringLiteral("Tipo:"), "cormiudeza",
                        {QStringLiteral("Corrente"), QStringLiteral("Miudeza")},
                        {QStringLiteral("C"), QStringLiteral("M")}, 2);
    rgVendaEmOuro = choice("rgVendaEmOuro", QStringLiteral("Venda em Ouro:"), "vendaemouro",
                           yesNo, sn, 2);
}

// Creates the controls of the page for the Fortes system. They are bound to the same product
// record as the details page, so they are saved by the same post and locked by the same mode.
void TfrmCadastroProdutos::createFortes()
{
    edtCodSisFortes = field("edtCodSisFortes", "CodFortes");
    edtClassFiscalFortes = field("edtClassFiscalFortes", "ClasificFiscalFortes");
    edtGrupoSisFortes = field("edtGrupoSisFortes", "GrupoFortes");
    for (QLineEdit *e : {edtClassFiscalFortes, edtGrupoSisFortes})
        decimalField(e, platform::TypedNumber::count());
    edtUndEquivSisFortes = field("edtUndEquivSisFortes", "UndEquivalenteFortes");
    decimalField(edtUndEquivSisFortes, platform::TypedNumber::quantity(4));
    rgUndDIEF = choice("rgUndDIEF", QStringLiteral("Unidade de Medida da DIEF:"), "UndMedDIEF",
                       {QStringLiteral("Litro"), QStringLiteral("Metro"),
                        QStringLiteral("Metro Cúbico"), QStringLiteral("Metro Quadrado"),
                        QStringLiteral("Par"), QStringLiteral("Quilograma"),
                        QStringLiteral("Quilowatt-hora"), QStringLiteral("Unidade")},
                       codes(8), 2);
    // The stored code is the position counted from 01: Arroba is 01, Caixa is 06 and Vara, the
    // last of 31, is 31. Inserting or sorting an entry would change the meaning of codes already
    // stored in products.
    const QStringList cenfop = {
        QStringLiteral("Arroba"), QStringLiteral("Barril"), QStringLiteral("Balde"),
        QStringLiteral("Cento"), QStringLiteral("Cartela"), QStringLiteral("Caixa"),
        QStringLiteral("Caixote"), QStringLiteral("Dúzia"), QStringLiteral("Embalagem"),
        QStringLiteral("Envelope"), QStringLiteral("Fardo"), QStringLiteral("Garrafa"),
        QStringLiteral("Galão"), QStringLiteral("Quilograma"), QStringLiteral("Quilolitro"),
        QStringLiteral("Quilowatt Hora"), QStringLiteral("Litro"), QStringLiteral("Metro Quadrado"),
        QStringLiteral("Metro Cúbico"), QStringLiteral("Milheiro"), QStringLiteral("Metro"),
        QStringLiteral("Outras"), QStringLiteral("Pacote"), QStringLiteral("Par"),
        QStringLiteral("Peça"), QStringLiteral("Resma"), QStringLiteral("Saca"),
        QStringLiteral("Tonelada"), QStringLiteral("Unidade"), QStringLiteral("Vidro"),
        QStringLiteral("Vara")};
    rgUNDCENFOP = choice("rgUNDCENFOP", QStringLiteral("Unidade de Medida do CENFOP:"),
                         "UndMedCENFOP", cenfop, codes(31), 4);
    DBRadioGroup3 = choice("DBRadioGroup3", QStringLiteral("Tipo de Tributação:"), "TipoTributacao",
                           {QStringLiteral("Com Débito/Crédito"),
                            QStringLiteral("Isentas/Não-Tributadas"), QStringLiteral("Outras")},
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    rgTipoST = choice("rgTipoST", QStringLiteral("Tipo de Substituição:"), "TipoSubstituicao",
                      {QStringLiteral("Agregação"), QStringLiteral("Pauta Fiscal")},
                      {QStringLiteral("1"), QStringLiteral("2")});
    // Shown for the accounting system's user; it stores nothing.
    QStringList pisCofins = codes(9);
    pisCofins << QStringLiteral("99");
    DBRadioGroup2 = choice("DBRadioGroup2", QStringLiteral("CST PIS/Cofins:"), nullptr, pisCofins,
                           pisCofins, 2);
}

void TfrmCadastroProdutos::createPhotoPage()
{
    btnFoto = button("btnFoto", QStringLiteral("Foto"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumSize(320, 240);
    Image1->setScaledContents(true);
    // Shows the folder from the parameters, while the label below shows the file name kept in the
    // product. photoFolder() reopens this dataset, so the label follows the folder that is really
    // used.
    lblArmazenamentoFoto = boundLabel("lblArmazenamentoFoto", qryParametros, QStringLiteral("fotos"));
    lblArquivoFoto = boundLabel("lblArquivoFoto", tblCadProd, QStringLiteral("foto"));
}

// Creates the filters and the grid of the listing. None of these controls goes into m_fields, so
// setMode does not lock them while a product is being typed; DBGrid1DblClick refuses to load
// another product instead.
void TfrmCadastroProdutos::createListPage()
{
    edtLocalizaProduto = new QLineEdit(this);
    edtLocalizaProduto->setObjectName(QStringLiteral("edtLocalizaProduto"));
    setCharCase(edtLocalizaProduto, CharCase::Upper);
    edtRef = new QLineEdit(this);
    edtRef->setObjectName(QStringLiteral("edtRef"));
    // The search by reference takes six characters at most and runs on Enter, unlike the
    // description search, which lists again at each change of its text.
    edtRef->setMaxLength(6);
    edtRef->setMaximumWidth(90);
    setCharCase(edtRef, CharCase::Upper);
    // Builds one box of four exclusive buttons and hands the button group back through out. The
    // returned box is not kept by the callers: layOut finds it again as the parent of the group's
    // first button. Both caption lists must have an entry at position 3, which is the one checked
    // at the start.
    auto group = [this](const char *name, const QStringList &captions, QButtonGroup **out) {
        auto *box = new QGroupBox(QStringLiteral("Tipo de Produto:"), this);
        box->setObjectName(QString::fromLatin1(name));
        auto *row = new QHBoxLayout(box);
        *out = new QButtonGroup(box);
        for (int i = 0; i < captions.size(); ++i) {
            auto *radio = new QRadioButton(captions[i], box);
            row->addWidget(radio);
            (*out)->addButton(radio, i);
        }
        (*out)->button(3)->setChecked(true); // "Todos"
        return box;
    };
    group("RadioGroup1", {QStringLiteral("Matéria-Prima"), QStringLiteral("Produto Inacabado"),
                          QStringLiteral("Produto Final"), QStringLiteral("Todos")},
          &RadioGroup1);
    group("RadioGroup2", {QStringLiteral("Serviço"), QStringLiteral("Mercadoria"),
                          QStringLiteral("Imobilizado"), QStringLiteral("Todos")},
          &RadioGroup2);
    auto check = [this](const char *name, const char *caption) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    CheckBox1 = check("CheckBox1", "Somente com estoque");
    CheckBox4 = check("CheckBox4", "Somente com estoque negativo");
    CheckBox2 = check("CheckBox2", "Filtrar pela seção");
    CheckBox3 = check("CheckBox3", "Filtrar pelo Departamento");
    CheckBox5 = check("CheckBox5", "Não Mostrar Excluídos");
    CheckBox5->setChecked(true);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox2 = new QComboBox(this);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    // Loads a combo box from a dataset, with the caption as text and the key as item data. Code
    // that needs the chosen section or department can then read currentData() and does not have to
    // look the name up.
    auto fill = [](QComboBox *combo, Query *list, const char *key, const char *caption) {
        combo->clear();
        list->Close();
        list->Open();
        for (list->First(); !list->Eof(); list->Next())
            combo->addItem(list->FieldByName(QString::fromLatin1(caption)).AsString(),
                           list->FieldByName(QString::fromLatin1(key)).value());
    };
    // Filled once here, while the department filter is off, so the section list starts with all
    // sections. fillSections later refills it when the department filter changes.
    fill(DBLookupComboBox1, qrySec, "codsecao", "secao");
    fill(DBLookupComboBox2, qryDepartamento, "coddepto", "departamento");
    Label21 = label("Label21", QStringLiteral("0"));
    btnImprimir = button("btnImprimir", QStringLiteral("Imprimir"), 5);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryProd,
                        {gridColumn(QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"), 110),
                         gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referencia"), 90),
                         gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 330),
                         gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), 80),
                         gridColumn(QStringLiteral("localizacao"), QStringLiteral("Localização"), 200)});
    // Raw material blue, unfinished red, final black.
    DBGrid1->datasetModel()->rowStyle = [](const Query &q, int row) {
        // The kind is read from the row being painted, not from the row the grid stands on, hence
        // the readRow around the field access.
        QString kind;
        q.readRow(row, [&] {
            kind = q.FieldByName(QStringLiteral("materiaprima")).AsString().trimmed();
        });
        platform::RowStyle style;
        // A service is stored as 'S' like raw material, so it is blue too. A kind that is neither
        // S nor I, blank included, falls through to black.
        style.foreground = kind == u"S"   ? QBrush(Qt::blue)
                           : kind == u"I" ? QBrush(Qt::red)
                                          : QBrush(Qt::black);
        return style;
    };
}

// Places the controls on five pages and puts the pages into the tab widget. Every control placed
// here has to exist already, so this runs after createControls. The order of the tabs on screen is
// that of the addTab calls, not that of the numbers in the page names.
void TfrmCadastroProdutos::layOut()
{
    setClientSize(1000, 680);
    LayOutHeaderButtons({btnNovoProduto, btnAlterarProduto, btnSalvarProduto, btnCancelarProduto,
                         btnExcluirProduto, btnSairProduto});
    using namespace layout;
    // The pages are created without a parent; addTab further down makes them part of the tab
    // widget, which then owns them.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    VBox{Scroll{VBox{
        Form{{u"Código:", DBText2, u"Referência:", edtReferencia, u"Data Cadastro:", lblDtCadastro,
              u"Data Última Venda:", lblDtUltVenda},
             {u"Descrição do Produto:", edtDescricao},
             {u"Descrição Resumida do Produto para ECF:", edtDescrResumida},
             {u"Grupo:", HBox{edtSecao, btnProcuraDepartamentoProduto, lblSecao, Stretch{}},
              u"Fornecedor:", HBox{edtCodFornec, btnProcFornec, lblFornecedor, Stretch{}}},
             {u"Peso:", edtPeso, u"Código de Barras:", HBox{edtEan13, btnGerar},
              u"Código do Fabricante:", edtDun},
             {u"Und. de Venda:", cbUNVenda, u"Nomencl. Mercosul:", HBox{edtMercosul, lblNomeNCM},
              u"Código do Gênero  :", DBText8},
             {u"Estoque Mínimo:", EdtEstMinimo, u"Estoque Ideal:", EdtEstIdeal,
              u"Prazo Ent. Fornec.:", EdtPrEntrFornec},
             {u"Aplicação:", edtAplicacao, u"Dias Garantia:", edtGarantia, u"Qt. Min. Venda:",
              edtQtMinVenda},
             {u"Localização:", edtLocalizacao}},
        HBox{rgForaLinha, rgPreco, rgProducao, rgCorrente, rgVendaEmOuro, Stretch{}},
        HBox{rgMateria, rgFracao, DBRadioGroup4, rgTpTribECF, Stretch{}},
        HBox{rgTriburacao, DBRadioGroup5, Stretch{}},
        HBox{VBox{edtObs1, edtObs2, edtObs3, edtObs4}, Image5}, Stretch{}}}}
        .attachTo(TabSheet1);
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    VBox{HBox{btnFoto, Stretch{}},
         Form{{u"Armazenamento da Foto:", lblArmazenamentoFoto},
              {u"Arquivo da Foto:", lblArquivoFoto}},
         Image1}
        .attachTo(TabSheet4);
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    // The long group of CENFOP units stands on its own row inside a scroll area, as its 31 buttons
    // in 4 columns take 8 rows.
    VBox{Scroll{VBox{Form{{u"Cód. no Sistema Fortes:", edtCodSisFortes},
                     {u"Clasificação Fiscal no Sistema Fortes:", edtClassFiscalFortes},
                     {u"Grupo no Sistema Fortes:", edtGrupoSisFortes},
                     {u"Unidade Equivalente Padrão no Sistema Fortes:", edtUndEquivSisFortes}},
                HBox{rgUndDIEF, DBRadioGroup3, rgTipoST, DBRadioGroup2, Stretch{}}, rgUNDCENFOP,
                Stretch{}}}}
        .attachTo(TabSheet3);
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    // The colours of the listing's rows.
    auto legend = [this](const char16_t *caption, Qt::GlobalColor colour) {
        // Only the text colour is changed, on a copy of the label's own palette, so the rest of
        // the label keeps the look of the window.
        auto *l = new QLabel(QString::fromUtf16(caption), this);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, colour);
        l->setPalette(palette);
        return l;
    };
    VBox{Form{{u"Digite a Descrição do Produto: ", edtLocalizaProduto,
               u"Digite a Referência: [ENTER]", edtRef}},
         HBox{RadioGroup1->buttons().first()->parentWidget(),
              RadioGroup2->buttons().first()->parentWidget(), Stretch{}},
         HBox{VBox{CheckBox1, CheckBox4, CheckBox5},
              Form{{CheckBox2, DBLookupComboBox1}, {CheckBox3, DBLookupComboBox2}}, Stretch{},
              u"Quantidade:", Label21, btnImprimir},
         DBGrid1, HBox{legend(u"Matéria-Prima:", Qt::blue), legend(u"Produto Inacabado:", Qt::red),
                       legend(u"Produto Final:", Qt::black), Stretch{}}}
        .attachTo(TabSheet2);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(TabSheet1, QStringLiteral("Detalhes"));
    // The configuration page is laid out by its own method, which returns the finished page. It
    // has to be called after createConfigPage has made the controls.
    TabSheet5 = layOutConfigPage();
    PageControl->addTab(TabSheet5, QStringLiteral("Configuração do Produto"));
    PageControl->addTab(TabSheet4, QStringLiteral("Foto do Produto"));
    PageControl->addTab(TabSheet3, QStringLiteral("Extra Integração Fortes"));
    PageControl->addTab(TabSheet2, QStringLiteral("Listagem"));
    VBox{PageControl}.attachTo(Panel2);
}

// Wires buttons, fields, filters and grid to their methods. Many handlers run inside
// platform::guarded or through runExitStep; a new handler that reaches the database should be
// wired the same way as its neighbours.
void TfrmCadastroProdutos::connectHandlers()
{
    onClick(btnNovoProduto, &TfrmCadastroProdutos::btnNovoProdutoClick);
    onClick(btnAlterarProduto, &TfrmCadastroProdutos::btnAlterarProdutoClick);
    onClick(btnSalvarProduto, &TfrmCadastroProdutos::btnSalvarProdutoClick);
    onClick(btnCancelarProduto, &TfrmCadastroProdutos::btnCancelarProdutoClick);
    onClick(btnExcluirProduto, &TfrmCadastroProdutos::btnExcluirProdutoClick);
    onClick(btnSairProduto, &TfrmCadastroProdutos::btnSairProdutoClick);
    onClick(btnGerar, &TfrmCadastroProdutos::btnGerarClick);
    onClick(btnFoto, &TfrmCadastroProdutos::btnFotoClick);
    onClick(btnImprimir, &TfrmCadastroProdutos::btnImprimirClick);
    // The search window fills the section field, and the exit step is then run by hand so that the
    // name, margins and reference follow the choice just as if the code had been typed. Outside
    // editing the button does nothing.
    onClick(btnProcuraDepartamentoProduto, [this] {
        if (editing())
            openSearch(windows::TfrmPesquisaDepartamento, edtSecao, [this] { edtSecaoExit(); });
    });
    onClick(btnProcFornec, [this] {
        if (editing())
            openSearch(windows::TfrmPesquisaFornecProdut, edtCodFornec,
                       [this] { edtCodFornecExit(); });
    });
    // Pairs each field with the step to run when it is left. A further field that needs a lookup
    // or a uniqueness check can be added as one more row.
    const std::pair<QLineEdit *, void (TfrmCadastroProdutos::*)()> exits[] = {
        {edtSecao, &TfrmCadastroProdutos::edtSecaoExit},
        {edtCodFornec, &TfrmCadastroProdutos::edtCodFornecExit},
        {edtMercosul, &TfrmCadastroProdutos::edtMercosulExit},
        {edtReferencia, &TfrmCadastroProdutos::edtReferenciaExit},
        {edtDun, &TfrmCadastroProdutos::edtDunExit},
        {edtEan13, &TfrmCadastroProdutos::edtEan13Exit}};
    // The two names are captured as copies, edit = edit and step = step, because a lambda cannot
    // capture structured bindings directly before C++20. The copies also outlive the loop and the
    // local table.
    for (const auto &[edit, step] : exits)
        connect(edit, &QLineEdit::editingFinished, this, [this, edit = edit, step = step] {
            runExitStep(edit, [this, step] {
                // Tested when the step runs, not when it is connected, since leaving a field
                // outside editing must not touch the product.
                if (editing())
                    (this->*step)();
            });
        });
    // The filter serves two purposes: some of these fields are coloured while they have the focus,
    // others react to being entered or to the Down key. m_painted below names the ones that are
    // coloured.
    for (QWidget *w : {edtSecao, EdtPrEntrFornec, edtAplicacao, edtReferencia, edtLocalizaProduto,
                       edtRef})
        w->installEventFilter(this);
    m_painted = {edtSecao, EdtPrEntrFornec, edtAplicacao};
    // The commands of the registers the product's codes come from.
    TabSheet1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Without a main window there are no shared actions to offer, and the context menu of the page
    // simply stays without these commands.
    if (frmPincipal)
        for (const char *command : {"CadForncedor", "CadDepartamento", "CadSecao", "CadSubSecao"})
            TabSheet1->addAction(frmPincipal->Action1->action(QString::fromLatin1(command)));
    // Coming back to the details page loads the names again from the codes the product holds at
    // that moment.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (PageControl->currentWidget() == TabSheet1)
            platform::guarded([&] { loadNames(); });
    });
    // The minimum quantity is not left blank: an emptied field shows 0.
    connect(edtQtMinVenda, &QLineEdit::editingFinished, this, [this] {
        if (edtQtMinVenda->text().trimmed().isEmpty())
            edtQtMinVenda->setText(QStringLiteral("0"));
    });
    // The listing follows every filter.
    const auto relist = [this] { platform::guarded([&] { listProducts(); }); };
    // Listens to textChanged, so clearing the field from code, as eventFilter and btnImprimirClick
    // do, lists the products again as well.
    connect(edtLocalizaProduto, &QLineEdit::textChanged, this, relist);
    for (QButtonGroup *g : {RadioGroup1, RadioGroup2})
        connect(g, &QButtonGroup::idClicked, this, relist);
    for (QCheckBox *b : {CheckBox2, CheckBox5})
        connect(b, &QCheckBox::clicked, this, relist);
    // Only with stock and only with negative stock exclude each other.
    connect(CheckBox1, &QCheckBox::clicked, this, [this, relist](bool on) {
        // setChecked does not emit clicked, so unticking the other box does not start its handler.
        // The products are listed once per click, after both boxes have their final state.
        if (on)
            CheckBox4->setChecked(false);
        relist();
    });
    connect(CheckBox4, &QCheckBox::clicked, this, [this, relist](bool on) {
        // The mirror of the handler above. Both are needed, since either box can be the one ticked
        // last.
        if (on)
            CheckBox1->setChecked(false);
        relist();
    });
    // activated is emitted only when the user picks an entry. fillSections can therefore clear and
    // refill this combo box without causing a new listing for each step.
    connect(DBLookupComboBox1, &QComboBox::activated, this, relist);
    // A department chosen narrows the section list to its sections; the
    // department filter taken off gives every section back.
    connect(DBLookupComboBox2, &QComboBox::activated, this, [this, relist] {
        // Choosing a department narrows the sections even while its box is unticked. The sections
        // are refilled before the listing is made, because the filters read the section combo box.
        platform::guarded([&] { fillSections(true); });
        relist();
    });
    connect(CheckBox3, &QCheckBox::clicked, this, [this, relist](bool on) {
        // Ticked, the sections are those of the department now chosen; unticked, the full list is
        // loaded again.
        platform::guarded([&] { fillSections(on); });
        relist();
    });
    connect(edtRef, &QLineEdit::returnPressed, this,
            [this] { platform::guarded([&] { edtRefKeyEnter(); }); });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([&] { DBGrid1DblClick(); }); });
    connect(DBGrid1, &platform::DBGrid::enterPressed, this,
            [this] { platform::guarded([&] { DBGrid1DblClick(); }); });
    connectConfigPage();
    // Reacts only to a change that names no field, which concerns the dataset as a whole. A change
    // to a single field cannot alter the number of rows. A closed dataset counts as 0.
    connect(qryProd, &Query::dataChanged, this, [this](const platform::Field *f) {
        if (!f)
            Label21->setText(QString::number(qryProd->Active() ? qryProd->RecordCount() : 0));
    });
}

// Colours fields on focus, proposes a reference and keeps the two search fields exclusive. Apart
// from the Down key, each event is passed on to the base class, so the widgets keep their normal
// behaviour.
bool TfrmCadastroProdutos::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        auto *widget = static_cast<QWidget *>(watched);
        // Yellow on entering and white on leaving, for the fields of m_painted only; the filter is
        // also installed on others, which keep their colour.
        if (m_painted.contains(widget))
            paintField(widget, type == QEvent::FocusIn ? QColor(Qt::yellow) : QColor(Qt::white));
    }
    // Emptying the description search changes its text and so lists the products again, while
    // emptying the reference search has no such effect, since that field acts on Enter.
    if (type == QEvent::FocusIn) {
        // A reference is proposed on entering an empty reference field; each
        // of the listing's two search fields empties the other.
        if (watched == edtReferencia && editing() && edtReferencia->text().trimmed().isEmpty())
            platform::guarded([&] { proposeReference(); });
        else if (watched == edtLocalizaProduto && !edtRef->text().isEmpty())
            edtRef->clear();
        else if (watched == edtRef && !edtLocalizaProduto->text().isEmpty())
            edtLocalizaProduto->clear();
    } else if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down
               && (watched == edtLocalizaProduto || watched == edtRef)) {
        // Down in a search field moves to the grid so that a product can be picked by keyboard.
        // Returning true stops the event here, so the edit never sees the key.
        DBGrid1->setFocus();
        return true;
    }
    return TfrmModelo::eventFilter(watched, event);
}

// True for a new product and for one being changed. Handlers that write to the product test this
// first, because in the other modes the record is only shown.
bool TfrmCadastroProdutos::editing() const
{
    return m_mode == Mode::Inserting || m_mode == Mode::Editing;
}

// Moves the window to a mode and sets the buttons and fields to match. Idle offers Novo and Sair,
// Picked adds Alterar, Inserting offers Salvar and Cancelar, and Editing adds Excluir to those
// two. Callers bring the dataset into the matching state first, since this method does not touch
// it.
void TfrmCadastroProdutos::setMode(Mode mode)
{
    m_mode = mode;
    const bool open = editing();
    btnNovoProduto->setEnabled(!open);
    // A product must have been chosen in the listing. After a save or a cancel the mode is Idle,
    // so it has to be picked again before it can be changed.
    btnAlterarProduto->setEnabled(mode == Mode::Picked);
    btnSalvarProduto->setEnabled(open);
    btnCancelarProduto->setEnabled(open);
    btnExcluirProduto->setEnabled(mode == Mode::Editing);
    btnSairProduto->setEnabled(!open);
    btnGerar->setEnabled(open);
    btnFoto->setEnabled(open);
    btnProcuraDepartamentoProduto->setEnabled(open);
    btnProcFornec->setEnabled(open);
    // Covers what field(), choice() and the hand-made entries put into the list, so a control
    // missing from m_fields is not locked here.
    for (QWidget *w : std::as_const(m_fields))
        w->setEnabled(open);
    // The mark of a typed price belongs to one round of editing and must not carry over to the
    // next product.
    if (!open)
        m_priceTyped = false;
    // Called after the loop over the fields, which would otherwise overwrite whatever enabling
    // this rule decides.
    applyEnablingRule();
    updateNavigation();
}

// Loads the names of section, supplier and nomenclature for the product on the form. It can be
// called in any state: with no product the lookups just end up closed.
void TfrmCadastroProdutos::loadNames()
{
    const bool shown = tblCadProd->Active() && !tblCadProd->IsEmpty();
    // Closes the lookup before looking at the product, so the name of an earlier product cannot
    // remain. It is reopened only when the column exists and holds a code; a blank code therefore
    // leaves the name empty instead of running a query.
    auto reload = [&](Query *lookup, const char *param, const char *column) {
        lookup->Close();
        const platform::Field *f =
            shown ? tblCadProd->FindField(QString::fromLatin1(column)) : nullptr;
        if (!f || f->AsString().trimmed().isEmpty())
            return;
        lookup->bind(QString::fromLatin1(param), f->value());
        lookup->Open();
    };
    reload(qrySecao, "codsecao", "codsecao");
    reload(qryFornec, "codfornec", "codfornec");
    reload(qryNCM, "codncm", "NomenclaturaMercosul");
}

// Loads one product by its code and everything shown with it. It does not set the mode; the caller
// does that once the window is ready.
void TfrmCadastroProdutos::openProduct(const QVariant &code)
{
    tblCadProd->Close();
    tblCadProd->bind(QStringLiteral("codprod"), code);
    tblCadProd->Open();
    // Kept as the point of comparison for edtSecaoExit, which gives new margins and a new
    // reference only when the product has moved to another section.
    m_sectionWhenOpened = tblCadProd->FieldByName(QStringLiteral("codsecao")).value();
    loadNames();
    showPhoto();
}

// Opens the parameters anew each time, so a folder changed since the window was opened is used at
// once. Without a parameter row the result is empty, and showPhoto then shows no picture.
QString TfrmCadastroProdutos::photoFolder()
{
    qryParametros->Close();
    qryParametros->Open();
    return qryParametros->IsEmpty()
               ? QString()
               : qryParametros->FieldByName(QStringLiteral("fotos")).AsString().trimmed();
}

void TfrmCadastroProdutos::showPhoto()
{
    // All three pictures are emptied before anything else, so every early return below leaves no
    // photo of the previous product on the form.
    Image1->clear();
    Image4->clear();
    Image5->clear();
    if (!tblCadProd->Active() || tblCadProd->IsEmpty())
        return;
    // The file is found by the product's reference and not by the name stored in the foto column:
    // reference AN0041 looks for AN0041.jpg. A reference that cannot serve as a file name gives no
    // picture.
    const auto name = productrules::photoFileName(
        tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString());
    const QString folder = photoFolder();
    if (!name || folder.isEmpty())
        return;
    const QString path = QDir(platform::windowsPath(folder)).filePath(*name);
    // A missing file is an ordinary case: the pictures stay empty and no message appears.
    // Otherwise the file is read once and shown on the three pages.
    if (QFile::exists(path)) {
        const QPixmap picture(path);
        Image1->setPixmap(picture);
        Image4->setPixmap(picture);
        Image5->setPixmap(picture);
    }
}

// Starts a new product with its default values. The dataset is opened without rows, a record is
// inserted and filled, and only then is the mode changed and the focus set. Nothing reaches the
// table before btnSalvarProdutoClick posts the record.
void TfrmCadastroProdutos::btnNovoProdutoClick()
{
    // Closed so that the names of the product shown before do not stand beside the empty codes of
    // the new one.
    qrySecao->Close();
    qryFornec->Close();
    qryNCM->Close();
    PageControl->setCurrentWidget(TabSheet1);
    tblCadProd->Close();
    // In SQL a comparison with null is never true, so the query returns no row but still brings
    // the columns the insert needs.
    tblCadProd->bind(QStringLiteral("codprod"), QVariant());
    tblCadProd->Open();
    tblCadProd->Insert();
    // These three describe the product being typed. Left over from an earlier one, they could make
    // the save treat a value as proposed or drawn by the window when it was not.
    m_sectionWhenOpened = QVariant();
    m_drawnCode.clear();
    m_proposedReference.clear();
    Query &q = *tblCadProd;
    auto set = [&](const char *name, const QVariant &value) {
        q.FieldByName(QString::fromLatin1(name)).setValue(value);
    };
    set("dtcadastro", platform::ServerClock::today()); // shown, never typed
    set("revenda", QStringLiteral("S"));
    // What N means depends on the column: importado N shows as Nacional, materiaprima N as Produto
    // Final and ProducPropria N as Terceirizada.
    for (const char *f : {"acessorio", "importado", "foradelinha", "materiaprima", "ProducPropria",
                          "Calcados", "PrecoDolar"})
        set(f, QStringLiteral("N"));
    set("TabPreco", QStringLiteral("S"));
    set("vendaemouro", QStringLiteral("S"));
    set("und", QStringLiteral("UN"));
    set("cst", QStringLiteral("60"));
    set("TipoFracionamento", QStringLiteral("INTEIRO"));
    // Numbers start at 0 and not at null. The section and supplier codes start at 0 as well, the
    // same value their exit steps write when the field is left empty.
    for (const char *f : {"iss", "comissao", "pcompra", "percomis", "pcusto", "punit",
                          "percustoop", "perlucro", "estoqueminimo", "estoqueideal", "codsecao",
                          "codfornec", "qtestoque", "quota", "folheacao", "PRCUSTOBRUTO",
                          "MARGELUCROBRUTO", "maodeobra", "pedra", "outros"})
        set(f, 0);
    setMode(Mode::Inserting);
    // A new product starts with its section, because leaving that field supplies the margins and
    // the proposed reference; the description comes next.
    setDetailsTabOrder({edtSecao, edtDescricao});
    edtSecao->setFocus();
}

// Puts the product shown into editing. A reference or barcode it already has counts as the clerk's
// own, which is why both marks are cleared before the mode changes.
void TfrmCadastroProdutos::btnAlterarProdutoClick()
{
    if (!tblCadProd->Active() || tblCadProd->IsEmpty())
        return;
    tblCadProd->Edit();
    m_drawnCode.clear();
    m_proposedReference.clear();
    // An existing product without a unit gets UN, the same default a new product starts with.
    if (tblCadProd->FieldByName(QStringLiteral("und")).AsString().trimmed().isEmpty())
        tblCadProd->FieldByName(QStringLiteral("und")).setValue(QStringLiteral("UN"));
    setMode(Mode::Editing);
    // A product's description is what is usually changed; its section rarely.
    setDetailsTabOrder({edtDescricao, edtReferencia, edtDescrResumida, edtCodFornec, btnProcFornec,
                        edtPeso, edtEan13, btnGerar, edtDun, edtSecao});
    edtDescricao->setFocus();
}

// Rebuilds the order in which Tab passes through the first fields: the leading ones come first,
// then the others in their usual order. With edtSecao and edtDescricao leading, edtReferencia and
// edtDescrResumida follow. It is called at the start of both adding and changing, so neither
// inherits the order of the other.
void TfrmCadastroProdutos::setDetailsTabOrder(const QList<QWidget *> &leading)
{
    // The fixed set of fields that is reordered, in the order used when nothing leads. Controls
    // outside this list keep their place.
    const QList<QWidget *> laidOut{edtReferencia, edtDescricao, edtDescrResumida, edtSecao,
                                   btnProcuraDepartamentoProduto, edtCodFornec, btnProcFornec,
                                   edtPeso, edtEan13, btnGerar, edtDun, cbUNVenda, edtMercosul};
    // The block starts where the page's fields start, whichever led it before.
    QWidget *before = nullptr;
    // Walks the focus chain backwards until it meets a widget that is outside the block and not a
    // child of one of its members, such as the inner edit of the unit combo box. The chain is a
    // ring, so the walk ends at the latest when it is back at the reference.
    for (QWidget *w = edtReferencia->previousInFocusChain(); w != edtReferencia;
         w = w->previousInFocusChain())
        if (!laidOut.contains(w) && !laidOut.contains(w->parentWidget())) {
            before = w;
            break;
        }
    // Begins with the leading widgets; the loop then adds those not yet present, so no widget
    // appears twice in the chain.
    QList<QWidget *> order = leading;
    for (QWidget *w : laidOut)
        if (!order.contains(w))
            order << w;
    if (before)
        setTabOrder(before, order.first());
    // setTabOrder links two widgets at a time, so the pairs must be set from first to last to give
    // one unbroken sequence.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Drops what was typed and returns to Idle. A changed product stays on the form with its stored
// values, whereas a cancelled new one leaves the dataset empty, which is then closed. The names
// are loaded after that, so they match what is left.
void TfrmCadastroProdutos::btnCancelarProdutoClick()
{
    tblCadProd->Cancel();
    m_proposedReference.clear();
    if (tblCadProd->IsEmpty())
        tblCadProd->Close();
    loadNames();
    setMode(Mode::Idle);
}

// Posts the product and, once that has succeeded, tells the clerk about any reference or barcode
// that was replaced. On every path where the post does not go through, the method returns before
// the mode changes, so the typed values stay open for another attempt.
void TfrmCadastroProdutos::btnSalvarProdutoClick()
{
    if (!editing())
        return;
    Query &q = *tblCadProd;
    // A product needs a description and a section. Without them nothing is posted and the window
    // stays as it was.
    if (edtDescricao->text().trimmed().isEmpty() || edtSecao->text().trimmed().isEmpty())
        return;
    // The weight and a price never set go into this product's own row with
    // the post, never into other products that share its reference.
    if (q.FieldByName(QStringLiteral("peso")).IsNull())
        q.FieldByName(QStringLiteral("peso")).setValue(1);
    // Only null is replaced. A price of 0, or any other already set, is kept as it is.
    if (q.FieldByName(QStringLiteral("punit")).IsNull())
        q.FieldByName(QStringLiteral("punit")).setValue(0);
    // Emptied right before the post, because BeforePost fills them in. What they hold afterwards
    // therefore belongs to this attempt and not to an earlier one that failed.
    m_drawnCodeTaken.clear();
    m_proposedTaken.clear();
    try {
        if (!q.Post())
            return;
    } catch (const platform::DatabaseError &) {
        return; // the error box has been shown; the product stays in editing
    }
    // Told after the post, when the reference in the record is the one really saved. Before that
    // point a failure could still make the message untrue.
    if (!m_proposedTaken.isEmpty())
        inform(productrecord::referenceTakenNotice(m_proposedTaken,
                                                   q.FieldByName(QStringLiteral("Referencia")).AsString()),
               this);
    // The reference is now stored. If the same product is changed later, it must no longer be
    // treated as a mere proposal that may be exchanged.
    m_proposedReference.clear();
    m_proposedTaken.clear();
    if (!m_drawnCodeTaken.isEmpty())
        inform(QStringLiteral("O código de barras %1 foi gravado em outro produto enquanto este era "
                              "digitado; este produto ficou com o código %2.")
                   .arg(m_drawnCodeTaken, q.FieldByName(QStringLiteral("ean13")).AsString()),
               this);
    m_drawnCode.clear();
    m_drawnCodeTaken.clear();
    // The saved section becomes the new point of comparison for deciding whether the product has
    // moved.
    m_sectionWhenOpened = q.FieldByName(QStringLiteral("codsecao")).value();
    // The set of products with the same prefix is set on the saved product again, so stepping
    // through it continues from here.
    if (qryAcha->Active())
        qryAcha->Locate(QStringLiteral("codprod"), q.FieldByName(QStringLiteral("codprod")).value());
    setMode(Mode::Idle);
    listProducts();
}

// Deletes the product on the form after a question. It is reached from editing, so each outcome
// also has to deal with the open edit. The product's use elsewhere is checked by
// deleteUnlessInUse, which returns a text when it refuses and an empty one when the product was
// deleted.
void TfrmCadastroProdutos::btnExcluirProdutoClick()
{
    if (!tblCadProd->Active() || tblCadProd->IsEmpty())
        return;
    if (!ask(QStringLiteral("Tem certeza de que quer excluir esse produto?"), this)) {
        // Answering no gives up the edit as well, along with anything typed but not saved, and the
        // window returns to Idle.
        tblCadProd->Cancel();
        setMode(Mode::Idle);
        inform(QStringLiteral("Processo abortado com sucesso."), this);
        return;
    }
    QString refused;
    try {
        // Passes the product as shown on the form together with its connection. If the stored row
        // differs from what was shown, RowChanged is thrown and nothing is treated as deleted.
        refused = productrecord::deleteUnlessInUse(tblCadProd->connection(), productrecord::shownProduct(*tblCadProd));
    } catch (const platform::sql::RowChanged &changed) {
        // Shown as it now is, the clerk to choose again.
        tblCadProd->Cancel();
        tblCadProd->Refresh();
        warn(changed.message(), this);
        return;
    }
    if (!refused.isEmpty()) {
        warn(refused, this);
        // The reason would be the same on a second try, so the button is switched off until the
        // next change of mode. The product itself stays in editing.
        btnExcluirProduto->setEnabled(false);
        return;
    }
    // The edit is dropped before closing, so no pending change remains for a row that no longer
    // exists. The names are then cleared and the listing is made again without the product.
    tblCadProd->Cancel();
    tblCadProd->Close();
    loadNames();
    setMode(Mode::Idle);
    listProducts();
    inform(QStringLiteral("Produto excluído com sucesso."), this);
}

// Closes the dataset before the window. The button is enabled only outside editing, so there is no
// unsaved record at this point.
void TfrmCadastroProdutos::btnSairProdutoClick()
{
    tblCadProd->Close();
    close();
}

bool TfrmCadastroProdutos::askForList(const QString &question)
{
    return ask(question, this);
}

// Looks up the section that was typed and passes its settings on to the product: type, sale in
// gold, layer and, for a new or moved product, margins and reference. It also runs after a choice
// in the search window, so it must cope with being run several times for one product.
void TfrmCadastroProdutos::edtSecaoExit()
{
    if (edtSecao->text().trimmed().isEmpty())
        tblCadProd->FieldByName(QStringLiteral("codsecao")).setValue(0);
    // Characters other than digits are dropped before the conversion; an empty text gives 0.
    const qlonglong code = DigitsOnly(edtSecao->text()).toLongLong();
    qrySecao->Close();
    qrySecao->bind(QStringLiteral("codsecao"), code);
    qrySecao->Open();
    // Leaves before anything is copied, so an unknown section changes none of the product's other
    // values. If the clerk picks one from the list, the whole step runs again with that code.
    if (qrySecao->IsEmpty()) {
        if (askForList(QStringLiteral("Não foi encontrada essa seção. Deseja procurar em uma lista?")))
            openSearch(windows::TfrmPesquisaDepartamento, edtSecao, [this] { edtSecaoExit(); });
        return;
    }
    Query &q = *tblCadProd;
    const Query &s = *qrySecao;
    // Reduced to the two values the radio group knows: C stays C, and anything else, blank
    // included, becomes M.
    q.FieldByName(QStringLiteral("cormiudeza"))
        .setValue(s.FieldByName(QStringLiteral("cormiudeza")).AsString().trimmed() == u"C"
                      ? QStringLiteral("C")
                      : QStringLiteral("M"));
    // The same reduction for sale in gold. The result is read again below to decide whether the
    // gold price steps run.
    q.FieldByName(QStringLiteral("vendaemouro"))
        .setValue(s.FieldByName(QStringLiteral("vendaemouro")).AsString().trimmed() == u"S"
                      ? QStringLiteral("S")
                      : QStringLiteral("N"));
    // An existing product keeps its reference and margins unless it moves to
    // another section.
    const bool moved = m_mode == Mode::Inserting || code != m_sectionWhenOpened.toLongLong();
    if (moved) {
        // Read again here, so margins changed in the parameters since the window was opened apply
        // to this product.
        qryParametros->Close();
        qryParametros->Open();
        priceformation::Parameters params;
        // Keeps a margin that was never set apart from one of 0: a missing or null column gives no
        // value, and marginsForSection receives that difference.
        auto margin = [&](const char *name) -> std::optional<platform::Money> {
            const platform::Field *f = qryParametros->FindField(QString::fromLatin1(name));
            if (!f || f->IsNull())
                return std::nullopt;
            return f->AsMoney();
        };
        params.accessoryMargin = margin("mglucroAcessorio");
        params.grossMargin = margin("mglucroBruto");
        params.platedMargin = margin("mglucro");
        // The margins are chosen by the name of the section and not by its code, so renaming a
        // section can change which margins its products receive.
        const auto margins = priceformation::marginsForSection(
            s.FieldByName(QStringLiteral("secao")).AsString(), params);
        // With no margin to give, the column is set to null. Skipping the assignment would leave
        // the margin of the section the product came from.
        if (margins.accessoryMargin)
            q.FieldByName(QStringLiteral("perlucro")).setValue(*margins.accessoryMargin);
        else
            q.FieldByName(QStringLiteral("perlucro")).Clear();
        q.FieldByName(QStringLiteral("MARGELUCROBRUTO")).setValue(margins.grossMargin);
        // Runs while qrySecao holds the new section, whose abbreviation the reference is built
        // from.
        proposeReference();
    }
    // The section's layer is only a default: it is copied when the product has none or 0, and a
    // layer already entered is kept.
    const platform::Field &layer = q.FieldByName(QStringLiteral("camada"));
    if (layer.IsNull() || layer.AsMoney().isZero())
        q.FieldByName(QStringLiteral("camada"))
            .setValue(s.FieldByName(QStringLiteral("camada")).value());
    if (q.FieldByName(QStringLiteral("vendaemouro")).AsString() == u"S") {
        const QStringList columns = priceconfig::kGrossColumns + priceconfig::kPlatedColumns;
        // The gold weight has to be worked out before the prices, so it is a step of its own,
        // applied over the gross and the plated columns together.
        runStep(priceconfig::goldWeightStep, columns);
        // Once more, so that the cost holds the folheação of the layer.
        runStep([](priceconfig::Figures f, const priceconfig::Rates &r) {
            return priceconfig::platedStep(priceconfig::grossStep(f, r), r);
        }, columns);
    }
    // Run at the end because the section may have changed the values the enabling depends on.
    applyEnablingRule();
}

// Writes the next reference of the section into the product. It relies on qrySecao being open on
// the product's section; without a section or an abbreviation it leaves the reference alone. The
// number is not reserved, so keepProposedReferenceFree checks it again during the save.
void TfrmCadastroProdutos::proposeReference()
{
    const QString abbreviation =
        qrySecao->Active() && !qrySecao->IsEmpty()
            ? qrySecao->FieldByName(QStringLiteral("abreviacao")).AsString().trimmed()
            : QString();
    if (abbreviation.isEmpty())
        return;
    // A query of its own on the product's connection, so that no dataset bound to the form is
    // disturbed.
    Query highest(nullptr, tblCadProd->connection());
    highest.setSql(QString::fromLatin1(kHighestReference));
    highest.bind(QStringLiteral("prefixo"), platform::likePrefix(abbreviation));
    highest.Open();
    // When the highest reference has no readable number nothing is proposed, and both the field
    // and the remembered proposal stay as they were.
    if (const auto next = productrules::nextReference(abbreviation, highest.fieldAt(0).AsString())) {
        tblCadProd->FieldByName(QStringLiteral("Referencia")).setValue(*next);
        // Remembered so that the save can tell a proposal, which may be exchanged, from a
        // reference typed by the clerk.
        m_proposedReference = *next;
    }
}

void TfrmCadastroProdutos::keepProposedReferenceFree(Query &q)
{
    // Two workstations typing products of one section are proposed the same
    // reference: the save that comes second, under the lock, takes the next
    // one. A reference typed by hand is the clerk's, checked when left.
    platform::Field &reference = q.FieldByName(QStringLiteral("Referencia"));
    // Compared with the field's present content: once the clerk has typed over the proposal the
    // two differ, and the reference is left untouched.
    if (m_proposedReference.isEmpty() || reference.AsString().trimmed() != m_proposedReference)
        return;
    const auto next = productrecord::nextFreeReference(
        q.connection(), m_proposedReference, q.FieldByName(QStringLiteral("codprod")).value());
    if (!next)
        return;
    // Only the first one lost is kept. Should this run again during the same save, the message
    // still names the reference the clerk had seen on the form.
    if (m_proposedTaken.isEmpty())
        m_proposedTaken = m_proposedReference;
    // The remembered proposal moves along with the field. Otherwise the comparison above would
    // fail on a second run, and the new reference would pass for one typed by hand.
    m_proposedReference = *next;
    reference.setValue(*next);
}

// Checks whether another product already has the value typed in an edit, warns if so, and enables
// or disables the save button to match. The exit steps of reference, manufacturer's code and
// barcode share it.
bool TfrmCadastroProdutos::uniqueValue(const char *column, QLineEdit *edit,
                                       const QString &message)
{
    const QString value = edit->text().trimmed();
    // Blank and 0 both count as not given, so any number of products may have them.
    if (value.isEmpty() || value == u"0")
        return true;
    // A product being changed would find its own stored row and report itself as a duplicate,
    // hence the extra condition on the code. A new product has no stored row to leave out.
    const bool excludeOwner = m_mode == Mode::Editing;
    Query check(nullptr, tblCadProd->connection());
    // A column name cannot be bound as a parameter, so it is put into the text; the callers below
    // pass fixed names. The typed value is always bound. One row is enough to answer the question.
    check.setSql(QStringLiteral("select codprod from cadprod where %1 = :valor%2 limit 1")
                     .arg(QString::fromLatin1(column),
                          excludeOwner ? QStringLiteral(" and codprod <> :codprod") : QString()));
    check.bind(QStringLiteral("valor"), value);
    if (excludeOwner)
        check.bind(QStringLiteral("codprod"),
                   tblCadProd->FieldByName(QStringLiteral("codprod")).value());
    check.Open();
    const bool unique = check.IsEmpty();
    btnSalvarProduto->setEnabled(unique);
    if (!unique)
        warn(message, this);
    return unique;
}

// An emptied reference gets a new proposal before the check, so the check sees the value the field
// ends up with.
void TfrmCadastroProdutos::edtReferenciaExit()
{
    if (edtReferencia->text().trimmed().isEmpty())
        proposeReference();
    uniqueValue("Referencia", edtReferencia,
                QStringLiteral("Já existe essa referência para outro produto."));
    // Moves on to the description only when the field was left by keyboard. After a click the
    // focus stays where the clerk put it.
    if (!leftByClick())
        edtDescricao->setFocus();
}

void TfrmCadastroProdutos::edtDunExit()
{
    uniqueValue("codfabricante", edtDun,
                QStringLiteral("Já existe esse Código do Fabricante para outro produto."));
}

void TfrmCadastroProdutos::edtEan13Exit()
{
    uniqueValue("ean13", edtEan13,
                QStringLiteral("Já existe esse Código de Barras para outro produto."));
}

// Looks up the supplier so that its name shows beside the code. Unlike the section, the supplier
// passes nothing on to the product, so the step ends with the lookup or the offer to search.
void TfrmCadastroProdutos::edtCodFornecExit()
{
    // Stored as 0 and not left null, the same value a new product starts with.
    if (edtCodFornec->text().trimmed().isEmpty())
        tblCadProd->FieldByName(QStringLiteral("codfornec")).setValue(0);
    qryFornec->Close();
    qryFornec->bind(QStringLiteral("codfornec"), DigitsOnly(edtCodFornec->text()).toLongLong());
    qryFornec->Open();
    if (qryFornec->IsEmpty()
        && askForList(
            QStringLiteral("Não foi encontrada esse fornecedor. Deseja procurar em uma lista?")))
        openSearch(windows::TfrmPesquisaFornecProdut, edtCodFornec, [this] { edtCodFornecExit(); });
}

// Looks up the nomenclature code and derives the genre from it. After a choice in the search
// window the step runs again, so the genre is set on that path too.
void TfrmCadastroProdutos::edtMercosulExit()
{
    if (edtMercosul->text().trimmed().isEmpty())
        tblCadProd->FieldByName(QStringLiteral("NomenclaturaMercosul")).setValue(QStringLiteral("0"));
    // Read after the default above has been written, so the lookup works with the field as it
    // stands by then.
    const QString code = edtMercosul->text().trimmed();
    qryNCM->Close();
    qryNCM->bind(QStringLiteral("codncm"), code);
    qryNCM->Open();
    if (!qryNCM->IsEmpty()) {
        // The genre is the first two characters of the code: 7113.19.00 gives 71. It is set only
        // for a code that was found, so an unknown one leaves the earlier genre in place.
        tblCadProd->FieldByName(QStringLiteral("codgenero")).setValue(platform::cutToChars(code, 2));
        return;
    }
    if (askForList(QStringLiteral(
            "Não foi encontra este código no sistema. Deseja procurar em uma lista?")))
        openSearch(windows::TfrmProcNomenclatura, edtMercosul, [this] { edtMercosulExit(); });
}

void TfrmCadastroProdutos::btnGerarClick()
{
    // A barcode of seven characters or more is taken as given and not replaced; a shorter one, or
    // none, makes room for a drawn code.
    if (!editing() || edtEan13->text().trimmed().size() >= 7)
        return;
    // The drawn code is remembered as well as written to the field, since the save has to
    // recognise it. It is not reserved by this, and keepDrawnCodeFree looks at it once more.
    m_drawnCode = QString::number(productrecord::nextShortCode(tblCadProd->connection()));
    m_drawnCodeTaken.clear();
    tblCadProd->FieldByName(QStringLiteral("ean13")).setValue(m_drawnCode);
}

// Called from BeforePost for the barcode, as keepProposedReferenceFree is for the reference. It
// returns true on every path, so it may exchange the code but never stops the post.
bool TfrmCadastroProdutos::keepDrawnCodeFree(Query &q)
{
    // Two workstations may draw the same code before either saves: the save
    // that comes second, under the lock, takes the next one instead.
    platform::Field &barcode = q.FieldByName(QStringLiteral("ean13"));
    // Without a drawn code, or when the clerk has typed another over it, the barcode is not the
    // window's to change.
    if (m_drawnCode.isEmpty() || barcode.AsString().trimmed() != m_drawnCode)
        return true;
    // The product's own code goes along with the question, so the check knows which product is
    // asking.
    if (!productrecord::barcodeTaken(q.connection(), m_drawnCode, q.FieldByName(QStringLiteral("codprod")).value()))
        return true;
    // The first code lost is the one the clerk saw, and the message after the save names that one
    // even if a later code had to be exchanged too.
    if (m_drawnCodeTaken.isEmpty())
        m_drawnCodeTaken = m_drawnCode;
    m_drawnCode = QString::number(productrecord::nextShortCode(q.connection()));
    barcode.setValue(m_drawnCode);
    return true;
}

// Lets the clerk pick a picture, has it copied for the product's reference and notes its file name
// in the foto column. The column is written to the record in editing, so it is stored only when
// the product is saved.
void TfrmCadastroProdutos::btnFotoClick()
{
    if (!editing())
        return;
    const QString folder = photoFolder();
    // The file chooser is passed in as a member, which the constructor sets to
    // productrecord::choosePicture, so another way of choosing can be put in its place.
    const auto stored = productrecord::copyPhoto(
        this, tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString(), folder,
        choosePhotoFile);
    // No value means there is nothing to note, and the product keeps its photo. An empty name is
    // different: it is written to the column and clears the picture below.
    if (!stored)
        return;
    tblCadProd->FieldByName(QStringLiteral("foto")).setValue(*stored);
    const QString path = QDir(platform::windowsPath(folder)).filePath(*stored);
    if (!stored->isEmpty() && QFile::exists(path))
        Image1->setPixmap(QPixmap(path));
    else
        Image1->clear();
}

// Gathers the state of the listing's controls into plain values. listProducts and btnImprimirClick
// both start from it, so screen and paper work from the same choices.
productlisting::Filters TfrmCadastroProdutos::filters() const
{
    return productlisting::filtersOf({edtLocalizaProduto, RadioGroup1, RadioGroup2, CheckBox1,
                                      CheckBox4, CheckBox2, CheckBox3, CheckBox5, nullptr,
                                      DBLookupComboBox1, DBLookupComboBox2, qrySec});
}

// Refills the section combo box, either with the sections of the chosen department or with all of
// them, and keeps the chosen section when it is still in the list.
void TfrmCadastroProdutos::fillSections(bool ofDepartment)
{
    // Saved before the combo box is emptied, because clear() loses the current choice.
    const QVariant chosen = DBLookupComboBox1->currentData();
    qrySec->Close();
    if (ofDepartment) {
        // The statement is exchanged while the dataset is closed, and the department is bound
        // after that, since only this statement has the parameter.
        qrySec->setSql(QString::fromLatin1(kSectionsOfDepartment));
        qrySec->bind(QStringLiteral("coddepto"), DBLookupComboBox2->currentData());
    } else {
        qrySec->setSql(QString::fromLatin1(kSections));
    }
    qrySec->Open();
    DBLookupComboBox1->clear();
    for (qrySec->First(); !qrySec->Eof(); qrySec->Next())
        DBLookupComboBox1->addItem(qrySec->FieldByName(QStringLiteral("secao")).AsString(),
                                   qrySec->FieldByName(QStringLiteral("codsecao")).value());
    // findData gives -1 when the earlier section does not belong to the department. The combo box
    // then stays on its first entry, which it selects by itself when filled.
    const int kept = DBLookupComboBox1->findData(chosen);
    if (kept >= 0)
        DBLookupComboBox1->setCurrentIndex(kept);
}

// The one way the filtered listing is opened: the filters are read at the moment of the call, and
// opening qryProd updates the grid and the count.
void TfrmCadastroProdutos::listProducts()
{
    productlisting::open(*qryProd, productlisting::listing(filters()));
}

// Searches by the reference alone. The other filters are not consulted, so a product they hide can
// still be found; the next change of a filter brings the filtered listing back.
void TfrmCadastroProdutos::edtRefKeyEnter()
{
    productlisting::open(*qryProd, productlisting::byReference(edtRef->text().trimmed()));
}

// Takes the product under the cursor to the details page, on a double click or Enter. While a
// product is being typed it does nothing, so unsaved values are not replaced.
void TfrmCadastroProdutos::DBGrid1DblClick()
{
    if (editing() || !qryProd->Active() || qryProd->IsEmpty())
        return;
    // Code and reference are copied out of the listing first, since the calls below work on other
    // datasets and no longer need its position.
    const QVariant code = qryProd->FieldByName(QStringLiteral("codprod")).value();
    const QString reference = qryProd->FieldByName(QStringLiteral("Referencia")).AsString().trimmed();
    openProduct(code);
    // The configuration page steps through the products of the same prefix.
    productrecord::openPrefix(*qryAcha, reference, code);
    PageControl->setCurrentWidget(TabSheet1);
    // Comes last, when the product is loaded; this is the mode in which Alterar becomes available.
    setMode(Mode::Picked);
}

// The products of the listing's filters with their section's name.
constexpr auto kPrinted = R"(
select l.*, s.secao
from (%1) l
join cadsecao s on s.codsecao = l.codsecao
order by %2)";

void TfrmCadastroProdutos::btnImprimirClick()
{
    if (!ask(QStringLiteral("Deseja imprimir a relação de produtos agora?"), this))
        return;
    // The printed list does not depend on the description search, so that field is emptied. If it
    // was already empty, no textChanged follows, which is why the listing is made explicitly in
    // the next line.
    edtLocalizaProduto->clear();
    listProducts();
    // A copy of the filters: the changes below shape the printed list only and leave the boxes on
    // the screen as the clerk set them.
    productlisting::Filters f = filters();
    const bool oneSection = f.bySection;
    // The section takes precedence: with both boxes ticked, only the section narrows the list.
    f.byDepartment = f.byDepartment && !oneSection;
    if (oneSection) {
        // The one section's list: its products of the chosen material, with
        // stock when asked, whatever the other boxes of the listing say.
        f.kind = 3;
        f.negativeStock = false;
        f.hideDeleted = false;
        f.zeroPrice = false;
    }
    const productlisting::Statement listed = productlisting::listing(f);
    Query printed(nullptr, tblCadProd->connection());
    // Both texts are put in by a single arg call, which replaces them in one pass; a percent sign
    // followed by a digit in the listing's own SQL is thus not mistaken for a marker. One section
    // is ordered by reference, several by section name and then description.
    printed.setSql(QString::fromLatin1(kPrinted)
                       .arg(listed.sql, oneSection ? QStringLiteral("l.Referencia")
                                                   : QStringLiteral("s.secao, l.descricao")));
    // The listing's statement sits inside the printed one with its parameters still open, so its
    // values have to be bound again on this query.
    for (auto it = listed.values.cbegin(); it != listed.values.cend(); ++it)
        printed.bind(it.key(), it.value());
    printed.Open();
    // The department's name is passed on only when it really narrows the list; with one section
    // chosen it stays empty.
    const QString department =
        CheckBox3->isChecked() && !oneSection ? DBLookupComboBox2->currentText() : QString();
    productlistprint::print(this, platform::QueryRows(printed), oneSection, department);
    listProducts();
}
